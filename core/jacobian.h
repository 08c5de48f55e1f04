// Jacobians of polynomial maps held in lex order: the partial derivatives of
// every component with respect to the variables of a mask, as a polynomial
// over the same variables whose coefficient for each monomial is a
// rows x k matrix (k = number of masked variables), row by row.
#pragma once
#include <cstdint>

// Allocates (mxCalloc) and fills *out with the Jacobian of f (rows
// components, n <= 100 variables, degrees fd0..fd1) over degrees jd0..jd1:
// the derivative of component r by the c-th masked variable at monomial t
// is (*out)[rows*k*t + r*k + c].
void jacobian(const double* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
              const uint8_t* mask, int32_t jd0, int32_t jd1, double** out);
void jacobiancomplex(const double* f_re, const double* f_im, int32_t fd0, int32_t fd1, int32_t n,
                     int32_t rows, const uint8_t* mask, int32_t jd0, int32_t jd1, double** out_re,
                     double** out_im);

// The same Jacobian written into J (and J_im), which the caller holds
// zero-filled with room for ntrmsum(n, jd0, jd1)*rows*k doubles: the output
// of a call whose reduced order is the lex order.
void jacobianinto(const double* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
                  const uint8_t* mask, int32_t jd0, int32_t jd1, double* J);
void jacobianintocomplex(const double* f_re, const double* f_im, int32_t fd0, int32_t fd1,
                         int32_t n, int32_t rows, const uint8_t* mask, int32_t jd0, int32_t jd1,
                         double* J_re, double* J_im);

// Adds the derivatives of f's degree-i block into J's degree-(i-1) block;
// colnum[v] is the column of masked variable v, k their count.
void addjacobianh(const double* f, int32_t i, int32_t n, int32_t rows, const uint8_t* mask,
                  int32_t k, const int32_t* colnum, double* J);
void addjacobianhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t n, int32_t rows,
                         const uint8_t* mask, int32_t k, const int32_t* colnum, double* J_re,
                         double* J_im);
