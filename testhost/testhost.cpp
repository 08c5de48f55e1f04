// Our own test host: the MEX host operations of testhost.h and the test API
// of thcall.h. Arrays live in a registry owned by the host until thclear();
// mxCalloc blocks are real heap blocks (calloc) so that AddressSanitizer sees
// every access past their end, and the blocks a call leaves behind are freed
// when it ends. mexErrMsgTxt unwinds to the call function by a private
// exception type that no code outside this file can name.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "testhost.h"
#include "thcall.h"

namespace {

// A single block or array part larger than this is refused as out of memory,
// as a real host refuses what it cannot allocate (and a fuzzer's malloc limit
// is not hit by a request the host would refuse anyway).
constexpr size_t kmaxblockbytes = size_t(1) << 30;
// Carried by the error that mxCalloc and mxCreateDoubleMatrix_700 raise, whether the size was
// refused or the heap returned null.
constexpr const char* kmemorymessage = "Out of memory.";

// The bytes come from calloc or malloc, so the owner must release them with free; the default
// deleter would use delete.
struct freer {
    void operator()(unsigned char* p) const { std::free(p); }
};
typedef std::unique_ptr<unsigned char, freer> rawbytes;

// calloc(0) may legally return null; a zero-byte request must still give a
// unique block, and one of zero usable bytes keeps every access visible to
// AddressSanitizer.
unsigned char* zeroedbytes(size_t bytes) {
    void* p = std::calloc(bytes, 1);
    // A null for a nonzero request is a real failure and goes back to the caller, which reports it
    // as out of memory.
    if (!p && bytes == 0) p = std::malloc(1);
    return static_cast<unsigned char*>(p);
}

}  // namespace

// Two-dimensional arrays only; sparse arrays are stored as dense doubles.
struct mxArray_tag {
    mxClassID cls;
    size_t m, n;
    bool sparse;
    // elementbytes(cls), kept so that partbytes and thsetglobal can size a copy without another
    // switch.
    size_t elembytes;
    rawbytes re, im;  // im is null for a real array
};

namespace {

// Not derived from std::exception, so hostcall can tell a raised host error, a normal outcome of a
// call, from a stray C++ exception, which is a fault.
struct hosterror {
    std::string text;
};

// What mxFree and releasecallblocks need to know of a block: its size, to lower the live count,
// and the call that must give it back.
struct blockinfo {
    size_t bytes;
    long callid;  // 0 for a block made outside any call
};

// The state shared by the host operations and the test API. Arrays and blocks outlive a call in
// their registries, while the fields from madeincall to callocs describe the running or last call
// and are reset by begincall.
struct hoststate {
    // Keyed by the address of the array it owns, so erasing an entry frees the array and both its
    // parts. A rehash moves the owning pointers, not the arrays, so handed-out addresses stay
    // valid.
    std::unordered_map<const mxArray*, std::unique_ptr<mxArray_tag>> arrays;
    std::unordered_map<void*, blockinfo> blocks;
    // Addresses only, never read through: they let mxFree tell a double free from a pointer that
    // mxCalloc never gave out.
    std::unordered_set<void*> freedblocks;
    // Does not own: the array belongs to the registry above, so clearing that registry must also
    // reset this pointer.
    mxArray* global = nullptr;

    bool incall = false;
    long callid = 0;
    // Stays filled after endcall, because thcall still needs it to destroy what a failed call
    // made; begincall empties it.
    std::vector<mxArray*> madeincall;
    std::string printed;
    std::vector<std::string> faults;
    // Bytes of the running call's mxCalloc blocks that are still live. Array storage is not
    // counted here, nor in the peak.
    size_t callbytes = 0;
    size_t peakbytes = 0;
    size_t callocs = 0;
    void (*exitfcn)(void) = nullptr;  // registered by mexAtExit, run by thclearmex

    // Arrays free themselves through their owners; blocks are raw pointers and need this loop.
    ~hoststate() {
        for (auto& b : blocks) std::free(b.first);
    }
};

// A function-local static is built on first use, so the state is ready even for a caller that runs
// during static initialization.
hoststate& host() {
    static hoststate state;
    return state;
}

// A host contract violation: recorded in the running call; outside a call
// nothing records it, so the test that caused it fails at once.
void fault(const std::string& text) {
    if (!host().incall) throw std::logic_error("test host fault outside a call: " + text);
    // Recording does not stop the call: the operation that found the fault returns, and the body
    // runs on and may add more faults.
    host().faults.push_back(text);
}

// Never returns, so callers need no path after it. Inside a call the exception ends at hostcall;
// outside one it reaches the test itself.
[[noreturn]] void raise(const std::string& text) {
    if (!host().incall) throw std::runtime_error("host error outside a call: " + text);
    throw hosterror{text};
}

// Bytes per element, 0 for a class the host does not support. newarray and makearray test for that
// 0 before they use the size.
size_t elementbytes(mxClassID cls) {
    switch (cls) {
        case mxLOGICAL_CLASS:
        case mxINT8_CLASS:
        case mxUINT8_CLASS:
            return 1;
        case mxCHAR_CLASS:
        case mxINT16_CLASS:
        case mxUINT16_CLASS:
            return 2;
        case mxSINGLE_CLASS:
        case mxINT32_CLASS:
        case mxUINT32_CLASS:
            return 4;
        case mxDOUBLE_CLASS:
        case mxINT64_CLASS:
        case mxUINT64_CLASS:
            return 8;
        default:
            return 0;
    }
}

// Checks by division before multiplying, so neither product can overflow. With 8-byte elements the
// limit of 2^30 bytes allows 2^27 = 134217728 elements: m = 2^27 + 1 with n = 1 passes the first
// test and fails the second. elembytes must not be 0.
bool fitsbytes(size_t m, size_t n, size_t elembytes, size_t* bytes) {
    if (n != 0 && m > kmaxblockbytes / n) return false;
    size_t count = m * n;
    if (count > kmaxblockbytes / elembytes) return false;
    *bytes = count * elembytes;
    return true;
}

// Returns null when the parts cannot be allocated.
mxArray* newarray(mxClassID cls, size_t m, size_t n, bool complex, bool sparse) {
    size_t eb = elementbytes(cls);
    size_t bytes = 0;
    // The order matters: the test for 0 keeps fitsbytes from dividing by zero on an unsupported
    // class.
    if (eb == 0 || !fitsbytes(m, n, eb, &bytes)) return nullptr;
    std::unique_ptr<mxArray_tag> a(new mxArray_tag{cls, m, n, sparse, eb, nullptr, nullptr});
    a->re.reset(zeroedbytes(bytes));
    if (!a->re) return nullptr;
    if (complex) {
        a->im.reset(zeroedbytes(bytes));
        if (!a->im) return nullptr;
    }
    // Taken before the move below, which leaves the local owner null.
    mxArray* p = a.get();
    host().arrays[p] = std::move(a);
    // Appended last, so right after a successful newarray the new array is at the back;
    // mexEvalString relies on this.
    if (host().incall) host().madeincall.push_back(p);
    return p;
}

void destroyarray(mxArray* a) {
    host().arrays.erase(a);
}

// The live array behind a pointer handed to a host operation, or null (and a
// fault) for a null pointer or one the host never made or already released.
const mxArray_tag* live(const mxArray* a, const char* op) {
    if (!a) {
        fault(std::string(op) + " on a null array");
        return nullptr;
    }
    // The lookup compares addresses and does not read through the pointer, so a dangling one gives
    // a fault instead of a bad read.
    if (host().arrays.count(a) == 0) {
        fault(std::string(op) + " on an array not made by the host");
        return nullptr;
    }
    return a;
}

size_t numel(const mxArray_tag* a) {
    return a->m * a->n;
}

// Saturating, round-half-away conversion to an integer class, NaN to 0, as
// the interpreter converts doubles.
template <typename T>
T tointeger(double x) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(x)) return 0;
    double r = std::round(x);
    // Clamping comes before the cast, since casting an out-of-range double is undefined. For
    // uint8_t, 300 gives 255 and -4 gives 0. For int64_t the upper bound as a double is 2^63, one
    // above the largest value, so >= rather than > is needed to catch 2^63 itself.
    if (r <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(r);
}

// Beyond the range of single a double rounds to an infinity.
float tosingle(double x) {
    constexpr double kmax = std::numeric_limits<float>::max();
    if (x > kmax) return std::numeric_limits<float>::infinity();
    if (x < -kmax) return -std::numeric_limits<float>::infinity();
    // NaN fails both tests above and stays NaN through this cast.
    return float(x);
}

// k counts elements, not bytes. Copying bytes avoids reading or writing the buffer through a
// pointer of another type.
template <typename T>
void store(unsigned char* dst, size_t k, T v) {
    std::memcpy(dst + k * sizeof(T), &v, sizeof(T));
}

template <typename T>
double load(const unsigned char* src, size_t k) {
    T v;
    std::memcpy(&v, src + k * sizeof(T), sizeof(T));
    // 64-bit integers beyond 2^53 may be rounded here, so large int64 and uint64 values need not
    // come back exactly.
    return double(v);
}

// Writes x as element k of a part of class cls. Its errors are std::invalid_argument because the
// values come from the test API, not from the code under test.
void storeelement(mxClassID cls, unsigned char* dst, size_t k, double x) {
    switch (cls) {
        case mxDOUBLE_CLASS:
            store<double>(dst, k, x);
            break;
        case mxSINGLE_CLASS:
            store<float>(dst, k, tosingle(x));
            break;
        case mxLOGICAL_CLASS:
            // NaN != 0 is true, so without this test NaN would be stored as logical 1.
            if (std::isnan(x)) throw std::invalid_argument("NaN cannot be converted to logical");
            // Compares instead of rounding: 0.25 becomes 1, where a rounding conversion would give
            // 0.
            store<uint8_t>(dst, k, x != 0);
            break;
        case mxCHAR_CLASS:
            store<uint16_t>(dst, k, tointeger<uint16_t>(x));
            break;
        case mxINT8_CLASS:
            store<int8_t>(dst, k, tointeger<int8_t>(x));
            break;
        case mxUINT8_CLASS:
            store<uint8_t>(dst, k, tointeger<uint8_t>(x));
            break;
        case mxINT16_CLASS:
            store<int16_t>(dst, k, tointeger<int16_t>(x));
            break;
        case mxUINT16_CLASS:
            store<uint16_t>(dst, k, tointeger<uint16_t>(x));
            break;
        case mxINT32_CLASS:
            store<int32_t>(dst, k, tointeger<int32_t>(x));
            break;
        case mxUINT32_CLASS:
            store<uint32_t>(dst, k, tointeger<uint32_t>(x));
            break;
        case mxINT64_CLASS:
            store<int64_t>(dst, k, tointeger<int64_t>(x));
            break;
        case mxUINT64_CLASS:
            store<uint64_t>(dst, k, tointeger<uint64_t>(x));
            break;
        default:
            throw std::invalid_argument("unsupported array class");
    }
}

double loadelement(mxClassID cls, const unsigned char* src, size_t k) {
    switch (cls) {
        case mxDOUBLE_CLASS:
            return load<double>(src, k);
        case mxSINGLE_CLASS:
            return load<float>(src, k);
        case mxLOGICAL_CLASS:
            return load<uint8_t>(src, k);
        case mxCHAR_CLASS:
            return load<uint16_t>(src, k);
        case mxINT8_CLASS:
            return load<int8_t>(src, k);
        case mxUINT8_CLASS:
            return load<uint8_t>(src, k);
        case mxINT16_CLASS:
            return load<int16_t>(src, k);
        case mxUINT16_CLASS:
            return load<uint16_t>(src, k);
        case mxINT32_CLASS:
            return load<int32_t>(src, k);
        case mxUINT32_CLASS:
            return load<uint32_t>(src, k);
        case mxINT64_CLASS:
            return load<int64_t>(src, k);
        case mxUINT64_CLASS:
            return load<uint64_t>(src, k);
        default:
            // Not reached for a registered array, since newarray refuses the classes that have no
            // case above.
            return 0;
    }
}

// Does no size check: dst must have room for values.size() elements, which both callers ensure.
void fillpart(mxClassID cls, unsigned char* dst, const std::vector<double>& values) {
    for (size_t k = 0; k < values.size(); ++k) storeelement(cls, dst, k, values[k]);
}

std::vector<double> partvalues(const mxArray_tag* a, const unsigned char* part) {
    std::vector<double> v;
    // An absent part gives an empty vector, so thimag of a real array is empty rather than a list
    // of zeros.
    if (!part) return v;
    for (size_t k = 0; k < numel(a); ++k) v.push_back(loadelement(a->cls, part, k));
    return v;
}

// An array made by the test API, with values checked against its size.
mxArray* makearray(mxClassID cls, size_t m, size_t n, const std::vector<double>& re,
                   const std::vector<double>& im, bool sparse) {
    // The checks of class and sizes come before newarray, so a request they refuse leaves nothing
    // in the registry.
    if (elementbytes(cls) == 0) throw std::invalid_argument("unsupported array class");
    if (re.size() != m * n) throw std::invalid_argument("real part does not match the size");
    // An empty im means a real array. A full-size im makes the array complex even when all its
    // values are 0.
    if (!im.empty() && im.size() != m * n)
        throw std::invalid_argument("imaginary part does not match the size");
    if (!im.empty() && (cls == mxCHAR_CLASS || cls == mxLOGICAL_CLASS))
        throw std::invalid_argument("char and logical arrays cannot be complex");
    mxArray* a = newarray(cls, m, n, !im.empty(), sparse);
    // The class was checked above, so null here means the size was refused or the heap failed.
    if (!a) throw std::bad_alloc();
    fillpart(cls, a->re.get(), re);
    if (a->im) fillpart(cls, a->im.get(), im);
    return a;
}

// The counterpart of live for the test API: a bad pointer here is the test's own mistake, so it
// throws instead of recording a fault.
const mxArray_tag* testarray(const mxArray* a) {
    if (!a || host().arrays.count(a) == 0)
        throw std::invalid_argument("not an array made by the test host");
    return a;
}

// Everything a caller can observe of an array, to tell whether a call
// changed it.
struct snapshot {
    const mxArray* array;
    mxClassID cls;
    size_t m, n;
    bool sparse;
    std::vector<unsigned char> re, im;
    // Needed beside im: with no elements, a complex and a real array both have an empty byte list.
    bool complex;
};

// Bytes, not doubles, so that comparing works for NaN, which is unequal to itself, and notices a
// change from 0 to -0.
std::vector<unsigned char> partbytes(const mxArray_tag* a, const unsigned char* part) {
    if (!part) return {};
    return std::vector<unsigned char>(part, part + numel(a) * a->elembytes);
}

snapshot take(const mxArray_tag* a) {
    return snapshot{a,
                    a->cls,
                    a->m,
                    a->n,
                    a->sparse,
                    partbytes(a, a->re.get()),
                    partbytes(a, a->im.get()),
                    a->im != nullptr};
}

bool unchanged(const snapshot& s) {
    // An array destroyed during the call counts as changed. The lookup must come first, since take
    // reads through the pointer.
    if (host().arrays.count(s.array) == 0) return false;
    snapshot now = take(s.array);
    return now.cls == s.cls && now.m == s.m && now.n == s.n && now.sparse == s.sparse &&
           now.complex == s.complex && now.re == s.re && now.im == s.im;
}

void begincall() {
    // Tested before anything is reset, so a nested attempt leaves the outer call's records intact.
    if (host().incall) throw std::logic_error("nested host calls are not supported");
    hoststate& h = host();
    h.incall = true;
    // Incremented before use, so the first call has number 1 and 0 stays free for blocks made
    // outside any call.
    ++h.callid;
    h.madeincall.clear();
    h.printed.clear();
    h.faults.clear();
    h.callbytes = 0;
    h.peakbytes = 0;
    h.callocs = 0;
}

// The host releases what the call still holds; a later mxFree of such a
// block is a double free.
void releasecallblocks() {
    hoststate& h = host();
    for (auto it = h.blocks.begin(); it != h.blocks.end();) {
        if (it->second.callid == h.callid) {
            std::free(it->first);
            h.freedblocks.insert(it->first);
            // erase returns the next valid iterator; advancing the erased one would be undefined.
            it = h.blocks.erase(it);
        } else {
            ++it;
        }
    }
}

thresult endcall(bool ok, const std::string& error) {
    hoststate& h = host();
    // Blocks go first, but the peak and the faults are not touched by this, so the result still
    // shows the call as it ran. madeincall is left for thcall.
    releasecallblocks();
    h.incall = false;
    thresult r;
    r.ok = ok;
    r.error = error;
    r.printed = h.printed;
    r.faults = h.faults;
    r.peakbytes = h.peakbytes;
    r.callocs = h.callocs;
    return r;
}

// Runs body as one host call; a C++ exception other than the host's own
// error is a fault (none may leave a mexFunction) and ends the call too.
thresult hostcall(const std::function<void()>& body) {
    // Outside the try, so the error of a nested call is not taken for an outcome of this one.
    begincall();
    bool ok = false;
    std::string error;
    try {
        body();
        ok = true;
    } catch (const hosterror& e) {
        // No fault is added: raising a host error is a permitted way to end a call, and only ok
        // and error show it.
        error = e.text;
    } catch (const std::exception& e) {
        host().faults.push_back(std::string("a C++ exception left the call: ") + e.what());
        error = e.what();
    } catch (...) {
        host().faults.push_back("a C++ exception left the call");
        error = "unknown C++ exception";
    }
    return endcall(ok, error);
}

}  // namespace

// ---------------------------------------------------------------------------
// Host operations

extern "C" {

void mexErrMsgTxt(const char* msg) {
    // A null message becomes an empty error text, since a std::string cannot be built from null.
    raise(msg ? msg : "");
}

int mexPrintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up args, so the writing pass needs its own copy, made before the
    // first pass.
    va_list again;
    va_copy(again, args);
    int len = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text;
    if (len > 0) {
        // vsnprintf writes a terminating zero: for "ab" len is 2, the buffer is made 3 long, and
        // the resize below cuts it back to 2.
        text.resize(size_t(len) + 1);
        std::vsnprintf(&text[0], text.size(), fmt, again);
        text.resize(size_t(len));
    }
    va_end(again);
    if (host().incall)
        host().printed += text;
    else
        std::fputs(text.c_str(), stdout);
    // Negative when formatting failed; the text is then empty and nothing was added to the output.
    return len;
}

int mexEvalString(const char* cmd) {
    // The one command that has an effect; other text is ignored and also returns 0. A global that
    // exists keeps its value when declared again.
    if (cmd && std::strcmp(cmd, "global errorcheckflag") == 0 && !host().global) {
        // The global outlives the call that declared it.
        host().global = newarray(mxDOUBLE_CLASS, 0, 0, false, false);
        // newarray has just listed the global as made in this call. Without this removal a failing
        // call would destroy it and leave host().global dangling.
        if (host().incall) host().madeincall.pop_back();
    }
    return 0;
}

// As in the real hosts, a later registration replaces an earlier one.
int mexAtExit(void (*exitfcn)(void)) {
    host().exitfcn = exitfcn;
    return 0;
}

const mxArray* mexGetVariablePtr(const char* workspace, const char* name) {
    // Null until the global is declared through mexEvalString or set by thsetglobal, and again
    // after thunsetglobal or thclear.
    if (workspace && name && std::strcmp(workspace, "global") == 0 &&
        std::strcmp(name, "errorcheckflag") == 0)
        return host().global;
    return nullptr;
}

void* mxCalloc(size_t n, size_t size) {
    hoststate& h = host();
    // Division keeps n * size from overflowing before it is compared with the limit.
    if (size != 0 && n > kmaxblockbytes / size) raise(kmemorymessage);
    size_t bytes = n * size;
    void* p = zeroedbytes(bytes);
    if (!p) raise(kmemorymessage);
    // Blocks made outside a call get number 0, which no call has, so they live until mxFree or
    // thclear.
    h.blocks[p] = blockinfo{bytes, h.incall ? h.callid : 0};
    // The heap may hand out an old address again; this keeps an address from being listed as live
    // and freed at once.
    h.freedblocks.erase(p);
    if (h.incall) {
        ++h.callocs;
        h.callbytes += bytes;
        // The peak follows live bytes, not the total: 100 bytes freed before 60 more are taken
        // peak at 100, but both held together peak at 160.
        if (h.callbytes > h.peakbytes) h.peakbytes = h.callbytes;
    }
    return p;
}

void mxFree(void* ptr) {
    hoststate& h = host();
    if (!ptr) return;
    auto it = h.blocks.find(ptr);
    if (it == h.blocks.end()) {
        fault(h.freedblocks.count(ptr) ? "mxFree of a block already freed"
                                       : "mxFree of a pointer not from mxCalloc");
        // Inside a call fault returns, so this must leave before the iterator is used or the heap
        // is handed a bad pointer.
        return;
    }
    // Only blocks of the running call were added to callbytes. Subtracting an older block would
    // wrap the unsigned count.
    if (h.incall && it->second.callid == h.callid) h.callbytes -= it->second.bytes;
    std::free(ptr);
    h.blocks.erase(it);
    h.freedblocks.insert(ptr);
}

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity flag) {
    mxArray* a = newarray(mxDOUBLE_CLASS, m, n, flag == mxCOMPLEX, false);
    if (!a) raise(kmemorymessage);
    return a;
}

size_t mxGetM(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetM");
    // After a fault the size reads as 0, so the body can run on and the test sees the recorded
    // fault.
    return t ? t->m : 0;
}

size_t mxGetN(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetN");
    return t ? t->n : 0;
}

size_t mxGetNumberOfElements(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetNumberOfElements");
    return t ? numel(t) : 0;
}

double* mxGetPr(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetPr");
    if (!t) return nullptr;
    // A wrong class is recorded, yet inside a call the pointer is still returned.
    if (t->cls != mxDOUBLE_CLASS) fault("mxGetPr on a non-double array");
    return reinterpret_cast<double*>(t->re.get());
}

double* mxGetPi(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetPi");
    if (!t) return nullptr;
    if (t->cls != mxDOUBLE_CLASS) fault("mxGetPi on a non-double array");
    // Null for a real array, which is not a fault: callers use it to tell real from complex.
    return reinterpret_cast<double*>(t->im.get());
}

void* mxGetData(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetData");
    return t ? t->re.get() : nullptr;
}

mxClassID mxGetClassID(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxGetClassID");
    return t ? t->cls : mxUNKNOWN_CLASS;
}

bool mxIsSparse(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxIsSparse");
    return t && t->sparse;
}

bool mxIsChar(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxIsChar");
    return t && t->cls == mxCHAR_CLASS;
}

bool mxIsDouble(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxIsDouble");
    return t && t->cls == mxDOUBLE_CLASS;
}

bool mxIsComplex(const mxArray* a) {
    const mxArray_tag* t = live(a, "mxIsComplex");
    // The presence of the part decides, not its values, so an imaginary part of zeros still counts
    // as complex.
    return t && t->im != nullptr;
}

}  // extern "C"

// ---------------------------------------------------------------------------
// Test API

mxArray* thnumeric(mxClassID cls, size_t m, size_t n, const std::vector<double>& re,
                   const std::vector<double>& im) {
    return makearray(cls, m, n, re, im, false);
}

mxArray* thdouble(size_t m, size_t n, const std::vector<double>& re,
                  const std::vector<double>& im) {
    return makearray(mxDOUBLE_CLASS, m, n, re, im, false);
}

mxArray* thmat(size_t m, size_t n, const std::vector<double>& rowmajor) {
    // Must precede the loops, which index rowmajor by m and n.
    if (rowmajor.size() != m * n) throw std::invalid_argument("values do not match the size");
    // Entry (i, j) moves from i * n + j to j * m + i: the 2 x 3 values 1 2 3 4 5 6 are stored as 1
    // 4 2 5 3 6.
    std::vector<double> colmajor(m * n);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) colmajor[j * m + i] = rowmajor[i * n + j];
    return thdouble(m, n, colmajor);
}

mxArray* thscalar(double x) {
    return thdouble(1, 1, {x});
}

mxArray* throwvec(const std::vector<double>& x) {
    return thdouble(1, x.size(), x);
}

mxArray* thcolvec(const std::vector<double>& x) {
    return thdouble(x.size(), 1, x);
}

mxArray* thcomplexcol(const std::vector<double>& re, const std::vector<double>& im) {
    // Checked here because this function does not go through makearray, and a longer im would be
    // written past the part.
    if (im.size() != re.size()) throw std::invalid_argument("parts differ in length");
    // A complex array needs an imaginary part even when every entry of it is 0.
    mxArray* a = newarray(mxDOUBLE_CLASS, re.size(), 1, true, false);
    if (!a) throw std::bad_alloc();
    fillpart(mxDOUBLE_CLASS, a->re.get(), re);
    fillpart(mxDOUBLE_CLASS, a->im.get(), im);
    return a;
}

mxArray* thempty(size_t m, size_t n) {
    // Both sizes are kept, so a 0 x 3 array stays distinct from a 0 x 0 one.
    if (m != 0 && n != 0) throw std::invalid_argument("an empty array has 0 rows or 0 columns");
    return thdouble(m, n, {});
}

mxArray* thchar(const std::string& s) {
    std::vector<double> codes;
    // Without the cast to unsigned char, a byte of 233 would read as -23 where char is signed, and
    // the conversion to 16 bits would clamp it to 0.
    for (char c : s) codes.push_back(double(static_cast<unsigned char>(c)));
    return makearray(mxCHAR_CLASS, 1, s.size(), codes, {}, false);
}

mxArray* thlogical(size_t m, size_t n, const std::vector<double>& values) {
    return makearray(mxLOGICAL_CLASS, m, n, values, {}, false);
}

mxArray* thint32(size_t m, size_t n, const std::vector<double>& values) {
    // Values round half away from zero and saturate: 2.5 is stored as 3.
    return makearray(mxINT32_CLASS, m, n, values, {}, false);
}

mxArray* thsingle(size_t m, size_t n, const std::vector<double>& values) {
    return makearray(mxSINGLE_CLASS, m, n, values, {}, false);
}

mxArray* thsparse(size_t m, size_t n, const std::vector<double>& dense) {
    // Takes all m * n values in column-major order, zeros included; only the flag sets the result
    // apart from a full array.
    return makearray(mxDOUBLE_CLASS, m, n, dense, {}, true);
}

std::vector<double> threal(const mxArray* a) {
    const mxArray_tag* t = testarray(a);
    return partvalues(t, t->re.get());
}

std::vector<double> thimag(const mxArray* a) {
    const mxArray_tag* t = testarray(a);
    return partvalues(t, t->im.get());
}

void thunsetglobal() {
    // Only forgets the pointer; the array stays in the registry until thclear.
    host().global = nullptr;
}

void thsetglobal(const mxArray* a) {
    // Inside a call the copy would be listed in madeincall and be destroyed if that call failed.
    if (host().incall) throw std::logic_error("thsetglobal inside a host call");
    const mxArray_tag* t = testarray(a);
    // A deep copy, so the global and the test's array do not share storage. A global replaced this
    // way stays registered until thclear.
    mxArray* copy = newarray(t->cls, t->m, t->n, t->im != nullptr, t->sparse);
    if (!copy) throw std::bad_alloc();
    size_t bytes = numel(t) * t->elembytes;
    std::memcpy(copy->re.get(), t->re.get(), bytes);
    if (t->im) std::memcpy(copy->im.get(), t->im.get(), bytes);
    host().global = copy;
}

thresult thcall(thmexfn fn, int nlhs, const std::vector<mxArray*>& inputs) {
    if (nlhs < 0) throw std::invalid_argument("negative output count");
    std::vector<snapshot> before;
    // Snapshots are taken before fn runs, and testarray rejects a foreign pointer before the call
    // begins.
    for (const mxArray* a : inputs) before.push_back(take(testarray(a)));
    const mxArray* global = host().global;
    // Placed after the inputs, so an index of at least inputs.size() in the check below means the
    // global.
    if (global) before.push_back(take(global));

    // Exactly sized slot lists, so that AddressSanitizer sees a read past the
    // last input or a store past the last output slot.
    std::vector<const mxArray*> prhs(inputs.begin(), inputs.end());
    // One slot even for nlhs = 0, since a mexFunction may set plhs[0] when no output was asked
    // for.
    std::vector<mxArray*> plhs(size_t(nlhs > 0 ? nlhs : 1), nullptr);
    int nrhs = int(inputs.size());
    thresult r = hostcall([&] { fn(nlhs, plhs.data(), nrhs, prhs.data()); });

    // Runs for failed calls too: an error does not excuse a changed input.
    for (size_t k = 0; k < before.size(); ++k) {
        if (unchanged(before[k])) continue;
        r.faults.push_back(k < inputs.size()
                               ? "input " + std::to_string(k + 1) + " was changed"
                               : std::string("the global errorcheckflag was changed"));
    }
    if (!r.ok) {
        // A failed call delivers nothing; what it made is gone.
        for (mxArray* a : host().madeincall) destroyarray(a);
        // The listed pointers now dangle, so the list must not outlive the arrays. After a
        // successful call the arrays stay registered until thclear, returned or not.
        host().madeincall.clear();
        return r;
    }
    // With nlhs = 0 the result holds one output if the function set it, else none; otherwise it
    // holds exactly nlhs entries.
    size_t nout = nlhs > 0 ? size_t(nlhs) : (plhs[0] ? 1 : 0);
    for (size_t k = 0; k < nout; ++k) {
        if (plhs[k] && host().arrays.count(plhs[k]) == 0)
            r.faults.push_back("output " + std::to_string(k + 1) + " is not an array of the host");
        // An output left unset is kept as null without a fault, so positions in outputs match
        // those in plhs.
        r.outputs.push_back(plhs[k]);
    }
    return r;
}

thresult thrun(const std::function<void()>& body) {
    // Runs the body as a call, but without the checks of thcall for changed arrays; arrays made by
    // a body that fails stay registered.
    return hostcall(body);
}

void thclearmex() {
    hoststate& h = host();
    if (h.incall) throw std::logic_error("thclearmex inside a host call");
    void (*exitfcn)(void) = h.exitfcn;
    // Cleared before the function runs, so a second thclearmex does not run it again unless it was
    // registered anew.
    h.exitfcn = nullptr;
    // Runs outside any call, so a fault in it, such as a double free, throws straight to the test.
    if (exitfcn) exitfcn();
}

void thclear() {
    hoststate& h = host();
    if (h.incall) throw std::logic_error("thclear inside a host call");
    // Reset with the arrays, since the global lives in the registry emptied next. A registered
    // exit function is kept.
    h.global = nullptr;
    h.arrays.clear();
    // Blocks made outside a call are freed here too, so pointers kept to them are invalid
    // afterwards.
    for (auto& b : h.blocks) std::free(b.first);
    h.blocks.clear();
    h.freedblocks.clear();
    h.madeincall.clear();
}

namespace {

// Kept apart from hoststate, so neither thclear nor the start of a call discards records.
struct probestate {
    bool on = false;
    std::string name;
    std::vector<std::vector<int32_t>> records;
};

probestate& probes() {
    static probestate p;
    return p;
}

}  // namespace

void thprobe(const char* name, const int32_t* values, int32_t count) {
    probestate& p = probes();
    // Probes cost little while off, and just one name is recorded at a time.
    if (!p.on || p.name != name) return;
    // Copies the values, so the caller may reuse its buffer; a count of 0 adds an empty record.
    p.records.emplace_back(values, values + count);
}

void thprobestart(const char* name) {
    probestate& p = probes();
    p.on = true;
    p.name = name;
    // Starting again drops what an earlier probe gathered, even under the same name.
    p.records.clear();
}

std::vector<std::vector<int32_t>> thproberecords() {
    // Returns a copy, to be taken before thprobestop, which empties the records.
    return probes().records;
}

void thprobestop() {
    probestate& p = probes();
    p.on = false;
    p.records.clear();
}
