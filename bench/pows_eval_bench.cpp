// pows(x, n, [0 D]) through its mexFunction in the test host, in nanoseconds
// per monomial of the result: lengths [3 3] over degrees 0..10 and [5 5]
// over degrees 0..8, real and complex. The time includes the host call
// (argument checks, allocation, output creation), which dominates the
// smallest degrees.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "thcall.h"

namespace {

// Results accumulate in the host until thclear; clearing this often keeps
// the largest case's outputs within a few megabytes.
constexpr int64_t CALLS_PER_CLEAR = 32;

std::vector<mxArray*> inputs(int32_t half, int32_t d1, bool complex) {
    int32_t m = 2 * half;
    std::vector<double> re(m), im(m);
    for (int32_t v = 0; v < m; ++v) {
        re[v] = 1.0 + 0.01 * v;
        im[v] = 0.5 - 0.01 * v;
    }
    mxArray* x = complex ? thcomplexcol(re, im) : thcolvec(re);
    return {x, thcolvec({double(half), double(half)}), throwvec({0, double(d1)})};
}

void powscall(benchmark::State& state, bool complex) {
    int32_t half = static_cast<int32_t>(state.range(0));
    int32_t d1 = static_cast<int32_t>(state.range(1));
    std::vector<mxArray*> in = inputs(half, d1, complex);
    int64_t calls = 0;
    for (auto _ : state) {
        thresult r = thcall(mexFunction, 1, in);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        if (++calls % CALLS_PER_CLEAR == 0) {
            state.PauseTiming();
            thclear();
            in = inputs(half, d1, complex);
            state.ResumeTiming();
        }
    }
    thclear();
    state.counters["per_monomial"] = benchmark::Counter(
        static_cast<double>(ntrmsum(2 * half, 0, d1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void pows_real_bench(benchmark::State& state) {
    powscall(state, false);
}
void pows_complex_bench(benchmark::State& state) {
    powscall(state, true);
}

void ranges(benchmark::internal::Benchmark* b) {
    b->ArgNames({"half", "d1"});
    for (int64_t d = 0; d <= 10; ++d) b->Args({3, d});
    for (int64_t d = 0; d <= 8; ++d) b->Args({5, d});
}

}  // namespace

BENCHMARK(pows_real_bench)->Apply(ranges);
BENCHMARK(pows_complex_bench)->Apply(ranges);
