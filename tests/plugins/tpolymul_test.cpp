// tpolymul(f, g, n, D) through its mexFunction: worked examples, random
// products against a slow product formed from exponent vectors (real,
// complex and mixed operands, a 1-row operand against many rows, several
// sub-vectors with empty ones among them, D = 0, no variables at all),
// orders on both sides of 65,536 columns (a closed form in every column,
// and the slow product), the tables kept across calls and released by
// clear, and every message.
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>
#include "polyref.h"
#include "thgtest.h"
#include "tpolyproducts.h"

namespace {

typedef std::vector<double> values;

class TpolymulTest : public ThTest {
   protected:
    void TearDown() override {
        thclearmex();
        ThTest::TearDown();
    }
};

std::vector<mxArray*> inputs(mxArray* f, mxArray* g, const lengthlist& lengths, double D) {
    return {f, g, lengthcolumn(lengths), thscalar(D)};
}

struct example {
    const char* what;
    values f, g;  // one row each
    lengthlist lengths;
    int D;
    values h;
};

TEST_F(TpolymulTest, WorkedExamples) {
    // Columns for lengths {2, 1}, D = 2: 1, x1, x2, x3, x1^2, x1x2, x2^2, x1x3, x2x3, x3^2.
    const std::vector<example> cases = {
        {"(1 + x)(1 - x)", {1, 1, 0}, {1, -1, 0}, {1}, 2, {1, 0, -1}},
        {"(1 + x + x^2)^2 cut to degree 2", {1, 1, 1}, {1, 1, 1}, {1}, 2, {1, 2, 3}},
        {"x1 * x3",
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         {2, 1},
         2,
         {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"(x2 + x3)^2",
         {0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
         {2, 1},
         2,
         {0, 0, 0, 0, 0, 0, 1, 0, 2, 1}},
        {"x1 x2 times x1: the degree 3 term cut",
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         {2, 1},
         2,
         values(10, 0.0)},
        {"constants, D = 0", {3}, {-2}, {4}, 0, {-6}},
        {"no variables", {3}, {5}, {}, 7, {15}},
        {"empty sub-vectors only", {2}, {5}, {0, 0}, 3, {10}},
    };
    for (const example& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<mxArray*> out =
            callok(mexFunction, 1, inputs(throwvec(c.f), throwvec(c.g), c.lengths, double(c.D)));
        EXPECT_EQ(threal(out[0]), c.h);
        EXPECT_EQ(mxGetM(out[0]), 1u);
        EXPECT_FALSE(mxIsComplex(out[0]));
    }
}

// The series of 1/((1 - x)(1 - y)) (every coefficient 1) times itself, or
// times 1/(1 - x - y) (coefficients binomial(a + b, a)): the coefficient of
// x^a y^b is (a + 1)(b + 1), or the sum over a' <= a, b' <= b of
// binomial(a' + b', a'). Whole numbers, exact in doubles, at orders whose
// strips are far longer than the unrolled lengths, both operands and the
// second alone in the pair's terms (A*B and A*A).
TEST_F(TpolymulTest, LongStripsClosedForms) {
    auto binomial = [](int a, int b) {
        double c = 1;
        for (int k = 1; k <= b; ++k) c = c * (a + k) / k;
        return c;
    };
    for (const std::pair<lengthlist, int>& c :
         {std::pair<lengthlist, int>{{2}, 40}, {{1, 1}, 33}, {{2}, 21}}) {
        const lengthlist& lengths = c.first;
        const int D = c.second;
        SCOPED_TRACE(::testing::Message()
                     << "D = " << D << ", " << lengths.size() << " sub-vectors");
        const std::vector<expvec> cols = reducedcolumns(lengths, 0, D);
        values ones(cols.size(), 1.0), pascal(cols.size()), square(cols.size()), mixed(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) {
            const int a = cols[c][0], b = cols[c][1];
            pascal[c] = binomial(a, b);
            square[c] = double(a + 1) * (b + 1);
            for (int i = 0; i <= a; ++i)
                for (int j = 0; j <= b; ++j) mixed[c] += binomial(i, j);
        }
        auto call = [&](const values& f, const values& g) {
            return threal(callok(
                mexFunction, 1,
                inputs(thdouble(1, cols.size(), f), thdouble(1, cols.size(), g), lengths, D))[0]);
        };
        EXPECT_EQ(call(ones, ones), square);
        EXPECT_EQ(call(ones, pascal), mixed);
        EXPECT_EQ(call(pascal, ones), mixed);
    }
}

struct randomcase {
    lengthlist lengths;
    int D;
    int frows, grows;
    bool fcomplex, gcomplex;
};

// h row by row from the slow product; a 1-row operand serves every row.
std::vector<cplx> slowrows(const std::vector<cplx>& f, const std::vector<cplx>& g,
                           const randomcase& c, int hrows) {
    const int n = variablesof(c.lengths);
    std::vector<int> vars(n);
    std::iota(vars.begin(), vars.end(), 0);
    std::vector<poly> pf = readpolys(f, c.frows, c.lengths, 0, c.D, vars, n);
    std::vector<poly> pg = readpolys(g, c.grows, c.lengths, 0, c.D, vars, n);
    std::vector<poly> ph;
    for (int k = 0; k < hrows; ++k)
        ph.push_back(product(pf[c.frows == 1 ? 0 : k], pg[c.grows == 1 ? 0 : k], 0, c.D));
    return writepolys(ph, c.lengths, 0, c.D, vars, n);
}

TEST_F(TpolymulTest, RandomProductsAgainstExponentVectors) {
    const std::vector<randomcase> cases = {
        {{6}, 4, 1, 1, false, false},          {{6}, 4, 3, 3, true, true},
        {{2, 1}, 5, 4, 1, false, true},        {{2, 1}, 5, 1, 4, true, false},
        {{3, 0, 2}, 4, 2, 2, true, false},     {{0, 3, 0, 1, 0}, 5, 3, 1, true, true},
        {{1, 1, 1, 1}, 4, 2, 2, false, false}, {{1}, 12, 2, 2, true, true},
        {{4}, 0, 3, 3, true, false},           {{2, 2}, 1, 1, 1, false, true},
        {{5}, 3, 5, 5, false, false},          {{2, 3}, 6, 1, 1, true, true},
        {{2}, 15, 1, 1, false, false},         {{1, 1}, 14, 2, 1, false, true},
        {{2}, 30, 2, 1, false, false},
    };
    std::mt19937 rng(14);
    for (const randomcase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "D = " << c.D << ", rows " << c.frows << " x " << c.grows << ", complex "
                     << c.fcomplex << c.gcomplex << ", " << c.lengths.size() << " sub-vectors");
        const int cols = (int)reducedcolumns(c.lengths, 0, c.D).size();
        const int hrows = std::max(c.frows, c.grows);
        std::vector<cplx> f = randomcoefs(size_t(c.frows) * cols, c.fcomplex, &rng);
        std::vector<cplx> g = randomcoefs(size_t(c.grows) * cols, c.gcomplex, &rng);
        std::vector<mxArray*> out =
            callok(mexFunction, 1,
                   inputs(coefarray(f, c.frows, cols, c.fcomplex),
                          coefarray(g, c.grows, cols, c.gcomplex), c.lengths, c.D));
        expectcoefs(out[0], slowrows(f, g, c, hrows), hrows, cols, c.fcomplex || c.gcomplex);
    }
}

// Orders on both sides of 65,536 columns, the most whose positions fit in
// 16 bits: 32 and 33 variables at D = 4 (58,905 and 66,045 columns), 33 in
// two sub-vectors, and 7 variables at D = 13 (77,520 columns), whose real
// strips are longer than the unrolled lengths (the long-strip sums with
// 32-bit positions). Every column is checked in the product of two geometric series,
// prod_v 1/(1 - a_v x_v) times prod_v 1/(1 - b_v x_v), a_v and b_v 1 or 2,
// whose coefficient of x^e is prod_v sum_{k <= e_v} a_v^k b_v^(e_v - k)
// (whole numbers below 2^53, every partial sum exact); then random
// operands, sparse but holding every monomial in the last two variables
// (among them the last columns and the last strips), against the slow
// product.
TEST_F(TpolymulTest, ManyColumnsClosedFormAndAgainstExponentVectors) {
    const std::vector<randomcase> cases = {
        {{32}, 4, 1, 1, false, false},
        {{33}, 4, 2, 1, true, false},
        {{20, 13}, 4, 1, 2, false, true},
        {{7}, 13, 1, 1, false, false},
    };
    std::mt19937 rng(33);
    for (const randomcase& c : cases) {
        SCOPED_TRACE(::testing::Message() << variablesof(c.lengths) << " variables, "
                                          << c.lengths.size() << " sub-vectors");
        const std::vector<expvec> cols = reducedcolumns(c.lengths, 0, c.D);
        const int n = variablesof(c.lengths), M = (int)cols.size();
        values f(M), g(M), h(M);
        for (int k = 0; k < M; ++k) {
            f[k] = g[k] = h[k] = 1;
            for (int v = 0; v < n; ++v) {
                const double a = 1 + v % 2, b = 1 + v / 2 % 2;
                double sum = 0;
                for (int e = 0; e <= cols[k][v]; ++e) {
                    sum += std::pow(a, e) * std::pow(b, cols[k][v] - e);
                    if (e < cols[k][v]) f[k] *= a, g[k] *= b;
                }
                h[k] *= sum;
            }
        }
        EXPECT_EQ(threal(callok(mexFunction, 1,
                                inputs(thdouble(1, M, f), thdouble(1, M, g), c.lengths, c.D))[0]),
                  h);

        // The operands' rows as polynomials, read straight from the columns
        // (the slow product's own readers sort the columns again).
        auto sparse = [&](int rows, bool complex, std::vector<poly>* p) {
            std::vector<cplx> x = randomcoefs(size_t(rows) * M, complex, &rng);
            std::uniform_int_distribution<int> keep(0, 999);
            p->assign(rows, poly());
            for (int k = 0; k < M; ++k) {
                int outside = 0;
                for (int v = 0; v + 2 < n; ++v) outside += cols[k][v];
                const bool kept = outside == 0 || keep(rng) == 0;
                for (int r = 0; r < rows; ++r) {
                    cplx& y = x[size_t(k) * rows + r];
                    if (!kept) y = 0.0;
                    if (y != 0.0) (*p)[r][cols[k]] = y;
                }
            }
            return x;
        };
        const int hrows = std::max(c.frows, c.grows);
        std::vector<poly> pf, pg;
        std::vector<cplx> rf = sparse(c.frows, c.fcomplex, &pf),
                          rg = sparse(c.grows, c.gcomplex, &pg);
        std::vector<cplx> expected(size_t(hrows) * M);
        for (int r = 0; r < hrows; ++r) {
            const poly ph = product(pf[c.frows == 1 ? 0 : r], pg[c.grows == 1 ? 0 : r], 0, c.D);
            for (int k = 0; k < M; ++k) {
                auto term = ph.find(cols[k]);
                if (term != ph.end()) expected[size_t(k) * hrows + r] = term->second;
            }
        }
        std::vector<mxArray*> out =
            callok(mexFunction, 1,
                   inputs(coefarray(rf, c.frows, M, c.fcomplex),
                          coefarray(rg, c.grows, M, c.gcomplex), c.lengths, c.D));
        expectcoefs(out[0], expected, hrows, M, c.fcomplex || c.gcomplex);
    }
}

// A complex operand whose imaginary parts are all zero still makes h complex.
TEST_F(TpolymulTest, ComplexOperandMakesComplexResult) {
    std::vector<mxArray*> out = callok(
        mexFunction, 1, inputs(thdouble(1, 3, {1, 1, 0}, {0, 0, 0}), throwvec({1, -1, 0}), {1}, 2));
    EXPECT_TRUE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (values{1, 0, -1}));
    EXPECT_EQ(thimag(out[0]), (values{0, 0, 0}));
}

TEST_F(TpolymulTest, RowsAgainstNoRows) {
    for (auto [frows, grows] : {std::pair<int, int>{0, 0}, {0, 1}, {1, 0}}) {
        std::vector<mxArray*> out =
            callok(mexFunction, 1,
                   inputs(thdouble(frows, 3, values(frows * 3, 1.0)),
                          thdouble(grows, 3, values(grows * 3, 1.0)), {1}, 2));
        EXPECT_EQ(mxGetM(out[0]), 0u);
        EXPECT_EQ(mxGetN(out[0]), 3u);
    }
}

// The table of (n, D) is kept after a call and dropped by clear; the
// results before, with and after it are the same doubles.
TEST_F(TpolymulTest, TablesKeptAcrossCallsAndReleasedByClear) {
    const int32_t lengths[] = {3, 2};
    const tpolyorder o = maketpolyorder(2, lengths, 6);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> value(-1, 1);
    values f(size_t(o.columns) * 2), g(o.columns);
    for (double& x : f) x = value(rng);
    for (double& x : g) x = value(rng);
    auto call = [&] {
        return threal(
            callok(mexFunction, 1,
                   inputs(thdouble(2, o.columns, f), thdouble(1, o.columns, g), {3, 2}, 6))[0]);
    };
    EXPECT_FALSE(tpolycached(&o));
    values first = call();
    EXPECT_TRUE(tpolycached(&o));
    EXPECT_EQ(tpolycachebytes(), planbytes(&o));
    EXPECT_EQ(call(), first);
    thclearmex();
    EXPECT_FALSE(tpolycached(&o));
    EXPECT_EQ(tpolycachebytes(), 0);
    EXPECT_EQ(call(), first);
}

TEST_F(TpolymulTest, Messages) {
    const std::string in = "ERROR: In tpolymul(f,g,n,D), ";
    auto ok = [] { return inputs(throwvec({1, 1, 0}), throwvec({1, -1, 0}), {1}, 2); };
    auto with = [&](int k, mxArray* a) {
        std::vector<mxArray*> v = ok();
        v[k] = a;
        return v;
    };
    std::vector<mxArray*> three = ok();
    three.pop_back();
    const std::vector<refusal> cases = {
        {three, "ERROR: tpolymul requires 4 inputs."},
        {with(0, thchar("abc")), "ERROR: Arguments of tpolymul must be numeric."},
        {with(1, thsingle(1, 3, {1, 1, 0})), "ERROR: Arguments of tpolymul must be double."},
        {with(2, thsparse(1, 1, {1})), "ERROR: Arguments of tpolymul must not be sparse."},
        {with(2, thcomplexcol({1}, {1})), "ERROR: Arguments of tpolymul must be real."},
        {with(3, thdouble(1, 1, {2}, {1})), "ERROR: Arguments of tpolymul must be real."},
        {with(2, throwvec({1, 0})), in + "n must be a column vector."},
        {with(2, thcolvec({-1})), in + "elements of n must be >= 0."},
        {with(2, thcolvec({NAN})), in + "elements of n must be >= 0."},
        {with(2, thcolvec({1.5})), in + "elements of n must be whole numbers."},
        {with(2, thcolvec({3e9})), in + "elements of n must be < 2147483648."},
        {with(2, thcolvec(values(51, 0.0))), in + "n has more than 50 sub-vectors."},
        {with(2, thcolvec({60, 41})), in + "n has more than 100 variables."},
        {with(3, throwvec({0, 2})), in + "D must be a scalar."},
        {with(3, thscalar(-1)), in + "D must be a whole number from 0 to 50."},
        {with(3, thscalar(51)), in + "D must be a whole number from 0 to 50."},
        {with(3, thscalar(1.5)), in + "D must be a whole number from 0 to 50."},
        {with(3, thscalar(NAN)), in + "D must be a whole number from 0 to 50."},
        {inputs(thdouble(1, 1, {1}), thdouble(1, 1, {1}), {100}, 50),
         in + "the number of columns is too large."},
        {with(0, throwvec({1, 1})), in + "f must have 3 columns, not 2."},
        {with(1, throwvec({1, 1, 0, 0})), in + "g must have 3 columns, not 4."},
        {inputs(thdouble(2, 3, values(6, 1.0)), thdouble(3, 3, values(9, 1.0)), {1}, 2),
         in + "f and g must have the same number of rows, or one of them 1 row."},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(callerror(mexFunction, 1, c.in), c.msg);
    }
    EXPECT_EQ(callerror(mexFunction, 2, ok()), "ERROR: tpolymul has only 1 output.");
}

}  // namespace
