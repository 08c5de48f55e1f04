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
// sub-vectors where g only has components (the road of mapgateway.h).
//
// Its own steps in the frame's order of checks (frame.h):
//   2. nf has at least 2 columns, ng exactly 2, both the same rows;
//   4. the row pass: the pairing message of the first row whose non-zero
//      entries among a, c and b disagree;
//   6. R, nyf, nyg, nx and the column counts of f and g: the expected sizes
//      are formed from them;
//   7. size of f, then of g;
//   8. the sub-vector lists and variable counts of f, g and the result, the
//      degree of a monomial record, and every count that is allocated or
//      walked. Every row that adds to nyg (the field row mask) or to nv (the
//      extension masks of f and g) adds the same count to nr, so the check
//      of nr bounds those masks too.
#include "counting.h"
#include "frame.h"
#include "liederivative.h"
#include "mapgateway.h"

static const gwinfo LIEDV = {"liedv", "liedv(f,nf,df,g,ng,dg,d)", 7, 7, 2};

namespace {

// The row pass's lists of f, g and the result, and its masks.
struct rowlists {
    sublist f, g, r;
    varmask diffmask;  // over f's variables: differentiated by (nd marked)
    varmask rowmask;   // over g's rows: used as directions
    varmask fextmask;  // over the working variables: f's
    varmask gextmask;  // over the working variables: g's
    varmask rextmask;  // over the result variables: working ones
};

// Everything the computation needs, fixed by the checks.
struct callrecord {
    mapcall map;
    rowlists lists;
    degrange dj;   // the degrees of f's Jacobian
    int32_t rows;  // R
    int32_t nyg;   // rows of g
    int32_t nd;    // differentiated variables, also the used rows of g
    int32_t nv;    // working variables
    int32_t fcols, gcols;
};

}  // namespace

[[noreturn]] static void pairingerror() {
    gwerror(
        "ERROR: In liedv(f,nf,df,g,ng,dg,d), corresponding elements in\n"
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

static void passrow(double a, double b, double c, rowlists* L, rowpassmode mode) {
    int32_t n = rowcount(a, b, c);
    if (a != 0) {
        appendflags(&L->diffmask, n, b != 0, mode);
        appendlength(&L->f, n, mode);
    }
    if (c != 0) appendlength(&L->g, n, mode);
    if (a == 0 && b == 0 && c == 0) return;
    appendflags(&L->rextmask, n, a != 0 || c != 0, mode);
    appendlength(&L->r, n, mode);
    if (b != 0) appendflags(&L->rowmask, n, a != 0, mode);
    if (a != 0 || c != 0) {
        appendflags(&L->fextmask, n, a != 0, mode);
        appendflags(&L->gextmask, n, c != 0, mode);
    }
}

static void passrows(callrecord* c, rowpassmode mode) {
    const sizematrix* nf = &c->map.nf;
    const sizematrix* ng = &c->map.ng;
    c->lists = rowlists{};
    for (int32_t l = 0; l < nf->m; ++l)
        passrow(cellof(nf, l, nf->n - 1), cellof(ng, l, 0), cellof(ng, l, 1), &c->lists, mode);
}

// The Jacobian's degrees: one below f's, and 0 for f's degree 0.
static degrange jacobiandegrees(degrange df) {
    return {df.d0 > 0 ? df.d0 - 1 : 0, df.d1 > 0 ? df.d1 - 1 : 0};
}

// The numbers the size tests of f and g are formed from; a count beyond 32
// bits cannot enter them.
static void checkcounts(callrecord* c) {
    const rowlists* L = &c->lists;
    const mapcall* m = &c->map;
    int64_t rows = columnsumproduct(m->nf.x, m->nf.m, m->nf.n - 1);
    c->dj = jacobiandegrees(m->df);
    checkcountentries(&LIEDV, "nf", &m->nf);
    checkcountentries(&LIEDV, "ng", &m->ng);
    checkfits(&LIEDV, "f", rows);
    checkvarsfit(&LIEDV, "f", L->f.vars);
    checkfits(&LIEDV, "g", L->rowmask.length);
    checkvarsfit(&LIEDV, "g", L->g.vars);
    c->rows = static_cast<int32_t>(rows);
    c->nyg = static_cast<int32_t>(L->rowmask.length);
    c->fcols = ntrmsum(static_cast<int32_t>(L->f.vars), m->df.d0, m->df.d1);
    c->gcols = ntrmsum(static_cast<int32_t>(L->g.vars), m->dg.d0, m->dg.d1);
    checkfits(&LIEDV, "f", c->fcols);
    checkfits(&LIEDV, "g", c->gcols);
}

// Every work array of the call: f and g in lex order, f's Jacobian and g
// over their own and over the working variables, the sum over the working
// variables and widened to the result's.
static void checkarrays(const callrecord* c) {
    const rowlists* L = &c->lists;
    const mapcall* m = &c->map;
    int32_t nyf = static_cast<int32_t>(L->f.vars);
    int32_t nv = static_cast<int32_t>(L->fextmask.length);
    int32_t nr = static_cast<int32_t>(L->r.vars);
    int64_t jrows = c->rows * L->diffmask.marked;
    checkarrayfits(&LIEDV, "f", c->rows, c->fcols);
    checkarrayfits(&LIEDV, "g", c->nyg, c->gcols);
    checkarrayfits(&LIEDV, "g", c->nyg, ntrmsum(nv, m->dg.d0, m->dg.d1));
    checkarrayfits(&LIEDV, "the Jacobian of f", jrows, ntrmsum(nyf, c->dj.d0, c->dj.d1));
    checkarrayfits(&LIEDV, "the Jacobian of f", jrows, ntrmsum(nv, c->dj.d0, c->dj.d1));
    checkarrayfits(&LIEDV, "the result", c->rows, ntrmsum(nv, m->d.d0, m->d.d1));
    checkarrayfits(&LIEDV, "the result", c->rows, ntrmsum(nr, m->d.d0, m->d.d1));
}

static void checkcapacities(callrecord* c) {
    const rowlists* L = &c->lists;
    const mapcall* m = &c->map;
    checklistvarcaps(&LIEDV, "f", L->f.count, L->f.vars);
    checklistvarcaps(&LIEDV, "g", L->g.count, L->g.vars);
    checklistvarcaps(&LIEDV, "the result", L->r.count, L->r.vars);
    checkdegcap(&LIEDV, "df", m->df.d1);
    checkdegcap(&LIEDV, "dg", m->dg.d1);
    checkdegcap(&LIEDV, "d", m->d.d1);
    checkarrays(c);
    c->nd = static_cast<int32_t>(L->diffmask.marked);
    c->nv = static_cast<int32_t>(L->fextmask.length);
}

static void checksizes(const mxArray* prhs[], const callrecord* c) {
    checkcoefsize(&LIEDV, "f", prhs[0], c->rows, c->fcols);
    checkcoefsize(&LIEDV, "g", prhs[3], c->nyg, c->gcols);
}

// The size matrix of h: f's output columns, and per row the largest of the
// three counts.
static mxArray* resultsizes(const callrecord* c) {
    const sizematrix* nf = &c->map.nf;
    const sizematrix* ng = &c->map.ng;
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

// The Jacobian's rows come as i*nd + s (component i, direction s); the
// kernel wants the R rows of one direction side by side, s*R + i, so that
// they meet the R adjacent rows of h. Rearranged in place, one monomial's
// block at a time through a copy of it.
static void directionmajorparts(operand* J, int32_t rows, int32_t nd) {
    if (rows == 1 || nd == 1) return;
    const int32_t columns = ntrmsum(J->nvars, J->deg.d0, J->deg.d1);
    const int64_t block = static_cast<int64_t>(rows) * nd;
    double* copy = newdoubles(block);
    double* parts[2] = {J->re, J->im};
    for (double* part : parts) {
        if (part == nullptr) continue;
        for (int32_t col = 0; col < columns; ++col) {
            double* at = part + col * block;
            for (int64_t t = 0; t < block; ++t) copy[t] = at[t];
            directionmajor(copy, at, rows, nd, 1);
        }
    }
    mxFree(copy);
}

static int32_t resultcolumns(const callrecord* c) {
    return ntrmsum(static_cast<int32_t>(c->lists.r.vars), c->map.d.d0, c->map.d.d1);
}

// Without a product to form, h is the zero matrix that the host creates;
// the conversions would walk every monomial without moving a double.
static bool hasterms(const callrecord* c) {
    return static_cast<int64_t>(c->rows) * c->nd != 0;
}

static bool marksall(const varmask* mask) {
    return mask->marked == mask->length;
}

// g is read in place where it is in lex order and every row of it is a
// direction; h is formed in the output where no variable is added to it
// and its order is the lex order.
static mxArray* formresult(const mxArray* prhs[], const callrecord* c) {
    const mapcall* m = &c->map;
    const rowlists* L = &c->lists;
    operand F = tolexview(m, prhs[0], &L->f, m->df, c->rows);
    const bool allrows = marksall(&L->rowmask);
    operand G = allrows ? tolexview(m, prhs[3], &L->g, m->dg, c->nyg)
                        : tolex(m, prhs[3], &L->g, m->dg, c->nyg);
    operand J = jacobianof(F, &L->diffmask, c->dj);
    release(F);
    directionmajorparts(&J, c->rows, c->nd);
    operand Jw = widen(J, &L->fextmask);
    operand Gw = widen(G, &L->gextmask);
    if (!allrows) narrowrows(&Gw, &L->rowmask);
    withimag(m, &Gw);
    mxArray* out = nullptr;
    operand hw = marksall(&L->rextmask) ? newresult(m, c->rows, m->d, c->nv, &L->r, &out)
                                        : newoperand(m, c->rows, m->d, c->nv);
    const degrange g = m->dg, j = c->dj, h = m->d;
    if (m->complex)
        addliederivativecomplex(Gw.re, Gw.im, g.d0, g.d1, c->nyg, Jw.re, Jw.im, j.d0, j.d1, c->nd,
                                c->nv, hw.re, hw.im, h.d0, h.d1, c->rows);
    else
        addliederivative(Gw.re, g.d0, g.d1, c->nyg, Jw.re, j.d0, j.d1, c->nd, c->nv, hw.re, h.d0,
                         h.d1, c->rows);
    release(Jw);
    release(Gw);
    // Where out was made, rextmask marks every variable and widen hands hw back.
    return finishresult(m, widen(hw, &L->rextmask), &L->r, out);
}

static mxArray* emptyresult(const callrecord* c) {
    return zeroresult(&c->map, c->rows, resultcolumns(c));
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    static const mapsteps<callrecord> steps = {
        &LIEDV,                // liedv(f,nf,df,g,ng,dg,d)
        4,                     // ng
        checkmapshapes,        // nf 2 columns or more, ng 2, same rows
        readmapdegrees,        // df, dg, d
        passrows,              // pairing of nf(:,N), ng(:,2), ng(:,1) by rows
        checkmapdegreeorders,  // df, dg, d
        checkcounts,           // entries, and R, variables, rows, columns fit
        checksizes,            // f, then g
        checkcapacities,       // lists, variables, degrees, doubles
        resultsizes,           // nh
        hasterms,              // a product to form
        formresult,            // Jacobian along the used rows of g
        emptyresult};          // the zero h
    runmapgateway(steps, nlhs, plhs, nrhs, prhs);
}
