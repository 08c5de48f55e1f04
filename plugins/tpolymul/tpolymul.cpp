// h = tpolymul(f, g, n, D): the products of the polynomials in the rows of
// f and g, truncated to degrees 0..D, row by row; the columns are the
// monomials of degrees 0..D in the reduced order of the sub-vectors whose
// lengths n lists. A 1-row operand multiplies every row of the other.
// Complex when f or g is.
#include <cmath>
#include "counting.h"
#include "frame.h"
#include "tpolyproducts.h"

static const gwinfo TPOLYMUL = {"tpolymul", "tpolymul(f,g,n,D)", 4, 4, 1};

// Whether releaseonclear is registered with the host: once per load of the
// plug-in, until the host runs it (at a clear, which unloads the plug-in
// in MATLAB and Octave, or in the test host, which forgets it).
static bool exitregistered = false;

static void releaseonclear() {
    tpolyfreecache();
    exitregistered = false;
}

static bool wholenumber(double x) {
    return std::floor(x) == x;
}

// The lengths in n (a column of counts), checked and converted; returns
// their number.
static int32_t readlengths(const mxArray* n, int32_t* lengths) {
    if (colsof(n) != 1) mexErrMsgTxt("ERROR: In tpolymul(f,g,n,D), n must be a column vector.");
    const double* x = mxGetPr(n);
    const int32_t count = rowsof(n);
    int64_t nvars = 0;
    for (int32_t k = 0; k < count; ++k) {
        checkcountentry(&TPOLYMUL, "n", x[k]);
        if (!wholenumber(x[k]))
            mexErrMsgTxt("ERROR: In tpolymul(f,g,n,D), elements of n must be whole numbers.");
        nvars += (int64_t)x[k];
    }
    checklistvarcaps(&TPOLYMUL, "n", count, nvars);
    for (int32_t k = 0; k < count; ++k) lengths[k] = (int32_t)x[k];
    return count;
}

static int32_t readorder(const mxArray* D) {
    checkscalar(&TPOLYMUL, D, "D");
    const double d = mxGetPr(D)[0];
    if (!(d >= 0 && d <= TPOLY_MAXDEG) || !wholenumber(d))
        gwerror("ERROR: In tpolymul(f,g,n,D), D must be a whole number from 0 to %ld.",
                (long)TPOLY_MAXDEG);
    return (int32_t)d;
}

static void checkcolumns(const char* argname, const mxArray* a, int32_t columns) {
    if (colsof(a) != columns)
        gwerror("ERROR: In tpolymul(f,g,n,D), %s must have %ld columns, not %ld.", argname,
                (long)columns, (long)colsof(a));
}

// The rows of h: those of f and g when they agree, else those of the one
// that does not have 1 row.
static int32_t resultrows(int32_t frows, int32_t grows) {
    if (frows == grows || grows == 1) return frows;
    if (frows == 1) return grows;
    gwerror("ERROR: In %s, f and g must have the same number of rows, or one of them 1 row.",
            TPOLYMUL.usage);
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&TPOLYMUL, nlhs, nrhs, prhs);
    checkinputsreal(&TPOLYMUL, 2, prhs + 2);
    const mxArray *f = prhs[0], *g = prhs[1];
    int32_t lengths[MAX_SUBVECTORS];
    const int32_t numsv = readlengths(prhs[2], lengths);
    const int32_t D = readorder(prhs[3]);
    const tpolyorder o = maketpolyorder(numsv, lengths, D);
    if (o.columns == COUNT_OUT_OF_RANGE)
        mexErrMsgTxt("ERROR: In tpolymul(f,g,n,D), the number of columns is too large.");
    checkcolumns("f", f, o.columns);
    checkcolumns("g", g, o.columns);
    const int32_t frows = rowsof(f), grows = rowsof(g);
    const int32_t hrows = resultrows(frows, grows);
    checkarrayfits(&TPOLYMUL, "the result", hrows, o.columns);

    const bool fc = mxIsComplex(f), gc = mxIsComplex(g);
    plhs[0] = mxCreateDoubleMatrix(hrows, o.columns, fc || gc ? mxCOMPLEX : mxREAL);
    if (!exitregistered) {
        mexAtExit(releaseonclear);
        exitregistered = true;
    }
    tpolyproduct(&o, mxGetPr(f), fc ? mxGetPi(f) : nullptr, frows, mxGetPr(g),
                 gc ? mxGetPi(g) : nullptr, grows, mxGetPr(plhs[0]),
                 fc || gc ? mxGetPi(plhs[0]) : nullptr, hrows);
}
