// Truncated products of dense random polynomials with every degree 0..d,
// the result cut to 0..d. Rates count multiply-adds: pairs of monomials
// times the multiply-adds of one block product (p*q*r).
//
// Each benchmark also runs, for the same number of iterations, the table
// loop of tableloop.h, which performs the same multiply-adds through a table
// of product positions built before the timing, and reports its rate and the
// ratio of the kernel's time to the table loop's time; then the reference
// loop (reference_product.h) for the same iterations, reported as
// over_reference.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>
#include "counting.h"
#include "products.h"
#include "reference_product.h"
#include "tableloop.h"

namespace {

std::vector<double> randompoly(int32_t n, int32_t d, int32_t block, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v((size_t)ntrmsum(n, 0, d) * block);
    for (double& x : v) x = value(rng);
    return v;
}

void setcounters(benchmark::State& state, double madds, double kernelns, double tablens) {
    const double iters = (double)state.iterations();
    state.counters["madd_per_ns"] = madds * iters / kernelns;
    state.counters["table_madd_per_ns"] = madds * iters / tablens;
    state.counters["kernel_over_table"] = kernelns / tablens;
    state.counters["madds"] = madds;
}

struct problem {
    int32_t n, d, p, q, r;
    std::vector<double> f, g, h;
    std::vector<int32_t> plan;
    double madds;
};

problem makeproblem(int32_t n, int32_t d, int32_t p, int32_t q, int32_t r) {
    problem pr{n,
               d,
               p,
               q,
               r,
               randompoly(n, d, p * q, 1),
               randompoly(n, d, q * r, 2),
               std::vector<double>((size_t)ntrmsum(n, 0, d) * p * r, 0.0),
               {},
               0.0};
    pr.plan = tableplan(0, d, 0, d, n, 0, d);
    pr.madds = (double)pr.plan.size() * p * q * r;
    return pr;
}

void setreference(benchmark::State& state, const problem& pr, double kernelns) {
    std::vector<double> expect(pr.h.size(), 0.0);
    addmatprod(pr.f.data(), 0, pr.d, pr.g.data(), 0, pr.d, pr.n, pr.p, pr.q, pr.r, expect.data(), 0,
               pr.d, false);
    setoverreference(state, kernelns,
                     referencedensens(pr.n, pr.d, pr.p, pr.q, pr.r, pr.f.data(), pr.g.data(),
                                      expect.data(), (int64_t)state.iterations()));
}

void BM_addscalarprod(benchmark::State& state) {
    problem pr = makeproblem((int32_t)state.range(0), (int32_t)state.range(1), 1, 1, 1);
    const int32_t n = pr.n, d = pr.d;
    benchclock::time_point k0 = benchclock::now();
    for (auto _ : state) {
        addscalarprod(pr.f.data(), 0, d, 1, pr.g.data(), 0, d, 1, n, pr.h.data(), 0, d, 1, false);
        benchmark::ClobberMemory();
    }
    benchclock::time_point k1 = benchclock::now();
    for (int64_t it = 0; it < (int64_t)state.iterations(); ++it) {
        tableloop(pr.f.data(), 0, d, pr.g.data(), 0, d, n, 1, 1, 1, pr.h.data(), 0, d,
                  pr.plan.data());
        benchmark::ClobberMemory();
    }
    benchclock::time_point k2 = benchclock::now();
    benchmark::DoNotOptimize(pr.h.data());
    setcounters(state, pr.madds, nanoseconds(k0, k1), nanoseconds(k1, k2));
    setreference(state, pr, nanoseconds(k0, k1));
}
BENCHMARK(BM_addscalarprod)
    ->Args({6, 10})
    ->Args({4, 16})
    ->Args({10, 6})
    ->Args({2, 40})
    ->Unit(benchmark::kMicrosecond);

void BM_addmatprod(benchmark::State& state) {
    const int32_t p = (int32_t)state.range(2), q = (int32_t)state.range(3);
    const int32_t r = (int32_t)state.range(4);
    problem pr = makeproblem((int32_t)state.range(0), (int32_t)state.range(1), p, q, r);
    const int32_t n = pr.n, d = pr.d;
    benchclock::time_point k0 = benchclock::now();
    for (auto _ : state) {
        addmatprod(pr.f.data(), 0, d, pr.g.data(), 0, d, n, p, q, r, pr.h.data(), 0, d, false);
        benchmark::ClobberMemory();
    }
    benchclock::time_point k1 = benchclock::now();
    for (int64_t it = 0; it < (int64_t)state.iterations(); ++it) {
        tableloop(pr.f.data(), 0, d, pr.g.data(), 0, d, n, p, q, r, pr.h.data(), 0, d,
                  pr.plan.data());
        benchmark::ClobberMemory();
    }
    benchclock::time_point k2 = benchclock::now();
    benchmark::DoNotOptimize(pr.h.data());
    setcounters(state, pr.madds, nanoseconds(k0, k1), nanoseconds(k1, k2));
    setreference(state, pr, nanoseconds(k0, k1));
}
// n, d, then the block sizes p, q, r.
BENCHMARK(BM_addmatprod)
    ->Args({6, 10, 1, 1, 1})
    ->Args({4, 16, 1, 1, 1})
    ->Args({10, 6, 1, 1, 1})
    ->Args({2, 40, 1, 1, 1})
    ->Args({6, 8, 6, 6, 1})
    ->Unit(benchmark::kMicrosecond);

// The 6 x 6 times 6 x 1 block product alone, times the pairs of n = 6, d = 8.
void BM_matmult(benchmark::State& state) {
    std::vector<double> A = randompoly(0, 0, 36, 3), B = randompoly(0, 0, 6, 4), C(6, 0.0);
    benchclock::time_point k0 = benchclock::now();
    for (auto _ : state) {
        matmult(A.data(), B.data(), 6, 6, 1, C.data(), false);
        benchmark::ClobberMemory();
    }
    benchclock::time_point k1 = benchclock::now();
    state.counters["madd_per_ns"] = 36.0 * (double)state.iterations() / nanoseconds(k0, k1);
}
BENCHMARK(BM_matmult);

}  // namespace
