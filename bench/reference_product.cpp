/*
 * Multiplies truncated power series through a precomputed list of result positions, and times that
 * loop as a yardstick for other code. makereferencetable appends positions pair by pair, a outer
 * and b inner; the real and complex loops walk them with a running pointer, so the two orders must
 * stay identical. The products add into h and leave clearing to the caller. The remaining
 * functions make operands, check agreement and turn times into a ratio.
 */
#include "reference_product.h"
#include <cmath>
#include <random>
#include "counting.h"
#include "monomial.h"

namespace {

bool inrange(int32_t d, int32_t d0, int32_t d1) {
    return d >= d0 && d <= d1;
}

// Monomials that precede the degree-d block in a range starting at d0. The first block is handled
// apart because its sum would run over an empty range.
int32_t blockoffset(int32_t n, int32_t d0, int32_t d) {
    return d == d0 ? 0 : ntrmsum(n, d0, d - 1);
}

// Appends one entry per pair (A, B), with B restarted for each A. base shifts the index within
// degree i + j to a position in the whole result. Nothing is appended if initmonom fails for
// degree i.
void appendpositions(int32_t n, int32_t i, int32_t j, int32_t base, std::vector<int32_t>* out) {
    monom A, B;
    if (!initmonom(&A, i, n)) return;
    do {
        initmonom(&B, j, n);
        do out->push_back(base + productlexindex(A, B, n));
        while (nextmonom(&B, nullptr));
    } while (nextmonom(&A, nullptr));
}

// With unit true the strides drop out of the index at compile time, leaving plain contiguous
// access. Otherwise the index is widened to ptrdiff_t before the multiplication, so a large stride
// cannot overflow 32 bits.
template <bool unit>
void scalarloop(const referencetable& t, const double* f, int32_t sf, const double* g, int32_t sg,
                double* h, int32_t sh) {
    const int32_t* pos = t.positions.data();
    auto F = [&](int32_t k) { return f[unit ? k : (ptrdiff_t)k * sf]; };
    auto G = [&](int32_t k) { return g[unit ? k : (ptrdiff_t)k * sg]; };
    auto H = [&](int32_t k) -> double& { return h[unit ? k : (ptrdiff_t)k * sh]; };
    for (const referencepair& p : t.pairs) {
        if (p.fb < 0) {
            for (int32_t a = 0; a < p.acount; ++a) {
                const double fa = F(p.fa + a);
                for (int32_t b = 0; b < p.bcount; ++b) H(pos[b]) += fa * G(p.gb + b);
                pos += p.bcount;
            }
        } else {
            for (int32_t a = 0; a < p.acount; ++a) {
                const double fa = F(p.fa + a), ga = G(p.ga + a);
                // One position serves both f_A g_B and f_B g_A. fa and ga depend on a alone, so
                // they are read once outside this loop.
                for (int32_t b = 0; b < p.bcount; ++b)
                    H(pos[b]) += fa * G(p.gb + b) + F(p.fb + b) * ga;
                pos += p.bcount;
            }
        }
    }
}

}  // namespace

int32_t productlexindex(const monom& A, const monom& B, int32_t n) {
    monom P;
    initmonom(&P, A.deg + B.deg, n);
    int32_t x = 0, y = 0;
    // Takes the smaller head of the two sorted lists, A's on a tie. Testing y >= B.deg first keeps
    // an exhausted B from being read. A = (0, 2) and B = (1) merge to (0, 1, 2).
    for (int32_t q = 0; q < P.deg; ++q)
        P.vars[q] =
            (y >= B.deg || (x < A.deg && A.vars[x] <= B.vars[y])) ? A.vars[x++] : B.vars[y++];
    return lexindex(&P);
}

referencetable makereferencetable(int32_t n, int32_t f0, int32_t f1, int32_t g0, int32_t g1,
                                  int32_t h0, int32_t h1) {
    referencetable t;
    t.n = n;
    for (int32_t i = f0; i <= f1; ++i)
        for (int32_t j = g0; j <= g1; ++j) {
            if (!inrange(i + j, h0, h1)) continue;
            // A pair can share lookups only if its swap also fits both factor ranges. With f, g
            // and h all over 0..2, (0, 1) and (0, 2) are mirrored, (1, 0) and (2, 0) are skipped,
            // and (0, 0) and (1, 1) stand alone. A pair whose swap falls outside is kept even when
            // i > j.
            const bool mirrored = i != j && inrange(j, f0, f1) && inrange(i, g0, g1);
            if (mirrored && i > j) continue;  // taken with (j, i)
            referencepair p;
            p.acount = ntrm(n, i);
            p.bcount = ntrm(n, j);
            p.fa = blockoffset(n, f0, i);
            p.gb = blockoffset(n, g0, j);
            // A negative fb is the flag the loops and the count test; ga is set along with it.
            p.fb = mirrored ? blockoffset(n, f0, j) : -1;
            p.ga = mirrored ? blockoffset(n, g0, i) : -1;
            t.pairs.push_back(p);
            appendpositions(n, i, j, blockoffset(n, h0, i + j), &t.positions);
        }
    return t;
}

// For n = 2 and all degrees 0..2, the block sizes are 1, 2 and 3, giving 1 + 2*2 + 2*3 + 4 = 15
// multiply-adds from 10 lookups.
double referencemadds(const referencetable& t) {
    double madds = 0;
    for (const referencepair& p : t.pairs)
        madds += (p.fb < 0 ? 1.0 : 2.0) * p.acount * (double)p.bcount;
    return madds;
}

double referencelookups(const referencetable& t) {
    return (double)t.positions.size();
}

void referenceproduct(const referencetable& t, const double* f, int32_t sf, const double* g,
                      int32_t sg, double* h, int32_t sh) {
    if (sf == 1 && sg == 1 && sh == 1)
        scalarloop<true>(t, f, 1, g, 1, h, 1);
    else
        scalarloop<false>(t, f, sf, g, sg, h, sh);
}

void referenceproductcomplex(const referencetable& t, const double* fre, const double* fim,
                             const double* gre, const double* gim, double* hre, double* him) {
    const int32_t* pos = t.positions.data();
    for (const referencepair& p : t.pairs) {
        for (int32_t a = 0; a < p.acount; ++a) {
            const double far = fre[p.fa + a], fai = fim[p.fa + a];
            // Row a of this pair's positions. pos itself moves on only after the whole pair, by
            // acount * bcount.
            const int32_t* pa = pos + (ptrdiff_t)a * p.bcount;
            for (int32_t b = 0; b < p.bcount; ++b) {
                const double gr = gre[p.gb + b], gi = gim[p.gb + b];
                double re = far * gr - fai * gi, im = far * gi + fai * gr;
                // Adds the mirrored complex product f_B g_A before the single store to each result
                // array.
                if (p.fb >= 0) {
                    const double fbr = fre[p.fb + b], fbi = fim[p.fb + b];
                    const double gar = gre[p.ga + a], gai = gim[p.ga + a];
                    re += fbr * gar - fbi * gai;
                    im += fbr * gai + fbi * gar;
                }
                hre[pa[b]] += re;
                him[pa[b]] += im;
            }
        }
        pos += (ptrdiff_t)p.acount * p.bcount;
    }
}

std::vector<double> randomvalues(size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v(count);
    for (double& x : v) x = value(rng);
    return v;
}

// The tolerance is absolute, 1e-12 times the largest magnitude in a, so small coefficients are not
// held to their own relative error. If a is all zero, b must be exactly zero as well.
bool sameproduct(const double* a, const double* b, size_t count) {
    double scale = 0;
    for (size_t k = 0; k < count; ++k) scale = std::fmax(scale, std::fabs(a[k]));
    for (size_t k = 0; k < count; ++k)
        if (std::fabs(a[k] - b[k]) > 1e-12 * scale) return false;
    return true;
}

double referencedensens(int32_t n, int32_t d, int32_t p, int32_t q, int32_t r, const double* F,
                        const double* G, const double* expect, int64_t iterations) {
    referencetable t = makereferencetable(n, 0, d, 0, d, 0, d);
    const size_t cols = (size_t)ntrmsum(n, 0, d);
    // F and G arrive monomial by monomial; the transposes put each matrix entry's cols
    // coefficients side by side, as the unit-stride loop needs.
    std::vector<double> f = entrymajor(F, cols, p * q), g = entrymajor(G, cols, q * r);
    std::vector<double> h(cols * p * r, 0.0);
    auto run = [&] {
        for (int32_t x = 0; x < p; ++x)
            for (int32_t y = 0; y < r; ++y)
                for (int32_t z = 0; z < q; ++z)
                    referenceproduct(t, f.data() + cols * (x * q + z), 1,
                                     g.data() + cols * (z * r + y), 1,
                                     h.data() + cols * (x * r + y), 1);
    };
    run();
    // The check must come right after the first run: h is not cleared between runs, so the timed
    // ones keep accumulating into it. h is transposed back to the per-monomial layout of expect
    // first.
    if (!sameproduct(expect, entrymajor(h.data(), p * r, cols).data(), h.size())) return -1.0;
    double ns = referencenanoseconds(iterations, run);
    benchmark::DoNotOptimize(h.data());
    return ns;
}

// The transpose of a rows x entries array held row by row: each entry's
// values over the rows side by side.
std::vector<double> entrymajor(const double* a, size_t rows, size_t entries) {
    std::vector<double> t(rows * entries);
    for (size_t x = 0; x < rows; ++x)
        for (size_t e = 0; e < entries; ++e) t[e * rows + x] = a[x * entries + e];
    return t;
}

double timedcalls(benchmark::State& state, thmexfn fn,
                  const std::function<std::vector<mxArray*>()>& inputs) {
    std::vector<mxArray*> in = inputs();
    double ns = 0;
    for (auto _ : state) {
        // The clock is read directly around the call, so ns excludes the clearing and rebuilding
        // of inputs below. The error text and outputs are used before thclear.
        benchclock::time_point t0 = benchclock::now();
        thresult r = thcall(fn, 1, in);
        ns += nanoseconds(t0, benchclock::now());
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.outputs.data());
        state.PauseTiming();
        thclear();
        in = inputs();
        state.ResumeTiming();
    }
    // Clears the inputs made at the end of the last iteration, which no call consumed.
    thclear();
    return ns;
}

// The sign is tested before dividing, so the -1 that marks a disagreement never becomes a ratio.
void setoverreference(benchmark::State& state, double ns, double referencens) {
    if (referencens < 0)
        state.SkipWithError("the reference loop forms another product");
    else
        state.counters["over_reference"] = ns / referencens;
}
