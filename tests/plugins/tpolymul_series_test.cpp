// tpolymul(f, n, D, name): the elementary functions of the rows of f. One
// variable about a point against the known Taylor coefficients, identities
// in several variables and sub-vectors (sin^2 + cos^2 = 1, exp(log(1 + F))
// = 1 + F, tan cos = sin, ...) with real and complex rows, the cases it
// leaves to the caller ([]), no rows, and every message.
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>
#include "polyref.h"
#include "thgtest.h"
#include "tpolyproducts.h"

namespace {

// Calls tpolymul through its mexFunction to take functions of truncated power series and compares
// the coefficients returned. Inputs are built as MATLAB arrays, results are read back into complex
// vectors, and coefficients are stored column by column, so entry k + K*c is row k of column c and
// the first K entries are the constant terms. Expected values come from closed formulas in one
// variable and, in several, from identities whose products are formed by the same mexFunction.
typedef std::vector<double> values;
typedef std::vector<cplx> cvalues;

class TpolymulSeriesTest : public ThTest {
   protected:
    // Clearing the mex function drops the tables it keeps between calls, so a test does not start
    // with those of the test before it.
    void TearDown() override {
        thclearmex();
        ThTest::TearDown();
    }
};

// D is a double so that a fractional order such as 2.5 can be passed to provoke its message.
std::vector<mxArray*> seriesinputs(mxArray* f, const lengthlist& lengths, double D,
                                   const std::string& name) {
    return {f, lengthcolumn(lengths), thscalar(D), thchar(name)};
}

// fn of the K x cols coefficients c (row by row as cplx, column-major).
mxArray* series(const cvalues& c, int K, int cols, bool complex, const lengthlist& lengths, int D,
                const std::string& name) {
    return callok(mexFunction, 1,
                  seriesinputs(coefarray(c, K, cols, complex), lengths, D, name))[0];
}

// A real array has no imaginary part to read and gets zeros here, so real and complex results
// compare alike. Whether the array itself is complex has to be checked apart.
cvalues coefsof(const mxArray* a) {
    values re = threal(a), im = thimag(a);
    cvalues c(re.size());
    for (size_t k = 0; k < re.size(); ++k) c[k] = cplx(re[k], im.empty() ? 0.0 : im[k]);
    return c;
}

// Both operands are passed as complex even when their imaginary parts are all zero, so one path
// serves the real and the complex shapes. The fourth argument is the number D here, where the
// series call has a name.
cvalues product(const cvalues& f, const cvalues& g, int K, int cols, const lengthlist& lengths,
                int D) {
    mxArray* h = callok(mexFunction, 1,
                        {coefarray(f, K, cols, true), coefarray(g, K, cols, true),
                         lengthcolumn(lengths), thscalar(D)})[0];
    return coefsof(h);
}

// The coefficient of t^j in sqrt(1 + t), as a running product: 1, 0.5, then 0.5 * (-0.5) / 2 =
// -0.125, then -0.125 * (-1.5) / 3 = 0.0625.
double binomialhalf(int j) {
    double b = 1;
    for (int k = 1; k <= j; ++k) b *= (0.5 - (k - 1)) / k;
    return b;
}

double factorial(int j) {
    return j <= 1 ? 1.0 : j * factorial(j - 1);
}

struct onevariable {
    const char* name;
    cplx a;
    // The list may be shorter than the computed series: asin about 0.5 gives four terms, and only
    // those are compared.
    std::vector<cplx> coef;  // the first Taylor coefficients of name about a
};

std::vector<onevariable> onevariablecases() {
    // Must not exceed the D of the test that uses these cases, which reads one computed
    // coefficient for each one listed.
    const int D = 7;
    const cplx z(0.5, 1.0);
    std::vector<onevariable> cases = {
        {"tan", 0.0, {0, 1, 0, 1. / 3, 0, 2. / 15, 0, 17. / 315}},
        {"tanh", 0.0, {0, 1, 0, -1. / 3, 0, 2. / 15, 0, -17. / 315}},
        {"asin", 0.0, {0, 1, 0, 1. / 6, 0, 3. / 40, 0, 5. / 112}},
        {"acos", 0.0, {M_PI / 2, -1, 0, -1. / 6, 0, -3. / 40, 0, -5. / 112}},
        {"atan", 0.0, {0, 1, 0, -1. / 3, 0, 1. / 5, 0, -1. / 7}},
        // atan(1 + t) = pi/4 + t/2 - t^2/4 + t^3/12 - t^5/40 + t^6/48 - t^7/112
        {"atan", 1.0, {M_PI / 4, 0.5, -0.25, 1. / 12, 0, -1. / 40, 1. / 48, -1. / 112}},
        // asin(1/2 + t): slopes 2/sqrt(3), 2/(3 sqrt(3)), 8/(9 sqrt(3))
        {"asin",
         0.5,
         {M_PI / 6, 2 / std::sqrt(3.0), 2 / (3 * std::sqrt(3.0)), 8 / (9 * std::sqrt(3.0))}},
    };
    onevariable e{"exp", 0.3, {}}, ez{"exp", z, {}}, l{"log", 2.0, {}}, lz{"log", z, {}};
    onevariable s{"sqrt", 4.0, {}}, sz{"sqrt", z, {}}, sn{"sin", 0.7, {}}, cs{"cos", 0.7, {}};
    onevariable snz{"sin", z, {}}, sh{"sinh", -0.4, {}}, ch{"cosh", -0.4, {}};
    for (int j = 0; j <= D; ++j) {
        const double f = factorial(j);
        e.coef.push_back(std::exp(0.3) / f);
        ez.coef.push_back(std::exp(z) / f);
        // The constant term is split off because the general term divides by j. For j = 2 that
        // term is -1 / 2 / 4 = -0.125.
        l.coef.push_back(j == 0 ? std::log(2.0) : (j % 2 ? 1.0 : -1.0) / j / std::pow(2.0, j));
        lz.coef.push_back(j == 0 ? std::log(z) : (j % 2 ? 1.0 : -1.0) / (double)j / std::pow(z, j));
        // sqrt(4 + t) = 2 sqrt(1 + t/4), so t^1 has 0.5 * 4^(-0.5) = 0.25 and t^2 has -0.125 *
        // 4^(-1.5) = -1/64.
        s.coef.push_back(binomialhalf(j) * std::pow(4.0, 0.5 - j));
        sz.coef.push_back(binomialhalf(j) * std::sqrt(z) / std::pow(z, j));
        // d^j/dt^j sin = sin(t + j pi/2)
        sn.coef.push_back(std::sin(0.7 + j * M_PI / 2) / f);
        cs.coef.push_back(std::cos(0.7 + j * M_PI / 2) / f);
        // The derivatives of sin run sin, cos, -sin, -cos. The parity of j picks cos or sin and j
        // % 4 the sign, so j = 3 gives -cos(z) / 6.
        snz.coef.push_back((j % 2 ? 1.0 : 0.0) * (j % 4 == 1 ? 1.0 : -1.0) * std::cos(z) / f +
                           (j % 2 ? 0.0 : 1.0) * (j % 4 == 0 ? 1.0 : -1.0) * std::sin(z) / f);
        // Derivatives of sinh and cosh swap the two without a change of sign, so parity alone
        // decides.
        sh.coef.push_back((j % 2 ? std::cosh(-0.4) : std::sinh(-0.4)) / f);
        ch.coef.push_back((j % 2 ? std::sinh(-0.4) : std::cosh(-0.4)) / f);
    }
    cases.insert(cases.end(), {e, ez, l, lz, s, sz, sn, cs, snz, sh, ch});
    return cases;
}

// f = a + t in one variable: the coefficients themselves.
TEST_F(TpolymulSeriesTest, OneVariableAgainstTaylorCoefficients) {
    const int D = 7;
    for (const onevariable& c : onevariablecases()) {
        SCOPED_TRACE(::testing::Message() << c.name << " about " << c.a);
        const bool complex = c.a.imag() != 0;
        // With one variable, column j is t^j, so 1 in column 1 on top of the constant a makes f =
        // a + t.
        cvalues f(D + 1, 0.0);
        f[0] = c.a;
        f[1] = 1;
        mxArray* h = series(f, 1, D + 1, complex, {1}, D, c.name);
        // A fatal check, since the loop below indexes the result by j.
        ASSERT_EQ(mxGetN(h), size_t(D + 1));
        EXPECT_EQ(mxIsComplex(h), complex);
        const cvalues got = coefsof(h);
        // The bound is absolute for coefficients up to 1 in size and relative above: about two
        // units in the last place of 1.
        for (size_t j = 0; j < c.coef.size(); ++j)
            EXPECT_LE(std::abs(got[j] - c.coef[j]), 4e-16 * std::max(1.0, std::abs(c.coef[j])))
                << "t^" << j << ": " << got[j] << " against " << c.coef[j];
    }
}

// Several rows, several sub-vectors: identities between the functions,
// each side formed with the engine's own products.
TEST_F(TpolymulSeriesTest, IdentitiesInSeveralVariables) {
    struct shape {
        lengthlist lengths;
        int D;
        bool complex;
    };
    const std::vector<shape> shapes = {
        {{2}, 6, false}, {{2, 1}, 5, true}, {{0, 3, 0, 1}, 4, false}, {{1}, 12, true}};
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.4, 0.4);
    for (const shape& s : shapes) {
        SCOPED_TRACE(::testing::Message() << "D = " << s.D << ", " << s.lengths.size()
                                          << " sub-vectors, complex " << s.complex);
        const int K = 3, cols = (int)reducedcolumns(s.lengths, 0, s.D).size();
        cvalues f(size_t(K) * cols);
        for (cplx& x : f) x = cplx(u(rng), s.complex ? u(rng) : 0.0);
        for (int k = 0; k < K; ++k) f[k] += 0.3 * (k + 1);  // each row's constant term raised by 0.3, 0.6 or 0.9
        auto fn = [&](const cvalues& g, const char* name) {
            return coefsof(series(g, K, cols, s.complex, s.lengths, s.D, name));
        };
        auto mul = [&](const cvalues& a, const cvalues& b) {
            return product(a, b, K, cols, s.lengths, s.D);
        };
        // The constant terms of f have real part at least 0.3 - 0.4 = -0.1, so those of 1 + f stay
        // at 0.9 or more, clear of the branch point of log and sqrt at 0.
        cvalues one(f.size(), 0.0), onef = f;
        // Only the first K entries, the constant column, are set, which makes each row of one the
        // polynomial 1.
        for (int k = 0; k < K; ++k) one[k] = 1, onef[k] += 1;
        const cvalues sn = fn(f, "sin"), cs = fn(f, "cos"), sh = fn(f, "sinh"), ch = fn(f, "cosh"),
                      ex = fn(f, "exp"), sq = fn(onef, "sqrt");
        const cvalues ss = mul(sn, sn), cc = mul(cs, cs), hh = mul(sh, sh), kk = mul(ch, ch);
        const cvalues tc = mul(fn(f, "tan"), cs), th = mul(fn(f, "tanh"), ch);
        const cvalues el = fn(fn(onef, "log"), "exp"), sqsq = mul(sq, sq);
        // The inverse function is applied first because sin(asin(f)) = f holds on any branch,
        // while asin(sin(f)) = f needs f in the principal range.
        const cvalues as = fn(fn(f, "asin"), "sin"), ac = fn(fn(f, "acos"), "cos");
        const cvalues at = fn(fn(f, "atan"), "tan");
        cvalues neg = f;
        for (cplx& x : neg) x = -x;
        const cvalues exneg = mul(ex, fn(neg, "exp"));
        for (size_t e = 0; e < f.size(); ++e) {
            SCOPED_TRACE(e);
            // Far looser than the one-variable bound, as rounding builds up over nested calls and
            // products.
            const double tol = 1e-13;
            EXPECT_LE(std::abs(ss[e] + cc[e] - one[e]), tol);
            EXPECT_LE(std::abs(kk[e] - hh[e] - one[e]), tol);
            EXPECT_LE(std::abs(tc[e] - sn[e]), tol);
            EXPECT_LE(std::abs(th[e] - sh[e]), tol);
            EXPECT_LE(std::abs(el[e] - onef[e]), tol);
            EXPECT_LE(std::abs(sqsq[e] - onef[e]), tol);
            EXPECT_LE(std::abs(as[e] - f[e]), tol);
            EXPECT_LE(std::abs(ac[e] - f[e]), tol);
            EXPECT_LE(std::abs(at[e] - f[e]), tol);
            EXPECT_LE(std::abs(exneg[e] - one[e]), tol);
            EXPECT_LE(std::abs(ex[e] - (sh[e] + ch[e])), tol);
        }
    }
}

// Where a coefficient or the result is not finite, at a pole or branch
// point, and where the real function turns complex, h is [] (0 x 0).
TEST_F(TpolymulSeriesTest, CasesLeftToTheCaller) {
    struct leftcase {
        const char* name;
        cplx a;
        // Given apart from a, because a complex array may hold a point on the real axis: log about
        // -1 is left to the caller in both forms.
        bool complex;
        int D;
    };
    const double inf = INFINITY, nan = NAN;
    // The list also holds points whose function value is finite, such as tanh(1000), which rounds
    // to 1.
    const std::vector<leftcase> cases = {
        {"log", 0.0, false, 3},      {"sqrt", 0.0, false, 3},    {"sqrt", 0.0, false, 0},
        {"log", -1.0, false, 2},     {"sqrt", -4.0, false, 2},   {"asin", 2.0, false, 2},
        {"asin", 1.0, false, 0},     {"acos", -1.0, false, 3},   {"atan", {0, 1}, true, 0},
        {"atan", {0, 2}, true, 2},   {"log", {-1, 0}, true, 2},  {"acos", {3, 0}, true, 2},
        {"exp", 1000.0, false, 3},   {"cosh", -800.0, false, 2}, {"tanh", 1000.0, false, 3},
        {"tan", {0, 1000}, true, 2}, {"sin", nan, false, 2},     {"exp", inf, false, 2},
    };
    for (const leftcase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " about " << c.a << ", D = " << c.D);
        cvalues f(c.D + 1, 0.0);
        f[0] = c.a;
        // At D = 0 the constant is the only column, and f has no second entry to set.
        if (c.D > 0) f[1] = 1;
        mxArray* h = series(f, 1, c.D + 1, c.complex, {1}, c.D, c.name);
        EXPECT_EQ(mxGetM(h), 0u);
        EXPECT_EQ(mxGetN(h), 0u);
    }
    // Finite coefficients whose series overflows: exp(1 + 1e200 x) at D = 2.
    mxArray* h = series({1.0, 1e200, 0.0}, 1, 3, false, {1}, 2, "exp");
    // The t^1 coefficient, about 2.7e200, still fits in a double, but that of x^2 is e * 1e400 /
    // 2, beyond the largest double of about 1.8e308.
    EXPECT_EQ(mxGetM(h), 0u);
    // One row left makes the whole call so.
    h = series({0.5, -1.0, 1.0, 1.0, 0.0, 0.0}, 2, 3, false, {1}, 2, "log");
    // Read by columns, the rows are 0.5 + x and -1 + x. The first has a real logarithm, the second
    // does not.
    EXPECT_EQ(mxGetM(h), 0u);
}

// An f without rows gives 0 x 3, keeping its columns, unlike the 0 x 0 that marks a case left to
// the caller. Without variables there is one column, and each row is just the function of its
// constant.
TEST_F(TpolymulSeriesTest, NoRowsAndNoVariables) {
    mxArray* h = callok(mexFunction, 1, seriesinputs(thdouble(0, 3, {}), {1}, 2, "sin"))[0];
    EXPECT_EQ(mxGetM(h), 0u);
    EXPECT_EQ(mxGetN(h), 3u);
    h = callok(mexFunction, 1, seriesinputs(thcolvec({0.0, 1.0}), {}, 0, "cos"))[0];
    EXPECT_EQ(threal(h), (values{1.0, std::cos(1.0)}));
}

TEST_F(TpolymulSeriesTest, Messages) {
    const std::string p = "ERROR: In tpolymul(f,n,D,name), ";
    // The row {1, 1, 0} has the 3 columns that one variable at D = 2 needs, so in the other cases
    // only the argument under test is wrong. The name "si" shows that the start of a valid name is
    // not accepted.
    const std::vector<refusal> cases = {
        {seriesinputs(throwvec({1, 1, 0}), {1}, 2, "sec"),
         "name must be one of exp, log, sqrt, sin, cos, tan, sinh, cosh, tanh, asin, acos, atan."},
        {seriesinputs(throwvec({1, 1, 0}), {1}, 2, "si"),
         "name must be one of exp, log, sqrt, sin, cos, tan, sinh, cosh, tanh, asin, acos, atan."},
        {seriesinputs(throwvec({1, 1}), {1}, 2, "sin"), "f must have 3 columns, not 2."},
        {seriesinputs(throwvec({1, 1, 0}), {1}, 2.5, "sin"),
         "D must be a whole number from 0 to 50."},
        {{throwvec({1, 1, 0}), throwvec({1, 0}), thscalar(2), thchar("sin")},
         "n must be a column vector."},
        {{throwvec({1, 1, 0}), thcolvec({1.5}), thscalar(2), thchar("sin")},
         "elements of n must be whole numbers."},
    };
    expectrefusals(mexFunction, 1, p, cases);
    // These two messages do not carry the prefix p, so they are compared whole.
    EXPECT_EQ(callerror(mexFunction, 1,
                        {throwvec({1, 1, 0}), thcomplexcol({1}, {1}), thscalar(2), thchar("sin")}),
              "ERROR: Arguments of tpolymul must be real.");
    // "abc" has 3 characters, matching the 3 columns expected, so its size gives no cause for
    // refusal and its type does.
    EXPECT_EQ(callerror(mexFunction, 1, {thchar("abc"), thcolvec({1}), thscalar(2), thchar("sin")}),
              "ERROR: Arguments of tpolymul must be numeric.");
    // Asking for two outputs must fail, but the wording of the message is left open.
    EXPECT_NE(callerror(mexFunction, 2, seriesinputs(throwvec({1, 1, 0}), {1}, 2, "sin")), "");
}

}  // namespace
