// Variable masks: squeezing monomials and rows out of lex-order arrays and
// widening arrays to a longer variable list, checked against the worked
// example and against monomials enumerated from their exponent vectors.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "counting.h"
#include "masks.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

// Checks the routines that remove masked-out variables or rows from coefficient arrays in place,
// and the one that puts absent variables back as zeros. Small arrays of consecutive numbers show
// where each coefficient goes, and a random test chains squeezeinput and extendinputs and compares
// the result with exponent vectors. Squeezing returns the number of present entries and leaves old
// values behind the kept ones, so a caller has to cut the array itself. Widening reports through
// its flag whether the result is a separate array (1) or the input itself (0).
typedef std::vector<double> values;
typedef std::vector<uint8_t> bytes;

values range(int from, int to) {
    values v;
    for (int x = from; x <= to; ++x) v.push_back(x);
    return v;
}

// An empty degree range counts as 0 here without asking ntrmsum.
size_t countof(int32_t n, int32_t d0, int32_t d1) {
    return d1 < d0 ? 0 : (size_t)ntrmsum(n, d0, d1);
}

// The constant has only zero exponents and therefore passes with every mask, even an all-zero one.
bool usesonly(const std::vector<int32_t>& e, const bytes& mask) {
    for (size_t v = 0; v < e.size(); ++v)
        if (e[v] != 0 && mask[v] == 0) return false;
    return true;
}

struct widening {
    values q;
    // Starts at a value that is neither 0 nor 1, so a flag that was never written shows up in the
    // tests.
    uint8_t flag = 7;
    bool same = false;  // the widened array is the input itself
};

// Widens p (over the present variables) into a new array of the host.
widening widen(values p, int32_t n, int32_t d0, int32_t d1, int32_t b, const bytes& mask) {
    widening w;
    runok([&] {
        double* q = nullptr;
        extendinputs(p.data(), n, d0, d1, b, mask.data(), &q, &w.flag);
        // p is this function's own copy and is gone after the return, so the pointers are compared
        // here and only the answer is kept.
        w.same = q == p.data();
        if (q) w.q.assign(q, q + (size_t)b * countof(n, d0, d1));
    });
    return w;
}

TEST(SqueezeInput, WorkedExample) {
    values p = range(1, 10);
    const bytes mask = {1, 0, 1};
    EXPECT_EQ(squeezeinput(p.data(), 3, 0, 2, 1, mask.data()), 2);
    // The columns are 1, x0, x1, x2, x0^2, x0x1, x0x2, x1^2, x1x2, x2^2. Without x1 the columns 1,
    // 2, 4, 5, 7 and 10 move to the front; the last four places are not touched and still hold 7
    // to 10.
    EXPECT_EQ(p, (values{1, 2, 4, 5, 7, 10, 7, 8, 9, 10}));
    // Two doubles per monomial move together.
    values q = range(1, 20);
    EXPECT_EQ(squeezeinput(q.data(), 3, 0, 2, 2, mask.data()), 2);
    EXPECT_EQ(values(q.begin(), q.begin() + 12), (values{1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 19, 20}));
}

TEST(SqueezeInput, EdgeCases) {
    const bytes all = {1, 2, 1};  // any non-zero byte counts as present
    const bytes none = {0, 0, 0};
    values p = range(1, 10);
    EXPECT_EQ(squeezeinput(p.data(), 3, 0, 2, 1, all.data()), 3);
    EXPECT_EQ(p, range(1, 10));
    // Only the constant is kept, and it already stands in front, so nothing moves.
    EXPECT_EQ(squeezeinput(p.data(), 3, 0, 2, 1, none.data()), 0);
    EXPECT_EQ(p, range(1, 10));  // the constant stays at position 0
    values q = range(1, 9);
    EXPECT_EQ(squeezeinput(q.data(), 3, 2, 1, 1, none.data()), 0);  // d0 > d1
    EXPECT_EQ(q, range(1, 9));
    values c = {5};
    // With no variables the degrees 0..3 contain just the constant, and the mask has no entry to
    // look at.
    EXPECT_EQ(squeezeinput(c.data(), 0, 0, 3, 1, none.data()), 0);  // n = 0
    EXPECT_EQ(c, values{5});
}

TEST(SqueezeOutput, WorkedExampleAndEdgeCases) {
    values p = {1, 2, 3, 4, 5, 6};
    const bytes mask = {1, 0, 1};
    // n = 1, degrees 0..1: two columns of three rows.
    EXPECT_EQ(squeezeoutput(p.data(), 1, 0, 1, 3, mask.data()), 2);
    // Rows close up inside their own column, but the columns stay three apart: the second still
    // starts at index 3. Its rows 4 and 6 move together, and the old 6 remains in the third place.
    // This differs from squeezeinput, which packs whole columns.
    EXPECT_EQ(p, (values{1, 3, 3, 4, 6, 6}));
    values one = {1, 2, 3};
    const bytes off = {0};
    EXPECT_EQ(squeezeoutput(one.data(), 1, 0, 2, 1, off.data()), 0);
    EXPECT_EQ(one, (values{1, 2, 3}));
    values q = {1, 2, 3};
    // The number of present rows comes from the mask alone, so it is 2 even without a column to
    // squeeze.
    EXPECT_EQ(squeezeoutput(q.data(), 1, 2, 1, 3, mask.data()), 2);  // no columns
    EXPECT_EQ(q, (values{1, 2, 3}));
}

TEST(ExtendInputs, WorkedExamples) {
    const bytes mask = {1, 0, 1};
    widening w = widen(range(1, 6), 3, 0, 2, 1, mask);
    EXPECT_EQ(w.flag, 1);
    // The six inputs belong to 1, x0, x2, x0^2, x0x2 and x2^2, which stand at positions 0, 1, 3,
    // 4, 6 and 9 among the ten monomials in three variables.
    EXPECT_EQ(w.q, (values{1, 2, 0, 3, 4, 0, 5, 0, 0, 6}));
    w = widen(range(1, 12), 3, 1, 2, 2, mask);
    EXPECT_EQ(w.flag, 1);
    // Degrees 1..2 in two variables have 2 + 3 = 5 monomials, so only ten of the twelve inputs are
    // used, and 11 and 12 do not appear.
    EXPECT_EQ(w.q, (values{1, 2, 0, 0, 3, 4, 5, 6, 0, 0, 7, 8, 0, 0, 0, 0, 9, 10}));
}

TEST(ExtendInputs, EdgeCases) {
    // Every variable present, or none to add: the input itself, flag 0.
    widening w = widen(range(1, 10), 3, 0, 2, 1, {1, 1, 2});
    EXPECT_TRUE(w.same);
    EXPECT_EQ(w.flag, 0);
    w = widen({4}, 0, 0, 2, 1, {});
    EXPECT_TRUE(w.same);
    EXPECT_EQ(w.flag, 0);
    // No variable present: the constant survives, all else is zero.
    w = widen({4}, 3, 0, 2, 1, {0, 0, 0});
    EXPECT_EQ(w.flag, 1);
    EXPECT_EQ(w.q, (values{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Without the constant in the range there is no source monomial at all, so the input may be
    // empty and all nine results are zero.
    w = widen({}, 3, 1, 2, 1, {0, 0, 0});
    EXPECT_EQ(w.flag, 1);
    EXPECT_EQ(w.q, values(9, 0.0));
    // An empty degree range with an absent variable: an empty array, flag 1.
    w = widen({}, 3, 2, 1, 1, {1, 0, 1});
    EXPECT_EQ(w.flag, 1);
    EXPECT_TRUE(w.q.empty());
}

TEST(ExtendInputs, AllPresentOverwritesAGivenArrayPointer) {
    values p = range(1, 4), other(4, 0.0);
    const bytes mask = {1, 1};
    double* q = other.data();
    uint8_t flag = 9;
    extendinputs(p.data(), 2, 0, 1, 1, mask.data(), &q, &flag);
    // A caller must go on with the pointer it gets back, because its own array is not filled in
    // this case.
    EXPECT_EQ(q, p.data());
    EXPECT_EQ(flag, 0);
}

TEST(ExtendInputs, FillsAGivenZeroFilledArrayWithoutAllocating) {
    values p = range(1, 6), q(10, 0.0);
    const bytes mask = {1, 0, 1};
    thresult r = thrun([&] {
        double* dst = q.data();
        uint8_t flag = 0;
        extendinputs(p.data(), 3, 0, 2, 1, mask.data(), &dst, &flag);
        EXPECT_EQ(dst, q.data());
        EXPECT_EQ(flag, 1);
    });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.callocs, 0u);
    // The zeros at absent monomials were there before the call, so the array has to be passed in
    // cleared.
    EXPECT_EQ(q, (values{1, 2, 0, 3, 4, 0, 5, 0, 0, 6}));
    EXPECT_EQ(p, range(1, 6));
}

// Squeezing and widening with the same mask give back the array with every
// monomial that involves an absent variable set to 0.
TEST(Masks, SqueezeThenExtendZeroesAbsentMonomials) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t n = (int32_t)(rng() % 6);
        const int32_t d0 = (int32_t)(rng() % 3);
        // Runs from d0 - 1 to d0 + 2, so empty degree ranges are tried as well.
        const int32_t d1 = d0 + (int32_t)(rng() % 4) - 1;
        const int32_t b = 1 + (int32_t)(rng() % 3);
        bytes mask(n);
        // Gives the bytes 0, 1 and 2, because any non-zero byte has to count as present.
        for (uint8_t& m : mask) m = (uint8_t)(rng() % 3 == 0 ? 0 : rng() % 3);
        std::ostringstream what;
        what << "n=" << n << " d=" << d0 << ".." << d1 << " b=" << b << " mask";
        for (uint8_t m : mask) what << " " << (int)m;
        SCOPED_TRACE(what.str());

        const size_t count = countof(n, d0, d1);
        values start(b * count);
        // Coefficients start at 1, so a kept one can never look like one that was set to zero.
        for (double& x : start) x = 1 + (double)(rng() % 1000);
        values expect = start;
        std::vector<std::vector<int32_t>> monos = lexcolumns(n, d0, d1);
        ASSERT_EQ(monos.size(), count);
        int32_t present = 0;
        for (uint8_t m : mask) present += m != 0;
        for (size_t t = 0; t < count; ++t)
            if (!usesonly(monos[t], mask))
                for (int32_t r = 0; r < b; ++r) expect[t * b + r] = 0;

        values p = start;
        ASSERT_EQ(squeezeinput(p.data(), n, d0, d1, b, mask.data()), present);
        // Cuts off what squeezing left behind, so that widening gets exactly the columns in the
        // present variables.
        p.resize(b * countof(present, d0, d1));
        widening w = widen(p, n, d0, d1, b, mask);
        if (present == n) {
            EXPECT_EQ(w.flag, 0);
            EXPECT_TRUE(w.same);
        } else {
            EXPECT_EQ(w.flag, 1);
        }
        // Serves both branches: with every variable present no monomial was zeroed, and expect
        // still equals start.
        EXPECT_EQ(w.q, expect);
    }
}

TEST(Masks, ComplexTwinsMoveBothPartsAlike) {
    const bytes mask = {1, 0, 1};
    // Each imaginary value is its real partner plus 10, so the expected arrays differ by 10
    // wherever a coefficient was placed.
    values re = range(1, 10), im = range(11, 20);
    EXPECT_EQ(squeezeinputcomplex(re.data(), im.data(), 3, 0, 2, 1, mask.data()), 2);
    EXPECT_EQ(re, (values{1, 2, 4, 5, 7, 10, 7, 8, 9, 10}));
    EXPECT_EQ(im, (values{11, 12, 14, 15, 17, 20, 17, 18, 19, 20}));

    values ore = {1, 2, 3, 4, 5, 6}, oim = {7, 8, 9, 10, 11, 12};
    EXPECT_EQ(squeezeoutputcomplex(ore.data(), oim.data(), 1, 0, 1, 3, mask.data()), 2);
    EXPECT_EQ(ore, (values{1, 3, 3, 4, 6, 6}));
    EXPECT_EQ(oim, (values{7, 9, 9, 10, 12, 12}));

    values pre = range(1, 6), pim = range(11, 16), qre, qim;
    uint8_t flag = 0;
    thresult r = thrun([&] {
        double* dre = nullptr;
        double* dim = nullptr;
        extendinputscomplex(pre.data(), pim.data(), 3, 0, 2, 1, mask.data(), &dre, &dim, &flag);
        qre.assign(dre, dre + 10);
        qim.assign(dim, dim + 10);
    });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.callocs, 2u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(qre, (values{1, 2, 0, 3, 4, 0, 5, 0, 0, 6}));
    EXPECT_EQ(qim, (values{11, 12, 0, 13, 14, 0, 15, 0, 0, 16}));

    const bytes all = {1, 1, 1};
    double* dre = nullptr;
    double* dim = nullptr;
    // With every variable present both pointers are set to the inputs. The flag still holds 1 from
    // the call before, so the 0 below shows that it was written again.
    extendinputscomplex(re.data(), im.data(), 3, 0, 2, 1, all.data(), &dre, &dim, &flag);
    EXPECT_EQ(dre, re.data());
    EXPECT_EQ(dim, im.data());
    EXPECT_EQ(flag, 0);
}

}  // namespace
