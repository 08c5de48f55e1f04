// Composition of polynomial maps, f(g(x)), the Taylor-map shape: nv
// components in nv variables composed with nv components in nv variables,
// f of degrees 1..order, g of degrees dg0..order (dg0 = 0: g has a constant
// term), result 1..order.
//
// Counters: peak_bytes (work memory held at once, from the test host),
// operand_bytes (f, g and the result), products (truncated products the
// kernel forms), naive_products (one product per factor of every monomial
// of f), level_walk (1 when the kernel walks level by level), pairs
// (coefficient multiply-adds inside the products of the walk taken),
// ns_per_pair, once_pairs and levels_bytes (see countonce) and
// pairs_over_once.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>
#include "compose.h"
#include "counting.h"
#include "monomial.h"
#include "thcall.h"

namespace {

typedef std::chrono::steady_clock benchclock;

constexpr uint32_t SEED = 7;
constexpr int32_t MAXFACTORS = MONOM_MAXDEG + 1;

struct walkcounts {
    int64_t products = 0;
    int64_t naive = 0;
    int64_t pairs = 0;
};

int64_t max64(int64_t a, int64_t b) {
    return a > b ? a : b;
}
int64_t min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}

// Coefficient pairs of one windowed product: prefix degrees a in [L0, H0]
// times g's degrees b in [dg0, dg1], kept when a + b lies in [L1, H1].
int64_t productpairs(int32_t nx, int32_t L0, int32_t H0, int32_t dg0, int32_t dg1, int32_t L1,
                     int32_t H1) {
    int64_t pairs = 0;
    for (int32_t a = L0; a <= H0; ++a)
        for (int32_t b = dg0; b <= dg1; ++b)
            if (a + b >= L1 && a + b <= H1) pairs += (int64_t)ntrm(nx, a) * ntrm(nx, b);
    return pairs;
}

// The same lex walk the kernel takes, counting instead of multiplying.
walkcounts countwalk(int32_t nv, int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t d0,
                     int32_t d1) {
    walkcounts w;
    for (int32_t i = df0; i <= df1; ++i) {
        if ((int64_t)i * dg1 < d0 || (int64_t)i * dg0 > d1) continue;
        int32_t lo = (int32_t)max64((int64_t)i * dg0, d0);
        int32_t hi = (int32_t)min64((int64_t)i * dg1, d1);
        int32_t L[MAXFACTORS], H[MAXFACTORS];
        int64_t pairs[MAXFACTORS] = {0};
        for (int32_t k = 0; k <= i; ++k) {
            L[k] = (int32_t)max64(lo - (int64_t)dg1 * (i - k), (int64_t)k * dg0);
            H[k] = (int32_t)min64(hi - (int64_t)dg0 * (i - k), (int64_t)k * dg1);
        }
        for (int32_t k = 1; k <= i; ++k)
            pairs[k] = productpairs(nv, L[k - 1], H[k - 1], dg0, dg1, L[k], H[k]);
        monom m;
        if (!initmonom(&m, i, nv)) continue;
        int32_t c = 0;
        do {
            for (int32_t k = c + 1; k <= i; ++k) {
                ++w.products;
                w.pairs += pairs[k];
            }
            w.naive += i;
        } while (nextmonom(&m, &c));
    }
    return w;
}

// One truncated product per monomial of f: the product of the monomial's
// prefix and its last factor, formed once with the union of the windows
// its own degree and every longer monomial's degree give it (they keep the
// same doubles in each window: a coefficient's pairs do not depend on the
// window), so that a walk level by level (all monomials of degree k from
// those of degree k-1, f's degrees in turn) reuses every prefix. once_pairs
// counts its pairs, levels_bytes the two adjacent levels it holds at once.
struct oncecounts {
    int64_t pairs = 0;
    int64_t levelsbytes = 0;
};

oncecounts countonce(int32_t nv, int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t d0,
                     int32_t d1) {
    int32_t U0[MAXFACTORS], U1[MAXFACTORS];
    for (int32_t k = 0; k <= df1; ++k) U0[k] = INT32_MAX, U1[k] = -1;
    U0[0] = U1[0] = 0;
    int32_t top = 0;
    for (int32_t i = df0; i <= df1; ++i) {
        if ((int64_t)i * dg1 < d0 || (int64_t)i * dg0 > d1) continue;
        int32_t lo = (int32_t)max64((int64_t)i * dg0, d0);
        int32_t hi = (int32_t)min64((int64_t)i * dg1, d1);
        top = i;
        for (int32_t k = 1; k <= i; ++k) {
            U0[k] = (int32_t)min64(U0[k], max64(lo - (int64_t)dg1 * (i - k), (int64_t)k * dg0));
            U1[k] = (int32_t)max64(U1[k], min64(hi - (int64_t)dg0 * (i - k), (int64_t)k * dg1));
        }
    }
    oncecounts c;
    int64_t previous = 0;
    for (int32_t k = 1; k <= top; ++k) {
        c.pairs +=
            (int64_t)ntrm(nv, k) * productpairs(nv, U0[k - 1], U1[k - 1], dg0, dg1, U0[k], U1[k]);
        int64_t level = (int64_t)ntrm(nv, k) * ntrmsum(nv, U0[k], U1[k]) * (int64_t)sizeof(double);
        c.levelsbytes = max64(c.levelsbytes, previous + level);
        previous = level;
    }
    return c;
}

std::vector<double> randomdoubles(size_t count) {
    std::mt19937 rng(SEED);
    std::uniform_real_distribution<double> pick(-1.0, 1.0);
    std::vector<double> x(count);
    for (double& v : x) v = pick(rng);
    return x;
}

void BM_TaylorMapComposition(benchmark::State& state) {
    int32_t nv = (int32_t)state.range(0);
    int32_t order = (int32_t)state.range(1);
    int32_t dg0 = (int32_t)state.range(2);
    std::vector<double> f = randomdoubles((size_t)nv * ntrmsum(nv, 1, order));
    std::vector<double> g = randomdoubles((size_t)nv * ntrmsum(nv, dg0, order));
    std::vector<double> r(f.size(), 0.0);
    auto run = [&] {
        compose(f.data(), 1, order, g.data(), dg0, order, nv, nv, nv, nv, r.data(), 1, order);
    };
    thprobestart("compose.product");
    thresult once = thrun(run);
    const int64_t formed = (int64_t)thproberecords().size();
    thprobestop();
    if (!once.ok) {
        state.SkipWithError(once.error.c_str());
        return;
    }
    benchclock::time_point t0 = benchclock::now();
    for (auto _ : state) {
        std::fill(r.begin(), r.end(), 0.0);
        run();
        benchmark::DoNotOptimize(r.data());
        benchmark::ClobberMemory();
    }
    const double ns = std::chrono::duration<double, std::nano>(benchclock::now() - t0).count();
    walkcounts w = countwalk(nv, 1, order, dg0, order, 1, order);
    oncecounts single = countonce(nv, 1, order, dg0, order, 1, order);
    // The walk the kernel took, told by the number of products it formed.
    const bool levels = formed != w.products;
    const double pairs = (double)(levels ? single.pairs : w.pairs);
    state.counters["level_walk"] = levels ? 1 : 0;
    state.counters["once_pairs"] = (double)single.pairs;
    state.counters["pairs_over_once"] = pairs / (double)single.pairs;
    state.counters["levels_bytes"] = (double)single.levelsbytes;
    state.counters["ns_per_pair"] = ns / (double)state.iterations() / pairs;
    state.counters["peak_bytes"] = (double)once.peakbytes;
    state.counters["operand_bytes"] = (double)((f.size() + g.size() + r.size()) * sizeof(double));
    state.counters["products"] = (double)formed;
    state.counters["naive_products"] = (double)w.naive;
    state.counters["pairs"] = pairs;
}

BENCHMARK(BM_TaylorMapComposition)
    ->ArgNames({"nv", "order", "dg0"})
    ->Args({6, 8, 1})
    ->Args({6, 8, 0})
    ->Args({6, 6, 1})
    ->Args({6, 6, 0})
    ->Args({4, 12, 1})
    ->Args({4, 12, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
