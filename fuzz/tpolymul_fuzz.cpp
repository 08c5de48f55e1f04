// tpolymul(f, g, n, D): n a column of sub-vector lengths (empty ones among
// them, none at all now and then), D the order, f and g with K rows each or
// one of them with one row, real or complex independently. Mostly a few
// variables and low orders; sometimes many sub-vectors to order 1, or one
// variable to a high order. The reference multiplies the polynomials of
// each row pair, cut at D; the result is complex when f or g is.
//
// Now and then tpolymul(f, n, D, name), an elementary function of each row:
// the result is [] or has f's shape, and its constant and first-degree
// terms are fn(a) and fn'(a) times those of f (a the constant part).
#include <cmath>
#include <complex>
#include <string>
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_VARS = 8;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 400000;  // term pairs the reference may form

const char* const NAMES[] = {"exp",  "log",  "sqrt", "sin",  "cos",  "tan",
                             "sinh", "cosh", "tanh", "asin", "acos", "atan"};

// fn(a) and fn'(a) of the function NAMES[fn].
void valueandslope(int32_t fn, cplx a, cplx* value, cplx* slope) {
    const cplx one = 1.0;
    switch (fn) {
        case 0:
            *value = *slope = std::exp(a);
            return;
        case 1:
            *value = std::log(a), *slope = one / a;
            return;
        case 2:
            *value = std::sqrt(a), *slope = 0.5 / std::sqrt(a);
            return;
        case 3:
            *value = std::sin(a), *slope = std::cos(a);
            return;
        case 4:
            *value = std::cos(a), *slope = -std::sin(a);
            return;
        case 5:
            *value = std::tan(a), *slope = one / (std::cos(a) * std::cos(a));
            return;
        case 6:
            *value = std::sinh(a), *slope = std::cosh(a);
            return;
        case 7:
            *value = std::cosh(a), *slope = std::sinh(a);
            return;
        case 8:
            *value = std::tanh(a), *slope = one / (std::cosh(a) * std::cosh(a));
            return;
        case 9:
            *value = std::asin(a), *slope = one / std::sqrt(one - a * a);
            return;
        case 10:
            *value = std::acos(a), *slope = -one / std::sqrt(one - a * a);
            return;
        default:
            *value = std::atan(a), *slope = one / (one + a * a);
            return;
    }
}

bool near(cplx got, cplx want) {
    return std::abs(got - want) <= 1e-12 * (1 + std::abs(want));
}

bool decodeseries(bytereader* in, fuzzcall* call) {
    lengthlist lengths;
    for (int32_t k = pick(in, 4); k > 0; --k) lengths.push_back(pick(in, 3));
    const int32_t D = pick(in, 7), K = pick(in, 4), fn = pick(in, 12);
    const int32_t cols = columnsfor(lengths, 0, D), N = variablesof(lengths);
    coefdraw f = drawcoefs(in, K, cols, chance(in, 40));
    std::vector<double> n(lengths.begin(), lengths.end());
    call->nlhs = 1;
    call->inputs = {f.array, thdouble(n.size(), 1, n), thscalar(D), thchar(NAMES[fn])};
    const std::vector<cplx> c = f.values;
    const bool complex = f.complex;
    call->check = [=](const std::vector<mxArray*>& out) -> std::string {
        const mxArray* h = out[0];
        if (mxGetM(h) == 0 && mxGetN(h) == 0) return "";
        if ((int32_t)mxGetM(h) != K || (int32_t)mxGetN(h) != cols) return "h has the wrong size";
        if (mxIsComplex(h) != complex) return "h is complex where f is not, or not where f is";
        const std::vector<double> re = threal(h), im = thimag(h);
        auto at = [&](size_t e) { return cplx(re[e], im.empty() ? 0.0 : im[e]); };
        for (int32_t k = 0; k < K; ++k) {
            // On the real axis the real function: a complex a there is taken as real.
            const cplx a = c[k].imag() == 0 ? cplx(c[k].real(), 0.0) : c[k];
            cplx value, slope;
            valueandslope(fn, a, &value, &slope);
            if (!near(at(k), value)) return std::string("the constant part of ") + NAMES[fn];
            for (int32_t v = 1; v <= N && v <= D; ++v) {
                const size_t e = (size_t)v * K + k;
                if (!near(at(e), slope * c[e])) return std::string("a linear term of ") + NAMES[fn];
            }
        }
        return "";
    };
    return true;
}

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    // The first byte picks the shape of a product (its value mod 10), or,
    // from 240 on, an elementary function.
    const uint8_t first = nextbyte(in);
    if (first >= 240) return decodeseries(in, call);
    int32_t shape = first % 10;  // 0: many sub-vectors, 1: one variable, deep
    lengthlist lengths;
    if (shape == 1) {
        lengths = {1};
    } else {
        int32_t entries = shape == 0 ? pickrange(in, 1, 50) : pick(in, 5);
        for (int32_t k = 0; k < entries; ++k) lengths.push_back(pick(in, 4));
        int32_t cap = shape == 0 ? 100 : MAX_VARS;
        while (variablesof(lengths) > cap) lengths.pop_back();
    }
    int32_t D = shape == 1 ? pick(in, 51) : shape == 0 ? pick(in, 2) : pick(in, 7);
    int32_t cols = columnsfor(lengths, 0, D);
    int32_t K = pick(in, 5);
    int32_t form = pick(in, 3);  // K and K rows, 1 and K, K and 1
    int32_t frows = form == 1 ? 1 : K, grows = form == 2 ? 1 : K;
    if (int64_t{K} * cols > MAX_ELEMENTS) return false;
    coefdraw f = drawcoefs(in, frows, cols, chance(in, 40));
    coefdraw g = drawcoefs(in, grows, cols, chance(in, 40));
    std::vector<double> n(lengths.begin(), lengths.end());
    call->nlhs = pick(in, 2);
    call->inputs = {f.array, g.array, thdouble(n.size(), 1, n), thscalar(D)};

    int32_t rows = frows == 1 ? grows : frows;
    if (int64_t{rows} * cols * cols > MAX_CHECKED) return true;
    int nvars = variablesof(lengths);
    std::vector<int> vars(nvars);
    for (int v = 0; v < nvars; ++v) vars[v] = v;
    std::vector<poly> F = readpolys(f.values, frows, lengths, 0, D, vars, nvars);
    std::vector<poly> G = readpolys(g.values, grows, lengths, 0, D, vars, nvars);
    std::vector<poly> H(rows);
    std::vector<double> weight(rows);
    for (int32_t k = 0; k < rows; ++k) {
        const poly& a = F[frows == 1 ? 0 : k];
        const poly& b = G[grows == 1 ? 0 : k];
        H[k] = product(a, b, 0, D);
        weight[k] = weightof(a) * weightof(b);
    }
    call->check = checkmap(
        {f.complex || g.complex, rows, lengths, 0, D, vars, nvars, H, weight, 0, 0, {}}, 1);
    return true;
}
