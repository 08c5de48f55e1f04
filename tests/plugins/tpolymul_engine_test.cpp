// tpolymul's engine: the permutation between the lex order it computes in
// and the reduced order (written from the definitions), the size of its
// table (pairs of prefix monomials counted one by one), the same doubles
// from a cached plan, from a plan formed row by row and for each row of a
// many-row product, and the bounds of the cache.
#include <cstdint>
#include <random>
#include <vector>
#include "polyref.h"
#include "thgtest.h"
#include "tpolyproducts.h"

namespace {

class TpolymulEngineTest : public ThTest {
   protected:
    void TearDown() override {
        tpolyfreecache();
        ThTest::TearDown();
    }
};

tpolyorder orderof(const lengthlist& lengths, int D) {
    std::vector<int32_t> l(lengths.begin(), lengths.end());
    return maketpolyorder((int32_t)l.size(), l.data(), D);
}

const std::vector<lengthlist> LENGTHS = {{1}, {6}, {2, 1}, {3, 0, 2}, {1, 1, 1}, {2, 3}, {0, 4, 1}};

// The operands' layout is the lex order of all the variables: position q
// holds the column (in the reduced order written from the definitions) of
// the q-th monomial in lex order; the result's layout holds every column
// once.
TEST_F(TpolymulEngineTest, PermutationBetweenReducedAndLexOrder) {
    for (const lengthlist& lengths : LENGTHS) {
        const int D = 4;
        const tpolyorder o = orderof(lengths, D);
        const std::vector<expvec> cols = reducedcolumns(lengths, 0, D);
        const int n = variablesof(lengths);
        ASSERT_EQ(o.columns, (int32_t)cols.size());
        const std::vector<expvec> lex = lexcolumns(n, 0, D);
        ASSERT_EQ(lex.size(), cols.size());
        std::vector<int32_t> perm(2 * cols.size());
        runok([&] { fillplanpermutation(&o, perm.data()); });
        std::vector<int> seen(cols.size(), 0);
        for (size_t q = 0; q < cols.size(); ++q) {
            ASSERT_GE(perm[q], 0);
            ASSERT_LT(perm[q], o.columns);
            EXPECT_EQ(cols[perm[q]], lex[q]) << "position " << q;
            const int32_t c = perm[cols.size() + q];
            ASSERT_GE(c, 0);
            ASSERT_LT(c, o.columns);
            ++seen[c];
        }
        EXPECT_EQ(seen, std::vector<int>(cols.size(), 1));
    }
}

// One table entry per unordered pair {A, B} of monomials in the variables
// after the first whose degrees add up to D or less.
TEST_F(TpolymulEngineTest, TableHoldsEachUnorderedPrefixPairOnce) {
    for (auto [n, D] : {std::pair<int, int>{1, 6}, {2, 5}, {4, 4}, {6, 3}}) {
        std::vector<int> degrees;
        for (int d = 0; d <= D; ++d)
            for (size_t k = 0; k < lexexponents(n - 1, d).size(); ++k) degrees.push_back(d);
        int64_t pairs = 0;
        for (size_t a = 0; a < degrees.size(); ++a)
            for (size_t b = a; b < degrees.size(); ++b) pairs += degrees[a] + degrees[b] <= D;
        const tpolyorder o = orderof({n}, D);
        EXPECT_EQ(stripentries(&o), pairs) << "n = " << n << ", D = " << D;
        EXPECT_EQ(planentries(&o), pairs + 2 * (int64_t)o.columns);
    }
}

// A plan takes 2 bytes an entry up to 65,536 columns (every position fits
// in 16 bits), 4 beyond, and the cache counts what it keeps: 32 variables
// at D = 4 have 58,905 columns, 33 have 66,045.
TEST_F(TpolymulEngineTest, PlanBytesFollowTheColumnCount) {
    for (auto [lengths, entrybytes] :
         {std::pair<lengthlist, int>{{6}, 2}, {{32}, 2}, {{16, 16}, 2}, {{33}, 4}, {{20, 13}, 4}}) {
        const tpolyorder o = orderof(lengths, 4);
        SCOPED_TRACE(::testing::Message() << o.columns << " columns");
        EXPECT_EQ(planentrybytes(&o), entrybytes);
        EXPECT_EQ(planbytes(&o), planentries(&o) * entrybytes);
        EXPECT_TRUE(tpolykeepplan(&o));
        EXPECT_EQ(tpolycachebytes(), planbytes(&o));
        EXPECT_EQ(tpolyheldbytes(), planbytes(&o));
        tpolyfreecache();
    }
}

struct operand {
    std::vector<double> re, im;  // im empty: real
};

operand randomoperand(size_t count, bool complex, std::mt19937* rng) {
    std::uniform_real_distribution<double> value(-1, 1);
    operand x{std::vector<double>(count), {}};
    for (double& v : x.re) v = value(*rng);
    if (complex) {
        x.im.resize(count);
        for (double& v : x.im) v = value(*rng);
    }
    return x;
}

const double* imagof(const operand& x) {
    return x.im.empty() ? nullptr : x.im.data();
}

// h of hrows rows (re, then im when complex), by the cached or the
// row-by-row plan.
std::vector<double> product(const tpolyorder& o, const operand& f, int frows, const operand& g,
                            int grows, int hrows, bool cached) {
    const bool complex = !f.im.empty() || !g.im.empty();
    const size_t size = (size_t)hrows * o.columns;
    std::vector<double> h(complex ? 2 * size : size, -7.0);
    runok([&] {
        (cached ? tpolyproduct : tpolyproductuncached)(&o, f.re.data(), imagof(f), frows,
                                                       g.re.data(), imagof(g), grows, h.data(),
                                                       complex ? h.data() + size : nullptr, hrows);
    });
    return h;
}

// Row k of a column-major rows x cols matrix held as re then im.
std::vector<double> rowof(const std::vector<double>& h, int rows, int cols, int k) {
    std::vector<double> r;
    for (size_t part = 0; part < h.size() / ((size_t)rows * cols); ++part)
        for (int c = 0; c < cols; ++c) r.push_back(h[part * rows * cols + (size_t)c * rows + k]);
    return r;
}

operand onerow(const operand& x, int rows, int cols, int k) {
    operand r;
    for (int c = 0; c < cols; ++c) r.re.push_back(x.re[(size_t)c * rows + k]);
    for (int c = 0; c < cols && !x.im.empty(); ++c) r.im.push_back(x.im[(size_t)c * rows + k]);
    return r;
}

struct rowcase {
    lengthlist lengths;
    int D, frows, grows;
    bool fcomplex, gcomplex;
};

TEST_F(TpolymulEngineTest, SameDoublesFromEveryPlanAndForEveryRow) {
    const std::vector<rowcase> cases = {
        {{6}, 6, 3, 3, false, false},      {{2, 1}, 7, 4, 1, true, false},
        {{3, 0, 2}, 5, 1, 3, false, true}, {{1}, 20, 2, 2, true, true},
        {{4}, 1, 3, 3, true, true},        {{2, 2}, 4, 5, 5, false, false},
        {{2}, 16, 1, 3, false, false},     {{20, 13}, 4, 2, 1, false, true},
    };
    std::mt19937 rng(6);
    for (const rowcase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "D = " << c.D << ", " << c.lengths.size()
                                          << " sub-vectors, rows " << c.frows << " x " << c.grows);
        const tpolyorder o = orderof(c.lengths, c.D);
        const int hrows = c.frows == 1 ? c.grows : c.frows;
        const operand f = randomoperand((size_t)c.frows * o.columns, c.fcomplex, &rng);
        const operand g = randomoperand((size_t)c.grows * o.columns, c.gcomplex, &rng);
        const std::vector<double> h = product(o, f, c.frows, g, c.grows, hrows, true);
        EXPECT_EQ(product(o, f, c.frows, g, c.grows, hrows, true), h);
        EXPECT_EQ(product(o, f, c.frows, g, c.grows, hrows, false), h);
        for (int k = 0; k < hrows; ++k) {
            const operand fk = onerow(f, c.frows, o.columns, c.frows == 1 ? 0 : k);
            const operand gk = onerow(g, c.grows, o.columns, c.grows == 1 ? 0 : k);
            EXPECT_EQ(product(o, fk, 1, gk, 1, 1, true), rowof(h, hrows, o.columns, k))
                << "row " << k;
        }
    }
}

// At most TPOLY_CACHE_PLANS plans, the ones used longest ago dropped first;
// a plan beyond the byte bound is not kept.
TEST_F(TpolymulEngineTest, CacheKeepsTheRecentPlansWithinItsBounds) {
    const int orders = TPOLY_CACHE_PLANS + 4;
    int64_t expectbytes = 0;
    for (int n = 1; n <= orders; ++n) {
        const tpolyorder o = orderof({n}, 2);
        EXPECT_TRUE(tpolykeepplan(&o));
        if (n > orders - TPOLY_CACHE_PLANS) expectbytes += planbytes(&o);
    }
    for (int n = 1; n <= orders; ++n) {
        const tpolyorder o = orderof({n}, 2);
        EXPECT_EQ(tpolycached(&o), n > orders - TPOLY_CACHE_PLANS) << "n = " << n;
    }
    EXPECT_EQ(tpolycachebytes(), expectbytes);

    // Using the oldest makes the next one the first to go.
    const tpolyorder oldest = orderof({orders - TPOLY_CACHE_PLANS + 1}, 2);
    const tpolyorder next = orderof({orders - TPOLY_CACHE_PLANS + 2}, 2);
    EXPECT_TRUE(tpolykeepplan(&oldest));
    const tpolyorder fresh = orderof({3, 3}, 2);
    EXPECT_TRUE(tpolykeepplan(&fresh));
    EXPECT_TRUE(tpolycached(&oldest));
    EXPECT_FALSE(tpolycached(&next));

    const tpolyorder huge = orderof({8}, 14);
    ASSERT_GT(planbytes(&huge), TPOLY_CACHE_BYTES);
    const int64_t before = tpolycachebytes();
    EXPECT_FALSE(tpolykeepplan(&huge));
    EXPECT_EQ(tpolycachebytes(), before);
    EXPECT_LE(tpolycachebytes(), TPOLY_CACHE_BYTES);

    tpolyreleasecache();
    EXPECT_EQ(tpolycachebytes(), 0);
    EXPECT_FALSE(tpolycached(&fresh));
    tpolyfreecache();
    EXPECT_EQ(tpolyheldbytes(), 0);
}

// A dropped plan's block serves the next plan of its size, or one up to
// twice as small; the clear gives everything back.
TEST_F(TpolymulEngineTest, DroppedBlockServesTheNextPlan) {
    const tpolyorder big = orderof({6}, 8), half = orderof({5}, 9), tiny = orderof({2}, 2);
    const int64_t bigbytes = planbytes(&big), halfbytes = planbytes(&half);
    ASSERT_GE(2 * halfbytes, bigbytes);
    EXPECT_TRUE(tpolykeepplan(&big));
    EXPECT_EQ(tpolyheldbytes(), bigbytes);
    tpolyreleasecache();
    EXPECT_EQ(tpolycachebytes(), 0);
    EXPECT_EQ(tpolyheldbytes(), bigbytes);
    EXPECT_TRUE(tpolykeepplan(&half));
    EXPECT_EQ(tpolycachebytes(), halfbytes);
    EXPECT_EQ(tpolyheldbytes(), bigbytes);
    EXPECT_TRUE(tpolykeepplan(&tiny));  // a block of its own
    EXPECT_EQ(tpolyheldbytes(), bigbytes + planbytes(&tiny));
    tpolyreleasecache();
    EXPECT_EQ(tpolyheldbytes(), bigbytes);  // the larger block kept
    tpolyfreecache();
    EXPECT_EQ(tpolyheldbytes(), 0);
}

}  // namespace
