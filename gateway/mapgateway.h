// The road of the map gateways (polprod, gradmat, liedv, subst), and what
// travels along it:
//   1. the checks, in the frame's order (frame.h), fill one call record;
//      among them, the row pass over the size matrices runs counting only;
//   2. after the last check the same row pass runs again and writes the
//      sub-vector lists and masks, whose capacities the checks have proved;
//   3. each operand is converted from the reduced order of its sub-vector
//      list to lex order (tolex), then widened or narrowed to the variables
//      and rows the kernel works on;
//   4. one kernel forms the result in lex order;
//   5. the result is converted back to the reduced order of its list in a
//      new output matrix (toreduced), which releases the last work array.
// Whether the call is complex is decided once, by f (mapcall.complex): on
// the complex path every operand carries an imaginary part into the kernel,
// a real input getting one of zeros at its final size just before
// (withimag), so that no imaginary data is read that the host does not have.
// A step that replaces an operand's arrays releases the old ones, so that
// every work array is released once, under its last name.
#pragma once
#include <cstdint>
#include "frame.h"
#include "layout.h"

// What the checks of a map gateway fix for the rest of the call.
struct mapcall {
    sizematrix nf;
    sizematrix ng;       // gradmat: nj
    degrange df, dg, d;  // gradmat: no dg
    bool complex;        // f is complex, and with it the result
};

// Step 1 of every map gateway called as name(f,nf,...): input count, output
// count and the type of every input (checkcommon); then the size matrices at
// positions 1 and ngpos and the complex decision, read once.
mapcall startmapcall(const gwinfo* gw, int nlhs, int nrhs, const mxArray* prhs[], int ngpos);

// The shared steps of the gateways called as name(f,nf,df,g,ng,dg,d): nf has
// at least 2 columns, ng exactly 2, both the same rows (checkmapsizeshapes);
// df, dg and d read in that order; their order checked in that order.
void checkmapshapes(const gwinfo* gw, const mapcall* m);
void readmapdegrees(const gwinfo* gw, const mxArray* prhs[], mapcall* m);
void checkmapdegreeorders(const gwinfo* gw, const mapcall* m);

// The row pass over the size matrices. Every map gateway runs its own pass
// twice: counting among the checks, where only the counts advance, so that
// no input can write past a list or mask; writing after the last check,
// where the same code also fills them.
enum rowpassmode { COUNTING, WRITING };

// The steps that are one map gateway's own, in the order the road takes
// them; Call is the gateway's record of a call, holding a mapcall `map`.
// The numbers are those of the frame's order of checks (frame.h). A table
// that the road walks rather than calls written out in each mexFunction:
// the order of the checks is then written once, in runmapgateway, and a
// gateway fills its slots but cannot reorder them.
template <class Call>
struct mapsteps {
    const gwinfo* gw;
    int ngpos;  // position of the second size matrix among the inputs
    void (*checkshapes)(const gwinfo* gw, const mapcall* m);                   // 2
    void (*readdegrees)(const gwinfo* gw, const mxArray* prhs[], mapcall* m);  // 3
    void (*passrows)(Call* c, rowpassmode mode);                               // 4
    void (*checkdegorders)(const gwinfo* gw, const mapcall* m);                // 5
    void (*checkcounts)(Call* c);                                              // 6
    void (*checksizes)(const mxArray* prhs[], const Call* c);                  // 7
    void (*checkcapacities)(Call* c);                                          // 8
    mxArray* (*resultsizes)(const Call* c);                                    // the second output
    bool (*hasterms)(const Call* c);  // false: the result is emptyresult's
    mxArray* (*formresult)(const mxArray* prhs[], const Call* c);
    mxArray* (*emptyresult)(const Call* c);
};

// The road: every check in the frame's order, the writing pass, then the
// outputs. Nothing is allocated before the last check.
template <class Call>
void runmapgateway(const mapsteps<Call>& s, int nlhs, mxArray* plhs[], int nrhs,
                   const mxArray* prhs[]) {
    Call c;
    c.map = startmapcall(s.gw, nlhs, nrhs, prhs, s.ngpos);
    s.checkshapes(s.gw, &c.map);
    s.readdegrees(s.gw, prhs, &c.map);
    s.passrows(&c, COUNTING);
    s.checkdegorders(s.gw, &c.map);
    s.checkcounts(&c);
    s.checksizes(prhs, &c);
    s.checkcapacities(&c);
    s.passrows(&c, WRITING);
    if (nlhs == 2) plhs[1] = s.resultsizes(&c);
    plhs[0] = s.hasterms(&c) ? s.formresult(prhs, &c) : s.emptyresult(&c);
}

// ---------------------------------------------------------------------------
// What travels along the road: the row pass's lists and masks, and the
// operands with their conversions, in the order the road uses them.

// A sub-vector list built by the row pass: entries and their sum.
struct sublist {
    int32_t count;
    int64_t vars;
    int32_t lengths[MAX_SUBVECTORS];
};

// A mask built by the row pass over a variable or row list: its length and
// how many of its entries are set.
struct varmask {
    int64_t length;
    int64_t marked;
    uint8_t flags[VECDESC_MAXVARS];
};

// Appends one entry of the given length to list (written in WRITING mode).
void appendlength(sublist* list, int32_t length, rowpassmode mode);

// Appends count entries of the value flag to mask (written in WRITING mode).
void appendflags(varmask* mask, int32_t count, bool flag, rowpassmode mode);

// A coefficient matrix on the road: rows rows, and as columns the monomials
// of degrees deg.d0..deg.d1 in nvars variables, in lex order once converted.
// im is null on the real path, and on the complex path while a real input
// has no imaginary part yet. borrowed: re and im are an input's or the
// output's own arrays, read (an input) or formed (the output) in place and
// never released nor changed in place by the road.
struct operand {
    double* re;
    double* im;
    int32_t rows;
    degrange deg;
    int32_t nvars;
    bool borrowed;
};

// A zero-filled block of count doubles (mxCalloc).
double* newdoubles(int64_t count);

// The input a (rows x columns, degrees deg, in the reduced order of list)
// in lex order; its imaginary part is read on the complex path only.
operand tolex(const mapcall* c, const mxArray* a, const sublist* list, degrange deg, int32_t rows);

// As tolex, for an input that the road only reads: where the reduced order
// of list is the lex order and the input carries every part the call needs,
// the input itself, borrowed, without a copy.
operand tolexview(const mapcall* c, const mxArray* a, const sublist* list, degrange deg,
                  int32_t rows);

// p, over the variables marked in mask, widened to all mask->length
// variables; p itself when mask marks every variable.
operand widen(operand p, const varmask* mask);

// Moves in place the rows of p marked in mask to the top of each column
// (the column distance stays p->rows); returns their count.
int32_t narrowrows(operand* p, const varmask* mask);

// On the complex path, an imaginary part of zeros for an operand that has
// none, of the same size as its real part.
void withimag(const mapcall* c, operand* p);

// The Jacobian of p by the variables marked in mask (over p's variables),
// over degrees jdeg, in a new operand of p.rows * mask->marked rows: the
// factor of liedv's products.
operand jacobianof(operand p, const varmask* mask, degrange jdeg);

// A zero-filled operand of the call's kind.
operand newoperand(const mapcall* c, int32_t rows, degrange deg, int32_t nvars);

// A zero-filled operand for a result that goes out in the reduced order of
// list (whose variables it spans): where that order is the lex order, the
// output matrix itself (*out, borrowed), else a new operand (*out null).
operand newresult(const mapcall* c, int32_t rows, degrange deg, int32_t nvars, const sublist* list,
                  mxArray** out);

// The output of a result made by newresult: out itself, or p through
// toreduced.
mxArray* finishresult(const mapcall* c, operand p, const sublist* list, mxArray* out);

// Frees p's arrays, unless borrowed.
void release(operand p);

// p in a new output matrix of the call's kind, in the reduced order of list
// (whose variables p spans); p is released.
mxArray* toreduced(const mapcall* c, operand p, const sublist* list);

// The result of a call with nothing to form: the zero matrix the host makes.
mxArray* zeroresult(const mapcall* c, int32_t rows, int32_t columns);
