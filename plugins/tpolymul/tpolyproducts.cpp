#include "tpolyproducts.h"
#include <cstring>
#include <utility>
#include "counting.h"
#include "hostapi.h"
#include "layout.h"
#include "monomial.h"
#include "pairwalk.h"
#include "tpolyplancache.h"
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#endif

namespace {

// Convolution lengths up to which the one-row kernel is unrolled.
constexpr int32_t TPOLY_UNROLLED = 12;

// ---- strips ----------------------------------------------------------------

// The strips run along the first variable: a monomial is x_1^t Q with Q a
// prefix monomial of x_2..x_N (lex order within each degree, degrees
// ascending), and the strip of Q of degree d has T = D - d + 1 entries.
//
// The operands' layout is the lex order of all N variables itself: within
// the degree block t + d, the monomials with exponent t at x_1 come in one
// run, in the lex order of their Q. So entry t of the strips of degree d
// lies in one row, rows[d][t] + rank of Q, the strips of one degree side
// by side; an operand of one sub-vector is read where it lies.
struct stripgeometry {
    int32_t nvars;  // N - 1
    int32_t maxdeg;
    int32_t first[TPOLY_MAXDEG + 2];  // index of the first prefix monomial of degree d
    int32_t strip[TPOLY_MAXDEG + 2];  // the result's position of the first strip of degree d
    int32_t rows[(TPOLY_MAXDEG + 1) * (TPOLY_MAXDEG + 1)];  // [d * (D + 1) + t]
};

stripgeometry makegeometry(const tpolyorder* o) {
    stripgeometry s;
    s.nvars = o->nvars - 1;
    s.maxdeg = o->maxdeg;
    s.first[0] = 0;
    s.strip[0] = 0;
    int32_t below[TPOLY_MAXDEG + 2];  // [k]: ntrmsum(nvars, 0, k - 1)
    for (int32_t k = 0; k <= o->maxdeg + 1; ++k) below[k] = ntrmsum(o->nvars, 0, k - 1);
    for (int32_t d = 0; d <= o->maxdeg; ++d) {
        const int32_t c = ntrm(s.nvars, d);
        s.first[d + 1] = s.first[d] + c;
        s.strip[d + 1] = s.strip[d] + c * (o->maxdeg - d + 1);
        for (int32_t t = 0; t + d <= o->maxdeg; ++t)
            s.rows[d * (o->maxdeg + 1) + t] = below[t + d] + s.first[d];
    }
    return s;
}

const int32_t* rowsof(const stripgeometry* s, int32_t d) {
    return s->rows + d * (s->maxdeg + 1);
}

int32_t prefixcount(const stripgeometry* s, int32_t d) {
    return s->first[d + 1] - s->first[d];
}

// The result has its own layout, each strip's entries side by side (the
// entries a pair adds to are then in one place): entry t of the strip of
// the prefix monomial of rank r in degree d lies at strip[d] + r * T + t.

// The prefix degree pairs (i, j), i <= j, i + j <= D, in table order.
template <typename Visit>
void forprefixpairs(const stripgeometry* s, Visit&& visit) {
    for (int32_t i = 0; 2 * i <= s->maxdeg; ++i)
        for (int32_t j = i; i + j <= s->maxdeg; ++j) visit(i, j);
}

int32_t rowentries(const stripgeometry* s, int32_t i, int32_t j, int32_t a) {
    return i == j ? prefixcount(s, i) - a : prefixcount(s, j);
}

// The strip positions of A*B for the prefix monomial A of degree i and
// every B of degree j that its row holds (from A on when diagonal): the
// lex index of the product, the two sorted variable lists merged.
template <typename E>
void fillstriprow(const stripgeometry* s, const monom* A, int32_t j, bool diagonal, int32_t entries,
                  E* row) {
    monom B = *A;
    if (!diagonal) initmonom(&B, j, s->nvars);
    monom P;
    P.nvars = s->nvars;
    P.deg = A->deg + j;
    const int32_t T = s->maxdeg - P.deg + 1, first = s->strip[P.deg];
    for (int32_t t = 0; t < entries; ++t) {
        for (int32_t x = 0, y = 0, k = 0; k < P.deg; ++k)
            P.vars[k] =
                y == j || (x < A->deg && A->vars[x] <= B.vars[y]) ? A->vars[x++] : B.vars[y++];
        row[t] = (E)(first + lexindex(&P) * T);
        nextmonom(&B, nullptr);
    }
}

// Writes the table entries of one block of prefix pairs as the pair walk
// visits them (A outer, B inner, both in lex order): first + T * the lex
// index of A*B, in a diagonal block only from B = A on.
template <bool DIAGONAL, typename E>
struct stripvisit {
    E* next;
    int32_t first, T;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) {
        // In a diagonal block the pairs before B = A only move the index on.
        int32_t t = 0;
        if (DIAGONAL)
            for (; t < cnt && ib0 + t < iA; ++t)
                if (t > 0) idx += step(t);
        if (t == cnt) return idx;
        if (t > 0) idx += step(t);
        // The position itself moves by T per unit of the index.
        int32_t pos = first + idx * T;
        E* out = next;
        *out++ = (E)pos;
#pragma GCC unroll 4
        for (++t; t < cnt; ++t) {
            pos += step(t) * T;
            *out++ = (E)pos;
        }
        next = out;
        return (pos - first) / T;
    }
};

// The whole table from the shared pair walk, the same entries fillstriprow
// forms one at a time.
template <typename E>
void filltable(const stripgeometry* s, E* table) {
    forprefixpairs(s, [&](int32_t i, int32_t j) {
        if (prefixcount(s, i) == 0 || prefixcount(s, j) == 0) return;  // no prefix variables
        const int32_t k = i + j, T = s->maxdeg - k + 1;
        if (i == j) {
            stripvisit<true, E> v{table, s->strip[k], T};
            walkpairs(i, j, s->nvars, v);
            table = v.next;
        } else {
            stripvisit<false, E> v{table, s->strip[k], T};
            walkpairs(i, j, s->nvars, v);
            table = v.next;
        }
    });
}

// Work memory for fillpermutation: room for the operands' positions in
// reduced order, or null when the reduced order is the lex order.
double* permutationwork(const tpolyorder* o) {
    if (reducedorderislex(o->nsub, o->len, o->maxdeg)) return nullptr;
    return static_cast<double*>(mxCalloc(2 * (size_t)o->columns, sizeof(double)));
}

// perm[q]: the column of the monomial at position q of the operands'
// layout (the lex order of all the variables: the core's conversion to
// reduced order, applied to the positions themselves, in work);
// perm[columns + q]: the same for the result's layout.
template <typename E>
void fillpermutation(const tpolyorder* o, const stripgeometry* s, double* work, E* perm) {
    const int32_t M = o->columns, D = o->maxdeg;
    if (!work) {
        for (int32_t q = 0; q < M; ++q) perm[q] = (E)q;
    } else {
        double* lex = work;
        double* red = work + M;
        for (int32_t q = 0; q < M; ++q) lex[q] = q;
        initvecdesc(o->nsub, o->len);
        lex2red(lex, 0, D, 1, &red);
        for (int32_t c = 0; c < M; ++c) perm[(int32_t)red[c]] = (E)c;
    }
    // Lex order, degree block k: the exponent t of x_1 falling from k, then
    // the prefix monomials of degree k - t in their own lex order.
    int32_t q = 0;
    for (int32_t k = 0; k <= D; ++k)
        for (int32_t t = k; t >= 0; --t) {
            const int32_t d = k - t, T = D - d + 1, first = s->strip[d] + t;
            for (int32_t r = 0; r < prefixcount(s, d); ++r) perm[M + first + r * T] = perm[q++];
        }
}

// ---- the kernels -----------------------------------------------------------

// One row of each operand in strip layout: real and imaginary parts (null
// when real) of f and g.
struct stripoperand {
    const double *fr, *fi, *gr, *gi;
    const double *sfr, *sgr;  // real f and g in the result's layout, for long strips
};

// One block of prefix pairs (degrees i, j): the rows of their strips, and
// which monomials of each degree it takes.
struct pairblock {
    const int32_t *arows, *brows;  // rowsof the degrees i and j
    int32_t afirst, acount;        // rank of the first A, count
    int32_t bfirst, bcount;
    int32_t len;  // D - i - j + 1
    bool diagonal;
    // The strips in the result's layout: that of A of rank r at
    // astart + r * alength, of B likewise.
    int32_t astart, alength, bstart, blength;
};

// Lanes: W second factors (consecutive B of one block) at once. Where the
// compiler has vector types, two doubles per vector; each lane computes
// exactly what the one-lane code computes for its B.
#if defined(__GNUC__)
typedef double lanepair __attribute__((vector_size(16)));
constexpr int32_t TPOLY_LANES = 2;
#else
typedef double lanepair;
constexpr int32_t TPOLY_LANES = 1;
#endif

template <int32_t W>
struct lanes {
    typedef double type;
};
template <>
struct lanes<2> {
    typedef lanepair type;
};

template <int32_t W>
inline typename lanes<W>::type loadlanes(const double* p) {
    if constexpr (W == 1) {
        return *p;
    } else {
        typename lanes<W>::type v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
}

template <int32_t W>
inline double lane(const typename lanes<W>::type& v, int32_t w) {
    if constexpr (W == 1) {
        (void)w;
        return v;
    } else {
        return v[w];
    }
}

// Entries held for a convolution of length L (any length when L = 0).
constexpr int32_t room(int32_t L) {
    return L > 0 ? L : TPOLY_MAXDEG + 1;
}

// The strip entries 0..L-1 of one monomial (scalars, W = 1) or of W
// consecutive ones (lanes): real and imaginary parts of f and g.
template <typename V, int32_t N>
struct stripvalues {
    V fr[N], fi[N], gr[N], gi[N];
};

template <bool FC, bool GC, int32_t W, int32_t N>
inline void loadstrips(const stripoperand* x, const int32_t* rows, int32_t rank, int32_t len,
                       stripvalues<typename lanes<W>::type, N>* v) {
    for (int32_t t = 0; t < len; ++t) {
        const size_t p = (size_t)rows[t] + rank;
        v->fr[t] = loadlanes<W>(x->fr + p);
        v->gr[t] = loadlanes<W>(x->gr + p);
        if (FC) v->fi[t] = loadlanes<W>(x->fi + p);
        if (GC) v->gi[t] = loadlanes<W>(x->gi + p);
    }
}

// The terms at index x of the first factors and y of the second: with
// paired, f_A g_B + f_B g_A, else f_A g_A (B the same as A); FC, GC: f, g
// complex. A is one monomial, B one or several lanes.
template <bool FC, bool GC, bool paired, typename V, int32_t N>
inline void addpairterms(const stripvalues<double, N>& A, const stripvalues<V, N>& B, int32_t x,
                         int32_t y, V* re, V* im) {
    if (!FC && !GC) {
        *re += paired ? A.fr[x] * B.gr[y] + B.fr[x] * A.gr[y] : A.fr[x] * B.gr[y];
    } else if (FC && !GC) {
        *re += paired ? A.fr[x] * B.gr[y] + B.fr[x] * A.gr[y] : A.fr[x] * B.gr[y];
        *im += paired ? A.fi[x] * B.gr[y] + B.fi[x] * A.gr[y] : A.fi[x] * B.gr[y];
    } else if (!FC && GC) {
        *re += paired ? A.fr[x] * B.gr[y] + B.fr[x] * A.gr[y] : A.fr[x] * B.gr[y];
        *im += paired ? A.fr[x] * B.gi[y] + B.fr[x] * A.gi[y] : A.fr[x] * B.gi[y];
    } else if (paired) {
        *re += (A.fr[x] * B.gr[y] - A.fi[x] * B.gi[y]) + (B.fr[x] * A.gr[y] - B.fi[x] * A.gi[y]);
        *im += (A.fr[x] * B.gi[y] + A.fi[x] * B.gr[y]) + (B.fr[x] * A.gi[y] + B.fi[x] * A.gr[y]);
    } else {
        *re += A.fr[x] * B.gr[y] - A.fi[x] * B.gi[y];
        *im += A.fr[x] * B.gi[y] + A.fi[x] * B.gr[y];
    }
}

// sums[t] = the sum over x + y = t of the pair's terms, t < L, the terms
// added in increasing x. Unrolled for a fixed L (x outer, t inner), so that
// the sums stay in registers.
template <bool FC, bool GC, bool paired, typename V, int32_t N, int32_t X, int32_t... T>
inline void addterms(const stripvalues<double, N>& A, const stripvalues<V, N>& B, V* re, V* im,
                     std::integer_sequence<int32_t, T...>) {
    (addpairterms<FC, GC, paired>(A, B, X, T, re + X + T, im + X + T), ...);
}

template <bool FC, bool GC, bool paired, typename V, int32_t L, int32_t X>
inline void addsums(const stripvalues<double, L>& A, const stripvalues<V, L>& B, V* re, V* im) {
    if constexpr (X < L) {
        addterms<FC, GC, paired, V, L, X>(A, B, re, im,
                                          std::make_integer_sequence<int32_t, L - X>{});
        addsums<FC, GC, paired, V, L, X + 1>(A, B, re, im);
    }
}

// Sums of one real pair held in registers at once: LONG_BLOCK lane pairs.
constexpr int32_t LONG_BLOCK = 4;

#if defined(__GNUC__)
// The term of the factors fa, fb (entry x of A and B) with entries y, y + 1
// of the second factors gb (of B) and ga (of A), for two consecutive sums.
template <bool paired>
inline lanepair longterms(double fa, double fb, const double* gb, const double* ga) {
    lanepair b, a;
    std::memcpy(&b, gb, sizeof b);
    std::memcpy(&a, ga, sizeof a);
    return paired ? fa * b + fb * a : fa * b;
}
#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Four doubles per vector where the processor has AVX (chosen at run time);
// each lane still computes what the scalar code does.
#define TPOLY_AVX 1
typedef double lanequad __attribute__((vector_size(32)));
#else
#define TPOLY_AVX 0
#endif

// One real pair of any length, its sums added to h: each sum is formed
// first (its terms in increasing x) and added to h once, as for the other
// lengths. The first len % (2 * LONG_BLOCK) sums one at a time; then
// blocks of 2 * LONG_BLOCK consecutive sums in registers: the terms of x
// up to the block's first t (which every sum of the block has; four sums
// at a time with QUADS, else two), then the triangle of the larger x, lane
// pairs whose two sums both have the term at once.
template <bool paired, bool QUADS>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void
longsumsof(const double* afr, const double* agr, const double* bfr, const double* bgr, int32_t len,
           double* h) {
#if defined(__GNUC__)
    constexpr int32_t S = 2 * LONG_BLOCK;
    const int32_t head = len % S;
    for (int32_t t = 0; t < head; ++t) {
        double sum = 0;
        for (int32_t x = 0; x <= t; ++x)
            sum += paired ? afr[x] * bgr[t - x] + bfr[x] * agr[t - x] : afr[x] * bgr[t - x];
        h[t] += sum;
    }
    for (int32_t t0 = head; t0 < len; t0 += S) {
        lanepair s[LONG_BLOCK] = {};
#if TPOLY_AVX
        if constexpr (QUADS) {
            static_assert(LONG_BLOCK == 4, "two quads of sums per block");
            lanequad q[2] = {};
            for (int32_t x = 0; x <= t0; ++x) {
                const double fa = afr[x], fb = bfr[x];
                for (int32_t v = 0; v < 2; ++v) {
                    lanequad a, b;
                    std::memcpy(&b, bgr + (t0 + 4 * v - x), sizeof b);
                    std::memcpy(&a, agr + (t0 + 4 * v - x), sizeof a);
                    q[v] += paired ? fa * b + fb * a : fa * b;
                }
            }
            std::memcpy(s, q, sizeof q);
        } else
#endif
        {
            for (int32_t x = 0; x <= t0; ++x) {
                const double fa = afr[x], fb = bfr[x];
#pragma GCC unroll 8
                for (int32_t v = 0; v < LONG_BLOCK; ++v)
                    s[v] +=
                        longterms<paired>(fa, fb, bgr + (t0 + 2 * v - x), agr + (t0 + 2 * v - x));
            }
        }
#pragma GCC unroll 8
        for (int32_t k = 1; k < S; ++k) {
            const double fa = afr[t0 + k], fb = bfr[t0 + k];
            if (k % 2 == 1) {
                // The first sum of the pair has no term of this x: it adds
                // +0, which leaves every sum it is added to as it was (a
                // -0 sum turns +0, and h, which starts at +0, gets the
                // same value either way).
                const double term = paired ? fa * bgr[0] + fb * agr[0] : fa * bgr[0];
                s[k / 2] += lanepair{0.0, term};
            }
#pragma GCC unroll 8
            for (int32_t v = (k + 1) / 2; v < LONG_BLOCK; ++v)
                s[v] += longterms<paired>(fa, fb, bgr + (2 * v - k), agr + (2 * v - k));
        }
        for (int32_t v = 0; v < LONG_BLOCK; ++v) {
            lanepair r;
            std::memcpy(&r, h + t0 + 2 * v, sizeof r);
            r += s[v];
            std::memcpy(h + t0 + 2 * v, &r, sizeof r);
        }
    }
#else
    (void)afr, (void)agr, (void)bfr, (void)bgr, (void)len, (void)h;
#endif
}

#if TPOLY_AVX
template <bool paired>
__attribute__((target("avx"))) void longsumsavx(const double* afr, const double* agr,
                                                const double* bfr, const double* bgr, int32_t len,
                                                double* h) {
    longsumsof<paired, true>(afr, agr, bfr, bgr, len, h);
}

// Whether the processor runs AVX and the system saves its registers: the
// AVX and OSXSAVE bits of cpuid leaf 1, and the SSE and AVX state enabled in
// XCR0. Asked at the first long product of a load, and nowhere else: the
// compiler's own feature test links in a constructor that asks the
// processor for every feature at each load of the plug-in, which under a
// hypervisor (where each cpuid traps) costs more than a whole product.
bool hasavx() {
    static const bool avx = [] {
        unsigned int a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
        unsigned int lo = 0, hi = 0;
        __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        return (lo & 6u) == 6u;
    }();
    return avx;
}
#endif

template <bool paired>
inline void longsums(const double* afr, const double* agr, const double* bfr, const double* bgr,
                     int32_t len, double* h) {
#if TPOLY_AVX
    if (hasavx()) return longsumsavx<paired>(afr, agr, bfr, bgr, len, h);
#endif
    longsumsof<paired, false>(afr, agr, bfr, bgr, len, h);
}

// One pair (W lanes of them): the sums added, each once, to the product's
// strips at h + pos[w].
template <bool FC, bool GC, bool paired, int32_t W, int32_t L, typename E>
inline void convolve(const stripvalues<double, room(L)>& A,
                     const stripvalues<typename lanes<W>::type, room(L)>& B, int32_t len,
                     const E* pos, double* hr, double* hi) {
    typedef typename lanes<W>::type V;
    V re[room(L)] = {}, im[room(L)] = {};
    if constexpr (L > 0) {
        addsums<FC, GC, paired, V, L, 0>(A, B, re, im);
    } else {
        for (int32_t x = 0; x < len; ++x)
            for (int32_t t = x; t < len; ++t)
                addpairterms<FC, GC, paired>(A, B, x, t - x, re + t, im + t);
    }
    const int32_t n = L > 0 ? L : len;
    for (int32_t w = 0; w < W; ++w) {
        double* h = hr + pos[w];
        for (int32_t t = 0; t < n; ++t) h[t] += lane<W>(re[t], w);
        if (FC || GC) {
            double* g = hi + pos[w];
            for (int32_t t = 0; t < n; ++t) g[t] += lane<W>(im[t], w);
        }
    }
}

// A block of real strips of any length, read where they lie in the
// result's layout, each B alone (a lane computes what one B alone does: the
// same doubles).
template <typename E>
void longblock(const pairblock* b, const E* table, const stripoperand* x, double* hr) {
    for (int32_t a = 0; a < b->acount; ++a) {
        const size_t pa = (size_t)b->astart + (size_t)(b->afirst + a) * b->alength;
        const double *afr = x->sfr + pa, *agr = x->sgr + pa;
        int32_t bb = 0;
        if (b->diagonal) {
            longsums<false>(afr, agr, afr, agr, b->len, hr + *table++);
            bb = a + 1;
        }
        for (; bb < b->bcount; ++bb) {
            const size_t pb = (size_t)b->bstart + (size_t)(b->bfirst + bb) * b->blength;
            longsums<true>(afr, agr, x->sfr + pb, x->sgr + pb, b->len, hr + *table++);
        }
    }
}

// A whole block; L > 0 fixes the convolution length. Each row of the
// table (one A) takes its B in groups of TPOLY_LANES, the rest one by one.
template <bool FC, bool GC, int32_t L, typename E>
void runblock(const pairblock* b, const E* table, const stripoperand* x, double* hr, double* hi) {
    if constexpr (L == 0 && !FC && !GC && TPOLY_LANES == 2) return longblock(b, table, x, hr);
    constexpr int32_t N = room(L);
    constexpr int32_t W = TPOLY_LANES;
    const int32_t len = b->len;
    stripvalues<double, N> A;
    stripvalues<typename lanes<W>::type, N> B;
    stripvalues<double, N> B1;
    for (int32_t a = 0; a < b->acount; ++a) {
        loadstrips<FC, GC, 1>(x, b->arows, b->afirst + a, len, &A);
        int32_t bb = 0;
        if (b->diagonal) {
            convolve<FC, GC, false, 1, L>(A, A, len, table++, hr, hi);
            bb = a + 1;
        }
        for (; bb + W <= b->bcount; bb += W, table += W) {
            loadstrips<FC, GC, W>(x, b->brows, b->bfirst + bb, len, &B);
            convolve<FC, GC, true, W, L>(A, B, len, table, hr, hi);
        }
        for (; bb < b->bcount; ++bb, ++table) {
            loadstrips<FC, GC, 1>(x, b->brows, b->bfirst + bb, len, &B1);
            convolve<FC, GC, true, 1, L>(A, B1, len, table, hr, hi);
        }
    }
}

template <bool FC, bool GC, typename E>
void runblockone(const pairblock* b, const E* table, const stripoperand* x, double* hr,
                 double* hi) {
    switch (b->len) {
        case 1:
            return runblock<FC, GC, 1, E>(b, table, x, hr, hi);
        case 2:
            return runblock<FC, GC, 2, E>(b, table, x, hr, hi);
        case 3:
            return runblock<FC, GC, 3, E>(b, table, x, hr, hi);
        case 4:
            return runblock<FC, GC, 4, E>(b, table, x, hr, hi);
        case 5:
            return runblock<FC, GC, 5, E>(b, table, x, hr, hi);
        case 6:
            return runblock<FC, GC, 6, E>(b, table, x, hr, hi);
        case 7:
            return runblock<FC, GC, 7, E>(b, table, x, hr, hi);
        case 8:
            return runblock<FC, GC, 8, E>(b, table, x, hr, hi);
        case 9:
            return runblock<FC, GC, 9, E>(b, table, x, hr, hi);
        case 10:
            return runblock<FC, GC, 10, E>(b, table, x, hr, hi);
        case 11:
            return runblock<FC, GC, 11, E>(b, table, x, hr, hi);
        case 12:
            return runblock<FC, GC, 12, E>(b, table, x, hr, hi);
        default:
            return runblock<FC, GC, 0, E>(b, table, x, hr, hi);
    }
}
static_assert(TPOLY_UNROLLED == 12, "runblockone unrolls lengths 1..12");

// ---- the plan and the cache ------------------------------------------------

// perm (2 x columns entries, the operands' and the result's) and the table
// (stripentries), in one block when cached. Every entry is a position
// below the order's column count, held in E: uint16_t when they all fit in
// 16 bits (half the pages of a fresh plan to touch), else int32_t.
template <typename E>
struct plan {
    const E* perm;
    const E* table;  // null: rows formed one at a time
    E* row;          // room for the longest row
};

// The cached plan of o, formed and kept when it fits; false when it does
// not (or the system has no memory for it).
template <typename E>
bool cachedplan(const tpolyorder* o, const stripgeometry* s, plan<E>* p) {
    const E* block = static_cast<const E*>(findplan(o));
    if (!block) {
        const int64_t bytes = planbytes(o);
        if (bytes > TPOLY_CACHE_BYTES) return false;
        // Work memory first: the host may end the call when it has none,
        // and the cache must not keep a plan that was never filled then.
        double* work = permutationwork(o);
        E* kept = static_cast<E*>(keepnewplan(o, bytes));
        if (kept) {
            fillpermutation(o, s, work, kept);
            filltable(s, kept + 2 * (size_t)o->columns);
        }
        mxFree(work);
        if (!kept) return false;
        block = kept;
    }
    p->perm = block;
    p->table = block + 2 * (size_t)o->columns;
    return true;
}

template <typename E>
void callplan(const tpolyorder* o, const stripgeometry* s, plan<E>* p) {
    E* perm = static_cast<E*>(mxCalloc(2 * (size_t)o->columns, sizeof(E)));
    double* work = permutationwork(o);
    fillpermutation(o, s, work, perm);
    mxFree(work);
    p->perm = perm;
    int32_t longest = 0;
    for (int32_t d = 0; d <= s->maxdeg; ++d)
        if (prefixcount(s, d) > longest) longest = prefixcount(s, d);
    p->row = static_cast<E*>(mxCalloc((size_t)longest, sizeof(E)));
}

// visit(block, table) for every block of prefix pairs, the table positioned
// at the block's entries (formed into p->row one row at a time when the
// plan has no table; visit then sees blocks of one row).
template <typename E, typename Visit>
void forblocks(const stripgeometry* s, const plan<E>* p, Visit&& visit) {
    const E* next = p->table;
    forprefixpairs(s, [&](int32_t i, int32_t j) {
        pairblock b;
        b.arows = rowsof(s, i);
        b.afirst = 0;
        b.acount = prefixcount(s, i);
        b.brows = rowsof(s, j);
        b.bfirst = 0;
        b.bcount = prefixcount(s, j);
        b.len = s->maxdeg - i - j + 1;
        b.diagonal = i == j;
        b.astart = s->strip[i];
        b.alength = s->maxdeg - i + 1;
        b.bstart = s->strip[j];
        b.blength = s->maxdeg - j + 1;
        if (next) {
            visit(&b, next);
            for (int32_t a = 0; a < b.acount; ++a) next += rowentries(s, i, j, a);
            return;
        }
        // One row at a time: a block of the one monomial a (from a on, when
        // diagonal, the row's first entry being the pair (a, a)).
        const int32_t acount = b.acount;
        monom A;
        initmonom(&A, i, s->nvars);
        for (int32_t a = 0; a < acount; ++a, nextmonom(&A, nullptr)) {
            fillstriprow(s, &A, j, b.diagonal, rowentries(s, i, j, a), p->row);
            pairblock r = b;
            r.afirst = a;
            r.acount = 1;
            if (b.diagonal) {
                r.bfirst = a;
                r.bcount = b.acount - a;
            }
            visit(&r, p->row);
        }
    });
}

// Row k of a rows x columns column-major matrix into strip layout, and back.
template <typename E>
void gather(const double* src, int32_t rows, int32_t k, const E* perm, int32_t columns,
            double* dst) {
    for (int32_t q = 0; q < columns; ++q) dst[q] = src[(size_t)perm[q] * rows + k];
}

template <typename E>
void scatter(const double* src, int32_t rows, int32_t k, const E* perm, int32_t columns,
             double* dst) {
    for (int32_t q = 0; q < columns; ++q) dst[(size_t)perm[q] * rows + k] = src[q];
}

double* workdoubles(size_t count) {
    return static_cast<double*>(mxCalloc(count, sizeof(double)));
}

// Row k of an operand with `rows` rows (row 0 of a 1-row one) in the
// operands' layout: in place when it is the operand's lex order and its
// only row, else copied into room.
template <typename E>
void operandrow(const tpolyorder* o, const double* src, int32_t rows, int32_t k, const E* perm,
                const double** row, double* room) {
    const int32_t M = o->columns;
    k = rows == 1 ? 0 : k;
    if (o->nsub > 1) {
        gather(src, rows, k, perm, M, room);
        *row = room;
    } else if (rows == 1) {
        *row = src;
    } else {
        for (int32_t c = 0; c < M; ++c) room[c] = src[(size_t)c * rows + k];
        *row = room;
    }
}

template <bool FC, bool GC, typename E>
void stripproduct(const stripgeometry* s, const plan<E>* p, const stripoperand* x, double* hr,
                  double* hi) {
    forblocks(s, p, [&](const pairblock* b, const E* table) {
        runblockone<FC, GC>(b, table, x, hr, hi);
    });
}

// No variables: each column has the constant alone.
void constantproduct(const double* fr, const double* fi, int32_t frows, const double* gr,
                     const double* gi, int32_t grows, double* hr, double* hi, int32_t hrows) {
    for (int32_t k = 0; k < hrows; ++k) {
        const int32_t kf = frows == 1 ? 0 : k, kg = grows == 1 ? 0 : k;
        const double a = fr[kf], b = fi ? fi[kf] : 0, c = gr[kg], d = gi ? gi[kg] : 0;
        hr[k] = a * c - b * d;
        if (hi) hi[k] = a * d + b * c;
    }
}

template <typename E>
void productwith(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                 const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                 int32_t hrows, bool usecache) {
    const stripgeometry s = makegeometry(o);
    plan<E> p = {nullptr, nullptr, nullptr};
    if (!usecache || !cachedplan(o, &s, &p)) callplan(o, &s, &p);
    // Row by row, each through the whole plan: row k of a product of K rows
    // is the 1-row product of its operands' rows. A 1-row operand is put in
    // strip layout once.
    const int32_t M = o->columns;
    const size_t hparts = hi ? 2 : 1;
    const bool copies = o->nsub > 1 || frows != 1 || grows != 1;
    double* room[4] = {nullptr, nullptr, nullptr, nullptr};  // copies of fr, fi, gr, gi
    if (copies) {
        double* work = workdoubles((size_t)M * 4);
        for (int32_t r = 0; r < 4; ++r) room[r] = work + (size_t)r * M;
    }
    // Real operands with strips longer than the unrolled lengths: also in
    // the result's layout, where each strip's entries lie side by side.
    const bool longstrips = !fi && !gi && o->maxdeg + 1 > TPOLY_UNROLLED && TPOLY_LANES == 2;
    double* stripcopy = longstrips ? workdoubles((size_t)M * 2) : nullptr;
    stripoperand x = {nullptr, nullptr,   nullptr,
                      nullptr, stripcopy, longstrips ? stripcopy + M : nullptr};
    double* sr = workdoubles((size_t)M * hparts);
    double* si = hi ? sr + M : nullptr;
    for (int32_t k = 0; k < hrows; ++k) {
        if (k == 0 || frows != 1) {
            operandrow(o, fr, frows, k, p.perm, &x.fr, room[0]);
            if (fi) operandrow(o, fi, frows, k, p.perm, &x.fi, room[1]);
            if (longstrips) gather(fr, frows, k, p.perm + M, M, stripcopy);
        }
        if (k == 0 || grows != 1) {
            operandrow(o, gr, grows, k, p.perm, &x.gr, room[2]);
            if (gi) operandrow(o, gi, grows, k, p.perm, &x.gi, room[3]);
            if (longstrips) gather(gr, grows, k, p.perm + M, M, stripcopy + M);
        }
        if (k > 0) std::memset(sr, 0, (size_t)M * hparts * sizeof(double));
        if (fi && gi)
            stripproduct<true, true>(&s, &p, &x, sr, si);
        else if (fi)
            stripproduct<true, false>(&s, &p, &x, sr, si);
        else if (gi)
            stripproduct<false, true>(&s, &p, &x, sr, si);
        else
            stripproduct<false, false>(&s, &p, &x, sr, si);
        scatter(sr, hrows, k, p.perm + M, M, hr);
        if (hi) scatter(si, hrows, k, p.perm + M, M, hi);
    }
}

// Whether every entry of the plan of o (a position below its column count)
// fits in 16 bits.
bool shortentries(const tpolyorder* o) {
    return o->columns <= 65536;
}

void product(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
             const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
             int32_t hrows, bool usecache) {
    if (hrows == 0) return;
    if (o->nvars == 0) return constantproduct(fr, fi, frows, gr, gi, grows, hr, hi, hrows);
    if (shortentries(o))
        productwith<uint16_t>(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, usecache);
    else
        productwith<int32_t>(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, usecache);
}

template <typename E>
bool keepplan(const tpolyorder* o) {
    const stripgeometry s = makegeometry(o);
    plan<E> p = {nullptr, nullptr, nullptr};
    return cachedplan(o, &s, &p);
}

}  // namespace

tpolyorder maketpolyorder(int32_t numsv, const int32_t* lengths, int32_t D) {
    tpolyorder o;
    o.nsub = 0;
    o.nvars = 0;
    for (int32_t s = 0; s < numsv; ++s)
        if (lengths[s] > 0) {
            o.len[o.nsub++] = lengths[s];
            o.nvars += lengths[s];
        }
    o.maxdeg = D;
    o.columns = ntrmsum(o.nvars, 0, D);
    return o;
}

int64_t stripentries(const tpolyorder* o) {
    if (o->nvars == 0) return 0;
    const stripgeometry s = makegeometry(o);
    int64_t entries = 0;
    forprefixpairs(&s, [&](int32_t i, int32_t j) {
        const int64_t ci = prefixcount(&s, i);
        entries += i == j ? ci * (ci + 1) / 2 : ci * prefixcount(&s, j);
    });
    return entries;
}

void fillplanpermutation(const tpolyorder* o, int32_t* perm) {
    if (o->nvars == 0) {
        perm[0] = perm[1] = 0;
        return;
    }
    const stripgeometry s = makegeometry(o);
    double* work = permutationwork(o);
    fillpermutation(o, &s, work, perm);
    mxFree(work);
}

int64_t planentries(const tpolyorder* o) {
    return o->nvars == 0 ? 0 : 2 * (int64_t)o->columns + stripentries(o);
}

int32_t planentrybytes(const tpolyorder* o) {
    return shortentries(o) ? (int32_t)sizeof(uint16_t) : (int32_t)sizeof(int32_t);
}

int64_t planbytes(const tpolyorder* o) {
    return planentries(o) * planentrybytes(o);
}

void tpolyproduct(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                  const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                  int32_t hrows) {
    product(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, true);
}

void tpolyproductuncached(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                          const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                          int32_t hrows) {
    product(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, false);
}

bool tpolykeepplan(const tpolyorder* o) {
    if (o->nvars == 0) return false;
    return shortentries(o) ? keepplan<uint16_t>(o) : keepplan<int32_t>(o);
}
