// Lex-order walks over the monomials of one degree, over all variables or a
// masked subset, keeping the running lex index current.
#include "monomial.h"
#include "counting.h"
#include "hostapi.h"

static void fillvars(monom* m, int32_t from, int32_t v) {
    for (int32_t i = from; i < m->deg; ++i) m->vars[i] = v;
}

bool initmonom(monom* m, int32_t d, int32_t n) {
    if (n == 0 && d != 0) return false;
    m->deg = d;
    m->nvars = n;
    m->index = 0;
    fillvars(m, 0, 0);
    return true;
}

// The list is non-decreasing, so the positions holding n-1 form a suffix; the
// successor adds 1 at the position just before it and repeats that value to the end.
bool nextmonom(monom* m, int32_t* changed) {
    int32_t last = m->nvars - 1;
    int32_t k = m->deg - 1;
    while (k >= 0 && m->vars[k] == last) --k;
    if (k < 0) return false;
    fillvars(m, k, m->vars[k] + 1);
    if (changed) *changed = k;
    ++m->index;
    return true;
}

// The monomials after the list are those that first differ at some position
// i by a larger variable there: ntrm(n - v[i] - 1, d - i) of them for each i.
int32_t lexindex(const monom* m) {
    int32_t n = m->nvars;
    int32_t d = m->deg;
    if (d == 0) return 0;
    int64_t later = 0;
    for (int32_t i = 0; i < d; ++i) later += ntrm(n - m->vars[i] - 1, d - i);
    return (int32_t)((int64_t)ntrm(n, d) - 1 - later);
}

static int32_t firstinmask(const uint8_t* mask, int32_t from, int32_t n) {
    int32_t v = from;
    while (v < n && mask[v] == 0) ++v;
    return v;
}

static int32_t lastinmask(const uint8_t* mask, int32_t n) {
    int32_t v = n - 1;
    while (v >= 0 && mask[v] == 0) --v;
    return v;
}

// x_f^d is preceded by every monomial that starts below f; the ntrm(n - f, d)
// monomials over the variables f..n-1 are x_f^d itself and those with a
// factor above f, ntrmsum(n - f - 1, 1, d) of them.
bool initsubmonom(monom* m, int32_t d, int32_t n, const uint8_t* mask) {
    int32_t f = firstinmask(mask, 0, n);
    if (f == n) {
        if (d != 0) return false;
        m->deg = 0;
        m->nvars = n;
        m->index = 0;
        return true;
    }
    m->deg = d;
    m->nvars = n;
    fillvars(m, 0, f);
    m->index = (int32_t)((int64_t)ntrm(n, d) - ntrmsum(n - f - 1, 1, d) - 1);
    return true;
}

// The tail from position k moves from (c, L, ..., L) to (e, e, ..., e); the
// index grows by the lex distance between the two tails.
bool nextsubmonom(monom* m, const uint8_t* mask) {
    int32_t n = m->nvars;
    int32_t d = m->deg;
    if (d == 0) return false;
    int32_t last = lastinmask(mask, n);
    int32_t k = d - 1;
    while (k >= 0 && m->vars[k] == last) --k;
    if (k < 0) return false;
    int32_t c = m->vars[k];
    int32_t e = firstinmask(mask, c + 1, n);
    int64_t step = (int64_t)ntrm(n - c - 1, d - k) + ntrmsum(n - last - 1, 1, d - k - 1) -
                   ntrmsum(n - e - 1, 1, d - k);
    m->index = (int32_t)(m->index + step);
    fillvars(m, k, e);
    return true;
}

void printmonom(const monom* m) {
    for (int32_t i = 0; i < m->deg && i < MONOM_MAXDEG; ++i) mexPrintf("x%ld ", (long)m->vars[i]);
    mexPrintf("\n");
}
