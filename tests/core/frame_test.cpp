// The gateway frame: integer conversion, integer sums, degree ranges and the
// shared checks with their messages and their fixed order.
#include <cmath>
#include "frame.h"
#include "mapgateway.h"
#include "thgtest.h"

namespace {

// The numbers are the fewest inputs, the most inputs and the most outputs, as the count messages
// below show.
const gwinfo DEMO = {"demo", "demo(f,nf,df)", 3, 3, 2};

class FrameTest : public ThTest {};

TEST_F(FrameTest, IntegerConversionTruncatesTowardZero) {
    // The limits apply to the truncated value, so 2147483647.9 still converts while 2147483648.0
    // does not. NaN and infinities need their own answer because casting them to an integer is
    // undefined in C++.
    struct {
        double x;
        int32_t expected;
    } cases[] = {{2.9, 2},
                 {-0.5, 0},
                 {-1.5, -1},
                 {0, 0},
                 {2147483647.0, 2147483647},
                 {2147483647.9, 2147483647},
                 {-2147483648.0, INT32_MIN},
                 {2147483648.0, INTCONV_INVALID},
                 {-2147483649.5, INTCONV_INVALID},
                 {NAN, INTCONV_INVALID},
                 {INFINITY, INTCONV_INVALID},
                 {-INFINITY, INTCONV_INVALID}};
    for (const auto& c : cases) EXPECT_EQ(intconv(c.x), c.expected) << c.x;
}

TEST_F(FrameTest, IntegerSumsConvertAfterEveryStep) {
    const double halves[] = {1.5, 1.5};
    // The running total is cut to an integer after each addition: 0 + 1.5 gives 1, then 1 + 1.5 =
    // 2.5 gives 2, not the 3 of an exact sum.
    EXPECT_EQ(intsum(halves, 2), 2);
    const double mixed[] = {1, -0.5};
    EXPECT_EQ(intsum(mixed, 2), 0);         // 1 - 0.5 truncates to 0
    EXPECT_EQ(intsumreverse(mixed, 2), 1);  // -0.5 truncates to 0, then 1
    EXPECT_EQ(intsum(mixed, 0), 0);
}

TEST_F(FrameTest, ColumnSumProductCountsComponents) {
    // Read by columns, the sums are 2 + 1 + 1 = 4 and 3 + 0 + 0 = 3, hence 4 for one column and 12
    // for two. No rows make a sum of 0, while no columns leave the empty product 1.
    const double nf[] = {2, 1, 1, 3, 0, 0};  // [2 3; 1 0; 1 0]: 4 components
    EXPECT_EQ(columnsumproduct(nf, 3, 1), 4);
    EXPECT_EQ(columnsumproduct(nf, 3, 2), 12);
    EXPECT_EQ(columnsumproduct(nf, 0, 2), 0);
    EXPECT_EQ(columnsumproduct(nf, 3, 0), 1);
    // Two factors give 4e18, still below 2^62 (about 4.6e18). The third would overflow int64, so
    // the product is held at 2^62, and a later negative factor still turns its sign.
    const double huge[] = {2e9, 2e9, 2e9, -1};
    EXPECT_EQ(columnsumproduct(huge, 1, 3), int64_t{1} << 62);
    EXPECT_EQ(columnsumproduct(huge, 1, 4), -(int64_t{1} << 62));
}

TEST_F(FrameTest, DegreeRangeTakesFirstAndLastElement) {
    // The start value -7 is none of the expected results, so an output left unset would fail the
    // test.
    int32_t d0 = -7, d1 = -7;
    runok([&] { readdegrange(throwvec({3}), &d0, &d1); });
    EXPECT_EQ(d0, 3);
    EXPECT_EQ(d1, 3);
    // Both ends go through the truncating conversion: -0.5 becomes 0 and so passes as a degree,
    // and 2.7 becomes 2.
    runok([&] { readdegrange(throwvec({-0.5, 2.7}), &d0, &d1); });
    EXPECT_EQ(d0, 0);
    EXPECT_EQ(d1, 2);
}

TEST_F(FrameTest, DegreeShapeAcceptsOneOrTwoColumnsOfOneRow) {
    const char* msg = "ERROR: In demo(f,nf,df), df must be 1x1 or 1x2.";
    EXPECT_EQ(runerror([] { checkdegshape(&DEMO, throwvec({1, 2, 3}), "df"); }), msg);
    EXPECT_EQ(runerror([] { checkdegshape(&DEMO, thcolvec({1, 2}), "df"); }), msg);
    // A 1 x 0 array has the right row count but no first or last element for readdegrange to read,
    // so the shape check has to refuse it.
    EXPECT_EQ(runerror([] { checkdegshape(&DEMO, thempty(1, 0), "df"); }), msg);
    runok([] { checkdegshape(&DEMO, throwvec({1, 2}), "df"); });
}

TEST_F(FrameTest, DegreeOrderRejectsNegativeAndInvertedRanges) {
    // checkdegorder takes the whole message from its caller instead of building it from a gwinfo.
    const char* msg = "ERROR: In demo(f,nf,[df0 df1]), must have 0 <= df0 <= df1.";
    EXPECT_EQ(runerror([&] { checkdegorder(2, 1, msg); }), msg);
    EXPECT_EQ(runerror([&] { checkdegorder(-1, 3, msg); }), msg);
    EXPECT_EQ(runerror([&] { checkdegorder(INTCONV_INVALID, 2, msg); }), msg);  // [NaN 2]
    runok([&] { checkdegorder(0, 0, msg); });
}

TEST_F(FrameTest, CommonChecksRunInOrder) {
    // Wrong input count wins over an excess output and a bad type.
    EXPECT_EQ(runerror([] {
                  // The array holds one element, matching the count of 1 passed in. The input
                  // count must be checked before a gateway relies on its fixed number of
                  // arguments.
                  const mxArray* in[] = {thchar("a")};
                  checkcommon(&DEMO, 3, 1, in);
              }),
              "ERROR: demo requires 3 inputs.");
    EXPECT_EQ(runerror([] {
                  const mxArray* in[] = {thchar("a"), thscalar(1), thscalar(1)};
                  checkcommon(&DEMO, 3, 3, in);
              }),
              "ERROR: demo has only 2 outputs.");
    // Types: sparse before char before class, and the earlier input first.
    struct {
        mxArray* bad;
        const char* msg;
    } cases[] = {{thsparse(1, 1, {1}), "ERROR: Arguments of demo must not be sparse."},
                 {thchar("x"), "ERROR: Arguments of demo must be numeric."},
                 {thlogical(1, 1, {1}), "ERROR: Arguments of demo must be double."},
                 {thint32(1, 1, {1}), "ERROR: Arguments of demo must be double."},
                 {thsingle(1, 1, {1}), "ERROR: Arguments of demo must be double."}};
    for (const auto& c : cases) {
        EXPECT_EQ(runerror([&] {
                      const mxArray* in[] = {thscalar(1), c.bad, thchar("later")};
                      checkcommon(&DEMO, 0, 3, in);
                  }),
                  c.msg);
    }
    // Complex and empty arrays of class double pass; their sizes are left to the later checks.
    runok([] {
        const mxArray* in[] = {thscalar(1), thcomplexcol({1}, {2}), thempty()};
        checkcommon(&DEMO, 0, 3, in);
    });
}

TEST_F(FrameTest, CountMessagesFollowTheGateway) {
    // Different minimum and maximum input counts change the wording to "2 or 3", and a limit of
    // one output uses the singular.
    const gwinfo ranged = {"range", "range(n,d0,d1)", 2, 3, 1};
    EXPECT_EQ(runerror([&] { checkinputcount(&ranged, 4); }),
              "ERROR: range requires 2 or 3 inputs.");
    EXPECT_EQ(runerror([&] { checkoutputcount(&ranged, 2); }), "ERROR: range has only 1 output.");
    // Zero requested outputs is normal: MATLAB passes nlhs = 0 when a call's result is not
    // assigned.
    runok([&] { checkoutputcount(&ranged, 0); });
}

TEST_F(FrameTest, CoefficientSizeReportsExpectedThenActual) {
    EXPECT_EQ(
        runerror([] { checkcoefsize(&DEMO, "f", thdouble(2, 6, std::vector<double>(12)), 2, 10); }),
        "ERROR: In demo(f,nf,df), f should be 2 by 10, not 2 by 6.");
    // A 0 x 5 array is accepted wherever the expected size is empty too, whether 0 x 3 or 2 x 0,
    // but not for 2 x 3. This is the rule the samesize test lists.
    runok([] { checkcoefsize(&DEMO, "g", thempty(0, 5), 0, 3); });
    runok([] { checkcoefsize(&DEMO, "g", thempty(0, 5), 2, 0); });
    EXPECT_FALSE(runerror([] { checkcoefsize(&DEMO, "g", thempty(0, 5), 2, 3); }).empty());
}

TEST_F(FrameTest, CapacityChecksNameTheArgument) {
    // Each capacity is tried one past its limit here and exactly at its limit in the last block,
    // so a change from <= to < would fail.
    EXPECT_EQ(runerror([] { checkdegcap(&DEMO, "df", 51); }),
              "ERROR: In demo(f,nf,df), elements of df must be <= 50.");
    EXPECT_EQ(runerror([] { checklistcap(&DEMO, "f", 51); }),
              "ERROR: In demo(f,nf,df), f has more than 50 sub-vectors.");
    EXPECT_EQ(runerror([] { checkvarcap(&DEMO, "the result", 101); }),
              "ERROR: In demo(f,nf,df), the result has more than 100 variables.");
    EXPECT_EQ(runerror([] { checkcountentry(&DEMO, "nf", -1); }),
              "ERROR: In demo(f,nf,df), elements of nf must be >= 0.");
    // NaN gets the ">= 0" message, because it satisfies no comparison. Infinity meets that
    // condition and fails at the upper bound instead.
    EXPECT_EQ(runerror([] { checkcountentry(&DEMO, "nf", NAN); }),
              "ERROR: In demo(f,nf,df), elements of nf must be >= 0.");
    EXPECT_EQ(runerror([] { checkcountentry(&DEMO, "nf", INFINITY); }),
              "ERROR: In demo(f,nf,df), elements of nf must be < 2147483648.");
    // 2^31 is one more than the largest accepted size. It is passed as int64 because an int32
    // could not hold the value to be refused.
    EXPECT_EQ(runerror([] { checkfits(&DEMO, "the result", int64_t{1} << 31); }),
              "ERROR: In demo(f,nf,df), the result is too large.");
    runok([] {
        checkdegcap(&DEMO, "df", 50);
        checklistcap(&DEMO, "f", 50);
        checkvarcap(&DEMO, "f", 100);
        checkcountentry(&DEMO, "nf", 0);
        checkfits(&DEMO, "f", INT32_MAX);
    });
}

TEST_F(FrameTest, CheckingSwitchFollowsTheGlobal) {
    // Starts as true so that the false expected below must come from the call.
    bool on = true;
    runok([&] { on = errorcheckingon(); });
    EXPECT_FALSE(on);  // unset
    // Checking is on when the global has a first element that is not 0. Later elements do not
    // count, so [0 1] is off and [2 0] is on. NaN differs from 0 and turns it on, and the class
    // need not be double.
    struct {
        mxArray* value;
        bool expected;
    } cases[] = {{thempty(), false},     {thscalar(0), false},        {thscalar(1), true},
                 {thscalar(NAN), true},  {throwvec({0, 1}), false},   {throwvec({2, 0}), true},
                 {thempty(1, 0), false}, {thlogical(1, 1, {1}), true}};
    for (const auto& c : cases) {
        thsetglobal(c.value);
        runok([&] { on = errorcheckingon(); });
        EXPECT_EQ(on, c.expected);
    }
}

TEST_F(FrameTest, ValuesOfAnyClassReadAsDouble) {
    // The index is zero-based, so 1 selects the second element.
    EXPECT_EQ(valueat(thint32(1, 2, {7, -3}), 1), -3);
    EXPECT_EQ(valueat(thsingle(1, 1, {2.5}), 0), 2.5);
    EXPECT_EQ(valueat(thlogical(1, 1, {1}), 0), 1);
    EXPECT_EQ(valueat(thchar("a"), 0), 97);
    // 200 needs the unsigned reading; as a signed byte it would come out as -56.
    EXPECT_EQ(valueat(thnumeric(mxUINT8_CLASS, 1, 1, {200}), 0), 200);
}

TEST_F(FrameTest, VersionText) {
    EXPECT_STREQ(mexVersion(), "MATLAB R14 native");
}

// The row pass's lists and masks: both passes count alike, only the writing
// pass fills the arrays, so a counting pass may run past their capacities.
TEST_F(FrameTest, RowPassCountsAlikeAndWritesOnlyWhenWriting) {
    struct append {
        int32_t length;
        bool flag;
    };
    // The empty second row still counts as a sub-vector but adds no variables. That gives 4
    // lengths, 2 + 0 + 3 + 1 = 6 variables, and 2 + 1 = 3 marked ones from the flagged rows.
    const append rows[] = {{2, true}, {0, false}, {3, false}, {1, true}};
    for (rowpassmode mode : {COUNTING, WRITING}) {
        // Both structs start zeroed for each mode, so an entry that is still 0 after COUNTING
        // proves that nothing was written.
        sublist list = {};
        varmask mask = {};
        for (const append& a : rows) {
            appendlength(&list, a.length, mode);
            appendflags(&mask, a.length, a.flag, mode);
        }
        EXPECT_EQ(list.count, 4);
        EXPECT_EQ(list.vars, 6);
        EXPECT_EQ(mask.length, 6);
        EXPECT_EQ(mask.marked, 3);
        const int32_t lengths[] = {2, 0, 3, 1};
        const uint8_t flags[] = {1, 1, 0, 0, 0, 1};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(list.lengths[k], mode == WRITING ? lengths[k] : 0) << k;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(mask.flags[k], mode == WRITING ? flags[k] : 0) << k;
    }
    sublist beyond = {};
    // Only COUNTING may go this far, since WRITING would store past the end of lengths. The true
    // total is what a capacity check needs before the writing pass starts. The loop includes its
    // upper bound, hence the + 1 below.
    for (int32_t k = 0; k <= 2 * MAX_SUBVECTORS; ++k) appendlength(&beyond, 1, COUNTING);
    EXPECT_EQ(beyond.count, 2 * MAX_SUBVECTORS + 1);
}

}  // namespace
