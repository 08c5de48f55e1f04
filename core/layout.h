// Coefficient layouts: the sub-vector description of a variable list, the
// reduced order it defines, and the column permutations between reduced
// order (the boundary format) and lex order (the kernels' format).
//
// Reduced order: with the non-empty sub-vectors S1..Sk in list order, a
// monomial's part in Si is the sub-list of its variables lying in Si.
// A precedes B when, at the first Si where their parts differ, A's part has
// the higher degree, or the same degree and comes first in lex order.
#pragma once
#include <cstdint>
#include "capacities.h"
#include "monomial.h"

// Variables of a description (its length list holds MAX_SUBVECTORS entries).
constexpr int32_t VECDESC_MAXVARS = MAX_VARIABLES;

struct vecdescription {
    int32_t numsv;                         // entries in the length list, empty ones included
    const int32_t* svlth;                  // the caller's length list (recorded, never read)
    int32_t insz;                          // number of variables: sum of the positive lengths
    int32_t subvec[VECDESC_MAXVARS + 1];   // sub-vector number of each variable; [insz] = numsv
    int32_t currsvstart[VECDESC_MAXVARS];  // first variable of v's sub-vector
    int32_t nextsvstart[VECDESC_MAXVARS];  // first variable after v's sub-vector
    monom redmonom;                        // cursor of the reduced-order walk
};

// Module-global description in force; set immediately before each conversion.
extern vecdescription vecdesc;

// Sets vecdesc from numsv lengths (non-positive lengths hold no variable);
// returns insz. The caller keeps insz <= VECDESC_MAXVARS.
int32_t initvecdesc(int32_t numsv, const int32_t* svlth);

// Whether the reduced order of the lengths svlth[0..numsv-1] over degrees up
// to d1 is the lex order itself: d1 <= 1 (a monomial of degree 1 has one
// part), or every sub-vector with variables before the last one holds a
// single variable (its part x_v^e is ordered by e, as lex order orders by
// the exponent of x_v; one sub-vector alone is the common case). The
// conversions are then copies that a caller may skip, reading an input in
// place or forming a result in its output.
bool reducedorderislex(int32_t numsv, const int32_t* svlth, int32_t d1);

// Advances vecdesc.redmonom (degree >= 1, started by initmonom over insz
// variables) to its successor in reduced order; false at the last monomial.
// Keeps the variable list only, not the running index.
bool nextredmonom();

// Column permutations between the orders, b doubles per monomial (column),
// degrees d0..d1 over the insz variables of vecdesc. A null *dst is first
// replaced by a zero-filled mxCalloc block of b*ntrmsum(insz,d0,d1) doubles,
// owned by the caller; otherwise every position of *dst is written.
// Source and destination must not overlap.
void lex2red(const double* src, int32_t d0, int32_t d1, int32_t b, double** dst);
void red2lex(const double* src, int32_t d0, int32_t d1, int32_t b, double** dst);
void lex2redcomplex(const double* src_re, const double* src_im, int32_t d0, int32_t d1, int32_t b,
                    double** dst_re, double** dst_im);
void red2lexcomplex(const double* src_re, const double* src_im, int32_t d0, int32_t d1, int32_t b,
                    double** dst_re, double** dst_im);
