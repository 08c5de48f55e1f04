// [h, nh] = liedv(f, nf, df, g, ng, dg, d): the derivative of the map f along
// the vector field g, h_i = sum over v of (df_i/dy_v) g_v, over degrees d0..d1.
//
// Row l of the size matrices describes sub-vector l: a = nf(l, N) variables
// of f, b = ng(l, 1) components of g (the directions for f's variables of
// that sub-vector, one for one) and c = ng(l, 2) variables of g; the
// non-zero ones agree and give the row's count n. The Jacobian of f by the
// variables that g moves and the used rows of g are widened to the working
// variables (sub-vectors where f or g has variables), multiplied and summed
// there, and the sum is widened to the result's variables, which add the
// sub-vectors where g only has components.
//
// Order of the checks. The documented ones come first, in their order:
// input and output counts, types, the shapes of nf, ng, df, dg and d, the
// pairing pass with its message, the order of df, dg and d, the sizes of f
// and g. After them, and before anything is allocated, the checks that keep
// every fixed array and every 32-bit size in range: entries of nf, then of
// ng, are counts (>= 0, not NaN, below 2^31); then the degrees df1, dg1 and
// d1 (at most GW_MAXDEGREE), the sub-vector lists of f, g and the result (at
// most MAX_SUBVECTORS entries each), the variable counts nyf, nx and nr (at
// most VECDESC_MAXVARS), and last every row count, column count and element
// count (32 bits). Every row that adds to nyg (the field row mask)
// or to nv (the extension masks of f and g) adds the same count to nr, so
// the check of nr bounds those masks too.
// The pairing pass itself only counts, in 64 bits; the lists and masks are
// built by a second pass once every check has passed, so no entry can make
// it write past a fixed array. A size test runs whenever its numbers exist:
// a row count beyond 32 bits cannot match any matrix and is reported as too
// large in its place; a negative variable count (only from negative
// entries) skips it, and the entry check reports the cause.
#include "counting.h"
#include "frame.h"
#include "jacobian.h"
#include "layout.h"
#include "masks.h"
#include "products.h"

static const gwinfo LIEDV = {"liedv", "liedv(f,nf,df,g,ng,dg,d)", 7, 7, 2};

// A size matrix as the gateway reads it: column-major doubles.
struct sizematrix {
    const double* x;
    int32_t m;
    int32_t n;
};

static double cellof(const sizematrix* s, int32_t row, int32_t col) {
    return s->x[static_cast<int64_t>(col) * s->m + row];
}

// What the pairing pass finds. Variable counts are 64-bit so that entries
// of any value (converted to 32 bits each) cannot wrap them; they are also
// the append positions of the second pass.
struct paircounts {
    int32_t flistlen;  // entries of f's variable sub-vectors
    int32_t glistlen;  // entries of g's variable sub-vectors
    int32_t rlistlen;  // entries of the result's variable sub-vectors
    int64_t nyf;       // f's variables: the differentiation mask
    int64_t nx;        // g's variables
    int64_t nyg;       // g's rows: the field row mask
    int64_t nv;        // working variables: the extension masks of f and g
    int64_t nr;        // result variables: the result-extension mask
    int64_t nd;        // differentiated variables, also the used rows of g
};

struct pairlists {
    int32_t flist[MAX_SUBVECTORS];
    int32_t glist[MAX_SUBVECTORS];
    int32_t rlist[MAX_SUBVECTORS];
    uint8_t diffmask[VECDESC_MAXVARS];  // over f's variables: differentiated by
    uint8_t rowmask[VECDESC_MAXVARS];   // over g's rows: used as directions
    uint8_t fextmask[VECDESC_MAXVARS];  // over the working variables: f's
    uint8_t gextmask[VECDESC_MAXVARS];  // over the working variables: g's
    uint8_t rextmask[VECDESC_MAXVARS];  // over the result variables: working ones
};

[[noreturn]] static void pairingerror() {
    gwerror("%s%s", "ERROR: In liedv(f,nf,df,g,ng,dg,d), corresponding elements in\n",
            "last column of nf and both columns of ng must be equal or zero.");
}

// The row's count: a, then c compared with it, then b with the count so
// far; each entry is compared with the count as a double, so a fractional
// or NaN entry differs from it.
static int32_t rowcount(double a, double b, double c) {
    int32_t n = intconv(a);
    if (c != 0) {
        if (n != 0 && c != n) pairingerror();
        n = intconv(c);
    }
    if (b != 0) {
        if (n != 0 && b != n) pairingerror();
        n = intconv(b);
    }
    return n;
}

static void appendflags(uint8_t* mask, int64_t at, int32_t count, bool value) {
    for (int32_t k = 0; k < count; ++k) mask[at + k] = value;
}

// One row; with lists null only the counts advance.
static void pairrow(double a, double b, double c, paircounts* k, pairlists* lists) {
    int32_t n = rowcount(a, b, c);
    if (a != 0) {
        if (lists) {
            appendflags(lists->diffmask, k->nyf, n, b != 0);
            lists->flist[k->flistlen] = n;
        }
        k->flistlen++;
        k->nyf += n;
    }
    if (c != 0) {
        if (lists) lists->glist[k->glistlen] = n;
        k->glistlen++;
        k->nx += n;
    }
    if (a == 0 && b == 0 && c == 0) return;
    if (lists) {
        appendflags(lists->rextmask, k->nr, n, a != 0 || c != 0);
        lists->rlist[k->rlistlen] = n;
    }
    k->rlistlen++;
    k->nr += n;
    if (b != 0) {
        if (lists) appendflags(lists->rowmask, k->nyg, n, a != 0);
        k->nyg += n;
    }
    if (a != 0 && b != 0) k->nd += n;
    if (a != 0 || c != 0) {
        if (lists) {
            appendflags(lists->fextmask, k->nv, n, a != 0);
            appendflags(lists->gextmask, k->nv, n, c != 0);
        }
        k->nv += n;
    }
}

static paircounts pairrows(const sizematrix* nf, const sizematrix* ng, pairlists* lists) {
    paircounts k = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t l = 0; l < nf->m; ++l)
        pairrow(cellof(nf, l, nf->n - 1), cellof(ng, l, 0), cellof(ng, l, 1), &k, lists);
    return k;
}

static void checkshapes(const sizematrix* nf, const sizematrix* ng) {
    if (nf->n < 2)
        mexErrMsgTxt("ERROR: In liedv(f,nf,df,g,ng,dg,d), nf must have at least 2 columns.");
    if (ng->n != 2)
        mexErrMsgTxt("ERROR: In liedv(f,nf,df,g,ng,dg,d), ng must have exactly 2 columns.");
    if (nf->m != ng->m)
        mexErrMsgTxt(
            "ERROR: In liedv(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows.");
}

// Degree ranges of f, g, f's Jacobian and the result.
struct degreeranges {
    int32_t f0, f1, g0, g1, j0, j1, h0, h1;
};

static void readdegrees(const mxArray* const* prhs, degreeranges* deg) {
    checkdegshape(&LIEDV, prhs[2], "df");
    checkdegshape(&LIEDV, prhs[5], "dg");
    checkdegshape(&LIEDV, prhs[6], "d");
    readdegrange(prhs[2], &deg->f0, &deg->f1);
    readdegrange(prhs[5], &deg->g0, &deg->g1);
    readdegrange(prhs[6], &deg->h0, &deg->h1);
}

static void checkdegorders(const degreeranges* deg) {
    checkdegorder(deg->f0, deg->f1,
                  "ERROR: In liedv(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.");
    checkdegorder(deg->g0, deg->g1,
                  "ERROR: In liedv(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.");
    checkdegorder(deg->h0, deg->h1,
                  "ERROR: In liedv(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.");
}

// Columns over nvars variables; beyond 32 bits the count is out of range,
// as ntrmsum reports it.
static int32_t columnsover(int64_t nvars, int32_t d0, int32_t d1) {
    if (nvars > INT32_MAX) return COUNT_OUT_OF_RANGE;
    return ntrmsum(static_cast<int32_t>(nvars), d0, d1);
}

static void checkcoefshape(const char* name, const mxArray* a, int64_t rows, int64_t nvars,
                           int32_t d0, int32_t d1) {
    if (rows != static_cast<int32_t>(rows)) checkfits(&LIEDV, name, rows);
    if (nvars < 0) return;
    checkcoefsize(&LIEDV, name, a, static_cast<int32_t>(rows), columnsover(nvars, d0, d1));
}

static void checkentries(const mxArray* a, const char* name) {
    const double* x = mxGetPr(a);
    int64_t count = static_cast<int64_t>(rowsof(a)) * colsof(a);
    for (int64_t k = 0; k < count; ++k) checkcountentry(&LIEDV, name, x[k]);
}

// An array of rows x cols doubles: both counts and their product in 32 bits.
static void checkarray(const char* what, int64_t rows, int32_t cols) {
    checkfits(&LIEDV, what, rows);
    checkfits(&LIEDV, what, cols);
    checkfits(&LIEDV, what, rows * cols);
}

// Every work array of the call: f and g in lex order, f's Jacobian and g
// over their own and over the working variables, the sum over the working
// variables and widened to the result's.
static void checkarrays(const paircounts* k, int64_t rows, const degreeranges* deg) {
    int32_t nyf = static_cast<int32_t>(k->nyf), nx = static_cast<int32_t>(k->nx);
    int32_t nv = static_cast<int32_t>(k->nv), nr = static_cast<int32_t>(k->nr);
    checkarray("f", rows, ntrmsum(nyf, deg->f0, deg->f1));
    checkarray("g", k->nyg, ntrmsum(nx, deg->g0, deg->g1));
    checkarray("g", k->nyg, ntrmsum(nv, deg->g0, deg->g1));
    checkarray("the Jacobian of f", rows * k->nd, ntrmsum(nyf, deg->j0, deg->j1));
    checkarray("the Jacobian of f", rows * k->nd, ntrmsum(nv, deg->j0, deg->j1));
    checkarray("the result", rows, ntrmsum(nv, deg->h0, deg->h1));
    checkarray("the result", rows, ntrmsum(nr, deg->h0, deg->h1));
}

// The checks after the documented ones: entries, degrees, lists, variables,
// then the sizes of every work array.
static void checkcapacities(const mxArray* nf, const mxArray* ng, const paircounts* k, int64_t rows,
                            const degreeranges* deg) {
    checkentries(nf, "nf");
    checkentries(ng, "ng");
    checkdegcap(&LIEDV, "df", deg->f1);
    checkdegcap(&LIEDV, "dg", deg->g1);
    checkdegcap(&LIEDV, "d", deg->h1);
    checklistcap(&LIEDV, "f", k->flistlen);
    checklistcap(&LIEDV, "g", k->glistlen);
    checklistcap(&LIEDV, "the result", k->rlistlen);
    checkvarcap(&LIEDV, "f", k->nyf);
    checkvarcap(&LIEDV, "g", k->nx);
    checkvarcap(&LIEDV, "the result", k->nr);
    checkarrays(k, rows, deg);
}

// The size matrix of h: f's output columns, and per row the largest of the
// three counts.
static mxArray* resultsizes(const sizematrix* nf, const sizematrix* ng) {
    mxArray* s = mxCreateDoubleMatrix(nf->m, nf->n, mxREAL);
    double* x = mxGetPr(s);
    int64_t outputcells = static_cast<int64_t>(nf->n - 1) * nf->m;
    for (int64_t t = 0; t < outputcells; ++t) x[t] = nf->x[t];
    for (int32_t l = 0; l < nf->m; ++l) {
        double largest = cellof(nf, l, nf->n - 1);
        for (int32_t col = 0; col < 2; ++col)
            if (cellof(ng, l, col) > largest) largest = cellof(ng, l, col);
        x[outputcells + l] = largest;
    }
    return s;
}

// A work array in lex order: the real part, and on the complex path the
// imaginary part of the same layout.
struct parts {
    double* re;
    double* im;
    bool complex;
};

static void release(parts p) {
    mxFree(p.re);
    if (p.complex) mxFree(p.im);
}

static double* zeroed(int64_t count) {
    return static_cast<double*>(mxCalloc(static_cast<size_t>(count), sizeof(double)));
}

// A coefficient matrix (rows x columns, reduced order over the description
// in force) in lex order. A real matrix on the complex path gets an
// imaginary part of zeros.
static parts tolex(const mxArray* a, bool complex, int32_t d0, int32_t d1, int32_t rows,
                   int32_t columns) {
    parts p = {nullptr, nullptr, complex};
    if (complex && mxIsComplex(a)) {
        red2lexcomplex(mxGetPr(a), mxGetPi(a), d0, d1, rows, &p.re, &p.im);
        return p;
    }
    red2lex(mxGetPr(a), d0, d1, rows, &p.re);
    if (complex) p.im = zeroed(static_cast<int64_t>(rows) * columns);
    return p;
}

// p over the variables of mask widened to all n; p is released when a new
// array was made, so each array is released once under its last name.
static parts widen(parts p, int32_t n, int32_t d0, int32_t d1, int32_t rows, const uint8_t* mask) {
    parts q = {nullptr, nullptr, p.complex};
    uint8_t made = 0;
    if (p.complex)
        extendinputscomplex(p.re, p.im, n, d0, d1, rows, mask, &q.re, &q.im, &made);
    else
        extendinputs(p.re, n, d0, d1, rows, mask, &q.re, &made);
    if (made) release(p);
    return q;
}

static parts jacobianof(parts f, int32_t nyf, int32_t rows, const uint8_t* mask,
                        const degreeranges* deg) {
    parts J = {nullptr, nullptr, f.complex};
    if (f.complex)
        jacobiancomplex(f.re, f.im, deg->f0, deg->f1, nyf, rows, mask, deg->j0, deg->j1, &J.re,
                        &J.im);
    else
        jacobian(f.re, deg->f0, deg->f1, nyf, rows, mask, deg->j0, deg->j1, &J.re);
    return J;
}

static void squeezerows(parts p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                        const uint8_t* mask) {
    if (p.complex)
        squeezeoutputcomplex(p.re, p.im, n, d0, d1, rows, mask);
    else
        squeezeoutput(p.re, n, d0, d1, rows, mask);
}

// Everything the computation needs, checked: the counts fit their arrays.
struct liedvcall {
    paircounts counts;
    pairlists lists;
    degreeranges deg;
    int32_t rows;  // R
    int32_t nd;
    int32_t nv;
    bool complex;
};

// All R*nd scalar products run over the same degree pairs and variables,
// so one table of product positions, filled once, serves every one of
// them; filling it costs about one product walk, so it pays from two
// products on. Above PLAN_MAXENTRIES positions (4 bytes each) the
// products walk their indexes themselves instead. Both visit the same
// pairs in the same order and give the same doubles.
constexpr int64_t PLAN_MINPRODUCTS = 2;
constexpr int64_t PLAN_MAXENTRIES = int64_t{1} << 24;

// The table, or null when the products are better off without one.
static int32_t* productplan(const liedvcall* c) {
    const degreeranges& g = c->deg;
    if (static_cast<int64_t>(c->rows) * c->nd < PLAN_MINPRODUCTS) return nullptr;
    int64_t entries = productplansize(g.g0, g.g1, g.j0, g.j1, c->nv, g.h0, g.h1);
    if (entries <= 0 || entries > PLAN_MAXENTRIES) return nullptr;
    int32_t* plan = static_cast<int32_t*>(mxCalloc(static_cast<size_t>(entries), sizeof(int32_t)));
    fillproductplan(g.g0, g.g1, g.j0, g.j1, c->nv, g.h0, g.h1, plan);
    return plan;
}

// One product: h += (row s of gw) * (row t of Jw), with the strides of the
// three arrays.
static void addproduct(parts gw, parts Jw, parts hw, int32_t s, int32_t t, int32_t i,
                       const liedvcall* c, const int32_t* plan) {
    const degreeranges& g = c->deg;
    int32_t sg = static_cast<int32_t>(c->counts.nyg), sj = c->rows * c->nd, sh = c->rows;
    if (c->complex && plan)
        addscalarprodplancomplex(gw.re + s, gw.im + s, g.g0, g.g1, sg, Jw.re + t, Jw.im + t, g.j0,
                                 g.j1, sj, c->nv, hw.re + i, hw.im + i, g.h0, g.h1, sh, plan,
                                 false);
    else if (c->complex)
        addscalarprodcomplex(gw.re + s, gw.im + s, g.g0, g.g1, sg, Jw.re + t, Jw.im + t, g.j0, g.j1,
                             sj, c->nv, hw.re + i, hw.im + i, g.h0, g.h1, sh, false);
    else if (plan)
        addscalarprodplan(gw.re + s, g.g0, g.g1, sg, Jw.re + t, g.j0, g.j1, sj, c->nv, hw.re + i,
                          g.h0, g.h1, sh, plan, false);
    else
        addscalarprod(gw.re + s, g.g0, g.g1, sg, Jw.re + t, g.j0, g.j1, sj, c->nv, hw.re + i, g.h0,
                      g.h1, sh, false);
}

// h row i += (row s of g) * (row i*nd + s of J) for every i and s: g's used
// rows stand at the top of each column (column distance nyg), J's block of
// each monomial holds rows*nd values, h one value per row.
static void addderivatives(parts gw, parts Jw, parts hw, const liedvcall* c) {
    int32_t* plan = productplan(c);
    for (int32_t i = 0; i < c->rows; ++i)
        for (int32_t s = 0; s < c->nd; ++s) addproduct(gw, Jw, hw, s, i * c->nd + s, i, c, plan);
    if (plan) mxFree(plan);
}

static parts newsum(const liedvcall* c) {
    int64_t count = static_cast<int64_t>(c->rows) * ntrmsum(c->nv, c->deg.h0, c->deg.h1);
    parts h = {zeroed(count), c->complex ? zeroed(count) : nullptr, c->complex};
    return h;
}

static mxArray* newresult(const liedvcall* c) {
    int32_t nr = static_cast<int32_t>(c->counts.nr);
    return mxCreateDoubleMatrix(c->rows, ntrmsum(nr, c->deg.h0, c->deg.h1),
                                c->complex ? mxCOMPLEX : mxREAL);
}

static mxArray* toreduced(parts h, const liedvcall* c) {
    const degreeranges& g = c->deg;
    mxArray* out = newresult(c);
    initvecdesc(c->counts.rlistlen, c->lists.rlist);
    double* re = mxGetPr(out);
    if (c->complex) {
        double* im = mxGetPi(out);
        lex2redcomplex(h.re, h.im, g.h0, g.h1, c->rows, &re, &im);
    } else {
        lex2red(h.re, g.h0, g.h1, c->rows, &re);
    }
    return out;
}

static mxArray* derivative(const mxArray* f, const mxArray* g, const liedvcall* c) {
    const degreeranges& deg = c->deg;
    const pairlists& lists = c->lists;
    int32_t nyf = static_cast<int32_t>(c->counts.nyf);
    int32_t nx = static_cast<int32_t>(c->counts.nx);
    int32_t nyg = static_cast<int32_t>(c->counts.nyg);
    initvecdesc(c->counts.flistlen, lists.flist);
    parts flex = tolex(f, c->complex, deg.f0, deg.f1, c->rows, ntrmsum(nyf, deg.f0, deg.f1));
    initvecdesc(c->counts.glistlen, lists.glist);
    parts glex = tolex(g, c->complex, deg.g0, deg.g1, nyg, ntrmsum(nx, deg.g0, deg.g1));
    parts J = jacobianof(flex, nyf, c->rows, lists.diffmask, &deg);
    release(flex);
    parts Jw = widen(J, c->nv, deg.j0, deg.j1, c->rows * c->nd, lists.fextmask);
    parts gw = widen(glex, c->nv, deg.g0, deg.g1, nyg, lists.gextmask);
    squeezerows(gw, c->nv, deg.g0, deg.g1, nyg, lists.rowmask);
    parts hw = newsum(c);
    addderivatives(gw, Jw, hw, c);
    release(Jw);
    release(gw);
    parts h =
        widen(hw, static_cast<int32_t>(c->counts.nr), deg.h0, deg.h1, c->rows, lists.rextmask);
    return toreduced(h, c);
}

// The Jacobian's degrees: one below f's, and 0 for f's degree 0.
static void setjacobiandegrees(degreeranges* deg) {
    deg->j0 = deg->f0 > 0 ? deg->f0 - 1 : 0;
    deg->j1 = deg->f1 > 0 ? deg->f1 - 1 : 0;
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&LIEDV, nlhs, nrhs, prhs);
    const mxArray* f = prhs[0];
    const mxArray* g = prhs[3];
    sizematrix nf = {mxGetPr(prhs[1]), rowsof(prhs[1]), colsof(prhs[1])};
    sizematrix ng = {mxGetPr(prhs[4]), rowsof(prhs[4]), colsof(prhs[4])};
    checkshapes(&nf, &ng);
    liedvcall c;
    readdegrees(prhs, &c.deg);
    c.counts = pairrows(&nf, &ng, nullptr);
    checkdegorders(&c.deg);
    setjacobiandegrees(&c.deg);
    int64_t rows = columnsumproduct(nf.x, nf.m, nf.n - 1);
    checkcoefshape("f", f, rows, c.counts.nyf, c.deg.f0, c.deg.f1);
    checkcoefshape("g", g, c.counts.nyg, c.counts.nx, c.deg.g0, c.deg.g1);
    checkcapacities(prhs[1], prhs[4], &c.counts, rows, &c.deg);
    pairrows(&nf, &ng, &c.lists);
    c.rows = static_cast<int32_t>(rows);
    c.nd = static_cast<int32_t>(c.counts.nd);
    c.nv = static_cast<int32_t>(c.counts.nv);
    c.complex = mxIsComplex(f);

    if (nlhs == 2) plhs[1] = resultsizes(&nf, &ng);
    // Without a product to form, h is the zero matrix that the host creates;
    // the conversions would walk every monomial without moving a double.
    plhs[0] = static_cast<int64_t>(c.rows) * c.nd == 0 ? newresult(&c) : derivative(f, g, &c);
}
