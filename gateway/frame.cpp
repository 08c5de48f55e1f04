/*
 * Turns host arrays into 32-bit integers and degree ranges, and ends the call with a formatted
 * error when an argument breaks a rule. Doubles pass through intconv, whose result for unusable
 * input is negative, so that a later order check rejects it. The check functions return nothing:
 * coming back means the test passed, and a failure leaves through gwerror. Conversions such as
 * readdegrange read elements without testing the shape themselves, so the shape checks have to run
 * first.
 */
#include "frame.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "counting.h"
#include "layout.h"

// The version text every plug-in exports; the host asks for it at load time.
extern "C" const char* mexVersion(void) { return "MATLAB R14 native"; }

// vsnprintf cuts a longer text to MSG_BUFSIZE - 1 characters and still terminates it. The buffer
// is on the stack, so nothing needs freeing when the host takes over.
void gwerror(const char* fmt, ...) {
    char msg[MSG_BUFSIZE];
    va_list args;
    va_start(args, fmt);
    vsnprintf(msg, sizeof msg, fmt, args);
    va_end(args);
    mexErrMsgTxt(msg);
    __builtin_unreachable();  // mexErrMsgTxt ends the call; not every host header says so
}

int32_t intconv(double x) {
    // The range test also rejects NaN, for which every comparison is false.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INTCONV_INVALID;
    // The open bounds admit whatever truncates into range: -2147483648.5 gives INT32_MIN and
    // 2147483647.9 gives INT32_MAX. Beyond them the cast would be undefined.
    return static_cast<int32_t>(x);
}

int32_t intsum(const double* x, int32_t count) {
    int32_t s = 0;
    // An invalid step leaves INT32_MIN as the running sum and later elements are added to that:
    // NaN followed by 5 gives -2147483643.
    for (int32_t k = 0; k < count; k++) s = intconv(s + x[k]);
    return s;
}

int32_t intsumreverse(const double* x, int32_t count) {
    int32_t s = 0;
    // Truncating after every step makes the order matter: [1.5 -0.5] sums to 0 from the front (1,
    // then 0.5 cut to 0) but to 1 from the back.
    for (int32_t k = count - 1; k >= 0; k--) s = intconv(s + x[k]);
    return s;
}

// Columns (1,2) and (3,4) have sums 3 and 7 and give 21. With rows but no columns the result is
// the empty product 1. A clamped product stays clamped through later nonzero sums, changing sign
// with them, while a later zero sum still makes it 0.
int64_t columnsumproduct(const double* a, int32_t m, int32_t ncols) {
    constexpr int64_t LIMIT = int64_t{1} << 62;
    if (m == 0) return 0;
    int64_t product = 1;
    for (int32_t c = 0; c < ncols; c++) {
        int64_t s = intsum(a + static_cast<int64_t>(c) * m, m);
        int64_t magnitude = s < 0 ? -s : s;
        bool negative = (product < 0) != (s < 0);
        // |product| <= 2^62 and |s| <= 2^31, so the test itself cannot overflow.
        if (s != 0 && (product < 0 ? -product : product) > LIMIT / magnitude)
            product = negative ? -LIMIT : LIMIT;
        else
            product *= s;
    }
    return product;
}

// A plain cast could wrap a huge dimension to a small or negative count that later checks would
// accept or misreport.
static int32_t saturate(size_t dim) {
    return dim > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(dim);
}

int32_t rowsof(const mxArray* a) { return saturate(mxGetM(a)); }
// Octave's MEX layer keeps the dimensions that mxGetN reports in a block it
// loses when a later data access converts the array (a complex array to
// separate parts, a range to a matrix): one leaked block per call. Once the
// data has been fetched there is nothing left to convert, and mxGetN leaks
// nothing, on any host.
int32_t colsof(const mxArray* a) {
    (void)mxGetData(a);
    return saturate(mxGetN(a));
}

// Character codes are unsigned; a host may store them in plain (signed) chars.
static double charcode(mxChar c) {
    // Where plain char is signed, byte 233 would otherwise read as -23.
    if (sizeof(mxChar) == 1) return static_cast<unsigned char>(c);
    return static_cast<double>(c);
}

// There is no bounds test, so k must be below the element count.
double valueat(const mxArray* a, size_t k) {
    const void* data = mxGetData(a);
    switch (mxGetClassID(a)) {
        case mxDOUBLE_CLASS: return static_cast<const double*>(data)[k];
        case mxSINGLE_CLASS: return static_cast<const float*>(data)[k];
        case mxLOGICAL_CLASS: return static_cast<const mxLogical*>(data)[k] != 0;
        case mxCHAR_CLASS: return charcode(static_cast<const mxChar*>(data)[k]);
        case mxINT8_CLASS: return static_cast<const int8_t*>(data)[k];
        case mxUINT8_CLASS: return static_cast<const uint8_t*>(data)[k];
        case mxINT16_CLASS: return static_cast<const int16_t*>(data)[k];
        case mxUINT16_CLASS: return static_cast<const uint16_t*>(data)[k];
        case mxINT32_CLASS: return static_cast<const int32_t*>(data)[k];
        case mxUINT32_CLASS: return static_cast<const uint32_t*>(data)[k];
        // Above 2^53 the 64-bit classes are rounded to the nearest double.
        case mxINT64_CLASS: return static_cast<double>(static_cast<const int64_t*>(data)[k]);
        case mxUINT64_CLASS: return static_cast<double>(static_cast<const uint64_t*>(data)[k]);
        // Cells, structs and other classes without a numeric value read as NaN, which intconv
        // turns into INTCONV_INVALID.
        default: return NAN;
    }
}

bool errorcheckingon() {
    // The global statement creates the variable as [] if it does not exist yet, and an empty flag
    // counts as off below.
    mexEvalString("global errorcheckflag");
    const mxArray* flag = mexGetVariablePtr("global", "errorcheckflag");
    // Emptiness has to be ruled out before valueat reads element 0.
    if (flag == nullptr || rowsof(flag) == 0 || colsof(flag) == 0) return false;
    return valueat(flag, 0) != 0;  // NaN != 0 holds
}

void checkinputcount(const gwinfo* gw, int nrhs) {
    if (nrhs >= gw->nin_min && nrhs <= gw->nin_max) return;
    if (gw->nin_min == gw->nin_max)
        gwerror("ERROR: %s requires %ld inputs.", gw->name, static_cast<long>(gw->nin_min));
    gwerror("ERROR: %s requires %ld or %ld inputs.", gw->name, static_cast<long>(gw->nin_min),
            static_cast<long>(gw->nin_max));
}

void checkoutputcount(const gwinfo* gw, int nlhs) {
    if (nlhs <= gw->nout_max) return;
    if (gw->nout_max == 1) gwerror("ERROR: %s has only 1 output.", gw->name);
    gwerror("ERROR: %s has only %ld outputs.", gw->name, static_cast<long>(gw->nout_max));
}

void checkinputtype(const gwinfo* gw, const mxArray* a) {
    // A sparse matrix of doubles also satisfies mxIsDouble, so without this test it would pass,
    // and code that reads full column-major data would run past its stored elements.
    if (mxIsSparse(a)) gwerror("ERROR: Arguments of %s must not be sparse.", gw->name);
    if (mxIsChar(a)) gwerror("ERROR: Arguments of %s must be numeric.", gw->name);
    if (!mxIsDouble(a)) gwerror("ERROR: Arguments of %s must be double.", gw->name);
}

void checkinputtypes(const gwinfo* gw, int nrhs, const mxArray* prhs[]) {
    for (int k = 0; k < nrhs; k++) checkinputtype(gw, prhs[k]);
}

void checkinputsreal(const gwinfo* gw, int nrhs, const mxArray* prhs[]) {
    for (int k = 0; k < nrhs; k++)
        if (mxIsComplex(prhs[k])) gwerror("ERROR: Arguments of %s must be real.", gw->name);
}

void checkcommon(const gwinfo* gw, int nlhs, int nrhs, const mxArray* prhs[]) {
    checkinputcount(gw, nrhs);
    checkoutputcount(gw, nlhs);
    checkinputtypes(gw, nrhs, prhs);
}

void checkscalar(const gwinfo* gw, const mxArray* a, const char* argname) {
    if (rowsof(a) != 1 || colsof(a) != 1)
        gwerror("ERROR: In %s, %s must be a scalar.", gw->usage, argname);
}

void checkdegshape(const gwinfo* gw, const mxArray* d, const char* argname) {
    if (rowsof(d) != 1 || (colsof(d) != 1 && colsof(d) != 2))
        gwerror("ERROR: In %s, %s must be 1x1 or 1x2.", gw->usage, argname);
}

// The shape check must have passed, since x[0] and the last element are read untested. A single
// [3] gives d0 = d1 = 3, and [1 4] gives 1 and 4.
void readdegrange(const mxArray* d, int32_t* d0, int32_t* d1) {
    const double* x = mxGetPr(d);
    *d0 = intconv(x[0]);
    *d1 = intconv(x[colsof(d) - 1]);
}

void checkdegorder(int32_t d0, int32_t d1, const char* message) {
    // INTCONV_INVALID is negative, so a NaN or infinite bound fails here: as d0 by the first test,
    // as d1 by one of the two.
    if (d0 < 0 || d1 < d0) mexErrMsgTxt(message);
}

void checkcoefsize(const gwinfo* gw, const char* argname, const mxArray* a, int32_t exprows,
                   int32_t expcols) {
    int32_t rows = rowsof(a), cols = colsof(a);
    if (samesize(rows, cols, exprows, expcols)) return;
    gwerror("ERROR: In %s, %s should be %ld by %ld, not %ld by %ld.", gw->usage, argname,
            static_cast<long>(exprows), static_cast<long>(expcols), static_cast<long>(rows),
            static_cast<long>(cols));
}

// The capacity checks below keep every fixed array of the core and the
// gateways within bounds: monomial records, the composition's prefix
// buffers and the layout's tables are indexed by degrees up to GW_MAXDEGREE.
static_assert(GW_MAXDEGREE <= MONOM_MAXDEG, "an accepted degree fits a monomial record");

// Raises message, given the usage, the name and the capacity, when count
// exceeds capacity.
static void checkcapacity(const gwinfo* gw, const char* message, const char* name, int64_t count,
                          int32_t capacity) {
    // The format is not a literal here, so every message passed in must take two strings and a
    // long, in that order. The 64-bit count is compared unwrapped.
    if (count > capacity) gwerror(message, gw->usage, name, static_cast<long>(capacity));
}

// Testing the upper end is enough once the order check has established d0 <= d1.
void checkdegcap(const gwinfo* gw, const char* argname, int32_t d1) {
    checkcapacity(gw, "ERROR: In %s, elements of %s must be <= %ld.", argname, d1, GW_MAXDEGREE);
}

void checklistcap(const gwinfo* gw, const char* what, int32_t entries) {
    checkcapacity(gw, "ERROR: In %s, %s has more than %ld sub-vectors.", what, entries,
                  MAX_SUBVECTORS);
}

void checkvarcap(const gwinfo* gw, const char* what, int64_t nvars) {
    checkcapacity(gw, "ERROR: In %s, %s has more than %ld variables.", what, nvars,
                  VECDESC_MAXVARS);
}

void checkcountentry(const gwinfo* gw, const char* matname, double x) {
    // Written as a negation so that NaN fails too. Fractions pass: 2.5 is accepted here and cut to
    // 2 by intconv.
    if (!(x >= 0)) gwerror("ERROR: In %s, elements of %s must be >= 0.", gw->usage, matname);
    if (x >= 2147483648.0)
        gwerror("ERROR: In %s, elements of %s must be < 2147483648.", gw->usage, matname);
}

void checkfits(const gwinfo* gw, const char* what, int64_t count) {
    // The clamped values of columnsumproduct, 2^62 and -2^62, both fail this test.
    if (count < 0 || count > INT32_MAX) gwerror("ERROR: In %s, %s is too large.", gw->usage, what);
}

sizematrix readsizematrix(const mxArray* a) {
    // x points into the host's array, so the result is usable only while a is.
    sizematrix s = {mxGetPr(a), rowsof(a), colsof(a)};
    return s;
}

double cellof(const sizematrix* s, int32_t row, int32_t col) {
    // The index is formed in 64 bits because col * m can exceed 32. With m = 3, row 1 of column 2
    // is x[7].
    return s->x[static_cast<int64_t>(col) * s->m + row];
}

void checkcountentries(const gwinfo* gw, const char* matname, const sizematrix* s) {
    int64_t count = static_cast<int64_t>(s->m) * s->n;
    for (int64_t k = 0; k < count; ++k) checkcountentry(gw, matname, s->x[k]);
}

void checkvarsfit(const gwinfo* gw, const char* what, int64_t nvars) {
    // The capacity is itself a 32-bit number, so checkvarcap is certain to raise its message here.
    if (nvars > INT32_MAX) checkvarcap(gw, what, nvars);
}

void checkarrayfits(const gwinfo* gw, const char* what, int64_t rows, int64_t cols) {
    checkfits(gw, what, rows);
    checkfits(gw, what, cols);
    // Both factors are known to lie in 0..2^31-1 by now, so their product stays below 2^62;
    // multiplying before those two checks could overflow.
    checkfits(gw, what, rows * cols);
}

void checklistvarcaps(const gwinfo* gw, const char* what, int32_t entries, int64_t nvars) {
    checklistcap(gw, what, entries);
    checkvarcap(gw, what, nvars);
}

// Only the shape is tested here. The returned bounds may be negative or reversed until an order
// check such as checkmapdegorders has run.
degrange readdegrees(const gwinfo* gw, const mxArray* d, const char* argname) {
    checkdegshape(gw, d, argname);
    degrange r;
    readdegrange(d, &r.d0, &r.d1);
    return r;
}

void checkmapsizeshapes(const gwinfo* gw, const sizematrix* nf, const sizematrix* ng) {
    if (nf->n < 2) gwerror("ERROR: In %s, nf must have at least 2 columns.", gw->usage);
    if (ng->n != 2) gwerror("ERROR: In %s, ng must have exactly 2 columns.", gw->usage);
    if (nf->m != ng->m)
        gwerror("ERROR: In %s, nf and ng must have same number of rows.", gw->usage);
}

static bool outoforder(degrange r) {
    return r.d0 < 0 || r.d1 < r.d0;
}

void checkmapdegorders(const gwinfo* gw, degrange df, degrange dg, degrange d) {
    if (outoforder(df))
        gwerror("ERROR: In %s(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.", gw->name);
    if (outoforder(dg))
        gwerror("ERROR: In %s(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.", gw->name);
    if (outoforder(d))
        gwerror("ERROR: In %s(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.", gw->name);
}
