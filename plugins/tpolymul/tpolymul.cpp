// h = tpolymul(f, g, n, D): the products of the polynomials in the rows of
// f and g, truncated to degrees 0..D, row by row; the columns are the
// monomials of degrees 0..D in the reduced order of the sub-vectors whose
// lengths n lists. A 1-row operand multiplies every row of the other.
// Complex when f or g is.
//
// h = tpolymul(f, n, D, name): the elementary function name of each row of
// f (see tpolyseries.h), [] where the engine leaves it to the caller.
#include <cmath>
#include <cstring>
#include "counting.h"
#include "frame.h"
#include "tpolyproducts.h"
#include "tpolyseries.h"

static const gwinfo TPOLYMUL = {"tpolymul", "tpolymul(f,g,n,D)", 4, 4, 1};
static const gwinfo TPOLYSERIES = {"tpolymul", "tpolymul(f,n,D,name)", 4, 4, 1};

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
static int32_t readlengths(const gwinfo* gw, const mxArray* n, int32_t* lengths) {
    if (colsof(n) != 1) gwerror("ERROR: In %s, n must be a column vector.", gw->usage);
    const double* x = mxGetPr(n);
    const int32_t count = rowsof(n);
    int64_t nvars = 0;
    for (int32_t k = 0; k < count; ++k) {
        checkcountentry(gw, "n", x[k]);
        if (!wholenumber(x[k]))
            gwerror("ERROR: In %s, elements of n must be whole numbers.", gw->usage);
        nvars += (int64_t)x[k];
    }
    checklistvarcaps(gw, "n", count, nvars);
    for (int32_t k = 0; k < count; ++k) lengths[k] = (int32_t)x[k];
    return count;
}

static int32_t readorder(const gwinfo* gw, const mxArray* D) {
    checkscalar(gw, D, "D");
    const double d = mxGetPr(D)[0];
    if (!(d >= 0 && d <= TPOLY_MAXDEG) || !wholenumber(d))
        gwerror("ERROR: In %s, D must be a whole number from 0 to %ld.", gw->usage,
                (long)TPOLY_MAXDEG);
    return (int32_t)d;
}

static void checkcolumns(const gwinfo* gw, const char* argname, const mxArray* a, int32_t columns) {
    if (colsof(a) != columns)
        gwerror("ERROR: In %s, %s must have %ld columns, not %ld.", gw->usage, argname,
                (long)columns, (long)colsof(a));
}

static tpolyorder readtpolyorder(const gwinfo* gw, const mxArray* n, const mxArray* D) {
    int32_t lengths[MAX_SUBVECTORS];
    const int32_t numsv = readlengths(gw, n, lengths);
    const tpolyorder o = maketpolyorder(numsv, lengths, readorder(gw, D));
    if (o.columns == COUNT_OUT_OF_RANGE)
        gwerror("ERROR: In %s, the number of columns is too large.", gw->usage);
    return o;
}

static void registerrelease() {
    if (!exitregistered) {
        mexAtExit(releaseonclear);
        exitregistered = true;
    }
}

// The function a char row names; TPOLY_FUNCTIONS for none.
static int32_t functionnamed(const mxArray* name) {
    const size_t len = mxGetNumberOfElements(name);
    const mxChar* c = static_cast<const mxChar*>(mxGetData(name));
    for (int32_t fn = 0; fn < TPOLY_FUNCTIONS; ++fn) {
        const char* s = tpolyfunctionnames[fn];
        if (rowsof(name) != 1 || std::strlen(s) != len) continue;
        size_t k = 0;
        while (k < len && (uint32_t)c[k] == (uint32_t)(unsigned char)s[k]) ++k;
        if (k == len) return fn;
    }
    return TPOLY_FUNCTIONS;
}

static void seriescall(int nlhs, mxArray* plhs[], const mxArray* prhs[]) {
    checkoutputcount(&TPOLYSERIES, nlhs);
    checkinputtypes(&TPOLYSERIES, 3, prhs);
    checkinputsreal(&TPOLYSERIES, 2, prhs + 1);
    const int32_t fn = functionnamed(prhs[3]);
    if (fn == TPOLY_FUNCTIONS)
        mexErrMsgTxt(
            "ERROR: In tpolymul(f,n,D,name), name must be one of exp, log, sqrt, sin, cos, tan, "
            "sinh, cosh, tanh, asin, acos, atan.");
    const mxArray* f = prhs[0];
    const tpolyorder o = readtpolyorder(&TPOLYSERIES, prhs[1], prhs[2]);
    checkcolumns(&TPOLYSERIES, "f", f, o.columns);
    const int32_t rows = rowsof(f);
    const bool fc = mxIsComplex(f);
    checkarrayfits(&TPOLYSERIES, "the result", rows, o.columns);
    registerrelease();
    // Formed in the output itself: where the engine gives no result, h is []
    // (the host frees the matrix left unreturned when the call ends).
    plhs[0] = mxCreateDoubleMatrix(rows, o.columns, fc ? mxCOMPLEX : mxREAL);
    if (!tpolyseries(&o, fn, mxGetPr(f), fc ? mxGetPi(f) : nullptr, rows, mxGetPr(plhs[0]),
                     fc ? mxGetPi(plhs[0]) : nullptr))
        plhs[0] = mxCreateDoubleMatrix(0, 0, mxREAL);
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
    if (nrhs == 4 && mxIsChar(prhs[3])) return seriescall(nlhs, plhs, prhs);
    checkcommon(&TPOLYMUL, nlhs, nrhs, prhs);
    checkinputsreal(&TPOLYMUL, 2, prhs + 2);
    const mxArray *f = prhs[0], *g = prhs[1];
    const tpolyorder o = readtpolyorder(&TPOLYMUL, prhs[2], prhs[3]);
    checkcolumns(&TPOLYMUL, "f", f, o.columns);
    checkcolumns(&TPOLYMUL, "g", g, o.columns);
    const int32_t frows = rowsof(f), grows = rowsof(g);
    const int32_t hrows = resultrows(frows, grows);
    checkarrayfits(&TPOLYMUL, "the result", hrows, o.columns);

    const bool fc = mxIsComplex(f), gc = mxIsComplex(g);
    plhs[0] = mxCreateDoubleMatrix(hrows, o.columns, fc || gc ? mxCOMPLEX : mxREAL);
    registerrelease();
    tpolyproduct(&o, mxGetPr(f), fc ? mxGetPi(f) : nullptr, frows, mxGetPr(g),
                 gc ? mxGetPi(g) : nullptr, grows, mxGetPr(plhs[0]),
                 fc || gc ? mxGetPi(plhs[0]) : nullptr, hrows);
}
