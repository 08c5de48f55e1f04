// Jacobians of polynomial maps in lex order.
//
// The derivative of x^A by x_v is e*x^(A - e_v), e the exponent of v in A.
// With A held as a non-decreasing list of variables, each of the e positions
// holding v removes one copy of v and leaves the same list A/v; so adding A's
// coefficient once per position gives the factor e by repeated addition.
// The e positions of v are adjacent, so their additions into the entry of
// A/v follow each other directly and are summed in a register, in order.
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

// Capacity of the table of lexindex terms of one degree block: one count per
// variable and per tail length 1..MONOM_MAXDEG - 1.
constexpr int32_t JACOBIAN_TAILCOUNTS = JACOBIAN_MAXVARS * MONOM_MAXDEG;

// Rows handled by one walk over the monomials, their entries of J held in
// registers: the positions of a run of one variable in A add into the same
// entries, which are loaded once, summed in order, and stored once.
constexpr int32_t JACOBIAN_ROWGROUP = 8;

// Pointers to the parts of f and J at one degree block; NPARTS is 1 (real)
// or 2 (real, imaginary), with the same layout in every part.
template <int NPARTS>
struct jacparts {
    const double* f[NPARTS];
    double* J[NPARTS];
};

// The entries of one column of the rows x k blocks of J, for G rows: x holds
// their running sums while open; nothing is read or written when off (the
// variable is not in the mask).
template <int NPARTS, int G>
struct jaccolumn {
    double* dst[NPARTS];
    double x[NPARTS][G];
    bool on;
};

// Opens the column of variable v in the block that starts at jpos; colnum is
// read only for a variable in the mask. ALLVARS: every variable is in it.
template <bool ALLVARS, int NPARTS, int G>
static inline void opencolumn(jaccolumn<NPARTS, G>& c, const jacparts<NPARTS>& p, ptrdiff_t jpos,
                              ptrdiff_t k, const uint8_t* mask, const int32_t* colnum, int32_t v) {
    c.on = ALLVARS || mask[v] != 0;
    for (int q = 0; q < NPARTS; ++q) {
        if (c.on) {
            c.dst[q] = p.J[q] + jpos + colnum[v];
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) c.x[q][g] = c.dst[q][g * k];
        } else {
            c.dst[q] = nullptr;
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) c.x[q][g] = 0.0;
        }
    }
}

template <int NPARTS, int G>
static inline void addtocolumn(jaccolumn<NPARTS, G>& c, const double (&coef)[NPARTS][G]) {
    for (int q = 0; q < NPARTS; ++q) {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) c.x[q][g] += coef[q][g];
    }
}

template <int NPARTS, int G>
static inline void closecolumn(const jaccolumn<NPARTS, G>& c, ptrdiff_t k) {
    if (!c.on) return;
    for (int q = 0; q < NPARTS; ++q) {
#pragma GCC unroll 8
        for (int g = 0; g < G; ++g) c.dst[q][g * k] = c.x[q][g];
    }
}

// tail[(d - 1)*n + v] = ntrm(n - v - 1, d) for d = 1..i-1: the lexindex term
// of variable v at a position followed by d - 1 more, in a list of degree
// i - 1.
static void settailcounts(int32_t i, int32_t n, int32_t* tail) {
    for (int32_t d = 1; d < i; ++d)
        for (int32_t v = 0; v < n; ++v) tail[(d - 1) * n + v] = ntrm(n - v - 1, d);
}

// B is A without its last position, of degree i - 1. pre[q] is ntrm(n, i-1)
// - 1 less the lexindex terms of B's positions 0..q-1, so pre[i-1] is
// lexindex(B). Positions before `from` are those nextmonom left unchanged,
// whose prefixes still hold.
static inline void setprefixes(const monom* a, int32_t from, const int32_t* tail, ptrdiff_t* pre) {
    int32_t last = a->deg - 1;
    int32_t n = a->nvars;
    for (int32_t q = from; q < last; ++q)
        pre[q + 1] = pre[q] - tail[(ptrdiff_t)(last - q - 1) * n + a->vars[q]];
}

// Adds rows r0..r0+G-1 of the derivatives of f's degree-i block (i >= 1,
// n >= 1) into J's degree-(i-1) block. For each A, idx is the lex index
// (degree i - 1) of A with position pos removed; at pos = i - 1 that is B.
// Moving the gap from pos to pos - 1 puts A[pos] where A[pos-1] stood and
// leaves every other position alone, so only the lexindex term of position
// pos - 1, ntrm(n - v - 1, i - pos), changes: two lookups in tail, and none
// within a run of one variable, whose positions all remove the same copy of
// v from the same list and so share one column.
template <int NPARTS, int G, bool ALLVARS>
static void addjacobianrows(const jacparts<NPARTS>& p, int32_t i, int32_t n, int32_t rows,
                            int32_t r0, const uint8_t* mask, int32_t k, const int32_t* colnum,
                            const int32_t* tail) {
    monom a;
    initmonom(&a, i, n);
    ptrdiff_t pre[MONOM_MAXDEG];
    pre[0] = (ptrdiff_t)ntrm(n, i - 1) - 1;
    const ptrdiff_t width = (ptrdiff_t)rows * k;
    const ptrdiff_t jrow = (ptrdiff_t)r0 * k;
    ptrdiff_t fpos = r0;
    int32_t changed = 0;
    do {
        setprefixes(&a, changed, tail, pre);
        ptrdiff_t idx = pre[i - 1];
        double coef[NPARTS][G];
        for (int q = 0; q < NPARTS; ++q) {
#pragma GCC unroll 8
            for (int g = 0; g < G; ++g) coef[q][g] = p.f[q][fpos + g];
        }
        int32_t v = a.vars[i - 1];
        jaccolumn<NPARTS, G> col;
        opencolumn<ALLVARS>(col, p, idx * width + jrow, k, mask, colnum, v);
        for (int32_t pos = i - 1;; --pos) {
            addtocolumn(col, coef);
            if (pos > 0 && a.vars[pos - 1] == v) continue;
            closecolumn(col, k);
            if (pos == 0) break;
            int32_t u = a.vars[pos - 1];
            const int32_t* counts = tail + (ptrdiff_t)(i - pos - 1) * n;
            idx += counts[u] - counts[v];
            v = u;
            opencolumn<ALLVARS>(col, p, idx * width + jrow, k, mask, colnum, v);
        }
        fpos += rows;
    } while (nextmonom(&a, &changed));
}

static bool allinmask(const uint8_t* mask, int32_t n) {
    for (int32_t v = 0; v < n; ++v)
        if (mask[v] == 0) return false;
    return true;
}

// Walks in groups of JACOBIAN_ROWGROUP rows and one group of the rest, each
// compiled for its group size, and without mask tests when every variable
// is chosen.
template <int NPARTS>
static void addjacobianblock(const jacparts<NPARTS>& p, int32_t i, int32_t n, int32_t rows,
                             const uint8_t* mask, int32_t k, const int32_t* colnum) {
    typedef void (*rowsfn)(const jacparts<NPARTS>&, int32_t, int32_t, int32_t, int32_t,
                           const uint8_t*, int32_t, const int32_t*, const int32_t*);
    static const rowsfn groups[2][JACOBIAN_ROWGROUP + 1] = {
        {nullptr, addjacobianrows<NPARTS, 1, false>, addjacobianrows<NPARTS, 2, false>,
         addjacobianrows<NPARTS, 3, false>, addjacobianrows<NPARTS, 4, false>,
         addjacobianrows<NPARTS, 5, false>, addjacobianrows<NPARTS, 6, false>,
         addjacobianrows<NPARTS, 7, false>, addjacobianrows<NPARTS, 8, false>},
        {nullptr, addjacobianrows<NPARTS, 1, true>, addjacobianrows<NPARTS, 2, true>,
         addjacobianrows<NPARTS, 3, true>, addjacobianrows<NPARTS, 4, true>,
         addjacobianrows<NPARTS, 5, true>, addjacobianrows<NPARTS, 6, true>,
         addjacobianrows<NPARTS, 7, true>, addjacobianrows<NPARTS, 8, true>}};
    static_assert(JACOBIAN_ROWGROUP == 8, "one walk per group size");
    if (i <= 0 || n <= 0 || rows <= 0) return;
    int32_t tail[JACOBIAN_TAILCOUNTS];
    settailcounts(i, n, tail);
    const rowsfn* walks = groups[allinmask(mask, n) ? 1 : 0];
    for (int32_t r0 = 0; r0 < rows; r0 += JACOBIAN_ROWGROUP) {
        int32_t g = rows - r0 < JACOBIAN_ROWGROUP ? rows - r0 : JACOBIAN_ROWGROUP;
        walks[g](p, i, n, rows, r0, mask, k, colnum, tail);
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
// no pointer leaves its array.
template <int NPARTS>
static void jacobianparts(const double* const* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
                          const uint8_t* mask, int32_t jd0, int32_t jd1, double** out) {
    int32_t colnum[JACOBIAN_MAXVARS];
    int32_t k = setcolumnnumbers(mask, n, colnum);
    ptrdiff_t width = (ptrdiff_t)rows * k;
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
        addjacobianblock(p, i, n, rows, mask, k, colnum);
        foff += (ptrdiff_t)rows * ntrm(n, i);
        joff += width * ntrm(n, j);
    }
}

void jacobian(const double* f, int32_t fd0, int32_t fd1, int32_t n, int32_t rows,
              const uint8_t* mask, int32_t jd0, int32_t jd1, double** out) {
    const double* parts[1] = {f};
    jacobianparts<1>(parts, fd0, fd1, n, rows, mask, jd0, jd1, out);
}

void jacobiancomplex(const double* f_re, const double* f_im, int32_t fd0, int32_t fd1, int32_t n,
                     int32_t rows, const uint8_t* mask, int32_t jd0, int32_t jd1, double** out_re,
                     double** out_im) {
    const double* parts[2] = {f_re, f_im};
    double* outs[2];
    jacobianparts<2>(parts, fd0, fd1, n, rows, mask, jd0, jd1, outs);
    *out_re = outs[0];
    *out_im = outs[1];
}

void addjacobianh(const double* f, int32_t i, int32_t n, int32_t rows, const uint8_t* mask,
                  int32_t k, const int32_t* colnum, double* J) {
    jacparts<1> p = {{f}, {J}};
    addjacobianblock(p, i, n, rows, mask, k, colnum);
}

void addjacobianhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t n, int32_t rows,
                         const uint8_t* mask, int32_t k, const int32_t* colnum, double* J_re,
                         double* J_im) {
    jacparts<2> p = {{f_re, f_im}, {J_re, J_im}};
    addjacobianblock(p, i, n, rows, mask, k, colnum);
}
