// [h, nh] = polprod(f, nf, df, g, ng, dg, d): the product h = f*g of a p x q
// and a q x r polynomial matrix, keeping the degrees d0..d1. Row i of nf and
// of ng describes sub-vector i of one common variable list; each factor is
// converted to lex order with its own sub-vector list, widened to the common
// list, and one matrix-product kernel call forms h, which is converted back
// to the reduced order of the result's list.
//
// Order of the checks (the first failing one raises its message):
//   1. input count, output count, type of every input;
//   2. nf has 3 columns, ng 2 or 3, both have the same rows; shape of df, dg, d;
//   3. the rows of the size matrices first to last, counting only: a row
//      where f and g both use the sub-vector, with different variable
//      counts, fails at that row;
//   4. equal sums of nf(:,2) and ng(:,1);
//   5. order of df, dg, d;
//   6. every entry of nf, then of ng, is a count (>= 0, not NaN, below 2^31),
//      and the counts the expected sizes are formed from fit in 32 bits: p, q
//      and f's rows p*q, q, r and g's rows q*r, the variables of the common
//      list (which bound those of f and g), the column counts of f and g;
//   7. size of f, then of g;
//   8. the fixed capacities (the sub-vector lists of f, g and the result, at
//      most 50 entries; the common list, at most 100 variables; the degree of
//      a monomial record), and the doubles of f and g in lex order before and
//      after widening and the rows, columns and doubles of the result fit in
//      32 bits.
// Only then are the sub-vector lists and masks written, so that no input can
// write past them, and the first work array is allocated after the last check.
// A product with no term to form is the zero h, made without converting.
#include "counting.h"
#include "frame.h"
#include "layout.h"
#include "lexparts.h"
#include "masks.h"
#include "products.h"

static const gwinfo POLPROD = {"polprod", "polprod(f,nf,df,g,ng,dg,d)", 7, 7, 2};

static const char* const PAIRING_HEAD =
    "ERROR: In polprod(f,nf,df,g,ng,dg,d), corresponding elements ";
static const char* const PAIRING_TAIL = "of 3rd columns\nof nf and ng must be equal or zero.";
static const char* const SUMS_HEAD =
    "ERROR: In polprod(f,nf,df,g,ng,dg,d), 2nd col of nf and 1st col ";
static const char* const SUMS_TAIL = "of ng\nmust have same sum.";

// Columns of nf: rows of f, columns of f, variables of f.
constexpr int32_t NF_COLS = 3;

// What the rows of the size matrices add up to, before any list is built.
struct sizecounts {
    int32_t p, q, qg, r;                   // integer sums; r = 1 for a 2-column ng
    int32_t fentries, gentries, hentries;  // entries of f's, g's and the result's lists
    int64_t nvf, nvg, nv;                  // variables of f, of g, of the common list
};

// One coefficient matrix in the sizes the call works with, each fitting in 32 bits.
struct coefsize {
    int32_t rows;
    int32_t cols;         // over its own variables (the result: over the common list)
    int32_t doubles;      // rows * cols
    int32_t widedoubles;  // rows times the columns over the common list
};

struct svlist {
    int32_t count;
    int32_t lengths[MAX_SUBVECTORS];
};

// The sub-vector lists of f, g and the result, and one mask per factor over
// the common list of nv variables.
struct commonlist {
    svlist f, g, h;
    uint8_t fmask[VECDESC_MAXVARS];
    uint8_t gmask[VECDESC_MAXVARS];
    int32_t nv;
};

// One factor as the conversion needs it; im is null when there is no
// imaginary part to read.
struct factor {
    const double* re;
    const double* im;
    const svlist* list;
    const uint8_t* mask;
    degrange deg;
    int32_t rows;
    int32_t widedoubles;
};

// Everything the computation needs, fixed by the checks.
struct prodcall {
    sizecounts c;
    degrange df, dg, d;
    coefsize fz, gz, hz;
};

// The variable counts of row i: nf(i,3) and the last column of ng.
static double fvars(const sizematrix* nf, int32_t i) {
    return cellof(nf, i, NF_COLS - 1);
}
static double gvars(const sizematrix* ng, int32_t i) {
    return cellof(ng, i, ng->n - 1);
}

static void checkshapes(const mxArray* nf, const mxArray* ng) {
    if (colsof(nf) != NF_COLS)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), nf must have 3 columns.");
    if (colsof(ng) != 2 && colsof(ng) != 3)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), ng must have 2 or 3 columns.");
    if (rowsof(nf) != rowsof(ng))
        mexErrMsgTxt(
            "ERROR: In polprod(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows.");
}

// The pass over the rows, with the pairing test of each row; the variable
// counts of a pair are compared as doubles, so 2.5 and 2.7 differ.
static void scanrows(const sizematrix* nf, const sizematrix* ng, sizecounts* c) {
    for (int32_t i = 0; i < nf->m; ++i) {
        double a = fvars(nf, i), b = gvars(ng, i);
        if (a != 0 && b != 0 && a != b) gwerror("%s%s", PAIRING_HEAD, PAIRING_TAIL);
        if (a != 0) {
            c->fentries++;
            c->hentries++;
            c->nvf += intconv(a);
            c->nv += intconv(a);
        }
        if (b != 0) {
            c->gentries++;
            c->nvg += intconv(b);
            if (a == 0) {
                c->hentries++;
                c->nv += intconv(b);
            }
        }
    }
}

// The integer sums are independent of one another, so each column is summed
// on its own; the sum test runs after the last row.
static void scansizes(const sizematrix* nf, const sizematrix* ng, sizecounts* c) {
    *c = sizecounts{};
    scanrows(nf, ng, c);
    int32_t m = nf->m;
    c->p = intsum(nf->x, m);
    c->q = intsum(nf->x + m, m);
    c->qg = intsum(ng->x, m);
    c->r = intsum(ng->x + m, m);
    if (m >= 1 && c->q != c->qg) gwerror("%s%s", SUMS_HEAD, SUMS_TAIL);
    if (ng->n == 2) c->r = 1;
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

// The rows and columns that the size tests expect. nvf and nvg are at most
// nv, which fits once checked.
static void checkcountsfit(const sizematrix* nf, const sizematrix* ng, prodcall* z) {
    const sizecounts* c = &z->c;
    checkcountentries(&POLPROD, "nf", nf);
    checkcountentries(&POLPROD, "ng", ng);
    z->fz.rows = factorrows("f", c->p, c->q);
    z->gz.rows = factorrows("g", c->qg, c->r);
    checkvarsfit(&POLPROD, "the result", c->nv);
    z->fz.cols = fitting("f", ntrmsum(static_cast<int32_t>(c->nvf), z->df.d0, z->df.d1));
    z->gz.cols = fitting("g", ntrmsum(static_cast<int32_t>(c->nvg), z->dg.d0, z->dg.d1));
}

// The lex-order copy of a factor and its widening over the common list.
static void checkfactordoubles(const char* name, coefsize* x, int32_t nv, degrange deg) {
    x->doubles = fitting(name, static_cast<int64_t>(x->rows) * x->cols);
    x->widedoubles = fitting(name, static_cast<int64_t>(x->rows) * ntrmsum(nv, deg.d0, deg.d1));
}

static coefsize checkresult(const sizecounts* c, degrange d) {
    coefsize x;
    x.rows = fitting("the result", static_cast<int64_t>(c->p) * c->r);
    x.cols = fitting("the result", ntrmsum(static_cast<int32_t>(c->nv), d.d0, d.d1));
    x.doubles = fitting("the result", static_cast<int64_t>(x.rows) * x.cols);
    x.widedoubles = x.doubles;
    return x;
}

static void checkcapacities(prodcall* z) {
    const sizecounts* c = &z->c;
    checklistcap(&POLPROD, "f", c->fentries);
    checklistcap(&POLPROD, "g", c->gentries);
    checklistvarcaps(&POLPROD, "the result", c->hentries, c->nv);
    checkdegcap(&POLPROD, "df", z->df.d1);
    checkdegcap(&POLPROD, "dg", z->dg.d1);
    checkdegcap(&POLPROD, "d", z->d.d1);
    int32_t nv = static_cast<int32_t>(c->nv);
    checkfactordoubles("f", &z->fz, nv, z->df);
    checkfactordoubles("g", &z->gz, nv, z->dg);
    z->hz = checkresult(c, z->d);
}

static void checkinputs(int nlhs, int nrhs, const mxArray* prhs[], prodcall* z) {
    checkcommon(&POLPROD, nlhs, nrhs, prhs);
    checkshapes(prhs[1], prhs[4]);
    z->df = readdegrees(&POLPROD, prhs[2], "df");
    z->dg = readdegrees(&POLPROD, prhs[5], "dg");
    z->d = readdegrees(&POLPROD, prhs[6], "d");
    sizematrix nf = readsizematrix(prhs[1]);
    sizematrix ng = readsizematrix(prhs[4]);
    scansizes(&nf, &ng, &z->c);
    checkmapdegorders(&POLPROD, z->df, z->dg, z->d);
    checkcountsfit(&nf, &ng, z);
    checkcoefsize(&POLPROD, "f", prhs[0], z->fz.rows, z->fz.cols);
    checkcoefsize(&POLPROD, "g", prhs[3], z->gz.rows, z->gz.cols);
    checkcapacities(z);
}

static void appendlength(svlist* list, int32_t length) {
    list->lengths[list->count++] = length;
}

static void markvariables(commonlist* L, int32_t count, uint8_t inf, uint8_t ing) {
    for (int32_t k = 0; k < count; ++k, ++L->nv) {
        L->fmask[L->nv] = inf;
        L->gmask[L->nv] = ing;
    }
}

// Runs only after the capacities: every list stays within MAX_SUBVECTORS
// entries and the masks within VECDESC_MAXVARS variables.
static void buildcommonlist(const sizematrix* nf, const sizematrix* ng, commonlist* L) {
    L->f.count = L->g.count = L->h.count = 0;
    L->nv = 0;
    for (int32_t i = 0; i < nf->m; ++i) {
        double a = fvars(nf, i), b = gvars(ng, i);
        if (a != 0) {
            appendlength(&L->f, intconv(a));
            appendlength(&L->h, intconv(a));
            if (b != 0) appendlength(&L->g, intconv(b));
            markvariables(L, intconv(a), 1, b != 0 ? 1 : 0);
        } else if (b != 0) {
            appendlength(&L->g, intconv(b));
            appendlength(&L->h, intconv(b));
            markvariables(L, intconv(b), 0, 1);
        }
    }
}

// nh: the rows of f, the columns of g (3 columns), and in its last column the
// larger variable count of each row, copied as doubles.
static mxArray* resultsizematrix(const sizematrix* nf, const sizematrix* ng) {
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

// The lex-order copy of a factor, widened to the common list; an operand that
// already spans the list is the copy itself.
static double* widenreal(const factor* x, int32_t nv) {
    initvecdesc(x->list->count, x->list->lengths);
    double* lex = nullptr;
    red2lex(x->re, x->deg.d0, x->deg.d1, x->rows, &lex);
    double* wide = nullptr;
    uint8_t widened = 0;
    extendinputs(lex, nv, x->deg.d0, x->deg.d1, x->rows, x->mask, &wide, &widened);
    if (widened) mxFree(lex);
    return wide;
}

// A factor without an imaginary part (g real beside a complex f) gets a zero
// one, so that no imaginary data is read that the host does not have.
static void widencomplex(const factor* x, int32_t nv, double** re, double** im) {
    if (x->im == nullptr) {
        *re = widenreal(x, nv);
        *im = newdoubles(x->widedoubles);
        return;
    }
    initvecdesc(x->list->count, x->list->lengths);
    double *lexre = nullptr, *lexim = nullptr;
    red2lexcomplex(x->re, x->im, x->deg.d0, x->deg.d1, x->rows, &lexre, &lexim);
    *re = nullptr;
    *im = nullptr;
    uint8_t widened = 0;
    extendinputscomplex(lexre, lexim, nv, x->deg.d0, x->deg.d1, x->rows, x->mask, re, im, &widened);
    if (widened) {
        mxFree(lexre);
        mxFree(lexim);
    }
}

// The product in lex order, left to the host once converted; the widened
// factors are released as soon as the kernel is done.
static double* multiplyreal(const factor* f, const factor* g, const commonlist* L,
                            const sizecounts* c, degrange d, int32_t hdoubles) {
    double* F = widenreal(f, L->nv);
    double* G = widenreal(g, L->nv);
    double* H = newdoubles(hdoubles);
    addmatprod(F, f->deg.d0, f->deg.d1, G, g->deg.d0, g->deg.d1, L->nv, c->p, c->q, c->r, H, d.d0,
               d.d1, false);
    mxFree(F);
    mxFree(G);
    return H;
}

static void multiplycomplex(const factor* f, const factor* g, const commonlist* L,
                            const sizecounts* c, degrange d, int32_t hdoubles, double** Hre,
                            double** Him) {
    double *Fre, *Fim, *Gre, *Gim;
    widencomplex(f, L->nv, &Fre, &Fim);
    widencomplex(g, L->nv, &Gre, &Gim);
    *Hre = newdoubles(hdoubles);
    *Him = newdoubles(hdoubles);
    addmatprodcomplex(Fre, Fim, f->deg.d0, f->deg.d1, Gre, Gim, g->deg.d0, g->deg.d1, L->nv, c->p,
                      c->q, c->r, *Hre, *Him, d.d0, d.d1, false);
    mxFree(Fre);
    mxFree(Gre);
    mxFree(Fim);
    mxFree(Gim);
}

// A product with no term to form (p, q or r is 0, or a factor or the result
// has no monomial) is the zero h that mxCreateDoubleMatrix gives: the
// conversions would walk every monomial of a range without moving a double.
static bool hasterms(const coefsize* fz, const coefsize* gz, const coefsize* hz) {
    return fz->doubles > 0 && gz->doubles > 0 && hz->doubles > 0;
}

static mxArray* createresult(const coefsize* hz, bool complex) {
    return mxCreateDoubleMatrix(hz->rows, hz->cols, complex ? mxCOMPLEX : mxREAL);
}

static factor makefactor(const mxArray* a, bool complex, const svlist* list, const uint8_t* mask,
                         degrange deg, const coefsize* z) {
    factor x = {mxGetPr(a),    complex ? mxGetPi(a) : nullptr, list, mask, deg, z->rows,
                z->widedoubles};
    return x;
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    prodcall z;
    checkinputs(nlhs, nrhs, prhs, &z);
    const mxArray* f = prhs[0];
    const mxArray* g = prhs[3];
    sizematrix nf = readsizematrix(prhs[1]);
    sizematrix ng = readsizematrix(prhs[4]);
    bool complex = mxIsComplex(f);
    degrange d = z.d;

    if (nlhs == 2) plhs[1] = resultsizematrix(&nf, &ng);
    if (!hasterms(&z.fz, &z.gz, &z.hz)) {
        plhs[0] = createresult(&z.hz, complex);
        return;
    }

    commonlist L;
    buildcommonlist(&nf, &ng, &L);
    factor fx = makefactor(f, complex, &L.f, L.fmask, z.df, &z.fz);
    factor gx = makefactor(g, complex && mxIsComplex(g), &L.g, L.gmask, z.dg, &z.gz);
    if (complex) {
        double *Hre, *Him;
        multiplycomplex(&fx, &gx, &L, &z.c, d, z.hz.doubles, &Hre, &Him);
        plhs[0] = createresult(&z.hz, complex);
        double* hre = mxGetPr(plhs[0]);
        double* him = mxGetPi(plhs[0]);
        initvecdesc(L.h.count, L.h.lengths);
        lex2redcomplex(Hre, Him, d.d0, d.d1, z.hz.rows, &hre, &him);
    } else {
        double* H = multiplyreal(&fx, &gx, &L, &z.c, d, z.hz.doubles);
        plhs[0] = createresult(&z.hz, complex);
        double* hre = mxGetPr(plhs[0]);
        initvecdesc(L.h.count, L.h.lengths);
        lex2red(H, d.d0, d.d1, z.hz.rows, &hre);
    }
}
