// The conversions between lex order and reduced order, in nanoseconds per
// monomial: two sub-vectors of k variables each, degrees 0..D. Each pass
// sets the description first, as every gateway does before a conversion.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "layout.h"

namespace {

// Reports the time of one pass divided by the monomials it moves.
void permonomial(benchmark::State& state, int64_t monomials) {
    state.counters["per_monomial"] = benchmark::Counter(
        static_cast<double>(monomials),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <bool TOREDUCED>
void conversion(benchmark::State& state) {
    int32_t half = static_cast<int32_t>(state.range(0));
    int32_t d1 = static_cast<int32_t>(state.range(1));
    int32_t lengths[2] = {half, half};
    int32_t monomials = ntrmsum(2 * half, 0, d1);
    std::vector<double> src(monomials), dst(monomials);
    for (int32_t k = 0; k < monomials; ++k) src[k] = k;
    double* out = dst.data();
    for (auto _ : state) {
        initvecdesc(2, lengths);
        if (TOREDUCED)
            lex2red(src.data(), 0, d1, 1, &out);
        else
            red2lex(src.data(), 0, d1, 1, &out);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    permonomial(state, monomials);
}

void lex2red_bench(benchmark::State& state) {
    conversion<true>(state);
}
void red2lex_bench(benchmark::State& state) {
    conversion<false>(state);
}

// Lengths [3 3] over degrees 0..10 and [5 5] over degrees 0..8.
void ranges(benchmark::internal::Benchmark* b) {
    b->ArgNames({"half", "d1"});
    for (int64_t d = 0; d <= 10; ++d) b->Args({3, d});
    for (int64_t d = 0; d <= 8; ++d) b->Args({5, d});
}

}  // namespace

BENCHMARK(lex2red_bench)->Apply(ranges);
BENCHMARK(red2lex_bench)->Apply(ranges);
