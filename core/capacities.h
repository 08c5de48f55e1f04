// The fixed capacities of the system, each defined once. Every fixed array
// is sized from these (directly or through a name derived from one), and
// where the frame's checks keep an index within one array by another
// capacity a static_assert ties the two, so that raising one limit cannot
// silently overrun another array.
#pragma once
#include <cstdint>

// Variables of one variable list: a sub-vector description, a mask, the
// product and Jacobian walks' tables.
constexpr int32_t MAX_VARIABLES = 100;

// Entries of one sub-vector length list.
constexpr int32_t MAX_SUBVECTORS = 50;

// Highest degree of any monomial: the capacity of a monomial record, and the
// highest degree a degree range may reach.
constexpr int32_t MAX_DEGREE = 50;

// Dimension of the count cache: ntrm(n, d) is kept for n and d below it.
constexpr int32_t NTRMTABLE_DIM = 50;
