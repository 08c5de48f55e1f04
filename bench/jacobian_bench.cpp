// Jacobian of a 6-component map in 6 variables over degrees 0..10, all six
// variables chosen: 36 partial derivatives, J over degrees 0..9.
//
// Each benchmark also runs, for the same number of iterations, the reference
// gather: every entry of J read from its source coefficient through a table
// of source positions and exponents filled once outside the timing, one
// multiplication by the exponent per entry, into a J allocated once. Its
// time over the benchmark's is the counter over_reference.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "hostapi.h"
#include "jacobian.h"
#include "monomial.h"
#include "reference_product.h"

namespace {

constexpr int32_t NVARS = 6;
constexpr int32_t ROWS = 6;
constexpr int32_t FDEG = 10;

std::vector<double> testmap() {
    std::vector<double> f((size_t)ntrmsum(NVARS, 0, FDEG) * ROWS);
    for (size_t t = 0; t < f.size(); ++t) f[t] = 1.0 + (double)(t % 97) / 97.0;
    return f;
}

// Time per monomial of f (8008 of them), shown with an SI prefix (n = ns).
void setpermonomial(benchmark::State& state) {
    state.counters["per_monomial"] =
        benchmark::Counter(ntrmsum(NVARS, 0, FDEG), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// For each monomial B of J (degrees 0..FDEG-1, all variables chosen) and
// each variable v: the position of B*x_v in f and the exponent of v in it.
struct gathertable {
    std::vector<int32_t> source;
    std::vector<int32_t> exponent;
};

gathertable makegathertable() {
    gathertable t;
    for (int32_t j = 0; j < FDEG; ++j) {
        int32_t fblock = ntrmsum(NVARS, 0, j);
        monom b;
        initmonom(&b, j, NVARS);
        do {
            for (int32_t v = 0; v < NVARS; ++v) {
                monom a;
                a.nvars = NVARS;
                a.deg = j + 1;
                int32_t p = 0, e = 1;
                for (int32_t q = 0; q < j; ++q) {
                    if (b.vars[q] <= v) a.vars[p++] = b.vars[q];
                    e += b.vars[q] == v;
                }
                a.vars[p++] = v;
                for (int32_t q = 0; q < j; ++q)
                    if (b.vars[q] > v) a.vars[p++] = b.vars[q];
                t.source.push_back(fblock + lexindex(&a));
                t.exponent.push_back(e);
            }
        } while (nextmonom(&b, nullptr));
    }
    return t;
}

void referencegather(const gathertable& t, const double* f, double* J) {
    const size_t entries = t.source.size();
    for (size_t s = 0; s < entries; ++s) {
        const double* src = f + (size_t)t.source[s] * ROWS;
        const double e = (double)t.exponent[s];
        double* dst = J + (s / NVARS) * (ROWS * NVARS) + s % NVARS;
        for (int32_t r = 0; r < ROWS; ++r) dst[r * NVARS] = e * src[r];
    }
}

// The reference's time for the benchmark's iterations, after a check that
// it forms J (to rounding: it multiplies where the kernel adds).
double referencens(benchmark::State& state, const std::vector<double>& f, const double* expect) {
    gathertable t = makegathertable();
    std::vector<double> J((size_t)ntrmsum(NVARS, 0, FDEG - 1) * ROWS * NVARS);
    referencegather(t, f.data(), J.data());
    if (!sameproduct(J.data(), expect, J.size())) return -1.0;
    return referencenanoseconds((int64_t)state.iterations(),
                                [&] { referencegather(t, f.data(), J.data()); });
}

// The whole routine: allocation of the zero-filled J included.
void BM_jacobian(benchmark::State& state) {
    std::vector<double> f = testmap();
    const uint8_t mask[NVARS] = {1, 1, 1, 1, 1, 1};
    double ns = timedloop(state, [&] {
        double* J = nullptr;
        jacobian(f.data(), 0, FDEG, NVARS, ROWS, mask, 0, FDEG - 1, &J);
        benchmark::DoNotOptimize(J);
        mxFree(J);
    });
    double* J = nullptr;
    jacobian(f.data(), 0, FDEG, NVARS, ROWS, mask, 0, FDEG - 1, &J);
    setoverreference(state, ns, referencens(state, f, J));
    mxFree(J);
    setpermonomial(state);
}
BENCHMARK(BM_jacobian)->Unit(benchmark::kMicrosecond);

// The zero-filled allocation of J alone, the share of BM_jacobian that the
// reference, writing into a J held across iterations, does not pay.
void BM_zerofilledJ(benchmark::State& state) {
    std::vector<double> f = testmap();
    const size_t count = (size_t)ntrmsum(NVARS, 0, FDEG - 1) * ROWS * NVARS;
    double ns = timedloop(state, [&] {
        double* J = static_cast<double*>(mxCalloc(count, sizeof(double)));
        benchmark::DoNotOptimize(J);
        mxFree(J);
    });
    double* J = nullptr;
    const uint8_t mask[NVARS] = {1, 1, 1, 1, 1, 1};
    jacobian(f.data(), 0, FDEG, NVARS, ROWS, mask, 0, FDEG - 1, &J);
    setoverreference(state, ns, referencens(state, f, J));
    mxFree(J);
}
BENCHMARK(BM_zerofilledJ)->Unit(benchmark::kMicrosecond);

// The degree kernels alone, adding into one J allocated once.
void BM_addjacobianh(benchmark::State& state) {
    std::vector<double> f = testmap();
    const uint8_t mask[NVARS] = {1, 1, 1, 1, 1, 1};
    const int32_t colnum[NVARS] = {0, 1, 2, 3, 4, 5};
    const int32_t width = ROWS * NVARS;
    std::vector<double> J((size_t)ntrmsum(NVARS, 0, FDEG - 1) * width);
    auto addall = [&] {
        for (int32_t i = 1; i <= FDEG; ++i)
            addjacobianh(f.data() + (size_t)ROWS * ntrmsum(NVARS, 0, i - 1), i, NVARS, ROWS, mask,
                         NVARS, colnum, J.data() + (size_t)width * ntrmsum(NVARS, 0, i - 2));
    };
    double ns = timedloop(state, [&] {
        addall();
        benchmark::DoNotOptimize(J.data());
        benchmark::ClobberMemory();
    });
    J.assign(J.size(), 0.0);
    addall();
    setoverreference(state, ns, referencens(state, f, J.data()));
    setpermonomial(state);
}
BENCHMARK(BM_addjacobianh)->Unit(benchmark::kMicrosecond);

}  // namespace
