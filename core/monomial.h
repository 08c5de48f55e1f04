// Monomials as non-decreasing lists of variable numbers, and the walks that
// step through all monomials of one degree in lex order while keeping each
// monomial's lex index up to date.
//
// Lex order within one degree: A precedes B when, at the first position
// where their variable lists differ, A holds the smaller variable number
// (equivalently, at the first variable whose exponent differs, A has the
// larger exponent). For n = 3, d = 2: x0^2, x0x1, x0x2, x1^2, x1x2, x2^2.
#pragma once
#include <cstdint>
#include "capacities.h"

// Largest degree a monomial record can hold.
constexpr int32_t MONOM_MAXDEG = MAX_DEGREE;

struct monom {
    int32_t vars[MONOM_MAXDEG];  // positions 0..deg-1: the variable list
    int32_t nvars;               // n, the number of variables
    int32_t deg;                 // d, the length of the list
    int32_t index;               // lex index among all monomials of degree d in n variables
};

// Starts m at x0^d in n variables; false when degree d has no monomial
// (n == 0 and d > 0), leaving m untouched.
bool initmonom(monom* m, int32_t d, int32_t n);

// Advances m to its lex successor; false at the last monomial (m unchanged).
// When changed is not null it receives the first position of vars that changed;
// all positions from there on hold one value.
bool nextmonom(monom* m, int32_t* changed);

// Lex index of the list held in m, computed from vars, nvars and deg alone.
int32_t lexindex(const monom* m);

// As initmonom, but over the variables whose mask byte is not 0; index is the
// lex index among all n variables.
bool initsubmonom(monom* m, int32_t d, int32_t n, const uint8_t* mask);

// As nextmonom over the masked subset; mask must be the one given to initsubmonom.
bool nextsubmonom(monom* m, const uint8_t* mask);

// Writes the list as "x0 x0 x2 " and a line break on the command window.
void printmonom(const monom* m);
