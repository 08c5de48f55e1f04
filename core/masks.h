// Variable masks: narrowing a lex-order coefficient array to the variables
// or rows that take part, and widening it to a longer variable list.
// A mask holds one byte per entry; non-zero marks the entry as present.
//
// Narrowing renumbers the present variables 0..k-1 in their order; the lex
// order over them is the lex order over the full list restricted to the
// monomials whose variables are all present.
#pragma once
#include <cstdint>

// Drops, in place, every monomial of p (n variables, degrees d0..d1, b
// doubles each) that involves an absent variable; kept monomials end up
// contiguous at the start. Returns the number of present variables.
int32_t squeezeinput(double* p, int32_t n, int32_t d0, int32_t d1, int32_t b,
                     const uint8_t* mask);
int32_t squeezeinputcomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1,
                            int32_t b, const uint8_t* mask);

// Moves, in place, the present rows of every column of p (rows doubles per
// column, ntrmsum(n,d0,d1) columns) to the top of that column; the column
// distance stays rows. Returns the number of present rows.
int32_t squeezeoutput(double* p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                      const uint8_t* mask);
int32_t squeezeoutputcomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1,
                             int32_t rows, const uint8_t* mask);

// Widens p, over the present variables of mask, to all n variables. With
// every variable present, *q = p and *flag = 0. Otherwise *flag = 1 and the
// widened array is *q when not null (zero-filled, b*ntrmsum(n,d0,d1) doubles)
// or a new mxCalloc block stored in *q. p is never changed or freed.
void extendinputs(double* p, int32_t n, int32_t d0, int32_t d1, int32_t b, const uint8_t* mask,
                  double** q, uint8_t* flag);
void extendinputscomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1, int32_t b,
                         const uint8_t* mask, double** q_re, double** q_im, uint8_t* flag);
