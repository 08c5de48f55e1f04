// Truncated products of polynomials in lex order: the named kernels, each a
// visitor of the pair walk (pairwalk.h) that multiplies and adds.
//
// For each result coefficient the contributions arrive in the order of the
// degree loop: result degree, first-factor degree ascending, A ascending,
// B ascending. Each contribution is one product followed by one addition.
#include "products.h"
#include <cstddef>
#include <cstring>
#include <type_traits>
#include "counting.h"
#include "monomial.h"
#include "arith.h"
#include "pairwalk.h"

namespace {

// ---------------------------------------------------------------------------
// Visitors: what one run of pairs does.

template <bool Subtract>
struct scalarvisit {
    // f, g and h point at the first coefficient of their degree blocks, so iA, ib0 and idx count
    // monomials within one degree. The strides count doubles between neighbouring monomials.
    const double* f;
    ptrdiff_t sf;
    const double* g;
    ptrdiff_t sg;
    double* h;
    ptrdiff_t sh;
    // One run pairs the monomial iA of f with cnt consecutive monomials of g from ib0 on. idx is
    // the position of the first pair, and step(t) is the change from pair t-1 to pair t. With idx
    // = 4, cnt = 3 and steps 1 and 2, the run updates positions 4, 5 and 7 and returns 7: the
    // position of the last pair, not one past it. An empty run returns idx unchanged.
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double fa = f[sf * iA];
        const double* gb = g + sg * ib0;
        // Runs of consecutive positions (n <= 2, or a factor of degree 0)
        // with unit strides: a loop the compiler can unroll; the stepped
        // runs keep the generic loop, which measured faster for them.
        if (std::is_same<Step, unitsteps>::value && sh == 1 && sg == 1) {
            // The first pair is taken outside the loop, so an empty run has to leave before gb[0]
            // and h[idx] are touched.
            if (cnt <= 0) return idx;
            h[idx] = accumulate<Subtract>(h[idx], fa, gb[0]);
            // Starting at t = 1 keeps the t > 0 test out of the loop body. The additions still
            // come in ascending t, as in the generic loop below.
            for (int32_t t = 1; t < cnt; ++t) {
                idx += step(t);
                h[idx] = accumulate<Subtract>(h[idx], fa, gb[t]);
            }
            return idx;
        }
        for (int32_t t = 0; t < cnt; ++t) {
            // The step comes before the update, and idx already holds the position of pair 0.
            // Stepping after the update instead would return a position past the last pair.
            if (t > 0) idx += step(t);
            double* ht = h + sh * idx;
            *ht = accumulate<Subtract>(*ht, fa, gb[sg * t]);
        }
        return idx;
    }
};

// Complex form of scalarvisit with real and imaginary parts in separate arrays. Both parts of an
// operand share one stride, so a single offset addresses the pair of them.
template <bool Subtract>
struct scalarvisitcomplex {
    const double* fr;
    const double* fi;
    ptrdiff_t sf;
    const double* gr;
    const double* gi;
    ptrdiff_t sg;
    double* hr;
    double* hi;
    ptrdiff_t sh;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double far = fr[sf * iA];
        const double fai = fi[sf * iA];
        // An offset rather than a pointer, because it applies to gr and gi alike.
        const ptrdiff_t gb = sg * ib0;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            const ptrdiff_t ho = sh * idx;
            const ptrdiff_t go = gb + sg * t;
            complexaccumulate<Subtract>(hr + ho, hi + ho, far, fai, gr[go], gi[go]);
        }
        return idx;
    }
};

// C += A*B entry by entry: each entry of C takes its q contributions in b
// order, as in the loop nest a, b, c; only the interleaving of independent
// entries differs. C must not overlap A or B.
template <bool Subtract>
inline void matmulttemplate(const double* A, const double* B, int32_t p, int32_t q, int32_t r,
                            double* C) {
    // Blocks are stored row by row: A is p x q, B is q x r, C is p x r. With p = 2, q = 3, r = 4,
    // entry (1, 2) of C is C[6]; it reads A[3], A[4], A[5] against B[2], B[6], B[10].
    for (int32_t a = 0; a < p; ++a) {
        const double* Aa = A + (ptrdiff_t)a * q;
        double* Ca = C + (ptrdiff_t)a * r;
        for (int32_t c = 0; c < r; ++c) {
            // The sum starts from the stored entry, not from zero. Summing the q products first
            // and adding the total to C afterwards would round differently from adding them one at
            // a time.
            double s = Ca[c];
            for (int32_t b = 0; b < q; ++b)
                s = accumulate<Subtract>(s, Aa[b], B[(ptrdiff_t)b * r + c]);
            Ca[c] = s;
        }
    }
}

// As matmulttemplate on split parts. Each entry is accumulated in the locals sr and si, and both
// are written back once its q contributions are in; C_re and C_im must therefore be distinct from
// each other and from the operands.
template <bool Subtract>
inline void matmultcomplextemplate(const double* Ar, const double* Ai, const double* Br,
                                   const double* Bi, int32_t p, int32_t q, int32_t r, double* Cr,
                                   double* Ci) {
    for (int32_t a = 0; a < p; ++a) {
        const ptrdiff_t ao = (ptrdiff_t)a * q;
        const ptrdiff_t co = (ptrdiff_t)a * r;
        for (int32_t c = 0; c < r; ++c) {
            double sr = Cr[co + c];
            double si = Ci[co + c];
            for (int32_t b = 0; b < q; ++b) {
                const ptrdiff_t bo = (ptrdiff_t)b * r + c;
                complexaccumulate<Subtract>(&sr, &si, Ar[ao + b], Ai[ao + b], Br[bo], Bi[bo]);
            }
            Cr[co + c] = sr;
            Ci[co + c] = si;
        }
    }
}

// Dimensions of the blocks (F is p x q, G is q x r, H is p x r) with the number of doubles in each
// block, which is also the distance between the blocks of neighbouring monomials.
struct blockshape {
    int32_t p, q, r;
    ptrdiff_t pq, qr, pr;
};

inline blockshape makeshape(int32_t p, int32_t q, int32_t r) {
    // The casts widen before multiplying: 50000 * 50000 is 2500000000, beyond the int32_t range.
    return {p, q, r, (ptrdiff_t)p * q, (ptrdiff_t)q * r, (ptrdiff_t)p * r};
}

// With p or r at zero there is no result entry, and with q at zero each entry is an empty sum, so
// the product adds nothing. Negative sizes count as empty too.
inline bool emptyshape(int32_t p, int32_t q, int32_t r) {
    return p <= 0 || q <= 0 || r <= 0;
}

// Run of pairs whose coefficients are whole matrix blocks, laid out contiguously in monomial
// order. For p = 2, q = 3, r = 1 the block sizes are 6, 3 and 2, so the pair (iA, iB) = (4, 5) at
// position 7 multiplies the blocks at F + 24 and G + 15 into H + 14. The order of factors matters:
// F stays on the left.
template <bool Subtract>
struct matrixvisit {
    const double* F;
    const double* G;
    double* H;
    blockshape s;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        const double* Fa = F + s.pq * iA;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            matmulttemplate<Subtract>(Fa, G + s.qr * (ib0 + t), s.p, s.q, s.r, H + s.pr * idx);
        }
        return idx;
    }
};

template <bool Subtract>
struct matrixvisitcomplex {
    const double* Fr;
    const double* Fi;
    const double* Gr;
    const double* Gi;
    double* Hr;
    double* Hi;
    blockshape s;
    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) const {
        // Fixed for the whole run, since one A meets all of its cnt partners; the other two
        // offsets move with t.
        const ptrdiff_t fo = s.pq * iA;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            const ptrdiff_t go = s.qr * (ib0 + t);
            const ptrdiff_t ho = s.pr * idx;
            matmultcomplextemplate<Subtract>(Fr + fo, Fi + fo, Gr + go, Gi + go, s.p, s.q, s.r,
                                             Hr + ho, Hi + ho);
        }
        return idx;
    }
};

template <bool Subtract>
void scalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                 int32_t n, double* h, int32_t sh) {
    // The initializers follow the field order of scalarvisit. f and g have the same type, so
    // swapping them there would still compile; keep the two lists in step.
    scalarvisit<Subtract> v{f, sf, g, sg, h, sh};
    walkpairs(i, j, n, v);
}

template <bool Subtract>
void scalarprodhcomplex(const double* fr, const double* fi, int32_t i, int32_t sf, const double* gr,
                        const double* gi, int32_t j, int32_t sg, int32_t n, double* hr, double* hi,
                        int32_t sh) {
    scalarvisitcomplex<Subtract> v{fr, fi, sf, gr, gi, sg, hr, hi, sh};
    walkpairs(i, j, n, v);
}

// A 1 x 1 block product is the scalar multiply-add: the same doubles.
inline bool scalarshape(int32_t p, int32_t q, int32_t r) {
    return p == 1 && q == 1 && r == 1;
}

// One degree pair of the matrix product: F, G and H point at the blocks of degree i, j and i + j.
// Shapes are sorted out before the walk, so the visitor sees positive dimensions.
template <bool Subtract>
void matprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
              int32_t q, int32_t r, double* H) {
    if (emptyshape(p, q, r)) return;
    // For 1 x 1 blocks the sizes pq, qr and pr are all 1, which is why unit strides address the
    // same doubles.
    if (scalarshape(p, q, r)) return scalarprodh<Subtract>(F, i, 1, G, j, 1, n, H, 1);
    matrixvisit<Subtract> v{F, G, H, makeshape(p, q, r)};
    walkpairs(i, j, n, v);
}

template <bool Subtract>
void matprodhcomplex(const double* Fr, const double* Fi, int32_t i, const double* Gr,
                     const double* Gi, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                     double* Hr, double* Hi) {
    if (emptyshape(p, q, r)) return;
    if (scalarshape(p, q, r))
        return scalarprodhcomplex<Subtract>(Fr, Fi, i, 1, Gr, Gi, j, 1, n, Hr, Hi, 1);
    matrixvisitcomplex<Subtract> v{Fr, Fi, Gr, Gi, Hr, Hi, makeshape(p, q, r)};
    walkpairs(i, j, n, v);
}

}  // namespace

// ---------------------------------------------------------------------------

void matmult(const double* A, const double* B, int32_t p, int32_t q, int32_t r, double* C,
             bool subtract) {
    // The sign becomes a template argument here, once per call, so the inner loops do not test it.
    // The other entry points that take the flag pass it down or choose in the same way.
    if (subtract)
        matmulttemplate<true>(A, B, p, q, r, C);
    else
        matmulttemplate<false>(A, B, p, q, r, C);
}

// Takes pointers to the degree blocks themselves; addscalarprod does the offsetting for a range of
// degrees.
void addscalarprodh(const double* f, int32_t i, int32_t sf, const double* g, int32_t j, int32_t sg,
                    int32_t n, double* h, int32_t sh, bool subtract) {
    if (subtract)
        scalarprodh<true>(f, i, sf, g, j, sg, n, h, sh);
    else
        scalarprodh<false>(f, i, sf, g, j, sg, n, h, sh);
}

void addscalarprod(const double* f, int32_t f0, int32_t f1, int32_t sf, const double* g, int32_t g0,
                   int32_t g1, int32_t sg, int32_t n, double* h, int32_t h0, int32_t h1, int32_t sh,
                   bool subtract) {
    // Positions arrive in monomials and are scaled by each operand's stride to reach the first
    // coefficient of a block: with sf = 3 and fpos = 7 the block starts at f + 21. The positions
    // are ptrdiff_t, so the scaling is not done in 32 bits.
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       addscalarprodh(f + sf * fpos, i, sf, g + sg * gpos, j, sg, n, h + sh * hpos,
                                      sh, subtract);
                   });
}

void addmatprodh(const double* F, int32_t i, const double* G, int32_t j, int32_t n, int32_t p,
                 int32_t q, int32_t r, double* H, bool subtract) {
    if (subtract)
        matprodh<true>(F, i, G, j, n, p, q, r, H);
    else
        matprodh<false>(F, i, G, j, n, p, q, r, H);
}

void addmatprod(const double* F, int32_t f0, int32_t f1, const double* G, int32_t g0, int32_t g1,
                int32_t n, int32_t p, int32_t q, int32_t r, double* H, int32_t h0, int32_t h1,
                bool subtract) {
    // matprodh makes the same test for callers of addmatprodh; testing here as well skips the
    // whole degree loop.
    if (emptyshape(p, q, r)) return;
    const blockshape s = makeshape(p, q, r);
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       addmatprodh(F + s.pq * fpos, i, G + s.qr * gpos, j, n, p, q, r,
                                   H + s.pr * hpos, subtract);
                   });
}

void matmultcomplex(const double* A_re, const double* A_im, const double* B_re, const double* B_im,
                    int32_t p, int32_t q, int32_t r, double* C_re, double* C_im, bool subtract) {
    if (subtract)
        matmultcomplextemplate<true>(A_re, A_im, B_re, B_im, p, q, r, C_re, C_im);
    else
        matmultcomplextemplate<false>(A_re, A_im, B_re, B_im, p, q, r, C_re, C_im);
}

void addscalarprodhcomplex(const double* f_re, const double* f_im, int32_t i, int32_t sf,
                           const double* g_re, const double* g_im, int32_t j, int32_t sg, int32_t n,
                           double* h_re, double* h_im, int32_t sh, bool subtract) {
    if (subtract)
        scalarprodhcomplex<true>(f_re, f_im, i, sf, g_re, g_im, j, sg, n, h_re, h_im, sh);
    else
        scalarprodhcomplex<false>(f_re, f_im, i, sf, g_re, g_im, j, sg, n, h_re, h_im, sh);
}

void addscalarprodcomplex(const double* f_re, const double* f_im, int32_t f0, int32_t f1,
                          int32_t sf, const double* g_re, const double* g_im, int32_t g0,
                          int32_t g1, int32_t sg, int32_t n, double* h_re, double* h_im, int32_t h0,
                          int32_t h1, int32_t sh, bool subtract) {
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       // Each offset is computed once and used for the real and the imaginary
                       // array, which therefore need the same layout.
                       const ptrdiff_t fo = sf * fpos;
                       const ptrdiff_t go = sg * gpos;
                       const ptrdiff_t ho = sh * hpos;
                       addscalarprodhcomplex(f_re + fo, f_im + fo, i, sf, g_re + go, g_im + go, j,
                                             sg, n, h_re + ho, h_im + ho, sh, subtract);
                   });
}

void addmatprodhcomplex(const double* F_re, const double* F_im, int32_t i, const double* G_re,
                        const double* G_im, int32_t j, int32_t n, int32_t p, int32_t q, int32_t r,
                        double* H_re, double* H_im, bool subtract) {
    if (subtract)
        matprodhcomplex<true>(F_re, F_im, i, G_re, G_im, j, n, p, q, r, H_re, H_im);
    else
        matprodhcomplex<false>(F_re, F_im, i, G_re, G_im, j, n, p, q, r, H_re, H_im);
}

void addmatprodcomplex(const double* F_re, const double* F_im, int32_t f0, int32_t f1,
                       const double* G_re, const double* G_im, int32_t g0, int32_t g1, int32_t n,
                       int32_t p, int32_t q, int32_t r, double* H_re, double* H_im, int32_t h0,
                       int32_t h1, bool subtract) {
    if (emptyshape(p, q, r)) return;
    const blockshape s = makeshape(p, q, r);
    fordegreepairs(f0, f1, g0, g1, n, h0, h1,
                   [&](int32_t i, int32_t j, ptrdiff_t fpos, ptrdiff_t gpos, ptrdiff_t hpos) {
                       // Block positions scale by doubles per block, so neighbouring monomials lie
                       // a full block apart in both parts.
                       const ptrdiff_t fo = s.pq * fpos;
                       const ptrdiff_t go = s.qr * gpos;
                       const ptrdiff_t ho = s.pr * hpos;
                       addmatprodhcomplex(F_re + fo, F_im + fo, i, G_re + go, G_im + go, j, n, p, q,
                                          r, H_re + ho, H_im + ho, subtract);
                   });
}
