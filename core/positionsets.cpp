// Tables of product positions, and position sets with the loops that read
// them in place of the pair walk.
#include "positionsets.h"
#include <cstddef>
#include <cstring>
#include <type_traits>
#include "counting.h"
#include "monomial.h"
#include "arith.h"
#include "pairwalk.h"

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
// Several rows per pair (the lanes of arith.h).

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

}  // namespace
// ---------------------------------------------------------------------------

void fillproductpositions(int32_t i, int32_t j, int32_t n, int32_t* pos) {
    positionvisit v{pos, 0};
    walkpairs(i, j, n, v);
}

void fillproductpositionslist(int32_t i, int32_t j, int32_t n, int32_t* pos) {
    positionvisit v{pos, 0};
    listwalk(i, j, n, v);
}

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

bool positionsetpays(int64_t products, int64_t entries, int64_t sparebytes) {
    if (products < POSITIONSET_MINPRODUCTS) return false;
    if (entries <= 0 || entries > INT32_MAX) return false;
    return entries <= sparebytes / (int64_t)sizeof(int32_t);
}
