// The pair walks: the product positions of every pair of monomials of two
// degree blocks, in the order the products visit them. Included by the
// product sources only.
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
// (inner).
#pragma once
#include <cstddef>
#include <cstring>
#include "arith.h"
#include "counting.h"
#include "monomial.h"
#include "products.h"

// Each product source gets its own copy of the walks, inlined into its
// visitors, as if written in that source.
namespace {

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
[[maybe_unused]] int32_t shiftandfill(int32_t* P, int32_t D, int32_t n, int32_t v, int32_t m) {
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
[[maybe_unused]] void liststeps(int32_t d, int32_t n, uint16_t* steps) {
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

}  // namespace
