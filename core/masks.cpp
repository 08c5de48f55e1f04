// Variable masks: narrowing and widening lex-order coefficient arrays.
//
// The real and complex routines share one body, a template over the number
// of parts moved together (one or two), so that both parts of a complex
// array always land in the same positions.
#include "masks.h"
#include <cstddef>
#include "counting.h"
#include "hostapi.h"
#include "monomial.h"

namespace {

// The arrays of one polynomial that move together: the real part, and for
// PARTS = 2 the imaginary part.
template <int32_t PARTS>
struct parts {
    double* p[PARTS];
};

// Copies b doubles of every part from position from to position to.
// Narrowing only moves data towards the front (to <= from), so a forward
// copy is safe when the ranges overlap.
template <int32_t PARTS>
void movecolumn(const parts<PARTS>& a, ptrdiff_t to, ptrdiff_t from, int32_t b) {
    if (to == from) return;
    for (int32_t k = 0; k < PARTS; ++k)
        for (int32_t r = 0; r < b; ++r) a.p[k][to + r] = a.p[k][from + r];
}

int32_t countpresent(const uint8_t* mask, int32_t n) {
    int32_t k = 0;
    for (int32_t v = 0; v < n; ++v) k += mask[v] != 0;
    return k;
}

// Whether the monomial just reached by a lex step from position k on (all
// positions from k hold one value) has only present variables. L is the
// length of the leading run of the list known to be present; it is updated.
bool presentafterstep(const monom* m, int32_t k, const uint8_t* mask, int32_t* L) {
    if (*L < k) return false;
    bool present = m->deg == 0 || mask[m->vars[k]] != 0;
    *L = present ? m->deg : k;
    return present;
}

template <int32_t PARTS>
int32_t squeezeinputparts(const parts<PARTS>& a, int32_t n, int32_t d0, int32_t d1, int32_t b,
                          const uint8_t* mask) {
    if (d0 <= d1) {
        ptrdiff_t read = 0, write = 0;
        for (int32_t d = d0; d <= d1; ++d) {
            monom m;
            if (!initmonom(&m, d, n)) continue;
            int32_t L = 0, k = 0;
            do {
                if (presentafterstep(&m, k, mask, &L)) {
                    movecolumn(a, write, read, b);
                    write += b;
                }
                read += b;
            } while (nextmonom(&m, &k));
        }
    }
    return n > 0 ? countpresent(mask, n) : 0;
}

template <int32_t PARTS>
int32_t squeezeoutputparts(const parts<PARTS>& a, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                           const uint8_t* mask) {
    if (rows <= 0) return 0;
    const int32_t columns = ntrmsum(n, d0, d1);
    for (int32_t c = 0; c < columns; ++c) {
        const ptrdiff_t start = (ptrdiff_t)c * rows;
        ptrdiff_t write = start;
        for (int32_t r = 0; r < rows; ++r)
            if (mask[r] != 0) movecolumn(a, write++, start + r, 1);
    }
    return countpresent(mask, rows);
}

// Copies the array over the present variables into the zero-filled widened
// array q: the walk over the monomials of the present variables yields each
// one's lex index among all n variables.
template <int32_t PARTS>
void widen(const parts<PARTS>& p, const parts<PARTS>& q, int32_t n, int32_t d0, int32_t d1,
           int32_t b, const uint8_t* mask) {
    ptrdiff_t read = 0, block = 0;
    for (int32_t d = d0; d <= d1; ++d) {
        monom m;
        if (initsubmonom(&m, d, n, mask)) {
            do {
                const ptrdiff_t to = block + (ptrdiff_t)b * m.index;
                for (int32_t k = 0; k < PARTS; ++k)
                    for (int32_t r = 0; r < b; ++r) q.p[k][to + r] = p.p[k][read + r];
                read += b;
            } while (nextsubmonom(&m, mask));
        }
        block += (ptrdiff_t)b * ntrm(n, d);
    }
}

bool allpresent(const uint8_t* mask, int32_t n) {
    for (int32_t v = 0; v < n; ++v)
        if (mask[v] == 0) return false;
    return true;
}

double* zerofilled(int32_t n, int32_t d0, int32_t d1, int32_t b) {
    size_t count = (size_t)b * (size_t)(d0 <= d1 ? ntrmsum(n, d0, d1) : 0);
    return (double*)mxCalloc(count, sizeof(double));
}

// The widening behind extendinputs: q[k] receives part k's array, p's own
// with every variable present; the parts are allocated together, when the
// first is null.
template <int32_t PARTS>
void extendparts(const parts<PARTS>& p, int32_t n, int32_t d0, int32_t d1, int32_t b,
                 const uint8_t* mask, double** const* q, uint8_t* flag) {
    *flag = 0;
    if (allpresent(mask, n)) {
        for (int32_t k = 0; k < PARTS; ++k) *q[k] = p.p[k];
        return;
    }
    if (*q[0] == nullptr)
        for (int32_t k = 0; k < PARTS; ++k) *q[k] = zerofilled(n, d0, d1, b);
    parts<PARTS> w;
    for (int32_t k = 0; k < PARTS; ++k) w.p[k] = *q[k];
    widen<PARTS>(p, w, n, d0, d1, b, mask);
    *flag = 1;
}

}  // namespace

int32_t squeezeinput(double* p, int32_t n, int32_t d0, int32_t d1, int32_t b, const uint8_t* mask) {
    return squeezeinputparts<1>({{p}}, n, d0, d1, b, mask);
}

int32_t squeezeinputcomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1,
                            int32_t b, const uint8_t* mask) {
    return squeezeinputparts<2>({{p_re, p_im}}, n, d0, d1, b, mask);
}

int32_t squeezeoutput(double* p, int32_t n, int32_t d0, int32_t d1, int32_t rows,
                      const uint8_t* mask) {
    return squeezeoutputparts<1>({{p}}, n, d0, d1, rows, mask);
}

int32_t squeezeoutputcomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1,
                             int32_t rows, const uint8_t* mask) {
    return squeezeoutputparts<2>({{p_re, p_im}}, n, d0, d1, rows, mask);
}

void extendinputs(double* p, int32_t n, int32_t d0, int32_t d1, int32_t b, const uint8_t* mask,
                  double** q, uint8_t* flag) {
    double** q1[1] = {q};
    extendparts<1>({{p}}, n, d0, d1, b, mask, q1, flag);
}

void extendinputscomplex(double* p_re, double* p_im, int32_t n, int32_t d0, int32_t d1, int32_t b,
                         const uint8_t* mask, double** q_re, double** q_im, uint8_t* flag) {
    double** q2[2] = {q_re, q_im};
    extendparts<2>({{p_re, p_im}}, n, d0, d1, b, mask, q2, flag);
}
