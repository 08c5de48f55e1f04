// The test host itself, driven by small mexFunctions written here: error
// exit, block tracking, faults, the global errorcheckflag, the array classes
// and printing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>
#include "thgtest.h"

namespace {

// Runs small functions and lambdas through thcall, thrun, callok and runok, then checks the
// thresult or the arrays that come back. A call can end cleanly, end with an error text, or go on
// after a misuse that is only recorded as a fault, and the tests keep these apart. Functions
// handed to thcall cannot capture, so what must outlive a call sits in variables at namespace
// level. Several tests make two calls in a row to see what the host carries over and what it drops
// in between.
class TestHost : public ThTest {};

bool hasfault(const thresult& r, const std::string& text) {
    for (const std::string& f : r.faults)
        if (f == text) return true;
    return false;
}

mxArray* madebeforeerror = nullptr;

// Stores an output, holds three blocks (one freed), then fails.
void failsafterwork(int, mxArray* plhs[], int, const mxArray*[]) {
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    madebeforeerror = plhs[0];
    double* a = static_cast<double*>(mxCalloc(10, 8));
    double* b = static_cast<double*>(mxCalloc(5, 8));
    // Freeing a before c is allocated keeps the peak at 120 bytes; with all three blocks held it
    // would be 80 + 40 + 16 = 136.
    mxFree(a);
    double* c = static_cast<double*>(mxCalloc(2, 8));
    b[4] = c[1] = 1;
    // Control does not come back from here, so b and c are still held when the call ends. The test
    // expects no fault for that.
    mexErrMsgTxt("ERROR: Arguments of pows must be double.");
}

// One counter for each exit function, since functions given to mexAtExit take no arguments and
// return nothing.
int exitcalls[2] = {0, 0};
void countfirstexit() { ++exitcalls[0]; }
void countsecondexit() { ++exitcalls[1]; }

// mexAtExit: clearing the plug-in runs the function registered last, once.
TEST_F(TestHost, ClearRunsTheLastRegisteredExitFunctionOnce) {
    thresult r = thrun([] {
        mexAtExit(countfirstexit);
        mexAtExit(countsecondexit);
    });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(exitcalls[0] + exitcalls[1], 0);
    thclearmex();
    // The second clear shows that the first one also dropped the registration; otherwise the count
    // below would be 2.
    thclearmex();
    EXPECT_EQ(exitcalls[0], 0);
    EXPECT_EQ(exitcalls[1], 1);
}

TEST_F(TestHost, ErrorEndsCallWithExactTextAndNoOutputs) {
    thresult r = thcall(failsafterwork, 1, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "ERROR: Arguments of pows must be double.");
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_TRUE(r.faults.empty());
    // The freed block counts too. The output matrix does not: it adds neither to this count nor
    // its 8 bytes to the peak.
    EXPECT_EQ(r.callocs, 3u);
    EXPECT_EQ(r.peakbytes, 120u);  // 80 + 40 held together; later 40 + 16
    // The output made before the error went with the call.
    EXPECT_THROW(threal(madebeforeerror), std::invalid_argument);
}

double* keptblock = nullptr;

// Leaves its block to the host; on the next call frees the one it kept.
void leavesblock(int, mxArray*[], int, const mxArray*[]) {
    if (keptblock) mxFree(keptblock);
    keptblock = static_cast<double*>(mxCalloc(4, 8));
}

TEST_F(TestHost, HostReleasesLeftBlocksSoALaterFreeIsADoubleFree) {
    // Starts the first call without a pointer to free, so that it only allocates and its fault
    // list stays empty.
    keptblock = nullptr;
    thresult first = thcall(leavesblock, 0, {});
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.faults.empty());
    EXPECT_EQ(first.peakbytes, 32u);
    thresult second = thcall(leavesblock, 0, {});
    EXPECT_TRUE(hasfault(second, "mxFree of a block already freed"));
}

TEST_F(TestHost, CallocIsZeroFilledAndZeroSizeBlocksAreUnique) {
    runok([] {
        double* d = static_cast<double*>(mxCalloc(100, 8));
        for (int k = 0; k < 100; ++k) EXPECT_EQ(d[k], 0.0);
        void* e1 = mxCalloc(0, 8);
        void* e2 = mxCalloc(0, 8);
        EXPECT_NE(e1, nullptr);
        EXPECT_NE(e2, nullptr);
        // Both blocks are still held here, so equal addresses would leave a later mxFree unable to
        // tell one from the other.
        EXPECT_NE(e1, e2);
        mxFree(e1);
        mxFree(nullptr);
    });
}

TEST_F(TestHost, FreeFaults) {
    struct freecase {
        const char* name;
        void (*body)();
        const char* fault;
    };
    // Static so that the lambda can use it without a capture: body is a plain function pointer,
    // and a lambda with captures does not convert to one.
    static int onstack;
    const freecase cases[] = {
        {"twice",
         [] {
             void* p = mxCalloc(3, 8);
             mxFree(p);
             mxFree(p);
         },
         "mxFree of a block already freed"},
        {"stack pointer", [] { mxFree(&onstack); }, "mxFree of a pointer not from mxCalloc"},
        {"malloc block",
         [] {
             void* p = std::malloc(8);
             // The host must only record the fault and leave the block alone, because std::free
             // releases it on the next line.
             mxFree(p);
             std::free(p);
         },
         "mxFree of a pointer not from mxCalloc"},
    };
    for (const freecase& c : cases) {
        thresult r = thrun(c.body);
        // A bad free does not end the call: ok stays true and the fault is the only trace.
        EXPECT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.faults.size(), 1u) << c.name;
        EXPECT_EQ(r.faults[0], c.fault) << c.name;
    }
}

void writesrealpart(int, mxArray*[], int, const mxArray* prhs[]) {
    // mxGetPr gives a writable pointer even for a const mxArray, so this compiles. The host has to
    // notice that {1, 2} became {1, 9}.
    mxGetPr(prhs[0])[1] = 9;
}
void writesimagpart(int, mxArray*[], int, const mxArray* prhs[]) {
    mxGetPi(prhs[0])[0] = 9;
}
void writessecondchar(int, mxArray*[], int, const mxArray* prhs[]) {
    // Characters are 16-bit units, so index 1 turns "ab" into "az". Faults count inputs from 1,
    // which makes prhs[1] "input 2".
    static_cast<uint16_t*>(mxGetData(prhs[1]))[1] = 'z';
}
void readsonly(int, mxArray*[], int, const mxArray* prhs[]) {
    // The volatile target keeps the compiler from dropping a read whose value is not used.
    volatile double x = mxGetPr(prhs[0])[0];
    (void)x;
}

TEST_F(TestHost, ChangedInputIsAFault) {
    struct changecase {
        thmexfn fn;
        std::vector<mxArray*> inputs;
        std::vector<std::string> faults;
    };
    const changecase cases[] = {
        {writesrealpart, {thdouble(1, 2, {1, 2})}, {"input 1 was changed"}},
        {writesimagpart, {thcomplexcol({1}, {2})}, {"input 1 was changed"}},
        {writessecondchar, {thscalar(0), thchar("ab")}, {"input 2 was changed"}},
        {readsonly, {thscalar(3)}, {}},
    };
    for (const changecase& c : cases) {
        thresult r = thcall(c.fn, 0, c.inputs);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.faults, c.faults);
    }
}

TEST_F(TestHost, NewMatricesAreZeroAndRealOnesHaveNoImaginaryPart) {
    mxArray* re = nullptr;
    mxArray* cx = nullptr;
    runok([&] {
        re = mxCreateDoubleMatrix(2, 3, mxREAL);
        cx = mxCreateDoubleMatrix(3, 1, mxCOMPLEX);
        EXPECT_EQ(mxGetPi(re), nullptr);
        EXPECT_NE(mxGetPi(cx), nullptr);
        EXPECT_FALSE(mxIsComplex(re));
        EXPECT_TRUE(mxIsComplex(cx));
        EXPECT_EQ(mxGetM(re), 2u);
        EXPECT_EQ(mxGetN(re), 3u);
    });
    // Read after the run has ended: arrays made in a run that succeeds stay valid, unlike the
    // output of a failed call.
    EXPECT_EQ(threal(re), std::vector<double>(6, 0.0));
    EXPECT_TRUE(thimag(re).empty());
    EXPECT_EQ(thimag(cx), std::vector<double>(3, 0.0));
}

TEST_F(TestHost, PrOnNonDoubleIsAFaultButGivesTheData) {
    mxArray* a = thint32(1, 2, {7, -8});
    thresult r = thrun([&] {
        // The data are 32-bit integers behind a double pointer, so they must be cast back before
        // reading.
        int32_t* p = reinterpret_cast<int32_t*>(mxGetPr(a));
        EXPECT_EQ(p[0], 7);
        EXPECT_EQ(p[1], -8);
        EXPECT_EQ(mxGetPi(a), nullptr);
    });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.faults, (std::vector<std::string>{"mxGetPr on a non-double array",
                                                  "mxGetPi on a non-double array"}));
}

// The checking switch as ntrm reads it: 1 when on, 0 when off, -1 unset
// before the declaration.
void readsflag(int, mxArray* plhs[], int, const mxArray*[]) {
    double state = -1;
    if (mexGetVariablePtr("global", "errorcheckflag")) state = -2;  // set before declaring
    mexEvalString("global errorcheckflag");
    const mxArray* g = mexGetVariablePtr("global", "errorcheckflag");
    // Reached with -1 only if the global did not exist before the declaration. The sizes are
    // tested first because a newly declared global is empty and has no element 0 to read; it gives
    // 0.
    if (g && state == -1) {
        state = mxGetM(g) > 0 && mxGetN(g) > 0 && mxGetPr(g)[0] != 0 ? 1 : 0;
    } else if (g) {
        // Adding 10 marks a global that was already set, and still shows its value: 2 gives 12.
        state = 10 + mxGetPr(g)[0];
    }
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    mxGetPr(plhs[0])[0] = state;
}

TEST_F(TestHost, ErrorCheckFlagGlobal) {
    EXPECT_EQ(mexGetVariablePtr("global", "errorcheckflag"), nullptr);
    EXPECT_EQ(mexEvalString("disp(1)"), 0);
    EXPECT_EQ(mexGetVariablePtr("global", "errorcheckflag"), nullptr);

    // Unset: the declaration makes an empty double that stays after the call.
    std::vector<mxArray*> out = callok(readsflag, 1, {});
    EXPECT_EQ(threal(out[0]), std::vector<double>{0});
    const mxArray* g = mexGetVariablePtr("global", "errorcheckflag");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(mxGetClassID(g), mxDOUBLE_CLASS);
    EXPECT_EQ(mxGetNumberOfElements(g), 0u);

    // Set: the declaration keeps the value; the test's array is copied.
    mxArray* two = thscalar(2);
    thsetglobal(two);
    // Changed after thsetglobal to prove the copy: the call must still report 10 + 2 = 12, where a
    // shared array would give 15.
    mxGetPr(two)[0] = 5;
    out = callok(readsflag, 1, {});
    EXPECT_EQ(threal(out[0]), std::vector<double>{12});

    thunsetglobal();
    EXPECT_EQ(mexGetVariablePtr("global", "errorcheckflag"), nullptr);
    EXPECT_EQ(mexGetVariablePtr("base", "errorcheckflag"), nullptr);
}

void declaresthenfails(int, mxArray*[], int, const mxArray*[]) {
    mexEvalString("global errorcheckflag");
    mexErrMsgTxt("ERROR: x");
}

TEST_F(TestHost, GlobalDeclaredInAFailedCallSurvives) {
    EXPECT_FALSE(thcall(declaresthenfails, 0, {}).ok);
    const mxArray* g = mexGetVariablePtr("global", "errorcheckflag");
    ASSERT_NE(g, nullptr);
    // The global is still there but empty, as the declaration made it; the error undoes neither.
    EXPECT_EQ(threal(g), std::vector<double>{});
}

TEST_F(TestHost, ClassPredicatesAndNativeStorage) {
    struct classcase {
        const char* name;
        mxArray* a;
        mxClassID cls;
        bool sparse, ischar, isdouble, complex;
    };
    // The checks after the loop pick rows by position, for example 2 for sparse and 6 for single,
    // so a new row belongs at the end.
    const classcase cases[] = {
        {"double", thdouble(1, 2, {1.5, -2}), mxDOUBLE_CLASS, false, false, true, false},
        {"complex", thdouble(1, 1, {1}, {2}), mxDOUBLE_CLASS, false, false, true, true},
        {"sparse", thsparse(2, 1, {0, 3}), mxDOUBLE_CLASS, true, false, true, false},
        {"char", thchar("hi"), mxCHAR_CLASS, false, true, false, false},
        {"logical", thlogical(1, 2, {0, 4}), mxLOGICAL_CLASS, false, false, false, false},
        {"int32", thint32(1, 2, {-3, 70000}), mxINT32_CLASS, false, false, false, false},
        {"single", thsingle(1, 2, {0.5, 3}), mxSINGLE_CLASS, false, false, false, false},
        {"uint8", thnumeric(mxUINT8_CLASS, 1, 1, {3}, {4}), mxUINT8_CLASS, false, false, false,
         true},
    };
    for (const classcase& c : cases) {
        runok([&] {
            EXPECT_EQ(mxGetClassID(c.a), c.cls) << c.name;
            EXPECT_EQ(mxIsSparse(c.a), c.sparse) << c.name;
            EXPECT_EQ(mxIsChar(c.a), c.ischar) << c.name;
            EXPECT_EQ(mxIsDouble(c.a), c.isdouble) << c.name;
            EXPECT_EQ(mxIsComplex(c.a), c.complex) << c.name;
        });
    }
    runok([&] {
        const double* d = static_cast<const double*>(mxGetData(cases[0].a));
        EXPECT_EQ(d[1], -2.0);
        const double* s = static_cast<const double*>(mxGetData(cases[2].a));
        EXPECT_EQ(s[0], 0.0);
        EXPECT_EQ(s[1], 3.0);
        EXPECT_EQ(mxGetPr(cases[2].a), s);
        const uint16_t* ch = static_cast<const uint16_t*>(mxGetData(cases[3].a));
        EXPECT_EQ(ch[0], uint16_t('h'));
        EXPECT_EQ(ch[1], uint16_t('i'));
        const uint8_t* lg = static_cast<const uint8_t*>(mxGetData(cases[4].a));
        EXPECT_EQ(lg[0], 0);
        // A logical is stored as 0 or 1, so the 4 given to thlogical reads back as 1.
        EXPECT_EQ(lg[1], 1);
        const int32_t* i = static_cast<const int32_t*>(mxGetData(cases[5].a));
        EXPECT_EQ(i[0], -3);
        // 70000 does not fit in 16 bits, so narrower storage would show here.
        EXPECT_EQ(i[1], 70000);
        const float* f = static_cast<const float*>(mxGetData(cases[6].a));
        EXPECT_EQ(f[0], 0.5f);
        EXPECT_EQ(f[1], 3.0f);
    });
    EXPECT_EQ(threal(cases[3].a), (std::vector<double>{104, 105}));
}

TEST_F(TestHost, NumericClassesConvertAsTheInterpreterDoes) {
    struct convcase {
        mxClassID cls;
        double in, out;
    };
    // Integer classes clamp to their range (300 becomes 127 in int8), round halves away from zero
    // (-2.5 becomes -3) and turn NaN into 0. Single keeps the rounding of 0.1f, which differs from
    // the double 0.1.
    const convcase cases[] = {
        {mxINT8_CLASS, 300, 127},
        {mxINT8_CLASS, -2.5, -3},
        {mxUINT8_CLASS, -1, 0},
        {mxUINT8_CLASS, 2.5, 3},
        {mxINT16_CLASS, -40000, -32768},
        {mxUINT16_CLASS, 7, 7},
        {mxINT32_CLASS, 1e10, 2147483647},
        {mxUINT32_CLASS, 1e10, 4294967295.0},
        {mxINT64_CLASS, -9, -9},
        {mxUINT64_CLASS, 0.4, 0},
        {mxSINGLE_CLASS, 0.1, 0.1f},
        {mxDOUBLE_CLASS, 0.1, 0.1},
        {mxINT32_CLASS, std::nan(""), 0},
    };
    for (const convcase& c : cases) {
        mxArray* a = thnumeric(c.cls, 1, 1, {c.in});
        EXPECT_EQ(threal(a), std::vector<double>{c.out}) << c.cls << " " << c.in;
    }
    EXPECT_THROW(thnumeric(mxCELL_CLASS, 1, 1, {1}), std::invalid_argument);
    EXPECT_THROW(thdouble(2, 2, {1, 2, 3}), std::invalid_argument);
}

TEST_F(TestHost, MatrixMakersAreColumnMajor) {
    // thmat takes its values row by row, so [1 2 3; 4 5 6] is stored as 1 4 2 5 3 6.
    EXPECT_EQ(threal(thmat(2, 3, {1, 2, 3, 4, 5, 6})), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    // An imaginary part of zeros still makes the array complex; it is not dropped.
    mxArray* z = thcomplexcol({1, 2}, {0, 0});
    runok([&] { EXPECT_TRUE(mxIsComplex(z)); });
    EXPECT_EQ(thimag(z), (std::vector<double>{0, 0}));
    runok([&] {
        mxArray* row = throwvec({1, 2, 3});
        mxArray* empty = thempty(0, 3);
        EXPECT_EQ(mxGetM(row), 1u);
        EXPECT_EQ(mxGetN(row), 3u);
        EXPECT_EQ(mxGetN(empty), 3u);
        EXPECT_EQ(mxGetNumberOfElements(empty), 0u);
    });
}

void prints(int, mxArray*[], int, const mxArray*[]) {
    for (long k = 1; k <= 3; ++k) mexPrintf("x%ld ", k);
    mexPrintf("\n");
}

TEST_F(TestHost, PrintingIsCaptured) {
    thresult r = thcall(prints, 0, {});
    EXPECT_EQ(r.printed, "x1 x2 x3 \n");
    // A second call returns the same text once, so captured output does not pile up between calls.
    EXPECT_EQ(thcall(prints, 0, {}).printed, "x1 x2 x3 \n");
}

void setstwo(int nlhs, mxArray* plhs[], int, const mxArray*[]) {
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
    if (nlhs > 1) plhs[1] = nullptr;
}

TEST_F(TestHost, OutputSlots) {
    EXPECT_EQ(callok(setstwo, 0, {}).size(), 1u);  // plhs[0] is always there
    std::vector<mxArray*> out = callok(setstwo, 2, {});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0], nullptr);
    EXPECT_EQ(out[1], nullptr);
}

TEST_F(TestHost, RunCatchesErrorsAndEscapingExceptions) {
    EXPECT_EQ(runerror([] {
                  mxCalloc(8, 8);
                  mexErrMsgTxt("ERROR: n must be at least 0.");
              }),
              "ERROR: n must be at least 0.");
    thresult r = thrun([] { throw std::runtime_error("boom"); });
    EXPECT_FALSE(r.ok);
    // An exception other than the host's own error is caught and becomes a fault ending in its
    // what() text; the call counts as failed.
    EXPECT_TRUE(hasfault(r, "a C++ exception left the call: boom"));
}

TEST_F(TestHost, BlocksOutsideCallsLastUntilClear) {
    double* p = static_cast<double*>(mxCalloc(3, 8));
    p[2] = 1;
    // A whole call runs while p is held. Its clean-up must release only blocks made during that
    // call.
    EXPECT_TRUE(thcall(readsonly, 0, {thscalar(1)}).ok);
    EXPECT_EQ(p[2], 1.0);
    mxFree(p);
    // Outside a call there is no thresult to take a fault, so the second free throws.
    EXPECT_THROW(mxFree(p), std::logic_error);
    mxCalloc(5, 8);  // released by thclear in TearDown
}

#if defined(__SANITIZE_ADDRESS__)
#define TH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested #if because a preprocessor without __has_feature could not parse it in the
// same condition as the defined test.
#define TH_ASAN 1
#endif
#endif

#if defined(TH_ASAN)
// Blocks are plain heap blocks, so the sanitizer sees one element too far.
void readspastblock(int, mxArray*[], int, const mxArray*[]) {
    // Four doubles fill bytes 0 to 31, so d[4] starts at byte 32, just past the block. Volatile
    // keeps the read in the program.
    volatile double* d = static_cast<double*>(mxCalloc(4, 8));
    d[0] = d[4];
}

TEST_F(TestHost, ReadPastABlockIsCaughtBySanitizer) {
    // The death test runs the call in a child process, so the sanitizer's abort does not end the
    // test program.
    EXPECT_DEATH(thcall(readspastblock, 0, {}), "heap-buffer-overflow");
}
#endif

// A probe collects the reports of its own name while started, and nothing
// else; stopping forgets them.
TEST_F(TestHost, ProbeCollectsItsReportsWhileStarted) {
    const int32_t a[] = {1, 2}, b[] = {3};
    thprobe("p", a, 2);
    thprobestart("p");
    thprobe("p", a, 2);
    thprobe("q", b, 1);
    thprobe("p", b, 1);
    EXPECT_EQ(thproberecords(), (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
    // Starting again without a stop also empties the records.
    thprobestart("p");
    EXPECT_TRUE(thproberecords().empty());
    thprobe("p", a, 1);
    thprobestop();
    thprobe("p", a, 2);
    EXPECT_TRUE(thproberecords().empty());
}

}  // namespace
