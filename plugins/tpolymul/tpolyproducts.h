// The product engine behind tpolymul: truncated products of polynomials
// held in the reduced order of a list of sub-vectors, formed directly in
// that order through tables of product positions.
//
// Columns: the monomials of degrees 0..D over the sub-vectors' variables,
// degree blocks in increasing degree, each block in reduced order (see
// layout.h). The product of the columns a and b lies at one column, found
// in a table; a table depends only on the lengths and D, so the tables are
// kept across calls in a bounded cache (released by tpolyreleasecache,
// which the gateway registers with mexAtExit).
//
// Pairing: for degree blocks i < j, the pair (A of degree i, B of degree j)
// stands for both products f_A g_B and f_B g_A, which land on the column of
// A*B; within one block i = j the pair (A, B) with A before B stands for
// f_A g_B and f_B g_A, and (A, A) for f_A g_A alone. One table entry per
// such pair: one lookup serves two multiply-adds.
#pragma once
#include <cstddef>
#include <cstdint>
#include "layout.h"

// Largest order D, the capacity of a monomial's exponents.
constexpr int32_t TPOLY_MAXDEG = 50;

// Bytes the cached tables may hold at once in one process.
constexpr int64_t TPOLY_CACHE_BYTES = int64_t(64) << 20;

// Tables the cache holds at most.
constexpr int32_t TPOLY_CACHE_TABLES = 16;

// One reduced order up to degree D: the non-empty sub-vectors' lengths.
struct tpolyorder {
    int32_t nsub;
    int32_t len[MAX_SUBVECTORS];
    int32_t nvars;    // the sum of len
    int32_t maxdeg;   // D
    int32_t columns;  // ntrmsum(nvars, 0, D), which the caller keeps within 32 bits
};

// The order of numsv lengths (entries <= 0 hold no variable) up to degree D.
tpolyorder maketpolyorder(int32_t numsv, const int32_t* lengths, int32_t D);

// The column of the monomial with exponents e (nvars entries, degree <= D).
int32_t reducedcolumn(const tpolyorder* o, const uint8_t* e);

// The exponents of every column, columns x nvars, column by column.
void fillcolumnexponents(const tpolyorder* o, uint8_t* exps);

// Entries of the table of product positions of o (pairs as described above).
int64_t positiontablesize(const tpolyorder* o);

// h (rows x columns, column-major) = f * g truncated to degrees 0..D, row by
// row, for hrows rows. f and g have frows and grows rows each, equal to
// hrows or 1 (a 1-row operand is used for every row). Imaginary parts may
// be null (a real operand); h's imaginary part hi is null exactly when both
// are real. h must be zero-filled. Work memory comes from mxCalloc; the
// table comes from the cache, or is formed row by row when it does not fit.
void tpolyproduct(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                  const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                  int32_t hrows);

// The same products with the table formed one row at a time, as for a
// table that does not fit in the cache: the same pairs in the same order,
// so the same doubles.
void tpolyproductuncached(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                          const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                          int32_t hrows);

// Frees every cached table (a later product forms them again).
void tpolyreleasecache();

// The bytes the cache holds now, and whether the table of o is in it.
int64_t tpolycachebytes();
bool tpolycached(const tpolyorder* o);
