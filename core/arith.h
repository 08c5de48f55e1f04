// The arithmetic that every product shares, the composition's included.
// Each contribution to a result is one product followed by one addition,
// each rounded as a double; contraction into fused multiply-adds would
// change the doubles, so it is switched off from here to the end of every
// source that includes this header. Include it after the library and core
// headers, so that everything such a source defines follows the switch.
#pragma once
#include <cstring>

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

}  // namespace
