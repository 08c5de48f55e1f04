// libFuzzer driver for one plug-in: the bytes become the errorcheckflag
// global, an output count and up to eight input arrays of any class, shape,
// realness and value (NaN, infinities, negative, fractional and huge values
// included), which are handed to the plug-in's mexFunction through the test
// host. A raised message is a normal outcome; a host fault (an input written,
// a block freed twice or not from mxCalloc, a non-double read as double) or
// a sanitizer report is a finding.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "counting.h"
#include "thcall.h"

namespace {

constexpr int MAX_INPUTS = 8;
constexpr size_t MAX_ELEMENTS = 4096;

struct bytereader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

uint8_t nextbyte(bytereader* in) { return in->pos < in->size ? in->data[in->pos++] : 0; }

double nextvalue(bytereader* in) {
    static const double specials[] = {NAN,  INFINITY, -INFINITY, 0.5,   -0.5, 2.9,   1e10,
                                      -1e10, 2147483648.0, -2147483649.0, 49, 50, 51, 100, 101, 1e300};
    constexpr int nspecials = sizeof specials / sizeof specials[0];
    uint8_t b = nextbyte(in);
    if (b < 200) return static_cast<int>(b % 14) - 2;  // small counts and degrees dominate
    if (b < 200 + nspecials) return specials[b - 200];
    return (b - 200 - nspecials) * 0.37 - 3;
}

// A dimension: mostly small, sometimes a monomial count so that a coefficient
// matrix can match what its size matrix asks for.
size_t nextdim(bytereader* in) {
    uint8_t b = nextbyte(in);
    if (b < 224) return b % 8;
    int32_t n = nextbyte(in) % 8, d0 = nextbyte(in) % 4, d1 = d0 + nextbyte(in) % 4;
    return static_cast<size_t>(ntrmsum(n, d0, d1));
}

mxArray* nextarray(bytereader* in) {
    uint8_t kind = nextbyte(in);
    size_t m = nextdim(in), n = nextdim(in);
    if (m * n > MAX_ELEMENTS) n = m == 0 ? n : MAX_ELEMENTS / m;
    bool complex = (kind & 0x10) != 0;
    std::vector<double> re(m * n), im;
    for (double& x : re) x = nextvalue(in);
    if (complex) {
        im.resize(m * n);
        for (double& x : im) x = nextvalue(in);
    }
    switch (kind % 16) {
        case 10: return thchar(std::string(m * n, 'a'));
        case 11:
            for (double& x : re) x = std::isnan(x) ? 1 : x;  // a logical has no NaN
            return thlogical(m, n, re);
        case 12: return thint32(m, n, re);
        case 13: return thsingle(m, n, re);
        case 14: return thsparse(m, n, re);
        default: return thdouble(m, n, re, im);
    }
}

void setflag(bytereader* in) {
    switch (nextbyte(in) % 5) {
        case 0: thunsetglobal(); break;
        case 1: thsetglobal(thempty()); break;
        case 2: thsetglobal(thscalar(0)); break;
        case 3: thsetglobal(thscalar(1)); break;
        default: thsetglobal(thscalar(NAN)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytereader in = {data, size, 0};
    setflag(&in);
    int nlhs = nextbyte(&in) % 4;
    int nrhs = nextbyte(&in) % (MAX_INPUTS + 1);
    std::vector<mxArray*> inputs;
    for (int k = 0; k < nrhs; k++) inputs.push_back(nextarray(&in));
    thresult r = thcall(mexFunction, nlhs, inputs);
    if (!r.faults.empty()) {
        for (const std::string& f : r.faults) fprintf(stderr, "%s: host fault: %s\n", FUZZ_PLUGIN_NAME, f.c_str());
        abort();
    }
    thclear();
    return 0;
}
