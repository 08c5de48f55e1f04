// pows(x, n, d) through its mexFunction: hand-computed examples, the edge
// cases, every message in check order, the capacity messages, and random
// cases against monomials evaluated one by one in the reduced order taken
// from its definition.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "thgtest.h"

namespace {

// One monomial as variable indices in non-decreasing order, an index repeated once per power: {0,
// 0, 1} stands for x[0]*x[0]*x[1], and the empty list for the constant 1.
typedef std::vector<int32_t> varlist;
typedef std::vector<double> values;

// Adds nothing to ThTest; it gives the cases below their own suite name.
class PowsTest : public ThTest {};

values column(const mxArray* a) {
    return threal(a);
}

// With m = 0 this is still a column, 0x1, which pows accepts as an x without variables.
mxArray* zeroscol(size_t m) {
    return thdouble(m, 1, values(m, 0.0));
}

// With x = {2, 3, 5} and n = {2, 1}, degree 2 lists the products of 2 and 3 first (4, 6, 9), then
// those with one factor 5 (10, 15), then 25. With n = {3} the order is plain lex, so 10 comes
// before 9. Fractional lengths are truncated, {2.7, 1.2} acting as {2, 1}, and a lower degree of
// -0.5 acts as 0.
TEST_F(PowsTest, HandComputedExamples) {
    struct {
        values x, n, d, expected;
    } cases[] = {
        {{2, 3}, {2}, {0, 2}, {1, 2, 3, 4, 6, 9}},
        {{2, 3, 5}, {2, 1}, {0, 2}, {1, 2, 3, 5, 4, 6, 9, 10, 15, 25}},
        {{2, 3, 5}, {2, 1}, {2, 3}, {4, 6, 9, 10, 15, 25, 8, 12, 18, 27, 20, 30, 45, 50, 75, 125}},
        {{2, 3, 5}, {3}, {0, 2}, {1, 2, 3, 5, 4, 6, 10, 9, 15, 25}},
        {{2, 3, 5}, {2.7, 1.2}, {2}, {4, 6, 9, 10, 15, 25}},  // lengths 2 and 1
        {{2, 3}, {2, 0}, {0, 2}, {1, 2, 3, 4, 6, 9}},
        {{2, 3}, {0, 2}, {0, 2}, {1, 2, 3, 4, 6, 9}},
        {{2, 3}, {1.0, 1.9}, {0, 2}, {1, 2, 3, 4, 6, 9}},
        {{2, 3}, {2}, {-0.5, 1}, {1, 2, 3}},
        {{2, 3}, {2}, {3}, {8, 12, 18, 27}},
        {{7, -2}, {1, 1}, {0, 0}, {1}},
    };
    for (const auto& c : cases) {
        std::vector<mxArray*> out =
            callok(mexFunction, 1, {thcolvec(c.x), thcolvec(c.n), throwvec(c.d)});
        // The value comparison below sees only a flat list, so the column shape needs its own
        // check.
        EXPECT_EQ(mxGetN(out[0]), 1u);
        EXPECT_FALSE(mxIsComplex(out[0]));
        EXPECT_EQ(column(out[0]), c.expected)
            << "x of " << c.x.size() << ", n[0] " << c.n[0] << ", d[0] " << c.d[0];
    }
}

// With a = 2+i and b = 3-i, the degree 2 entries are a*a = 3+4i, a*b = 7+i and b*b = 8-6i.
TEST_F(PowsTest, ComplexHandComputedExample) {
    std::vector<mxArray*> out =
        callok(mexFunction, 1, {thcomplexcol({2, 3}, {1, -1}), thcolvec({2}), throwvec({0, 2})});
    ASSERT_TRUE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (values{1, 2, 3, 3, 7, 8}));
    EXPECT_EQ(thimag(out[0]), (values{0, 1, -1, 4, 1, -6}));
}

// Degree 1 visits the variables in increasing order, whatever the division.
TEST_F(PowsTest, DegreeOneIsX) {
    values x = {2, -3, 5, 0.5};
    for (const values& n : {values{4}, values{1, 3}, values{3, 1}, values{0, 2, 0, 2}}) {
        std::vector<mxArray*> out = callok(mexFunction, 1, {thcolvec(x), thcolvec(n), thscalar(1)});
        EXPECT_EQ(column(out[0]), x) << n.size() << " entries";
    }
}

// The constant 1 is the only monomial without variables. Degrees 0 to 2 and 0 to 0 therefore both
// give a single 1, while degrees 1 to 2 give a 0x1 result, not an error. A 0x1 n and an n holding
// one zero length must behave alike.
TEST_F(PowsTest, NoVariables) {
    for (mxArray* n : {zeroscol(0), thcolvec({0})}) {
        std::vector<mxArray*> out = callok(mexFunction, 1, {zeroscol(0), n, throwvec({0, 2})});
        EXPECT_EQ(column(out[0]), (values{1}));
        out = callok(mexFunction, 1, {zeroscol(0), n, throwvec({0, 0})});
        EXPECT_EQ(column(out[0]), (values{1}));
        out = callok(mexFunction, 1, {zeroscol(0), n, throwvec({1, 2})});
        EXPECT_EQ(mxGetM(out[0]), 0u);
        EXPECT_EQ(mxGetN(out[0]), 1u);
    }
}

TEST_F(PowsTest, ZeroOutputsStillDeliverTheResult) {
    // Only the success of the call is asserted here; the returned values are not compared.
    thresult r = thcheckedcall(mexFunction, 0, {thcolvec({2, 3}), thcolvec({2}), thscalar(2)});
    ASSERT_TRUE(r.ok) << r.error;
}

// One work array (two when complex) of exactly the result's length; none
// where the reduced order is the lex order in which the blocks are built: a
// single sub-vector holds every variable, the sub-vectors before the last
// hold one variable each, or no degree is above 1.
TEST_F(PowsTest, WorkMemoryAtMostTheResultSize) {
    struct workcase {
        const char* name;
        mxArray* x;
        std::vector<double> n;
        mxArray* d;
        // Three variables have 3, 6, 10 and 15 monomials of degrees 1 to 4, hence 34 doubles in
        // the first row. Degrees 0 to 2 have 1 + 3 + 6 = 10, needed twice for the complex row.
        // Rows expecting 0 also show that the array of the result itself is not counted.
        size_t callocs, peakbytes;
    } cases[] = {
        {"two sub-vectors", thcolvec({1, 2, 3}), {2, 1}, throwvec({1, 4}), 1, 34 * sizeof(double)},
        {"two sub-vectors, complex", thcomplexcol({1, 2, 3}, {1, 0, 1}), {2, 1}, throwvec({0, 2}), 2,
         2 * 10 * sizeof(double)},
        {"one variable before the last sub-vector", thcomplexcol({1, 2, 3}, {1, 0, 1}), {1, 2},
         throwvec({0, 2}), 0, 0},
        {"two sub-vectors to degree 1", thcolvec({1, 2, 3}), {2, 1}, throwvec({0, 1}), 0, 0},
        {"one sub-vector, complex", thcomplexcol({1, 2, 3}, {1, 0, 1}), {3}, throwvec({2, 2}), 0, 0},
        {"one sub-vector among empty ones", thcolvec({1, 2, 3}), {0, 3, 0}, throwvec({0, 3}), 0, 0},
        {"one variable to degree 50", thcolvec({0.5}), {1}, throwvec({0, 50}), 0, 0},
    };
    for (const workcase& c : cases) {
        thresult r = thcheckedcall(mexFunction, 1, {c.x, thcolvec(c.n), c.d});
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.callocs, c.callocs) << c.name;
        EXPECT_EQ(r.peakbytes, c.peakbytes) << c.name;
    }
}

// The reduced order from its definition: at the first sub-vector where two
// monomials' parts differ, the part of higher degree first, then lex.
std::vector<varlist> reducedlists(const std::vector<int32_t>& lengths, int32_t d) {
    std::vector<int32_t> sv;
    // sv maps each variable to its sub-vector: lengths {2, 0, 1} give {0, 0, 2}. An empty
    // sub-vector adds no entry but still uses up its number.
    for (size_t s = 0; s < lengths.size(); ++s) sv.insert(sv.end(), lengths[s], s);
    int32_t n = sv.size();
    std::vector<varlist> lists;
    varlist cur;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(int32_t)> extend = [&](int32_t from) {
        // For d = 0 this holds at once and stores one empty list, even when there are no
        // variables. For d > 0 without variables the loop below never runs and the result stays
        // empty.
        if (static_cast<int32_t>(cur.size()) == d) {
            lists.push_back(cur);
            return;
        }
        for (int32_t v = from; v < n; ++v) {
            cur.push_back(v);
            // Continuing from v, not v + 1, allows powers, and never going below v keeps a product
            // from appearing twice, as 01 and 10 would.
            extend(v);
            cur.pop_back();
        }
    };
    extend(0);
    // The factors of a that belong to sub-vector s, still in increasing order, so the size of the
    // part is its degree there.
    auto part = [&](const varlist& a, size_t s) {
        varlist p;
        for (int32_t v : a)
            if (sv[v] == static_cast<int32_t>(s)) p.push_back(v);
        return p;
    };
    std::sort(lists.begin(), lists.end(), [&](const varlist& a, const varlist& b) {
        for (size_t s = 0; s < lengths.size(); ++s) {
            varlist pa = part(a, s), pb = part(b, s);
            if (pa == pb) continue;
            // For lengths {2, 1}, the lists 11 and 02 have parts of degree 2 and 1 in sub-vector
            // 0, so 11 goes first although plain lex would put 02 first.
            if (pa.size() != pb.size()) return pa.size() > pb.size();
            return pa < pb;
        }
        // Equal lists must compare as not less, since std::sort requires a strict weak ordering.
        return false;
    });
    return lists;
}

// Small integer values keep every product exact, so the comparison is exact.
TEST_F(PowsTest, RandomCasesAgainstTermByTermEvaluation) {
    // The fixed seed and the plain remainders, instead of library distributions, give the same
    // cases on every platform, so a reported case number can be reproduced.
    std::mt19937 rng(4242);
    for (int t = 0; t < 60; ++t) {
        std::vector<int32_t> lengths(1 + rng() % 4);
        // Lengths run from 0 to 3, so empty sub-vectors occur, and m can even be 0.
        for (int32_t& l : lengths) l = rng() % 4;
        int32_t m = 0;
        for (int32_t l : lengths) m += l;
        int32_t d0 = rng() % 3, d1 = d0 + rng() % 4;
        bool complex = t % 3 == 0;
        values xr(m), xi(m);
        for (int32_t v = 0; v < m; ++v) {
            // The cast comes before the subtraction because rng() is unsigned: 0 - 3 would wrap to
            // a huge value instead of giving -3.
            xr[v] = static_cast<int32_t>(rng() % 7) - 3;
            xi[v] = complex ? static_cast<int32_t>(rng() % 5) - 2 : 0;
        }
        values er, ei;
        for (int32_t d = d0; d <= d1; ++d) {
            for (const varlist& l : reducedlists(lengths, d)) {
                double pr = 1, pi = 0;
                for (int32_t v : l) {
                    // The new real part waits in r because the next line still needs the old pr.
                    double r = pr * xr[v] - pi * xi[v];
                    pi = pr * xi[v] + pi * xr[v];
                    pr = r;
                }
                er.push_back(pr);
                ei.push_back(pi);
            }
        }
        values n(lengths.begin(), lengths.end());
        mxArray* x = complex ? thcomplexcol(xr, xi) : thcolvec(xr);
        std::vector<mxArray*> out =
            callok(mexFunction, 1, {x, thcolvec(n), throwvec({double(d0), double(d1)})});
        std::ostringstream c;
        c << "case " << t << ": n = [";
        for (int32_t l : lengths) c << " " << l;
        c << " ], d = [" << d0 << " " << d1 << "], complex " << complex;
        // Expected from the kind of input, not its values: a complex x whose drawn imaginary parts
        // all happen to be 0 must still give a complex result.
        ASSERT_EQ(mxIsComplex(out[0]), complex) << c.str();
        EXPECT_EQ(threal(out[0]), er) << c.str();
        if (complex) {
            EXPECT_EQ(thimag(out[0]), ei) << c.str();
        }
    }
}

values repeated(size_t count, double v) {
    return values(count, v);
}

// n of `entries` rows holding `vars` variables in its first entry.
mxArray* lengthcolumn(size_t entries, double vars) {
    values n(entries, 0.0);
    n[0] = vars;
    return thcolvec(n);
}

// Many rows break several rules at once, and the expected message shows which check runs first.
// Type checks go argument by argument: a char n is reported before a sparse d. Shapes are checked
// before values, and the values of d before those of n. NaN fails every comparison, so as d(1) it
// breaks the >= 0 rule and as d(2) the ordering rule. Unlike d, n may not hold -0.5, although it
// would truncate to 0.
TEST_F(PowsTest, MessagesInCheckOrder) {
    // These three arrays are shared by many rows, so a call must leave its inputs intact.
    mxArray* x2 = thcolvec({2, 3});
    mxArray* n2 = thcolvec({2});
    mxArray* d = throwvec({0, 2});
    struct {
        int nlhs;
        std::vector<mxArray*> in;
        const char* msg;
    } cases[] = {
        {1, {x2, n2}, "ERROR: pows requires 3 inputs."},
        {1, {x2, n2, d, d}, "ERROR: pows requires 3 inputs."},
        {2, {thchar("a"), n2, d}, "ERROR: pows has only 1 output."},
        {1,
         {thsparse(2, 1, {2, 3}), thchar("a"), d},
         "ERROR: Arguments of pows must not be sparse."},
        {1, {x2, thchar("a"), thsparse(1, 1, {1})}, "ERROR: Arguments of pows must be numeric."},
        {1, {x2, thint32(1, 1, {2}), d}, "ERROR: Arguments of pows must be double."},
        {1, {x2, n2, thlogical(1, 1, {1})}, "ERROR: Arguments of pows must be double."},
        {1, {x2, n2, thsingle(1, 1, {1})}, "ERROR: Arguments of pows must be double."},
        {1,
         {throwvec({2, 3}), throwvec({1, 1}), throwvec({0, 1, 2})},
         "ERROR: In pows(x,n,d), x must be a column vector."},
        {1, {thempty(), n2, d}, "ERROR: In pows(x,n,d), x must be a column vector."},
        {1,
         {x2, throwvec({1, 1}), throwvec({0, 1, 2})},
         "ERROR: In pows(x,n,d), n must be a column vector."},
        {1, {x2, thempty(), d}, "ERROR: In pows(x,n,d), n must be a column vector."},
        {1,
         {x2, thcolvec({-1}), throwvec({0, 1, 2})},
         "ERROR: In pows(x,n,d), d must be 1x1 or 1x2."},
        {1, {x2, n2, thcolvec({0, 2})}, "ERROR: In pows(x,n,d), d must be 1x1 or 1x2."},
        {1, {x2, n2, thempty(1, 0)}, "ERROR: In pows(x,n,d), d must be 1x1 or 1x2."},
        {1,
         {x2, thcolvec({-1}), throwvec({-1, 2})},
         "ERROR: In pows(x,n,d), elements of d must be >= 0."},
        {1, {x2, n2, throwvec({NAN, 2})}, "ERROR: In pows(x,n,d), elements of d must be >= 0."},
        {1,
         {x2, thcolvec({-1}), throwvec({2, 1})},
         "ERROR: In pows(x,n,d), must have d(1) <= d(2)."},
        {1, {x2, n2, throwvec({2, NAN})}, "ERROR: In pows(x,n,d), must have d(1) <= d(2)."},
        {1, {x2, thcolvec({-1, 3}), d}, "ERROR: In pows(x,n,d), elements of n must be >= 0."},
        {1, {x2, thcolvec({3, -1}), d}, "ERROR: In pows(x,n,d), elements of n must be >= 0."},
        {1, {x2, thcolvec({-0.5, 2}), d}, "ERROR: In pows(x,n,d), elements of n must be >= 0."},
        {1, {x2, thcolvec({3}), d}, "ERROR: In pows(x,n,d), size of x doesn't match n."},
        {1,
         {x2, thcolvec({1.5, 1.5, 1.5}), d},
         "ERROR: In pows(x,n,d), size of x doesn't match n."},
        {1, {zeroscol(0), thcolvec({NAN}), d}, "ERROR: In pows(x,n,d), size of x doesn't match n."},
        {1,
         {x2, lengthcolumn(60, 3), throwvec({0, 60})},
         "ERROR: In pows(x,n,d), size of x doesn't match n."},
        // Beyond the fixed capacities, checked after all of the above, in this order.
        {1,
         {zeroscol(101), lengthcolumn(51, 101), throwvec({0, 51})},
         "ERROR: In pows(x,n,d), n has more than 50 sub-vectors."},
        {1,
         {zeroscol(101), lengthcolumn(50, 101), throwvec({0, 51})},
         "ERROR: In pows(x,n,d), x has more than 100 variables."},
        {1,
         {x2, thcolvec({NAN, 2147483647.0, 3}), throwvec({0, 51})},
         "ERROR: In pows(x,n,d), n has more than 100 variables."},
        {1,
         {x2, thcolvec({2147483647.0, INFINITY, 3}), d},
         "ERROR: In pows(x,n,d), n has more than 100 variables."},
        {1,
         {zeroscol(30), thcolvec({30}), throwvec({0, 51})},
         "ERROR: In pows(x,n,d), elements of d must be <= 50."},
        {1, {x2, n2, thscalar(51)}, "ERROR: In pows(x,n,d), elements of d must be <= 50."},
        {1,
         {zeroscol(30), thcolvec({30}), throwvec({0, 20})},
         "ERROR: In pows(x,n,d), the result is too large."},
        {1,
         {zeroscol(100), lengthcolumn(50, 100), throwvec({7, 7})},
         "ERROR: In pows(x,n,d), the result is too large."},
    };
    // The two rows with too large results lie within the other capacities: 30 variables to degree
    // 20 have C(50, 20), about 4.7e13 monomials, and 100 variables have C(106, 7), about 2.4e10,
    // of degree 7 alone.
    for (const auto& c : cases) {
        thresult r = thcheckedcall(mexFunction, c.nlhs, c.in);
        EXPECT_FALSE(r.ok) << c.msg;
        EXPECT_EQ(r.error, c.msg);
        EXPECT_EQ(r.callocs, 0u) << c.msg;  // every check comes before the first allocation
    }
}

// The largest inputs the capacities allow are computed.
TEST_F(PowsTest, AtTheCapacities) {
    values x(100);
    for (size_t v = 0; v < x.size(); ++v) x[v] = v + 1;
    std::vector<mxArray*> out =
        callok(mexFunction, 1, {thcolvec(x), lengthcolumn(50, 100), throwvec({0, 1})});
    values expected = {1};
    expected.insert(expected.end(), x.begin(), x.end());
    EXPECT_EQ(column(out[0]), expected);

    out = callok(mexFunction, 1, {thcolvec({1}), thcolvec({1}), throwvec({0, 50})});
    EXPECT_EQ(column(out[0]), repeated(51, 1.0));
    out = callok(mexFunction, 1, {thcolvec({-1, 1}), thcolvec({1, 1}), thscalar(50)});
    values alternating(51);
    // Entry k is (-1)^(50 - k) * 1^k, as the power of the first variable falls from 50 to 0; it is
    // 1 for even k and -1 for odd k.
    for (size_t k = 0; k < alternating.size(); ++k) alternating[k] = k % 2 ? -1 : 1;
    EXPECT_EQ(column(out[0]), alternating);
}

}  // namespace
