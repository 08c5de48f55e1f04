// Jacobian of a 6-component map in 6 variables over degrees 0..10, all six
// variables chosen: 36 partial derivatives, J over degrees 0..9.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "hostapi.h"
#include "jacobian.h"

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

// The whole routine: allocation of the zero-filled J included.
void BM_jacobian(benchmark::State& state) {
    std::vector<double> f = testmap();
    const uint8_t mask[NVARS] = {1, 1, 1, 1, 1, 1};
    for (auto _ : state) {
        double* J = nullptr;
        jacobian(f.data(), 0, FDEG, NVARS, ROWS, mask, 0, FDEG - 1, &J);
        benchmark::DoNotOptimize(J);
        mxFree(J);
    }
    setpermonomial(state);
}
BENCHMARK(BM_jacobian)->Unit(benchmark::kMicrosecond);

// The degree kernels alone, adding into one J allocated once.
void BM_addjacobianh(benchmark::State& state) {
    std::vector<double> f = testmap();
    const uint8_t mask[NVARS] = {1, 1, 1, 1, 1, 1};
    const int32_t colnum[NVARS] = {0, 1, 2, 3, 4, 5};
    const int32_t width = ROWS * NVARS;
    std::vector<double> J((size_t)ntrmsum(NVARS, 0, FDEG - 1) * width);
    for (auto _ : state) {
        for (int32_t i = 1; i <= FDEG; ++i)
            addjacobianh(f.data() + (size_t)ROWS * ntrmsum(NVARS, 0, i - 1), i, NVARS, ROWS, mask,
                         NVARS, colnum, J.data() + (size_t)width * ntrmsum(NVARS, 0, i - 2));
        benchmark::DoNotOptimize(J.data());
        benchmark::ClobberMemory();
    }
    setpermonomial(state);
}
BENCHMARK(BM_addjacobianh)->Unit(benchmark::kMicrosecond);

}  // namespace
