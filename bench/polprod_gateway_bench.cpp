// polprod end to end through its mexFunction in the test host, beside the
// matrix-product kernel alone and beside the conversions alone (reduced to
// lex order, widening, lex to reduced order), for dense random factors:
//   scalar: 1x1 times 1x1 in 6 shared variables, degrees 0..10, result 0..10;
//   matrix: 6x6 times 6x1 in 6 shared variables, degrees 0..8, result 0..8;
//   split:  1x1 times 1x1, f in x1..x3 and g in x4..x6 (both widened),
//           degrees 0..10, result 0..10 over the 6 variables.
// The gateway figure includes the test host's own bookkeeping of a call
// (a snapshot of every input to detect writes), which Octave does not have.
// The gateway and the kernel report their time over the reference loop's
// (reference_product.h) for the same product, over_reference.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>
#include "counting.h"
#include "layout.h"
#include "masks.h"
#include "products.h"
#include "reference_product.h"
#include "thcall.h"

namespace {

struct benchcase {
    int32_t nvf, nvg;  // variables of f and of g; split: f's come first, g's after them
    bool split;
    int32_t d;  // every degree range is 0..d
    int32_t p, q, r;
};

const benchcase SCALAR = {6, 6, false, 10, 1, 1, 1};
const benchcase MATRIX = {6, 6, false, 8, 6, 6, 1};
const benchcase SPLIT = {3, 3, true, 10, 1, 1, 1};

int32_t commonvars(const benchcase& c) {
    return c.split ? c.nvf + c.nvg : c.nvf;
}

std::vector<mxArray*> gatewayinputs(const benchcase& c) {
    int32_t fcols = ntrmsum(c.nvf, 0, c.d), gcols = ntrmsum(c.nvg, 0, c.d);
    mxArray* nf = c.split ? thmat(2, 3, {double(c.p), double(c.q), double(c.nvf), 0, 0, 0})
                          : thmat(1, 3, {double(c.p), double(c.q), double(c.nvf)});
    mxArray* ng = c.split ? thmat(2, 3, {double(c.q), double(c.r), 0, 0, 0, double(c.nvg)})
                          : thmat(1, 3, {double(c.q), double(c.r), double(c.nvg)});
    mxArray* deg = throwvec({0, double(c.d)});
    return {thdouble(c.p * c.q, fcols, randomvalues(size_t(c.p * c.q) * fcols, 1)),
            nf,
            deg,
            thdouble(c.q * c.r, gcols, randomvalues(size_t(c.q * c.r) * gcols, 2)),
            ng,
            deg,
            deg};
}

void setcounters(benchmark::State& state, const benchcase& c) {
    state.counters["result_columns"] = ntrmsum(commonvars(c), 0, c.d);
}

// The kernel's operands: in lex order over the common variable list.
struct kerneloperands {
    std::vector<double> F, G, H;
};

kerneloperands makekerneloperands(const benchcase& c) {
    int32_t cols = ntrmsum(commonvars(c), 0, c.d);
    return {randomvalues(size_t(c.p * c.q) * cols, 1), randomvalues(size_t(c.q * c.r) * cols, 2),
            std::vector<double>(size_t(c.p * c.r) * cols)};
}

void kernelproduct(const benchcase& c, kerneloperands* op) {
    std::fill(op->H.begin(), op->H.end(), 0.0);
    addmatprod(op->F.data(), 0, c.d, op->G.data(), 0, c.d, commonvars(c), c.p, c.q, c.r,
               op->H.data(), 0, c.d, false);
}

// over_reference for a time ns of `iterations` runs of case c.
void setreference(benchmark::State& state, const benchcase& c, double ns) {
    kerneloperands op = makekerneloperands(c);
    kernelproduct(c, &op);
    setoverreference(state, ns,
                     referencedensens(commonvars(c), c.d, c.p, c.q, c.r, op.F.data(), op.G.data(),
                                      op.H.data(), (int64_t)state.iterations()));
}

// One call as Octave makes it; the outputs of the host are cleared, outside
// the timing, every iteration.
void BM_gateway(benchmark::State& state, benchcase c) {
    double ns = timedcalls(state, mexFunction, [&] { return gatewayinputs(c); });
    setcounters(state, c);
    setreference(state, c, ns);
    thclear();
}

// The kernel alone on operands already in lex order over the common list,
// adding into a result cleared before each run.
void BM_kernel(benchmark::State& state, benchcase c) {
    kerneloperands op = makekerneloperands(c);
    double ns = timedloop(state, [&] {
        kernelproduct(c, &op);
        benchmark::DoNotOptimize(op.H.data());
        benchmark::ClobberMemory();
    });
    setcounters(state, c);
    setreference(state, c, ns);
}

// What the gateway does besides the kernel: both factors to lex order and
// widened where they need it, the result back to reduced order.
void BM_conversions(benchmark::State& state, benchcase c) {
    int32_t nv = commonvars(c), hcols = ntrmsum(nv, 0, c.d);
    int32_t frows = c.p * c.q, grows = c.q * c.r, hrows = c.p * c.r;
    std::vector<double> f = randomvalues(size_t(frows) * ntrmsum(c.nvf, 0, c.d), 1);
    std::vector<double> g = randomvalues(size_t(grows) * ntrmsum(c.nvg, 0, c.d), 2);
    std::vector<double> H = randomvalues(size_t(hrows) * hcols, 3), h(H.size());
    std::vector<uint8_t> fmask(nv, 1), gmask(nv, 1);
    if (c.split) {
        for (int32_t v = 0; v < nv; ++v) (v < c.nvf ? gmask : fmask)[v] = 0;
    }
    int32_t flist[1] = {c.nvf}, glist[1] = {c.nvg}, hlist[2] = {c.nvf, c.nvg};
    int32_t nsv = c.split ? 2 : 1;
    for (auto _ : state) {
        thresult r = thrun([&] {
            double *F = nullptr, *G = nullptr, *Fw = nullptr, *Gw = nullptr;
            uint8_t flag = 0;
            initvecdesc(1, flist);
            red2lex(f.data(), 0, c.d, frows, &F);
            extendinputs(F, nv, 0, c.d, frows, fmask.data(), &Fw, &flag);
            initvecdesc(1, glist);
            red2lex(g.data(), 0, c.d, grows, &G);
            extendinputs(G, nv, 0, c.d, grows, gmask.data(), &Gw, &flag);
            initvecdesc(nsv, hlist);
            double* out = h.data();
            lex2red(H.data(), 0, c.d, hrows, &out);
        });
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(h.data());
    }
    setcounters(state, c);
}

BENCHMARK_CAPTURE(BM_gateway, scalar_n6_d10, SCALAR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_kernel, scalar_n6_d10, SCALAR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_conversions, scalar_n6_d10, SCALAR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_gateway, matrix6x6x1_n6_d8, MATRIX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_kernel, matrix6x6x1_n6_d8, MATRIX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_conversions, matrix6x6x1_n6_d8, MATRIX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_gateway, split3x3_n6_d10, SPLIT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_kernel, split3x3_n6_d10, SPLIT)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_conversions, split3x3_n6_d10, SPLIT)->Unit(benchmark::kMillisecond);

}  // namespace
