// Work arrays of the polynomial gateways: a coefficient array in lex order
// as its real part and, on the complex path, an imaginary part of the same
// layout, with the steps of a call on such pairs: conversion from and to
// the reduced order, widening to a longer variable list, differentiation.
// A step that replaces its input by a new array releases the input, so that
// every array is released once, under its last name.
#pragma once
#include <cstdint>
#include "hostapi.h"

struct lexparts {
    double* re;
    double* im;  // null on the real path
    bool complex;
};

// A zero-filled block of count doubles (mxCalloc).
double* newdoubles(int64_t count);

void releaseparts(lexparts p);

// The coefficient matrix a (rows x columns, reduced order of the sub-vector
// description in force, degrees d0..d1) in lex order. A real a on the
// complex path gets an imaginary part of zeros: no imaginary data is read
// that the host does not have.
lexparts tolexparts(const mxArray* a, bool complex, int32_t d0, int32_t d1, int32_t rows,
                    int32_t columns);

// p over the variables marked in mask, widened to all n variables; p itself
// when mask marks every variable.
lexparts widenparts(lexparts p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                    const uint8_t* mask);

// The Jacobian of p (nvars variables, degrees f0..f1, rows components) by
// the variables marked in mask, over degrees j0..j1, in a new array.
lexparts jacobianparts(lexparts p, int32_t f0, int32_t f1, int32_t nvars, int32_t rows,
                       const uint8_t* mask, int32_t j0, int32_t j1);

// p (degrees d0..d1, rows rows) in a new rows x columns output matrix, in the
// reduced order of the sub-vector description in force. p is left to the host.
mxArray* toreducedmatrix(lexparts p, int32_t d0, int32_t d1, int32_t rows, int32_t columns);
