// libFuzzer driver for one plug-in (FUZZ_PLUGIN_NAME). The first byte
// chooses how the rest is read:
//   - mostly, the plug-in's decoder draws a call that is valid as drawn and
//     whose result is checked against the slow reference when it is small;
//   - a share of those calls gets exactly one argument broken (its class,
//     realness, shape, one element, or the argument or output count);
//   - the rest become an arbitrary call: the errorcheckflag global, an
//     output count and up to eight arrays of any class, shape, realness and
//     value.
// A raised message is a normal outcome. A host fault (an input written, a
// block freed twice or not from mxCalloc, a non-double read as double), a
// sanitizer report or a result that differs from the reference is a finding.
// With FUZZ_VERBOSE set in the environment every call is printed with its
// outcome, which shows what a seed or a reproducer decodes to.
#include <cmath>
#include <cstdlib>
#include "fuzzcall.h"

namespace {

constexpr int MAX_INPUTS = 8;
constexpr size_t MAX_ELEMENTS = 4096;

double anyvalue(bytereader* in) {
    static const double specials[] = {NAN,   INFINITY,     -INFINITY,     0.5, -0.5, 2.9,
                                      1e10,  -1e10,        2147483648.0, -2147483649.0,
                                      49,    50,           51,           100, 101,  1e300};
    constexpr int nspecials = sizeof specials / sizeof specials[0];
    uint8_t b = nextbyte(in);
    if (b < 200) return static_cast<int>(b % 14) - 2;  // small counts and degrees dominate
    if (b < 200 + nspecials) return specials[b - 200];
    return (b - 200 - nspecials) * 0.37 - 3;
}

// A dimension: mostly small, sometimes a monomial count, so that a
// coefficient matrix can match what its size matrix asks for.
size_t anydim(bytereader* in) {
    uint8_t b = nextbyte(in);
    if (b < 224) return b % 8;
    int32_t n = pick(in, 8), d0 = pick(in, 4), d1 = d0 + pick(in, 4);
    return static_cast<size_t>(columnsfor({n}, d0, d1));
}

mxArray* anyarray(bytereader* in) {
    uint8_t kind = nextbyte(in);
    size_t m = anydim(in), n = anydim(in);
    if (m * n > MAX_ELEMENTS) n = m == 0 ? n : MAX_ELEMENTS / m;
    bool complex = (kind & 0x10) != 0;
    std::vector<double> re(m * n), im;
    for (double& x : re) x = anyvalue(in);
    if (complex) {
        im.resize(m * n);
        for (double& x : im) x = anyvalue(in);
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
    switch (pick(in, 5)) {
        case 0: thunsetglobal(); break;
        case 1: thsetglobal(thempty()); break;
        case 2: thsetglobal(thscalar(0)); break;
        case 3: thsetglobal(thscalar(1)); break;
        default: thsetglobal(thscalar(NAN)); break;
    }
}

void anycall(bytereader* in, fuzzcall* call) {
    setflag(in);
    call->nlhs = pick(in, 4);
    int nrhs = pick(in, MAX_INPUTS + 1);
    for (int k = 0; k < nrhs; k++) call->inputs.push_back(anyarray(in));
}

// ---- breaking one argument ----------------------------------------------

double breakingvalue(bytereader* in) {
    static const double values[] = {NAN, INFINITY, -1, -0.5, 0.5, 1.5, 2.5, 2147483648.0,
                                    -2147483649.0, 51, 101, 1e10, 0, 1, 2, 3};
    return values[pick(in, sizeof values / sizeof values[0])];
}

// a with its m x n values (and imaginary parts) rebuilt after edit.
mxArray* rebuilt(const mxArray* a, size_t m, size_t n,
                 const std::function<void(std::vector<double>*, std::vector<double>*)>& edit) {
    std::vector<double> re = threal(a), im = thimag(a);
    edit(&re, &im);
    re.resize(m * n);
    if (!im.empty()) im.resize(m * n);
    return thdouble(m, n, re, im);
}

mxArray* broken(bytereader* in, const mxArray* a) {
    size_t m = mxGetM(a), n = mxGetN(a);
    std::vector<double> re = threal(a);
    switch (pick(in, 12)) {
        case 0: return thint32(m, n, re);
        case 1: return thsingle(m, n, re);
        case 2: return thlogical(m, n, std::vector<double>(m * n, 1));
        case 3: return thchar(std::string(m * n, '1'));
        case 4: return thsparse(m, n, re);
        case 5:  // complex, or real when it was complex
            if (!thimag(a).empty()) return thdouble(m, n, re);
            return thdouble(m, n, re, std::vector<double>(m * n, 1));
        case 6: {  // transposed
            std::vector<double> t(m * n);
            for (size_t i = 0; i < m; ++i)
                for (size_t j = 0; j < n; ++j) t[i * n + j] = re[j * m + i];
            return thdouble(n, m, t);
        }
        case 7: return thdouble(m + 1, n, std::vector<double>((m + 1) * n, 1));
        case 8: return rebuilt(a, m, n + 1, [](std::vector<double>*, std::vector<double>*) {});
        case 9: {  // without its last row
            if (m == 0) return thdouble(1, n, std::vector<double>(n, 1));
            std::vector<double> t;
            for (size_t j = 0; j < n; ++j)
                for (size_t i = 0; i + 1 < m; ++i) t.push_back(re[j * m + i]);
            return thdouble(m - 1, n, t);
        }
        case 10: return chance(in, 50) ? thempty(0, pick(in, 3)) : thempty(pick(in, 3), 0);
        default:
            if (m * n == 0) return thscalar(breakingvalue(in));
            size_t k = pick(in, static_cast<int32_t>(m * n));
            double v = breakingvalue(in);
            return rebuilt(a, m, n, [&](std::vector<double>* r, std::vector<double>*) {
                (*r)[k] = v;
            });
    }
}

void breakone(bytereader* in, fuzzcall* call) {
    int32_t k = pick(in, static_cast<int32_t>(call->inputs.size()) + 2);
    if (k == static_cast<int32_t>(call->inputs.size())) {
        call->nlhs = pickrange(in, 0, 3);
    } else if (k > static_cast<int32_t>(call->inputs.size())) {
        if (call->inputs.empty() || chance(in, 50))
            call->inputs.push_back(thscalar(1));
        else
            call->inputs.pop_back();
    } else {
        call->inputs[k] = broken(in, call->inputs[k]);
    }
}

bool verbose() {
    static const bool on = std::getenv("FUZZ_VERBOSE") != nullptr;
    return on;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytereader in = {data, size, 0};
    uint8_t mode = nextbyte(&in);
    fuzzcall call;
    bool structured = mode < 224;
    thunsetglobal();
    if (structured) structured = decodecall(&in, &call);
    bool mutated = false;
    if (structured && mode >= 192) {
        breakone(&in, &call);
        mutated = true;
    }
    if (!structured) {
        call = fuzzcall();
        anycall(&in, &call);
    }
    std::vector<mxArray*> inputs = call.inputs;
    thresult r = thcall(mexFunction, call.nlhs, inputs);
    if (verbose())
        fprintf(stderr, "%s%s: %s\n", describecall(FUZZ_PLUGIN_NAME, &call).c_str(),
                !structured ? " (arbitrary)" : mutated ? " (one argument broken)" : "",
                r.ok ? "ok" : r.error.c_str());
    if (!r.faults.empty()) {
        for (const std::string& f : r.faults) fprintf(stderr, "%s: host fault: %s\n", FUZZ_PLUGIN_NAME, f.c_str());
        abort();
    }
    if (structured && !mutated && call.check) {
        if (!r.ok) {
            fprintf(stderr, "%s: a valid call was refused: %s\n",
                    describecall(FUZZ_PLUGIN_NAME, &call).c_str(), r.error.c_str());
            abort();
        }
        std::string diff = call.check(r.outputs);
        if (!diff.empty()) {
            fprintf(stderr, "%s: result differs from the reference: %s\n",
                    describecall(FUZZ_PLUGIN_NAME, &call).c_str(), diff.c_str());
            abort();
        }
    }
    thunsetglobal();
    thclear();
    return 0;
}
