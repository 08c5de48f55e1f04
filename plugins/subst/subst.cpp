// [h, nh] = subst(f, nf, df, g, ng, dg, d): the degrees d0..d1 of f(g(x)).
// Row l of the size matrices pairs f's variables of sub-vector l with g's
// components of sub-vector l, one for one; f's variables without a partner
// are set to zero and g's components without a partner are not used: f is
// narrowed to the substituted variables and g to the rows that replace them
// before the composition (the road of mapgateway.h).
//
// Its own steps in the frame's order of checks (frame.h):
//   2. nf has at least 2 columns, ng exactly 2, both the same rows;
//   4. the row pass: the pairing message of the first row whose nf(l,N) and
//      ng(l,1) are non-zero and differ;
//   6. R, nyf, nyg, nx and the column counts of f and g: the expected sizes
//      are formed from them;
//   7. size of f, then of g;
//   8. the sub-vector lists, masks and descriptions, the degree of a
//      monomial record, and every count that is allocated or walked.
#include "compose.h"
#include "counting.h"
#include "frame.h"
#include "mapgateway.h"
#include "masks.h"

static const gwinfo SUBST = {"subst", "subst(f,nf,df,g,ng,dg,d)", 7, 7, 2};

// A row mask holds at most as many rows of g as a description holds variables.
constexpr int32_t MAX_GROWS = VECDESC_MAXVARS;

enum inputposition { IN_F, IN_NF, IN_DF, IN_G, IN_NG, IN_DG, IN_D };

namespace {

// The row pass's lists of f's and g's variables, f's substitution mask and
// g's row mask.
struct rowlists {
    sublist f, g;  // g's variables are those of the result
    varmask fmask;
    varmask gmask;
};
static_assert(sizeof(varmask::flags) >= MAX_GROWS, "a row mask holds MAX_GROWS rows");

// Everything the computation needs, fixed by the checks.
struct callrecord {
    mapcall map;
    rowlists lists;
    int32_t R;
    int32_t fcols, gcols, rcols;
};

}  // namespace

// The pass over the rows l of nf and ng, with a = nf(l,N), b = ng(l,1) and
// c = ng(l,2), tested for zero as doubles.
static void passrows(callrecord* q, rowpassmode mode) {
    const sizematrix* nf = &q->map.nf;
    const sizematrix* ng = &q->map.ng;
    rowlists* p = &q->lists;
    *p = rowlists{};
    for (int32_t l = 0; l < nf->m; ++l) {
        double a = cellof(nf, l, nf->n - 1), b = cellof(ng, l, 0), c = cellof(ng, l, 1);
        if (c != 0) appendlength(&p->g, intconv(c), mode);
        if (a != 0) {
            if (b != 0 && b != a)
                mexErrMsgTxt(
                    "ERROR: In subst(f,nf,df,g,ng,dg,d), corresponding elements of first column\n"
                    "of ng and last column of nf must be equal or zero.");
            appendlength(&p->f, intconv(a), mode);
            bool paired = b == a;
            appendflags(&p->fmask, intconv(a), paired, mode);
            if (paired) appendflags(&p->gmask, intconv(a), true, mode);
        } else if (b != 0) {
            appendflags(&p->gmask, intconv(b), false, mode);
        }
    }
}

static void checkgrowcap(int64_t nrows) {
    if (nrows > MAX_GROWS)
        gwerror("ERROR: In %s, g has more than %ld rows.", SUBST.usage,
                static_cast<long>(MAX_GROWS));
}

// A count beyond 32 bits cannot enter the size tests; a variable or row
// count that large is far beyond the capacity too, whose message it gets.
static void checkcounts(callrecord* q) {
    const rowlists* p = &q->lists;
    const mapcall* m = &q->map;
    int64_t R = columnsumproduct(m->nf.x, m->nf.m, m->nf.n - 1);
    checkcountentries(&SUBST, "nf", &m->nf);
    checkcountentries(&SUBST, "ng", &m->ng);
    checkfits(&SUBST, "f", R);
    checkvarsfit(&SUBST, "f", p->fmask.length);
    if (p->gmask.length > INT32_MAX) checkgrowcap(p->gmask.length);
    checkvarsfit(&SUBST, "g", p->g.vars);
    q->R = static_cast<int32_t>(R);
    q->fcols = ntrmsum(static_cast<int32_t>(p->fmask.length), m->df.d0, m->df.d1);
    q->gcols = ntrmsum(static_cast<int32_t>(p->g.vars), m->dg.d0, m->dg.d1);
    checkfits(&SUBST, "f", q->fcols);
    checkfits(&SUBST, "g", q->gcols);
}

static int32_t smaller(int32_t x, int32_t y) {
    return x < y ? x : y;
}

// The prefix products of the kernel, one factor of g and more, hold degrees
// from dg0 up to d1 (the last one those of the result): their counts must
// fit in 32 bits as well as the result's.
static void checkcapacities(callrecord* q) {
    const rowlists* p = &q->lists;
    const mapcall* m = &q->map;
    checklistvarcaps(&SUBST, "f", p->f.count, p->fmask.length);
    checklistcap(&SUBST, "g", p->g.count);
    checkgrowcap(p->gmask.length);
    checkvarcap(&SUBST, "g", p->g.vars);
    checkdegcap(&SUBST, "df", m->df.d1);
    checkdegcap(&SUBST, "dg", m->dg.d1);
    checkdegcap(&SUBST, "d", m->d.d1);
    checkfits(&SUBST, "f", static_cast<int64_t>(q->R) * q->fcols);
    checkfits(&SUBST, "g", p->gmask.length * q->gcols);
    int32_t nx = static_cast<int32_t>(p->g.vars);
    q->rcols = ntrmsum(nx, m->d.d0, m->d.d1);
    checkarrayfits(&SUBST, "the result", q->R, q->rcols);
    checkfits(&SUBST, "the result", ntrmsum(nx, smaller(m->dg.d0, m->d.d0), m->d.d1));
}

static void checksizes(const mxArray* prhs[], const callrecord* q) {
    checkcoefsize(&SUBST, "f", prhs[IN_F], q->R, q->fcols);
    checkcoefsize(&SUBST, "g", prhs[IN_G], static_cast<int32_t>(q->lists.gmask.length), q->gcols);
}

// nf with its last column replaced by g's variable counts: f's output
// structure over the variables of g.
static mxArray* resultsizes(const callrecord* q) {
    const sizematrix* nf = &q->map.nf;
    const sizematrix* ng = &q->map.ng;
    mxArray* nh = mxCreateDoubleMatrix(nf->m, nf->n, mxREAL);
    double* dst = mxGetPr(nh);
    int64_t lead = static_cast<int64_t>(nf->m) * (nf->n - 1);
    for (int64_t k = 0; k < lead; ++k) dst[k] = nf->x[k];
    for (int32_t l = 0; l < nf->m; ++l) dst[lead + l] = cellof(ng, l, 1);
    return nh;
}

// Narrows p in place to the monomials of the variables marked in mask (over
// p's variables), renumbered 0..k-1.
static void narrowvariables(operand* p, const varmask* mask) {
    if (p->im)
        p->nvars =
            squeezeinputcomplex(p->re, p->im, p->nvars, p->deg.d0, p->deg.d1, p->rows, mask->flags);
    else
        p->nvars = squeezeinput(p->re, p->nvars, p->deg.d0, p->deg.d1, p->rows, mask->flags);
}

// f narrowed to the substituted variables and g to the ny rows that replace
// them, composed into the result over g's variables.
static mxArray* formresult(const mxArray* prhs[], const callrecord* q) {
    const mapcall* m = &q->map;
    const rowlists* p = &q->lists;
    int32_t nyg = static_cast<int32_t>(p->gmask.length);
    operand F = tolex(m, prhs[IN_F], &p->f, m->df, q->R);
    operand G = tolex(m, prhs[IN_G], &p->g, m->dg, nyg);
    narrowvariables(&F, &p->fmask);
    int32_t ny = narrowrows(&G, &p->gmask);
    withimag(m, &G);
    mxArray* out;
    operand r = newresult(m, q->R, m->d, G.nvars, &p->g, &out);
    if (m->complex)
        composecomplex(F.re, F.im, m->df.d0, m->df.d1, G.re, G.im, m->dg.d0, m->dg.d1, G.nvars, ny,
                       nyg, q->R, r.re, r.im, m->d.d0, m->d.d1);
    else
        compose(F.re, m->df.d0, m->df.d1, G.re, m->dg.d0, m->dg.d1, G.nvars, ny, nyg, q->R, r.re,
                m->d.d0, m->d.d1);
    release(F);
    release(G);
    return finishresult(m, r, &p->g, out);
}

// Without a row of f, a column of the result or a monomial of f, h is the
// zero matrix that the host creates; the conversions and the composition
// would walk every monomial without moving a double.
static bool hasterms(const callrecord* q) {
    return int64_t{q->R} * q->rcols * q->fcols != 0;
}

static mxArray* emptyresult(const callrecord* q) {
    return zeroresult(&q->map, q->R, q->rcols);
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    static const mapsteps<callrecord> steps = {
        &SUBST,                // subst(f,nf,df,g,ng,dg,d)
        IN_NG,                 // ng
        checkmapshapes,        // nf 2 columns or more, ng 2, same rows
        readmapdegrees,        // df, dg, d
        passrows,              // pairing of nf(:,N) and ng(:,1) by rows
        checkmapdegreeorders,  // df, dg, d
        checkcounts,           // entries, and R, variables, rows, columns fit
        checksizes,            // f, then g
        checkcapacities,       // lists, masks, degrees, doubles
        resultsizes,           // nh
        hasterms,              // a row of f, a column of h, a monomial of f
        formresult,            // f narrowed, g's rows narrowed, composed
        emptyresult};          // the zero h
    runmapgateway(steps, nlhs, plhs, nrhs, prhs);
}
