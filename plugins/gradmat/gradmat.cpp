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
// Order of the checks (the first failing one raises its message):
//   1. input count, output count, type of every input;
//   2. nf has at least 2 columns, nj is a column, both the same rows;
//   3. shape of df, d;
//   4. the row pass, counting only: the pairing message of the first row
//      whose nf(l,N) and nj(l) are non-zero and differ;
//   5. order of df, d;
//   6. every entry of nf and nj is a count (>= 0, not NaN, below 2^31), and
//      the component count R, nyf and f's column count fit in 32 bits: the
//      expected size is formed from them, so they come before the size test;
//   7. size of f;
//   8. the fixed capacities (the sub-vector lists and variable counts of f
//      and of J, the degree of a monomial record) and every count that is
//      allocated or walked fits in 32 bits.
// Only then are the sub-vector lists and masks written, so that no input can
// write past them, and the first work array is allocated after the last check.
#include "counting.h"
#include "frame.h"
#include "layout.h"
#include "lexparts.h"

static const gwinfo GRADMAT = {"gradmat", "gradmat(f,nf,df,nj,d)", 5, 5, 2};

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

// Everything the computation needs, fixed by the checks.
struct jacobiancall {
    rowcounts counts;
    rowlists lists;
    degreeranges deg;
    int32_t rows;   // R
    int32_t fcols;  // columns of f
};

// The numbers the size test of f is formed from; a count beyond 32 bits
// cannot enter it.
static void checkcountsfit(const sizematrix* nf, const sizematrix* nj, int64_t rows,
                           jacobiancall* j) {
    checkcountentries(&GRADMAT, "nf", nf);
    checkcountentries(&GRADMAT, "nj", nj);
    checkfits(&GRADMAT, "f", rows);
    checkvarsfit(&GRADMAT, "f", j->counts.nyf);
    j->rows = static_cast<int32_t>(rows);
    j->fcols = ntrmsum(static_cast<int32_t>(j->counts.nyf), j->deg.f0, j->deg.f1);
    checkfits(&GRADMAT, "f", j->fcols);
}

// f in lex order over its own variables and widened to the L variables,
// and J: their rows, columns and doubles.
static void checkcapacities(const jacobiancall* j) {
    const rowcounts* c = &j->counts;
    const degreeranges* g = &j->deg;
    checklistvarcaps(&GRADMAT, "f", c->flistlen, c->nyf);
    checklistvarcaps(&GRADMAT, "J", c->jlistlen, c->nvars);
    checkdegcap(&GRADMAT, "df", g->f1);
    checkdegcap(&GRADMAT, "d", g->j1);
    int32_t nvars = static_cast<int32_t>(c->nvars);
    checkarrayfits(&GRADMAT, "f", j->rows, j->fcols);
    checkarrayfits(&GRADMAT, "f", j->rows, ntrmsum(nvars, g->f0, g->f1));
    checkarrayfits(&GRADMAT, "J", j->rows * c->nnj, ntrmsum(nvars, g->j0, g->j1));
}

static void checkinputs(int nlhs, int nrhs, const mxArray* prhs[], jacobiancall* j) {
    checkcommon(&GRADMAT, nlhs, nrhs, prhs);
    sizematrix nf = readsizematrix(prhs[1]);
    sizematrix nj = readsizematrix(prhs[3]);
    checkshapes(&nf, prhs[3]);
    degrange df = readdegrees(&GRADMAT, prhs[2], "df");
    degrange d = readdegrees(&GRADMAT, prhs[4], "d");
    degreeranges* g = &j->deg;
    *g = {df.d0, df.d1, d.d0, d.d1};
    j->counts = passrows(&nf, nj.x, nullptr);
    checkdegorder(g->f0, g->f1,
                  "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.");
    checkdegorder(g->j0, g->j1, "ERROR: In gradmat(f,nf,df,nj,[d0 d1]), must have 0 <= d0 <= d1.");
    checkcountsfit(&nf, &nj, columnsumproduct(nf.x, nf.m, nf.n - 1), j);
    checkcoefsize(&GRADMAT, "f", prhs[0], j->rows, j->fcols);
    checkcapacities(j);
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

static int32_t jacobianrows(const jacobiancall* j) {
    return j->rows * static_cast<int32_t>(j->counts.nnj);
}

static int32_t jacobiancolumns(const jacobiancall* j) {
    return ntrmsum(static_cast<int32_t>(j->counts.nvars), j->deg.j0, j->deg.j1);
}

// f in lex order, widened to the L variables of J, differentiated; J (lex
// order over L variables) goes into the output in the reduced order of J's
// sub-vectors and is left to the host.
static mxArray* jacobianmatrix(const mxArray* f, const jacobiancall* j) {
    const degreeranges& g = j->deg;
    int32_t nvars = static_cast<int32_t>(j->counts.nvars);
    initvecdesc(j->counts.flistlen, j->lists.flist);
    lexparts flex = tolexparts(f, mxIsComplex(f), g.f0, g.f1, j->rows, j->fcols);
    lexparts fwide = widenparts(flex, nvars, g.f0, g.f1, j->rows, j->lists.maskf);
    lexparts J = jacobianparts(fwide, g.f0, g.f1, nvars, j->rows, j->lists.maskd, g.j0, g.j1);
    releaseparts(fwide);
    initvecdesc(j->counts.jlistlen, j->lists.jlist);
    return toreducedmatrix(J, g.j0, g.j1, jacobianrows(j), jacobiancolumns(j));
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    jacobiancall j;
    checkinputs(nlhs, nrhs, prhs, &j);
    sizematrix nf = readsizematrix(prhs[1]);
    const double* nj = mxGetPr(prhs[3]);
    passrows(&nf, nj, &j.lists);

    if (nlhs == 2) plhs[1] = jacobiansizes(&nf, nj, j.counts.nblocks);
    // Without a row, J is the empty matrix the host creates; the conversions
    // would walk every monomial without moving a double.
    if (jacobianrows(&j) == 0)
        plhs[0] =
            mxCreateDoubleMatrix(0, jacobiancolumns(&j), mxIsComplex(prhs[0]) ? mxCOMPLEX : mxREAL);
    else
        plhs[0] = jacobianmatrix(prhs[0], &j);
}
