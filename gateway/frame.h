// The gateway frame shared by every plug-in: the integer conversion of
// MATLAB doubles, degree ranges, and the shared checks and messages.
//
// Every gateway runs its checks in one fixed order before it computes
// anything; the first failing check raises its message:
//   1. input count, output count, type of every input (and, where a gateway
//      takes real inputs only, their realness);
//   2. the gateway's own shape checks of its size arguments;
//   3. shape of every degree range;
//   4. the gateway's pass over its size matrices, counting only (the pairing
//      of their rows, their sums);
//   5. order of every degree range;
//   6. every entry of a size matrix is a count (>= 0, not NaN, below 2^31),
//      and the counts the expected sizes are formed from fit in 32 bits;
//   7. size of every coefficient matrix;
//   8. the fixed capacities (sub-vector lists, variable counts, the degree of
//      a monomial record), and every count that is allocated or walked fits
//      in 32 bits.
// Only then are the sub-vector lists and masks written, so that no input can
// write past them, and the first work array is allocated after the last
// check. Each gateway lists the steps that are its own; the map gateways run
// them along one road (mapgateway.h). Every failure raises one "ERROR: "
// message through mexErrMsgTxt, which does not return.
#pragma once
#include <cstddef>
#include <cstdint>
#include "capacities.h"
#include "hostapi.h"

// Capacity of a formatted message.
constexpr int32_t MSG_BUFSIZE = 200;

// Given by the integer conversion for NaN, infinities and values outside 32 bits.
constexpr int32_t INTCONV_INVALID = INT32_MIN;

// Highest degree any degree range may reach (the capacity of a monomial record).
constexpr int32_t GW_MAXDEGREE = MAX_DEGREE;

// What the frame needs to know of one gateway.
struct gwinfo {
    const char* name;   // in type messages: "polprod"
    const char* usage;  // in every "In ..." message: "polprod(f,nf,df,g,ng,dg,d)"
    int nin_min;        // accepted input counts nin_min..nin_max
    int nin_max;
    int nout_max;
};

// Formats into a MSG_BUFSIZE buffer and raises it.
[[noreturn]] void gwerror(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Truncation toward zero; INTCONV_INVALID for NaN, infinite or out-of-range values.
int32_t intconv(double x);

// Integer sum: from 0, each element added in double precision and the running
// sum converted after every step ([1.5 1.5] sums to 2).
int32_t intsum(const double* x, int32_t count);         // first element to last
int32_t intsumreverse(const double* x, int32_t count);  // last element to first

// Product of the integer sums of columns 0..ncols-1 of an m-row column-major
// matrix (rows first to last): the number of components a size matrix
// describes. 0 when m == 0. Taken in 64 bits and clamped to +-2^62, so that
// callers test the result with checkfits.
int64_t columnsumproduct(const double* a, int32_t m, int32_t ncols);

// Matrix dimensions as 32-bit counts (saturating at INT32_MAX).
int32_t rowsof(const mxArray* a);
int32_t colsof(const mxArray* a);

// Value of element k of any numeric, logical or char array, as double(a)(k+1).
double valueat(const mxArray* a, size_t k);

// Checking switch of ntrm and ntrmsum: the global errorcheckflag exists, is
// non-empty and its first element is not 0 (NaN counts as not 0).
bool errorcheckingon();

// Input count, output count and the type loop, in that order.
void checkcommon(const gwinfo* gw, int nlhs, int nrhs, const mxArray* prhs[]);
void checkinputcount(const gwinfo* gw, int nrhs);
void checkoutputcount(const gwinfo* gw, int nlhs);
void checkinputtype(const gwinfo* gw, const mxArray* a);  // sparse, char, double
void checkinputtypes(const gwinfo* gw, int nrhs, const mxArray* prhs[]);
void checkinputsreal(const gwinfo* gw, int nrhs, const mxArray* prhs[]);

// "ERROR: In <usage>, <argname> must be a scalar." unless a is 1x1.
void checkscalar(const gwinfo* gw, const mxArray* a, const char* argname);

// Degree ranges [d] or [d0 d1]: the shape test, then the conversion of the
// first and the last element.
void checkdegshape(const gwinfo* gw, const mxArray* d, const char* argname);
void readdegrange(const mxArray* d, int32_t* d0, int32_t* d1);

// Raises message (a complete text) unless 0 <= d0 <= d1.
void checkdegorder(int32_t d0, int32_t d1, const char* message);

// "ERROR: In <usage>, <argname> should be R by C, not r by c." unless samesize.
void checkcoefsize(const gwinfo* gw, const char* argname, const mxArray* a, int32_t exprows,
                   int32_t expcols);

// Capacity checks, so that no input can make a gateway write past a fixed
// array or allocate a wrapped size. Each raises an "In <usage>" message.
void checkdegcap(const gwinfo* gw, const char* argname, int32_t d1);     // d1 <= GW_MAXDEGREE
void checklistcap(const gwinfo* gw, const char* what, int32_t entries);  // <= MAX_SUBVECTORS
void checkvarcap(const gwinfo* gw, const char* what, int64_t nvars);     // <= VECDESC_MAXVARS
// An entry of a size matrix used as a count: >= 0 (not NaN) and below 2^31.
void checkcountentry(const gwinfo* gw, const char* matname, double x);
// A row count, column count or element count that must fit in 32 signed bits.
void checkfits(const gwinfo* gw, const char* what, int64_t count);

// A size matrix as the gateways read it: m by n column-major doubles.
struct sizematrix {
    const double* x;
    int32_t m;
    int32_t n;
};

// The size matrix a as the gateways read it.
sizematrix readsizematrix(const mxArray* a);

// Cell (row, col) of s, both counted from 0.
double cellof(const sizematrix* s, int32_t row, int32_t col);

// Every entry of s, first to last in column-major order, is a count (checkcountentry).
void checkcountentries(const gwinfo* gw, const char* matname, const sizematrix* s);

// A variable count beyond 32 bits is far beyond the capacity too and gets
// its message (checkvarcap); a count within 32 bits passes.
void checkvarsfit(const gwinfo* gw, const char* what, int64_t nvars);

// An array of rows x cols doubles: both counts and their product fit in 32 signed bits.
void checkarrayfits(const gwinfo* gw, const char* what, int64_t rows, int64_t cols);

// The sub-vector list of `what` (checklistcap), then the variables it holds (checkvarcap).
void checklistvarcaps(const gwinfo* gw, const char* what, int32_t entries, int64_t nvars);

// A converted degree range [d0 d1].
struct degrange {
    int32_t d0, d1;
};

// The shape test of the degree range d, then its conversion.
degrange readdegrees(const gwinfo* gw, const mxArray* d, const char* argname);

// The checks that liedv and subst share, both called as name(f,nf,df,g,ng,dg,d):
// nf has at least 2 columns, ng exactly 2, both have the same rows.
void checkmapsizeshapes(const gwinfo* gw, const sizematrix* nf, const sizematrix* ng);

// The order of df, dg and d of a gateway called as name(f,nf,df,g,ng,dg,d), in
// that order: "ERROR: In name(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."
// and its likes for dg and d.
void checkmapdegorders(const gwinfo* gw, degrange df, degrange dg, degrange d);
