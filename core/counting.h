// Monomial counting: how many monomials a degree or a degree range has, the
// binomial coefficient behind them, and the count cache that serves the
// innermost index arithmetic of every kernel.
#pragma once
#include <cstdint>
#include "capacities.h"

// Returned for a count that does not fit in 32 signed bits.
constexpr int32_t COUNT_OUT_OF_RANGE = INT32_MIN;

// ntrmtable[n * NTRMTABLE_DIM + d] holds ntrm(n, d) once computed, 0 before.
// Module-global: each plug-in has its own; never cleared.
extern int32_t ntrmtable[NTRMTABLE_DIM * NTRMTABLE_DIM];

// Number of monomials of degree exactly d in n variables, C(n+d-1, d).
// n < 0 raises "ERROR:  Called ntrm(n,d)" through the host; d < 0 gives 0.
int32_t ntrm(int32_t n, int32_t d);

// Number of monomials of degrees d0..d1 in n variables; 0 when d1 < d0.
int32_t ntrmsum(int32_t n, int32_t d0, int32_t d1);

// Binomial coefficient n over k, generalized to negative n; 0 for k < 0.
int32_t choose(int32_t n, int32_t k);

// The same coefficient by the product formula alone, bypassing the cache.
int32_t computechoose(int32_t n, int32_t k);

// Size test of the coefficient-matrix checks: with rows != 0, both counts
// must match; an empty matrix (rows == 0) passes when nothing is expected.
bool samesize(int32_t rows, int32_t cols, int32_t exprows, int32_t expcols);
