// Composition f(g(x)) of polynomial maps in lex order, cut to a degree range.
//
// A monomial y_{m[0]}...y_{m[i-1]} of f (indices non-decreasing) turns into
// the product g_{m[0]}...g_{m[i-1]}. Its prefixes P[k] = g_{m[0]}...g_{m[k-1]}
// are kept along the lex walk of f's monomials; a step of the walk changes the
// list from some position c on, so only P[c+1..i] are formed again, and most
// steps change the last position alone and cost a single truncated product.
//
// Degree windows: the k-factor prefix is later multiplied by i-k factors of
// degrees dg0..dg1, so only its degrees L[k]..H[k] with
//   L[k] = max(lo - dg1*(i-k), k*dg0),   H[k] = min(hi - dg0*(i-k), k*dg1)
// can reach the target lo..hi; everything else is never formed. Since
// H[k] <= hi <= d1, no buffer ever holds a degree above d1.
//
// compose and composecomplex build, once per call and within a memory bound,
// a set of product positions for every degree pair the windows can meet, and
// form the prefixes that share a parent side by side as lanes (see
// composework); addcomph and addcomphcomplex, handed the buffers alone, take
// the plain kernels. Both ways visit the same pairs in the same order.
// Where two levels of prefixes fit that bound (or a fixed size) and it saves
// a good part of the pairs, compose walks level by level instead (see
// levelplan), each prefix formed once for all degrees of f; the doubles stay
// the same.
//
// For one entry of the result, contributions arrive in the order of f's
// degrees, then f's monomials in lex order; each is one product and one
// addition, never contracted into a fused multiply-add.
#include "compose.h"
#include <cstddef>
#include <cstring>
#include "counting.h"
#include "hostapi.h"
#include "monomial.h"
#include "positionsets.h"
#include "products.h"
#include "arith.h"

// Prefix products of 0..MONOM_MAXDEG factors: one buffer, one window each.
constexpr int32_t COMPOSE_NBUFS = MONOM_MAXDEG + 1;

// Degrees of f and g may be large enough (nx = 0 leaves g's degree range
// unconstrained by its size) that products of degrees overflow 32 bits, so
// the window arithmetic is done in 64 bits and clamped into lo..hi.
static int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}
static int64_t min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}

// The result degrees lo..hi that degree i of f reaches within d0..d1; false
// when none (f's degree-i terms give degrees i*dg0..i*dg1 only).
static bool targetdegrees(int32_t i, int32_t dg0, int32_t dg1, int32_t d0, int32_t d1, int32_t* lo,
                          int32_t* hi) {
    int64_t low = (int64_t)i * dg0;
    int64_t high = (int64_t)i * dg1;
    if (high < d0 || low > d1) return false;
    *lo = (int32_t)max64(low, d0);
    *hi = (int32_t)min64(high, d1);
    return true;
}

// Windows of the k-factor prefixes, k = 0..i, for target lo..hi; each is
// non-empty when lo..hi lies within i*dg0..i*dg1, with L[0] = H[0] = 0,
// L[i] = lo and H[i] = hi.
static void degreewindows(int32_t i, int32_t lo, int32_t hi, int32_t dg0, int32_t dg1, int32_t* L,
                          int32_t* H) {
    for (int32_t k = 0; k <= i; ++k) {
        int64_t rest = i - k;
        L[k] = (int32_t)max64(lo - dg1 * rest, (int64_t)k * dg0);
        H[k] = (int32_t)min64(hi - dg0 * rest, (int64_t)k * dg1);
    }
}

// A window count beyond 32 bits: no allocation of it can succeed, so the
// host's allocator reports it instead of a buffer too small being used.
constexpr int64_t COUNT_BEYOND_RANGE = (int64_t)INT32_MAX + 1;

static int64_t windowcount(int32_t nx, int32_t low, int32_t high) {
    int32_t count = ntrmsum(nx, low, high);
    return count < 0 ? COUNT_BEYOND_RANGE : count;
}

static double* allocbuffer(int64_t count) {
    if (count == 0) return nullptr;
    return (double*)mxCalloc((size_t)count, sizeof(double));
}

static void zerofill(double* p, int32_t count) {
    if (count > 0) std::memset(p, 0, (size_t)count * sizeof(double));
}

// Rows of r updated per sweep over its columns: a sweep keeps that many
// entries of a column of r in registers, two per vector, while the products
// of all its lanes are added; the rows left over go in one narrower sweep.
constexpr int32_t OUTER_SWEEP = 8;
constexpr int32_t OUTER_SWEEP_COMPLEX = 4;

// Rows 0..W-1 of r (cnt columns, leading dimension n) += p[j*nl + l] * f[l*n]
// for the lanes l = 0..nl-1 in turn: lane l is the product of f's column l
// (n doubles apart), so each entry of r receives its contributions in the
// order of f's columns, as one column at a time would add them.
template <int32_t W>
static void addoutersweep(const double* p, int32_t nl, int32_t cnt, const double* f, int32_t n,
                          double* r) {
    constexpr int32_t NP = W / 2;
    for (int32_t j = 0; j < cnt; ++j) {
        const double* pj = p + (ptrdiff_t)j * nl;
        double* rj = r + (ptrdiff_t)j * n;
        lanepair acc[NP > 0 ? NP : 1];
        double odd = W % 2 ? rj[W - 1] : 0.0;
#pragma GCC unroll 4
        for (int32_t q = 0; q < NP; ++q) acc[q] = loadpair(rj + 2 * q);
        for (int32_t l = 0; l < nl; ++l) {
            const double pl = pj[l];
            const double* fl = f + (ptrdiff_t)l * n;
#pragma GCC unroll 4
            for (int32_t q = 0; q < NP; ++q) acc[q] = pl * loadpair(fl + 2 * q) + acc[q];
            if (W % 2) odd = pl * fl[W - 1] + odd;
        }
#pragma GCC unroll 4
        for (int32_t q = 0; q < NP; ++q) storepair(rj + 2 * q, acc[q]);
        if (W % 2) rj[W - 1] = odd;
    }
}

// r (cnt columns of n rows) += p[j*nl + l] * column l of f, for every column
// j and lane l; the sweep order over rows leaves the sums unchanged.
static void addouter(const double* p, int32_t nl, int32_t cnt, const double* f, int32_t n,
                     double* r) {
    int32_t row = 0;
    for (; row + OUTER_SWEEP <= n; row += OUTER_SWEEP)
        addoutersweep<OUTER_SWEEP>(p, nl, cnt, f + row, n, r + row);
    switch (n - row) {
        case 7:
            return addoutersweep<7>(p, nl, cnt, f + row, n, r + row);
        case 6:
            return addoutersweep<6>(p, nl, cnt, f + row, n, r + row);
        case 5:
            return addoutersweep<5>(p, nl, cnt, f + row, n, r + row);
        case 4:
            return addoutersweep<4>(p, nl, cnt, f + row, n, r + row);
        case 3:
            return addoutersweep<3>(p, nl, cnt, f + row, n, r + row);
        case 2:
            return addoutersweep<2>(p, nl, cnt, f + row, n, r + row);
        case 1:
            return addoutersweep<1>(p, nl, cnt, f + row, n, r + row);
        default:
            return;
    }
}

// The complex sweep: re = (pr*fr + re) - pi*fi, im = (pi*fr + im) + pr*fi.
template <int32_t W>
static void addoutersweepcomplex(const double* pr, const double* pi, int32_t nl, int32_t cnt,
                                 const double* fr, const double* fi, int32_t n, double* rr,
                                 double* ri) {
    constexpr int32_t NP = W / 2;
    for (int32_t j = 0; j < cnt; ++j) {
        const ptrdiff_t po = (ptrdiff_t)j * nl;
        double* rrj = rr + (ptrdiff_t)j * n;
        double* rij = ri + (ptrdiff_t)j * n;
        lanepair accr[NP > 0 ? NP : 1], acci[NP > 0 ? NP : 1];
        double oddr = W % 2 ? rrj[W - 1] : 0.0;
        double oddi = W % 2 ? rij[W - 1] : 0.0;
#pragma GCC unroll 4
        for (int32_t q = 0; q < NP; ++q) {
            accr[q] = loadpair(rrj + 2 * q);
            acci[q] = loadpair(rij + 2 * q);
        }
        for (int32_t l = 0; l < nl; ++l) {
            const double prl = pr[po + l];
            const double pil = pi[po + l];
            const double* frl = fr + (ptrdiff_t)l * n;
            const double* fil = fi + (ptrdiff_t)l * n;
#pragma GCC unroll 4
            for (int32_t q = 0; q < NP; ++q) {
                const lanepair a = loadpair(frl + 2 * q);
                const lanepair b = loadpair(fil + 2 * q);
                accr[q] = (prl * a + accr[q]) - pil * b;
                acci[q] = (pil * a + acci[q]) + prl * b;
            }
            if (W % 2) {
                oddr = (prl * frl[W - 1] + oddr) - pil * fil[W - 1];
                oddi = (pil * frl[W - 1] + oddi) + prl * fil[W - 1];
            }
        }
#pragma GCC unroll 4
        for (int32_t q = 0; q < NP; ++q) {
            storepair(rrj + 2 * q, accr[q]);
            storepair(rij + 2 * q, acci[q]);
        }
        if (W % 2) {
            rrj[W - 1] = oddr;
            rij[W - 1] = oddi;
        }
    }
}

static void addoutercomplex(const double* pr, const double* pi, int32_t nl, int32_t cnt,
                            const double* fr, const double* fi, int32_t n, double* rr, double* ri) {
    int32_t row = 0;
    for (; row + OUTER_SWEEP_COMPLEX <= n; row += OUTER_SWEEP_COMPLEX)
        addoutersweepcomplex<OUTER_SWEEP_COMPLEX>(pr, pi, nl, cnt, fr + row, fi + row, n, rr + row,
                                                  ri + row);
    switch (n - row) {
        case 3:
            return addoutersweepcomplex<3>(pr, pi, nl, cnt, fr + row, fi + row, n, rr + row,
                                           ri + row);
        case 2:
            return addoutersweepcomplex<2>(pr, pi, nl, cnt, fr + row, fi + row, n, rr + row,
                                           ri + row);
        case 1:
            return addoutersweepcomplex<1>(pr, pi, nl, cnt, fr + row, fi + row, n, rr + row,
                                           ri + row);
        default:
            return;
    }
}

// What one compose call builds once and every degree of f shares.
//
// Lanes: the prefixes that share their first k-1 factors follow each other
// in the lex walk, the k-th factor running from the parent's last value v up
// to ny-1, so a level of lanes forms P[k-1]*g_v .. P[k-1]*g_{ny-1} at once,
// side by side (lane u of coefficient t at t*(ny-v) + u), in one pass over
// the pairs (g's rows v..ny-1 are adjacent in each of its columns). Each
// lane receives the pairs of the single product in the same order, so every
// double is the same; a level of lanes is formed again only when its parent
// changes. The last `depth` levels of each degree of f are levels of lanes.
//
// The single products below the lanes read g's rows from a copy, each row
// contiguous: a unit stride serves them better than g's columns.
struct composework {
    const int32_t* set;  // product positions of every degree pair
    const double* cr;    // g's rows 0..ny-1 one after another (rowstep apart), or null
    const double* ci;
    int32_t rowstep;
    int32_t depth;
    double* Lr[COMPOSE_NBUFS];  // Lr[e]: the lanes of level i-e of the degree i at hand
    double* Li[COMPOSE_NBUFS];
};

// The walk over one degree i of f: g's rows, the windows of the prefixes,
// their counts and buffers (imaginary parts null in the real instance).
struct prefixwalk {
    const double* gr;
    const double* gi;
    int32_t dg0, dg1, nx, ny, ldg;
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS], size[COMPOSE_NBUFS];
    double* Pr[COMPOSE_NBUFS];  // level k: its product, or the lanes of its siblings
    double* Pi[COMPOSE_NBUFS];
    int32_t first[COMPOSE_NBUFS];  // variable of lane 0 at a level of lanes
    int32_t lanesfrom;             // first level of lanes; above i when none
    const composework* work;       // null: every product by addscalarprod
};

static int32_t lanecount(const prefixwalk* w, int32_t k) {
    return k >= w->lanesfrom ? w->ny - w->first[k] : 1;
}

// The current prefix of k factors: its lane within level k.
static ptrdiff_t laneof(const prefixwalk* w, int32_t k, const monom* m) {
    return k >= w->lanesfrom ? m->vars[k - 1] - w->first[k] : 0;
}

// First factor of level k's products: the current prefix of k-1 factors.
struct factor {
    const double* re;
    const double* im;
    int32_t stride;
};

static factor parentof(const prefixwalk* w, int32_t k, const monom* m) {
    const ptrdiff_t lane = laneof(w, k - 1, m);
    const double* im = w->Pi[k - 1] ? w->Pi[k - 1] + lane : nullptr;
    return {w->Pr[k - 1] + lane, im, lanecount(w, k - 1)};
}

// Reports to the test host each truncated product formed: the first
// factor's degrees f0..f1, the row v of g, the result's degrees h0..h1 (a
// test counts the products and checks their windows). Nothing elsewhere.
static void noteproduct(int32_t f0, int32_t f1, int32_t v, int32_t h0, int32_t h1) {
#if defined(POLY_TESTHOST)
    const int32_t record[] = {f0, f1, v, h0, h1};
    thprobe("compose.product", record, 5);
#else
    (void)f0, (void)f1, (void)v, (void)h0, (void)h1;
#endif
}

// (dr, di) = F * g_v, cut to window k, F the first factor of level k.
template <bool CPLX>
static void formproduct(const prefixwalk* w, int32_t k, const factor& F, int32_t v, double* dr,
                        double* di) {
    noteproduct(w->L[k - 1], w->H[k - 1], v, w->L[k], w->H[k]);
    const composework* cw = w->work;
    const int32_t* set = cw ? cw->set : nullptr;
    const bool copied = cw && cw->cr;
    const ptrdiff_t go = copied ? (ptrdiff_t)v * cw->rowstep : v;
    const double* gr = (copied ? cw->cr : w->gr) + go;
    const int32_t sg = copied ? 1 : w->ldg;
    const int32_t f0 = w->L[k - 1], f1 = w->H[k - 1];
    zerofill(dr, w->size[k]);
    if constexpr (CPLX) {
        const double* gi = (copied ? cw->ci : w->gi) + go;
        zerofill(di, w->size[k]);
        if (set)
            addscalarprodsetcomplex(F.re, F.im, f0, f1, F.stride, gr, gi, w->dg0, w->dg1, sg, w->nx,
                                    dr, di, w->L[k], w->H[k], 1, set, false);
        else
            addscalarprodcomplex(F.re, F.im, f0, f1, F.stride, gr, gi, w->dg0, w->dg1, sg, w->nx,
                                 dr, di, w->L[k], w->H[k], 1, false);
    } else if (set) {
        addscalarprodset(F.re, f0, f1, F.stride, gr, w->dg0, w->dg1, sg, w->nx, dr, w->L[k],
                         w->H[k], 1, set, false);
    } else {
        addscalarprod(F.re, f0, f1, F.stride, gr, w->dg0, w->dg1, sg, w->nx, dr, w->L[k], w->H[k],
                      1, false);
    }
}

// Level k as lanes from variable v: lane u holds F * g_{v+u}, cut to window
// k. A single lane is a single product.
template <bool CPLX>
static void formlanes(prefixwalk* w, int32_t k, const factor& F, int32_t v) {
    w->first[k] = v;
    const int32_t nl = w->ny - v;
    double* dr = w->Pr[k];
    if (nl == 1) return formproduct<CPLX>(w, k, F, v, dr, CPLX ? w->Pi[k] : nullptr);
    const int32_t f0 = w->L[k - 1], f1 = w->H[k - 1];
    const int32_t* set = w->work->set;
    for (int32_t u = 0; u < nl; ++u) noteproduct(f0, f1, v + u, w->L[k], w->H[k]);
    zerofill(dr, nl * w->size[k]);
    if constexpr (CPLX) {
        double* di = w->Pi[k];
        zerofill(di, nl * w->size[k]);
        addscalarprodsetrowscomplex(F.re, F.im, f0, f1, F.stride, w->gr + v, w->gi + v, w->dg0,
                                    w->dg1, w->ldg, w->nx, dr, di, w->L[k], w->H[k], nl, nl, set,
                                    false);
    } else {
        addscalarprodsetrows(F.re, f0, f1, F.stride, w->gr + v, w->dg0, w->dg1, w->ldg, w->nx, dr,
                             w->L[k], w->H[k], nl, nl, set, false);
    }
}

// Brings levels 1..i up to date for monomial m, whose positions from c on
// changed (all of them for the first monomial): a single level changes with
// its own position, a level of lanes only with its parent.
template <bool CPLX>
static void refreshlevels(prefixwalk* w, int32_t i, const monom* m, int32_t c, bool fresh) {
    for (int32_t k = fresh ? 1 : c + 1; k <= i; ++k) {
        const bool lanes = k >= w->lanesfrom;
        if (lanes && !fresh && k == c + 1) continue;
        const factor F = parentof(w, k, m);
        if (lanes)
            formlanes<CPLX>(w, k, F, m->vars[k - 1]);
        else
            formproduct<CPLX>(w, k, F, m->vars[k - 1], w->Pr[k], CPLX ? w->Pi[k] : nullptr);
    }
}

// One body for both coefficient kinds: in the real instance the imaginary
// pointers are null and never read.
template <bool CPLX>
static void addcompbody(const double* fr, const double* fi, int32_t i, const double* gr,
                        const double* gi, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                        int32_t ldg, int32_t n, double* rr, double* ri, int32_t lo, int32_t hi,
                        double** Pr, double** Pi, const composework* work) {
    int32_t cnt = ntrmsum(nx, lo, hi);
    if (n == 0 || cnt == 0) return;
    monom m;
    if (!initmonom(&m, i, ny)) return;
    prefixwalk w = {gr, gi, dg0, dg1, nx, ny, ldg, {}, {}, {}, {}, {}, {}, i + 1, work};
    if (work && work->depth > 0) w.lanesfrom = i - work->depth + 1 > 1 ? i - work->depth + 1 : 1;
    degreewindows(i, lo, hi, dg0, dg1, w.L, w.H);
    for (int32_t k = 0; k <= i; ++k) {
        w.size[k] = ntrmsum(nx, w.L[k], w.H[k]);
        const bool lanes = k >= w.lanesfrom;
        w.Pr[k] = lanes ? work->Lr[i - k] : Pr[k];
        if constexpr (CPLX) w.Pi[k] = lanes ? work->Li[i - k] : Pi[k];
    }
    w.Pr[0][0] = 1.0;
    if constexpr (CPLX) w.Pi[0][0] = 0.0;
    int32_t c = 0;
    bool fresh = true;
    do {
        refreshlevels<CPLX>(&w, i, &m, c, fresh);
        fresh = false;
        // With lanes at level i, m starts a run: its last position goes from
        // m.vars[i-1] to ny-1 while the others stay, and the run's products
        // are all in level i; they are added in the run's order.
        const int32_t nl = lanecount(&w, i);
        if constexpr (CPLX) {
            addoutercomplex(w.Pr[i], w.Pi[i], nl, cnt, fr, fi, n, rr, ri);
            fi += (ptrdiff_t)nl * n;
        } else {
            addouter(w.Pr[i], nl, cnt, fr, n, rr);
        }
        fr += (ptrdiff_t)nl * n;
        for (int32_t l = 1; l < nl; ++l) nextmonom(&m, &c);
    } while (nextmonom(&m, &c));
}

// Work memory one call may hold, in multiples of its operands (f, g and the
// result, both parts of complex ones): buffers, position set and lanes
// together. Past it the walk takes
// fewer levels of lanes, then none, then no position set (the plain kernels
// with the prefix buffers alone).
constexpr int64_t WORK_MEMORY_FACTOR = 3;

static int64_t operandbytes(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx,
                            int32_t ny, int32_t ldg, int32_t n, int32_t d0, int32_t d1) {
    int64_t fcols = windowcount(ny, df0, df1);
    int64_t gcols = windowcount(nx, dg0, dg1);
    int64_t rcols = windowcount(nx, d0, d1);
    return ((int64_t)n * fcols + (int64_t)ldg * gcols + (int64_t)n * rcols) *
           (int64_t)sizeof(double);
}

// Largest window of each level over the degrees of f that add anything,
// split by role: single[k] where level k is a single product (k <= i -
// depth), lanes[i-k] where it is a level of lanes (times ny): the degrees of
// f take turns, so level i-e of every degree i shares one lane buffer. Every
// window of a level that takes part is non-empty; a level no degree reaches
// stays 0.
static void levelsizes(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                       int32_t d0, int32_t d1, int32_t depth, int64_t* single, int64_t* lanes) {
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS];
    for (int32_t k = 0; k <= df1; ++k) single[k] = lanes[k] = 0;
    for (int32_t i = df0; i <= df1; ++i) {
        int32_t lo, hi;
        if (!targetdegrees(i, dg0, dg1, d0, d1, &lo, &hi)) continue;
        if (ntrmsum(nx, lo, hi) == 0 || (ny == 0 && i > 0)) continue;
        degreewindows(i, lo, hi, dg0, dg1, L, H);
        for (int32_t k = 0; k <= i; ++k) {
            const bool lane = k >= 1 && k > i - depth;
            const int64_t count = windowcount(nx, L[k], H[k]) * (lane ? ny : 1);
            int64_t* size = lane ? lanes + (i - k) : single + k;
            if (count > *size) *size = count;
        }
    }
}

static int64_t total(const int64_t* sizes, int32_t count) {
    int64_t sum = 0;
    for (int32_t k = 0; k < count; ++k) sum += sizes[k];
    return sum;
}

static bool fitsin32(const int64_t* sizes, int32_t count) {
    for (int32_t k = 0; k < count; ++k)
        if (sizes[k] > INT32_MAX) return false;
    return true;
}

// The deepest lanes (at most df1 levels) whose buffers fit within bound
// beside the held bytes (position set, copy); 0 when even one level does not.
// single and lanes receive the buffer counts of that depth.
static int32_t lanedepth(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                         int32_t d0, int32_t d1, int64_t parts, int64_t held, int64_t bound,
                         int64_t* single, int64_t* lanes) {
    for (int32_t depth = df1; depth > 0; --depth) {
        levelsizes(df0, df1, dg0, dg1, nx, ny, d0, d1, depth, single, lanes);
        const int64_t doubles = parts * (total(single, df1 + 1) + total(lanes, df1 + 1));
        if (fitsin32(lanes, df1 + 1) && held + doubles * (int64_t)sizeof(double) <= bound)
            return depth;
    }
    levelsizes(df0, df1, dg0, dg1, nx, ny, d0, d1, 0, single, lanes);
    return 0;
}

// A lower bound on the truncated products one call forms: a degree i of f
// that adds anything walks every monomial of degree i, so it forms each
// prefix of 1..i factors at least once (ntrmsum(ny, 1, i) of them).
static int64_t fewestproducts(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx,
                              int32_t ny, int32_t d0, int32_t d1) {
    int64_t products = 0;
    for (int32_t i = df0 > 1 ? df0 : 1; i <= df1; ++i) {
        int32_t lo, hi;
        if (!targetdegrees(i, dg0, dg1, d0, d1, &lo, &hi)) continue;
        if (ntrmsum(nx, lo, hi) == 0 || ny == 0) continue;
        const int32_t prefixes = ntrmsum(ny, 1, i);
        products += prefixes < 0 ? INT32_MAX : prefixes;
    }
    return products;
}

// g's rows 0..ny-1 over degrees dg0..g1 into cw's copy.
template <bool CPLX>
static void copyrows(composework* cw, const double* gr, const double* gi, int32_t dg0, int32_t g1,
                     int32_t nx, int32_t ny, int32_t ldg) {
    const int64_t cols = windowcount(nx, dg0, g1);
    double* cr = allocbuffer(ny * cols);
    for (int32_t v = 0; v < ny; ++v)
        for (int64_t c = 0; c < cols; ++c) cr[v * cols + c] = gr[v + ldg * c];
    cw->cr = cr;
    cw->rowstep = (int32_t)cols;
    if constexpr (CPLX) {
        double* ci = allocbuffer(ny * cols);
        for (int32_t v = 0; v < ny; ++v)
            for (int64_t c = 0; c < cols; ++c) ci[v * cols + c] = gi[v + ldg * c];
        cw->ci = ci;
    }
}

// The position set, the lanes and the copy of g's rows, within the memory
// bound, and in sizes[k] the count of level k's single buffer. A prefix is
// cut to degrees 0..d1-dg0 and a factor of g contributes degrees
// dg0..min(dg1, d1) only, so those are the degree pairs of the set. Lanes at
// every level come first; short of that the copy, which serves the single
// products, comes before deeper lanes. No set (and nothing else) when it
// does not fit or when no product is formed.
template <bool CPLX>
static composework makework(const double* gr, const double* gi, int32_t df0, int32_t df1,
                            int32_t dg0, int32_t dg1, int32_t nx, int32_t ny, int32_t ldg,
                            int32_t n, int32_t d0, int32_t d1, int64_t* sizes) {
    composework cw = {};
    int64_t lanes[COMPOSE_NBUFS];
    levelsizes(df0, df1, dg0, dg1, nx, ny, d0, d1, 0, sizes, lanes);
    if (dg0 > d1 || df1 == 0 || ny == 0) return cw;
    const int32_t g1 = dg1 < d1 ? dg1 : d1;
    const int64_t parts = CPLX ? 2 : 1;
    const int64_t setsize = productpositionsetsize(0, d1 - dg0, dg0, g1, nx, d1);
    const int64_t setbytes = setsize * (int64_t)sizeof(int32_t);
    const int64_t bound =
        WORK_MEMORY_FACTOR * parts * operandbytes(df0, df1, dg0, dg1, nx, ny, ldg, n, d0, d1);
    const int64_t plainbytes = parts * total(sizes, df1 + 1) * (int64_t)sizeof(double);
    const int64_t products = fewestproducts(df0, df1, dg0, dg1, nx, ny, d0, d1);
    if (!positionsetpays(products, setsize, bound - plainbytes)) return cw;
    int64_t single[COMPOSE_NBUFS];
    cw.depth = lanedepth(df0, df1, dg0, dg1, nx, ny, d0, d1, parts, setbytes, bound, single, lanes);
    const int64_t copysize = (int64_t)ny * windowcount(nx, dg0, g1);
    const int64_t copybytes = parts * copysize * (int64_t)sizeof(double);
    const bool copy =
        cw.depth < df1 && copysize <= INT32_MAX && setbytes + copybytes + plainbytes <= bound;
    if (copy)
        cw.depth = lanedepth(df0, df1, dg0, dg1, nx, ny, d0, d1, parts, setbytes + copybytes, bound,
                             single, lanes);
    for (int32_t k = 0; k <= df1; ++k) {
        sizes[k] = single[k];
        cw.Lr[k] = allocbuffer(lanes[k]);
        cw.Li[k] = CPLX ? allocbuffer(lanes[k]) : nullptr;
    }
    int32_t* set = (int32_t*)mxCalloc((size_t)setsize, sizeof(int32_t));
    fillproductpositionset(0, d1 - dg0, dg0, g1, nx, d1, set);
    cw.set = set;
    if (copy) copyrows<CPLX>(&cw, gr, gi, dg0, g1, nx, ny, ldg);
    return cw;
}

static void freework(composework* cw, int32_t df1) {
    mxFree((void*)cw->set);
    mxFree((void*)cw->cr);
    mxFree((void*)cw->ci);
    for (int32_t k = 0; k <= df1; ++k) {
        mxFree(cw->Lr[k]);
        mxFree(cw->Li[k]);
    }
}

// ---------------------------------------------------------------------------
// The walk level by level. Level k holds the prefix products of every
// monomial of degree k of f, all formed from level k-1 before any of
// degree k+1, so each prefix is formed once and serves every longer
// monomial, f's degrees still adding in turn. A prefix that several degrees
// of f need takes the hull of their windows: a coefficient inside one
// window is formed from the same pairs in the same order whatever the
// window (the pairs of a degree D draw only on parent degrees inside the
// parent's window for D), so it is the same double as in the walk degree by
// degree. Level k's products are stored as the lanes of their parents: the
// children Q*g_v, v = last(Q)..ny-1, side by side. It holds two levels at
// once, so it is taken only where they fit the work memory and it saves a
// good part of the pairs of the walk degree by degree (LEVEL_WALK_MINGAIN).
struct levelplan {
    int32_t top;  // highest degree of f that adds anything; 0: none
    int32_t df0, df1, dg0, dg1, nx, ny, d0, d1;
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS];  // hull of the windows of level k
    int64_t size[COMPOSE_NBUFS];                 // coefficients of one prefix of level k
    double bytes;                                // two adjacent levels, one part
    double pairs, degreepairs;                   // pairs of this walk, of the walk degree by degree
};

// Coefficient pairs of one product: first factor of degrees L0..H0, g of
// dg0..dg1, result kept over L1..H1. Counts in doubles, only compared: they
// may pass 64 bits where no call could run.
static double productpairs(int32_t nx, int32_t L0, int32_t H0, int32_t dg0, int32_t dg1, int32_t L1,
                           int32_t H1) {
    double pairs = 0;
    for (int64_t a = L0; a <= H0; ++a)
        for (int64_t b = dg0; b <= dg1 && a + b <= H1; ++b)
            if (a + b >= L1)
                pairs += (double)windowcount(nx, (int32_t)a, (int32_t)a) *
                         (double)windowcount(nx, (int32_t)b, (int32_t)b);
    return pairs;
}

static bool degreeadds(int32_t i, const levelplan* p, int32_t* lo, int32_t* hi) {
    if (!targetdegrees(i, p->dg0, p->dg1, p->d0, p->d1, lo, hi)) return false;
    return ntrmsum(p->nx, *lo, *hi) != 0 && (p->ny != 0 || i == 0);
}

static levelplan planlevels(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx,
                            int32_t ny, int32_t d0, int32_t d1) {
    levelplan p = {0, df0, df1, dg0, dg1, nx, ny, d0, d1, {}, {}, {}, 0, 0, 0};
    // Without variables on either side every prefix is a constant: nothing to share.
    if (nx <= 0 || ny <= 0) return p;
    for (int32_t k = 0; k <= df1; ++k) p.L[k] = INT32_MAX, p.H[k] = -1;
    p.L[0] = p.H[0] = 0;
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS];
    for (int32_t i = df0 > 1 ? df0 : 1; i <= df1; ++i) {
        int32_t lo, hi;
        if (!degreeadds(i, &p, &lo, &hi)) continue;
        p.top = i;
        degreewindows(i, lo, hi, dg0, dg1, L, H);
        for (int32_t k = 1; k <= i; ++k) {
            p.L[k] = L[k] < p.L[k] ? L[k] : p.L[k];
            p.H[k] = H[k] > p.H[k] ? H[k] : p.H[k];
            p.degreepairs += (double)windowcount(ny, k, k) *
                             productpairs(nx, L[k - 1], H[k - 1], dg0, dg1, L[k], H[k]);
        }
    }
    double previous = 0;
    p.size[0] = 1;
    for (int32_t k = 1; k <= p.top; ++k) {
        p.size[k] = windowcount(nx, p.L[k], p.H[k]);
        const double nodes = (double)windowcount(ny, k, k);
        p.pairs += nodes * productpairs(nx, p.L[k - 1], p.H[k - 1], dg0, dg1, p.L[k], p.H[k]);
        const double level = nodes * (double)p.size[k] * (double)sizeof(double);
        if (previous + level > p.bytes) p.bytes = previous + level;
        previous = level;
    }
    return p;
}

// Level k (k >= 1) from level k-1, and the outer products of degree k of f
// when it adds anything. The parents walk the monomials of degree k-1; a
// parent Q lies in the lanes of its own parent (Q without its last
// position), whose first variable is that parent's last one: lane
// Q[k-2] - Q[k-3] of a block of ny - Q[k-3] lanes (one block of ny lanes
// at level 1, the single 1 at level 0). Q's children Q*g_v, v = Q[k-2]..ny-1,
// form the next block of level k, in lex order of degree k.
template <bool CPLX>
static void formlevel(const levelplan* p, int32_t k, const double* const* prev, double* const* cur,
                      const double* gr, const double* gi, int32_t ldg, const int32_t* set,
                      const double* fr, const double* fi, int32_t n, double* rr, double* ri) {
    const int32_t ny = p->ny, nx = p->nx;
    int32_t lo = 0, hi = -1;
    const bool adds = k >= p->df0 && degreeadds(k, p, &lo, &hi);
    const int32_t cnt = adds ? ntrmsum(nx, lo, hi) : 0;
    const ptrdiff_t skip = adds ? ntrmsum(nx, p->L[k], lo - 1) : 0;
    const ptrdiff_t fstart = adds ? (ptrdiff_t)ntrmsum(ny, p->df0, k - 1) * n : 0;
    const ptrdiff_t rstart = adds ? (ptrdiff_t)ntrmsum(nx, p->d0, lo - 1) * n : 0;
    const double* fcr = fr + fstart;
    const double* fci = CPLX ? fi + fstart : nullptr;
    const int32_t f0 = p->L[k - 1], f1 = p->H[k - 1];
    monom q;
    initmonom(&q, k - 1, ny);
    int32_t c = 0;
    int32_t blockfirst = 0;
    ptrdiff_t blockoff = 0, curoff = 0;
    for (bool first = true;; first = false) {
        if (k >= 3) {
            if (!first && c < k - 2) blockoff += (ptrdiff_t)(ny - blockfirst) * p->size[k - 1];
            blockfirst = q.vars[k - 3];
        }
        const int32_t lane = k >= 2 ? q.vars[k - 2] - blockfirst : 0;
        const int32_t stride = k >= 2 ? ny - blockfirst : 1;
        const int32_t v = k >= 2 ? q.vars[k - 2] : 0;
        const int32_t nl = ny - v;
        const double* Fr = prev[0] + blockoff + lane;
        double* dr = cur[0] + curoff;
        for (int32_t u = 0; u < nl; ++u) noteproduct(f0, f1, v + u, p->L[k], p->H[k]);
        if constexpr (CPLX) {
            const double* Fi = prev[1] + blockoff + lane;
            double* di = cur[1] + curoff;
            addscalarprodsetrowscomplex(Fr, Fi, f0, f1, stride, gr + v, gi + v, p->dg0, p->dg1, ldg,
                                        nx, dr, di, p->L[k], p->H[k], nl, nl, set, false);
            if (adds) {
                addoutercomplex(dr + skip * nl, di + skip * nl, nl, cnt, fcr, fci, n, rr + rstart,
                                ri + rstart);
                fci += (ptrdiff_t)nl * n;
            }
        } else {
            addscalarprodsetrows(Fr, f0, f1, stride, gr + v, p->dg0, p->dg1, ldg, nx, dr, p->L[k],
                                 p->H[k], nl, nl, set, false);
            if (adds) addouter(dr + skip * nl, nl, cnt, fcr, n, rr + rstart);
        }
        fcr += (ptrdiff_t)nl * n;
        curoff += (ptrdiff_t)nl * p->size[k];
        if (!nextmonom(&q, &c)) return;
    }
}

// The walk level by level over degrees 1..top of f (degree 0 of f goes
// first, through the walk of its own degree); each level is released once
// the next one is formed.
template <bool CPLX>
static void composelevels(const levelplan* p, const double* fr, const double* fi, const double* gr,
                          const double* gi, int32_t ldg, int32_t n, double* rr, double* ri,
                          const int32_t* set) {
    double one[2] = {1.0, 0.0};
    double* prev[2] = {one, one + 1};
    bool owned = false;
    for (int32_t k = 1; k <= p->top; ++k) {
        const int64_t count = windowcount(p->ny, k, k) * p->size[k];
        double* cur[2] = {allocbuffer(count), CPLX ? allocbuffer(count) : nullptr};
        formlevel<CPLX>(p, k, prev, cur, gr, gi, ldg, set, fr, fi, n, rr, ri);
        if (owned) {
            mxFree(prev[0]);
            if constexpr (CPLX) mxFree(prev[1]);
        }
        prev[0] = cur[0];
        prev[1] = cur[1];
        owned = true;
    }
    if (owned) {
        mxFree(prev[0]);
        if constexpr (CPLX) mxFree(prev[1]);
    }
}

// When the walk level by level pays. Its levels are fresh memory, touched
// once per call, and each product writes a region of its own, where the
// walk degree by degree reuses a few small buffers; so it must save a good
// part of the pairs: measured (work memory of the two levels in brackets),
// 4 variables, order 12, g with or without a constant term: 0.30x and 0.5x
// the time for 3.4 and 1.8 times fewer pairs (12 MB, 4.9 MB); 6 variables,
// order 6: about the same time for 1.8 times fewer (5.3 MB), 2.2 times
// slower for 1.2 times fewer (3.1 MB); order 8, 1.4 times slower for 1.3
// times fewer (26 MB). Up to LEVEL_WALK_BYTES it may pass the bound above.
constexpr double LEVEL_WALK_MINGAIN = 1.5;
constexpr int64_t LEVEL_WALK_BYTES = (int64_t)16 << 20;

// The position set for the walk level by level, when that walk fits the
// work memory bound (or LEVEL_WALK_BYTES) beside it and saves enough pairs;
// null otherwise.
template <bool CPLX>
static int32_t* levelset(const levelplan* p, int32_t ldg, int32_t n) {
    if (p->top < 2 || p->degreepairs < LEVEL_WALK_MINGAIN * p->pairs || p->dg0 > p->d1)
        return nullptr;
    const int32_t g1 = p->dg1 < p->d1 ? p->dg1 : p->d1;
    const int64_t parts = CPLX ? 2 : 1;
    const int64_t setsize = productpositionsetsize(0, p->d1 - p->dg0, p->dg0, g1, p->nx, p->d1);
    const int64_t bound =
        max64(WORK_MEMORY_FACTOR * parts *
                  operandbytes(p->df0, p->df1, p->dg0, p->dg1, p->nx, p->ny, ldg, n, p->d0, p->d1),
              LEVEL_WALK_BYTES);
    if ((double)parts * p->bytes >= (double)bound) return nullptr;
    const int64_t spare = bound - parts * (int64_t)p->bytes;
    int64_t products = 0;
    for (int32_t k = 1; k <= p->top; ++k) products += windowcount(p->ny, k, k);
    if (!positionsetpays(products, setsize, spare)) return nullptr;
    int32_t* set = (int32_t*)mxCalloc((size_t)setsize, sizeof(int32_t));
    fillproductpositionset(0, p->d1 - p->dg0, p->dg0, g1, p->nx, p->d1, set);
    return set;
}

template <bool CPLX>
static void composebody(const double* fr, const double* fi, int32_t df0, int32_t df1,
                        const double* gr, const double* gi, int32_t dg0, int32_t dg1, int32_t nx,
                        int32_t ny, int32_t ldg, int32_t n, double* rr, double* ri, int32_t d0,
                        int32_t d1) {
    if (n == 0) return;
    const levelplan plan = planlevels(df0, df1, dg0, dg1, nx, ny, d0, d1);
    if (int32_t* set = levelset<CPLX>(&plan, ldg, n)) {
        if (df0 == 0)
            composebody<CPLX>(fr, fi, 0, 0, gr, gi, dg0, dg1, nx, ny, ldg, n, rr, ri, d0, d1);
        composelevels<CPLX>(&plan, fr, fi, gr, gi, ldg, n, rr, ri, set);
        mxFree(set);
        return;
    }
    int64_t sizes[COMPOSE_NBUFS];
    double* Pr[COMPOSE_NBUFS];
    double* Pi[COMPOSE_NBUFS];
    composework work = makework<CPLX>(gr, gi, df0, df1, dg0, dg1, nx, ny, ldg, n, d0, d1, sizes);
    for (int32_t k = 0; k <= df1; ++k) {
        Pr[k] = allocbuffer(sizes[k]);
        Pi[k] = CPLX ? allocbuffer(sizes[k]) : nullptr;
    }
    for (int32_t i = df0; i <= df1; ++i) {
        int32_t lo, hi;
        if (!targetdegrees(i, dg0, dg1, d0, d1, &lo, &hi)) continue;
        ptrdiff_t fstart = (ptrdiff_t)ntrmsum(ny, df0, i - 1) * n;
        ptrdiff_t rstart = (ptrdiff_t)ntrmsum(nx, d0, lo - 1) * n;
        addcompbody<CPLX>(fr + fstart, CPLX ? fi + fstart : nullptr, i, gr, gi, dg0, dg1, nx, ny,
                          ldg, n, rr + rstart, CPLX ? ri + rstart : nullptr, lo, hi, Pr, Pi,
                          work.set ? &work : nullptr);
    }
    freework(&work, df1);
    for (int32_t k = 0; k <= df1; ++k) {
        mxFree(Pr[k]);
        if constexpr (CPLX) mxFree(Pi[k]);
    }
}

void compose(const double* f, int32_t df0, int32_t df1, const double* g, int32_t dg0, int32_t dg1,
             int32_t nx, int32_t ny, int32_t ldg, int32_t n, double* r, int32_t d0, int32_t d1) {
    composebody<false>(f, nullptr, df0, df1, g, nullptr, dg0, dg1, nx, ny, ldg, n, r, nullptr, d0,
                       d1);
}

void addcomph(const double* f, int32_t i, const double* g, int32_t dg0, int32_t dg1, int32_t nx,
              int32_t ny, int32_t ldg, int32_t n, double* r, int32_t lo, int32_t hi, double** P) {
    addcompbody<false>(f, nullptr, i, g, nullptr, dg0, dg1, nx, ny, ldg, n, r, nullptr, lo, hi, P,
                       nullptr, nullptr);
}

void composecomplex(const double* f_re, const double* f_im, int32_t df0, int32_t df1,
                    const double* g_re, const double* g_im, int32_t dg0, int32_t dg1, int32_t nx,
                    int32_t ny, int32_t ldg, int32_t n, double* r_re, double* r_im, int32_t d0,
                    int32_t d1) {
    composebody<true>(f_re, f_im, df0, df1, g_re, g_im, dg0, dg1, nx, ny, ldg, n, r_re, r_im, d0,
                      d1);
}

void addcomphcomplex(const double* f_re, const double* f_im, int32_t i, const double* g_re,
                     const double* g_im, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                     int32_t ldg, int32_t n, double* r_re, double* r_im, int32_t lo, int32_t hi,
                     double** P_re, double** P_im) {
    addcompbody<true>(f_re, f_im, i, g_re, g_im, dg0, dg1, nx, ny, ldg, n, r_re, r_im, lo, hi, P_re,
                      P_im, nullptr);
}
