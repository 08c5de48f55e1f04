// tpolymul's products of dense random polynomials over one sub-vector of n
// variables, degrees 0..D: the engine alone with its table cached (repeated
// products of one size), the same when every product forms its table
// afresh (a cleared cache), several rows against one, and the whole call
// through the test host. Each reports its time over that of the reference
// loop (reference_product.h) forming the same products in the same run,
// over_reference, once the two are seen to agree.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>
#include "counting.h"
#include "reference_product.h"
#include "thcall.h"
#include "tpolyproducts.h"

namespace {

// rows products f_k * g (g one row), each row k of a rows x columns matrix.
struct rowsproblem {
    tpolyorder order;
    int32_t rows;
    std::vector<double> f, g, h;
};

rowsproblem makeproblem(int32_t n, int32_t D, int32_t rows) {
    const int32_t lengths[1] = {n};
    rowsproblem p{maketpolyorder(1, lengths, D), rows, {}, {}, {}};
    p.f = randomvalues(size_t(p.order.columns) * rows, 1);
    p.g = randomvalues(p.order.columns, 2);
    p.h.assign(size_t(p.order.columns) * rows, 0.0);
    return p;
}

void engineproduct(rowsproblem* p) {
    std::fill(p->h.begin(), p->h.end(), 0.0);
    tpolyproduct(&p->order, p->f.data(), nullptr, p->rows, p->g.data(), nullptr, 1, p->h.data(),
                 nullptr, p->rows);
}

// The reference's operands and result as an engine of series holds them:
// each row's coefficients side by side (rearranged outside the timing).
struct referencerows {
    std::vector<double> f, h;
};

referencerows makereferencerows(const rowsproblem* p) {
    const size_t cols = p->order.columns, rows = p->rows;
    referencerows r{std::vector<double>(cols * rows), std::vector<double>(cols * rows)};
    for (size_t k = 0; k < rows; ++k)
        for (size_t c = 0; c < cols; ++c) r.f[k * cols + c] = p->f[c * rows + k];
    return r;
}

// The reference's products of p, zero-filled first as the engine's result is.
void referencerun(const referencetable& t, const rowsproblem* p, referencerows* r) {
    const size_t cols = p->order.columns;
    std::fill(r->h.begin(), r->h.end(), 0.0);
    for (int32_t k = 0; k < p->rows; ++k)
        referenceproduct(t, r->f.data() + k * cols, 1, p->g.data(), 1, r->h.data() + k * cols, 1);
}

// The engine's result row by row, as the reference holds it.
std::vector<double> enginerows(const rowsproblem* p) {
    const size_t cols = p->order.columns, rows = p->rows;
    std::vector<double> h(cols * rows);
    for (size_t k = 0; k < rows; ++k)
        for (size_t c = 0; c < cols; ++c) h[k * cols + c] = p->h[c * rows + k];
    return h;
}

// over_reference for ns, the time of `iterations` runs of p's products.
void setreference(benchmark::State& state, rowsproblem* p, double ns) {
    const int32_t n = p->order.nvars, D = p->order.maxdeg, cols = p->order.columns;
    referencetable t = makereferencetable(n, 0, D, 0, D, 0, D);
    referencerows rr = makereferencerows(p);
    auto run = [&] { referencerun(t, p, &rr); };
    thresult r = thrun([&] { engineproduct(p); });
    if (!r.ok) state.SkipWithError(r.error.c_str());
    run();
    double refns = -1.0;
    if (sameproduct(enginerows(p).data(), rr.h.data(), rr.h.size()))
        refns = referencenanoseconds((int64_t)state.iterations(), run);
    benchmark::DoNotOptimize(rr.h.data());
    setoverreference(state, ns, refns);
    state.counters["columns"] = cols;
}

// over_reference of `engine` (one run of p's products), and
// best_over_reference: the fastest of alternating batches of the two, the
// figure least disturbed by other load on the machine.
template <typename Engine>
void againstreference(benchmark::State& state, rowsproblem* p, Engine&& engine) {
    double ns = timedloop(state, [&] {
        engine();
        benchmark::ClobberMemory();
    });
    setreference(state, p, ns);
    const int32_t D = p->order.maxdeg;
    referencetable t = makereferencetable(p->order.nvars, 0, D, 0, D, 0, D);
    referencerows rr = makereferencerows(p);
    state.counters["best_over_reference"] =
        alternatingratio((int64_t)state.iterations(), 10, engine, [&] { referencerun(t, p, &rr); });
}

// Repeated products of one size: the plan formed by the first and kept.
void BM_engine(benchmark::State& state) {
    rowsproblem p =
        makeproblem((int32_t)state.range(0), (int32_t)state.range(1), (int32_t)state.range(2));
    auto engine = [&] {
        thrun([&] { engineproduct(&p); });
        benchmark::DoNotOptimize(p.h.data());
    };
    engine();  // forms the plan
    againstreference(state, &p, engine);
    thclearmex();
}

// One complex product f * g (both complex), repeated, beside the
// reference's complex loop: best_over_reference as for BM_engine.
void BM_engine_complex(benchmark::State& state) {
    const int32_t lengths[1] = {(int32_t)state.range(0)}, D = (int32_t)state.range(1);
    const tpolyorder o = maketpolyorder(1, lengths, D);
    const size_t M = o.columns;
    std::vector<double> fr = randomvalues(M, 1), fi = randomvalues(M, 2), gr = randomvalues(M, 3),
                        gi = randomvalues(M, 4), hr(M), hi(M), rr(M), ri(M);
    auto engine = [&] {
        thrun([&] {
            tpolyproduct(&o, fr.data(), fi.data(), 1, gr.data(), gi.data(), 1, hr.data(), hi.data(),
                         1);
        });
        benchmark::DoNotOptimize(hr.data());
    };
    referencetable t = makereferencetable(o.nvars, 0, D, 0, D, 0, D);
    auto reference = [&] {
        std::fill(rr.begin(), rr.end(), 0.0);
        std::fill(ri.begin(), ri.end(), 0.0);
        referenceproductcomplex(t, fr.data(), fi.data(), gr.data(), gi.data(), rr.data(),
                                ri.data());
        benchmark::DoNotOptimize(rr.data());
    };
    engine();
    reference();
    if (!sameproduct(hr.data(), rr.data(), M) || !sameproduct(hi.data(), ri.data(), M))
        state.SkipWithError("the reference loop forms another product");
    double ns = timedloop(state, [&] {
        engine();
        benchmark::ClobberMemory();
    });
    setoverreference(state, ns, referencenanoseconds((int64_t)state.iterations(), reference));
    state.counters["best_over_reference"] =
        alternatingratio((int64_t)state.iterations(), 10, engine, reference);
    thclearmex();
}

// Every product forms its plan: the cost of the first product of a size.
// With memory kept, the block of the plan dropped before it serves (as
// when a full cache drops a plan for a new one); with memory given back
// (the plug-in's clear before each), fresh pages from the system.
template <bool KEEP>
void BM_engine_cleared(benchmark::State& state) {
    rowsproblem p =
        makeproblem((int32_t)state.range(0), (int32_t)state.range(1), (int32_t)state.range(2));
    againstreference(state, &p, [&] {
        if (KEEP)
            tpolyreleasecache();
        else
            tpolyfreecache();
        thrun([&] { engineproduct(&p); });
        benchmark::DoNotOptimize(p.h.data());
    });
    tpolyfreecache();
}

// The whole call through the test host, which snapshots every input to
// detect writes (Octave does not).
void BM_gateway(benchmark::State& state) {
    rowsproblem p =
        makeproblem((int32_t)state.range(0), (int32_t)state.range(1), (int32_t)state.range(2));
    const int32_t cols = p.order.columns;
    auto inputs = [&] {
        return std::vector<mxArray*>{thdouble(p.rows, cols, p.f), thdouble(1, cols, p.g),
                                     thscalar(p.order.nvars), thscalar(p.order.maxdeg)};
    };
    thcall(mexFunction, 1, inputs());  // forms the plan
    thclear();
    double ns = timedcalls(state, mexFunction, inputs);
    setreference(state, &p, ns);
    thclearmex();
}

// n, D, rows of f (g has one row).
BENCHMARK(BM_engine)
    ->Args({6, 10, 1})
    ->Args({4, 16, 1})
    ->Args({10, 6, 1})
    ->Args({2, 40, 1})
    ->Args({6, 8, 6})
    ->Args({6, 10, 6})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_engine_complex)->Args({6, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_engine_cleared, true)->Args({6, 10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_engine_cleared, false)->Args({6, 10, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_gateway)->Args({6, 10, 1})->Args({6, 8, 6})->Unit(benchmark::kMicrosecond);

}  // namespace
