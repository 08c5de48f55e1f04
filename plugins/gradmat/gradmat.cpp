// [J, nJ] = gradmat(f, nf, df, nj, d): the Jacobian of the polynomial map f
// with respect to chosen sub-vectors of its variables, over degrees d0..d1.
//
// Row l of nf and nj describes sub-vector l: nf(l, N) variables of f live
// there and nj(l) of them are differentiated by. The Jacobian lives on the
// common list of the sub-vectors where either is non-zero; f is widened to
// that list (mask F), and the kernel differentiates by the variables of
// mask D. Row r*nnj + c of J is the derivative of component r by the c-th
// chosen variable.
//
// Order of the checks. The documented ones come first, in their order:
// input and output counts, types, the shapes of nf, nj, df and d, the row
// pass with its pairing message, the order of df and d, the size of f.
// After them, and before anything is allocated, the checks that keep every
// fixed array and every 32-bit size in range: entries of nf, then of nj,
// are counts (>= 0, not NaN, below 2^31); then the degrees df1 and d1 (at
// most GW_MAXDEGREE), the sub-vector lists of f and J (at most
// MAX_SUBVECTORS entries), their variable counts nyf and L (at most
// VECDESC_MAXVARS), and last every row count, column count and element
// count (32 bits).
// The row pass itself only counts, in 64 bits; the lists and masks are
// built in a second pass once every check has passed, so no entry can make
// it write past a fixed array. The size test of f runs whenever its
// numbers exist: a component count beyond 32 bits cannot match any f and
// is reported as too large in its place; a negative variable count (only
// from negative entries) skips it, and the entry check reports the cause.
#include "counting.h"
#include "frame.h"
#include "jacobian.h"
#include "layout.h"
#include "masks.h"

static const gwinfo GRADMAT = {"gradmat", "gradmat(f,nf,df,nj,d)", 5, 5, 2};

// A size matrix as the gateway reads it: column-major doubles.
struct sizematrix {
    const double* x;
    int32_t m;
    int32_t n;
};

static double cellof(const sizematrix* s, int32_t row, int32_t col) {
    return s->x[static_cast<int64_t>(col) * s->m + row];
}

// What the row pass finds. Counts of variables are 64-bit so that entries
// of any value (converted to 32 bits each) cannot wrap them.
struct rowcounts {
    int32_t flistlen;  // entries of f's sub-vector list
    int32_t jlistlen;  // entries of J's sub-vector list
    int32_t nblocks;   // non-zero entries of nj
    int64_t nyf;       // f's variables: sum of f's list
    int64_t nvars;     // L, J's variables: sum of J's list
    int64_t nnj;       // chosen variables: flags of mask D
};

// The lists and masks of the call, filled by the second row pass.
struct rowlists {
    int32_t flist[MAX_SUBVECTORS];
    int32_t jlist[MAX_SUBVECTORS];
    uint8_t maskf[VECDESC_MAXVARS];  // over L: variables of f
    uint8_t maskd[VECDESC_MAXVARS];  // over L: variables differentiated by
};

static void appendflags(uint8_t* mask, int64_t at, int32_t count, uint8_t value) {
    for (int32_t k = 0; k < count; ++k) mask[at + k] = value;
}

// One row: a = nf(l, N), b = nj(l), tested as doubles (NaN is non-zero and
// differs from everything). With lists null only the counts advance.
static void passrow(double a, double b, rowcounts* c, rowlists* lists) {
    if (a != 0) {
        int32_t na = intconv(a);
        if (lists) {
            lists->flist[c->flistlen] = na;
            lists->jlist[c->jlistlen] = na;
            appendflags(lists->maskf, c->nvars, na, 1);
            appendflags(lists->maskd, c->nvars, na, b != 0);
        }
        c->flistlen++;
        c->jlistlen++;
        c->nyf += na;
        c->nvars += na;
        if (b != 0) {
            c->nnj += intconv(b);
            c->nblocks++;
            if (b != a)
                gwerror("%s%s", "ERROR: In gradmat(f,nf,df,nj,d), corresponding elements of nj",
                        "\nand last column of nf must be equal or zero.");
        }
    } else if (b != 0) {
        int32_t nb = intconv(b);
        if (lists) {
            lists->jlist[c->jlistlen] = nb;
            appendflags(lists->maskf, c->nvars, nb, 0);
            appendflags(lists->maskd, c->nvars, nb, 1);
        }
        c->jlistlen++;
        c->nnj += nb;
        c->nblocks++;
        c->nvars += nb;
    }
}

static rowcounts passrows(const sizematrix* nf, const double* nj, rowlists* lists) {
    rowcounts c = {0, 0, 0, 0, 0, 0};
    for (int32_t l = 0; l < nf->m; ++l) passrow(cellof(nf, l, nf->n - 1), nj[l], &c, lists);
    return c;
}

static void checkshapes(const sizematrix* nf, const mxArray* nj) {
    if (nf->n < 2)
        mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nf must have at least 2 columns.");
    if (colsof(nj) != 1)
        mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nj must be a column vector.");
    if (rowsof(nj) != nf->m)
        mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nf and nj must have same number of rows.");
}

// Degree ranges of f and of J.
struct degreeranges {
    int32_t f0, f1, j0, j1;
};

// Columns over nvars variables; beyond 32 bits the count is out of range,
// as ntrmsum reports it.
static int32_t columnsover(int64_t nvars, int32_t d0, int32_t d1) {
    if (nvars > INT32_MAX) return COUNT_OUT_OF_RANGE;
    return ntrmsum(static_cast<int32_t>(nvars), d0, d1);
}

static void checkfsize(const mxArray* f, int64_t rows, int64_t nyf, int32_t df0, int32_t df1) {
    if (rows != static_cast<int32_t>(rows)) checkfits(&GRADMAT, "f", rows);
    if (nyf < 0) return;
    checkcoefsize(&GRADMAT, "f", f, static_cast<int32_t>(rows), columnsover(nyf, df0, df1));
}

static void checkentries(const mxArray* a, const char* name) {
    const double* x = mxGetPr(a);
    int64_t count = static_cast<int64_t>(rowsof(a)) * colsof(a);
    for (int64_t k = 0; k < count; ++k) checkcountentry(&GRADMAT, name, x[k]);
}

// An array of rows x cols doubles: both counts and their product in 32 bits.
static void checkarray(const char* what, int64_t rows, int32_t cols) {
    checkfits(&GRADMAT, what, rows);
    checkfits(&GRADMAT, what, cols);
    checkfits(&GRADMAT, what, rows * cols);
}

// The checks after the documented ones: entries, degrees, lists, variables,
// then the sizes of every array of the call (f in lex order over its own
// variables and widened to L, and J).
static void checkcapacities(const mxArray* nf, const mxArray* nj, const rowcounts* c, int64_t rows,
                            const degreeranges* g) {
    checkentries(nf, "nf");
    checkentries(nj, "nj");
    checkdegcap(&GRADMAT, "df", g->f1);
    checkdegcap(&GRADMAT, "d", g->j1);
    checklistcap(&GRADMAT, "f", c->flistlen);
    checklistcap(&GRADMAT, "J", c->jlistlen);
    checkvarcap(&GRADMAT, "f", c->nyf);
    checkvarcap(&GRADMAT, "J", c->nvars);
    int32_t nvars = static_cast<int32_t>(c->nvars);
    checkarray("f", rows, ntrmsum(static_cast<int32_t>(c->nyf), g->f0, g->f1));
    checkarray("f", rows, ntrmsum(nvars, g->f0, g->f1));
    checkarray("J", rows * c->nnj, ntrmsum(nvars, g->j0, g->j1));
}

// k: the last row of nf with a non-zero cell among its output columns.
static int32_t lastoutputrow(const sizematrix* nf) {
    for (int32_t l = nf->m - 1; l >= 0; --l)
        for (int32_t col = 0; col < nf->n - 1; ++col)
            if (cellof(nf, l, col) != 0) return l + 1;
    return 0;
}

// The size matrix of J: nf's output structure, then one row per block of
// chosen variables in column N, and per row the larger of the variable
// counts of f and of the differentiation in column N + 1.
static mxArray* jacobiansizes(const sizematrix* nf, const double* nj, int32_t nblocks) {
    int32_t k = lastoutputrow(nf);
    int32_t m = k + nblocks > nf->m ? k + nblocks : nf->m;
    mxArray* s = mxCreateDoubleMatrix(m, nf->n + 1, mxREAL);
    double* x = mxGetPr(s);
    for (int32_t col = 0; col < nf->n - 1; ++col)
        for (int32_t l = 0; l < k; ++l) x[static_cast<int64_t>(col) * m + l] = cellof(nf, l, col);
    double* blocks = x + static_cast<int64_t>(nf->n - 1) * m + k;
    double* larger = x + static_cast<int64_t>(nf->n) * m;
    for (int32_t l = 0; l < nf->m; ++l) {
        double a = cellof(nf, l, nf->n - 1);
        if (nj[l] != 0) *blocks++ = nj[l];
        larger[l] = a > nj[l] ? a : nj[l];
    }
    return s;
}

// Everything the computation needs, checked: the counts fit their arrays.
struct jacobiancall {
    rowcounts counts;
    rowlists lists;
    degreeranges deg;
    int32_t rows;
};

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

static parts tolex(const mxArray* f, const jacobiancall* j, bool complex) {
    parts p = {nullptr, nullptr, complex};
    initvecdesc(j->counts.flistlen, j->lists.flist);
    if (complex)
        red2lexcomplex(mxGetPr(f), mxGetPi(f), j->deg.f0, j->deg.f1, j->rows, &p.re, &p.im);
    else
        red2lex(mxGetPr(f), j->deg.f0, j->deg.f1, j->rows, &p.re);
    return p;
}

// f over its own variables widened to the L variables of J; the converted
// array is released when a new one was made, so that each array is released
// once under its last name.
static parts widen(parts p, const jacobiancall* j) {
    parts q = {nullptr, nullptr, p.complex};
    int32_t nvars = static_cast<int32_t>(j->counts.nvars);
    const degreeranges& g = j->deg;
    uint8_t made = 0;
    if (p.complex)
        extendinputscomplex(p.re, p.im, nvars, g.f0, g.f1, j->rows, j->lists.maskf, &q.re, &q.im,
                            &made);
    else
        extendinputs(p.re, nvars, g.f0, g.f1, j->rows, j->lists.maskf, &q.re, &made);
    if (made) release(p);
    return q;
}

static parts jacobianof(parts f, const jacobiancall* j) {
    parts J = {nullptr, nullptr, f.complex};
    int32_t nvars = static_cast<int32_t>(j->counts.nvars);
    const degreeranges& g = j->deg;
    if (f.complex)
        jacobiancomplex(f.re, f.im, g.f0, g.f1, nvars, j->rows, j->lists.maskd, g.j0, g.j1, &J.re,
                        &J.im);
    else
        jacobian(f.re, g.f0, g.f1, nvars, j->rows, j->lists.maskd, g.j0, g.j1, &J.re);
    return J;
}

// J (rows*nnj rows, lex order over L variables) into a new output matrix in
// the reduced order of J's sub-vectors. J itself is left to the host.
static int32_t jacobianrows(const jacobiancall* j) {
    return j->rows * static_cast<int32_t>(j->counts.nnj);
}

static mxArray* newjacobian(const jacobiancall* j, bool complex) {
    int32_t columns = ntrmsum(static_cast<int32_t>(j->counts.nvars), j->deg.j0, j->deg.j1);
    return mxCreateDoubleMatrix(jacobianrows(j), columns, complex ? mxCOMPLEX : mxREAL);
}

static mxArray* toreduced(parts J, const jacobiancall* j) {
    int32_t rows = jacobianrows(j);
    mxArray* out = newjacobian(j, J.complex);
    initvecdesc(j->counts.jlistlen, j->lists.jlist);
    double* re = mxGetPr(out);
    if (J.complex) {
        double* im = mxGetPi(out);
        lex2redcomplex(J.re, J.im, j->deg.j0, j->deg.j1, rows, &re, &im);
    } else {
        lex2red(J.re, j->deg.j0, j->deg.j1, rows, &re);
    }
    return out;
}

static mxArray* jacobianmatrix(const mxArray* f, const jacobiancall* j) {
    parts fwide = widen(tolex(f, j, mxIsComplex(f)), j);
    parts J = jacobianof(fwide, j);
    release(fwide);
    return toreduced(J, j);
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    checkcommon(&GRADMAT, nlhs, nrhs, prhs);
    const mxArray* f = prhs[0];
    sizematrix nf = {mxGetPr(prhs[1]), rowsof(prhs[1]), colsof(prhs[1])};
    const mxArray* nj = prhs[3];
    checkshapes(&nf, nj);
    checkdegshape(&GRADMAT, prhs[2], "df");
    checkdegshape(&GRADMAT, prhs[4], "d");
    jacobiancall j;
    degreeranges& g = j.deg;
    readdegrange(prhs[2], &g.f0, &g.f1);
    readdegrange(prhs[4], &g.j0, &g.j1);
    j.counts = passrows(&nf, mxGetPr(nj), nullptr);
    checkdegorder(g.f0, g.f1, "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.");
    checkdegorder(g.j0, g.j1, "ERROR: In gradmat(f,nf,df,nj,[d0 d1]), must have 0 <= d0 <= d1.");
    int64_t rows = columnsumproduct(nf.x, nf.m, nf.n - 1);
    checkfsize(f, rows, j.counts.nyf, g.f0, g.f1);
    checkcapacities(prhs[1], nj, &j.counts, rows, &g);
    j.rows = static_cast<int32_t>(rows);
    passrows(&nf, mxGetPr(nj), &j.lists);

    if (nlhs == 2) plhs[1] = jacobiansizes(&nf, mxGetPr(nj), j.counts.nblocks);
    // Without a row, J is the empty matrix the host creates; the conversions
    // would walk every monomial without moving a double.
    plhs[0] = jacobianrows(&j) == 0 ? newjacobian(&j, mxIsComplex(f)) : jacobianmatrix(f, &j);
}
