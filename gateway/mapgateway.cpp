/*
 * Moves coefficient data between the host's matrices and the kernels. The append functions build
 * the sub-vector lists and masks; tolex or tolexview turns an input into an operand, widen,
 * narrowrows and withimag fit it to a kernel, and finishresult or toreduced yields the output
 * matrix. Operands are passed by value, so the borrowed flag alone tells release whether the
 * arrays may be freed. The order conversions depend on the description last set by initvecdesc, so
 * it is set anew before each of them.
 */
#include "mapgateway.h"

#include "counting.h"
#include "jacobian.h"
#include "masks.h"

mapcall startmapcall(const gwinfo* gw, int nlhs, int nrhs, const mxArray* prhs[], int ngpos) {
    checkcommon(gw, nlhs, nrhs, prhs);
    mapcall c = {};
    c.nf = readsizematrix(prhs[1]);
    c.ng = readsizematrix(prhs[ngpos]);
    c.complex = mxIsComplex(prhs[0]);
    return c;
}

void checkmapshapes(const gwinfo* gw, const mapcall* m) {
    checkmapsizeshapes(gw, &m->nf, &m->ng);
}

void readmapdegrees(const gwinfo* gw, const mxArray* prhs[], mapcall* m) {
    m->df = readdegrees(gw, prhs[2], "df");
    m->dg = readdegrees(gw, prhs[5], "dg");
    m->d = readdegrees(gw, prhs[6], "d");
}

void checkmapdegreeorders(const gwinfo* gw, const mapcall* m) {
    checkmapdegorders(gw, m->df, m->dg, m->d);
}

void appendlength(sublist* list, int32_t length, rowpassmode mode) {
    // Counting leaves lengths untouched, so count may pass the array's capacity until the checks
    // reject it.
    if (mode == WRITING) list->lengths[list->count] = length;
    list->count++;
    list->vars += length;
}

void appendflags(varmask* mask, int32_t count, bool flag, rowpassmode mode) {
    if (mode == WRITING)
        for (int32_t k = 0; k < count; ++k) mask->flags[mask->length + k] = flag;
    // Advances only after the loop, which uses the old length as its start: 2 set entries, then 3
    // clear ones, give 1 1 0 0 0, length 5, marked 2.
    mask->length += count;
    if (flag) mask->marked += count;
}

double* newdoubles(int64_t count) {
    return static_cast<double*>(mxCalloc(static_cast<size_t>(count), sizeof(double)));
}

operand tolex(const mapcall* c, const mxArray* a, const sublist* list, degrange deg, int32_t rows) {
    operand p = {nullptr, nullptr, rows, deg, initvecdesc(list->count, list->lengths), false};
    if (c->complex && mxIsComplex(a))
        red2lexcomplex(mxGetPr(a), mxGetPi(a), deg.d0, deg.d1, rows, &p.re, &p.im);
    else
        red2lex(mxGetPr(a), deg.d0, deg.d1, rows, &p.re);
    return p;
}

static bool lexorder(const sublist* list, degrange deg) {
    return reducedorderislex(list->count, list->lengths, deg.d1);
}

operand tolexview(const mapcall* c, const mxArray* a, const sublist* list, degrange deg,
                  int32_t rows) {
    // A real input on the complex path is copied even in lex order: withimag will give it an
    // allocated imaginary part, which release would never free on a borrowed operand.
    if (!lexorder(list, deg) || (c->complex && !mxIsComplex(a)))
        return tolex(c, a, list, deg, rows);
    double* im = c->complex ? mxGetPi(a) : nullptr;
    return {mxGetPr(a), im, rows, deg, static_cast<int32_t>(list->vars), true};
}

operand widen(operand p, const varmask* mask) {
    operand q = p;
    q.nvars = static_cast<int32_t>(mask->length);
    q.re = q.im = nullptr;
    uint8_t made = 0;
    if (p.im)
        extendinputscomplex(p.re, p.im, q.nvars, p.deg.d0, p.deg.d1, p.rows, mask->flags, &q.re,
                            &q.im, &made);
    else
        extendinputs(p.re, q.nvars, p.deg.d0, p.deg.d1, p.rows, mask->flags, &q.re, &made);
    // New arrays must be owned by q, or release would skip them. With made at 0, q stands for p
    // and keeps its flag, so only q is to be released.
    if (made) {
        release(p);
        q.borrowed = false;
    }
    return q;
}

// Writes into p's arrays, so p must not be borrowed. p->rows stays as it was; the caller carries
// the returned count.
int32_t narrowrows(operand* p, const varmask* mask) {
    if (p->im)
        return squeezeoutputcomplex(p->re, p->im, p->nvars, p->deg.d0, p->deg.d1, p->rows,
                                    mask->flags);
    return squeezeoutput(p->re, p->nvars, p->deg.d0, p->deg.d1, p->rows, mask->flags);
}

void withimag(const mapcall* c, operand* p) {
    if (c->complex && p->im == nullptr)
        p->im = newdoubles(static_cast<int64_t>(p->rows) * ntrmsum(p->nvars, p->deg.d0, p->deg.d1));
}

// Unlike widen, this leaves p alive, so the caller releases both. With 3 rows and 2 marked
// variables J has 6 rows.
operand jacobianof(operand p, const varmask* mask, degrange jdeg) {
    operand J = {nullptr, nullptr, p.rows * static_cast<int32_t>(mask->marked),
                 jdeg,    p.nvars, false};
    if (p.im)
        jacobiancomplex(p.re, p.im, p.deg.d0, p.deg.d1, p.nvars, p.rows, mask->flags, jdeg.d0,
                        jdeg.d1, &J.re, &J.im);
    else
        jacobian(p.re, p.deg.d0, p.deg.d1, p.nvars, p.rows, mask->flags, jdeg.d0, jdeg.d1, &J.re);
    return J;
}

operand newoperand(const mapcall* c, int32_t rows, degrange deg, int32_t nvars) {
    int64_t count = static_cast<int64_t>(rows) * ntrmsum(nvars, deg.d0, deg.d1);
    operand p = {
        newdoubles(count), c->complex ? newdoubles(count) : nullptr, rows, deg, nvars, false};
    return p;
}

operand newresult(const mapcall* c, int32_t rows, degrange deg, int32_t nvars, const sublist* list,
                  mxArray** out) {
    *out = nullptr;
    if (!lexorder(list, deg)) return newoperand(c, rows, deg, nvars);
    *out = zeroresult(c, rows, ntrmsum(nvars, deg.d0, deg.d1));
    return {mxGetPr(*out), c->complex ? mxGetPi(*out) : nullptr, rows, deg, nvars, true};
}

mxArray* finishresult(const mapcall* c, operand p, const sublist* list, mxArray* out) {
    // A non-null out already holds the result, as p points into it.
    return out ? out : toreduced(c, p, list);
}

void release(operand p) {
    // Borrowed arrays belong to a host matrix, so mxFree must not see them.
    if (p.borrowed) return;
    if (p.re) mxFree(p.re);
    if (p.im) mxFree(p.im);
}

mxArray* toreduced(const mapcall* c, operand p, const sublist* list) {
    mxArray* out = zeroresult(c, p.rows, ntrmsum(p.nvars, p.deg.d0, p.deg.d1));
    // Converting another operand may have left a different list in force.
    initvecdesc(list->count, list->lengths);
    double* re = mxGetPr(out);
    if (c->complex) {
        double* im = mxGetPi(out);
        lex2redcomplex(p.re, p.im, p.deg.d0, p.deg.d1, p.rows, &re, &im);
    } else {
        lex2red(p.re, p.deg.d0, p.deg.d1, p.rows, &re);
    }
    // Released now rather than by the host at the end of the call: the host
    // copies the output when the call returns, and the work array should be
    // gone by then (peak: output plus one array of its size, not two).
    release(p);
    return out;
}

mxArray* zeroresult(const mapcall* c, int32_t rows, int32_t columns) {
    return mxCreateDoubleMatrix(rows, columns, c->complex ? mxCOMPLEX : mxREAL);
}
