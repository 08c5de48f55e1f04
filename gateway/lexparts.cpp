/*
 * Carries coefficients from host matrices into separate real and imaginary work arrays and back.
 * tolexparts makes the parts, widenparts and jacobianparts derive others from them, and
 * toreducedmatrix writes a set into a new host matrix. The complex flag travels with the parts and
 * picks the variant at each step.
 */
#include "lexparts.h"

#include "jacobian.h"
#include "layout.h"
#include "masks.h"

double* newdoubles(int64_t count) {
    return static_cast<double*>(mxCalloc(static_cast<size_t>(count), sizeof(double)));
}

void releaseparts(lexparts p) {
    mxFree(p.re);
    if (p.complex) mxFree(p.im);
}

lexparts tolexparts(const mxArray* a, bool complex, int32_t d0, int32_t d1, int32_t rows,
                    int32_t columns) {
    lexparts p = {nullptr, nullptr, complex};
    if (complex && mxIsComplex(a)) {
        red2lexcomplex(mxGetPr(a), mxGetPi(a), d0, d1, rows, &p.re, &p.im);
        return p;
    }
    red2lex(mxGetPr(a), d0, d1, rows, &p.re);
    // A real operand in a complex computation gets a zero imaginary part, which mxCalloc supplies
    // already cleared.
    if (complex) p.im = newdoubles(static_cast<int64_t>(rows) * columns);
    return p;
}

lexparts widenparts(lexparts p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                    const uint8_t* mask) {
    lexparts q = {nullptr, nullptr, p.complex};
    uint8_t made = 0;
    if (p.complex)
        extendinputscomplex(p.re, p.im, n, d0, d1, rows, mask, &q.re, &q.im, &made);
    else
        extendinputs(p.re, n, d0, d1, rows, mask, &q.re, &made);
    // p is released only when new arrays were made, so the caller must go on with q and never
    // release p as well.
    if (made) releaseparts(p);
    return q;
}

lexparts jacobianparts(lexparts p, int32_t f0, int32_t f1, int32_t nvars, int32_t rows,
                       const uint8_t* mask, int32_t j0, int32_t j1) {
    lexparts J = {nullptr, nullptr, p.complex};
    if (p.complex)
        jacobiancomplex(p.re, p.im, f0, f1, nvars, rows, mask, j0, j1, &J.re, &J.im);
    else
        jacobian(p.re, f0, f1, nvars, rows, mask, j0, j1, &J.re);
    // p is not released here and stays with the caller.
    return J;
}

mxArray* toreducedmatrix(lexparts p, int32_t d0, int32_t d1, int32_t rows, int32_t columns) {
    mxArray* out = mxCreateDoubleMatrix(rows, columns, p.complex ? mxCOMPLEX : mxREAL);
    double* re = mxGetPr(out);
    if (p.complex) {
        double* im = mxGetPi(out);
        // re and im already point at the storage of out.
        lex2redcomplex(p.re, p.im, d0, d1, rows, &re, &im);
    } else {
        lex2red(p.re, d0, d1, rows, &re);
    }
    return out;
}
