// binom(n, k) through the mexFunction: it always checks.
#include "thgtest.h"

namespace {

// Calls binom with pairs of scalars and compares the result exactly, then gives it bad arguments
// and compares the full error text.
class BinomTest : public ThTest {};

TEST_F(BinomTest, Values) {
    struct {
        // Fractions are cut off, so 2.7 over 1 gives 2, and a negative n is allowed: -2 over 3 is
        // (-2)(-3)(-4)/6 = -4. Results beyond 32 bits become -2147483648, as 34 over 17 =
        // 2333606220 does.
        double n, k, expected;
    } cases[] = {{5, 2, 10},     {5, 7, 0},    {-2, 3, -4},   {2.7, 1, 2},  {5, -1, 0},
                 {5, 5, 1},      {-1, 0, 1},   {0, 0, 1},     {40, 20, -2147483648.0},
                 {2000, 1998, 1999000},        {34, 17, -2147483648.0}};
    for (const auto& c : cases) {
        std::vector<mxArray*> out = callok(mexFunction, 1, {thscalar(c.n), thscalar(c.k)});
        EXPECT_EQ(mxGetPr(out[0])[0], c.expected) << c.n << " over " << c.k;
    }
    callok(mexFunction, 0, {thscalar(5), thscalar(2)});
}

TEST_F(BinomTest, MessagesInCheckOrder) {
    thsetglobal(thscalar(0));  // the switch does not concern binom
    struct {
        int nlhs;
        std::vector<mxArray*> in;
        // Some rows break several rules at once, and the message shows which check comes first: a
        // char with a sparse argument reports "numeric", not "sparse".
        const char* msg;
    } cases[] = {
        {1, {thscalar(5)}, "ERROR: binom requires 2 inputs."},
        {2, {thchar("a"), thscalar(1)}, "ERROR: binom has only 1 output."},
        {1, {thchar("a"), thsparse(1, 1, {1})}, "ERROR: Arguments of binom must be numeric."},
        {1, {thscalar(1), thsparse(1, 1, {1})}, "ERROR: Arguments of binom must not be sparse."},
        {1, {thlogical(1, 1, {1}), thscalar(1)}, "ERROR: Arguments of binom must be double."},
        {1, {thcomplexcol({5}, {1}), thscalar(2)}, "ERROR: Arguments of binom must be real."},
        {1, {throwvec({1, 2}), throwvec({1, 2})}, "ERROR: In binom(n,k), n must be a scalar."},
        {1, {thscalar(1), thempty()}, "ERROR: In binom(n,k), k must be a scalar."},
    };
    for (const auto& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
}

}  // namespace
