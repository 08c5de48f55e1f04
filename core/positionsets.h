// Product positions: for one degree pair (i, j) in n variables, the lex
// index among the monomials of degree i + j of the product of each pair of
// monomials, in the order of the pair walk: A in lex order (outer), B in lex
// order (inner), pair t being (iA, iB) with t = iA*ntrm(n, j) + iB. Loops
// that read them visit the same pairs in the same order as the kernels of
// products.h, so they produce the same doubles.
#pragma once
#include <cstdint>

// pos[t], for the t-th pair of the degree pair (i, j): the lex index of A*B
// among the monomials of degree i + j. pos holds ntrm(n,i)*ntrm(n,j) entries.
void fillproductpositions(int32_t i, int32_t j, int32_t n, int32_t* pos);

// The same table by the list walk for any n: the product's variable list is
// updated in place as B advances (a shift of the run of larger values, then a
// fill of B's new value), each write correcting the index by the change of
// its term of lexindex. The kernels use it above PRODUCT_MAXVARS variables.
void fillproductpositionslist(int32_t i, int32_t j, int32_t n, int32_t* pos);

// Position sets: the tables of product positions of every degree pair (i, j)
// with i in f0..f1, j in g0..g1 and i + j <= hmax, each table listing the
// positions of fillproductpositions, behind a header that locates them. A
// set does not depend on the ranges of a product, so one set serves every
// degree loop whose pairs it holds: the truncated products of a composition,
// whose degree windows change from factor to factor, all draw on one set
// filled once per call. Pairs with i = 0, j = 0 or n <= 2 hold no table, the
// product of the pair (iA, iB) lying at iA + iB. When no degree block up to
// hmax has more than 65536 monomials the tables hold 16-bit entries.
//
// Use: if positionsetpays(products, productpositionsetsize(...), spare),
// set = (int32_t*)mxCalloc(size, sizeof(int32_t)); fillproductpositionset(...);
// then the loops below for any ranges with f0..f1 and g0..g1 inside the
// set's, h1 <= hmax and the same n; mxFree(set) at the end of the call.
// Size example: n = 6, f 0..7, g 1..8, hmax = 8: 119965 positions, 60054
// entries of 32 bits.

// Whether a call that runs `products` truncated products over the degree
// pairs of one set of `entries` entries builds the set: filling it costs
// about one walk of its pairs, so it pays from POSITIONSET_MINPRODUCTS
// products on; it must be addressable (at most INT32_MAX entries) and fit in
// `sparebytes`, the memory the call may still spend on it. Without a set the
// kernels walk the same pairs in the same order: the same doubles.
constexpr int64_t POSITIONSET_MINPRODUCTS = 2;
bool positionsetpays(int64_t products, int64_t entries, int64_t sparebytes);

// Entries of 32 bits that the set takes, header included.
int64_t productpositionsetsize(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n,
                               int32_t hmax);

// set holds productpositionsetsize(...) entries, at most INT32_MAX.
void fillproductpositionset(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t hmax,
                            int32_t* set);

// As addscalarprod and addscalarprodcomplex with the same arguments (the same
// pairs in the same order, so the same doubles), reading each product
// position from a set that holds every degree pair of the loop.
void addscalarprodset(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                      int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                      int32_t h1, int32_t sh, const int32_t* set, bool subtract);

// addscalarprodset on complex operands.
void addscalarprodsetcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                             int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                             int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                             int32_t h0, int32_t h1, int32_t sh, const int32_t* set, bool subtract);

// As nrows calls of addscalarprodset, call w = 0..nrows-1 taking g + w as the
// second factor and h + w as the result: nrows second factors whose
// coefficients of one monomial lie side by side (rows of a column-per-
// monomial array, sg >= nrows) times one first factor, each product landing
// in the same row of h (sh >= nrows). Each pair's position and first-factor
// coefficient serve several rows at once, two rows per vector operation.
void addscalarprodsetrows(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                          int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                          int32_t h1, int32_t sh, int32_t nrows, const int32_t* set, bool subtract);

// addscalarprodsetrows on complex operands.
void addscalarprodsetrowscomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                                 int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                                 int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                                 int32_t h0, int32_t h1, int32_t sh, int32_t nrows,
                                 const int32_t* set, bool subtract);
