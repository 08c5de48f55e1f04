// ntrmsum(n, d) and ntrmsum(n, d0, d1) through the mexFunction.
#include "thgtest.h"

namespace {

class NtrmsumTest : public ThTest {};

double ntrmsumcall(const std::vector<mxArray*>& in) {
    std::vector<mxArray*> out = callok(mexFunction, 1, in);
    return mxGetPr(out[0])[0];
}

// The result is the sum of ntrm(n, d) for d from d0 to d1: n = 3 over 0..2 gives 1 + 3 + 6 = 10. A
// scalar d is a range of one degree, and {2, 0}, with d0 above d1, is an empty range that gives 0.
TEST_F(NtrmsumTest, Values) {
    mxArray* flags[] = {nullptr, thscalar(1)};
    for (mxArray* flag : flags) {
        if (flag) thsetglobal(flag); else thunsetglobal();
        EXPECT_EQ(ntrmsumcall({thscalar(3), throwvec({0, 2})}), 10);
        EXPECT_EQ(ntrmsumcall({thscalar(3), thscalar(2)}), 6);
        EXPECT_EQ(ntrmsumcall({thscalar(3), thscalar(0), thscalar(2)}), 10);
        EXPECT_EQ(ntrmsumcall({thscalar(3), throwvec({2, 0})}), 0);
        EXPECT_EQ(ntrmsumcall({throwvec({1, 2}), thscalar(1), thscalar(1)}), 3);
        EXPECT_EQ(ntrmsumcall({thscalar(3), thscalar(-2), thscalar(-2)}), 0);
        // The answer 65536 + 65537 is small, but the count of all degrees from 0 to 65536 is 65538
        // * 65537 / 2 = 2147581953, above the 32-bit limit of 2147483647. The case covers a range
        // whose running total does not fit although its sum does.
        EXPECT_EQ(ntrmsumcall({thscalar(2), throwvec({65535, 65536})}), 131073);
        EXPECT_EQ(ntrmsumcall({thscalar(6), throwvec({0, 8})}), 3003);
        // The message has d0 = -1 first and the variable count 3 second, which agrees with
        // counting the degrees below d0 as ntrm(d0, n). The range -2..-2 above gives 0 instead of
        // an error.
        EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), throwvec({-1, 2})}),
                  "ERROR:  Called ntrm(-1,3)");
    }
}

TEST_F(NtrmsumTest, CheckingOffRefusesWhatCannotBeRead) {
    // An empty switch leaves checking off, so the four-input call below is accepted.
    thsetglobal(thempty());
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3)}), "ERROR: ntrmsum requires 2 or 3 inputs.");
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), thempty(1, 0)}),
              "ERROR: In ntrmsum(n,d0,d1), d must be 1x1 or 1x2.");
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), thempty(), thscalar(2)}),
              "ERROR: In ntrmsum(n,d0,d1), d0 must be a scalar.");
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), thscalar(0), thempty()}),
              "ERROR: In ntrmsum(n,d0,d1), d1 must be a scalar.");
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), thscalar(0), thsparse(1, 1, {2})}),
              "ERROR: Arguments of ntrmsum must not be sparse.");
    // Four inputs take the two-input form.
    EXPECT_EQ(ntrmsumcall({thscalar(3), throwvec({0, 2}), thchar("x"), thchar("y")}), 10);
    // d1 of a 2x3 d is its element at linear position columns - 1 = 2
    // (column-major 0, 5, 1, 9, 7, 9), read by value from any class.
    EXPECT_EQ(ntrmsumcall({thint32(1, 1, {3}), thmat(2, 3, {0, 1, 7, 5, 9, 9})}), 4);
}

TEST_F(NtrmsumTest, MessagesWithCheckingOn) {
    thsetglobal(thscalar(1));
    // Shape matters as well as length: a 2x1 d is refused although a 1x2 d is valid, and that same
    // row is refused as d0 once a third input is present.
    struct {
        int nlhs;
        std::vector<mxArray*> in;
        const char* msg;
    } cases[] = {
        {1, {thscalar(3)}, "ERROR: ntrmsum requires 2 or 3 inputs."},
        {1, {thscalar(3), thscalar(1), thscalar(1), thscalar(1)}, "ERROR: ntrmsum requires 2 or 3 inputs."},
        {2, {thscalar(3), thscalar(1)}, "ERROR: ntrmsum has only 1 output."},
        {1, {thscalar(3), thscalar(1), thchar("a")}, "ERROR: Arguments of ntrmsum must be numeric."},
        {1, {thscalar(3), thcomplexcol({1}, {1})}, "ERROR: Arguments of ntrmsum must be real."},
        {1, {thmat(2, 2, {1, 1, 1, 1}), thscalar(1)},
         "ERROR: In ntrmsum(n,d) or ntrmsum(n,d0,d1), n must be a vector."},
        {1, {thscalar(3), throwvec({0, 1, 2})}, "ERROR: In ntrmsum(n,d0,d1), d must be 1x1 or 1x2."},
        {1, {thscalar(3), thcolvec({0, 1})}, "ERROR: In ntrmsum(n,d0,d1), d must be 1x1 or 1x2."},
        {1, {thscalar(3), throwvec({0, 1}), thscalar(2)}, "ERROR: In ntrmsum(n,d0,d1), d0 must be a scalar."},
        {1, {thscalar(3), thscalar(0), throwvec({1, 2})}, "ERROR: In ntrmsum(n,d0,d1), d1 must be a scalar."},
    };
    for (const auto& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
}

}  // namespace
