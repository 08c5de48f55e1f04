// [J, nJ] = gradmat(f, nf, df, nj, d): the Jacobian of the polynomial map f
// with respect to chosen sub-vectors of its variables, over degrees d0..d1.
//
// Row l of nf and nj describes sub-vector l: nf(l, N) variables of f live
// there and nj(l) of them are differentiated by. The Jacobian lives on the
// common list of the sub-vectors where either is non-zero; f is widened to
// that list (mask F), and the kernel differentiates by the variables of
// mask D (the road of mapgateway.h). Row r*nnj + c of J is the derivative
// of component r by the c-th chosen variable.
//
// Its own steps in the frame's order of checks (frame.h):
//   2. nf has at least 2 columns, nj is a column, both the same rows;
//   4. the row pass: the pairing message of the first row whose nf(l,N) and
//      nj(l) are non-zero and differ;
//   6. the component count R, nyf and f's column count: the expected size is
//      formed from them;
//   7. size of f;
//   8. the sub-vector lists and variable counts of f and of J, the degree of
//      a monomial record, and every count that is allocated or walked.
#include "counting.h"
#include "frame.h"
#include "jacobian.h"
#include "mapgateway.h"

static const gwinfo GRADMAT = {"gradmat", "gradmat(f,nf,df,nj,d)", 5, 5, 2};

namespace {

// The row pass's lists of f and of J, and two masks over J's variables L.
struct rowlists {
    sublist f, j;
    varmask fmask;    // variables of f
    varmask dmask;    // variables differentiated by: nnj of them marked
    int32_t nblocks;  // non-zero entries of nj
};

// Everything the computation needs, fixed by the checks.
struct callrecord {
    mapcall map;  // ng: nj; d: the degrees of J
    rowlists lists;
    int32_t rows;   // R
    int32_t fcols;  // columns of f
};

}  // namespace

// One row: a = nf(l, N), b = nj(l), tested as doubles (NaN is non-zero and
// differs from everything).
static void passrow(double a, double b, rowlists* L, rowpassmode mode) {
    if (a != 0) {
        appendlength(&L->f, intconv(a), mode);
        appendlength(&L->j, intconv(a), mode);
        appendflags(&L->fmask, intconv(a), true, mode);
        appendflags(&L->dmask, intconv(a), b != 0, mode);
        if (b != 0) {
            L->nblocks++;
            if (b != a)
                mexErrMsgTxt(
                    "ERROR: In gradmat(f,nf,df,nj,d), corresponding elements of nj\n"
                    "and last column of nf must be equal or zero.");
        }
    } else if (b != 0) {
        appendlength(&L->j, intconv(b), mode);
        appendflags(&L->fmask, intconv(b), false, mode);
        appendflags(&L->dmask, intconv(b), true, mode);
        L->nblocks++;
    }
}

static void passrows(callrecord* c, rowpassmode mode) {
    const sizematrix* nf = &c->map.nf;
    c->lists = rowlists{};
    for (int32_t l = 0; l < nf->m; ++l)
        passrow(cellof(nf, l, nf->n - 1), c->map.ng.x[l], &c->lists, mode);
}

static void checkshapes(const gwinfo*, const mapcall* m) {
    const sizematrix* nf = &m->nf;
    const sizematrix* nj = &m->ng;
    if (nf->n < 2)
        mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nf must have at least 2 columns.");
    if (nj->n != 1) mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nj must be a column vector.");
    if (nj->m != nf->m)
        mexErrMsgTxt("ERROR: In gradmat(f,nf,df,nj,d), nf and nj must have same number of rows.");
}

// The numbers the size test of f is formed from; a count beyond 32 bits
// cannot enter it.
static void checkcounts(callrecord* c) {
    const mapcall* m = &c->map;
    int64_t rows = columnsumproduct(m->nf.x, m->nf.m, m->nf.n - 1);
    checkcountentries(&GRADMAT, "nf", &m->nf);
    checkcountentries(&GRADMAT, "nj", &m->ng);
    checkfits(&GRADMAT, "f", rows);
    checkvarsfit(&GRADMAT, "f", c->lists.f.vars);
    c->rows = static_cast<int32_t>(rows);
    c->fcols = ntrmsum(static_cast<int32_t>(c->lists.f.vars), m->df.d0, m->df.d1);
    checkfits(&GRADMAT, "f", c->fcols);
}

// f in lex order over its own variables and widened to the L variables,
// and J: their rows, columns and doubles.
static void checkcapacities(callrecord* c) {
    const rowlists* L = &c->lists;
    const mapcall* m = &c->map;
    checklistvarcaps(&GRADMAT, "f", L->f.count, L->f.vars);
    checklistvarcaps(&GRADMAT, "J", L->j.count, L->j.vars);
    checkdegcap(&GRADMAT, "df", m->df.d1);
    checkdegcap(&GRADMAT, "d", m->d.d1);
    int32_t nvars = static_cast<int32_t>(L->j.vars);
    checkarrayfits(&GRADMAT, "f", c->rows, c->fcols);
    checkarrayfits(&GRADMAT, "f", c->rows, ntrmsum(nvars, m->df.d0, m->df.d1));
    checkarrayfits(&GRADMAT, "J", c->rows * L->dmask.marked, ntrmsum(nvars, m->d.d0, m->d.d1));
}

static void readdegreeranges(const gwinfo*, const mxArray* prhs[], mapcall* m) {
    m->df = readdegrees(&GRADMAT, prhs[2], "df");
    m->d = readdegrees(&GRADMAT, prhs[4], "d");
}

static void checkdegorders(const gwinfo*, const mapcall* m) {
    checkdegorder(m->df.d0, m->df.d1,
                  "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.");
    checkdegorder(m->d.d0, m->d.d1,
                  "ERROR: In gradmat(f,nf,df,nj,[d0 d1]), must have 0 <= d0 <= d1.");
}

static void checksizes(const mxArray* prhs[], const callrecord* c) {
    checkcoefsize(&GRADMAT, "f", prhs[0], c->rows, c->fcols);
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
static mxArray* resultsizes(const callrecord* c) {
    const sizematrix* nf = &c->map.nf;
    const double* nj = c->map.ng.x;
    int32_t nblocks = c->lists.nblocks;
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

static int32_t jacobianrows(const callrecord* c) {
    return c->rows * static_cast<int32_t>(c->lists.dmask.marked);
}

// Without a row, J is the empty matrix the host creates; the conversions
// would walk every monomial without moving a double.
static bool hasterms(const callrecord* c) {
    return jacobianrows(c) != 0;
}

// The Jacobian of p as the output matrix of the call, in the reduced order
// of list (over p's variables): formed in the output itself where that
// order is the lex order, else in a new operand then reordered.
static mxArray* jacobianresult(const mapcall* c, operand p, const varmask* mask, degrange jdeg,
                               const sublist* list) {
    const int32_t rows = p.rows * static_cast<int32_t>(mask->marked);
    mxArray* out;
    operand J = newresult(c, rows, jdeg, p.nvars, list, &out);
    if (c->complex)
        jacobianintocomplex(p.re, p.im, p.deg.d0, p.deg.d1, p.nvars, p.rows, mask->flags, jdeg.d0,
                            jdeg.d1, J.re, J.im);
    else
        jacobianinto(p.re, p.deg.d0, p.deg.d1, p.nvars, p.rows, mask->flags, jdeg.d0, jdeg.d1,
                     J.re);
    return finishresult(c, J, list, out);
}

// f in lex order (read in place where its order is lex order), widened to
// the L variables of J, differentiated; J goes into the output in the
// reduced order of J's sub-vectors (formed there where that is lex order).
static mxArray* formresult(const mxArray* prhs[], const callrecord* c) {
    const mapcall* m = &c->map;
    const rowlists* L = &c->lists;
    operand F = widen(tolexview(m, prhs[0], &L->f, m->df, c->rows), &L->fmask);
    mxArray* J = jacobianresult(m, F, &L->dmask, m->d, &L->j);
    release(F);
    return J;
}

static mxArray* emptyresult(const callrecord* c) {
    return zeroresult(&c->map, 0,
                      ntrmsum(static_cast<int32_t>(c->lists.j.vars), c->map.d.d0, c->map.d.d1));
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    static const mapsteps<callrecord> steps = {
        &GRADMAT,          // gradmat(f,nf,df,nj,d)
        3,                 // nj
        checkshapes,       // nf 2 columns or more, nj a column, same rows
        readdegreeranges,  // df, d
        passrows,          // pairing of nf(:,N) and nj by rows
        checkdegorders,    // df, d
        checkcounts,       // entries, and R, f's variables and columns fit
        checksizes,        // f
        checkcapacities,   // lists, variables, degrees, doubles
        resultsizes,       // nJ
        hasterms,          // a row of J
        formresult,        // f widened, differentiated
        emptyresult};      // J without rows
    runmapgateway(steps, nlhs, plhs, nrhs, prhs);
}
