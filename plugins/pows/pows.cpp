// pows(x, n, d): the values of all monomials of degrees d0..d1 in the
// entries of x, in the reduced order of the sub-vectors whose lengths n
// lists, so that a coefficient matrix times the result evaluates the map.
#include "counting.h"
#include "frame.h"
#include "layout.h"

static const gwinfo POWS = {"pows", "pows(x,n,d)", 3, 3, 1};

// What the pass over n finds: the sum of the integer conversions (as the
// size test compares it with x's length) and the number of variables the
// description will hold (positive lengths only). Both are 64-bit, so that
// no column of huge or invalid lengths can wrap them.
struct lengthsums {
    int64_t sum;
    int64_t positive;
};

static void checkcolumn(const mxArray* a, const char* message) {
    if (colsof(a) != 1) mexErrMsgTxt(message);
}

static lengthsums checklengths(const mxArray* n) {
    const double* values = mxGetPr(n);
    int32_t count = rowsof(n);
    lengthsums sums = {0, 0};
    for (int32_t k = 0; k < count; ++k) {
        int32_t length = intconv(values[k]);
        sums.sum += length;
        if (length > 0) sums.positive += length;
        if (values[k] < 0) mexErrMsgTxt("ERROR: In pows(x,n,d), elements of n must be >= 0.");
    }
    return sums;
}

// The capacities of the length list, the description, the monomial record
// and the 32-bit result length, after the checks of x, n and d. A sum that
// matches x's length while some entry is invalid (NaN, infinite, beyond 32
// bits, each converting to -2^31) needs positive entries beyond 2^31, which
// the check on n's variables rejects.
static void checkcapacities(const mxArray* n, int32_t nvars, const lengthsums* sums, int32_t d0,
                            int32_t d1) {
    checklistcap(&POWS, "n", rowsof(n));
    checkvarcap(&POWS, "x", nvars);
    checkvarcap(&POWS, "n", sums->positive);
    checkdegcap(&POWS, "d", d1);
    checkfits(&POWS, "the result", ntrmsum(nvars, d0, d1));
}

// Degree block k (k >= 1) from block k-1 in lex order: for j = 0..m-1 in
// turn, x_j times the monomials of degree k-1 in x_j..x_{m-1}, which are the
// last ntrm(m-j, k-1) entries of the block below. Filled from the back, so
// the new block may start where the old one does: no entry is overwritten
// before it has been read.
static void buildblock(const double* x, int32_t m, int32_t k, int32_t prevlast, double* e,
                       int32_t last) {
    int32_t w = last;
    for (int32_t j = m - 1; j >= 0; --j) {
        int32_t c = ntrm(m - j, k - 1);
        double xj = x[j];
        for (int32_t i = prevlast; i > prevlast - c; --i) e[w--] = e[i] * xj;
    }
}

static void buildblockcomplex(const double* xr, const double* xi, int32_t m, int32_t k,
                              int32_t prevlast, double* er, double* ei, int32_t last) {
    int32_t w = last;
    for (int32_t j = m - 1; j >= 0; --j) {
        int32_t c = ntrm(m - j, k - 1);
        double ar = xr[j], ai = xi[j];
        for (int32_t i = prevlast; i > prevlast - c; --i, --w) {
            double br = er[i], bi = ei[i];
            er[w] = br * ar - bi * ai;
            ei[w] = br * ai + bi * ar;
        }
    }
}

// Fills the work array(s) with the blocks d0..d1 in lex order. The blocks
// below d0 are built in the space of block d0, each over the one below
// (a block never shrinks as the degree grows); from d0 on they follow one
// another.
static void evaluate(const double* xr, const double* xi, int32_t m, int32_t d0, int32_t d1,
                     int32_t total, double* er, double* ei) {
    if (total > 0) er[0] = 1;
    int32_t start = 0;
    for (int32_t k = 1; k <= d1 && m > 0; ++k) {
        int32_t prevlen = ntrm(m, k - 1);
        int32_t prevlast = start + prevlen - 1;
        if (k > d0) start += prevlen;
        int32_t last = start + ntrm(m, k) - 1;
        if (xi)
            buildblockcomplex(xr, xi, m, k, prevlast, er, ei, last);
        else
            buildblock(xr, m, k, prevlast, er, last);
    }
}

static double* workarray(int32_t total) {
    return static_cast<double*>(mxCalloc(static_cast<size_t>(total), sizeof(double)));
}

// Where the reduced order is the lex order (one non-empty sub-vector, or
// single-variable sub-vectors before the last, or degrees up to 1) the
// blocks are built in the output itself, and no work array is needed.
extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&POWS, nlhs, nrhs, prhs);
    const mxArray* x = prhs[0];
    const mxArray* n = prhs[1];
    const mxArray* d = prhs[2];
    checkcolumn(x, "ERROR: In pows(x,n,d), x must be a column vector.");
    checkcolumn(n, "ERROR: In pows(x,n,d), n must be a column vector.");
    checkdegshape(&POWS, d, "d");
    int32_t d0, d1;
    readdegrange(d, &d0, &d1);
    if (d0 < 0) mexErrMsgTxt("ERROR: In pows(x,n,d), elements of d must be >= 0.");
    if (d1 < d0) mexErrMsgTxt("ERROR: In pows(x,n,d), must have d(1) <= d(2).");
    int32_t m = rowsof(x);
    lengthsums sums = checklengths(n);
    if (sums.sum != m) mexErrMsgTxt("ERROR: In pows(x,n,d), size of x doesn't match n.");
    checkcapacities(n, m, &sums, d0, d1);

    int32_t numsv = rowsof(n);
    int32_t lengths[MAX_SUBVECTORS];
    for (int32_t k = 0; k < numsv; ++k) lengths[k] = intconv(mxGetPr(n)[k]);

    bool complex = mxIsComplex(x);
    int32_t total = ntrmsum(m, d0, d1);
    const double* xi = complex ? mxGetPi(x) : nullptr;
    plhs[0] = mxCreateDoubleMatrix(total, 1, complex ? mxCOMPLEX : mxREAL);
    double* outr = mxGetPr(plhs[0]);
    double* outi = complex ? mxGetPi(plhs[0]) : nullptr;
    initvecdesc(numsv, lengths);
    if (reducedorderislex(numsv, lengths, d1)) {
        evaluate(mxGetPr(x), xi, m, d0, d1, total, outr, outi);
        return;
    }
    // The work arrays are released before the call returns, so that they
    // are gone when the host takes over the output.
    double* er = workarray(total);
    double* ei = complex ? workarray(total) : nullptr;
    evaluate(mxGetPr(x), xi, m, d0, d1, total, er, ei);
    if (complex) {
        lex2redcomplex(er, ei, d0, d1, 1, &outr, &outi);
        mxFree(ei);
    } else {
        lex2red(er, d0, d1, 1, &outr);
    }
    mxFree(er);
}
