// Composition kernels f(g(x)) checked against a slow reference written from
// the definition: polynomials as maps from exponent vectors to coefficients,
// f's monomials turned into products of powers of g's components, every
// product truncated at the top degree, then the wanted degrees kept.
// Coefficients are small integers, so every value is exact and results are
// compared for equality.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "compose.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

constexpr uint32_t SEED = 20240611;
constexpr int32_t COEF_RANGE = 3;

poly truncmul(const poly& a, const poly& b, int32_t top) {
    poly p;
    for (const auto& [ea, ca] : a)
        for (const auto& [eb, cb] : b) {
            if (degreeof(ea) + degreeof(eb) > top) continue;
            expvec e(ea.size());
            for (size_t v = 0; v < e.size(); ++v) e[v] = ea[v] + eb[v];
            p[e] += ca * cb;
        }
    return p;
}

struct casedef {
    const char* name;
    int32_t n, ny, nx, ldg, df0, df1, dg0, dg1, d0, d1;
};

std::string describe(const casedef& c) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s: n=%d ny=%d nx=%d ldg=%d df=%d..%d dg=%d..%d d=%d..%d",
                  c.name, c.n, c.ny, c.nx, c.ldg, c.df0, c.df1, c.dg0, c.dg1, c.d0, c.d1);
    return buf;
}

// Arrays of one case in lex order; im parts empty for a real case.
struct operands {
    std::vector<double> fre, fim, gre, gim, rre, rim;
};

std::vector<double> randomints(std::mt19937& rng, size_t count) {
    std::uniform_int_distribution<int> pick(-COEF_RANGE, COEF_RANGE);
    std::vector<double> x(count);
    for (double& v : x) v = pick(rng);
    return x;
}

// g's rows ny..ldg-1 feed no variable and hold NaN, so reading them shows.
void poisonunusedrows(std::vector<double>& g, const casedef& c) {
    for (size_t at = 0; at < g.size(); ++at)
        if ((int32_t)(at % c.ldg) >= c.ny) g[at] = NAN;
}

operands makeoperands(const casedef& c, bool complexmode, std::mt19937& rng) {
    size_t fsize = (size_t)c.n * lexcolumns(c.ny, c.df0, c.df1).size();
    size_t gsize = (size_t)c.ldg * lexcolumns(c.nx, c.dg0, c.dg1).size();
    size_t rsize = (size_t)c.n * lexcolumns(c.nx, c.d0, c.d1).size();
    operands o;
    o.fre = randomints(rng, fsize);
    o.gre = randomints(rng, gsize);
    o.rre = randomints(rng, rsize);
    poisonunusedrows(o.gre, c);
    if (complexmode) {
        o.fim = randomints(rng, fsize);
        o.gim = randomints(rng, gsize);
        o.rim = randomints(rng, rsize);
        poisonunusedrows(o.gim, c);
    }
    return o;
}

// The starting values of r plus the degrees d0..d1 of f(g(x)), by powers.
void reference(const casedef& c, const operands& o, std::vector<cplx>& out) {
    bool complexmode = !o.fim.empty();
    std::vector<expvec> fcols = lexcolumns(c.ny, c.df0, c.df1);
    std::vector<expvec> gcols = lexcolumns(c.nx, c.dg0, c.dg1);
    std::vector<expvec> rcols = lexcolumns(c.nx, c.d0, c.d1);
    poly one;
    one[expvec(c.nx, 0)] = 1.0;
    std::vector<std::vector<poly>> powers(c.ny);
    for (int32_t v = 0; v < c.ny; ++v) {
        poly gv = readrow(o.gre, complexmode ? o.gim : std::vector<double>(), v, c.ldg, gcols);
        powers[v].push_back(one);
        for (int32_t p = 1; p <= c.df1; ++p)
            powers[v].push_back(truncmul(powers[v].back(), gv, c.d1));
    }
    std::vector<poly> h(c.n);
    for (size_t col = 0; col < fcols.size(); ++col) {
        poly term = one;
        for (int32_t v = 0; v < c.ny; ++v) term = truncmul(term, powers[v][fcols[col][v]], c.d1);
        for (int32_t row = 0; row < c.n; ++row) {
            size_t at = row + (size_t)c.n * col;
            cplx fc(o.fre[at], complexmode ? o.fim[at] : 0.0);
            for (const auto& [e, t] : term) h[row][e] += fc * t;
        }
    }
    out.assign((size_t)c.n * rcols.size(), 0.0);
    for (size_t col = 0; col < rcols.size(); ++col)
        for (int32_t row = 0; row < c.n; ++row) {
            size_t at = row + (size_t)c.n * col;
            cplx start(o.rre[at], complexmode ? o.rim[at] : 0.0);
            auto it = h[row].find(rcols[col]);
            out[at] = start + (it == h[row].end() ? 0.0 : it->second);
        }
}

void runcompose(const casedef& c, operands& o) {
    runok([&] {
        if (o.fim.empty()) {
            compose(o.fre.data(), c.df0, c.df1, o.gre.data(), c.dg0, c.dg1, c.nx, c.ny, c.ldg, c.n,
                    o.rre.data(), c.d0, c.d1);
        } else {
            composecomplex(o.fre.data(), o.fim.data(), c.df0, c.df1, o.gre.data(), o.gim.data(),
                           c.dg0, c.dg1, c.nx, c.ny, c.ldg, c.n, o.rre.data(), o.rim.data(), c.d0,
                           c.d1);
        }
    });
}

// Case table: each row exercises one feature of the degree handling.
const casedef CASES[] = {
    {"plain", 2, 2, 2, 2, 1, 3, 1, 2, 1, 4},
    {"g with constant term", 2, 2, 2, 2, 0, 3, 0, 2, 0, 3},
    {"constant term, d0 above 0", 1, 3, 2, 3, 1, 3, 0, 2, 2, 3},
    {"degrees of f that cannot reach", 2, 2, 3, 2, 0, 4, 2, 3, 2, 5},
    {"several degrees of f on one result degree", 1, 2, 2, 2, 1, 4, 1, 3, 3, 5},
    {"ldg above ny", 3, 2, 2, 4, 1, 3, 0, 2, 0, 4},
    {"ny = 0", 2, 0, 2, 3, 0, 3, 0, 1, 0, 2},
    {"ny = 0, d0 above 0", 2, 0, 2, 2, 0, 2, 0, 1, 1, 2},
    {"nx = 0, g constant", 2, 2, 0, 2, 0, 3, 0, 0, 0, 0},
    {"nx = 0, dg1 far beyond 32-bit degree products", 1, 1, 0, 1, 0, 24, 0, 100000000, 0, 3},
    {"n = 0", 0, 2, 2, 2, 0, 3, 0, 2, 0, 3},
    {"everything skipped: d0 above df1*dg1", 2, 2, 2, 2, 1, 2, 1, 2, 5, 6},
    {"everything skipped: d1 below df0*dg0", 2, 2, 2, 2, 2, 3, 1, 2, 0, 1},
    {"homogeneous: linear f of linear g", 3, 3, 2, 3, 1, 1, 1, 1, 1, 1},
    {"one variable, one component", 1, 1, 1, 1, 0, 5, 0, 3, 0, 6},
    {"four variables into three", 2, 4, 3, 4, 0, 3, 0, 2, 1, 4},
};

class ComposeTest : public ThTest {};

TEST_F(ComposeTest, RandomCasesMatchReferenceRealAndComplex) {
    std::mt19937 rng(SEED);
    for (const casedef& c : CASES)
        for (bool complexmode : {false, true}) {
            operands o = makeoperands(c, complexmode, rng);
            std::vector<cplx> expected;
            reference(c, o, expected);
            runcompose(c, o);
            std::string what = describe(c) + (complexmode ? " (complex)" : " (real)");
            ASSERT_EQ(o.rre.size(), expected.size()) << what;
            for (size_t at = 0; at < expected.size(); ++at) {
                ASSERT_EQ(o.rre[at], expected[at].real()) << what << " entry " << at;
                if (complexmode) {
                    ASSERT_EQ(o.rim[at], expected[at].imag()) << what << " entry " << at;
                }
            }
        }
}

// f = y0^2, g0 = 1 + x0: (1 + x0)^2 = 1 + 2x0 + x0^2.
TEST_F(ComposeTest, SquareOfOnePlusX) {
    const double f[] = {1.0};
    const double g[] = {1.0, 1.0};
    double r[3] = {0, 0, 0};
    runok([&] { compose(f, 2, 2, g, 0, 1, 1, 1, 1, 1, r, 0, 2); });
    EXPECT_EQ(r[0], 1.0);
    EXPECT_EQ(r[1], 2.0);
    EXPECT_EQ(r[2], 1.0);
    double r1 = 0.0;
    runok([&] { compose(f, 2, 2, g, 0, 1, 1, 1, 1, 1, &r1, 1, 1); });
    EXPECT_EQ(r1, 2.0);
}

// The windows of y0^2 at target degree 1 are [0,0], [0,1], [1,1]: P[1] holds
// 1 + x0 in full and P[2] only its degree-1 coefficient; nothing beyond a
// window is written.
TEST_F(ComposeTest, PrefixBuffersHoldOnlyTheirWindows) {
    constexpr double SENTINEL = -7.0;
    const double f[] = {1.0};
    const double g[] = {1.0, 1.0};
    double b0[1] = {SENTINEL}, b1[3] = {SENTINEL, SENTINEL, SENTINEL};
    double b2[3] = {SENTINEL, SENTINEL, SENTINEL};
    double* P[3] = {b0, b1, b2};
    double r = 0.0;
    runok([&] { addcomph(f, 2, g, 0, 1, 1, 1, 1, 1, &r, 1, 1, P); });
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(b0[0], 1.0);
    EXPECT_EQ(b1[0], 1.0);
    EXPECT_EQ(b1[1], 1.0);
    EXPECT_EQ(b1[2], SENTINEL);
    EXPECT_EQ(b2[0], 2.0);
    EXPECT_EQ(b2[1], SENTINEL);
    EXPECT_EQ(b2[2], SENTINEL);
}

// With zero imaginary parts the complex kernel performs the real kernel's
// operations (each extra term is an exact zero), so the real parts agree
// bit for bit on arbitrary doubles.
TEST_F(ComposeTest, ComplexWithZeroImaginaryPartsEqualsReal) {
    const casedef c = {"complex vs real", 2, 3, 2, 4, 0, 4, 0, 3, 0, 5};
    std::mt19937 rng(SEED);
    std::uniform_real_distribution<double> pick(-1.0, 1.0);
    operands o = makeoperands(c, false, rng);
    for (double& x : o.fre) x = pick(rng);
    for (double& x : o.gre) x = pick(rng);
    std::fill(o.rre.begin(), o.rre.end(), 0.0);
    operands z = o;
    z.fim.assign(o.fre.size(), 0.0);
    z.gim.assign(o.gre.size(), 0.0);
    z.rim.assign(o.rre.size(), 0.0);
    runcompose(c, o);
    runcompose(c, z);
    for (size_t at = 0; at < o.rre.size(); ++at) {
        ASSERT_EQ(z.rre[at], o.rre[at]) << "entry " << at;
        ASSERT_EQ(z.rim[at], 0.0) << "entry " << at;
    }
}

// The Taylor-map case: 6 components in 6 variables, f and g of degrees 1..8,
// result 1..8. The prefix buffers are bounded by the result's top degree;
// the tables of product positions and the lanes of sibling products that
// speed the walk are held within three times the operands' size, so the
// work memory stays a small multiple of the operands. g is the identity map
// (stored with and without a zero constant term), so the result is f itself.
TEST_F(ComposeTest, TaylorMapCompositionStaysWithinOperandMemory) {
    constexpr int32_t NV = 6;
    constexpr int32_t TOP = 8;
    constexpr size_t MEMORY_FACTOR = 3;
    std::vector<expvec> fcols = lexcolumns(NV, 1, TOP);
    std::mt19937 rng(SEED);
    std::vector<double> f = randomints(rng, NV * fcols.size());
    for (int32_t dg0 : {1, 0}) {
        std::vector<expvec> gcols = lexcolumns(NV, dg0, TOP);
        std::vector<double> g(NV * gcols.size(), 0.0);
        for (size_t col = 0; col < gcols.size(); ++col)
            for (int32_t v = 0; v < NV; ++v)
                if (degreeof(gcols[col]) == 1 && gcols[col][v] == 1) g[v + NV * col] = 1.0;
        std::vector<double> r(f.size(), 0.0);
        thresult run = thrun([&] {
            compose(f.data(), 1, TOP, g.data(), dg0, TOP, NV, NV, NV, NV, r.data(), 1, TOP);
        });
        ASSERT_TRUE(run.ok) << "dg0=" << dg0 << ": " << run.error;
        EXPECT_TRUE(run.faults.empty()) << "dg0=" << dg0;
        size_t operandbytes = (f.size() + g.size() + r.size()) * sizeof(double);
        EXPECT_LE(run.peakbytes, MEMORY_FACTOR * operandbytes) << "dg0=" << dg0;
        EXPECT_EQ(r, f) << "dg0=" << dg0;
    }
}

// Values of mixed magnitudes, so that any other order of additions, or a
// product rounded differently, changes the doubles.
std::vector<double> mixedvalues(std::mt19937& rng, size_t count) {
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-20, 20);
    std::vector<double> x(count);
    for (double& v : x) v = std::ldexp(mant(rng), expo(rng));
    return x;
}

// The composition by the plain one-degree kernels: every degree of f that
// reaches d0..d1 through addcomph, each product by addscalarprod. A prefix
// buffer holds a window of degrees within 0..d1.
void plaincompose(const casedef& c, operands& o) {
    bool complexmode = !o.fim.empty();
    size_t count = lexcolumns(c.nx, 0, c.d1).size();
    std::vector<std::vector<double>> bre(c.df1 + 1), bim(c.df1 + 1);
    std::vector<double*> Pr(c.df1 + 1), Pi(c.df1 + 1);
    for (int32_t k = 0; k <= c.df1; ++k) {
        bre[k].assign(count, 0.0);
        bim[k].assign(count, 0.0);
        Pr[k] = bre[k].data();
        Pi[k] = bim[k].data();
    }
    for (int32_t i = c.df0; i <= c.df1; ++i) {
        if (i * c.dg1 < c.d0 || i * c.dg0 > c.d1) continue;
        int32_t lo = std::max(i * c.dg0, c.d0), hi = std::min(i * c.dg1, c.d1);
        size_t fstart = c.n * lexcolumns(c.ny, c.df0, i - 1).size();
        size_t rstart = c.n * lexcolumns(c.nx, c.d0, lo - 1).size();
        runok([&] {
            if (complexmode)
                addcomphcomplex(o.fre.data() + fstart, o.fim.data() + fstart, i, o.gre.data(),
                                o.gim.data(), c.dg0, c.dg1, c.nx, c.ny, c.ldg, c.n,
                                o.rre.data() + rstart, o.rim.data() + rstart, lo, hi, Pr.data(),
                                Pi.data());
            else
                addcomph(o.fre.data() + fstart, i, o.gre.data(), c.dg0, c.dg1, c.nx, c.ny, c.ldg,
                         c.n, o.rre.data() + rstart, lo, hi, Pr.data());
        });
    }
}

// compose takes its tables of product positions, lanes of sibling products
// and a copy of g's rows where the memory allows and the plain kernels
// elsewhere; either way every double is the one of the plain kernels. The
// cases take lanes at every level of f's degrees, lanes at the last levels
// only (with the copy of g's rows for the levels below), and the plain
// kernels alone; more rows of g than one pass of lanes takes; rows of g that
// feed nothing (NaN, so reading one shows); and the walk level by level,
// each prefix formed once for every degree of f that needs it.
const casedef SAMEDOUBLES[] = {
    {"taylor map, order 5", 6, 6, 6, 6, 1, 5, 1, 5, 1, 5},
    {"taylor map with constant term", 6, 6, 6, 6, 1, 5, 0, 5, 1, 5},
    {"one row of f", 1, 3, 6, 3, 1, 6, 1, 6, 1, 6},
    {"one variable of f: no room for the tables", 1, 1, 7, 1, 1, 6, 1, 6, 1, 6},
    {"ten variables of f, unused rows of g", 3, 10, 3, 12, 0, 3, 0, 2, 0, 5},
    {"result degrees above the lowest: lanes at the last levels", 2, 4, 4, 5, 2, 5, 1, 3, 4, 7},
    {"lanes at the last levels only", 2, 6, 5, 6, 0, 6, 0, 3, 0, 6},
    {"prefixes shared by the degrees of f, level by level", 3, 3, 2, 4, 0, 5, 1, 3, 0, 6},
    {"level by level, g with constant term", 4, 2, 2, 2, 1, 4, 0, 1, 0, 3},
};

TEST_F(ComposeTest, SameDoublesAsThePlainKernels) {
    std::mt19937 rng(SEED + 1);
    for (const casedef& c : SAMEDOUBLES)
        for (bool complexmode : {false, true}) {
            std::string what = describe(c) + (complexmode ? " (complex)" : " (real)");
            operands o = makeoperands(c, complexmode, rng);
            o.fre = mixedvalues(rng, o.fre.size());
            std::vector<double> g = mixedvalues(rng, o.gre.size());
            for (size_t at = 0; at < g.size(); ++at)
                if (!std::isnan(o.gre[at])) o.gre[at] = g[at];
            if (complexmode) {
                o.fim = mixedvalues(rng, o.fim.size());
                g = mixedvalues(rng, o.gim.size());
                for (size_t at = 0; at < g.size(); ++at)
                    if (!std::isnan(o.gim[at])) o.gim[at] = g[at];
            }
            operands plain = o;
            runcompose(c, o);
            plaincompose(c, plain);
            ASSERT_TRUE(samebits(o.rre, plain.rre)) << what;
            if (complexmode) {
                ASSERT_TRUE(samebits(o.rim, plain.rim)) << what;
            }
        }
}

}  // namespace
