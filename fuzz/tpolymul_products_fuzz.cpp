// libFuzzer target for tpolymul with checked results: the bytes choose the
// sub-vector lengths (empty ones included), the order D, the rows of f and
// g (a 1-row operand among them), which operands are complex, and small
// whole coefficients; the product must equal, exactly, one formed from the
// definitions: the columns' exponent vectors sorted into the reduced order,
// and every pair of columns adding its product at the column of the summed
// exponents. Now and then the plug-in is cleared between calls, so that
// tables are formed again and must give the same results.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>
#include "thcall.h"

namespace {

typedef std::vector<int> expvec;

struct bytereader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

uint8_t nextbyte(bytereader* in) {
    return in->pos < in->size ? in->data[in->pos++] : 0;
}

// Every exponent vector of degree d in n variables.
void degreeexponents(int n, int d, expvec* e, int v, std::vector<expvec>* out) {
    if (v == n - 1 || n == 0) {
        if (n > 0) (*e)[v] = d;
        if (n > 0 || d == 0) out->push_back(*e);
        return;
    }
    for (int x = d; x >= 0; --x) {
        (*e)[v] = x;
        degreeexponents(n, d - x, e, v + 1, out);
    }
}

// The reduced order's key: degree, then per non-empty sub-vector its
// part's degree (higher first) and exponents (larger first).
std::vector<int> orderkey(const expvec& e, const std::vector<int>& lengths) {
    int d = 0;
    for (int x : e) d += x;
    std::vector<int> key = {d};
    int first = 0;
    for (int len : lengths) {
        int part = 0;
        for (int v = first; v < first + len; ++v) part += e[v];
        key.push_back(-part);
        for (int v = first; v < first + len; ++v) key.push_back(-e[v]);
        first += len;
    }
    return key;
}

std::vector<expvec> columns(const std::vector<int>& lengths, int n, int D) {
    std::vector<expvec> cols;
    expvec e(n, 0);
    for (int d = 0; d <= D; ++d) degreeexponents(n, d, &e, 0, &cols);
    std::stable_sort(cols.begin(), cols.end(), [&](const expvec& a, const expvec& b) {
        return orderkey(a, lengths) < orderkey(b, lengths);
    });
    return cols;
}

void fail(const char* what) {
    std::fprintf(stderr, "tpolymul: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytereader in = {data, size, 0};
    const int nsv = nextbyte(&in) % 4;
    std::vector<double> lengthvalues;
    std::vector<int> lengths;  // the non-empty ones
    int n = 0;
    for (int s = 0; s < nsv; ++s) {
        int len = nextbyte(&in) % 4;
        lengthvalues.push_back(len);
        if (len > 0) lengths.push_back(len);
        n += len;
    }
    const int D = nextbyte(&in) % (n > 4 ? 4 : 7);
    const uint8_t shape = nextbyte(&in);
    const int K = shape % 4;
    const int frows = (shape & 0x10) ? 1 : K, grows = (shape & 0x20) && frows != 1 ? 1 : K;
    const bool fc = shape & 0x40, gc = shape & 0x80;
    const bool clear = nextbyte(&in) % 8 == 0;

    const std::vector<expvec> cols = columns(lengths, n, D);
    const size_t M = cols.size();
    std::vector<double> fr(frows * M), fi(fc ? frows * M : 0), gr(grows * M),
        gi(gc ? grows * M : 0);
    for (std::vector<double>* part : {&fr, &fi, &gr, &gi})
        for (double& x : *part) x = int(nextbyte(&in) % 7) - 3;

    // The test host makes an array without elements real.
    const bool fcomplex = fc && !fr.empty(), gcomplex = gc && !gr.empty();
    if (clear) thclearmex();
    thresult r = thcall(mexFunction, 1,
                        {thdouble(frows, M, fr, fcomplex ? fi : std::vector<double>{}),
                         thdouble(grows, M, gr, gcomplex ? gi : std::vector<double>{}),
                         thdouble(lengthvalues.size(), 1, lengthvalues), thscalar(D)});
    if (!r.ok || !r.faults.empty()) fail(r.ok ? r.faults[0].c_str() : r.error.c_str());

    std::map<expvec, size_t> where;
    for (size_t c = 0; c < M; ++c) where[cols[c]] = c;
    const int hrows = frows == 1 ? grows : frows;  // a 1-row operand serves every row
    std::vector<double> hr(hrows * M, 0.0), hi(hrows * M, 0.0);
    for (size_t a = 0; a < M; ++a)
        for (size_t b = 0; b < M; ++b) {
            expvec e = cols[a];
            int d = 0;
            for (int v = 0; v < n; ++v) d += (e[v] += cols[b][v]);
            if (d > D) continue;
            const size_t c = where.at(e);
            for (int k = 0; k < hrows; ++k) {
                const size_t fa = a * frows + (frows == 1 ? 0 : k);
                const size_t gb = b * grows + (grows == 1 ? 0 : k);
                const double xr = fr[fa], xi = fcomplex ? fi[fa] : 0;
                const double yr = gr[gb], yi = gcomplex ? gi[gb] : 0;
                hr[c * hrows + k] += xr * yr - xi * yi;
                hi[c * hrows + k] += xr * yi + xi * yr;
            }
        }
    const mxArray* h = r.outputs[0];
    if (mxGetM(h) != size_t(hrows) || mxGetN(h) != M) fail("wrong size");
    if (mxIsComplex(h) != (fcomplex || gcomplex)) fail("wrong realness");
    if (threal(h) != hr) fail("real parts differ from the definition");
    if ((fcomplex || gcomplex) && thimag(h) != hi) fail("imaginary parts differ");
    thclear();
    return 0;
}
