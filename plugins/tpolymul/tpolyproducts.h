// The product engine behind tpolymul: truncated products of polynomials
// held in the reduced order of a list of sub-vectors.
//
// Columns: the monomials of degrees 0..D over the sub-vectors' variables
// x_1..x_N, degree blocks in increasing degree, each block in reduced order
// (see layout.h). The engine works on strips: a monomial is x_1^t * Q with
// Q a monomial of the other variables x_2..x_N, and the strip of Q holds
// the coefficients of Q, x_1 Q, ..., x_1^(D - deg Q) Q. The product of the
// strips of A and B adds, to the strip of A*B, their truncated convolution
// (length D - deg A - deg B + 1): the position of that strip is the only
// lookup, one per pair of monomials Q.
//
// Pairing: for prefix degrees i < j the pair (A of degree i, B of degree j)
// stands for both products f_A g_B and f_B g_A, which land on the strip of
// A*B; within one degree i = j the pair (A, B) with A before B stands for
// both, and (A, A) for f_A g_A alone. Each coefficient of the result is one
// sum over the table's pairs in table order, added to the result once per
// pair; the rows of a call never change that order, so row k of a product
// of K rows has the doubles of the 1-row product of those rows.
//
// The plan of an order (the table of strip positions and the permutation
// between columns and strip positions) depends only on the lengths and D,
// so plans are kept across calls in a bounded cache (tpolyplancache.h,
// given back by tpolyfreecache, which the gateway registers with
// mexAtExit). A plan that does not fit is formed anew in each call, its
// table one row at a time, with the same pairs in the same order: the
// cache never changes a result.
#pragma once
#include <cstddef>
#include <cstdint>
#include "layout.h"

// Largest order D, the capacity of a monomial's exponents.
constexpr int32_t TPOLY_MAXDEG = MAX_DEGREE;

// Bytes the cached plans may hold at once in one process.
constexpr int64_t TPOLY_CACHE_BYTES = int64_t(64) << 20;

// Plans the cache holds at most.
constexpr int32_t TPOLY_CACHE_PLANS = 16;

// One reduced order up to degree D: the non-empty sub-vectors' lengths.
struct tpolyorder {
    int32_t nsub;
    int32_t len[MAX_SUBVECTORS];
    int32_t nvars;    // the sum of len
    int32_t maxdeg;   // D
    int32_t columns;  // ntrmsum(nvars, 0, D), COUNT_OUT_OF_RANGE beyond 32 bits
};

// The order of numsv lengths (entries <= 0 hold no variable) up to degree D.
tpolyorder maketpolyorder(int32_t numsv, const int32_t* lengths, int32_t D);

// The plan's permutation (2 x columns entries): perm[q] is the column of
// the monomial at position q of the lex order of all the variables (the
// operands' layout), perm[columns + q] the column at position q of the
// result's strip layout. Work memory from mxCalloc.
void fillplanpermutation(const tpolyorder* o, int32_t* perm);

// Pairs of prefix monomials in the table of o (pairs as described above).
int64_t stripentries(const tpolyorder* o);

// Entries of the plan of o: the table and the permutation.
int64_t planentries(const tpolyorder* o);

// Bytes of one entry of the plan of o: 2 when every position fits in 16
// bits (at most 65,536 columns), else 4; and the bytes of the whole plan.
int32_t planentrybytes(const tpolyorder* o);
int64_t planbytes(const tpolyorder* o);

// h (rows x columns, column-major) = f * g truncated to degrees 0..D, row by
// row, for hrows rows. f and g have frows and grows rows each, equal to
// hrows or 1 (a 1-row operand is used for every row). Imaginary parts may
// be null (a real operand); h's imaginary part hi is null exactly when both
// are real. Every entry of h is written. Work memory comes from mxCalloc;
// the plan from the cache, or formed for the call when it does not fit.
void tpolyproduct(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                  const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                  int32_t hrows);

// The same products with the plan formed for the call and its table one
// row at a time, as for a plan that does not fit in the cache.
void tpolyproductuncached(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                          const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                          int32_t hrows);

// Forms the plan of o and keeps it, when it fits within the bound (the
// first product of an order does the same); whether it is kept.
bool tpolykeepplan(const tpolyorder* o);

// Drops every cached plan (a later product forms them again), keeping the
// block of one for the next plan it can hold.
void tpolyreleasecache();

// Drops every cached plan and gives all of the cache's memory back to the
// system: the plug-in's clear.
void tpolyfreecache();

// The bytes of the cached plans (planbytes each), the bytes the cache holds
// from the system (the plans' blocks and the one kept), and whether the
// plan of o is in the cache.
int64_t tpolycachebytes();
int64_t tpolyheldbytes();
bool tpolycached(const tpolyorder* o);
