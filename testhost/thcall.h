// The test-facing side of our test host: making input arrays, setting the
// global errorcheckflag, and running a plug-in's mexFunction (or any piece
// of core code) as one host call.
//
// During a call the host tracks every mxCalloc block and releases the blocks
// still held when the call ends, normally or through mexErrMsgTxt (which
// unwinds to the call function and never returns). A call records a fault
// when an input was changed, a block was freed twice or a pointer that did
// not come from mxCalloc was freed, or mxGetPr/mxGetPi read a non-double.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include "testhost.h"

typedef void (*thmexfn)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Arrays are owned by the host until thclear(); data is column-major.
mxArray* thdouble(size_t m, size_t n, const std::vector<double>& re,
                  const std::vector<double>& im = {});
// Row-major convenience: thmat(2, 3, {1, 2, 3, 4, 5, 6}) is [1 2 3; 4 5 6].
mxArray* thmat(size_t m, size_t n, const std::vector<double>& rowmajor);
mxArray* thscalar(double x);
mxArray* throwvec(const std::vector<double>& x);     // 1 x N
mxArray* thcolvec(const std::vector<double>& x);     // N x 1
mxArray* thcomplexcol(const std::vector<double>& re, const std::vector<double>& im);
mxArray* thempty(size_t m = 0, size_t n = 0);        // double, no elements
mxArray* thchar(const std::string& s);               // 1 x len
mxArray* thlogical(size_t m, size_t n, const std::vector<double>& values);
mxArray* thint32(size_t m, size_t n, const std::vector<double>& values);
mxArray* thsingle(size_t m, size_t n, const std::vector<double>& values);
mxArray* thsparse(size_t m, size_t n, const std::vector<double>& dense);  // sparse double
// Any class by id, values converted to that class; complex when im is given.
mxArray* thnumeric(mxClassID cls, size_t m, size_t n, const std::vector<double>& re,
                   const std::vector<double>& im = {});

// Column-major copies of an array's parts (empty imaginary part when real).
std::vector<double> threal(const mxArray* a);
std::vector<double> thimag(const mxArray* a);

// The global errorcheckflag: unset (not existing) or set to a copy of a.
void thunsetglobal();
void thsetglobal(const mxArray* a);

struct thresult {
    bool ok;                          // no mexErrMsgTxt
    std::string error;                // the text given to mexErrMsgTxt
    std::vector<mxArray*> outputs;    // plhs[0..nlhs-1] (null where not set)
    std::string printed;              // everything written with mexPrintf
    std::vector<std::string> faults;  // host contract violations (see above)
    size_t peakbytes;                 // largest mxCalloc total held at once
    size_t callocs;                   // number of mxCalloc calls
};

// Runs fn(nlhs, plhs, nrhs, prhs) as one host call.
thresult thcall(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs);

// Runs arbitrary code as one host call: errors and mxCalloc blocks are
// handled as in thcall; outputs stays empty.
thresult thrun(const std::function<void()>& body);

// Releases every array made so far (inputs, outputs, globals).
void thclear();

// Collects the reports of the probe `name` (thprobe in testhost.h) from now
// on, forgetting earlier ones; thproberecords returns those collected since,
// and thprobestop ends the collecting.
void thprobestart(const char* name);
std::vector<std::vector<int32_t>> thproberecords();
void thprobestop();

// What `clear <plugin>` does to the plug-in: runs the function it
// registered with mexAtExit, if any, and forgets it.
void thclearmex();
