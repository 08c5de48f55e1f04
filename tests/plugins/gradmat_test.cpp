// gradmat(f, nf, df, nj, d) through its mexFunction: worked examples, the
// size matrix, every message in check order, the capacity checks, and real
// and complex maps against a slow reference written from the definitions
// (reduced order by sorting exponent vectors, derivatives term by term).
#include <cmath>
#include <random>
#include <sstream>
#include "polyref.h"
#include "thgtest.h"

namespace {

// ---------------------------------------------------------------------------
// Reference

// One sub-vector: a = nf(l, N), b = nj(l), and the output columns.
struct layout {
    sizerows nf;  // rows of nf
    std::vector<double> nj;
};

struct jacobianref {
    std::vector<cplx> J;
    int rows, cols;
};

// The Jacobian from the definition: global variables are the sub-vectors
// with max(a, b) variables each; f lives on those with a, J on all of them.
jacobianref referencejacobian(const layout& L, const std::vector<cplx>& f, int df0, int df1, int d0,
                              int d1) {
    int M = L.nf.size(), N = M ? L.nf[0].size() : 2;
    int R = componentcount(L.nf);
    lengthlist flens, jlens;
    std::vector<int> fvars, jvars, chosen;
    int g = 0;
    for (int l = 0; l < M; ++l) {
        int a = L.nf[l][N - 1], b = L.nj[l], n = std::max(a, b);
        if (a) flens.push_back(a);
        if (n) jlens.push_back(n);
        for (int k = 0; k < n; ++k, ++g) {
            if (a) fvars.push_back(g);
            jvars.push_back(g);
            if (b) chosen.push_back(g);
        }
    }
    std::vector<poly> fp = readpolys(f, R, flens, df0, df1, fvars, g);
    std::vector<poly> jp;
    for (int r = 0; r < R; ++r)
        for (int v : chosen) jp.push_back(derivative(fp[r], v, d0, d1));
    jacobianref out;
    out.J = writepolys(jp, jlens, d0, d1, jvars, g);
    out.rows = jp.size();
    out.cols = reducedcolumns(jlens, d0, d1).size();
    return out;
}

// ---------------------------------------------------------------------------
// Calls

std::vector<double> values(const mxArray* a) {
    return threal(a);
}

class GradmatTest : public ThTest {};

// ---------------------------------------------------------------------------
// Examples

TEST_F(GradmatTest, WorkedExample) {
    // f = x0^2 + 3 x0 x1: d/dx0 = 2 x0 + 3 x1, d/dx1 = 3 x0.
    auto out = callok(
        mexFunction, 2,
        {thmat(1, 3, {1, 3, 0}), thmat(1, 2, {1, 2}), thscalar(2), thcolvec({2}), thscalar(1)});
    EXPECT_EQ(values(out[0]), (std::vector<double>{2, 3, 3, 0}));  // [2 3; 3 0]
    EXPECT_EQ(mxGetM(out[0]), 2u);
    EXPECT_EQ(values(out[1]), (std::vector<double>{1, 0, 0, 2, 2, 0}));  // [1 0 2; 0 2 0]
    EXPECT_EQ(mxGetM(out[1]), 2u);
}

TEST_F(GradmatTest, ShapeExamplesAndSizeMatrices) {
    struct {
        layout L;
        int df0, df1, d0, d1;
        int frows, fcols, jrows, jcols;
        std::vector<double> S;  // row by row
        int srows;
    } cases[] = {
        {{{{2, 3}}, {3}}, 0, 2, 0, 1, 2, 10, 6, 4, {2, 0, 3, 0, 3, 0}, 2},
        {{{{1, 2}, {0, 1}}, {0, 1}}, 0, 2, 0, 1, 1, 10, 1, 4, {1, 0, 2, 0, 1, 1}, 2},
        {{{{1, 2}, {0, 0}}, {0, 2}}, 0, 2, 0, 1, 1, 6, 2, 5, {1, 0, 2, 0, 2, 2}, 2},
    };
    std::mt19937 rng(11);
    for (const auto& c : cases) {
        for (bool complex : {false, true}) {
            std::vector<cplx> f = randomcoefs(c.frows * c.fcols, complex, &rng);
            auto out =
                callok(mexFunction, 2,
                       {coefarray(f, c.frows, c.fcols, complex), sizearray(c.L.nf, 2),
                        degreerange(c.df0, c.df1), thcolvec(c.L.nj), degreerange(c.d0, c.d1)});
            jacobianref ref = referencejacobian(c.L, f, c.df0, c.df1, c.d0, c.d1);
            ASSERT_EQ(ref.rows, c.jrows);
            ASSERT_EQ(ref.cols, c.jcols);
            expectcoefs(out[0], ref.J, c.jrows, c.jcols, complex);
            std::vector<double> s = values(out[1]);
            ASSERT_EQ(mxGetM(out[1]), size_t(c.srows));
            ASSERT_EQ(mxGetN(out[1]), 3u);
            for (int i = 0; i < c.srows; ++i)
                for (int j = 0; j < 3; ++j) EXPECT_EQ(s[j * c.srows + i], c.S[i * 3 + j]);
        }
    }
}

TEST_F(GradmatTest, NoChosenVariables) {
    // nj all zero: J has no rows; S has an all-zero column N and nf's last
    // column as its column N + 1.
    auto out = callok(mexFunction, 2,
                      {thmat(2, 3, {1, 2, 3, 4, 5, 6}), thmat(2, 2, {2, 2, 0, 0}), throwvec({0, 1}),
                       thcolvec({0, 0}), throwvec({0, 2})});
    EXPECT_EQ(mxGetM(out[0]), 0u);
    EXPECT_EQ(mxGetN(out[0]), 6u);
    EXPECT_EQ(mxGetM(out[1]), 2u);
    EXPECT_EQ(values(out[1]), (std::vector<double>{2, 0, 0, 0, 2, 0}));
}

TEST_F(GradmatTest, EmptySizeMatrices) {
    // No sub-vectors: no components, no variables; J is 0 by 1 over [0 2].
    auto out =
        callok(mexFunction, 2,
               {thempty(), thempty(0, 2), throwvec({0, 2}), thempty(0, 1), throwvec({0, 2})});
    EXPECT_EQ(mxGetM(out[0]), 0u);
    EXPECT_EQ(mxGetN(out[0]), 1u);
    EXPECT_EQ(mxGetM(out[1]), 0u);
    EXPECT_EQ(mxGetN(out[1]), 3u);
}

TEST_F(GradmatTest, SizeMatrixRows) {
    // k = 1 (row 2 has no output cell) and two blocks: S has k + 2 = 3 rows;
    // the output rows after k stay 0, column N lists nj's non-zero entries.
    std::vector<double> nf = {1, 2, 0, 1, 0, 0};  // [1 2; 0 1; 0 0]
    auto out = callok(
        mexFunction, 2,
        {thmat(1, 3, {1, 2, 3}), thmat(3, 2, nf), thscalar(1), thcolvec({2, 0, 1}), thscalar(0)});
    EXPECT_EQ(mxGetM(out[1]), 3u);
    EXPECT_EQ(values(out[1]), (std::vector<double>{1, 0, 0, 0, 2, 1, 2, 1, 1}));
    // d/dx0, d/dx1 of x0 + 2x1 + 3x2 at the constant, then d/dx3 (no f).
    EXPECT_EQ(values(out[0]), (std::vector<double>{1, 2, 0}));
}

TEST_F(GradmatTest, OutputsRequested) {
    std::vector<mxArray*> in = {thmat(1, 3, {1, 3, 0}), thmat(1, 2, {1, 2}), thscalar(2),
                                thcolvec({2}), thscalar(1)};
    EXPECT_TRUE(thcheckedcall(mexFunction, 0, in).ok);
    auto out = callok(mexFunction, 1, in);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(values(out[0]), (std::vector<double>{2, 3, 3, 0}));
}

// ---------------------------------------------------------------------------
// Against the reference

TEST_F(GradmatTest, RandomMapsAgainstReference) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> small(0, 2), deg(0, 3), ncols(2, 3), nrows(1, 3);
    for (int trial = 0; trial < 150; ++trial) {
        layout L;
        int M = nrows(rng), N = ncols(rng);
        for (int l = 0; l < M; ++l) {
            std::vector<double> row;
            for (int c = 0; c < N - 1; ++c) row.push_back(small(rng));
            int n = small(rng) + 1;
            int kind = small(rng);  // 0: f only, 1: both, 2: nj only (or none)
            row.push_back(kind == 2 ? 0 : n);
            L.nj.push_back(kind == 0 ? 0 : (small(rng) || kind == 1) ? n : 0);
            L.nf.push_back(row);
        }
        int df0 = deg(rng), df1 = df0 + deg(rng), d0 = deg(rng), d1 = d0 + deg(rng);
        bool complex = trial % 2 == 1;
        lengthlist flens;
        int R = componentcount(L.nf);
        for (int l = 0; l < M; ++l)
            if (L.nf[l][N - 1]) flens.push_back(L.nf[l][N - 1]);
        int fcols = reducedcolumns(flens, df0, df1).size();
        std::vector<cplx> f = randomcoefs(R * fcols, complex, &rng);
        std::ostringstream trace;
        trace << "trial " << trial << ": nf rows";
        for (int l = 0; l < M; ++l) {
            trace << " [";
            for (double x : L.nf[l]) trace << " " << x;
            trace << " | nj " << L.nj[l] << "]";
        }
        trace << " df " << df0 << ".." << df1 << " d " << d0 << ".." << d1 << " complex "
              << complex;
        SCOPED_TRACE(trace.str());
        auto out = callok(mexFunction, 1,
                          {coefarray(f, R, fcols, complex), sizearray(L.nf, N),
                           degreerange(df0, df1), thcolvec(L.nj), degreerange(d0, d1)});
        jacobianref ref = referencejacobian(L, f, df0, df1, d0, d1);
        expectcoefs(out[0], ref.J, ref.rows, ref.cols, complex && !f.empty());
    }
}

// ---------------------------------------------------------------------------
// Messages

struct messagecase {
    int nlhs;
    std::vector<mxArray*> in;
    const char* msg;
};

const char* const PAIRING =
    "ERROR: In gradmat(f,nf,df,nj,d), corresponding elements of nj\n"
    "and last column of nf must be equal or zero.";

// Each case passes every check before the one it fails.
TEST_F(GradmatTest, MessagesInCheckOrder) {
    mxArray* f = thmat(2, 10, std::vector<double>(20, 1));
    mxArray* nf = thmat(1, 2, {2, 3});
    mxArray* df = throwvec({0, 2});
    mxArray* nj = thcolvec({3});
    mxArray* d = throwvec({0, 1});
    messagecase cases[] = {
        {1, {f, nf, df, nj}, "ERROR: gradmat requires 5 inputs."},
        {1, {f, nf, df, nj, d, d}, "ERROR: gradmat requires 5 inputs."},
        {3, {f, nf, df, nj, d}, "ERROR: gradmat has only 2 outputs."},
        {1,
         {thsparse(2, 10, std::vector<double>(20, 1)), nf, df, nj, d},
         "ERROR: Arguments of gradmat must not be sparse."},
        {1,
         {f, thchar("ab"), df, nj, thsparse(1, 1, {1})},
         "ERROR: Arguments of gradmat must be numeric."},
        {1,
         {f, nf, thint32(1, 2, {0, 2}), nj, thchar("a")},
         "ERROR: Arguments of gradmat must be double."},
        {1, {f, nf, df, thlogical(1, 1, {1}), d}, "ERROR: Arguments of gradmat must be double."},
        {1,
         {f, thcolvec({3}), throwvec({0, 1, 2}), nj, d},
         "ERROR: In gradmat(f,nf,df,nj,d), nf must have at least 2 columns."},
        {1,
         {f, nf, throwvec({0, 1, 2}), throwvec({3, 3}), d},
         "ERROR: In gradmat(f,nf,df,nj,d), nj must be a column vector."},
        {1,
         {f, nf, throwvec({0, 1, 2}), thcolvec({3, 3}), d},
         "ERROR: In gradmat(f,nf,df,nj,d), nf and nj must have same number of rows."},
        {1,
         {f, nf, throwvec({0, 1, 2}), thcolvec({2}), d},
         "ERROR: In gradmat(f,nf,df,nj,d), df must be 1x1 or 1x2."},
        {1,
         {f, nf, thempty(1, 0), thcolvec({2}), d},
         "ERROR: In gradmat(f,nf,df,nj,d), df must be 1x1 or 1x2."},
        {1,
         {f, nf, throwvec({2, 1}), thcolvec({2}), thcolvec({0, 1})},
         "ERROR: In gradmat(f,nf,df,nj,d), d must be 1x1 or 1x2."},
        {1, {f, nf, throwvec({2, 1}), thcolvec({2}), throwvec({1, 0})}, PAIRING},
        {1, {f, thmat(2, 2, {1, 2, 1, 1}), throwvec({2, 1}), thcolvec({2, 2}), d}, PAIRING},
        {1,
         {f, nf, throwvec({NAN, 2}), nj, throwvec({1, 0})},
         "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1."},
        {1,
         {f, nf, throwvec({-1, 2}), nj, throwvec({1, 0})},
         "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1."},
        {1,
         {thmat(2, 6, std::vector<double>(12, 1)), nf, df, nj, throwvec({1, 0})},
         "ERROR: In gradmat(f,nf,df,nj,[d0 d1]), must have 0 <= d0 <= d1."},
        {1,
         {thmat(2, 6, std::vector<double>(12, 1)), nf, df, nj, d},
         "ERROR: In gradmat(f,nf,df,nj,d), f should be 2 by 10, not 2 by 6."},
        {1,
         {thmat(3, 10, std::vector<double>(30, 1)), nf, df, nj, d},
         "ERROR: In gradmat(f,nf,df,nj,d), f should be 2 by 10, not 3 by 10."},
    };
    for (const auto& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
    // The NaN check: a NaN in nj differs from every nf entry.
    EXPECT_EQ(callerror(mexFunction, 1, {f, nf, df, thcolvec({NAN}), d}), PAIRING);
    // -0.5 converts to 0 and [-0.5 2] means degrees 0..2.
    EXPECT_TRUE(thcall(mexFunction, 1, {f, nf, throwvec({-0.5, 2}), nj, d}).ok);
}

// Entries used as counts, list and variable capacities, degrees and sizes,
// each rejected before any allocation.
TEST_F(GradmatTest, CapacityChecks) {
    const std::string in = "ERROR: In gradmat(f,nf,df,nj,d), ";
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    std::vector<refusal> cases = {
        // nf = [-1 0]: f must be -1 by ntrmsum(0, 1, 1) = 0, which 0x0 passes.
        {{thempty(), thmat(1, 2, {-1, 0}), one, thcolvec({0}), zero},
         "elements of nf must be >= 0."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, -0.5}), zero, thcolvec({0}), zero},
         "elements of nf must be >= 0."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 0}), zero, thcolvec({-1}), zero},
         "elements of nj must be >= 0."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 0}), zero, thcolvec({NAN}), zero},
         "elements of nj must be >= 0."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 0}), zero, thcolvec({3e9}), zero},
         "elements of nj must be < 2147483648."},
        {{thempty(), thmat(1, 2, {INFINITY, 0}), one, thcolvec({0}), zero},
         "elements of nf must be < 2147483648."},
        // 51 sub-vectors for f (and J), then 51 for J alone.
        {{one, onecomponent(51, 1), zero, thcolvec(std::vector<double>(51, 0)), zero},
         "f has more than 50 sub-vectors."},
        {{one, onecomponent(51, 2), zero, thcolvec(std::vector<double>(51, 0)), zero},
         "f has more than 50 sub-vectors."},
        {{one, onecomponent(51, 0), zero, thcolvec(std::vector<double>(51, 1)), zero},
         "J has more than 50 sub-vectors."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 101}), zero, thcolvec({0}), zero},
         "f has more than 100 variables."},
        {{thmat(1, 1, {1}), thmat(2, 2, {1, 60, 0, 0}), zero, thcolvec({0, 41}), zero},
         "J has more than 100 variables."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 1}), thscalar(51), thcolvec({1}), zero},
         "elements of df must be <= 50."},
        {{thmat(1, 1, {1}), thmat(1, 2, {1, 1}), zero, thcolvec({1}), throwvec({0, 51})},
         "elements of d must be <= 50."},
        // 2^32 components: no f can have that many rows.
        {{thmat(1, 1, {1}), thmat(1, 3, {65536, 65536, 0}), zero, thcolvec({0}), zero},
         "f is too large."},
        // Column sums that leave 32 bits convert to -2^31: the component count
        // is negative although every entry is a valid count.
        {{thempty(), thmat(2, 2, {2147483647, 0, 2147483647, 0}), one, thcolvec({0, 0}), zero},
         "f is too large."},
        // R = 0 and a column count out of range: f 0x0 passes the size test.
        {{thempty(), thmat(1, 2, {0, 100}), throwvec({0, 50}), thcolvec({0}), zero},
         "f is too large."},
        // 2^24 components, f without variables over degree 1 (no columns):
        // widened to 100 variables it still fits, J does not.
        {{thempty(), thmat(2, 2, {16777216, 0, 0, 0}), one, thcolvec({0, 100}), throwvec({0, 1})},
         "J is too large."},
        {{thempty(), thmat(2, 2, {0, 0, 0, 0}), one, thcolvec({0, 100}), throwvec({0, 50})},
         "J is too large."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

// The pairing and the degree orders still win over the entries, the counts
// and the capacities.
TEST_F(GradmatTest, PairingAndOrdersComeBeforeTheCountChecks) {
    mxArray* zero = thscalar(0);
    // A negative entry in row 1, the pairing message in row 2.
    EXPECT_EQ(
        callerror(mexFunction, 1,
                  {thmat(1, 1, {1}), thmat(2, 2, {1, -1, 0, 2}), zero, thcolvec({0, 3}), zero}),
        PAIRING);
    // 51 sub-vectors, then a pairing message in the last row.
    std::vector<double> nf(2 * 52, 1), nj(52, 0);
    nj[51] = 2;
    EXPECT_EQ(
        callerror(mexFunction, 1, {thmat(1, 1, {1}), thmat(52, 2, nf), zero, thcolvec(nj), zero}),
        PAIRING);
    // A negative entry and a degree order failure.
    EXPECT_EQ(
        callerror(mexFunction, 1,
                  {thmat(1, 1, {1}), thmat(1, 2, {-1, 1}), throwvec({2, 1}), thcolvec({0}), zero}),
        "ERROR: In gradmat(f,nf,[df0 df1],nj,d), must have 0 <= df0 <= df1.");
}

// The size test is formed from the entries of nf, R, nyf and the column
// count of f: each is checked before it, and the size test before the
// capacities. Every case has a wrong f.
TEST_F(GradmatTest, SizeTestBetweenTheAddedChecks) {
    const std::string in = "ERROR: In gradmat(f,nf,df,nj,d), ";
    mxArray* wrongf = thmat(1, 2, {1, 1});
    mxArray* zero = thscalar(0);
    std::vector<refusal> cases = {
        // nyf = 2 - 1 = 1 would make a size test
        {{wrongf, thmat(2, 2, {1, 2, 0, -1}), zero, thcolvec({0, 0}), zero},
         "elements of nf must be >= 0."},
        {{wrongf, thmat(1, 2, {1, 0}), zero, thcolvec({NAN}), zero},
         "elements of nj must be >= 0."},
        {{wrongf, thmat(1, 3, {65536, 65536, 0}), zero, thcolvec({0}), zero}, "f is too large."},
        {{wrongf, thmat(2, 2, {2147483647, 0, 2147483647, 0}), thscalar(1), thcolvec({0, 0}), zero},
         "f is too large."},
        {{wrongf, thmat(2, 2, {1, 2147483647, 0, 2147483647}), zero, thcolvec({0, 0}), zero},
         "f has more than 100 variables."},
        {{wrongf, thmat(1, 2, {1, 100}), throwvec({0, 50}), thcolvec({0}), zero},
         "f is too large."},
        // the capacities come after it
        {{wrongf, thmat(1, 2, {1, 1}), thscalar(60), thcolvec({1}), zero},
         "f should be 1 by 1, not 1 by 2."},
        {{wrongf, thmat(1, 2, {1, 101}), zero, thcolvec({0}), zero},
         "f should be 1 by 1, not 1 by 2."},
        {{wrongf, onecomponent(51, 1), zero, thcolvec(std::vector<double>(51, 0)), zero},
         "f should be 1 by 1, not 1 by 2."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

// Among the capacities: each list before its variables, f before J, then
// the degrees, then the sizes of the work arrays.
TEST_F(GradmatTest, CapacitiesInOrder) {
    const std::string in = "ERROR: In gradmat(f,nf,df,nj,d), ";
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    // nf = [1 101; 0 0; ...; 0 0] with nj = [0; 1; ...; 1]: 101 variables of
    // f, 51 sub-vectors of J.
    std::vector<double> nf(2 * 51, 0), nj(51, 1);
    nf[0] = 1, nf[51] = 101, nj[0] = 0;
    std::vector<refusal> cases = {
        {{one, thdouble(51, 2, nf), zero, thcolvec(nj), zero}, "f has more than 100 variables."},
        {{one, onecomponent(51, 0), zero, thcolvec(std::vector<double>(51, 1)), throwvec({0, 51})},
         "J has more than 50 sub-vectors."},
        {{one, thmat(2, 2, {1, 60, 0, 0}), zero, thcolvec({0, 41}), throwvec({0, 51})},
         "J has more than 100 variables."},
        // f has no monomial of degree 51 over no variables: 1 by 0
        {{thempty(1, 0), thmat(2, 2, {1, 0, 0, 0}), thscalar(51), thcolvec({0, 100}),
          throwvec({0, 50})},
         "elements of df must be <= 50."},
        {{one, thmat(2, 2, {1, 0, 0, 0}), zero, thcolvec({0, 100}), throwvec({0, 51})},
         "elements of d must be <= 50."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

}  // namespace
