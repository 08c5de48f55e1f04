// liedv for a 6-component map in 6 variables along a 6-component field, f
// and g over degrees 1..8, the result over 0..8: the Jacobian has 36 rows
// over degrees 0..7, and 36 scalar products run over the same degree pairs
// (g's degrees 1..8 times the Jacobian's 0..7, cut to 0..8).
//
// Rates are nanoseconds per monomial pair: 36 times the pairs one scalar
// product visits. Beside the gateway (end to end through the test host),
// its kernel alone (the one pass over the pairs, every direction at each
// pair) and, for comparison, the 36 scalar products taken one by one or
// per direction over the rows, a plain loop performs the same multiply-adds
// through a table of product positions built once from lexindex: the cost
// of the arithmetic and the memory traffic without any index walk.
// The gateway figure includes the test host's own bookkeeping of a call (a
// snapshot of every input to detect writes), which Octave does not have.
// Each benchmark reports its time over that of the reference Lie
// derivative (reference_lie.h: 36 gathered partial derivatives, each
// multiplied by its field component through the paired product loop) on
// the same sizes, over_reference; BM_reference reports the reference's own
// time.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>
#include "counting.h"
#include "jacobian.h"
#include "liederivative.h"
#include "monomial.h"
#include "positionsets.h"
#include "products.h"
#include "reference_lie.h"
#include "reference_product.h"
#include "thcall.h"

namespace {

constexpr int32_t NVARS = 6;
constexpr int32_t ROWS = 6;              // components of f and of g
constexpr int32_t SLOTS = ROWS * NVARS;  // rows of the Jacobian
constexpr int32_t FDEG0 = 1, FDEG1 = 8;  // f and g
constexpr int32_t JDEG0 = 0, JDEG1 = 7;  // the Jacobian of f
constexpr int32_t HDEG0 = 0, HDEG1 = 8;  // the result

// Pairs of one scalar product: g's degree i times the Jacobian's degree
// k - i, for every result degree k.
double pairsperproduct() {
    double pairs = 0;
    for (int32_t k = HDEG0; k <= HDEG1; ++k)
        for (int32_t i = FDEG0; i <= FDEG1; ++i) {
            int32_t j = k - i;
            if (j >= JDEG0 && j <= JDEG1) pairs += double(ntrm(NVARS, i)) * ntrm(NVARS, j);
        }
    return pairs;
}

void setperpair(benchmark::State& state) {
    double pairs = SLOTS * pairsperproduct();
    state.counters["pairs"] = pairs;
    state.counters["ns_per_pair"] = benchmark::Counter(
        pairs * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<mxArray*> gatewayinputs() {
    int32_t cols = ntrmsum(NVARS, FDEG0, FDEG1);
    mxArray* deg = throwvec({double(FDEG0), double(FDEG1)});
    return {thdouble(ROWS, cols, randomvalues(size_t(ROWS) * cols, 1)),
            thmat(1, 2, {double(ROWS), double(NVARS)}),
            deg,
            thdouble(ROWS, cols, randomvalues(size_t(ROWS) * cols, 2)),
            thmat(1, 2, {double(ROWS), double(NVARS)}),
            deg,
            throwvec({double(HDEG0), double(HDEG1)})};
}

void setreference(benchmark::State& state, double ns);

// One call as Octave makes it; the host's arrays are cleared and the
// inputs made again, outside the timing, every iteration.
void BM_gateway(benchmark::State& state) {
    double ns = timedcalls(state, mexFunction, gatewayinputs);
    setperpair(state);
    setreference(state, ns);
    thclear();
}
BENCHMARK(BM_gateway)->Unit(benchmark::kMillisecond);

// The operands as the gateway hands them to the products: g with ROWS
// values per monomial, the Jacobian with SLOTS, the sum with ROWS.
struct operands {
    std::vector<double> g, J, h;
};

operands makeoperands() {
    return {randomvalues(size_t(ROWS) * ntrmsum(NVARS, FDEG0, FDEG1), 3),
            randomvalues(size_t(SLOTS) * ntrmsum(NVARS, JDEG0, JDEG1), 4),
            std::vector<double>(size_t(ROWS) * ntrmsum(NVARS, HDEG0, HDEG1))};
}

// The reference's operands: f and g as ROWS series each, over FDEG0..FDEG1,
// each series contiguous; the result as ROWS series over HDEG0..HDEG1.
struct seriesoperands {
    std::vector<double> f, g, h;
};

// The kernel's result for f and g in lex order (ROWS values per monomial):
// the Jacobian of f, direction-major, and the one pass along g.
std::vector<double> kernelderivative(const std::vector<double>& f, const std::vector<double>& g) {
    const int32_t jcols = ntrmsum(NVARS, JDEG0, JDEG1);
    std::vector<double> h(size_t(ROWS) * ntrmsum(NVARS, HDEG0, HDEG1));
    std::vector<uint8_t> all(NVARS, 1);
    double* J = nullptr;
    jacobian(f.data(), FDEG0, FDEG1, NVARS, ROWS, all.data(), JDEG0, JDEG1, &J);
    std::vector<double> Jd(size_t(SLOTS) * jcols);
    directionmajor(J, Jd.data(), ROWS, NVARS, jcols);
    mxFree(J);
    addliederivative(g.data(), FDEG0, FDEG1, ROWS, Jd.data(), JDEG0, JDEG1, NVARS, NVARS, h.data(),
                     HDEG0, HDEG1, ROWS);
    return h;
}

// The reference's nanoseconds for `iterations` Lie derivatives, once it is
// seen to form the kernel's result to rounding; negative when it does not.
double referencens(int64_t iterations) {
    const size_t fcols = size_t(ntrmsum(NVARS, FDEG0, FDEG1));
    const size_t hcols = size_t(ntrmsum(NVARS, HDEG0, HDEG1));
    const std::vector<double> f = randomvalues(ROWS * fcols, 5), g = randomvalues(ROWS * fcols, 6);
    const std::vector<double> expect = kernelderivative(f, g);
    referencelie t = makereferencelie(NVARS, FDEG0, FDEG1, HDEG0, HDEG1);
    seriesoperands op = {entrymajor(f.data(), fcols, ROWS), entrymajor(g.data(), fcols, ROWS),
                         std::vector<double>(ROWS * hcols)};
    referenceliederivative(&t, op.f.data(), ROWS, op.g.data(), op.h.data());
    if (!sameproduct(expect.data(), entrymajor(op.h.data(), ROWS, hcols).data(), expect.size()))
        return -1.0;
    double ns = referencenanoseconds(iterations, [&] {
        referenceliederivative(&t, op.f.data(), ROWS, op.g.data(), op.h.data());
    });
    benchmark::DoNotOptimize(op.h.data());
    return ns;
}

// over_reference for a time ns of `iterations` Lie derivatives.
void setreference(benchmark::State& state, double ns) {
    setoverreference(state, ns, referencens((int64_t)state.iterations()));
}

// The reference alone: its time stands for the fastest engines only if it
// is at most theirs.
void BM_reference(benchmark::State& state) {
    const size_t fcols = size_t(ntrmsum(NVARS, FDEG0, FDEG1));
    referencelie t = makereferencelie(NVARS, FDEG0, FDEG1, HDEG0, HDEG1);
    seriesoperands op = {randomvalues(ROWS * fcols, 7), randomvalues(ROWS * fcols, 8),
                         std::vector<double>(size_t(ROWS) * ntrmsum(NVARS, HDEG0, HDEG1))};
    double ns = timedloop(state, [&] {
        referenceliederivative(&t, op.f.data(), ROWS, op.g.data(), op.h.data());
        benchmark::DoNotOptimize(op.h.data());
        benchmark::ClobberMemory();
    });
    setperpair(state);
    setreference(state, ns);
}
BENCHMARK(BM_reference)->Unit(benchmark::kMillisecond);

// The kernel of the gateway alone: the one pass over the pairs, on the
// Jacobian in direction-major order.
void BM_kernel(benchmark::State& state) {
    operands op = makeoperands();
    double ns = timedloop(state, [&] {
        addliederivative(op.g.data(), FDEG0, FDEG1, ROWS, op.J.data(), JDEG0, JDEG1, NVARS, NVARS,
                         op.h.data(), HDEG0, HDEG1, ROWS);
        benchmark::DoNotOptimize(op.h.data());
        benchmark::ClobberMemory();
    });
    setperpair(state);
    setreference(state, ns);
}
BENCHMARK(BM_kernel)->Unit(benchmark::kMillisecond);

// The 36 scalar products one by one.
void BM_scalarproducts(benchmark::State& state) {
    operands op = makeoperands();
    double ns = timedloop(state, [&] {
        for (int32_t i = 0; i < ROWS; ++i)
            for (int32_t s = 0; s < NVARS; ++s)
                addscalarprod(op.g.data() + s, FDEG0, FDEG1, ROWS, op.J.data() + i * NVARS + s,
                              JDEG0, JDEG1, SLOTS, NVARS, op.h.data() + i, HDEG0, HDEG1, ROWS,
                              false);
        benchmark::DoNotOptimize(op.h.data());
        benchmark::ClobberMemory();
    });
    setperpair(state);
    setreference(state, ns);
}
BENCHMARK(BM_scalarproducts)->Unit(benchmark::kMillisecond);

// The same products as the gateway forms them: the Jacobian's rows in
// direction-major order (s*ROWS + i, permuted inside the timing), so that
// for each direction s the ROWS second factors and the ROWS result rows lie
// side by side, and one rows loop over a position set per direction.
void BM_setrowsproducts(benchmark::State& state) {
    operands op = makeoperands();
    std::vector<double> J(op.J.size());
    std::vector<int32_t> set;
    const int32_t jcols = ntrmsum(NVARS, JDEG0, JDEG1);
    double ns = timedloop(state, [&] {
        set.resize(size_t(productpositionsetsize(FDEG0, FDEG1, JDEG0, JDEG1, NVARS, HDEG1)));
        fillproductpositionset(FDEG0, FDEG1, JDEG0, JDEG1, NVARS, HDEG1, set.data());
        for (int32_t col = 0; col < jcols; ++col)
            for (int32_t i = 0; i < ROWS; ++i)
                for (int32_t s = 0; s < NVARS; ++s)
                    J[size_t(col) * SLOTS + s * ROWS + i] =
                        op.J[size_t(col) * SLOTS + i * NVARS + s];
        for (int32_t s = 0; s < NVARS; ++s)
            addscalarprodsetrows(op.g.data() + s, FDEG0, FDEG1, ROWS, J.data() + s * ROWS, JDEG0,
                                 JDEG1, SLOTS, NVARS, op.h.data(), HDEG0, HDEG1, ROWS, ROWS,
                                 set.data(), false);
        benchmark::DoNotOptimize(op.h.data());
        benchmark::ClobberMemory();
    });
    setperpair(state);
    setreference(state, ns);
}
BENCHMARK(BM_setrowsproducts)->Unit(benchmark::kMillisecond);

// The degree pairs of one scalar product and, for every pair of monomials
// in walk order (g's monomial outer, the Jacobian's inner), the position of
// their product, in monomials from the start of the result.
struct degreepair {
    int32_t astart, acount, bstart, bcount;
};

struct pairtable {
    std::vector<degreepair> blocks;
    std::vector<int32_t> h;
};

int32_t blockstart(int32_t d0, int32_t d) {
    return d == d0 ? 0 : ntrmsum(NVARS, d0, d - 1);
}

pairtable maketable() {
    pairtable t;
    for (int32_t k = HDEG0; k <= HDEG1; ++k)
        for (int32_t i = FDEG0; i <= FDEG1; ++i) {
            int32_t j = k - i;
            if (j < JDEG0 || j > JDEG1) continue;
            t.blocks.push_back(
                {blockstart(FDEG0, i), ntrm(NVARS, i), blockstart(JDEG0, j), ntrm(NVARS, j)});
            monom A, B;
            initmonom(&A, i, NVARS);
            do {
                initmonom(&B, j, NVARS);
                do t.h.push_back(blockstart(HDEG0, k) + productlexindex(A, B, NVARS));
                while (nextmonom(&B, nullptr));
            } while (nextmonom(&A, nullptr));
        }
    return t;
}

// One scalar product through the table: h[pos] += g[a] * J[b] with the
// operands' strides.
void tableproduct(const pairtable& t, const double* g, const double* J, double* h) {
    const int32_t* pos = t.h.data();
    for (const degreepair& p : t.blocks)
        for (int32_t a = 0; a < p.acount; ++a) {
            double ga = g[size_t(p.astart + a) * ROWS];
            const double* Jb = J + size_t(p.bstart) * SLOTS;
            for (int32_t b = 0; b < p.bcount; ++b)
                h[size_t(*pos++) * ROWS] += ga * Jb[size_t(b) * SLOTS];
        }
}

// The table loop forms the kernel's sums, in the kernel's order.
bool sameaskernel(const pairtable& t) {
    operands a = makeoperands(), b = makeoperands();
    addscalarprod(a.g.data(), FDEG0, FDEG1, ROWS, a.J.data(), JDEG0, JDEG1, SLOTS, NVARS,
                  a.h.data(), HDEG0, HDEG1, ROWS, false);
    tableproduct(t, b.g.data(), b.J.data(), b.h.data());
    return a.h == b.h;
}

void BM_tableloop(benchmark::State& state) {
    operands op = makeoperands();
    pairtable t = maketable();
    if (!sameaskernel(t)) state.SkipWithError("the table loop differs from the kernel");
    double ns = timedloop(state, [&] {
        for (int32_t i = 0; i < ROWS; ++i)
            for (int32_t s = 0; s < NVARS; ++s)
                tableproduct(t, op.g.data() + s, op.J.data() + i * NVARS + s, op.h.data() + i);
        benchmark::DoNotOptimize(op.h.data());
        benchmark::ClobberMemory();
    });
    setperpair(state);
    setreference(state, ns);
}
BENCHMARK(BM_tableloop)->Unit(benchmark::kMillisecond);

}  // namespace
