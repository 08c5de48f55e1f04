// The arithmetic that every product shares, the composition's included.
// Each contribution to a result is one product followed by one addition,
// each rounded as a double; contraction into fused multiply-adds would
// change the doubles, so it is switched off from here to the end of every
// source that includes this header. Include it after the library and core
// headers, so that everything such a source defines follows the switch.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

// Every source that includes this header gets its own copy of what follows,
// inlined where it is used, as if written in that source.
namespace {

template <bool Subtract>
inline double accumulate(double h, double f, double g) {
    if (Subtract) return h - f * g;
    return f * g + h;
}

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

// Two adjacent doubles as one value of the compiler's vector extension; the
// arithmetic on it is lane by lane, each lane rounded as a double.
typedef double lanepair __attribute__((vector_size(2 * sizeof(double))));

// The two doubles at p as one pair, and back.
inline lanepair loadpair(const double* p) {
    lanepair x;
    memcpy(&x, p, sizeof x);
    return x;
}

inline void storepair(double* p, lanepair x) {
    memcpy(p, &x, sizeof x);
}

// Several rows per pair: the rows of one monomial are adjacent, so a pair
// updates W consecutive doubles of h from W consecutive doubles of g with one
// coefficient of f, two lanes per vector operation. Each lane sees the pairs
// in the order of the single-row loop and the same two roundings per pair.

// Rows taken by one pass over the pairs.
constexpr int32_t ROWS_AT_ONCE = 8;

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
