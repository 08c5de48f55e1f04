// Composition of polynomial maps in lex order: adds the degrees d0..d1 of
// f(g(x)) into a zero-filled result, f with n rows in ny variables, g's row
// v (leading dimension ldg) replacing f's variable v, g in nx variables.
#pragma once
#include <cstdint>

// r += the degrees d0..d1 of f(g(x)), real.
void compose(const double* f, int32_t df0, int32_t df1, const double* g, int32_t dg0, int32_t dg1,
             int32_t nx, int32_t ny, int32_t ldg, int32_t n, double* r, int32_t d0, int32_t d1);

// One degree i of f, landing on result degrees lo..hi; P holds df1+1 prefix
// product buffers owned by compose.
void addcomph(const double* f, int32_t i, const double* g, int32_t dg0, int32_t dg1, int32_t nx,
              int32_t ny, int32_t ldg, int32_t n, double* r, int32_t lo, int32_t hi, double** P);

// compose on complex operands.
void composecomplex(const double* f_re, const double* f_im, int32_t df0, int32_t df1,
                    const double* g_re, const double* g_im, int32_t dg0, int32_t dg1, int32_t nx,
                    int32_t ny, int32_t ldg, int32_t n, double* r_re, double* r_im, int32_t d0,
                    int32_t d1);

// addcomph on complex operands.
void addcomphcomplex(const double* f_re, const double* f_im, int32_t i, const double* g_re,
                     const double* g_im, int32_t dg0, int32_t dg1, int32_t nx, int32_t ny,
                     int32_t ldg, int32_t n, double* r_re, double* r_im, int32_t lo, int32_t hi,
                     double** P_re, double** P_im);
