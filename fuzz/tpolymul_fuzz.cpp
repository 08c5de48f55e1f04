// tpolymul(f, g, n, D): n a column of sub-vector lengths (empty ones among
// them, none at all now and then), D the order, f and g with K rows each or
// one of them with one row, real or complex independently. Mostly a few
// variables and low orders; sometimes many sub-vectors to order 1, or one
// variable to a high order. The reference multiplies the polynomials of
// each row pair, cut at D; the result is complex when f or g is.
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_VARS = 8;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 400000;  // term pairs the reference may form

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    int32_t shape = pick(in, 10);  // 0: many sub-vectors, 1: one variable, deep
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
