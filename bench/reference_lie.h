// The reference Lie derivative: the way the fastest engines of truncated
// power series form it. Every series is held on its own, its coefficients
// contiguous over the monomials of its degrees in lex order. The derivative
// of component f_i along the field g is the sum over the variables v of
// (df_i/dx_v) * g_v: each partial derivative is gathered into a work series
// through a table (per monomial B of the derivative, the position of B*x_v
// in f and the exponent factor), then multiplied by g_v and added into h_i
// by the paired product loop of reference_product.h (one lookup for the
// pairs (A, B) and (B, A) of the degree pairs (i, j) and (j, i)). Both
// tables are filled once, outside any timing.
#pragma once
#include <cstdint>
#include <vector>
#include "reference_product.h"

struct referencelie {
    int32_t n;                   // variables, also the field's components
    int32_t f0, f1;              // degrees of f and of g
    int32_t h0, h1;              // degrees of the result
    int32_t fcols;               // monomials of f (and of g)
    int32_t dcols;               // monomials of a derivative, degrees f0-1..f1-1 (from 0)
    std::vector<int32_t> from;   // per v, per monomial B of the derivative: B*x_v in f
    std::vector<double> factor;  // the matching exponent of x_v in B*x_v
    referencetable product;      // g (f0..f1) times a derivative, kept at h0..h1
    std::vector<double> work;    // one derivative
};

// The tables for R components of f and n of g, both over degrees f0..f1
// (f0 >= 1) in n variables, the result over h0..h1.
referencelie makereferencelie(int32_t n, int32_t f0, int32_t f1, int32_t h0, int32_t h1);

// h_i += sum over v of g_v * df_i/dx_v for i < rows: f holds `rows` series,
// g holds n, h holds `rows` series over h0..h1, each series contiguous.
void referenceliederivative(referencelie* t, const double* f, int32_t rows, const double* g,
                            double* h);
