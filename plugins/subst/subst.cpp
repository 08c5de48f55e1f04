// [h, nh] = subst(f, nf, df, g, ng, dg, d): the degrees d0..d1 of f(g(x)).
// Row l of the size matrices pairs f's variables of sub-vector l with g's
// components of sub-vector l, one for one; f's variables without a partner
// are set to zero and g's components without a partner are not used.
//
// Order of the checks (the first failing one raises its message):
//   1. input count, output count, type of every input;
//   2. nf has at least 2 columns, ng exactly 2, both the same rows;
//   3. shape of df, dg, d;
//   4. the pairing pass over the rows, counting only: the pairing message of
//      the first row whose nf(l,N) and ng(l,1) are non-zero and differ;
//   5. order of df, dg, d;
//   6. every entry of nf and ng is a count (>= 0, not NaN, below 2^31), and
//      R, nyf, nyg, nx and the column counts of f and g fit in 32 bits: the
//      expected sizes are formed from them, so they come before the size tests;
//   7. size of f, then of g;
//   8. the fixed capacities (sub-vector lists, masks, descriptions, degree
//      of a monomial record) and every count that is allocated or walked
//      fits in 32 bits.
// Only then are the sub-vector lists and masks written, so that no input can
// write past them, and the first work array is allocated after the last check.
#include "compose.h"
#include "counting.h"
#include "frame.h"
#include "layout.h"
#include "lexparts.h"
#include "masks.h"

static const gwinfo SUBST = {"subst", "subst(f,nf,df,g,ng,dg,d)", 7, 7, 2};

// A row mask holds at most as many rows of g as a description holds variables.
constexpr int32_t MAX_GROWS = VECDESC_MAXVARS;

enum inputposition { IN_F, IN_NF, IN_DF, IN_G, IN_NG, IN_DG, IN_D };

// The sub-vector lists and masks of the pairing pass. The counts are 64-bit
// so that the counting pass cannot wrap them, whatever the size matrices
// hold; the arrays are written only by the building pass, after every check.
struct pairing {
    int64_t numf, numg;  // entries of f's and g's variable sub-vector lists
    int64_t nyf, nyg;    // flags in f's substitution mask and in g's row mask
    int64_t nx;          // variables of g and of the result
    int32_t flist[MAX_SUBVECTORS];
    int32_t glist[MAX_SUBVECTORS];
    uint8_t fmask[VECDESC_MAXVARS];
    uint8_t gmask[MAX_GROWS];
};

// Everything the computation needs, fixed by the checks.
struct plan {
    pairing pairs;
    degrange df, dg, d;
    int32_t R;
    int32_t fcols, gcols, rcols;
    bool complex;
};

[[noreturn]] static void raisepairing() {
    gwerror("%s%s%s", "ERROR: In subst(f,nf,df,g,ng,dg,d), corresponding ",
            "elements of first column\nof ng and last column of nf ", "must be equal or zero.");
}

static void appendlength(int32_t* list, int64_t* entries, int32_t length, bool build) {
    if (build) list[*entries] = length;
    ++*entries;
}

static void appendflags(uint8_t* mask, int64_t* length, int32_t count, uint8_t flag, bool build) {
    if (build)
        for (int32_t k = 0; k < count; ++k) mask[*length + k] = flag;
    *length += count;
}

// The pass over the rows l of nf and ng, with a = nf(l,N), b = ng(l,1) and
// c = ng(l,2), tested for zero as doubles. Without build it only counts
// (and raises the pairing message); with build, which runs only once the
// counts are known to fit the arrays, it also fills them.
static void pairrows(const sizematrix* nf, const sizematrix* ng, pairing* p, bool build) {
    p->numf = p->numg = p->nyf = p->nyg = p->nx = 0;
    for (int32_t l = 0; l < nf->m; ++l) {
        double a = cellof(nf, l, nf->n - 1), b = cellof(ng, l, 0), c = cellof(ng, l, 1);
        if (c != 0) {
            appendlength(p->glist, &p->numg, intconv(c), build);
            p->nx += intconv(c);
        }
        if (a != 0) {
            if (b != 0 && b != a) raisepairing();
            appendlength(p->flist, &p->numf, intconv(a), build);
            bool paired = b == a;
            appendflags(p->fmask, &p->nyf, intconv(a), paired ? 1 : 0, build);
            if (paired) appendflags(p->gmask, &p->nyg, intconv(a), 1, build);
        } else if (b != 0) {
            appendflags(p->gmask, &p->nyg, intconv(b), 0, build);
        }
    }
}

static void checkgrowcap(int64_t nrows) {
    if (nrows > MAX_GROWS)
        gwerror("ERROR: In %s, g has more than %ld rows.", SUBST.usage,
                static_cast<long>(MAX_GROWS));
}

// A count beyond 32 bits cannot enter the size tests; a variable or row
// count that large is far beyond the capacity too, whose message it gets.
static void checkcountsfit(const sizematrix* nf, const sizematrix* ng, int64_t R, plan* q) {
    const pairing* p = &q->pairs;
    checkcountentries(&SUBST, "nf", nf);
    checkcountentries(&SUBST, "ng", ng);
    checkfits(&SUBST, "f", R);
    checkvarsfit(&SUBST, "f", p->nyf);
    if (p->nyg > INT32_MAX) checkgrowcap(p->nyg);
    checkvarsfit(&SUBST, "g", p->nx);
    q->R = static_cast<int32_t>(R);
    q->fcols = ntrmsum(static_cast<int32_t>(p->nyf), q->df.d0, q->df.d1);
    q->gcols = ntrmsum(static_cast<int32_t>(p->nx), q->dg.d0, q->dg.d1);
    checkfits(&SUBST, "f", q->fcols);
    checkfits(&SUBST, "g", q->gcols);
}

static int32_t smaller(int32_t x, int32_t y) {
    return x < y ? x : y;
}

// The prefix products of the kernel, one factor of g and more, hold degrees
// from dg0 up to d1 (the last one those of the result): their counts must
// fit in 32 bits as well as the result's.
static void checkcapacities(plan* q) {
    const pairing* p = &q->pairs;
    checklistvarcaps(&SUBST, "f", static_cast<int32_t>(p->numf), p->nyf);
    checklistcap(&SUBST, "g", static_cast<int32_t>(p->numg));
    checkgrowcap(p->nyg);
    checkvarcap(&SUBST, "g", p->nx);
    checkdegcap(&SUBST, "df", q->df.d1);
    checkdegcap(&SUBST, "dg", q->dg.d1);
    checkdegcap(&SUBST, "d", q->d.d1);
    checkfits(&SUBST, "f", static_cast<int64_t>(q->R) * q->fcols);
    checkfits(&SUBST, "g", p->nyg * q->gcols);
    int32_t nx = static_cast<int32_t>(p->nx);
    q->rcols = ntrmsum(nx, q->d.d0, q->d.d1);
    checkarrayfits(&SUBST, "the result", q->R, q->rcols);
    checkfits(&SUBST, "the result", ntrmsum(nx, smaller(q->dg.d0, q->d.d0), q->d.d1));
}

static void checkinputs(int nlhs, int nrhs, const mxArray* prhs[], plan* q) {
    checkcommon(&SUBST, nlhs, nrhs, prhs);
    sizematrix nf = readsizematrix(prhs[IN_NF]);
    sizematrix ng = readsizematrix(prhs[IN_NG]);
    q->complex = mxIsComplex(prhs[IN_F]);
    checkmapsizeshapes(&SUBST, &nf, &ng);
    q->df = readdegrees(&SUBST, prhs[IN_DF], "df");
    q->dg = readdegrees(&SUBST, prhs[IN_DG], "dg");
    q->d = readdegrees(&SUBST, prhs[IN_D], "d");
    pairrows(&nf, &ng, &q->pairs, false);
    checkmapdegorders(&SUBST, q->df, q->dg, q->d);
    checkcountsfit(&nf, &ng, columnsumproduct(nf.x, nf.m, nf.n - 1), q);
    checkcoefsize(&SUBST, "f", prhs[IN_F], q->R, q->fcols);
    checkcoefsize(&SUBST, "g", prhs[IN_G], static_cast<int32_t>(q->pairs.nyg), q->gcols);
    checkcapacities(q);
}

// nf with its last column replaced by g's variable counts: f's output
// structure over the variables of g.
static mxArray* resultsizes(const sizematrix* nf, const sizematrix* ng) {
    mxArray* nh = mxCreateDoubleMatrix(nf->m, nf->n, mxREAL);
    double* dst = mxGetPr(nh);
    int64_t lead = static_cast<int64_t>(nf->m) * (nf->n - 1);
    for (int64_t k = 0; k < lead; ++k) dst[k] = nf->x[k];
    for (int32_t l = 0; l < nf->m; ++l) dst[lead + l] = cellof(ng, l, 1);
    return nh;
}

// Lex-order copies of f and g, narrowed to the substituted variables and the
// rows that replace them; returns ny. A real g under a complex f gets a
// zero imaginary part, so that the complex kernel reads only valid memory.
static int32_t prepareoperands(const mxArray* prhs[], const plan* q, double** f, double** g) {
    const pairing* p = &q->pairs;
    int32_t nyf = static_cast<int32_t>(p->nyf), nyg = static_cast<int32_t>(p->nyg);
    int32_t nx = static_cast<int32_t>(p->nx);
    const mxArray* fin = prhs[IN_F];
    const mxArray* gin = prhs[IN_G];
    initvecdesc(static_cast<int32_t>(p->numf), p->flist);
    if (q->complex)
        red2lexcomplex(mxGetPr(fin), mxGetPi(fin), q->df.d0, q->df.d1, q->R, &f[0], &f[1]);
    else
        red2lex(mxGetPr(fin), q->df.d0, q->df.d1, q->R, &f[0]);
    initvecdesc(static_cast<int32_t>(p->numg), p->glist);
    const double* gim = q->complex && mxIsComplex(gin) ? mxGetPi(gin) : nullptr;
    if (gim) {
        red2lexcomplex(mxGetPr(gin), gim, q->dg.d0, q->dg.d1, nyg, &g[0], &g[1]);
    } else {
        red2lex(mxGetPr(gin), q->dg.d0, q->dg.d1, nyg, &g[0]);
        if (q->complex) g[1] = newdoubles(static_cast<int64_t>(nyg) * q->gcols);
    }
    if (!q->complex) {
        squeezeinput(f[0], nyf, q->df.d0, q->df.d1, q->R, p->fmask);
        return squeezeoutput(g[0], nx, q->dg.d0, q->dg.d1, nyg, p->gmask);
    }
    squeezeinputcomplex(f[0], f[1], nyf, q->df.d0, q->df.d1, q->R, p->fmask);
    return squeezeoutputcomplex(g[0], g[1], nx, q->dg.d0, q->dg.d1, nyg, p->gmask);
}

static void composeoperands(const double* const* f, const double* const* g, int32_t ny,
                            const plan* q, double** r) {
    int32_t nx = static_cast<int32_t>(q->pairs.nx), nyg = static_cast<int32_t>(q->pairs.nyg);
    if (q->complex)
        composecomplex(f[0], f[1], q->df.d0, q->df.d1, g[0], g[1], q->dg.d0, q->dg.d1, nx, ny, nyg,
                       q->R, r[0], r[1], q->d.d0, q->d.d1);
    else
        compose(f[0], q->df.d0, q->df.d1, g[0], q->dg.d0, q->dg.d1, nx, ny, nyg, q->R, r[0],
                q->d.d0, q->d.d1);
}

static void freeparts(double** parts) {
    if (parts[0]) mxFree(parts[0]);
    if (parts[1]) mxFree(parts[1]);
}

// The result work array is the last one of the call: the host releases it.
static mxArray* convertresult(double** r, const plan* q) {
    mxArray* h = mxCreateDoubleMatrix(q->R, q->rcols, q->complex ? mxCOMPLEX : mxREAL);
    initvecdesc(static_cast<int32_t>(q->pairs.numg), q->pairs.glist);
    double* hre = mxGetPr(h);
    if (q->complex) {
        double* him = mxGetPi(h);
        lex2redcomplex(r[0], r[1], q->d.d0, q->d.d1, q->R, &hre, &him);
    } else {
        lex2red(r[0], q->d.d0, q->d.d1, q->R, &hre);
    }
    return h;
}

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    plan q;
    checkinputs(nlhs, nrhs, prhs, &q);
    sizematrix nf = readsizematrix(prhs[IN_NF]);
    sizematrix ng = readsizematrix(prhs[IN_NG]);
    pairrows(&nf, &ng, &q.pairs, true);
    if (nlhs == 2) plhs[1] = resultsizes(&nf, &ng);
    // Without a row of f, a column of the result or a monomial of f, h is
    // the zero matrix that the host creates; the conversions and the
    // composition would walk every monomial without moving a double.
    if (int64_t{q.R} * q.rcols * q.fcols == 0) {
        plhs[0] = mxCreateDoubleMatrix(q.R, q.rcols, q.complex ? mxCOMPLEX : mxREAL);
        return;
    }

    double* f[2] = {nullptr, nullptr};
    double* g[2] = {nullptr, nullptr};
    int32_t ny = prepareoperands(prhs, &q, f, g);
    int64_t rcount = static_cast<int64_t>(q.R) * q.rcols;
    double* r[2] = {newdoubles(rcount), q.complex ? newdoubles(rcount) : nullptr};
    composeoperands(f, g, ny, &q, r);
    freeparts(f);
    freeparts(g);
    plhs[0] = convertresult(r, &q);
}
