#include "liederivative.h"
#include <cstddef>
#include "counting.h"
#include "pairwalk.h"
#include "arith.h"

void directionmajor(const double* from, double* to, int32_t rows, int32_t nd, int32_t columns) {
    const ptrdiff_t block = (ptrdiff_t)rows * nd;
    for (int32_t col = 0; col < columns; ++col, from += block, to += block)
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t s = 0; s < nd; ++s) to[s * rows + i] = from[i * nd + s];
}

// The lane loops unrolled whole, so that every lane of a sum stays in a
// register (a loop kept rolled holds them in memory, one store and reload
// per direction).
#define LANE_LOOP _Pragma("GCC unroll 8")

namespace {

// W adjacent doubles of h held while the directions of one pair add into
// them: the sum stays in registers, one load and one store per pair.
template <int32_t W>
struct lanes {
    lanepair pair[W / 2 > 0 ? W / 2 : 1];
    double odd;

    void load(const double* h) {
        LANE_LOOP
        for (int32_t w = 0; w + 1 < W; w += 2) pair[w / 2] = loadpair(h + w);
        if (W % 2) odd = h[W - 1];
    }
    void store(double* h) const {
        LANE_LOOP
        for (int32_t w = 0; w + 1 < W; w += 2) storepair(h + w, pair[w / 2]);
        if (W % 2) h[W - 1] = odd;
    }
    // += f * g over the lanes, each lane rounded as accumulate does.
    void add(double f, const double* g) {
        LANE_LOOP
        for (int32_t w = 0; w + 1 < W; w += 2)
            pair[w / 2] = accumulatepair<false>(pair[w / 2], f, loadpair(g + w));
        if (W % 2) odd = accumulate<false>(odd, f, g[W - 1]);
    }
    // += (fr + i fi) * (gr + i gi) as complexaccumulate does, this the real
    // part and im the imaginary part of the sum.
    void addcomplex(lanes* im, double fr, double fi, const double* gr, const double* gi) {
        LANE_LOOP
        for (int32_t w = 0; w + 1 < W; w += 2) {
            const lanepair r = loadpair(gr + w), i = loadpair(gi + w);
            pair[w / 2] = (fr * r - fi * i) + pair[w / 2];
            im->pair[w / 2] = (fr * i + fi * r) + im->pair[w / 2];
        }
        if (W % 2) {
            const double r = gr[W - 1], i = gi[W - 1];
            odd = (fr * r - fi * i) + odd;
            im->odd = (fr * i + fi * r) + im->odd;
        }
    }
};

// One call's operands; im parts are null on the real path. g and J point
// at their lowest degree, h at its lowest degree and the first row of the
// group.
struct lieoperands {
    const double *gr, *gi;
    int32_t g0, g1;
    ptrdiff_t sg;
    const double *Jr, *Ji;
    int32_t j0, j1, nd, n;
    double *hr, *hi;
    int32_t h0, h1, R;
};

// The pairs of one degree pair: g's degree-i block at offset go, J's
// degree-j block at jo, h's degree-(i+j) block at ho (in doubles).
template <int32_t W, bool Complex>
struct lievisit {
    const lieoperands* op;
    ptrdiff_t go, jo, ho;

    template <class Step>
    int32_t run(int32_t iA, int32_t ib0, int32_t idx, int32_t cnt, Step step) {
        const lieoperands& o = *op;
        const ptrdiff_t sj = (ptrdiff_t)o.nd * o.R;
        const double* gar = o.gr + go + o.sg * iA;
        const double* gai = Complex ? o.gi + go + o.sg * iA : nullptr;
        for (int32_t t = 0; t < cnt; ++t) {
            if (t > 0) idx += step(t);
            const ptrdiff_t hb = ho + (ptrdiff_t)o.R * idx, jb = jo + sj * (ib0 + t);
            lanes<W> re, im;
            re.load(o.hr + hb);
            if (Complex) im.load(o.hi + hb);
            for (int32_t s = 0; s < o.nd; ++s) {
                const ptrdiff_t js = jb + (ptrdiff_t)s * o.R;
                if (Complex)
                    re.addcomplex(&im, gar[s], gai[s], o.Jr + js, o.Ji + js);
                else
                    re.add(gar[s], o.Jr + js);
            }
            re.store(o.hr + hb);
            if (Complex) im.store(o.hi + hb);
        }
        return idx;
    }
};

template <int32_t W, bool Complex>
void liepass(const lieoperands& o) {
    fordegreepairs(o.g0, o.g1, o.j0, o.j1, o.n, o.h0, o.h1,
                   [&](int32_t i, int32_t j, ptrdiff_t gpos, ptrdiff_t jpos, ptrdiff_t hpos) {
                       lievisit<W, Complex> v{&o, o.sg * gpos, (ptrdiff_t)o.nd * o.R * jpos,
                                              (ptrdiff_t)o.R * hpos};
                       walkpairs(i, j, o.n, v);
                   });
}

// One pass over the pairs per group of at most ROWS_AT_ONCE rows of h.
template <bool Complex>
void liegroups(lieoperands o) {
    const lieoperands whole = o;
    forrowgroups(whole.R, [&](auto width, int32_t w0) {
        o.Jr = whole.Jr + w0;
        o.Ji = Complex ? whole.Ji + w0 : nullptr;
        o.hr = whole.hr + w0;
        o.hi = Complex ? whole.hi + w0 : nullptr;
        liepass<decltype(width)::value, Complex>(o);
    });
}

}  // namespace

void addliederivative(const double* g, int32_t g0, int32_t g1, int32_t sg, const double* J,
                      int32_t j0, int32_t j1, int32_t nd, int32_t n, double* h, int32_t h0,
                      int32_t h1, int32_t R) {
    liegroups<false>({g, nullptr, g0, g1, sg, J, nullptr, j0, j1, nd, n, h, nullptr, h0, h1, R});
}

void addliederivativecomplex(const double* g_re, const double* g_im, int32_t g0, int32_t g1,
                             int32_t sg, const double* J_re, const double* J_im, int32_t j0,
                             int32_t j1, int32_t nd, int32_t n, double* h_re, double* h_im,
                             int32_t h0, int32_t h1, int32_t R) {
    liegroups<true>({g_re, g_im, g0, g1, sg, J_re, J_im, j0, j1, nd, n, h_re, h_im, h0, h1, R});
}
