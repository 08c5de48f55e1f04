// ntrm(n, d) through its mexFunction: values, the checking switch, messages.
#include <cmath>
#include "thgtest.h"

namespace {

class NtrmTest : public ThTest {};

// Asks for one output and checks that it is a real 1x1, so a comparison of the value also pins the
// shape. EXPECT does not stop the test: a wrong shape is reported and the element is still read.
double ntrmcall(const std::vector<mxArray*>& in) {
    std::vector<mxArray*> out = callok(mexFunction, 1, in);
    EXPECT_EQ(mxGetM(out[0]), 1u);
    EXPECT_EQ(mxGetN(out[0]), 1u);
    EXPECT_EQ(mxGetPi(out[0]), nullptr);
    return mxGetPr(out[0])[0];
}

TEST_F(NtrmTest, ValuesWithAndWithoutChecking) {
    // Expected values are C(s + d - 1, d), the monomials of degree d in s variables, with s the
    // sum of n: {2, 3} and d = 2 give C(6, 2) = 15. Fractions are cut toward zero, for n element
    // by element: {1.5, 1.5} sums to 2, not 3, and -0.5 counts as 0. {49} with d = 9 would be
    // 8996462475, beyond 32 bits, and -2147483648 is expected instead.
    struct {
        std::vector<double> n;
        double d;
        double expected;
    } cases[] = {{{2, 3}, 2, 15},   {{3}, 2.9, 6},      {{1.5, 1.5}, 1, 2}, {{1, -0.5}, 1, 1},
                 {{}, 0, 1},        {{}, 2, 0},         {{7}, 49, 28989675},
                 {{49}, 9, -2147483648.0},              {{1}, 2000, 1}, {{3}, -1, 0}};
    // Unset, empty, zero and non-zero: the values must not depend on the switch.
    mxArray* flags[] = {nullptr, thempty(), thscalar(0), thscalar(1)};
    for (mxArray* flag : flags) {
        if (flag) thsetglobal(flag); else thunsetglobal();
        for (const auto& c : cases) {
            // The 1x0 n has to pass as a vector when checking is on.
            mxArray* n = c.n.empty() ? thempty(1, 0) : throwvec(c.n);
            EXPECT_EQ(ntrmcall({n, thscalar(c.d)}), c.expected) << c.d;
        }
    }
}

TEST_F(NtrmTest, CheckingOffReadsAnyClassByValue) {
    thsetglobal(thscalar(0));
    EXPECT_EQ(ntrmcall({thmat(2, 2, {1, 1, 1, 0}), thscalar(2)}), 6);  // all four summed
    EXPECT_EQ(ntrmcall({thchar(std::string(1, '\3')), thscalar(2)}), 6);
    EXPECT_EQ(ntrmcall({thint32(1, 1, {3}), thsingle(1, 1, {2})}), 6);
    EXPECT_EQ(ntrmcall({thscalar(3), thlogical(1, 1, {1})}), 3);
    EXPECT_EQ(ntrmcall({thcomplexcol({3}, {5}), thscalar(2)}), 6);  // real part
    EXPECT_EQ(ntrmcall({thscalar(3), throwvec({2, 9})}), 6);      // first element of d
}

TEST_F(NtrmTest, CheckingOffStillRefusesWhatCannotBeRead) {
    thunsetglobal();
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3)}), "ERROR: ntrm requires 2 inputs.");
    EXPECT_EQ(callerror(mexFunction, 1, {}), "ERROR: ntrm requires 2 inputs.");
    // An empty d has no first element to read, so it is refused even with checking off.
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(3), thempty()}),
              "ERROR: In ntrm(n,d), d must be a scalar.");
    EXPECT_EQ(callerror(mexFunction, 1, {thsparse(1, 1, {3}), thscalar(2)}),
              "ERROR: Arguments of ntrm must not be sparse.");
    EXPECT_EQ(callerror(mexFunction, 1, {thscalar(-1), thscalar(2)}), "ERROR:  Called ntrm(-1,2)");
    // Extra outputs and inputs are not checked with the switch off.
    EXPECT_EQ(mxGetPr(callok(mexFunction, 2, {thscalar(3), thscalar(2), thchar("x")})[0])[0], 6);
}

TEST_F(NtrmTest, MessagesInCheckOrder) {
    // NaN has to count as switched on, or the output count and class checks below would not run.
    thsetglobal(thscalar(NAN));
    // Several rows break more than one rule, so the message shows which check comes first: a
    // complex n beside an int32 d is reported as not double, before realness is looked at.
    struct {
        int nlhs;
        std::vector<mxArray*> in;
        const char* msg;
    } cases[] = {
        {1, {thscalar(3)}, "ERROR: ntrm requires 2 inputs."},
        {2, {thchar("a")}, "ERROR: ntrm requires 2 inputs."},
        {2, {thchar("a"), thscalar(1)}, "ERROR: ntrm has only 1 output."},
        {1, {thsparse(1, 1, {1}), thchar("a")}, "ERROR: Arguments of ntrm must not be sparse."},
        {1, {thscalar(1), thchar("a")}, "ERROR: Arguments of ntrm must be numeric."},
        {1, {thint32(1, 1, {3}), thscalar(2)}, "ERROR: Arguments of ntrm must be double."},
        {1, {thcomplexcol({3}, {1}), thint32(1, 1, {2})}, "ERROR: Arguments of ntrm must be double."},
        {1, {thcomplexcol({3}, {1}), thscalar(2)}, "ERROR: Arguments of ntrm must be real."},
        {1, {thmat(2, 2, {1, 1, 1, 1}), throwvec({1, 2})}, "ERROR: In ntrm(n,d), n must be a vector."},
        {1, {thscalar(3), throwvec({1, 2})}, "ERROR: In ntrm(n,d), d must be a scalar."},
        {1, {thscalar(-1), thscalar(2)}, "ERROR:  Called ntrm(-1,2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
    EXPECT_EQ(ntrmcall({thcolvec({1, 2}), thscalar(2)}), 6);  // a column vector is a vector
}

}  // namespace
