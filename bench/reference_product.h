// The reference product loop: the way the fastest engines of truncated
// power series multiply, written as a plain loop that every product
// benchmark runs beside its own code in the same process and reports as
// the counter over_reference (its time over the reference's time).
//
// Its table of product positions is filled once, outside any timing, with
// 32-bit entries, one per lookup. The loop takes the degree pairs (i, j)
// and (j, i) together when i != j and both lie in the factors' ranges:
// for A of degree i and B of degree j the products f_A g_B and f_B g_A land
// on the same monomial A*B, so one lookup serves two multiply-adds. Other
// degree pairs (i == j, or a partner outside the ranges) take one lookup
// per pair of monomials.
//
// Monomials are in lex order within each degree block, degree blocks in
// increasing degree; positions count from the result's lowest degree.
#pragma once
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>
#include "monomial.h"
#include "thcall.h"

// One degree pair (i, j): its monomials A of degree i (acount) and B of
// degree j (bcount), and where the blocks lie, in monomials from the start
// of each factor's range.
struct referencepair {
    int32_t acount, bcount;
    int32_t fa, gb;  // f's degree-i block and g's degree-j block
    int32_t fb, ga;  // f's degree-j block and g's degree-i block; -1 when not paired
};

struct referencetable {
    int32_t n;
    std::vector<referencepair> pairs;
    std::vector<int32_t> positions;  // per pair of monomials, a then b: the position of A*B
};

// Lex index of A*B among the monomials of its degree in n variables: the
// two sorted variable lists merged.
int32_t productlexindex(const monom& A, const monom& B, int32_t n);

// The table for f over degrees f0..f1 times g over g0..g1, keeping h0..h1,
// in n variables.
referencetable makereferencetable(int32_t n, int32_t f0, int32_t f1, int32_t g0, int32_t g1,
                                  int32_t h0, int32_t h1);

// The number of monomial pairs (multiply-adds of one scalar product) the
// table covers, and the number of lookups (entries of the table).
double referencemadds(const referencetable& t);
double referencelookups(const referencetable& t);

// h += f * g, one coefficient per monomial with strides sf, sg, sh.
void referenceproduct(const referencetable& t, const double* f, int32_t sf, const double* g,
                      int32_t sg, double* h, int32_t sh);

// The same for complex coefficients held as real and imaginary arrays,
// unit strides.
void referenceproductcomplex(const referencetable& t, const double* fre, const double* fim,
                             const double* gre, const double* gim, double* hre, double* him);

// count values drawn uniformly from [-1, 1) by a generator seeded with seed:
// the dense random operands of the benchmarks.
std::vector<double> randomvalues(size_t count, uint32_t seed);

// The transpose of a rows x entries array held row by row: each entry's
// values over the rows side by side.
std::vector<double> entrymajor(const double* a, size_t rows, size_t entries);

// Whether a and b agree to rounding (relative to the largest magnitude in
// a): the benchmarked code and the reference form the same product.
bool sameproduct(const double* a, const double* b, size_t count);

// The time of `iterations` reference products F * G, both over degrees
// 0..d in n variables with blocks p x q and q x r (row by row, per
// monomial; scalar when all are 1), the result over 0..d, after a check
// that one product agrees with expect (the benchmarked code's result);
// negative when it does not. A matrix product is timed as an engine of
// series forms it: every entry a series of its own, held contiguously
// (rearranged outside the timing), and p*q*r scalar products.
double referencedensens(int32_t n, int32_t d, int32_t p, int32_t q, int32_t r, const double* F,
                        const double* G, const double* expect, int64_t iterations);

// The counter over_reference: ns (the benchmarked code's time) over
// referencens (the reference's time for the same work, in the same run);
// a negative referencens (the reference disagreed) fails the benchmark.
void setoverreference(benchmark::State& state, double ns, double referencens);

typedef std::chrono::steady_clock benchclock;

inline double nanoseconds(benchclock::time_point a, benchclock::time_point b) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count();
}

// Nanoseconds that `iterations` runs of body take.
template <typename Body>
double referencenanoseconds(int64_t iterations, Body&& body) {
    benchclock::time_point t0 = benchclock::now();
    for (int64_t it = 0; it < iterations; ++it) {
        body();
        benchmark::ClobberMemory();
    }
    return nanoseconds(t0, benchclock::now());
}

// The ratio of the times of a and b, each run `iterations` times in batches
// that alternate between the two, `batches` of each: the fastest batch of
// one over the fastest of the other, so that a burst of load on the
// machine in the middle of the run spoils neither.
template <typename A, typename B>
double alternatingratio(int64_t iterations, int32_t batches, A&& a, B&& b) {
    const int64_t per = iterations / batches > 0 ? iterations / batches : 1;
    double besta = 0, bestb = 0;
    for (int32_t r = 0; r < batches; ++r) {
        const double ta = referencenanoseconds(per, a), tb = referencenanoseconds(per, b);
        if (r == 0 || ta < besta) besta = ta;
        if (r == 0 || tb < bestb) bestb = tb;
    }
    return besta / bestb;
}

// One host call of fn per iteration of state, as Octave makes it; the
// host's arrays are cleared and the inputs made again, outside the timing,
// after each. The nanoseconds of the calls alone.
double timedcalls(benchmark::State& state, thmexfn fn,
                  const std::function<std::vector<mxArray*>()>& inputs);

// Runs body once per iteration of state; the nanoseconds the loop takes.
template <typename Body>
double timedloop(benchmark::State& state, Body&& body) {
    benchclock::time_point t0 = benchclock::now();
    for (auto _ : state) body();
    return nanoseconds(t0, benchclock::now());
}
