/*
 * Builds the lookup tables of a truncated Lie derivative and applies them. The tables run by
 * variable v, then degree, then monomial B, and the derivative loop reads them in that same order,
 * dcols entries per v. Results add into h, so the caller sets its starting values.
 */
#include "reference_lie.h"
#include "counting.h"
#include "monomial.h"

referencelie makereferencelie(int32_t n, int32_t f0, int32_t f1, int32_t h0, int32_t h1) {
    referencelie t;
    t.n = n;
    t.f0 = f0;
    t.f1 = f1;
    t.h0 = h0;
    t.h1 = h1;
    t.fcols = ntrmsum(n, f0, f1);
    t.dcols = ntrmsum(n, f0 - 1, f1 - 1);
    for (int32_t v = 0; v < n; ++v)
        for (int32_t d = f0 - 1; d < f1; ++d) {
            const int32_t base = d + 1 == f0 ? 0 : ntrmsum(n, f0, d);
            monom B;
            initmonom(&B, d, n);
            do {
                monom P;
                initmonom(&P, d + 1, n);
                int32_t k = 0, e = 1;
                // Inserts v before the first larger variable, keeping P sorted for lexindex; k ==
                // q holds only until then. With B = (0, 2) and v = 1, P becomes (0, 1, 2) and e
                // stays 1; B = (1, 1) gives e = 3.
                for (int32_t q = 0; q < d; ++q) {
                    if (B.vars[q] == v) ++e;
                    if (k == q && B.vars[q] > v) P.vars[k++] = v;
                    P.vars[k++] = B.vars[q];
                }
                if (k == d) P.vars[k] = v;
                t.from.push_back(base + lexindex(&P));
                t.factor.push_back(e);
            } while (nextmonom(&B, nullptr));
        }
    t.product = makereferencetable(n, f0, f1, f0 - 1, f1 - 1, h0, h1);
    t.work.assign((size_t)t.dcols, 0.0);
    return t;
}

void referenceliederivative(referencelie* t, const double* f, int32_t rows, const double* g,
                            double* h) {
    const int32_t hcols = ntrmsum(t->n, t->h0, t->h1);
    double* w = t->work.data();
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t v = 0; v < t->n; ++v) {
            const double* fi = f + (size_t)i * t->fcols;
            const int32_t* from = t->from.data() + (size_t)v * t->dcols;
            const double* factor = t->factor.data() + (size_t)v * t->dcols;
            // Overwrites w completely, so nothing carries over from the previous v or row.
            for (int32_t b = 0; b < t->dcols; ++b) w[b] = factor[b] * fi[from[b]];
            referenceproduct(t->product, g + (size_t)v * t->fcols, 1, w, 1, h + (size_t)i * hcols,
                             1);
        }
}
