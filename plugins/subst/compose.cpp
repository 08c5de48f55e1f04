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
#include "compose.h"
#include <cstring>
#include "counting.h"
#include "hostapi.h"
#include "monomial.h"
#include "products.h"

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

// Largest window count of each prefix length k = 0..df1 over the degrees of
// f that add anything; 0 where no such degree has k factors or more (which
// includes every k with k*dg0 > d1).
static void prefixsizes(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                        int32_t d0, int32_t d1, int64_t* sizes) {
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS];
    for (int32_t k = 0; k <= df1; ++k) sizes[k] = 0;
    for (int32_t i = df0; i <= df1; ++i) {
        int32_t lo, hi;
        if (!targetdegrees(i, dg0, dg1, d0, d1, &lo, &hi)) continue;
        if (ntrmsum(nx, lo, hi) == 0 || (ny == 0 && i > 0)) continue;
        degreewindows(i, lo, hi, dg0, dg1, L, H);
        for (int32_t k = 0; k <= i; ++k) {
            int64_t count = windowcount(nx, L[k], H[k]);
            if (count > sizes[k]) sizes[k] = count;
        }
    }
}

static double* allocbuffer(int64_t count) {
    if (count == 0) return nullptr;
    return (double*)mxCalloc((size_t)count, sizeof(double));
}

static void zerofill(double* p, int32_t count) {
    if (count > 0) std::memset(p, 0, (size_t)count * sizeof(double));
}

// Rows of r updated per sweep over its columns: a sweep keeps that many
// coefficients of f in registers and reuses each p[j] for all of them; the
// rows left over go in one narrower sweep.
constexpr int32_t OUTER_SWEEP = 4;
constexpr int32_t OUTER_SWEEP_COMPLEX = 2;

// Rows 0..W-1 of r (cnt columns, leading dimension n) += p[j] * f.
template <int32_t W>
static void addoutersweep(const double* p, int32_t cnt, const double* f, int32_t n, double* r) {
    double fw[W];
    for (int32_t w = 0; w < W; ++w) fw[w] = f[w];
    for (int32_t j = 0; j < cnt; ++j) {
        double pj = p[j];
        double* rj = r + (ptrdiff_t)j * n;
        for (int32_t w = 0; w < W; ++w) rj[w] = pj * fw[w] + rj[w];
    }
}

// r (cnt columns of n rows) += p[j] * fcol for every column j; each entry
// receives exactly one product, so the sweep order leaves the sums unchanged.
static void addouter(const double* p, int32_t cnt, const double* fcol, int32_t n, double* r) {
    int32_t row = 0;
    for (; row + OUTER_SWEEP <= n; row += OUTER_SWEEP)
        addoutersweep<OUTER_SWEEP>(p, cnt, fcol + row, n, r + row);
    int32_t rest = n - row;
    if (rest == 3) addoutersweep<3>(p, cnt, fcol + row, n, r + row);
    if (rest == 2) addoutersweep<2>(p, cnt, fcol + row, n, r + row);
    if (rest == 1) addoutersweep<1>(p, cnt, fcol + row, n, r + row);
}

template <int32_t W>
static void addoutersweepcomplex(const double* pr, const double* pi, int32_t cnt, const double* fr,
                                 const double* fi, int32_t n, double* rr, double* ri) {
    double frw[W], fiw[W];
    for (int32_t w = 0; w < W; ++w) {
        frw[w] = fr[w];
        fiw[w] = fi[w];
    }
    for (int32_t j = 0; j < cnt; ++j) {
        double prj = pr[j];
        double pij = pi[j];
        double* rrj = rr + (ptrdiff_t)j * n;
        double* rij = ri + (ptrdiff_t)j * n;
        for (int32_t w = 0; w < W; ++w) {
            rrj[w] = (prj * frw[w] + rrj[w]) - pij * fiw[w];
            rij[w] = (pij * frw[w] + rij[w]) + prj * fiw[w];
        }
    }
}

static void addoutercomplex(const double* pr, const double* pi, int32_t cnt, const double* fr,
                            const double* fi, int32_t n, double* rr, double* ri) {
    int32_t row = 0;
    for (; row + OUTER_SWEEP_COMPLEX <= n; row += OUTER_SWEEP_COMPLEX)
        addoutersweepcomplex<OUTER_SWEEP_COMPLEX>(pr, pi, cnt, fr + row, fi + row, n, rr + row,
                                                  ri + row);
    if (row < n) addoutersweepcomplex<1>(pr, pi, cnt, fr + row, fi + row, n, rr + row, ri + row);
}

// The walk over one degree i of f: g's rows, the windows of the prefixes,
// their counts and buffers (imaginary parts null in the real instance).
struct prefixwalk {
    const double* gr;
    const double* gi;
    int32_t dg0, dg1, nx, ldg;
    int32_t L[COMPOSE_NBUFS], H[COMPOSE_NBUFS], size[COMPOSE_NBUFS];
    double** Pr;
    double** Pi;
};

// P[k] = P[k-1] * g_v, cut to window k.
template <bool CPLX>
static void extendprefix(const prefixwalk* w, int32_t k, int32_t v) {
    double** Pr = w->Pr;
    zerofill(Pr[k], w->size[k]);
    if constexpr (CPLX) {
        double** Pi = w->Pi;
        zerofill(Pi[k], w->size[k]);
        addscalarprodcomplex(Pr[k - 1], Pi[k - 1], w->L[k - 1], w->H[k - 1], 1, w->gr + v,
                             w->gi + v, w->dg0, w->dg1, w->ldg, w->nx, Pr[k], Pi[k], w->L[k],
                             w->H[k], 1, false);
    } else {
        addscalarprod(Pr[k - 1], w->L[k - 1], w->H[k - 1], 1, w->gr + v, w->dg0, w->dg1, w->ldg,
                      w->nx, Pr[k], w->L[k], w->H[k], 1, false);
    }
}

// One body for both coefficient kinds: in the real instance the imaginary
// pointers are null and never read.
template <bool CPLX>
static void addcompbody(const double* fr, const double* fi, int32_t i, const double* gr,
                        const double* gi, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                        int32_t ldg, int32_t n, double* rr, double* ri, int32_t lo, int32_t hi,
                        double** Pr, double** Pi) {
    int32_t cnt = ntrmsum(nx, lo, hi);
    if (n == 0 || cnt == 0) return;
    monom m;
    if (!initmonom(&m, i, ny)) return;
    prefixwalk w = {gr, gi, dg0, dg1, nx, ldg, {}, {}, {}, Pr, Pi};
    degreewindows(i, lo, hi, dg0, dg1, w.L, w.H);
    for (int32_t k = 0; k <= i; ++k) w.size[k] = ntrmsum(nx, w.L[k], w.H[k]);
    Pr[0][0] = 1.0;
    if constexpr (CPLX) Pi[0][0] = 0.0;
    int32_t c = 0;
    do {
        for (int32_t k = c + 1; k <= i; ++k) extendprefix<CPLX>(&w, k, m.vars[k - 1]);
        if constexpr (CPLX) {
            addoutercomplex(Pr[i], Pi[i], cnt, fr, fi, n, rr, ri);
            fi += n;
        } else {
            addouter(Pr[i], cnt, fr, n, rr);
        }
        fr += n;
    } while (nextmonom(&m, &c));
}

template <bool CPLX>
static void composebody(const double* fr, const double* fi, int32_t df0, int32_t df1,
                        const double* gr, const double* gi, int32_t dg0, int32_t dg1, int32_t nx,
                        int32_t ny, int32_t ldg, int32_t n, double* rr, double* ri, int32_t d0,
                        int32_t d1) {
    if (n == 0) return;
    int64_t sizes[COMPOSE_NBUFS];
    double* Pr[COMPOSE_NBUFS];
    double* Pi[COMPOSE_NBUFS];
    prefixsizes(df0, df1, dg0, dg1, nx, ny, d0, d1, sizes);
    for (int32_t k = 0; k <= df1; ++k) {
        Pr[k] = allocbuffer(sizes[k]);
        Pi[k] = CPLX ? allocbuffer(sizes[k]) : nullptr;
    }
    for (int32_t i = df0; i <= df1; ++i) {
        int32_t lo, hi;
        if (!targetdegrees(i, dg0, dg1, d0, d1, &lo, &hi)) continue;
        ptrdiff_t fstart = (ptrdiff_t)ntrmsum(ny, df0, i - 1) * n;
        ptrdiff_t rstart = (ptrdiff_t)ntrmsum(nx, d0, lo - 1) * n;
        if constexpr (CPLX) {
            addcomphcomplex(fr + fstart, fi + fstart, i, gr, gi, dg0, dg1, nx, ny, ldg, n,
                            rr + rstart, ri + rstart, lo, hi, Pr, Pi);
        } else {
            addcomph(fr + fstart, i, gr, dg0, dg1, nx, ny, ldg, n, rr + rstart, lo, hi, Pr);
        }
    }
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
                       nullptr);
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
                      P_im);
}
