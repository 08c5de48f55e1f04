// The truncated products the composition kernels perform: which prefix is
// extended by which component of g, within which degree windows, and how
// many products a lex walk takes.
//
// The kernels report each product they form to a probe of the test host
// (its first factor's degrees, the row of g, the result's degrees), whatever
// routine then computes it; the values computed are not checked here (the
// other composition test checks them against a reference and against the
// plain kernels). Lanes form the products of one parent before the parent's
// later descendants, so the windows are compared as a collection, not in
// order.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>
#include "compose.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

typedef std::vector<int32_t> varlist;

// Products a walk over degree i needs when a prefix is kept while the list
// agrees: the first monomial forms all i prefixes, each next one those from
// the first position where it differs from its predecessor.
int64_t cachedproducts(int32_t ny, int32_t i) {
    std::vector<varlist> all = lexlists(ny, i);
    int64_t count = 0;
    for (size_t k = 0; k < all.size(); ++k) {
        int32_t same = 0;
        if (k > 0)
            while (same < i && all[k][same] == all[k - 1][same]) ++same;
        count += i - same;
    }
    return count;
}

class ComposeCountTest : public ThTest {
   protected:
    void SetUp() override { thprobestart("compose.product"); }
    void TearDown() override {
        thprobestop();
        ThTest::TearDown();
    }
};

// One product formed: {f0, f1, row of g, h0, h1}.
typedef std::vector<int32_t> productrecord;

std::vector<productrecord> products() {
    return thproberecords();
}

struct window {
    int32_t f0, f1, h0, h1;
    int32_t row;  // the component of g multiplied in
    bool operator<(const window& o) const {
        return std::tie(f0, f1, h0, h1, row) < std::tie(o.f0, o.f1, o.h0, o.h1, o.row);
    }
    bool operator==(const window& o) const {
        return std::tie(f0, f1, h0, h1, row) == std::tie(o.f0, o.f1, o.h0, o.h1, o.row);
    }
};

std::ostream& operator<<(std::ostream& s, const window& w) {
    return s << "{" << w.f0 << ".." << w.f1 << " -> " << w.h0 << ".." << w.h1 << ", g" << w.row
             << "}";
}

void expectwindows(std::vector<window> expected) {
    std::vector<window> got;
    for (const productrecord& c : products()) got.push_back({c[0], c[1], c[3], c[4], c[2]});
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

// ny = 2, degree 2: y0y0 forms P[1] = g0 and P[2] = P[1]g0; y0y1 changes
// position 1 and forms only P[2] = P[1]g1; y1y1 changes position 0 and forms
// P[1] = g1, P[2] = P[1]g1. Five products where one per factor takes six.
TEST_F(ComposeCountTest, RefreshStartsAtTheFirstChangedPosition) {
    const double f[] = {1, 1, 1};
    const double g[] = {1, 1};  // g0 = x0, g1 = x0 (nx = 1, degree 1 only)
    double r[1] = {0};
    runok([&] { compose(f, 2, 2, g, 1, 1, 1, 2, 2, 1, r, 2, 2); });
    expectwindows(
        {{0, 0, 1, 1, 0}, {1, 1, 2, 2, 0}, {1, 1, 2, 2, 1}, {0, 0, 1, 1, 1}, {1, 1, 2, 2, 1}});
}

// f = y0^2, g0 = 1 + x0: windows [0,0], [0,1], [0,2] for d = 0..2 and
// [0,0], [0,1], [1,1] for d = 1..1.
TEST_F(ComposeCountTest, WindowsOfASquareWithConstantTerm) {
    const double f[] = {1};
    const double g[] = {1, 1};
    double r[3] = {0, 0, 0};
    runok([&] { compose(f, 2, 2, g, 0, 1, 1, 1, 1, 1, r, 0, 2); });
    expectwindows({{0, 0, 0, 1, 0}, {0, 1, 0, 2, 0}});
    thprobestart("compose.product");
    runok([&] { compose(f, 2, 2, g, 0, 1, 1, 1, 1, 1, r, 1, 1); });
    expectwindows({{0, 0, 0, 1, 0}, {0, 1, 1, 1, 0}});
}

// f = y0^3, g0 = x0 + x0^2: the k-factor prefix has degrees k..2k, and a
// target cuts it from above (the other factors add at least 3-k) and from
// below (they add at most 2(3-k)).
TEST_F(ComposeCountTest, WindowsCutFromBothSides) {
    const double f[] = {1};
    const double g[] = {1, 1};
    double r[2] = {0, 0};
    runok([&] { compose(f, 3, 3, g, 1, 2, 1, 1, 1, 1, r, 3, 4); });
    expectwindows({{0, 0, 1, 2, 0}, {1, 2, 2, 3, 0}, {2, 3, 3, 4, 0}});
    thprobestart("compose.product");
    runok([&] { compose(f, 3, 3, g, 1, 2, 1, 1, 1, 1, r, 5, 6); });
    expectwindows({{0, 0, 1, 2, 0}, {1, 2, 3, 4, 0}, {3, 4, 5, 6, 0}});
}

// Over whole degree ranges, real and complex: the count of products is the
// cached count of each reachable degree of f, or, where the walk goes level
// by level, one product per monomial of degrees 1 up to the highest
// reachable one, never more; unreachable degrees add none, and no window
// reaches above the result's top degree.
TEST_F(ComposeCountTest, ProductCountOverDegreeRanges) {
    struct countcase {
        int32_t ny, nx, df0, df1, dg0, dg1, d0, d1;
        int32_t reach0, reach1;  // the degrees of f that reach d0..d1
    };
    const countcase cases[] = {
        {3, 2, 0, 5, 1, 2, 0, 6, 1, 5},
        {4, 2, 1, 4, 0, 3, 2, 3, 1, 4},
        {2, 3, 0, 4, 2, 3, 2, 5, 1, 2},
        {3, 1, 1, 6, 1, 1, 7, 9, 1, 0},
    };
    constexpr size_t ROOMY = 1000;  // more doubles than any operand below needs
    for (const countcase& c : cases)
        for (bool complexmode : {false, true}) {
            int32_t ldg = c.ny + 1;
            std::vector<double> f(ROOMY, 0.0), fi(ROOMY, 0.0), g(ROOMY, 0.0), gi(ROOMY, 0.0);
            std::vector<double> r(ROOMY, 0.0), ri(ROOMY, 0.0);
            thprobestart("compose.product");
            runok([&] {
                if (complexmode)
                    composecomplex(f.data(), fi.data(), c.df0, c.df1, g.data(), gi.data(), c.dg0,
                                   c.dg1, c.nx, c.ny, ldg, 1, r.data(), ri.data(), c.d0, c.d1);
                else
                    compose(f.data(), c.df0, c.df1, g.data(), c.dg0, c.dg1, c.nx, c.ny, ldg, 1,
                            r.data(), c.d0, c.d1);
            });
            int64_t expected = 0, naive = 0, levels = 0;
            for (int32_t i = c.reach0; i <= c.reach1; ++i) {
                expected += cachedproducts(c.ny, i);
                naive += i * (int64_t)lexlists(c.ny, i).size();
            }
            for (int32_t k = 1; k <= c.reach1; ++k) levels += (int64_t)lexlists(c.ny, k).size();
            const int64_t got = (int64_t)products().size();
            EXPECT_TRUE(got == expected || got == levels)
                << got << " products; ny=" << c.ny << " df=" << c.df0 << ".." << c.df1
                << " complex=" << complexmode << " (degree by degree " << expected
                << ", level by level " << levels << ", one product per factor " << naive << ")";
            EXPECT_LE(got, expected);
            for (const productrecord& p : products()) EXPECT_LE(p[4], c.d1);
        }
}

// ny = 2, f over degrees 1..3 (four rows, so that the walk level by level
// fits the work memory), g of degree 1 in one variable: each monomial of
// f's degrees is formed once, from its prefix, whatever degree of f needs
// it: 2 + 3 + 4 products where the walk degree by degree takes 2 + 5 + 9.
// The children of x0 are x0x0 and x0x1, of x1 only x1x1, and so on.
TEST_F(ComposeCountTest, LevelByLevelFormsEachPrefixOnce) {
    const int32_t n = 4, ny = 2;
    std::vector<double> f(n * 9, 1.0), fi(n * 9, 0.5), g(2, 1.0), gi(2, 0.5);
    std::vector<double> r(n * 3, 0.0), ri(n * 3, 0.0);
    for (bool complexmode : {false, true}) {
        thprobestart("compose.product");
        runok([&] {
            if (complexmode)
                composecomplex(f.data(), fi.data(), 1, 3, g.data(), gi.data(), 1, 1, 1, ny, 2, n,
                               r.data(), ri.data(), 1, 3);
            else
                compose(f.data(), 1, 3, g.data(), 1, 1, 1, ny, 2, n, r.data(), 1, 3);
        });
        expectwindows({{0, 0, 1, 1, 0},
                       {0, 0, 1, 1, 1},
                       {1, 1, 2, 2, 0},
                       {1, 1, 2, 2, 1},
                       {1, 1, 2, 2, 1},
                       {2, 2, 3, 3, 0},
                       {2, 2, 3, 3, 1},
                       {2, 2, 3, 3, 1},
                       {2, 2, 3, 3, 1}});
    }
}

}  // namespace
