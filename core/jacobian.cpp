// Jacobians of polynomial maps in lex order.
//
// The derivative of x^A by x_v is e*x^(A - e_v), e the exponent of v in A.
// The kernels gather: each entry of J, at a monomial B of degree i - 1 and a
// masked variable v, has exactly one source, the coefficient of B*x_v in f's
// degree-i block, and receives it by e = (exponent of v in B) + 1 repeated
// additions in a register, one after the other, starting from the entry's
// value (0 in a new J). Written once per entry, J is never read back and
// rewritten.
//
// The real and complex routines share one body over a record of one or two
// parts (real, imaginary) that receive the same additions at the same places.
#include "jacobian.h"
#include <cstddef>
#include "counting.h"
#include "hostapi.h"
#include "monomial.h"

// Capacity of the column-number table: the most variables a mask can have.
constexpr int32_t JACOBIAN_MAXVARS = MAX_VARIABLES;

// Capacity of a table of counts of one degree block: one count per variable
// and per position 0..MONOM_MAXDEG - 1.
constexpr int32_t JACOBIAN_POSCOUNTS = JACOBIAN_MAXVARS * MONOM_MAXDEG;

// Pointers to the parts of f and J at one degree block; NPARTS is 1 (real)
// or 2 (real, imaginary), with the same layout in every part.
template <int NPARTS>
struct jacparts {
    const double* f[NPARTS];
    double* J[NPARTS];
};

// The counts that place B*x_v in degree i for the monomials B of degree
// j = i - 1. With c(u, d) = ntrm(n - u - 1, d) the lexindex term of variable
// u followed by d - 1 more positions, inserting v at position p of B (p the
// number of entries of B below v) keeps the terms of B's positions p.. and
// raises those of positions t < p from c(b_t, j - t) to c(b_t, j + 1 - t), a
// rise of ntrm(n - b_t - 2, j + 1 - t) (Pascal's rule). So
//   lexindex(B*x_v) = ntrm(n - 1, i) + lexindex(B) - rise[p] - c(v, i - p),
// rise[p] the sum of the rises of positions 0..p-1.
struct jacplace {
    int32_t insert[JACOBIAN_POSCOUNTS];  // [p*n + v] = c(v, i - p), p = 0..j
    int32_t rise[JACOBIAN_POSCOUNTS];    // [t*n + u] = ntrm(n - u - 2, j + 1 - t), 0 for u = n - 1
    ptrdiff_t first;                     // ntrm(n - 1, i)
};

static void setplacecounts(int32_t i, int32_t n, jacplace* pl) {
    int32_t j = i - 1;
    for (int32_t p = 0; p <= j; ++p)
        for (int32_t v = 0; v < n; ++v) pl->insert[p * n + v] = ntrm(n - v - 1, i - p);
    for (int32_t t = 0; t < j; ++t)
        for (int32_t u = 0; u < n; ++u)
            pl->rise[t * n + u] = u == n - 1 ? 0 : ntrm(n - u - 2, j + 1 - t);
    pl->first = ntrm(n - 1, i);
}

// rise sums of B's positions; positions before `from` are those nextmonom
// left unchanged, whose sums still hold.
static inline void setrises(const monom* b, int32_t from, const jacplace* pl, ptrdiff_t* sums) {
    int32_t n = b->nvars;
    for (int32_t t = from; t < b->deg; ++t) sums[t + 1] = sums[t] + pl->rise[t * n + b->vars[t]];
}

// The most copies of one coefficient whose sum from 0 by repeated addition
// equals the coefficient times their number (see gathercolumn).
constexpr int32_t JACOBIAN_EXACTTIMES = 5;

// Rows handled by one walk over the monomials of J: the coefficients of a
// group of rows are loaded once per entry column and summed in registers.
constexpr int32_t JACOBIAN_ROWGROUP = 8;

// G entries of one column of J, column stride k at dst, from the G
// coefficients a at src, each the sum of e >= 1 copies of a added one after
// the other onto the entry's value. Onto 0, in a new J, up to five copies
// give e*(0 + a), the same double: 0 + a is a with -0 as +0, call it b;
// b + b = 2b exactly; 2b + b is 3b rounded once; 3b rounded plus b is 4b
// exactly (the first rounding moves 3b by at most half a unit of 4b's
// binade, and a tie there falls on 4b, whose last bit is then even); and
// 4b + b is 5b rounded once. Infinities and NaN pass alike. A branch on e
// costs more than the work, so only e > 5 goes on adding, from 5b.
template <bool ADD, int G>
static inline void gathercolumn(const double* src, int32_t e, double* dst, ptrdiff_t k) {
    double a[G], x[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) a[g] = src[g];
    int32_t m = 1;
    if (ADD) {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) x[g] = dst[g * k] + a[g];
    } else {
        m = e < JACOBIAN_EXACTTIMES ? e : JACOBIAN_EXACTTIMES;
        const double times = (double)m;
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) x[g] = times * (0.0 + a[g]);
    }
    for (; m < e; ++m) {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) x[g] += a[g];
    }
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) dst[g * k] = x[g];
}

// The exponents of B after nextmonom changed its positions from `changed`
// on: they held (u, n-1, ..., n-1) and now hold u + 1 throughout.
static inline void stepexponents(const monom* b, int32_t changed, int32_t* expo) {
    int32_t w = b->vars[changed];
    expo[w - 1] -= 1;
    expo[b->nvars - 1] -= b->deg - 1 - changed;
    expo[w] += b->deg - changed;
}

// Writes (ADD: adds) rows r0..r0+G-1 of the derivatives of f's degree-i
// block (i >= 1, n >= 1) into J's degree-(i-1) block, walking the monomials
// B of J's block in lex order and for each the masked variables v in order;
// B's entries are its rows*k consecutive doubles. expo[v] is the exponent of
// v in B, below the number of B's entries under v.
template <int NPARTS, bool ADD, int G>
static void gatherrows(const jacparts<NPARTS>& p, int32_t i, int32_t n, int32_t rows, int32_t r0,
                       const uint8_t* mask, int32_t k, const int32_t* colnum, const jacplace* pl) {
    const int32_t j = i - 1;
    const ptrdiff_t width = (ptrdiff_t)rows * k;
    monom b;
    initmonom(&b, j, n);
    ptrdiff_t sums[MONOM_MAXDEG + 1];
    sums[0] = 0;
    int32_t expo[JACOBIAN_MAXVARS];
    for (int32_t v = 0; v < n; ++v) expo[v] = 0;
    expo[0] = j;
    int32_t changed = 0;
    ptrdiff_t jpos = (ptrdiff_t)r0 * k;
    for (;;) {
        setrises(&b, changed, pl, sums);
        const ptrdiff_t base = pl->first + b.index;
        int32_t below = 0;
        for (int32_t v = 0; v < n; ++v) {
            if (mask[v] != 0) {
                ptrdiff_t at = (base - sums[below] - pl->insert[below * n + v]) * rows + r0;
                for (int q = 0; q < NPARTS; ++q)
                    gathercolumn<ADD, G>(p.f[q] + at, expo[v] + 1, p.J[q] + jpos + colnum[v], k);
            }
            below += expo[v];
        }
        jpos += width;
        if (!nextmonom(&b, &changed)) return;
        stepexponents(&b, changed, expo);
    }
}

// Walks in groups of JACOBIAN_ROWGROUP rows and one group of the rest, each
// compiled for its group size.
template <int NPARTS, bool ADD>
static void gatherblock(const jacparts<NPARTS>& p, int32_t i, int32_t n, int32_t rows,
                        const uint8_t* mask, int32_t k, const int32_t* colnum) {
    typedef void (*rowsfn)(const jacparts<NPARTS>&, int32_t, int32_t, int32_t, int32_t,
                           const uint8_t*, int32_t, const int32_t*, const jacplace*);
    static const rowsfn groups[JACOBIAN_ROWGROUP + 1] = {nullptr,
                                                         gatherrows<NPARTS, ADD, 1>,
                                                         gatherrows<NPARTS, ADD, 2>,
                                                         gatherrows<NPARTS, ADD, 3>,
                                                         gatherrows<NPARTS, ADD, 4>,
                                                         gatherrows<NPARTS, ADD, 5>,
                                                         gatherrows<NPARTS, ADD, 6>,
                                                         gatherrows<NPARTS, ADD, 7>,
                                                         gatherrows<NPARTS, ADD, 8>};
    static_assert(JACOBIAN_ROWGROUP == 8, "one walk per group size");
    if (i <= 0 || n <= 0 || rows <= 0 || k <= 0) return;
    jacplace pl;
    setplacecounts(i, n, &pl);
    for (int32_t r0 = 0; r0 < rows; r0 += JACOBIAN_ROWGROUP) {
        int32_t g = rows - r0 < JACOBIAN_ROWGROUP ? rows - r0 : JACOBIAN_ROWGROUP;
        groups[g](p, i, n, rows, r0, mask, k, colnum, &pl);
    }
}

// Column of each masked variable, in the order of the variables; returns k.
static int32_t setcolumnnumbers(const uint8_t* mask, int32_t n, int32_t* colnum) {
    int32_t c = 0;
    for (int32_t v = 0; v < n; ++v)
        if (mask[v] != 0) colnum[v] = c++;
    return c;
}

static int32_t maxint(int32_t a, int32_t b) {
    return a > b ? a : b;
}

static double* zeroedarray(int32_t n, int32_t jd0, int32_t jd1, ptrdiff_t width) {
    size_t count = (size_t)ntrmsum(n, jd0, jd1) * (size_t)width;
    return static_cast<double*>(mxCalloc(count, sizeof(double)));
}

// Degree i of f feeds degree i - 1 of J; the first such pair is i =
// max(jd0 + 1, fd0). Offsets are taken only for pairs inside both ranges, so
// no pointer leaves its array. out holds J's parts, zero-filled; ALLOCATE:
// they are made here first.
template <int NPARTS, bool ALLOCATE>
static void jacobianparts(const double* const* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
                          const uint8_t* mask, int32_t jd0, int32_t jd1, double** out) {
    int32_t colnum[JACOBIAN_MAXVARS];
    int32_t k = setcolumnnumbers(mask, n, colnum);
    ptrdiff_t width = (ptrdiff_t)rows * k;
    if (ALLOCATE)
        for (int q = 0; q < NPARTS; ++q) out[q] = zeroedarray(n, jd0, jd1, width);
    if (width == 0) return;
    int32_t i = maxint(jd0 + 1, fd0);
    if (i > fd1 || i - 1 > jd1) return;
    ptrdiff_t foff = (ptrdiff_t)rows * ntrmsum(n, fd0, i - 1);
    ptrdiff_t joff = width * ntrmsum(n, jd0, i - 2);
    for (int32_t j = i - 1; i <= fd1 && j <= jd1; ++i, ++j) {
        jacparts<NPARTS> p;
        for (int q = 0; q < NPARTS; ++q) {
            p.f[q] = f[q] + foff;
            p.J[q] = out[q] + joff;
        }
        gatherblock<NPARTS, false>(p, i, n, rows, mask, k, colnum);
        foff += (ptrdiff_t)rows * ntrm(n, i);
        joff += width * ntrm(n, j);
    }
}

void jacobian(const double* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
              const uint8_t* mask, int32_t jd0, int32_t jd1, double** out) {
    const double* parts[1] = {f};
    jacobianparts<1, true>(parts, fd0, fd1, n, rows, mask, jd0, jd1, out);
}

void jacobiancomplex(const double* f_re, const double* f_im, int32_t fd0, int32_t fd1, int32_t n,
                     int32_t rows, const uint8_t* mask, int32_t jd0, int32_t jd1, double** out_re,
                     double** out_im) {
    const double* parts[2] = {f_re, f_im};
    double* outs[2];
    jacobianparts<2, true>(parts, fd0, fd1, n, rows, mask, jd0, jd1, outs);
    *out_re = outs[0];
    *out_im = outs[1];
}

void jacobianinto(const double* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
                  const uint8_t* mask, int32_t jd0, int32_t jd1, double* J) {
    const double* parts[1] = {f};
    double* outs[1] = {J};
    jacobianparts<1, false>(parts, fd0, fd1, n, rows, mask, jd0, jd1, outs);
}

void jacobianintocomplex(const double* f_re, const double* f_im, int32_t fd0, int32_t fd1,
                         int32_t n, int32_t rows, const uint8_t* mask, int32_t jd0, int32_t jd1,
                         double* J_re, double* J_im) {
    const double* parts[2] = {f_re, f_im};
    double* outs[2] = {J_re, J_im};
    jacobianparts<2, false>(parts, fd0, fd1, n, rows, mask, jd0, jd1, outs);
}

void addjacobianh(const double* f, int32_t i, int32_t n, int32_t rows, const uint8_t* mask,
                  int32_t k, const int32_t* colnum, double* J) {
    jacparts<1> p = {{f}, {J}};
    gatherblock<1, true>(p, i, n, rows, mask, k, colnum);
}

void addjacobianhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t n, int32_t rows,
                         const uint8_t* mask, int32_t k, const int32_t* colnum, double* J_re,
                         double* J_im) {
    jacparts<2> p = {{f_re, f_im}, {J_re, J_im}};
    gatherblock<2, true>(p, i, n, rows, mask, k, colnum);
}
