// A baseline for the product kernels: the same multiply-adds through a
// table of product positions built before the timing, so that a benchmark
// can report a kernel's time over the time of the arithmetic and the memory
// traffic alone, without any index walk. The plan of a degree loop lists,
// for its degree pairs in the loop's order (fordegreepairs), the product
// position of every pair of monomials in walk order, counted from the
// result's lowest degree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "pairwalk.h"
#include "positionsets.h"
#include "products.h"

inline std::vector<int32_t> tableplan(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n,
                                      int32_t h0, int32_t h1) {
    std::vector<int32_t> plan;
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t, ptrdiff_t, ptrdiff_t hpos) {
                       const size_t start = plan.size();
                       plan.resize(start + (size_t)ntrm(n, i) * ntrm(n, j));
                       fillproductpositions(i, j, n, plan.data() + start);
                       for (size_t t = start; t < plan.size(); ++t) plan[t] += (int32_t)hpos;
                   });
    return plan;
}

// h += f*g (unit strides, block shape p x q times q x r) through the plan.
inline void tableloop(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0,
                      int32_t g1, int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0,
                      int32_t h1, const int32_t* plan) {
    const ptrdiff_t pq = (ptrdiff_t)p * q, qr = (ptrdiff_t)q * r, pr = (ptrdiff_t)p * r;
    const bool scalar = p == 1 && q == 1 && r == 1;
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t) {
                       const int32_t na = ntrm(n, i), nb = ntrm(n, j);
                       const double* f = F + pq * fpos;
                       const double* g = G + qr * gpos;
                       for (int32_t a = 0; a < na; ++a, plan += nb) {
                           if (scalar) {
                               const double fa = f[a];
                               for (int32_t b = 0; b < nb; ++b) H[plan[b]] += fa * g[b];
                               continue;
                           }
                           for (int32_t b = 0; b < nb; ++b)
                               matmult(f + pq * a, g + qr * b, p, q, r, H + pr * plan[b], false);
                       }
                   });
}
