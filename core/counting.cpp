// Monomial counts and binomial coefficients.
//
// Every count is a binomial coefficient: degree d in n variables has
// C(n+d-1, d) monomials, degrees 0..D have C(n+D, n). Arguments are widened
// to 64 bits before any sum, so that no argument pair in int32 can overflow.
#include "counting.h"
#include <cstdio>
#include <numeric>
#include "hostapi.h"

int32_t ntrmtable[NTRMTABLE_DIM * NTRMTABLE_DIM];

// Capacity of the buffer that formats the counting message.
constexpr int COUNT_MSG_CAPACITY = 200;

// Largest magnitude a 32-bit result can have (that of INT32_MIN).
constexpr double COUNT_MAGNITUDE_LIMIT = 2147483648.0;

// Bound for the exact 64-bit coefficients; a degree-range count that fits in
// 32 bits never needs a larger term (see exactrangecount).
constexpr int64_t EXACT_LIMIT = INT64_C(1) << 62;

[[noreturn]] static void raisecounterror(int64_t n, int64_t d) {
    char msg[COUNT_MSG_CAPACITY];
    snprintf(msg, sizeof msg, "ERROR:  Called ntrm(%ld,%ld)", static_cast<long>(n),
             static_cast<long>(d));
    mexErrMsgTxt(msg);
    __builtin_unreachable();  // mexErrMsgTxt ends the call; not every host header says so
}

// For m >= 0 and 0 <= k <= m, the smaller of k and m - k: C(m, k) = C(m, m - k).
static int64_t symmetricfactors(int64_t m, int64_t k) {
    return k < m - k ? k : m - k;
}

// C(m, k) for m >= 0, 0 <= k <= m by the product formula, multiplying before
// dividing. After step i, x is C(m, i) exactly: with k <= m/2 the partial
// values rise monotonically, so every one stays at or below the final value;
// while it fits in 32 bits the products stay below 2^53 and are exact, and
// once x passes the 32-bit range the result cannot come back into it.
static double magnitudeformula(int64_t m, int64_t k) {
    double x = 1.0;
    for (int64_t i = 1; i <= k; ++i) {
        x = x * (double)(m - i + 1);
        x = x / (double)i;
        if (x > COUNT_MAGNITUDE_LIMIT) break;
    }
    return x;
}

// m(m-1)...(m-k+1)/k! for k >= 0 and any m, rounded to the nearest integer;
// COUNT_OUT_OF_RANGE when the value does not fit in 32 bits. For m < 0 the
// generalized coefficient is C(m, k) = (-1)^k C(k - m - 1, k), whose
// magnitude grows with k, so a huge k ends after a few factors too.
static int32_t productformula(int64_t m, int64_t k) {
    bool negative = false;
    if (m < 0) {
        negative = (k & 1) != 0;
        m = k - m - 1;
    }
    if (k > m) return 0;
    double x = magnitudeformula(m, symmetricfactors(m, k));
    if (x > COUNT_MAGNITUDE_LIMIT) return COUNT_OUT_OF_RANGE;
    int64_t r = (int64_t)(x + 0.5);
    if (negative) r = -r;
    if (r > INT32_MAX || r < INT32_MIN) return COUNT_OUT_OF_RANGE;
    return (int32_t)r;
}

static bool intable(int64_t n, int64_t d) {
    return n < NTRMTABLE_DIM && d < NTRMTABLE_DIM;
}

// ntrm with 64-bit arguments: the degree-range identity passes d1 + 1 as a
// number of variables, which can exceed int32.
static int32_t countmonomials(int64_t n, int64_t d) {
    if (n < 0) raisecounterror(n, d);
    if (d < 0) return 0;
    if (!intable(n, d)) return productformula(n + d - 1, d);
    if (n == 0) return d == 0 ? 1 : 0;
    int32_t* entry = &ntrmtable[n * NTRMTABLE_DIM + d];
    if (*entry == 0) *entry = productformula(n + d - 1, d);
    return *entry;
}

int32_t ntrm(int32_t n, int32_t d) {
    return countmonomials(n, d);
}

// C(m, k) exactly for 0 <= k <= m, or a value above EXACT_LIMIT when it is
// larger. C(m, i) = C(m, i-1) (m-i+1) / i; removing g = gcd(C(m, i-1), i)
// first leaves i/g coprime to C(m, i-1)/g, so i/g divides m-i+1.
static int64_t exactbinomial(int64_t m, int64_t k) {
    k = symmetricfactors(m, k);
    int64_t c = 1;
    for (int64_t i = 1; i <= k; ++i) {
        int64_t g = std::gcd(c, i);
        int64_t factor = (m - i + 1) / (i / g);
        c /= g;
        if (c > EXACT_LIMIT / factor) return EXACT_LIMIT + 1;
        c *= factor;
    }
    return c;
}

// Degrees d0..d1 (0 <= d0 < d1) in n >= 0 variables, exactly, for when the
// 32-bit count of degrees 0..d1 is out of range. The total is at least the
// count of degree d1 alone, C(n+d1-1, d1), and C(n+d1, n) is that times
// (n+d1)/n <= d1 + 1; so whenever the total fits in 32 bits, both terms stay
// below 2^62.
static int32_t exactrangecount(int64_t n, int64_t d0, int64_t d1) {
    int64_t upto = exactbinomial(n + d1, n);
    int64_t below = d0 == 0 ? 0 : exactbinomial(n + d0 - 1, n);
    if (upto > EXACT_LIMIT) return COUNT_OUT_OF_RANGE;
    int64_t total = upto - below;
    return total > INT32_MAX ? COUNT_OUT_OF_RANGE : (int32_t)total;
}

// Degrees 0..d1 minus degrees 0..d0-1, each as ntrm(D + 1, n) = C(n + D, n).
// The subtracted term is taken first, so that a negative d0 raises with d0.
int32_t ntrmsum(int32_t n, int32_t d0, int32_t d1) {
    if (d1 < d0) return 0;
    if (d1 == d0) return ntrm(n, d0);
    int32_t below = d0 == 0 ? 0 : countmonomials(d0, n);
    int32_t upto = countmonomials((int64_t)d1 + 1, n);
    if (upto == COUNT_OUT_OF_RANGE) return exactrangecount(n, d0, d1);
    return upto - below;
}

// For 0 <= k <= n + 1, C(n, k) = ntrm(n - k + 1, k), a cached count.
int32_t choose(int32_t n, int32_t k) {
    if (k < 0) return 0;
    if ((int64_t)k <= (int64_t)n + 1) return countmonomials((int64_t)n - k + 1, k);
    if (k == 0) return 1;
    return productformula(n, k);
}

int32_t computechoose(int32_t n, int32_t k) {
    if (k < 0) return 0;
    if (k == 0) return 1;
    return productformula(n, k);
}

bool samesize(int32_t rows, int32_t cols, int32_t exprows, int32_t expcols) {
    if (rows != 0) return rows == exprows && cols == expcols;
    return exprows == 0 || expcols == 0;
}
