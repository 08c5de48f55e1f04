// Monomial counts, binomial coefficients and the count cache, checked
// against exact coefficients built by Pascal's rule.
#include <cstdint>
#include <cstring>
#include <vector>
#include "counting.h"
#include "thgtest.h"

namespace {

// The largest row asked for is 127, by refntrm(64, 64), which reads C(127, 64). Raising the loop
// bounds of a test needs enough rows here, because nothing checks the index.
constexpr int32_t REF_ROWS = 130;
constexpr uint64_t REF_SATURATED = UINT64_MAX;

// C(m, k) for 0 <= m < REF_ROWS by Pascal's rule, saturating (far above int32).
const std::vector<std::vector<uint64_t>>& pascal() {
    // Built once, on the first call. Entries above the diagonal stay 0, and the rule relies on
    // that: for k == m it adds t[m - 1][m], which must be 0 to give C(m, m) = 1.
    static std::vector<std::vector<uint64_t>> rows = [] {
        std::vector<std::vector<uint64_t>> t(REF_ROWS, std::vector<uint64_t>(REF_ROWS, 0));
        for (int32_t m = 0; m < REF_ROWS; ++m) {
            t[m][0] = 1;
            for (int32_t k = 1; k <= m; ++k) {
                uint64_t a = t[m - 1][k - 1], b = t[m - 1][k];
                // The test is written as a subtraction so that it cannot wrap itself. Once an
                // entry saturates, sums built on it stay saturated, so a huge coefficient never
                // comes back as a small one.
                t[m][k] = (a > REF_SATURATED - b) ? REF_SATURATED : a + b;
            }
        }
        return t;
    }();
    return rows;
}

// The 32-bit value the routines must return for an exact coefficient c.
int32_t as32(uint64_t c) {
    return c > INT32_MAX ? COUNT_OUT_OF_RANGE : (int32_t)c;
}
// The signed overload serves the coefficients of negative upper indexes. INT32_MIN itself counts
// as in range, which the case choose(-2, INT32_MAX) depends on.
int32_t as32(int64_t c) {
    return (c > INT32_MAX || c < INT32_MIN) ? COUNT_OUT_OF_RANGE : (int32_t)c;
}

int32_t refbinom(int32_t m, int32_t k) {
    // This must come before the lookup, since a negative k would index outside the row.
    if (k < 0 || k > m) return 0;
    return as32(pascal()[m][k]);
}

int32_t refntrm(int32_t n, int32_t d) {
    if (d < 0) return 0;
    // Without variables only the constant monomial exists. The case is split off because n + d - 1
    // would be -1 for n = d = 0. Otherwise n = 3, d = 2 gives C(4, 2) = 6.
    if (n == 0) return d == 0 ? 1 : 0;
    return refbinom(n + d - 1, d);
}

// Sum of the per-degree counts (all below 2^64 here, since n, d < 65).
int32_t refntrmsum(int32_t n, int32_t d0, int32_t d1) {
    uint64_t s = 0;
    // Negative degrees add nothing and would be invalid indexes, so the sum starts at 0. An
    // inverted range skips the loop and gives 0. For n = 3 and degrees 0 to 2 the sum is 1 + 3 + 6
    // = 10.
    for (int32_t d = d0 < 0 ? 0 : d0; d <= d1; ++d) {
        if (n == 0) {
            s += d == 0 ? 1 : 0;
        } else {
            s += pascal()[n + d - 1][d];
        }
    }
    return as32(s);
}

// Returns a copy, so a later change of the live table shows up in a comparison.
std::vector<int32_t> tablecopy() {
    return std::vector<int32_t>(ntrmtable, ntrmtable + NTRMTABLE_DIM * NTRMTABLE_DIM);
}

// a and b are the two arguments in call order: (n, d) for ntrm, (m, k) for choose.
struct Case3 {
    int32_t a, b, want;
};
struct Case4 {
    int32_t a, b, c, want;
};

}  // namespace

TEST(Counting, NtrmMatchesPascalInsideAndBeyondTheCache) {
    runok([] {
        for (int32_t n = 0; n <= 64; ++n)
            for (int32_t d = -2; d <= 64; ++d)
                EXPECT_EQ(ntrm(n, d), refntrm(n, d)) << "ntrm(" << n << "," << d << ")";
    });
}

TEST(Counting, NtrmNamedCases) {
    // The last two cases lie on either side of the limit: (10, 40) is C(49, 9) = 2054455634, just
    // under 2^31, while (49, 9) is C(57, 9), far above it.
    const Case3 cases[] = {
        {0, 0, 1},
        {0, 3, 0},
        {3, 0, 1},
        {3, 2, 6},
        {2, 5, 6},
        {50, 1, 50},
        {1, 100, 1},
        {3, -1, 0},
        {7, 49, 28989675},
        {9, 47, 1217566350},
        {49, 9, COUNT_OUT_OF_RANGE},
        {10, 40, 2054455634},
    };
    runok([&] {
        for (const Case3& c : cases) EXPECT_EQ(ntrm(c.a, c.b), c.want) << c.a << "," << c.b;
    });
}

// Counts with many factors or arguments near the int32 limits: exact when
// they fit, the out-of-range value otherwise, and quick for any degree.
TEST(Counting, NtrmLargeArguments) {
    const int32_t big = INT32_MAX;
    // With two variables the count is d + 1, so d = INT32_MAX - 1 is the last degree that fits.
    // For n = d = INT32_MAX even the upper index n + d - 1 exceeds int32, so it cannot be formed
    // in 32 bits.
    const Case3 cases[] = {
        {1, 2000, 1},
        {1, big, 1},
        {2, 2000, 2001},
        {2, big - 1, big},
        {2, big, COUNT_OUT_OF_RANGE},
        {3, 65533, 2147385345},  // C(65535, 2)
        {65535, 2, 2147450880},  // C(65536, 2)
        {65536, 2, COUNT_OUT_OF_RANGE},
        {big, 0, 1},
        {big, 1, big},
        {big, 2, COUNT_OUT_OF_RANGE},
        {big, big, COUNT_OUT_OF_RANGE},
        {1000, 1000, COUNT_OUT_OF_RANGE},
        {35, 35, COUNT_OUT_OF_RANGE},
        {0, big, 0},
    };
    runok([&] {
        for (const Case3& c : cases) EXPECT_EQ(ntrm(c.a, c.b), c.want) << c.a << "," << c.b;
    });
}

// The sum's messages show ntrm called with swapped arguments: ntrm(d0, n) = C(n + d0 - 1, n)
// counts the degrees 0 to d0 - 1, the part to subtract. A negative d0 therefore appears as the
// variable count. When d0 == d1 the call is plain ntrm(n, d0), as in the last line.
TEST(Counting, NegativeVariableCountRaises) {
    EXPECT_EQ(runerror([] { ntrm(-1, 2); }), "ERROR:  Called ntrm(-1,2)");
    // A negative n raises even when d is negative too, although a negative degree alone gives 0.
    EXPECT_EQ(runerror([] { ntrm(INT32_MIN, -7); }), "ERROR:  Called ntrm(-2147483648,-7)");
    EXPECT_EQ(runerror([] { ntrmsum(3, -1, 2); }), "ERROR:  Called ntrm(-1,3)");
    EXPECT_EQ(runerror([] { ntrmsum(3, -5, -3); }), "ERROR:  Called ntrm(-5,3)");
    EXPECT_EQ(runerror([] { ntrmsum(-1, 2, 2); }), "ERROR:  Called ntrm(-1,2)");
}

TEST(Counting, CacheStoresOnlyInsideItsBounds) {
    runok([] {
        EXPECT_EQ(ntrm(3, 2), 6);
        // The slot is n * NTRMTABLE_DIM + d, here 3 * 50 + 2.
        EXPECT_EQ(ntrmtable[152], 6);

        // A stored entry is what every later request returns.
        ntrmtable[152] = 77;
        EXPECT_EQ(ntrm(3, 2), 77);
        // The table outlives this test, so the true value goes back before anything else asks for
        // ntrm(3, 2).
        ntrmtable[152] = 6;

        // The out-of-range value is cached like any other result, so it is not worked out again.
        EXPECT_EQ(ntrm(49, 9), COUNT_OUT_OF_RANGE);
        EXPECT_EQ(ntrmtable[49 * NTRMTABLE_DIM + 9], COUNT_OUT_OF_RANGE);
        EXPECT_EQ(ntrm(49, 49), COUNT_OUT_OF_RANGE);

        // Nothing below may write to the table. Without the check on d, ntrm(1, 100) would land on
        // 1 * 50 + 100 = 150, the slot of ntrm(3, 0), and ntrm(50, 1) would land past the end.
        std::vector<int32_t> before = tablecopy();
        ntrm(50, 1);
        ntrm(1, 100);
        ntrm(0, 0);
        ntrm(0, 3);
        ntrm(60, 60);
        computechoose(5, 2);
        EXPECT_EQ(tablecopy(), before);
        // Results for n = 0 are not stored: ntrm(0, 0) is 1, yet its slot stays 0.
        for (int32_t d = 0; d < NTRMTABLE_DIM; ++d) EXPECT_EQ(ntrmtable[d], 0) << "row 0, " << d;
    });
}

TEST(Counting, NtrmsumMatchesSumOfDegrees) {
    runok([] {
        // d1 starts two below d0 to cover inverted ranges, which must give 0 and not a negative
        // difference of two counts.
        for (int32_t n = 0; n <= 40; ++n)
            for (int32_t d0 = 0; d0 <= 24; ++d0)
                for (int32_t d1 = d0 - 2; d1 <= 24; ++d1)
                    EXPECT_EQ(ntrmsum(n, d0, d1), refntrmsum(n, d0, d1))
                        << "ntrmsum(" << n << "," << d0 << "," << d1 << ")";
    });
}

TEST(Counting, NtrmsumNamedAndLargeCases) {
    const int32_t big = INT32_MAX;
    // Degrees 0 to d in n variables sum to C(n + d, n). So for n = 3, d = 2342 is the last that
    // fits: one degree more adds C(2345, 2) = 2748340 and passes 2^31 - 1.
    const Case4 cases[] = {
        {3, 0, 2, 10},
        {3, 1, 2, 9},
        {3, 2, 2, 6},
        {3, 3, 2, 0},
        {0, 0, 0, 1},
        {0, 0, 2, 1},
        {0, 1, 2, 0},
        {3, -2, -2, 0},
        {-1, 0, 2, 0},
        // degrees 0..d1 out of range, the range itself in range
        {2, 65535, 65536, 65536 + 65537},
        {1, 1, big, big},
        {1, 0, big, COUNT_OUT_OF_RANGE},
        {0, 0, big, 1},
        {2, 0, 65534, 2147450880},  // C(65536, 2)
        {2, 0, 65535, COUNT_OUT_OF_RANGE},
        {big - 1, 0, 1, big},
        {big, 0, 1, COUNT_OUT_OF_RANGE},
        {big, 1, 2, COUNT_OUT_OF_RANGE},
        {3, 2400, 2401, 2883601 + 2886003},  // C(2402, 2) + C(2403, 2)
        {3, 0, 2342, 2146453540},            // C(2345, 3)
        {3, 0, 2343, COUNT_OUT_OF_RANGE},
    };
    runok([&] {
        for (const Case4& c : cases)
            EXPECT_EQ(ntrmsum(c.a, c.b, c.c), c.want) << c.a << "," << c.b << "," << c.c;
    });
}

TEST(Counting, ChooseMatchesPascal) {
    runok([] {
        // k runs from below 0 to above m, where both functions must return 0.
        for (int32_t m = 0; m <= 64; ++m)
            for (int32_t k = -2; k <= 66; ++k) {
                EXPECT_EQ(choose(m, k), refbinom(m, k)) << "choose(" << m << "," << k << ")";
                EXPECT_EQ(computechoose(m, k), refbinom(m, k))
                    << "computechoose(" << m << "," << k << ")";
            }
    });
}

// Pascal's rule run towards negative upper indexes: C(m-1, k) = C(m, k) - C(m-1, k-1).
TEST(Counting, ChooseOfNegativeUpperIndexFollowsPascalsRule) {
    // The largest magnitude reached is C(39, 20), about 6.9e10, so int64 holds each row exactly.
    constexpr int32_t depth = 20;
    std::vector<int64_t> row(depth + 1, 0);  // C(0, k)
    row[0] = 1;
    runok([&] {
        for (int32_t m = -1; m >= -depth; --m) {
            std::vector<int64_t> next(depth + 1, 0);
            next[0] = 1;
            // k must ascend, since each entry uses the one just written. From row 0 (1, 0, 0, ...)
            // this gives 1, -1, 1, ... for m = -1, then 1, -2, 3, -4 for m = -2.
            for (int32_t k = 1; k <= depth; ++k) next[k] = row[k] - next[k - 1];
            for (int32_t k = 0; k <= depth; ++k) {
                EXPECT_EQ(choose(m, k), as32(next[k])) << "choose(" << m << "," << k << ")";
                EXPECT_EQ(computechoose(m, k), as32(next[k]))
                    << "computechoose(" << m << "," << k << ")";
            }
            row = next;
        }
    });
}

TEST(Counting, ChooseNamedAndLargeCases) {
    const int32_t big = INT32_MAX;
    // For a negative upper index, C(-a, k) = (-1)^k C(a + k - 1, k). So (-3, 65534) is +C(65536,
    // 2), which fits, and (-3, 65535) is -C(65537, 2), which does not.
    const Case3 cases[] = {
        {5, 2, 10},
        {5, 5, 1},
        {5, 6, 0},
        {5, 7, 0},
        {5, -1, 0},
        {-1, 0, 1},
        {-2, 0, 1},
        {-2, 3, -4},
        {2000, 1998, 1999000},
        {2000, 2, 1999000},
        {2000, 1000, COUNT_OUT_OF_RANGE},
        {big, 0, 1},
        {big, 1, big},
        {big, big - 1, big},
        {big, big, 1},
        {big, 2, COUNT_OUT_OF_RANGE},
        {-1, big, -1},
        {-1, big - 1, 1},
        {-2, 30, 31},
        {-2, big - 1, big},
        {-2, big, INT32_MIN},  // -C(2^31, 1), which fits exactly
        {-3, big, COUNT_OUT_OF_RANGE},
        {-3, 65534, 2147450880},  // C(65536, 2)
        {-3, 65535, COUNT_OUT_OF_RANGE},
        {-65535, 2, 2147450880},
        {-65536, 2, COUNT_OUT_OF_RANGE},
        {INT32_MIN, 1, INT32_MIN},
        {INT32_MIN, 2, COUNT_OUT_OF_RANGE},
        {0, big, 0},
    };
    runok([&] {
        for (const Case3& c : cases) {
            EXPECT_EQ(choose(c.a, c.b), c.want) << "choose(" << c.a << "," << c.b << ")";
            EXPECT_EQ(computechoose(c.a, c.b), c.want)
                << "computechoose(" << c.a << "," << c.b << ")";
        }
    });
}

TEST(Counting, Samesize) {
    struct Case {
        int32_t rows, cols, exprows, expcols;
        bool want;
    };
    // Emptiness is not symmetric: a 0 x 5 array matches an expected 0 x 3 or 2 x 0, but a 3 x 0
    // array does not match an expected 0 x 0.
    const Case cases[] = {
        {0, 5, 0, 3, true},  {0, 5, 2, 0, true},  {0, 5, 2, 3, false},
        {2, 0, 2, 0, true},  {3, 0, 0, 0, false}, {2, 3, 2, 3, true},
        {2, 3, 3, 2, false}, {2, 3, 2, 4, false}, {0, 0, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samesize(c.rows, c.cols, c.exprows, c.expcols), c.want)
            << c.rows << "," << c.cols << "," << c.exprows << "," << c.expcols;
}
