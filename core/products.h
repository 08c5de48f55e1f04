// Truncated products of polynomials held in lex order.
//
// Scalar shape: one coefficient per monomial, reached through a stride, so a
// row of a column-per-monomial array is an operand in place. Matrix shape:
// each monomial carries a block (p x q, q x r, p x r), row by row.
// Kernels only add into (or, with subtract, subtract from) a result the
// caller zero-filled; they never clear, allocate or report.
#pragma once
#include <cstdint>

// C (p x r) += A (p x q) * B (q x r), or -= with subtract; all row by row.
void matmult(const double* A, const double* B, int32_t p, int32_t q, int32_t r, double* C,
             bool subtract);

// One degree pair: the degree-i block of f times the degree-j block of g,
// added into the degree-(i+j) block of h; n variables.
void addscalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                    int32_t n, double* h, int32_t sh, bool subtract);

// f (degrees f0..f1) times g (degrees g0..g1), keeping degrees h0..h1 of h.
// Each pointer addresses its operand's lowest degree.
void addscalarprod(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                   int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                   int32_t h1, int32_t sh, bool subtract);

void addmatprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
                 int32_t q, int32_t r, double* H, bool subtract);

void addmatprod(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0, int32_t g1,
                int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0, int32_t h1,
                bool subtract);

// Complex twins: each operand is a real and an imaginary array of one layout.
void matmultcomplex(const double* A_re, const double* A_im, const double* B_re,
                    const double* B_im, int32_t p, int32_t q, int32_t r, double* C_re,
                    double* C_im, bool subtract);

void addscalarprodhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t sf,
                           const double* g_re, const double* g_im, int32_t j, int32_t sg,
                           int32_t n, double* h_re, double* h_im, int32_t sh, bool subtract);

void addscalarprodcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                          int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                          int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                          int32_t h0, int32_t h1, int32_t sh, bool subtract);

void addmatprodhcomplex(const double* F_re, const double* F_im, int32_t i, const double* G_re,
                        const double* G_im, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                        double* H_re, double* H_im, bool subtract);

void addmatprodcomplex(const double* F_re, const double* F_im, int32_t f0, int32_t f1,
                       const double* G_re, const double* G_im, int32_t g0, int32_t g1, int32_t n,
                       int32_t p, int32_t q, int32_t r, double* H_re, double* H_im, int32_t h0,
                       int32_t h1, bool subtract);

// ---------------------------------------------------------------------------
// Product positions and plans: the pair walk's product indexes written to a
// table, for callers that multiply many times with the same degrees (one row
// of a multi-row array after another, or one monomial after another).
//
// The pair walk of the degree pair (i, j) in n variables visits the pairs
// (A, B) with A in lex order (outer) and B in lex order (inner); pair t is
// (iA, iB) with t = iA*ntrm(n, j) + iB. A plan covers the degree loop of
// addscalarprod/addmatprod for given degree ranges: the degree pairs in the
// loop's order (result degree k ascending, then i ascending, pairs whose j
// falls outside g0..g1 skipped), each contributing its pairs in walk order.
// The plan loops below visit the same pairs in the same order as the
// corresponding kernels, so they produce the same doubles.
//
// Use (liedv, subst): size = productplansize(...);
// plan = (int32_t*)mxCalloc(size, sizeof(int32_t)); fillproductplan(...);
// then addscalarprodplan(...) once per row or monomial with the same ranges
// and n; mxFree(plan) at the end of the call. Filling costs about as much as
// one product; the plan loop then runs at about 1 ns per pair. Size example:
// n = 6, all degrees 0..10 times 0..10 cut to 0..10: 646646 entries.

// Variables up to which the kernels take the step walk (per pair one table
// lookup, all state in fixed local arrays of about 25 KB); with more
// variables they take the list walk, which visits the same pairs in the
// same order with state proportional to the degree only.
constexpr int32_t PRODUCT_MAXVARS = 100;

// pos[t], for the t-th pair of the degree pair (i, j): the lex index of A*B
// among the monomials of degree i + j. pos holds ntrm(n,i)*ntrm(n,j) entries.
void fillproductpositions(int32_t i, int32_t j, int32_t n, int32_t* pos);

// The same table by the list walk for any n: the product's variable list is
// updated in place as B advances (a shift of the run of larger values, then a
// fill of B's new value), each write correcting the index by the change of
// its term of lexindex. The kernels use it above PRODUCT_MAXVARS variables.
void fillproductpositionslist(int32_t i, int32_t j, int32_t n, int32_t* pos);

// Number of pairs (entries of the plan) that the degree loop visits for these
// ranges: the sum of ntrm(n,i)*ntrm(n,j) over its degree pairs.
int64_t productplansize(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0,
                        int32_t h1);

// plan[t]: the position, counted in monomials from the result's degree-h0
// block, of the product of the t-th pair the degree loop visits.
void fillproductplan(int32_t f0, int32_t f1, int32_t g0, int32_t g1, int32_t n, int32_t h0,
                     int32_t h1, int32_t* plan);

// As addscalarprod, addscalarprodcomplex and addmatprod with the same
// arguments, reading each product position from a plan filled for the same
// ranges and n.
void addscalarprodplan(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g,
                       int32_t g0, int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0,
                       int32_t h1, int32_t sh, const int32_t* plan, bool subtract);

void addscalarprodplancomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                              int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                              int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                              int32_t h0, int32_t h1, int32_t sh, const int32_t* plan,
                              bool subtract);

void addmatprodplan(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0,
                    int32_t g1, int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0,
                    int32_t h1, const int32_t* plan, bool subtract);

// ---------------------------------------------------------------------------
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
// Use (subst): size = productpositionsetsize(...); if it fits in 32 bits and
// within the caller's memory bound, set = (int32_t*)mxCalloc(size,
// sizeof(int32_t)); fillproductpositionset(...); then the loops below for
// any ranges with f0..f1 and g0..g1 inside the set's, h1 <= hmax and the same
// n; mxFree(set) at the end of the call. The loops cost about 0.7 ns per
// pair, the rows loop about 0.4 ns per pair and row (against several ns for
// the pair walk on the small degree blocks of a composition). Size example:
// n = 6, f 0..7, g 1..8, hmax = 8: 119965 positions, 60054 entries of 32 bits.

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

void addscalarprodsetrowscomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                                 int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                                 int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im,
                                 int32_t h0, int32_t h1, int32_t sh, int32_t nrows,
                                 const int32_t* set, bool subtract);
