// The elementary functions of truncated polynomials in the product engine:
// for each row F = a + R (a the constant part), the Taylor coefficients
// A_0..A_D of the function about a, and the series sum_j A_j R^j by
// Horner's rule, D - 1 products each truncated at D (R^j has no term below
// degree j, so nothing of degree <= D is lost).
//
// The coefficients are formed as the tpoly class forms them in its own code
// (the same recurrences in the same order), so that both agree to
// rounding. Where the class's code takes another way (a coefficient or a
// result that is not finite: overflow, NaN, a pole or branch point of the
// function; a real constant part outside the function's real domain, where
// the class turns complex; a constant part on a branch cut), the engine
// gives no result and leaves the case to it.
#pragma once
#include <cstdint>
#include "tpolyproducts.h"

// The functions, in the order of tpolyfunctionnames.
enum tpolyfunction : int32_t {
    TPOLY_EXP,
    TPOLY_LOG,
    TPOLY_SQRT,
    TPOLY_SIN,
    TPOLY_COS,
    TPOLY_TAN,
    TPOLY_SINH,
    TPOLY_COSH,
    TPOLY_TANH,
    TPOLY_ASIN,
    TPOLY_ACOS,
    TPOLY_ATAN,
    TPOLY_FUNCTIONS
};

// "exp", "log", ...: the names, indexed by tpolyfunction.
extern const char* const tpolyfunctionnames[TPOLY_FUNCTIONS];

// h (rows x columns, column-major) = fn(f) row by row, f with the same
// shape; fi and hi the imaginary parts, both null or both not. Returns
// false, with h left unspecified, where the engine gives no result (see
// above). Work memory from mxCalloc.
bool tpolyseries(const tpolyorder* o, int32_t fn, const double* fr, const double* fi, int32_t rows,
                 double* hr, double* hi);
