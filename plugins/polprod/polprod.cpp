// [h, nh] = polprod(f, nf, df, g, ng, dg, d): the product h = f*g of a p x q
// and a q x r polynomial matrix, keeping the degrees d0..d1. Row i of nf and
// of ng describes sub-vector i of one common variable list; each factor is
// converted to lex order with its own sub-vector list, widened to the common
// list, and one matrix-product kernel call forms h, which is converted back
// to the reduced order of the result's list (the road of mapgateway.h).
//
// Its own steps in the frame's order of checks (frame.h):
//   2. nf has 3 columns, ng 2 or 3, both have the same rows;
//   4. the row pass: a row where f and g both use the sub-vector, with
//      different variable counts, fails at that row; then equal sums of
//      nf(:,2) and ng(:,1);
//   6. the counts the expected sizes are formed from: p, q and f's rows p*q,
//      q, r and g's rows q*r, the variables of the common list (which bound
//      those of f and g), the column counts of f and g;
//   7. size of f, then of g;
//   8. the sub-vector lists of f, g and the result (at most 50 entries), the
//      common list (at most 100 variables), the degree of a monomial record,
//      and the doubles of f and g in lex order before and after widening and
//      the rows, columns and doubles of the result fit in 32 bits.
// A product with no term to form is the zero h, made without converting.
#include "counting.h"
#include "frame.h"
#include "mapgateway.h"
#include "products.h"

static const gwinfo POLPROD = {"polprod", "polprod(f,nf,df,g,ng,dg,d)", 7, 7, 2};

// Columns of nf: rows of f, columns of f, variables of f.
constexpr int32_t NF_COLS = 3;

namespace {

// The row pass's lists of f, g and the result, and one mask per factor over
// the common list (the result's variables).
struct rowlists {
    sublist f, g, h;
    varmask fmask, gmask;
};

// One coefficient matrix in the sizes the call works with, each fitting in 32 bits.
struct coefsize {
    int32_t rows;
    int32_t cols;     // over its own variables (the result: over the common list)
    int32_t doubles;  // rows * cols
};

// Everything the computation needs, fixed by the checks.
struct callrecord {
    mapcall map;
    rowlists lists;
    int32_t p, q, qg, r;  // integer sums; r = 1 for a 2-column ng
    coefsize fz, gz, hz;
};

}  // namespace

// The variable counts of row i: nf(i,3) and the last column of ng.
static double fvars(const sizematrix* nf, int32_t i) {
    return cellof(nf, i, NF_COLS - 1);
}
static double gvars(const sizematrix* ng, int32_t i) {
    return cellof(ng, i, ng->n - 1);
}

static void checkshapes(const gwinfo*, const mapcall* m) {
    const sizematrix* nf = &m->nf;
    const sizematrix* ng = &m->ng;
    if (nf->n != NF_COLS)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), nf must have 3 columns.");
    if (ng->n != 2 && ng->n != 3)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), ng must have 2 or 3 columns.");
    if (nf->m != ng->m)
        mexErrMsgTxt(
            "ERROR: In polprod(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows.");
}

// The integer sums are independent of one another, so each column is summed
// on its own; the sum test runs after the last row.
static void passsums(callrecord* c) {
    const sizematrix* nf = &c->map.nf;
    const sizematrix* ng = &c->map.ng;
    int32_t m = nf->m;
    c->p = intsum(nf->x, m);
    c->q = intsum(nf->x + m, m);
    c->qg = intsum(ng->x, m);
    c->r = intsum(ng->x + m, m);
    if (m >= 1 && c->q != c->qg)
        mexErrMsgTxt(
            "ERROR: In polprod(f,nf,df,g,ng,dg,d), 2nd col of nf and 1st col of ng\n"
            "must have same sum.");
    if (ng->n == 2) c->r = 1;
}

// The pass over the rows, with the pairing test of each row, then the sums;
// the variable counts of a pair are compared as doubles, so 2.5 and 2.7
// differ.
static void passrows(callrecord* c, rowpassmode mode) {
    rowlists* L = &c->lists;
    *L = rowlists{};
    for (int32_t i = 0; i < c->map.nf.m; ++i) {
        double a = fvars(&c->map.nf, i), b = gvars(&c->map.ng, i);
        if (a != 0 && b != 0 && a != b)
            mexErrMsgTxt(
                "ERROR: In polprod(f,nf,df,g,ng,dg,d), corresponding elements of 3rd columns\n"
                "of nf and ng must be equal or zero.");
        if (a != 0) {
            appendlength(&L->f, intconv(a), mode);
            appendlength(&L->h, intconv(a), mode);
            if (b != 0) appendlength(&L->g, intconv(b), mode);
            appendflags(&L->fmask, intconv(a), true, mode);
            appendflags(&L->gmask, intconv(a), b != 0, mode);
        } else if (b != 0) {
            appendlength(&L->g, intconv(b), mode);
            appendlength(&L->h, intconv(b), mode);
            appendflags(&L->fmask, intconv(b), false, mode);
            appendflags(&L->gmask, intconv(b), true, mode);
        }
    }
    passsums(c);
}

static int32_t fitting(const char* what, int64_t count) {
    checkfits(&POLPROD, what, count);
    return static_cast<int32_t>(count);
}

// The rows of a factor, rows1 * rows2, with both factors.
static int32_t factorrows(const char* name, int32_t rows1, int32_t rows2) {
    fitting(name, rows1);
    fitting(name, rows2);
    return fitting(name, static_cast<int64_t>(rows1) * rows2);
}

// The rows and columns that the size tests expect. The variables of f and
// g are at most those of the common list, which fit once checked.
static void checkcounts(callrecord* c) {
    const rowlists* L = &c->lists;
    checkcountentries(&POLPROD, "nf", &c->map.nf);
    checkcountentries(&POLPROD, "ng", &c->map.ng);
    c->fz.rows = factorrows("f", c->p, c->q);
    c->gz.rows = factorrows("g", c->qg, c->r);
    checkvarsfit(&POLPROD, "the result", L->h.vars);
    c->fz.cols = fitting("f", ntrmsum(static_cast<int32_t>(L->f.vars), c->map.df.d0, c->map.df.d1));
    c->gz.cols = fitting("g", ntrmsum(static_cast<int32_t>(L->g.vars), c->map.dg.d0, c->map.dg.d1));
}

// The lex-order copy of a factor and its widening over the common list.
static void checkfactordoubles(const char* name, coefsize* x, int32_t nv, degrange deg) {
    x->doubles = fitting(name, static_cast<int64_t>(x->rows) * x->cols);
    fitting(name, static_cast<int64_t>(x->rows) * ntrmsum(nv, deg.d0, deg.d1));
}

static coefsize checkresult(const callrecord* c, int32_t nv) {
    coefsize x;
    x.rows = fitting("the result", static_cast<int64_t>(c->p) * c->r);
    x.cols = fitting("the result", ntrmsum(nv, c->map.d.d0, c->map.d.d1));
    x.doubles = fitting("the result", static_cast<int64_t>(x.rows) * x.cols);
    return x;
}

static void checkcapacities(callrecord* c) {
    const rowlists* L = &c->lists;
    const mapcall* m = &c->map;
    checklistcap(&POLPROD, "f", L->f.count);
    checklistcap(&POLPROD, "g", L->g.count);
    checklistvarcaps(&POLPROD, "the result", L->h.count, L->h.vars);
    checkdegcap(&POLPROD, "df", m->df.d1);
    checkdegcap(&POLPROD, "dg", m->dg.d1);
    checkdegcap(&POLPROD, "d", m->d.d1);
    int32_t nv = static_cast<int32_t>(L->h.vars);
    checkfactordoubles("f", &c->fz, nv, m->df);
    checkfactordoubles("g", &c->gz, nv, m->dg);
    c->hz = checkresult(c, nv);
}

static void checksizes(const mxArray* prhs[], const callrecord* c) {
    checkcoefsize(&POLPROD, "f", prhs[0], c->fz.rows, c->fz.cols);
    checkcoefsize(&POLPROD, "g", prhs[3], c->gz.rows, c->gz.cols);
}

// nh: the rows of f, the columns of g (3 columns), and in its last column the
// larger variable count of each row, copied as doubles.
static mxArray* resultsizes(const callrecord* c) {
    const sizematrix* nf = &c->map.nf;
    const sizematrix* ng = &c->map.ng;
    int32_t m = nf->m, cols = ng->n;
    mxArray* out = mxCreateDoubleMatrix(m, cols, mxREAL);
    double* nh = mxGetPr(out);
    for (int32_t i = 0; i < m; ++i) {
        nh[i] = cellof(nf, i, 0);
        if (cols == 3) nh[int64_t{m} + i] = cellof(ng, i, 1);
        double a = fvars(nf, i), b = gvars(ng, i);
        nh[static_cast<int64_t>(cols - 1) * m + i] = a > b ? a : b;
    }
    return out;
}

// A product with no term to form (p, q or r is 0, or a factor or the result
// has no monomial) is the zero h that the host makes: the conversions would
// walk every monomial of a range without moving a double.
static bool hasterms(const callrecord* c) {
    return c->fz.doubles > 0 && c->gz.doubles > 0 && c->hz.doubles > 0;
}

// Both factors widened to the common list, one kernel call; the widened
// factors are released as soon as the kernel is done.
static mxArray* formresult(const mxArray* prhs[], const callrecord* c) {
    const mapcall* m = &c->map;
    const rowlists* L = &c->lists;
    operand F = widen(tolexview(m, prhs[0], &L->f, m->df, c->fz.rows), &L->fmask);
    operand G = widen(tolexview(m, prhs[3], &L->g, m->dg, c->gz.rows), &L->gmask);
    withimag(m, &G);
    mxArray* out;
    operand H = newresult(m, c->hz.rows, m->d, F.nvars, &L->h, &out);
    if (m->complex)
        addmatprodcomplex(F.re, F.im, m->df.d0, m->df.d1, G.re, G.im, m->dg.d0, m->dg.d1, F.nvars,
                          c->p, c->q, c->r, H.re, H.im, m->d.d0, m->d.d1, false);
    else
        addmatprod(F.re, m->df.d0, m->df.d1, G.re, m->dg.d0, m->dg.d1, F.nvars, c->p, c->q, c->r,
                   H.re, m->d.d0, m->d.d1, false);
    release(F);
    release(G);
    return finishresult(m, H, &L->h, out);
}

static mxArray* emptyresult(const callrecord* c) {
    return zeroresult(&c->map, c->hz.rows, c->hz.cols);
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    static const mapsteps<callrecord> steps = {
        &POLPROD,              // polprod(f,nf,df,g,ng,dg,d)
        4,                     // ng
        checkshapes,           // nf 3 columns, ng 2 or 3, same rows
        readmapdegrees,        // df, dg, d
        passrows,              // pairing by rows, then the sums
        checkmapdegreeorders,  // df, dg, d
        checkcounts,           // entries, and p, q, r, rows, columns fit
        checksizes,            // f, then g
        checkcapacities,       // lists, variables, degrees, doubles
        resultsizes,           // nh
        hasterms,              // a product to form
        formresult,            // widened factors, one matrix product
        emptyresult};          // the zero h
    runmapgateway(steps, nlhs, plhs, nrhs, prhs);
}
