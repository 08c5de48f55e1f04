// Slow references for the polynomial plug-ins, written from the definitions
// rather than from the implementation: exponent vectors, the reduced order
// as a comparison of exponent vectors, polynomials as maps from exponent
// vectors to coefficients, and the host coefficient matrices they are read
// from and written to. Everything is exact for small integer coefficients,
// so results compare for equality.
#pragma once
#include <complex>
#include <map>
#include <random>
#include <vector>
#include "thcall.h"

typedef std::complex<double> cplx;
typedef std::vector<int> expvec;      // one exponent per variable
typedef std::vector<int> lengthlist;  // sub-vector lengths; an entry <= 0 holds no variable
typedef std::map<expvec, cplx> poly;  // exponent vector -> coefficient
typedef std::vector<std::vector<double>> sizerows;  // a size matrix, row by row

// The degree of an exponent vector: the sum of its exponents.
int degreeof(const expvec& e);

// Every non-decreasing variable list of length d over 0..n-1, in lex order
// (element-by-element comparison of such lists is the lex order).
std::vector<std::vector<int>> lexlists(int n, int d);

// The number of variables of a sub-vector list: the sum of its positive lengths.
int variablesof(const lengthlist& lengths);

// Every exponent vector of degree d in n variables, in lex order: the
// exponent of the first variable falls first (x0^2, x0 x1, x1^2, ...).
std::vector<expvec> lexexponents(int n, int d);

// The monomials of degrees d0..d1 in n variables, degree by degree, each
// degree in lex order: the columns of a lex array.
std::vector<expvec> lexcolumns(int n, int d0, int d1);

// The reduced order of the sub-vectors `lengths`: at the first sub-vector
// where the two monomials differ, the part of higher degree comes first, and
// of parts of equal degree the one first in lex order, which is the one with
// the larger exponent at the first variable where they differ.
bool reducedbefore(const expvec& a, const expvec& b, const lengthlist& lengths);

// The monomials of the columns of a coefficient matrix over `lengths`,
// degrees d0..d1: the degree blocks in increasing degree, each sorted by
// reducedbefore.
std::vector<expvec> reducedcolumns(const lengthlist& lengths, int d0, int d1);

// The number of components a size matrix describes: the product of the
// integer sums (the running sum truncated after every step) of all columns
// but the last; 0 without rows.
int componentcount(const sizerows& rows);

// d/dx_v of p, keeping the degrees d0..d1 of the derivative.
poly derivative(const poly& p, int v, int d0, int d1);

// p * q, keeping the degrees d0..d1 of the product.
poly product(const poly& p, const poly& q, int d0, int d1);

// The rows of a column-major coefficient matrix (columns as reducedcolumns
// gives them) as polynomials over nglobal variables; vars[k] is the global
// number of the matrix's variable k.
std::vector<poly> readpolys(const std::vector<cplx>& coef, int rows, const lengthlist& lengths,
                            int d0, int d1, const std::vector<int>& vars, int nglobal);

// Row `row` of an array whose column c (column distance ld) holds the
// monomial cols[c], as a polynomial; im empty: real.
poly readrow(const std::vector<double>& re, const std::vector<double>& im, int row, int ld,
             const std::vector<expvec>& cols);

// The column-major coefficient matrix of p over `lengths`, degrees d0..d1;
// a term without a column fails the current test.
std::vector<cplx> writepolys(const std::vector<poly>& p, const lengthlist& lengths, int d0, int d1,
                             const std::vector<int>& vars, int nglobal);

// ---- host arrays --------------------------------------------------------

// A rows x cols coefficient matrix, with its imaginary parts when complex.
mxArray* coefarray(const std::vector<cplx>& c, size_t rows, size_t cols, bool complex);

// A size matrix with `cols` columns from its rows.
mxArray* sizearray(const sizerows& rows, size_t cols);

// count copies of row; first, then count copies of rest.
sizerows repeatrows(size_t count, const std::vector<double>& row);
sizerows repeatrows(const std::vector<double>& first, size_t count,
                    const std::vector<double>& rest);

// nf = [1 n; 0 n; ...; 0 n]: one component over `count` sub-vectors of n variables each.
mxArray* onecomponent(int count, double n);

// [d0 d1]
mxArray* degreerange(int d0, int d1);

// Small whole coefficients in -3..3 (imaginary parts too when complex).
std::vector<cplx> randomcoefs(size_t count, bool complex, std::mt19937* rng);

// a is rows x cols, complex exactly when `complex`, and holds `expected`.
void expectcoefs(const mxArray* a, const std::vector<cplx>& expected, int rows, int cols,
                 bool complex);

// A sub-vector list as the host's column of lengths.
mxArray* lengthcolumn(const lengthlist& lengths);
