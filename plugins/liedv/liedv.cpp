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
// Order of the checks (the first failing one raises its message):
//   1. input count, output count, type of every input;
//   2. nf has at least 2 columns, ng exactly 2, both the same rows;
//   3. shape of df, dg, d;
//   4. the pairing pass over the rows, counting only: the pairing message of
//      the first row whose non-zero entries among a, c and b disagree;
//   5. order of df, dg, d;
//   6. every entry of nf and ng is a count (>= 0, not NaN, below 2^31), and
//      R, nyf, nyg, nx and the column counts of f and g fit in 32 bits: the
//      expected sizes are formed from them, so they come before the size tests;
//   7. size of f, then of g;
//   8. the fixed capacities (the sub-vector lists and variable counts of f,
//      g and the result, the degree of a monomial record) and every count
//      that is allocated or walked fits in 32 bits. Every row that adds to
//      nyg (the field row mask) or to nv (the extension masks of f and g)
//      adds the same count to nr, so the check of nr bounds those masks too.
// Only then are the sub-vector lists and masks written, so that no input can
// write past them, and the first work array is allocated after the last check.
#include "counting.h"
#include "frame.h"
#include "layout.h"
#include "lexparts.h"
#include "masks.h"
#include "positionsets.h"
#include "products.h"

static const gwinfo LIEDV = {"liedv", "liedv(f,nf,df,g,ng,dg,d)", 7, 7, 2};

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

// Degree ranges of f, g, f's Jacobian and the result.
struct degreeranges {
    int32_t f0, f1, g0, g1, j0, j1, h0, h1;
};

static void readdegreeranges(const mxArray* const* prhs, degreeranges* deg) {
    degrange f = readdegrees(&LIEDV, prhs[2], "df");
    degrange g = readdegrees(&LIEDV, prhs[5], "dg");
    degrange h = readdegrees(&LIEDV, prhs[6], "d");
    deg->f0 = f.d0, deg->f1 = f.d1;
    deg->g0 = g.d0, deg->g1 = g.d1;
    deg->h0 = h.d0, deg->h1 = h.d1;
}

// The Jacobian's degrees: one below f's, and 0 for f's degree 0.
static void setjacobiandegrees(degreeranges* deg) {
    deg->j0 = deg->f0 > 0 ? deg->f0 - 1 : 0;
    deg->j1 = deg->f1 > 0 ? deg->f1 - 1 : 0;
}

// Everything the computation needs, fixed by the checks.
struct liedvcall {
    paircounts counts;
    pairlists lists;
    degreeranges deg;
    int32_t rows;  // R
    int32_t nd;
    int32_t nv;
    int32_t fcols, gcols;
    bool complex;
};

// The numbers the size tests of f and g are formed from; a count beyond 32
// bits cannot enter them.
static void checkcountsfit(const sizematrix* nf, const sizematrix* ng, int64_t rows, liedvcall* c) {
    const paircounts* k = &c->counts;
    checkcountentries(&LIEDV, "nf", nf);
    checkcountentries(&LIEDV, "ng", ng);
    checkfits(&LIEDV, "f", rows);
    checkvarsfit(&LIEDV, "f", k->nyf);
    checkfits(&LIEDV, "g", k->nyg);
    checkvarsfit(&LIEDV, "g", k->nx);
    c->rows = static_cast<int32_t>(rows);
    c->fcols = ntrmsum(static_cast<int32_t>(k->nyf), c->deg.f0, c->deg.f1);
    c->gcols = ntrmsum(static_cast<int32_t>(k->nx), c->deg.g0, c->deg.g1);
    checkfits(&LIEDV, "f", c->fcols);
    checkfits(&LIEDV, "g", c->gcols);
}

// Every work array of the call: f and g in lex order, f's Jacobian and g
// over their own and over the working variables, the sum over the working
// variables and widened to the result's.
static void checkarrays(const liedvcall* c) {
    const paircounts* k = &c->counts;
    const degreeranges* deg = &c->deg;
    int32_t nyf = static_cast<int32_t>(k->nyf);
    int32_t nv = static_cast<int32_t>(k->nv), nr = static_cast<int32_t>(k->nr);
    int64_t jrows = c->rows * k->nd;
    checkarrayfits(&LIEDV, "f", c->rows, c->fcols);
    checkarrayfits(&LIEDV, "g", k->nyg, c->gcols);
    checkarrayfits(&LIEDV, "g", k->nyg, ntrmsum(nv, deg->g0, deg->g1));
    checkarrayfits(&LIEDV, "the Jacobian of f", jrows, ntrmsum(nyf, deg->j0, deg->j1));
    checkarrayfits(&LIEDV, "the Jacobian of f", jrows, ntrmsum(nv, deg->j0, deg->j1));
    checkarrayfits(&LIEDV, "the result", c->rows, ntrmsum(nv, deg->h0, deg->h1));
    checkarrayfits(&LIEDV, "the result", c->rows, ntrmsum(nr, deg->h0, deg->h1));
}

static void checkcapacities(const liedvcall* c) {
    const paircounts* k = &c->counts;
    const degreeranges* deg = &c->deg;
    checklistvarcaps(&LIEDV, "f", k->flistlen, k->nyf);
    checklistvarcaps(&LIEDV, "g", k->glistlen, k->nx);
    checklistvarcaps(&LIEDV, "the result", k->rlistlen, k->nr);
    checkdegcap(&LIEDV, "df", deg->f1);
    checkdegcap(&LIEDV, "dg", deg->g1);
    checkdegcap(&LIEDV, "d", deg->h1);
    checkarrays(c);
}

static void checkinputs(int nlhs, int nrhs, const mxArray* prhs[], liedvcall* c) {
    checkcommon(&LIEDV, nlhs, nrhs, prhs);
    sizematrix nf = readsizematrix(prhs[1]);
    sizematrix ng = readsizematrix(prhs[4]);
    checkmapsizeshapes(&LIEDV, &nf, &ng);
    readdegreeranges(prhs, &c->deg);
    c->counts = pairrows(&nf, &ng, nullptr);
    const degreeranges* deg = &c->deg;
    checkmapdegorders(&LIEDV, {deg->f0, deg->f1}, {deg->g0, deg->g1}, {deg->h0, deg->h1});
    setjacobiandegrees(&c->deg);
    checkcountsfit(&nf, &ng, columnsumproduct(nf.x, nf.m, nf.n - 1), c);
    checkcoefsize(&LIEDV, "f", prhs[0], c->rows, c->fcols);
    checkcoefsize(&LIEDV, "g", prhs[3], static_cast<int32_t>(c->counts.nyg), c->gcols);
    checkcapacities(c);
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

static void squeezerows(lexparts p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                        const uint8_t* mask) {
    if (p.complex)
        squeezeoutputcomplex(p.re, p.im, n, d0, d1, rows, mask);
    else
        squeezeoutput(p.re, n, d0, d1, rows, mask);
}

// All R*nd scalar products run over the same degree pairs and variables,
// so one set of product positions, filled once, serves every one of them.
// The memory a call may spend on it.
constexpr int64_t SET_MAXBYTES = int64_t{1} << 26;

// The set, or null when the products are better off without one.
static int32_t* productset(const liedvcall* c) {
    const degreeranges& g = c->deg;
    int64_t products = static_cast<int64_t>(c->rows) * c->nd;
    int64_t entries = productpositionsetsize(g.g0, g.g1, g.j0, g.j1, c->nv, g.h1);
    if (!positionsetpays(products, entries, SET_MAXBYTES)) return nullptr;
    int32_t* set = static_cast<int32_t*>(mxCalloc(static_cast<size_t>(entries), sizeof(int32_t)));
    fillproductpositionset(g.g0, g.g1, g.j0, g.j1, c->nv, g.h1, set);
    return set;
}

// The Jacobian's rows come as i*nd + s (component i, direction s); the
// products want the R rows of one direction side by side, s*R + i, so that
// they meet the R adjacent rows of h.
static void directionmajor(const double* from, double* to, int32_t rows, int32_t nd,
                           int32_t columns) {
    int64_t block = static_cast<int64_t>(rows) * nd;
    for (int32_t col = 0; col < columns; ++col, from += block, to += block)
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t s = 0; s < nd; ++s) to[s * rows + i] = from[i * nd + s];
}

static lexparts directionmajorparts(lexparts J, int32_t rows, int32_t nd, int32_t columns) {
    if (rows == 1 || nd == 1) return J;
    int64_t count = static_cast<int64_t>(rows) * nd * columns;
    lexparts P = {newdoubles(count), J.complex ? newdoubles(count) : nullptr, J.complex};
    directionmajor(J.re, P.re, rows, nd, columns);
    if (J.complex) directionmajor(J.im, P.im, rows, nd, columns);
    releaseparts(J);
    return P;
}

// Rows i = 0..R-1 of h += (row s of gw) * (row s*R + i of Jw): one first
// factor, R second factors side by side, landing in the R rows of h.
static void addproducts(lexparts gw, lexparts Jw, lexparts hw, int32_t s, const liedvcall* c,
                        const int32_t* set) {
    const degreeranges& g = c->deg;
    int32_t R = c->rows, sg = static_cast<int32_t>(c->counts.nyg), sj = R * c->nd;
    int32_t t = s * R;
    if (c->complex && set)
        addscalarprodsetrowscomplex(gw.re + s, gw.im + s, g.g0, g.g1, sg, Jw.re + t, Jw.im + t,
                                    g.j0, g.j1, sj, c->nv, hw.re, hw.im, g.h0, g.h1, R, R, set,
                                    false);
    else if (set)
        addscalarprodsetrows(gw.re + s, g.g0, g.g1, sg, Jw.re + t, g.j0, g.j1, sj, c->nv, hw.re,
                             g.h0, g.h1, R, R, set, false);
    else if (c->complex)
        for (int32_t i = 0; i < R; ++i)
            addscalarprodcomplex(gw.re + s, gw.im + s, g.g0, g.g1, sg, Jw.re + t + i, Jw.im + t + i,
                                 g.j0, g.j1, sj, c->nv, hw.re + i, hw.im + i, g.h0, g.h1, R, false);
    else
        for (int32_t i = 0; i < R; ++i)
            addscalarprod(gw.re + s, g.g0, g.g1, sg, Jw.re + t + i, g.j0, g.j1, sj, c->nv,
                          hw.re + i, g.h0, g.h1, R, false);
}

// h row i += (row s of g) * (row s*R + i of J) for every i and s: g's used
// rows stand at the top of each column (column distance nyg), J's block of
// each monomial holds rows*nd values, h one value per row. Every entry of h
// takes its products with s ascending, each in the pair order of one
// scalar product, as the sum over s of the scalar products row by row.
static void addderivatives(lexparts gw, lexparts Jw, lexparts hw, const liedvcall* c) {
    int32_t* set = productset(c);
    for (int32_t s = 0; s < c->nd; ++s) addproducts(gw, Jw, hw, s, c, set);
    if (set) mxFree(set);
}

static lexparts newsum(const liedvcall* c) {
    int64_t count = static_cast<int64_t>(c->rows) * ntrmsum(c->nv, c->deg.h0, c->deg.h1);
    lexparts h = {newdoubles(count), c->complex ? newdoubles(count) : nullptr, c->complex};
    return h;
}

static int32_t resultcolumns(const liedvcall* c) {
    return ntrmsum(static_cast<int32_t>(c->counts.nr), c->deg.h0, c->deg.h1);
}

static mxArray* derivative(const mxArray* f, const mxArray* g, const liedvcall* c) {
    const degreeranges& deg = c->deg;
    const pairlists& lists = c->lists;
    int32_t nyf = static_cast<int32_t>(c->counts.nyf);
    int32_t nyg = static_cast<int32_t>(c->counts.nyg);
    initvecdesc(c->counts.flistlen, lists.flist);
    lexparts flex = tolexparts(f, c->complex, deg.f0, deg.f1, c->rows, c->fcols);
    initvecdesc(c->counts.glistlen, lists.glist);
    lexparts glex = tolexparts(g, c->complex, deg.g0, deg.g1, nyg, c->gcols);
    lexparts J = jacobianparts(flex, deg.f0, deg.f1, nyf, c->rows, lists.diffmask, deg.j0, deg.j1);
    releaseparts(flex);
    J = directionmajorparts(J, c->rows, c->nd, ntrmsum(nyf, deg.j0, deg.j1));
    lexparts Jw = widenparts(J, c->nv, deg.j0, deg.j1, c->rows * c->nd, lists.fextmask);
    lexparts gw = widenparts(glex, c->nv, deg.g0, deg.g1, nyg, lists.gextmask);
    squeezerows(gw, c->nv, deg.g0, deg.g1, nyg, lists.rowmask);
    lexparts hw = newsum(c);
    addderivatives(gw, Jw, hw, c);
    releaseparts(Jw);
    releaseparts(gw);
    lexparts h =
        widenparts(hw, static_cast<int32_t>(c->counts.nr), deg.h0, deg.h1, c->rows, lists.rextmask);
    initvecdesc(c->counts.rlistlen, lists.rlist);
    return toreducedmatrix(h, deg.h0, deg.h1, c->rows, resultcolumns(c));
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    liedvcall c;
    checkinputs(nlhs, nrhs, prhs, &c);
    sizematrix nf = readsizematrix(prhs[1]);
    sizematrix ng = readsizematrix(prhs[4]);
    pairrows(&nf, &ng, &c.lists);
    c.nd = static_cast<int32_t>(c.counts.nd);
    c.nv = static_cast<int32_t>(c.counts.nv);
    c.complex = mxIsComplex(prhs[0]);

    if (nlhs == 2) plhs[1] = resultsizes(&nf, &ng);
    // Without a product to form, h is the zero matrix that the host creates;
    // the conversions would walk every monomial without moving a double.
    if (static_cast<int64_t>(c.rows) * c.nd == 0)
        plhs[0] = mxCreateDoubleMatrix(c.rows, resultcolumns(&c), c.complex ? mxCOMPLEX : mxREAL);
    else
        plhs[0] = derivative(prhs[0], prhs[3], &c);
}
