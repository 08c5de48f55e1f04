// The pieces every plug-in's fuzz decoder is made of. The fuzzer's bytes are
// read as choices: a decoder draws a call that is valid most of the time
// (size matrices, degree ranges and coefficient matrices drawn together, so
// that their shapes agree), the driver breaks exactly one argument of a
// share of them, and the decoder's check compares the result of a valid,
// small call with a slow reference written from the definitions
// (tests/support/polyref.h). A check that fails prints the call and aborts,
// so that a wrong coefficient is a finding like a crash.
//
// A plug-in takes part by one file fuzz/<name>_fuzz.cpp that defines
// decodecall (below); see fuzz/CMakeLists.txt.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "polyref.h"
#include "thcall.h"

// The fuzzer's bytes as a stream of choices; past the end every choice is 0,
// which decoders take as the smallest, most ordinary option.
struct bytereader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

uint8_t nextbyte(bytereader* in);
int32_t pick(bytereader* in, int32_t n);          // 0..n-1
int32_t pickrange(bytereader* in, int32_t lo, int32_t hi);  // lo..hi
bool chance(bytereader* in, int32_t percent);

// A call as the driver runs it. check, when set, is given the outputs of a
// call that succeeded and returns an empty string when they agree with the
// reference, or a description of the first difference.
struct fuzzcall {
    int nlhs = 0;
    std::vector<mxArray*> inputs;
    std::string describe;  // the call in the host's syntax, for reports
    std::function<std::string(const std::vector<mxArray*>&)> check;
};

// Fills call from the bytes; returns false when the bytes are better read by
// the driver as an arbitrary call (arrays of any class and shape).
bool decodecall(bytereader* in, fuzzcall* call);

// ---- drawing calls ------------------------------------------------------

// A coefficient: mostly small whole numbers, sometimes halves and zeros, so
// that sums stay exact and the reference can be compared closely.
double coefvalue(bytereader* in);

// rows x cols coefficients, column-major, complex when asked: a matrix and
// the same coefficients as the reference reads them.
struct coefdraw {
    mxArray* array;
    std::vector<cplx> values;
    bool complex;  // the array is; the test host makes no complex empty array
};
coefdraw drawcoefs(bytereader* in, int32_t rows, int32_t cols, bool complex);

// A degree range d0..d1 within 0..maxdeg, as [d] when d0 == d1 and the
// bytes say so, else [d0 d1].
struct degdraw {
    int32_t d0, d1;
    mxArray* array;
};
degdraw drawdegrees(bytereader* in, int32_t maxdeg);

// A matrix from its rows (all of cols entries): its values column-major, and
// the host array.
std::vector<double> columnmajor(const sizerows& rows, size_t cols);
mxArray* matrixofrows(const sizerows& rows, size_t cols);

// "[1 2; 3 4]" of a real matrix, "<m x n complex>" of a complex one.
std::string describearray(const mxArray* a);
std::string describecall(const char* name, const fuzzcall* call);

// ---- comparing with the reference ----------------------------------------

// The output a is rows x cols, complex exactly when f is, and its rows read as polynomials over `lengths`,
// degrees d0..d1, placed on vars of nglobal variables, equal want within a
// tolerance relative to the sizes of the terms summed (weight, one per
// component). Returns an empty string when they agree.
std::string comparepolys(const mxArray* a, bool complex, int32_t rows, const lengthlist& lengths,
                         int32_t d0, int32_t d1, const std::vector<int>& vars, int nglobal,
                         const std::vector<poly>& want, const std::vector<double>& weight);

// The same for plain values (pows, the counting functions).
std::string comparevalues(const mxArray* a, bool complex, size_t rows, size_t cols,
                          const std::vector<cplx>& want, double weight);

// The second output, a size matrix, holds exactly want (column-major).
std::string comparesizes(const mxArray* a, size_t rows, size_t cols,
                         const std::vector<double>& want);

// Sum of the absolute values of p's coefficients: the scale of its terms.
double weightof(const poly& p);

// Keeps the terms of degrees d0..d1.
poly cut(const poly& p, int32_t d0, int32_t d1);

// The columns of a matrix over `lengths` and degrees d0..d1: ntrmsum of their sum.
int32_t columnsfor(const lengthlist& lengths, int32_t d0, int32_t d1);  // saturates at 2^31-1

// Global positions vars[k] of the variables of the rows marked in `use`,
// where row l holds counts[l] variables of the global list.
std::vector<int> varsofrows(const std::vector<int32_t>& counts, const std::vector<bool>& use);
lengthlist listofrows(const std::vector<int32_t>& counts, const std::vector<bool>& use);

// A count of components or rows: 0 now and then, mostly 1 or 2.
int32_t smallcount(bytereader* in);

// The rows of a map's size matrix (M of them, none now and then) and their
// columns 1..N-1: 1 to 3 columns of small counts, whose column sums
// multiply to R, at most maxR, or now and then up to 12 over few variables,
// as the kernels handle blocks of up to 8 rows side by side (R = 0 without
// rows).
struct outputdraw {
    int32_t M;
    size_t N;        // columns of the size matrix, the variable column included
    sizerows cells;  // M rows of N-1 entries
    int32_t R;
    bool many;       // the larger R was allowed: keep the variables few
};
outputdraw drawoutputs(bytereader* in, int32_t maxR);

// The rows of cells, each with one more entry from last.
sizerows withlastcolumn(const sizerows& cells, const std::vector<double>& last);

// The binomial coefficient n over k (0 for k < 0, the generalized
// coefficient for negative n), exactly, or -2^31 when it does not fit in
// 32 signed bits, as the counting functions report such counts.
double binomialcount(int64_t n, int64_t k);

// The counting functions' setting of the global errorcheckflag: on (1, NaN
// or a row [1 0]) or off (unset, empty, 0); returns whether checking is on.
bool drawcheckingswitch(bytereader* in);

// A vector of whole counts in 0..maxentry (a row or a column) and its sum.
struct countsdraw {
    mxArray* array;
    int64_t sum;
};
countsdraw drawcountvector(bytereader* in, int32_t maxentries, int32_t maxentry);

// The coefficients of a second operand as a call reads them: on the real
// path (a real f) its imaginary parts are not read.
std::vector<cplx> readas(const coefdraw& g, bool complexpath);

// What a map function's call must give: its first output holds want (rows
// components over `lengths`, degrees d0..d1, placed on vars of nglobal
// variables; see comparepolys), and with two outputs the second is the size
// matrix sizes (sizerows x sizecols, column-major).
struct mapresult {
    bool complex;
    int32_t rows;
    lengthlist lengths;
    int32_t d0, d1;
    std::vector<int> vars;
    int nglobal;
    std::vector<poly> want;
    std::vector<double> weight;
    size_t sizerows, sizecols;
    std::vector<double> sizes;
};
std::function<std::string(const std::vector<mxArray*>&)> checkmap(const mapresult& r, int nlhs);
