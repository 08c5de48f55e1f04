// The Lie derivative in lex order: h_i += sum over s of g_s * J_{i,s}, with
// J_{i,s} the derivative of f_i by the s-th variable that g moves, formed in
// one pass over the monomial pairs of g and J: each pair (A of g, B of J)
// finds the position of A*B once and adds, for every direction s in
// ascending order, the R products g_s[A] * J_{i,s}[B] into the R rows of h
// there. Per entry of h the products come pair by pair in the order of the
// pair walk (pairwalk.h), the directions of one pair together.
//
// Layouts, one column per monomial, all in n variables: g has its nd
// directions in rows 0..nd-1 (column distance sg >= nd, degrees g0..g1);
// J is direction-major, row s*R + i (column distance nd*R, degrees j0..j1);
// h has R rows (column distance R, degrees h0..h1).
#pragma once
#include <cstdint>

// to = from with each monomial's rows i*nd + s moved to s*rows + i.
void directionmajor(const double* from, double* to, int32_t rows, int32_t nd, int32_t columns);

// h += sum over s < nd of row s of g times rows s*R..s*R+R-1 of J.
void addliederivative(const double* g, int32_t g0, int32_t g1, int32_t sg, const double* J,
                      int32_t j0, int32_t j1, int32_t nd, int32_t n, double* h, int32_t h0,
                      int32_t h1, int32_t R);

// addliederivative on complex operands.
void addliederivativecomplex(const double* g_re, const double* g_im, int32_t g0, int32_t g1,
                             int32_t sg, const double* J_re, const double* J_im, int32_t j0,
                             int32_t j1, int32_t nd, int32_t n, double* h_re, double* h_im,
                             int32_t h0, int32_t h1, int32_t R);
