// Declarations of the host operations the plug-ins use, as provided by our
// own test host (testhost.cpp). Written from the operations' contracts, so
// that the core and every gateway run under GoogleTest, the sanitizers and
// a fuzzer without an interpreter. Test code drives it through thcall.h.
#pragma once
#include <cstddef>
#include <cstdint>

typedef struct mxArray_tag mxArray;
typedef size_t mwSize;
typedef size_t mwIndex;
typedef uint16_t mxChar;  // UTF-16 code units, as in MATLAB
typedef bool mxLogical;

typedef enum {
    mxUNKNOWN_CLASS = 0,
    mxCELL_CLASS,
    mxSTRUCT_CLASS,
    mxLOGICAL_CLASS,
    mxCHAR_CLASS,
    mxVOID_CLASS,
    mxDOUBLE_CLASS,
    mxSINGLE_CLASS,
    mxINT8_CLASS,
    mxUINT8_CLASS,
    mxINT16_CLASS,
    mxUINT16_CLASS,
    mxINT32_CLASS,
    mxUINT32_CLASS,
    mxINT64_CLASS,
    mxUINT64_CLASS,
    mxFUNCTION_CLASS
} mxClassID;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

// The versioned symbol, as the real hosts' headers map it.
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700

extern "C" {
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
const char* mexVersion(void);

[[noreturn]] void mexErrMsgTxt(const char* msg);
int mexPrintf(const char* fmt, ...);
int mexEvalString(const char* cmd);
const mxArray* mexGetVariablePtr(const char* workspace, const char* name);
int mexAtExit(void (*exitfcn)(void));

void* mxCalloc(size_t n, size_t size);
void mxFree(void* ptr);

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity flag);
size_t mxGetM(const mxArray* a);
size_t mxGetN(const mxArray* a);
size_t mxGetNumberOfElements(const mxArray* a);
double* mxGetPr(const mxArray* a);
double* mxGetPi(const mxArray* a);
void* mxGetData(const mxArray* a);
mxClassID mxGetClassID(const mxArray* a);
bool mxIsSparse(const mxArray* a);
bool mxIsChar(const mxArray* a);
bool mxIsDouble(const mxArray* a);
bool mxIsComplex(const mxArray* a);
}

// A probe: code built for the test host may report what it does as a named
// record of values, which a test collects through thcall.h. Reports to a
// probe no test is collecting cost one test of a flag.
void thprobe(const char* name, const int32_t* values, int32_t count);
