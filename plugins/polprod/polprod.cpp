// [h, nh] = polprod(f, nf, df, g, ng, dg, d): the product h = f*g of a p x q
// and a q x r polynomial matrix, keeping the degrees d0..d1. Row i of nf and
// of ng describes sub-vector i of one common variable list; each factor is
// converted to lex order with its own sub-vector list, widened to the common
// list, and one matrix-product kernel call forms h, which is converted back
// to the reduced order of the result's list.
//
// Order of the checks; the first that fails raises its message:
//   1. input count, output count, type of every input;
//   2. nf has 3 columns, ng 2 or 3, both have the same rows; shape of df, dg, d;
//   3. the rows of the size matrices first to last: a row where f and g both
//      use the sub-vector, with different variable counts, fails at that row;
//   4. equal sums of nf(:,2) and ng(:,1);
//   5. order of df, dg, d;
//   6. capacities: every entry of nf, then of ng, is a count (>= 0, below
//      2^31); the highest degrees of df, dg, d are at most 50; f's, g's and
//      the result's sub-vector lists have at most 50 entries; the common list
//      has at most 100 variables;
//   7. f: p, q, its rows p*q and its column count fit in 32 bits; f's size;
//   8. g: r, its rows q*r and its column count fit; g's size;
//   9. the doubles of f and g, in lex order before and after widening, and
//      the rows, columns and doubles of the result fit in 32 bits.
// Steps 3 and 4 count only, in 64 bits; the sub-vector lists and the masks
// are built once every check has passed, so no size-matrix entry can write
// past a fixed array. The expected sizes of steps 7 and 8 are built from
// those counts and degrees, which is why the capacities come first.
// A product with no term to form is the zero h, made without converting.
#include "counting.h"
#include "frame.h"
#include "layout.h"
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

struct degrees {
    int32_t d0;
    int32_t d1;
};

// The two size matrices, column-major, m rows each.
struct sizematrices {
    const double* nf;
    const double* ng;
    int32_t m;
    int32_t ngcols;  // 3: rows, columns, variables of g; 2: rows, variables (g a column)
};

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
    degrees deg;
    int32_t rows;
    int32_t widedoubles;
};

static double fvars(const sizematrices* s, int32_t i) {
    return s->nf[int64_t{2} * s->m + i];
}
static double gvars(const sizematrices* s, int32_t i) {
    return s->ng[static_cast<int64_t>(s->ngcols - 1) * s->m + i];
}

static void checkshapes(const mxArray* nf, const mxArray* ng, const mxArray* const degs[3]) {
    if (colsof(nf) != NF_COLS)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), nf must have 3 columns.");
    if (colsof(ng) != 2 && colsof(ng) != 3)
        mexErrMsgTxt("ERROR: In polprod(f,nf,df,g,ng,dg,d), ng must have 2 or 3 columns.");
    if (rowsof(nf) != rowsof(ng))
        mexErrMsgTxt(
            "ERROR: In polprod(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows.");
    checkdegshape(&POLPROD, degs[0], "df");
    checkdegshape(&POLPROD, degs[1], "dg");
    checkdegshape(&POLPROD, degs[2], "d");
}

// The pass over the rows, with the pairing test of each row; the variable
// counts of a pair are compared as doubles, so 2.5 and 2.7 differ.
static void scanrows(const sizematrices* s, sizecounts* c) {
    for (int32_t i = 0; i < s->m; ++i) {
        double a = fvars(s, i), b = gvars(s, i);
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
static void scansizes(const sizematrices* s, sizecounts* c) {
    *c = sizecounts{};
    scanrows(s, c);
    int32_t m = s->m;
    c->p = intsum(s->nf, m);
    c->q = intsum(s->nf + m, m);
    c->qg = intsum(s->ng, m);
    c->r = intsum(s->ng + m, m);
    if (m >= 1 && c->q != c->qg) gwerror("%s%s", SUMS_HEAD, SUMS_TAIL);
    if (s->ngcols == 2) c->r = 1;
}

static void checkdegorders(degrees df, degrees dg, degrees d) {
    checkdegorder(df.d0, df.d1,
                  "ERROR: In polprod(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.");
    checkdegorder(dg.d0, dg.d1,
                  "ERROR: In polprod(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.");
    checkdegorder(d.d0, d.d1,
                  "ERROR: In polprod(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.");
}

static void checkcountentries(const char* name, const double* x, int64_t count) {
    for (int64_t k = 0; k < count; ++k) checkcountentry(&POLPROD, name, x[k]);
}

static void checkcapacities(const sizematrices* s, const sizecounts* c, degrees df, degrees dg,
                            degrees d) {
    checkcountentries("nf", s->nf, static_cast<int64_t>(s->m) * NF_COLS);
    checkcountentries("ng", s->ng, static_cast<int64_t>(s->m) * s->ngcols);
    checkdegcap(&POLPROD, "df", df.d1);
    checkdegcap(&POLPROD, "dg", dg.d1);
    checkdegcap(&POLPROD, "d", d.d1);
    checklistcap(&POLPROD, "f", c->fentries);
    checklistcap(&POLPROD, "g", c->gentries);
    checklistcap(&POLPROD, "the result", c->hentries);
    checkvarcap(&POLPROD, "the result", c->nv);
}

static int32_t fitting(const char* what, int64_t count) {
    checkfits(&POLPROD, what, count);
    return static_cast<int32_t>(count);
}

// Rows and columns of one factor, which its size message would print, then
// the size test itself. nvars <= nv <= VECDESC_MAXVARS after the capacities.
static coefsize checkfactor(const char* name, const mxArray* a, int32_t rows1, int32_t rows2,
                            int64_t nvars, degrees deg) {
    fitting(name, rows1);
    fitting(name, rows2);
    coefsize z;
    z.rows = fitting(name, static_cast<int64_t>(rows1) * rows2);
    z.cols = fitting(name, ntrmsum(static_cast<int32_t>(nvars), deg.d0, deg.d1));
    checkcoefsize(&POLPROD, name, a, z.rows, z.cols);
    return z;
}

// The lex-order copy of a factor and its widening over the common list.
static void checkfactordoubles(const char* name, coefsize* z, int32_t nv, degrees deg) {
    z->doubles = fitting(name, static_cast<int64_t>(z->rows) * z->cols);
    z->widedoubles = fitting(name, static_cast<int64_t>(z->rows) * ntrmsum(nv, deg.d0, deg.d1));
}

static coefsize checkresult(const sizecounts* c, int32_t nv, degrees d) {
    coefsize z;
    z.rows = fitting("the result", static_cast<int64_t>(c->p) * c->r);
    z.cols = fitting("the result", ntrmsum(nv, d.d0, d.d1));
    z.doubles = fitting("the result", static_cast<int64_t>(z.rows) * z.cols);
    z.widedoubles = z.doubles;
    return z;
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
static void buildcommonlist(const sizematrices* s, commonlist* L) {
    L->f.count = L->g.count = L->h.count = 0;
    L->nv = 0;
    for (int32_t i = 0; i < s->m; ++i) {
        double a = fvars(s, i), b = gvars(s, i);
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
static mxArray* resultsizematrix(const sizematrices* s) {
    int32_t m = s->m, cols = s->ngcols;
    mxArray* out = mxCreateDoubleMatrix(m, cols, mxREAL);
    double* nh = mxGetPr(out);
    for (int32_t i = 0; i < m; ++i) {
        nh[i] = s->nf[i];
        if (cols == 3) nh[int64_t{m} + i] = s->ng[int64_t{m} + i];
        double a = fvars(s, i), b = gvars(s, i);
        nh[static_cast<int64_t>(cols - 1) * m + i] = a > b ? a : b;
    }
    return out;
}

static double* zeroarray(int32_t doubles) {
    return static_cast<double*>(mxCalloc(static_cast<size_t>(doubles), sizeof(double)));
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
        *im = zeroarray(x->widedoubles);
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
                            const sizecounts* c, degrees d, int32_t hdoubles) {
    double* F = widenreal(f, L->nv);
    double* G = widenreal(g, L->nv);
    double* H = zeroarray(hdoubles);
    addmatprod(F, f->deg.d0, f->deg.d1, G, g->deg.d0, g->deg.d1, L->nv, c->p, c->q, c->r, H, d.d0,
               d.d1, false);
    mxFree(F);
    mxFree(G);
    return H;
}

static void multiplycomplex(const factor* f, const factor* g, const commonlist* L,
                            const sizecounts* c, degrees d, int32_t hdoubles, double** Hre,
                            double** Him) {
    double *Fre, *Fim, *Gre, *Gim;
    widencomplex(f, L->nv, &Fre, &Fim);
    widencomplex(g, L->nv, &Gre, &Gim);
    *Hre = zeroarray(hdoubles);
    *Him = zeroarray(hdoubles);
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
                         degrees deg, const coefsize* z) {
    factor x = {mxGetPr(a),    complex ? mxGetPi(a) : nullptr, list, mask, deg, z->rows,
                z->widedoubles};
    return x;
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&POLPROD, nlhs, nrhs, prhs);
    const mxArray* f = prhs[0];
    const mxArray* nf = prhs[1];
    const mxArray* g = prhs[3];
    const mxArray* ng = prhs[4];
    const mxArray* const degs[3] = {prhs[2], prhs[5], prhs[6]};
    bool complex = mxIsComplex(f);

    checkshapes(nf, ng, degs);
    degrees df, dg, d;
    readdegrange(degs[0], &df.d0, &df.d1);
    readdegrange(degs[1], &dg.d0, &dg.d1);
    readdegrange(degs[2], &d.d0, &d.d1);
    sizematrices s = {mxGetPr(nf), mxGetPr(ng), rowsof(nf), colsof(ng)};
    sizecounts c;
    scansizes(&s, &c);
    checkdegorders(df, dg, d);
    checkcapacities(&s, &c, df, dg, d);
    int32_t nv = static_cast<int32_t>(c.nv);
    coefsize fz = checkfactor("f", f, c.p, c.q, c.nvf, df);
    coefsize gz = checkfactor("g", g, c.qg, c.r, c.nvg, dg);
    checkfactordoubles("f", &fz, nv, df);
    checkfactordoubles("g", &gz, nv, dg);
    coefsize hz = checkresult(&c, nv, d);

    if (nlhs == 2) plhs[1] = resultsizematrix(&s);
    if (!hasterms(&fz, &gz, &hz)) {
        plhs[0] = createresult(&hz, complex);
        return;
    }

    commonlist L;
    buildcommonlist(&s, &L);
    factor fx = makefactor(f, complex, &L.f, L.fmask, df, &fz);
    factor gx = makefactor(g, complex && mxIsComplex(g), &L.g, L.gmask, dg, &gz);
    if (complex) {
        double *Hre, *Him;
        multiplycomplex(&fx, &gx, &L, &c, d, hz.doubles, &Hre, &Him);
        plhs[0] = createresult(&hz, complex);
        double* hre = mxGetPr(plhs[0]);
        double* him = mxGetPi(plhs[0]);
        initvecdesc(L.h.count, L.h.lengths);
        lex2redcomplex(Hre, Him, d.d0, d.d1, hz.rows, &hre, &him);
    } else {
        double* H = multiplyreal(&fx, &gx, &L, &c, d, hz.doubles);
        plhs[0] = createresult(&hz, complex);
        double* hre = mxGetPr(plhs[0]);
        initvecdesc(L.h.count, L.h.lengths);
        lex2red(H, d.d0, d.d1, hz.rows, &hre);
    }
}
