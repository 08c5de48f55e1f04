// Truncated products of polynomials held in lex order.
//
// Scalar shape: one coefficient per monomial, reached through a stride, so a
// row of a column-per-monomial array is an operand in place. Matrix shape:
// each monomial carries a block (p x q, q x r, p x r), row by row.
// Kernels only add into (or, with subtract, subtract from) a result the
// caller zero-filled; they never clear, allocate or report.
#pragma once
#include <cstdint>
#include "capacities.h"

// C (p x r) += A (p x q) * B (q x r), or -= with subtract; all row by row.
void matmult(const double* A, const double* B, int32_t p, int32_t q, int32_t r, double* C,
             bool subtract);

// One degree pair: the degree-i block of f times the degree-j block of g,
// added into the degree-(i+j) block of h; n variables.
void addscalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                    int32_t n, double* h, int32_t sh, bool subtract);

// f (degrees f0..f1) times g (degrees g0..g1), keeping degrees h0..h1 of h.
// Each pointer addresses its operand's lowest degree.
void addscalarprod(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g, int32_t g0,
                   int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0, int32_t h1, int32_t sh,
                   bool subtract);

// One degree pair of the matrix shape: each degree-i block of F (p x q per
// monomial) times each degree-j block of G (q x r), added into the
// degree-(i+j) block of H (p x r); n variables.
void addmatprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
                 int32_t q, int32_t r, double* H, bool subtract);

// F (degrees f0..f1) times G (degrees g0..g1) in the matrix shape, keeping
// degrees h0..h1 of H. Each pointer addresses its operand's lowest degree.
void addmatprod(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0, int32_t g1,
                int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0, int32_t h1,
                bool subtract);

// Complex twins: each operand is a real and an imaginary array of one layout.
// C += A * B (or -= with subtract), complex.
void matmultcomplex(const double* A_re, const double* A_im, const double* B_re, const double* B_im,
                    int32_t p, int32_t q, int32_t r, double* C_re, double* C_im, bool subtract);

// addscalarprodh on complex operands.
void addscalarprodhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t sf,
                           const double* g_re, const double* g_im, int32_t j, int32_t sg, int32_t n,
                           double* h_re, double* h_im, int32_t sh, bool subtract);

// addscalarprod on complex operands.
void addscalarprodcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                          int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                          int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im, int32_t h0,
                          int32_t h1, int32_t sh, bool subtract);

// addmatprodh on complex operands.
void addmatprodhcomplex(const double* F_re, const double* F_im, int32_t i, const double* G_re,
                        const double* G_im, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                        double* H_re, double* H_im, bool subtract);

// addmatprod on complex operands.
void addmatprodcomplex(const double* F_re, const double* F_im, int32_t f0, int32_t f1,
                       const double* G_re, const double* G_im, int32_t g0, int32_t g1, int32_t n,
                       int32_t p, int32_t q, int32_t r, double* H_re, double* H_im, int32_t h0,
                       int32_t h1, bool subtract);

// Variables up to which the kernels take the step walk (per pair one table
// lookup, all state in fixed local arrays of about 25 KB); with more
// variables they take the list walk, which visits the same pairs in the
// same order with state proportional to the degree only.
constexpr int32_t PRODUCT_MAXVARS = MAX_VARIABLES;
