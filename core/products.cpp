// Truncated products of polynomials in lex order.
//
// Index of a product. With S_u = e_0 + ... + e_u the prefix sums of the
// exponents of a monomial of degree D in n variables, its lex index is
//     sum over u = 0..n-2 of T_u[S_u],  T_u[x] = ntrm(n - u, D - 1 - x):
// the u-th term counts the later monomials that agree on e_0..e_{u-1} and
// carry a smaller e_u. The prefix sums of A*B are those of A plus those of B.
//
// The pair walk keeps the product's index by increments. When B steps in lex
// order, its last m+1 positions go from (v-1, n-1, ..., n-1) to (v, ..., v):
// S_{v-1} of B drops by one and S_u for u >= v rises to j, nothing else
// changes, so the change of the index depends on A, m and v only. Per A the
// walk fills one table of j*(n-1) changes; the sequence of B's steps (m, v)
// is the same for every A and is listed once per call. Each pair then costs
// one table lookup and one addition, with no data-dependent branch.
//
// Every pair is visited with A in lex order (outer) and B in lex order
// (inner), and for each result coefficient the contributions arrive in the
// order of the degree loop: result degree, first-factor degree ascending, A
// ascending, B ascending. Each contribution is one product followed by one
// addition; contraction into fused multiply-adds would change the doubles.
#include "products.h"
#include <cstddef>
#include <cstring>
#include <type_traits>
#include "counting.h"
#include "monomial.h"

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace {

template <bool Subtract>
inline double accumulate(double h, double f, double g) {
    if (Subtract) return h - f * g;
    return f * g + h;
}

// ---------------------------------------------------------------------------
// The pair walks. A visitor receives runs of pairs: run(iA, ib0, idx, cnt,
// step) stands for the pairs (A, B) with A at index iA and B at ib0 + t,
// t = 0..cnt-1; the first product lies at idx within degree i + j, and each
// next one step(t) further. It returns the index of the last product.

struct unitsteps {
    int32_t operator()(int32_t) const { return 1; }
};

struct codedsteps {
    const int32_t* delta;  // index change of each step code, for one A
    const uint16_t* code;  // code[t]: the step into the run's pair t
    int32_t operator()(int32_t t) const { return delta[code[t]]; }
};

// The list walk: the product's variable list P is updated in place as B
// advances (a shift of the run of larger values, then a fill), each write of
// a position correcting the index by the change of its term of lexindex.
inline int32_t rewrite(int32_t* P, int32_t t, int32_t value, int32_t n, int32_t D) {
    int32_t old = P[t];
    P[t] = value;
    return ntrm(n - old - 1, D - t) - ntrm(n - value - 1, D - t);
}

// B's positions from j-1-m on moved from (v-1, n-1, ..., n-1) to (v, ..., v):
// one v-1 and m copies of n-1 in P become m+1 copies of v.
int32_t shiftandfill(int32_t* P, int32_t D, int32_t n, int32_t v, int32_t m) {
    int32_t delta = 0;
    int32_t w = D - 1;
    if (m == 0) {
        while (P[w] >= v) --w;
    } else if (P[D - 1 - m] >= v) {
        int32_t s = D - 1;
        for (;;) {
            delta += rewrite(P, s, P[s - m], n, D);
            if (P[s - m - 1] < v) break;
            --s;
        }
        w = s - 1;
    }
    for (int32_t t = w; t >= w - m; --t) delta += rewrite(P, t, v, n, D);
    return delta;
}

// The row start: x_0^j * A has A's index, since every list of degree D
// before it starts with j zeros too.
inline void rowstart(int32_t* P, const monom* A, int32_t j) {
    for (int32_t t = 0; t < j; ++t) P[t] = 0;
    for (int32_t t = 0; t < A->deg; ++t) P[j + t] = A->vars[t];
}

template <class V>
void listwalk(int32_t i, int32_t j, int32_t n, V& visit) {
    monom A, B;
    if (!initmonom(&A, i, n) || !initmonom(&B, j, n)) return;
    int32_t P[MONOM_MAXDEG];
    const int32_t D = i + j;
    for (;;) {
        rowstart(P, &A, j);
        int32_t idx = A.index;
        int32_t e = 0;
        for (;;) {
            visit.run(A.index, B.index, idx, 1, unitsteps{});
            if (!nextmonom(&B, &e)) break;
            idx += shiftandfill(P, D, n, B.vars[e], j - 1 - e);
        }
        if (!nextmonom(&A, nullptr)) return;
        initmonom(&B, j, n);
    }
}

// ---------------------------------------------------------------------------
// The step walk (n <= PRODUCT_MAXVARS).

// Steps listed at most: monomials of the walk over B's last positions.
constexpr int32_t STEP_CAPACITY = 8192;

// ntrm(n, d) exactly, or INT32_MAX + 1 when it does not fit in 32 bits;
// C(n-1+k, k) = C(n-2+k, k-1) (n-1+k) / k keeps every partial value exact.
constexpr int64_t fullcount(int64_t n, int64_t d) {
    int64_t c = 1;
    for (int64_t k = 1; k <= d; ++k) {
        c = c * (n - 1 + k) / k;
        if (c > INT32_MAX) return (int64_t)INT32_MAX + 1;
    }
    return c;
}

// The largest (n-1)*(d+extra) over n <= PRODUCT_MAXVARS and d <= MONOM_MAXDEG
// with ntrm(n, d) in 32 bits: a degree block of a larger count cannot be
// addressed, so no call needs more.
constexpr int32_t largestcells(int32_t extra) {
    int32_t most = 0;
    for (int32_t n = 1; n <= PRODUCT_MAXVARS; ++n)
        for (int32_t d = 0; d <= MONOM_MAXDEG && fullcount(n, d) <= INT32_MAX; ++d)
            if ((n - 1) * (d + extra) > most) most = (n - 1) * (d + extra);
    return most;
}

// Index changes of one A: m = 0..j-1, v = 1..n-1 (ntrm(n, j) monomials in g).
constexpr int32_t DELTA_CAPACITY = largestcells(0);

// Count rows T_u[x], u = 0..n-2, x = 0..D (ntrm(n, D) monomials in h).
constexpr int32_t COUNTROWS_CAPACITY = largestcells(1);

// Code of the step that sets the last m+1 positions of B to v.
inline uint16_t stepcode(int32_t m, int32_t v, int32_t n) {
    return (uint16_t)(m * (n - 1) + v - 1);
}

// steps[1..ntrm(n,d)-1]: the steps of the lex walk over degree d, steps[t]
// leading into monomial t. The walk of degree d is, for each first value c,
// the walk of degree d-1 from x_c^{d-1} on behind x_c, led in by the step of
// position 0 to c when c > 0; a step's code counts its position from the
// list's end, so the walk of degree d-1 is the first part of that of degree d
// and each later part copies one of its tails.
void liststeps(int32_t d, int32_t n, uint16_t* steps) {
    int32_t count = 1;  // ntrm(n, degree built so far)
    for (int32_t deg = 1; deg <= d; ++deg) {
        const int32_t prev = count;
        for (int32_t c = 1; c < n; ++c) {
            steps[count++] = stepcode(deg - 1, c, n);
            const int32_t from = prev - ntrm(n - c, deg - 1) + 1;
            if (from < prev) memcpy(steps + count, steps + from, (size_t)(prev - from) * 2);
            count += prev - from;
        }
    }
}

// delta[stepcode(m, v, n)] for one A with prefix sums alpha; R[u] becomes
// count row u shifted by S_u of A. The step sets B's positions l-1..j-1
// (l = j - m) to v: S_{v-1} of B drops from l to l-1 and S_u, u >= v, rises
// from l to j (for m = 0 it stays j).
inline void fillsteps(const int32_t** R, const int32_t* rows, int32_t rowlength,
                      const int32_t* alpha, int32_t j, int32_t n, int32_t* delta) {
    for (int32_t u = 0; u + 1 < n; ++u) R[u] = rows + u * rowlength + alpha[u];
    for (int32_t v = 1; v < n; ++v) delta[v - 1] = R[v - 1][j - 1] - R[v - 1][j];
    for (int32_t l = 1; l < j; ++l) {
        int32_t* dl = delta + (j - l) * (n - 1);
        int32_t later = 0;
        dl[n - 2] = R[n - 2][l - 1] - R[n - 2][l];
        for (int32_t v = n - 2; v >= 1; --v) {
            later += R[v][j] - R[v][l];
            dl[v - 1] = R[v - 1][l - 1] - R[v - 1][l] + later;
        }
    }
}

// Steps A (degree i >= 1, not x_{n-1}^i) to its lex successor through its
// prefix sums alpha[0..n-2] alone. The last position below n-1 is
// k = S_{n-2} - 1, and it holds c = #{u <= n-2 : S_u <= k}; the step sets
// positions k..i-1 to c+1, so S_c becomes k and S_u, u > c, becomes i.
// Loops of fixed length without branches, as the step is unpredictable.
inline void stepprefixsums(int32_t* alpha, int32_t nsums, int32_t i) {
    const int32_t k = alpha[nsums - 1] - 1;
    int32_t c = 0;
    for (int32_t u = 0; u < nsums; ++u) c += alpha[u] <= k;
    for (int32_t u = 0; u < nsums; ++u) {
        const int32_t kept = u == c ? k : alpha[u];
        alpha[u] = u > c ? i : kept;
    }
}

template <class V>
void stepwalk(int32_t i, int32_t j, int32_t n, V& visit) {
    const int32_t D = i + j;
    const int32_t nrows = n - 1;
    int32_t rows[COUNTROWS_CAPACITY];
    for (int32_t u = 0; u < nrows; ++u)
        for (int32_t x = 0; x <= D; ++x) rows[u * (D + 1) + x] = ntrm(n - u, D - 1 - x);
    // B's walk: an outer walk over its first q positions, and after each outer
    // step the listed walk over the other jin positions from x_c^jin on, c
    // being the outer list's last value.
    int32_t q = 0;
    while (fullcount(n, j - q) > STEP_CAPACITY) ++q;
    const int32_t jin = j - q;
    const int32_t nin = ntrm(n, jin);
    uint16_t steps[STEP_CAPACITY];
    liststeps(jin, n, steps);
    int32_t tail[PRODUCT_MAXVARS];  // index of x_c^jin in the listed walk
    for (int32_t c = 0; c < n; ++c) tail[c] = nin - ntrm(n - c, jin);

    // A starts at x_0^i, every prefix sum i. The changes of A+1 are filled
    // before A's pairs run: reading a table right after writing it roughly
    // doubled the time per pair (the loads wait on the stores in flight).
    int32_t alpha[PRODUCT_MAXVARS];
    for (int32_t u = 0; u < nrows; ++u) alpha[u] = i;
    const int32_t* R[PRODUCT_MAXVARS];
    int32_t tables[2][DELTA_CAPACITY];
    const int32_t na = ntrm(n, i);
    fillsteps(R, rows, D + 1, alpha, j, n, tables[0]);
    monom P;
    for (int32_t iA = 0; iA < na; ++iA) {
        const int32_t* delta = tables[iA & 1];
        if (iA + 1 < na) {
            stepprefixsums(alpha, nrows, i);
            fillsteps(R, rows, D + 1, alpha, j, n, tables[(iA + 1) & 1]);
        }
        if (q == 0) {
            visit.run(iA, 0, iA, nin, codedsteps{delta, steps});
            continue;
        }
        int32_t idx = iA;
        int32_t ib = 0;
        int32_t e = 0;
        initmonom(&P, q, n);
        do {
            if (ib > 0) idx += delta[stepcode(j - 1 - e, P.vars[e], n)];
            const int32_t first = tail[P.vars[q - 1]];
            idx = visit.run(iA, ib, idx, nin - first, codedsteps{delta, steps + first});
            ib += nin - first;
        } while (nextmonom(&P, &e));
    }
}

// All pairs of degrees i and j in n variables.
template <class V>
void walkpairs(int32_t i, int32_t j, int32_t n, V& visit) {
    if (n == 0) {
        if (i == 0 && j == 0) visit.run(0, 0, 0, 1, unitsteps{});
        return;
    }
    if (n > PRODUCT_MAXVARS) {
        listwalk(i, j, n, visit);
        return;
    }
    if (n == 1) {
        visit.run(0, 0, 0, 1, unitsteps{});
        return;
    }
    if (i == 0) {
        visit.run(0, 0, 0, ntrm(n, j), unitsteps{});
        return;
    }
    if (j == 0 || n == 2) {
        // The product of A with x_0^{j-t} x_1^t lies t places after A.
        const int32_t na = ntrm(n, i);
        const int32_t nb = ntrm(n, j);
        for (int32_t a = 0; a < na; ++a) visit.run(a, 0, a, nb, unitsteps{});
        return;
    }
    stepwalk(i, j, n, visit);
}

// ---------------------------------------------------------------------------
// Visitors: what one run of pairs does.

template <bool Subtract>
struct scalarvisit {
    const double* f;
    ptrdiff_t sf;
    const double* g;
    ptrdiff_t sg;
    double* h;
    ptrdiff_t sh;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double fa = f[sf * iA];
        const double* gb = g + sg * ib0;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            double* ht = h + sh * idx;
            *ht = accumulate<Subtract>(*ht, fa, gb[sg * t]);
        }
        return idx;
    }
};

template <bool Subtract>
inline void complexaccumulate(double* hr, double* hi, double fr, double fi, double gr, double gi) {
    const double re = fr * gr - fi * gi;
    const double im = fr * gi + fi * gr;
    if (Subtract) {
        *hr = *hr - re;
        *hi = *hi - im;
    } else {
        *hr = re + *hr;
        *hi = im + *hi;
    }
}

template <bool Subtract>
struct scalarvisitcomplex {
    const double* fr;
    const double* fi;
    ptrdiff_t sf;
    const double* gr;
    const double* gi;
    ptrdiff_t sg;
    double* hr;
    double* hi;
    ptrdiff_t sh;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double far = fr[sf * iA];
        const double fai = fi[sf * iA];
        const ptrdiff_t gb = sg * ib0;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            const ptrdiff_t ho = sh * idx;
            const ptrdiff_t go = gb + sg * t;
            complexaccumulate<Subtract>(hr + ho, hi + ho, far, fai, gr[go], gi[go]);
        }
        return idx;
    }
};

// C += A*B entry by entry: each entry of C takes its q contributions in b
// order, as in the loop nest a, b, c; only the interleaving of independent
// entries differs. C must not overlap A or B.
template <bool Subtract>
inline void matmulttemplate(const double* A, const double* B, int32_t p, int32_t q, int32_t r,
                            double* C) {
    for (int32_t a = 0; a < p; ++a) {
        const double* Aa = A + (ptrdiff_t)a * q;
        double* Ca = C + (ptrdiff_t)a * r;
        for (int32_t c = 0; c < r; ++c) {
            double s = Ca[c];
            for (int32_t b = 0; b < q; ++b)
                s = accumulate<Subtract>(s, Aa[b], B[(ptrdiff_t)b * r + c]);
            Ca[c] = s;
        }
    }
}

template <bool Subtract>
inline void matmultcomplextemplate(const double* Ar, const double* Ai, const double* Br,
                                   const double* Bi, int32_t p, int32_t q, int32_t r, double* Cr,
                                   double* Ci) {
    for (int32_t a = 0; a < p; ++a) {
        const ptrdiff_t ao = (ptrdiff_t)a * q;
        const ptrdiff_t co = (ptrdiff_t)a * r;
        for (int32_t c = 0; c < r; ++c) {
            double sr = Cr[co + c];
            double si = Ci[co + c];
            for (int32_t b = 0; b < q; ++b) {
                const ptrdiff_t bo = (ptrdiff_t)b * r + c;
                complexaccumulate<Subtract>(&sr, &si, Ar[ao + b], Ai[ao + b], Br[bo], Bi[bo]);
            }
            Cr[co + c] = sr;
            Ci[co + c] = si;
        }
    }
}

struct blockshape {
    int32_t p, q, r;
    ptrdiff_t pq, qr, pr;
};

inline blockshape makeshape(int32_t p, int32_t q, int32_t r) {
    return {p, q, r, (ptrdiff_t)p * q, (ptrdiff_t)q * r, (ptrdiff_t)p * r};
}

inline bool emptyshape(int32_t p, int32_t q, int32_t r) {
    return p <= 0 || q <= 0 || r <= 0;
}

template <bool Subtract>
struct matrixvisit {
    const double* F;
    const double* G;
    double* H;
    blockshape s;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double* Fa = F + s.pq * iA;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            matmulttemplate<Subtract>(Fa, G + s.qr * (ib0 + t), s.p, s.q, s.r, H + s.pr * idx);
        }
        return idx;
    }
};

template <bool Subtract>
struct matrixvisitcomplex {
    const double* Fr;
    const double* Fi;
    const double* Gr;
    const double* Gi;
    double* Hr;
    double* Hi;
    blockshape s;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const ptrdiff_t fo = s.pq * iA;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            const ptrdiff_t go = s.qr * (ib0 + t);
            const ptrdiff_t ho = s.pr * idx;
            matmultcomplextemplate<Subtract>(Fr + fo, Fi + fo, Gr + go, Gi + go, s.p, s.q, s.r,
                                             Hr + ho, Hi + ho);
        }
        return idx;
    }
};

// Writes the product positions in visiting order, offset by base.
struct positionvisit {
    int32_t* next;
    int32_t base;
    template <class Step>
    int32_t run(int32_t, int32_t, int32_t idx, int32_t cnt, Step step) {
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            next[t] = base + idx;
        }
        next += cnt;
        return idx;
    }
};

// ---------------------------------------------------------------------------
// The degree loop: fn(i, j, fpos, gpos, hpos) for every degree pair whose
// product degree k lies in h0..h1, k ascending, then i ascending; positions
// count monomials from each operand's lowest degree.
template <class Fn>
void fordegreepairs(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0,
                    int32_t h1, Fn&& fn) {
    ptrdiff_t hpos = 0;
    for (int32_t k = h0; k <= h1; ++k) {
        ptrdiff_t fpos = 0;
        for (int32_t i = f0; i <= f1; ++i) {
            const int32_t j = k - i;
            if (g0 <= j && j <= g1) fn(i, j, fpos, (ptrdiff_t)ntrmsum(n, g0, j - 1), hpos);
            fpos += ntrm(n, i);
        }
        hpos += ntrm(n, k);
    }
}

template <bool Subtract>
void scalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                 int32_t n, double* h, int32_t sh) {
    scalarvisit<Subtract> v{f, sf, g, sg, h, sh};
    walkpairs(i, j, n, v);
}

template <bool Subtract>
void scalarprodhcomplex(const double* fr, const double* fi, int32_t i, int32_t sf, const double* gr,
                        const double* gi, int32_t j, int32_t sg, int32_t n, double* hr, double* hi,
                        int32_t sh) {
    scalarvisitcomplex<Subtract> v{fr, fi, sf, gr, gi, sg, hr, hi, sh};
    walkpairs(i, j, n, v);
}

// A 1 x 1 block product is the scalar multiply-add: the same doubles.
inline bool scalarshape(int32_t p, int32_t q, int32_t r) {
    return p == 1 && q == 1 && r == 1;
}

template <bool Subtract>
void matprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
              int32_t q, int32_t r, double* H) {
    if (emptyshape(p, q, r)) return;
    if (scalarshape(p, q, r)) return scalarprodh<Subtract>(F, i, 1, G, j, 1, n, H, 1);
    matrixvisit<Subtract> v{F, G, H, makeshape(p, q, r)};
    walkpairs(i, j, n, v);
}

template <bool Subtract>
void matprodhcomplex(const double* Fr, const double* Fi, int32_t i, const double* Gr,
                     const double* Gi, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                     double* Hr, double* Hi) {
    if (emptyshape(p, q, r)) return;
    if (scalarshape(p, q, r))
        return scalarprodhcomplex<Subtract>(Fr, Fi, i, 1, Gr, Gi, j, 1, n, Hr, Hi, 1);
    matrixvisitcomplex<Subtract> v{Fr, Fi, Gr, Gi, Hr, Hi, makeshape(p, q, r)};
    walkpairs(i, j, n, v);
}

// ---------------------------------------------------------------------------
// Table loops: the pairs of one degree pair in visiting order, each product
// position read from the plan.

template <bool Subtract>
const int32_t* scalarplanpair(const double* f, ptrdiff_t sf, int32_t na, const double* g,
                              ptrdiff_t sg, int32_t nb, double* h, ptrdiff_t sh,
                              const int32_t* pos) {
    for (int32_t a = 0; a < na; ++a) {
        const double fa = f[sf * a];
        for (int32_t b = 0; b < nb; ++b) {
            double* ht = h + sh * pos[b];
            *ht = accumulate<Subtract>(*ht, fa, g[sg * b]);
        }
        pos += nb;
    }
    return pos;
}

template <bool Subtract>
const int32_t* scalarplanpaircomplex(const double* fr, const double* fi, ptrdiff_t sf, int32_t na,
                                     const double* gr, const double* gi, ptrdiff_t sg, int32_t nb,
                                     double* hr, double* hi, ptrdiff_t sh, const int32_t* pos) {
    for (int32_t a = 0; a < na; ++a) {
        const double far = fr[sf * a];
        const double fai = fi[sf * a];
        for (int32_t b = 0; b < nb; ++b) {
            const ptrdiff_t ho = sh * pos[b];
            complexaccumulate<Subtract>(hr + ho, hi + ho, far, fai, gr[sg * b], gi[sg * b]);
        }
        pos += nb;
    }
    return pos;
}

template <bool Subtract>
const int32_t* matrixplanpair(const double* F, int32_t na, const double* G, int32_t nb, double* H,
                              const blockshape& s, const int32_t* pos) {
    for (int32_t a = 0; a < na; ++a) {
        const double* Fa = F + s.pq * a;
        for (int32_t b = 0; b < nb; ++b)
            matmulttemplate<Subtract>(Fa, G + s.qr * b, s.p, s.q, s.r, H + s.pr * pos[b]);
        pos += nb;
    }
    return pos;
}

template <bool Subtract>
void scalarplan(const double* f, int32_t f0, int32_t f1, ptrdiff_t sf, const double* g, int32_t g0,
                int32_t g1, ptrdiff_t sg, int32_t n, double* h, int32_t h0, int32_t h1,
                ptrdiff_t sh, const int32_t* plan) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t) {
                       plan = scalarplanpair<Subtract>(f + sf * fpos, sf, ntrm(n, i), g + sg * gpos,
                                                       sg, ntrm(n, j), h, sh, plan);
                   });
}

template <bool Subtract>
void scalarplancomplex(const double* fr, const double* fi, int32_t f0, int32_t f1, ptrdiff_t sf,
                       const double* gr, const double* gi, int32_t g0, int32_t g1, ptrdiff_t sg,
                       int32_t n, double* hr, double* hi, int32_t h0, int32_t h1, ptrdiff_t sh,
                       const int32_t* plan) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t) {
                       const ptrdiff_t fo = sf * fpos;
                       const ptrdiff_t go = sg * gpos;
                       plan = scalarplanpaircomplex<Subtract>(fr + fo, fi + fo, sf, ntrm(n, i),
                                                              gr + go, gi + go, sg, ntrm(n, j), hr,
                                                              hi, sh, plan);
                   });
}

template <bool Subtract>
void matrixplan(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0, int32_t g1,
                int32_t n, const blockshape& s, double* H, int32_t h0, int32_t h1,
                const int32_t* plan) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t) {
                       plan = matrixplanpair<Subtract>(F + s.pq * fpos, ntrm(n, i), G + s.qr * gpos,
                                                       ntrm(n, j), H, s, plan);
                   });
}

}  // namespace

// ---------------------------------------------------------------------------

void matmult(const double* A, const double* B, int32_t p, int32_t q, int32_t r, double* C,
             bool subtract) {
    if (subtract)
        matmulttemplate<true>(A, B, p, q, r, C);
    else
        matmulttemplate<false>(A, B, p, q, r, C);
}

void addscalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                    int32_t n, double* h, int32_t sh, bool subtract) {
    if (subtract)
        scalarprodh<true>(f, i, sf, g, j, sg, n, h, sh);
    else
        scalarprodh<false>(f, i, sf, g, j, sg, n, h, sh);
}

void addscalarprod(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g, int32_t g0,
                   int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0, int32_t h1, int32_t sh,
                   bool subtract) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       addscalarprodh(f + sf * fpos, i, sf, g + sg * gpos, j, sg, n, h + sh * hpos,
                                      sh, subtract);
                   });
}

void addmatprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
                 int32_t q, int32_t r, double* H, bool subtract) {
    if (subtract)
        matprodh<true>(F, i, G, j, n, p, q, r, H);
    else
        matprodh<false>(F, i, G, j, n, p, q, r, H);
}

void addmatprod(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0, int32_t g1,
                int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0, int32_t h1,
                bool subtract) {
    if (emptyshape(p, q, r)) return;
    const blockshape s = makeshape(p, q, r);
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       addmatprodh(F + s.pq * fpos, i, G + s.qr * gpos, j, n, p, q, r,
                                   H + s.pr * hpos, subtract);
                   });
}

void matmultcomplex(const double* A_re, const double* A_im, const double* B_re, const double* B_im,
                    int32_t p, int32_t q, int32_t r, double* C_re, double* C_im, bool subtract) {
    if (subtract)
        matmultcomplextemplate<true>(A_re, A_im, B_re, B_im, p, q, r, C_re, C_im);
    else
        matmultcomplextemplate<false>(A_re, A_im, B_re, B_im, p, q, r, C_re, C_im);
}

void addscalarprodhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t sf,
                           const double* g_re, const double* g_im, int32_t j, int32_t sg, int32_t n,
                           double* h_re, double* h_im, int32_t sh, bool subtract) {
    if (subtract)
        scalarprodhcomplex<true>(f_re, f_im, i, sf, g_re, g_im, j, sg, n, h_re, h_im, sh);
    else
        scalarprodhcomplex<false>(f_re, f_im, i, sf, g_re, g_im, j, sg, n, h_re, h_im, sh);
}

void addscalarprodcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                          int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                          int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im, int32_t h0,
                          int32_t h1, int32_t sh, bool subtract) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       const ptrdiff_t fo = sf * fpos;
                       const ptrdiff_t go = sg * gpos;
                       const ptrdiff_t ho = sh * hpos;
                       addscalarprodhcomplex(f_re + fo, f_im + fo, i, sf, g_re + go, g_im + go, j,
                                             sg, n, h_re + ho, h_im + ho, sh, subtract);
                   });
}

void addmatprodhcomplex(const double* F_re, const double* F_im, int32_t i, const double* G_re,
                        const double* G_im, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                        double* H_re, double* H_im, bool subtract) {
    if (subtract)
        matprodhcomplex<true>(F_re, F_im, i, G_re, G_im, j, n, p, q, r, H_re, H_im);
    else
        matprodhcomplex<false>(F_re, F_im, i, G_re, G_im, j, n, p, q, r, H_re, H_im);
}

void addmatprodcomplex(const double* F_re, const double* F_im, int32_t f0, int32_t f1,
                       const double* G_re, const double* G_im, int32_t g0, int32_t g1, int32_t n,
                       int32_t p, int32_t q, int32_t r, double* H_re, double* H_im, int32_t h0,
                       int32_t h1, bool subtract) {
    if (emptyshape(p, q, r)) return;
    const blockshape s = makeshape(p, q, r);
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       const ptrdiff_t fo = s.pq * fpos;
                       const ptrdiff_t go = s.qr * gpos;
                       const ptrdiff_t ho = s.pr * hpos;
                       addmatprodhcomplex(F_re + fo, F_im + fo, i, G_re + go, G_im + go, j, n, p, q,
                                          r, H_re + ho, H_im + ho, subtract);
                   });
}

// ---------------------------------------------------------------------------

void fillproductpositions(int32_t i, int32_t j, int32_t n, int32_t* pos) {
    positionvisit v{pos, 0};
    walkpairs(i, j, n, v);
}

void fillproductpositionslist(int32_t i, int32_t j, int32_t n, int32_t* pos) {
    positionvisit v{pos, 0};
    listwalk(i, j, n, v);
}

int64_t productplansize(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0,
                        int32_t h1) {
    int64_t size = 0;
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t, ptrdiff_t, ptrdiff_t) {
                       size += (int64_t)ntrm(n, i) * ntrm(n, j);
                   });
    return size;
}

void fillproductplan(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0,
                     int32_t h1, int32_t* plan) {
    positionvisit v{plan, 0};
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t, ptrdiff_t, ptrdiff_t hpos) {
                       v.base = (int32_t)hpos;
                       walkpairs(i, j, n, v);
                   });
}

void addscalarprodplan(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                       int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                       int32_t h1, int32_t sh, const int32_t* plan, bool subtract) {
    if (subtract)
        scalarplan<true>(f, f0, f1, sf, g, g0, g1, sg, n, h, h0, h1, sh, plan);
    else
        scalarplan<false>(f, f0, f1, sf, g, g0, g1, sg, n, h, h0, h1, sh, plan);
}

void addscalarprodplancomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                              int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                              int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                              int32_t h0, int32_t h1, int32_t sh, const int32_t* plan,
                              bool subtract) {
    if (subtract)
        scalarplancomplex<true>(f_re, f_im, f0, f1, sf, g_re, g_im, g0, g1, sg, n, h_re, h_im, h0,
                                h1, sh, plan);
    else
        scalarplancomplex<false>(f_re, f_im, f0, f1, sf, g_re, g_im, g0, g1, sg, n, h_re, h_im, h0,
                                 h1, sh, plan);
}

void addmatprodplan(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0,
                    int32_t g1, int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0,
                    int32_t h1, const int32_t* plan, bool subtract) {
    if (emptyshape(p, q, r)) return;
    if (scalarshape(p, q, r))
        return addscalarprodplan(F, f0, f1, 1, G, g0, g1, 1, n, H, h0, h1, 1, plan, subtract);
    const blockshape s = makeshape(p, q, r);
    if (subtract)
        matrixplan<true>(F, f0, f1, G, g0, g1, n, s, H, h0, h1, plan);
    else
        matrixplan<false>(F, f0, f1, G, g0, g1, n, s, H, h0, h1, plan);
}

// ---------------------------------------------------------------------------
// Position sets. Header: n, f0, f1, g0, g1, hmax, the entry width, then one
// entry per degree pair (i - f0) * (g1 - g0 + 1) + (j - g0): the start of the
// pair's table, counted in table entries from the end of the header, or -1
// for a pair without one (positions iA + iB, or a pair beyond hmax that no
// loop may ask for). When no degree block up to hmax has more than 65536
// monomials the tables hold 16-bit entries: half the memory, and twice the
// tables in each cache level.

namespace {

enum setfield { SET_N, SET_F0, SET_F1, SET_G0, SET_G1, SET_HMAX, SET_NARROW, SET_HEADER };

constexpr int32_t NARROW_POSITIONS = 65536;
constexpr int32_t NO_TABLE = -1;

// A 16-bit position within the caller's int32_t array: may_alias keeps the
// accesses defined whatever type the caller gave the storage.
typedef uint16_t __attribute__((__may_alias__)) position16;

inline bool positionsbysum(int32_t i, int32_t j, int32_t n) {
    return i == 0 || j == 0 || n <= 2;
}

inline bool narrowpositions(int32_t n, int32_t hmax) {
    return ntrmsum(n, hmax, hmax) <= NARROW_POSITIONS && ntrmsum(n, hmax, hmax) >= 0;
}

inline int64_t setpairs(int32_t f0, int32_t f1, int32_t g0, int32_t g1) {
    if (f1 < f0 || g1 < g0) return 0;
    return (int64_t)(f1 - f0 + 1) * (g1 - g0 + 1);
}

// Calls fn(i, j, entries) for each degree pair of the set that holds a
// table, in the order the tables are stored: i ascending, then j ascending.
template <class Fn>
void forsettables(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t hmax,
                  Fn&& fn) {
    for (int32_t i = f0; i <= f1; ++i)
        for (int32_t j = g0; j <= g1 && (int64_t)i + j <= hmax; ++j)
            if (!positionsbysum(i, j, n)) fn(i, j, (int64_t)ntrm(n, i) * ntrm(n, j));
}

// Writes the product positions in visiting order as 16-bit entries.
struct narrowpositionvisit {
    position16* next;
    template <class Step>
    int32_t run(int32_t, int32_t, int32_t idx, int32_t cnt, Step step) {
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            next[t] = (position16)idx;
        }
        next += cnt;
        return idx;
    }
};

inline ptrdiff_t settablestart(const int32_t* set, int32_t i, int32_t j) {
    const int32_t width = set[SET_G1] - set[SET_G0] + 1;
    return set[SET_HEADER + (ptrdiff_t)(i - set[SET_F0]) * width + (j - set[SET_G0])];
}

inline const void* settables(const int32_t* set) {
    return set + SET_HEADER + setpairs(set[SET_F0], set[SET_F1], set[SET_G0], set[SET_G1]);
}

// The table of degree pair (i, j) with entries of type T, or null when its
// positions are iA + iB.
template <class T>
inline const T* settable(const int32_t* set, int32_t i, int32_t j) {
    const ptrdiff_t start = settablestart(set, i, j);
    return start == NO_TABLE ? nullptr : (const T*)settables(set) + start;
}

// Calls loop(table) for degree pair (i, j) with the table in its entry type.
template <class Loop>
inline void withtable(const int32_t* set, int32_t i, int32_t j, Loop&& loop) {
    if (set[SET_NARROW])
        loop(settable<position16>(set, i, j));
    else
        loop(settable<int32_t>(set, i, j));
}

// Strides of a pair loop: unit strides known at compile time let the
// compiler address the operands directly.
struct strides {
    ptrdiff_t f, g, h;
};

template <bool Unit>
inline strides loopstrides(const strides& s) {
    if (Unit) return {1, 1, 1};
    return s;
}

// Calls block(na, nb, fo, go, ho, pos) for every degree pair of the degree
// loop: the pair's monomial counts, the offsets (in doubles, strides
// applied) of its blocks of f, g and h, and its table of product positions
// in the set's entry type (null where the positions are iA + iB).
template <class Block>
void forsetblocks(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0, int32_t h1,
                  const strides& s, const int32_t* set, Block&& block) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       withtable(set, i, j, [&](auto pos) {
                           block(ntrm(n, i), ntrm(n, j), s.f * fpos, s.g * gpos, s.h * hpos, pos);
                       });
                   });
}

template <bool Subtract, bool Unit, class T>
void scalarsetpair(const double* f, int32_t na, const double* g, int32_t nb, double* h,
                   const strides& given, const T* pos) {
    const strides s = loopstrides<Unit>(given);
    if (pos == nullptr) {
        for (int32_t a = 0; a < na; ++a) {
            const double fa = f[s.f * a];
            double* ha = h + s.h * a;
            for (int32_t b = 0; b < nb; ++b)
                ha[s.h * b] = accumulate<Subtract>(ha[s.h * b], fa, g[s.g * b]);
        }
        return;
    }
    for (int32_t a = 0; a < na; ++a) {
        const double fa = f[s.f * a];
        for (int32_t b = 0; b < nb; ++b) {
            double* ht = h + s.h * pos[b];
            *ht = accumulate<Subtract>(*ht, fa, g[s.g * b]);
        }
        pos += nb;
    }
}

template <bool Subtract, bool Unit, class T>
void scalarsetpaircomplex(const double* fr, const double* fi, int32_t na, const double* gr,
                          const double* gi, int32_t nb, double* hr, double* hi,
                          const strides& given, const T* pos) {
    const strides s = loopstrides<Unit>(given);
    for (int32_t a = 0; a < na; ++a) {
        const double far = fr[s.f * a];
        const double fai = fi[s.f * a];
        for (int32_t b = 0; b < nb; ++b) {
            const ptrdiff_t ho = s.h * (pos == nullptr ? a + b : pos[b]);
            complexaccumulate<Subtract>(hr + ho, hi + ho, far, fai, gr[s.g * b], gi[s.g * b]);
        }
        if (pos != nullptr) pos += nb;
    }
}

template <bool Subtract, bool Unit>
void scalarset(const double* f, int32_t f0, int32_t f1, const double* g, int32_t g0, int32_t g1,
               int32_t n, double* h, int32_t h0, int32_t h1, const strides& s, const int32_t* set) {
    forsetblocks(f0, f1, g0, g1, n, h0, h1, s, set,
                 [&](int32_t na, int32_t nb, ptrdiff_t fo, ptrdiff_t go, ptrdiff_t ho, auto pos) {
                     scalarsetpair<Subtract, Unit>(f + fo, na, g + go, nb, h + ho, s, pos);
                 });
}

template <bool Subtract, bool Unit>
void scalarsetcomplex(const double* fr, const double* fi, int32_t f0, int32_t f1, const double* gr,
                      const double* gi, int32_t g0, int32_t g1, int32_t n, double* hr, double* hi,
                      int32_t h0, int32_t h1, const strides& s, const int32_t* set) {
    forsetblocks(f0, f1, g0, g1, n, h0, h1, s, set,
                 [&](int32_t na, int32_t nb, ptrdiff_t fo, ptrdiff_t go, ptrdiff_t ho, auto pos) {
                     scalarsetpaircomplex<Subtract, Unit>(fr + fo, fi + fo, na, gr + go, gi + go,
                                                          nb, hr + ho, hi + ho, s, pos);
                 });
}

inline bool unitstrides(const strides& s) {
    return s.f == 1 && s.g == 1 && s.h == 1;
}

// ---------------------------------------------------------------------------
// Several rows per pair: the rows of one monomial are adjacent, so a pair
// updates W consecutive doubles of h from W consecutive doubles of g with one
// coefficient of f, two lanes per vector operation. Each lane sees the pairs
// in the order of the single-row loop and the same two roundings per pair.

// Rows taken by one pass over the pairs.
constexpr int32_t ROWS_AT_ONCE = 8;

// Two adjacent doubles as one value of the compiler's vector extension; the
// arithmetic on it is lane by lane, each lane rounded as a double.
typedef double lanepair __attribute__((vector_size(2 * sizeof(double))));

inline lanepair loadpair(const double* p) {
    lanepair x;
    memcpy(&x, p, sizeof x);
    return x;
}

inline void storepair(double* p, lanepair x) {
    memcpy(p, &x, sizeof x);
}

template <bool Subtract>
inline lanepair accumulatepair(lanepair h, double f, lanepair g) {
    const lanepair fg = f * g;
    if (Subtract) return h - fg;
    return fg + h;
}

template <bool Subtract, int32_t W>
inline void addlanes(double* h, double fa, const double* g) {
    for (int32_t w = 0; w + 1 < W; w += 2)
        storepair(h + w, accumulatepair<Subtract>(loadpair(h + w), fa, loadpair(g + w)));
    if (W % 2) h[W - 1] = accumulate<Subtract>(h[W - 1], fa, g[W - 1]);
}

template <bool Subtract>
inline void complexaccumulatepair(double* hr, double* hi, double fr, double fi, const double* gr,
                                  const double* gi) {
    const lanepair r = loadpair(gr);
    const lanepair i = loadpair(gi);
    const lanepair re = fr * r - fi * i;
    const lanepair im = fr * i + fi * r;
    if (Subtract) {
        storepair(hr, loadpair(hr) - re);
        storepair(hi, loadpair(hi) - im);
    } else {
        storepair(hr, re + loadpair(hr));
        storepair(hi, im + loadpair(hi));
    }
}

template <bool Subtract, int32_t W>
inline void addlanescomplex(double* hr, double* hi, double fr, double fi, const double* gr,
                            const double* gi) {
    for (int32_t w = 0; w + 1 < W; w += 2)
        complexaccumulatepair<Subtract>(hr + w, hi + w, fr, fi, gr + w, gi + w);
    if (W % 2) complexaccumulate<Subtract>(hr + W - 1, hi + W - 1, fr, fi, gr[W - 1], gi[W - 1]);
}

template <bool Subtract, int32_t W, class T>
void rowssetpair(const double* f, int32_t na, const double* g, int32_t nb, double* h,
                 const strides& s, const T* pos) {
    for (int32_t a = 0; a < na; ++a) {
        const double fa = f[s.f * a];
        if (pos == nullptr) {
            for (int32_t b = 0; b < nb; ++b)
                addlanes<Subtract, W>(h + s.h * (a + b), fa, g + s.g * b);
            continue;
        }
        for (int32_t b = 0; b < nb; ++b) addlanes<Subtract, W>(h + s.h * pos[b], fa, g + s.g * b);
        pos += nb;
    }
}

template <bool Subtract, int32_t W, class T>
void rowssetpaircomplex(const double* fr, const double* fi, int32_t na, const double* gr,
                        const double* gi, int32_t nb, double* hr, double* hi, const strides& s,
                        const T* pos) {
    for (int32_t a = 0; a < na; ++a) {
        const double far = fr[s.f * a];
        const double fai = fi[s.f * a];
        for (int32_t b = 0; b < nb; ++b) {
            const ptrdiff_t ho = s.h * (pos == nullptr ? a + b : pos[b]);
            const ptrdiff_t go = s.g * b;
            addlanescomplex<Subtract, W>(hr + ho, hi + ho, far, fai, gr + go, gi + go);
        }
        if (pos != nullptr) pos += nb;
    }
}

template <bool Subtract, int32_t W>
void rowsset(const double* f, int32_t f0, int32_t f1, const double* g, int32_t g0, int32_t g1,
             int32_t n, double* h, int32_t h0, int32_t h1, const strides& s, const int32_t* set) {
    forsetblocks(f0, f1, g0, g1, n, h0, h1, s, set,
                 [&](int32_t na, int32_t nb, ptrdiff_t fo, ptrdiff_t go, ptrdiff_t ho, auto pos) {
                     rowssetpair<Subtract, W>(f + fo, na, g + go, nb, h + ho, s, pos);
                 });
}

template <bool Subtract, int32_t W>
void rowssetcomplex(const double* fr, const double* fi, int32_t f0, int32_t f1, const double* gr,
                    const double* gi, int32_t g0, int32_t g1, int32_t n, double* hr, double* hi,
                    int32_t h0, int32_t h1, const strides& s, const int32_t* set) {
    forsetblocks(f0, f1, g0, g1, n, h0, h1, s, set,
                 [&](int32_t na, int32_t nb, ptrdiff_t fo, ptrdiff_t go, ptrdiff_t ho, auto pos) {
                     rowssetpaircomplex<Subtract, W>(fr + fo, fi + fo, na, gr + go, gi + go, nb,
                                                     hr + ho, hi + ho, s, pos);
                 });
}

// Calls body(std::integral_constant<int32_t, W>, w0) for consecutive groups
// of W rows starting at row w0, W at most ROWS_AT_ONCE.
template <class Body>
void forrowgroups(int32_t nrows, Body&& body) {
    for (int32_t w0 = 0; w0 < nrows;) {
        const int32_t rest = nrows - w0;
        const int32_t width = rest < ROWS_AT_ONCE ? rest : ROWS_AT_ONCE;
        switch (width) {
            case 1:
                body(std::integral_constant<int32_t, 1>{}, w0);
                break;
            case 2:
                body(std::integral_constant<int32_t, 2>{}, w0);
                break;
            case 3:
                body(std::integral_constant<int32_t, 3>{}, w0);
                break;
            case 4:
                body(std::integral_constant<int32_t, 4>{}, w0);
                break;
            case 5:
                body(std::integral_constant<int32_t, 5>{}, w0);
                break;
            case 6:
                body(std::integral_constant<int32_t, 6>{}, w0);
                break;
            case 7:
                body(std::integral_constant<int32_t, 7>{}, w0);
                break;
            default:
                body(std::integral_constant<int32_t, ROWS_AT_ONCE>{}, w0);
                break;
        }
        w0 += width;
    }
}

}  // namespace

int64_t productpositionsetsize(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n,
                               int32_t hmax) {
    int64_t entries = 0;
    forsettables(f0, f1, g0, g1, n, hmax,
                 [&](int32_t, int32_t, int64_t count) { entries += count; });
    const int64_t perword = narrowpositions(n, hmax) ? 2 : 1;
    // Table starts are counted in entries, in 32 bits.
    const int64_t words = entries > INT32_MAX ? entries : (entries + perword - 1) / perword;
    return SET_HEADER + setpairs(f0, f1, g0, g1) + words;
}

void fillproductpositionset(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t hmax,
                            int32_t* set) {
    set[SET_N] = n;
    set[SET_F0] = f0;
    set[SET_F1] = f1;
    set[SET_G0] = g0;
    set[SET_G1] = g1;
    set[SET_HMAX] = hmax;
    set[SET_NARROW] = narrowpositions(n, hmax);
    const int64_t npairs = setpairs(f0, f1, g0, g1);
    for (int64_t t = 0; t < npairs; ++t) set[SET_HEADER + t] = NO_TABLE;
    int32_t* wide = set + SET_HEADER + npairs;
    position16* narrow = (position16*)wide;
    int32_t next = 0;
    forsettables(f0, f1, g0, g1, n, hmax, [&](int32_t i, int32_t j, int64_t entries) {
        set[SET_HEADER + (ptrdiff_t)(i - f0) * (g1 - g0 + 1) + (j - g0)] = next;
        if (set[SET_NARROW]) {
            narrowpositionvisit v{narrow + next};
            walkpairs(i, j, n, v);
        } else {
            fillproductpositions(i, j, n, wide + next);
        }
        next += (int32_t)entries;
    });
}

void addscalarprodset(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                      int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                      int32_t h1, int32_t sh, const int32_t* set, bool subtract) {
    const strides s = {sf, sg, sh};
    if (unitstrides(s)) {
        if (subtract)
            scalarset<true, true>(f, f0, f1, g, g0, g1, n, h, h0, h1, s, set);
        else
            scalarset<false, true>(f, f0, f1, g, g0, g1, n, h, h0, h1, s, set);
    } else {
        if (subtract)
            scalarset<true, false>(f, f0, f1, g, g0, g1, n, h, h0, h1, s, set);
        else
            scalarset<false, false>(f, f0, f1, g, g0, g1, n, h, h0, h1, s, set);
    }
}

void addscalarprodsetcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                             int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                             int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                             int32_t h0, int32_t h1, int32_t sh, const int32_t* set,
                             bool subtract) {
    const strides s = {sf, sg, sh};
    if (unitstrides(s)) {
        if (subtract)
            scalarsetcomplex<true, true>(f_re, f_im, f0, f1, g_re, g_im, g0, g1, n, h_re, h_im, h0,
                                         h1, s, set);
        else
            scalarsetcomplex<false, true>(f_re, f_im, f0, f1, g_re, g_im, g0, g1, n, h_re, h_im, h0,
                                          h1, s, set);
    } else {
        if (subtract)
            scalarsetcomplex<true, false>(f_re, f_im, f0, f1, g_re, g_im, g0, g1, n, h_re, h_im, h0,
                                          h1, s, set);
        else
            scalarsetcomplex<false, false>(f_re, f_im, f0, f1, g_re, g_im, g0, g1, n, h_re, h_im,
                                           h0, h1, s, set);
    }
}

void addscalarprodsetrows(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                          int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                          int32_t h1, int32_t sh, int32_t nrows, const int32_t* set,
                          bool subtract) {
    const strides s = {sf, sg, sh};
    forrowgroups(nrows, [&](auto width, int32_t w0) {
        constexpr int32_t W = decltype(width)::value;
        if (subtract)
            rowsset<true, W>(f, f0, f1, g + w0, g0, g1, n, h + w0, h0, h1, s, set);
        else
            rowsset<false, W>(f, f0, f1, g + w0, g0, g1, n, h + w0, h0, h1, s, set);
    });
}

void addscalarprodsetrowscomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                                 int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                                 int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                                 int32_t h0, int32_t h1, int32_t sh, int32_t nrows,
                                 const int32_t* set, bool subtract) {
    const strides s = {sf, sg, sh};
    forrowgroups(nrows, [&](auto width, int32_t w0) {
        constexpr int32_t W = decltype(width)::value;
        if (subtract)
            rowssetcomplex<true, W>(f_re, f_im, f0, f1, g_re + w0, g_im + w0, g0, g1, n, h_re + w0,
                                    h_im + w0, h0, h1, s, set);
        else
            rowssetcomplex<false, W>(f_re, f_im, f0, f1, g_re + w0, g_im + w0, g0, g1, n, h_re + w0,
                                     h_im + w0, h0, h1, s, set);
    });
}
