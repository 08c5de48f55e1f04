// pows(x, n, d): x a column of m values, n a column of sub-vector lengths
// (empty ones among them) summing to m, d within the degrees that keep the
// result small. Mostly a few variables and low degrees; sometimes many
// sub-vectors and variables up to the capacity, or one variable to degree 50.
// The reference multiplies out every monomial of the reduced columns.
#include <cmath>
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_RESULT = 6000;
constexpr int32_t MAX_CHECKED = 600;

cplx power(cplx x, int e) {
    cplx p = 1;
    for (int k = 0; k < e; ++k) p *= x;
    return p;
}

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    int32_t shape = pick(in, 10);
    int32_t entries = shape == 0 ? pickrange(in, 1, 50) : pick(in, 5);
    int32_t maxlength = shape == 0 ? 4 : 3;
    lengthlist lengths;
    for (int32_t k = 0; k < entries; ++k) lengths.push_back(pick(in, maxlength + 1));
    int32_t m = variablesof(lengths);
    while (m > 100) m -= lengths.back(), lengths.pop_back();
    int32_t maxdeg = shape == 1 ? 50 : 6;
    degdraw d = drawdegrees(in, maxdeg);
    while (d.d1 > 0 && columnsfor(lengths, d.d0, d.d1) > MAX_RESULT) {
        d.d1--;
        d.d0 = d.d0 < d.d1 ? d.d0 : d.d1;
        d.array = throwvec({double(d.d0), double(d.d1)});
    }
    bool complex = chance(in, 50);
    coefdraw x = drawcoefs(in, m, 1, complex);
    std::vector<double> n(lengths.begin(), lengths.end());
    call->nlhs = pick(in, 2);
    call->inputs = {x.array, thdouble(n.size(), 1, n), d.array};

    int32_t cols = columnsfor(lengths, d.d0, d.d1);
    if (cols > MAX_CHECKED) return true;
    std::vector<cplx> want;
    double weight = 0;
    for (const expvec& e : reducedcolumns(lengths, d.d0, d.d1)) {
        cplx v = 1;
        for (int32_t i = 0; i < m; ++i) v *= power(x.values[i], e[i]);
        want.push_back(v);
        weight = std::max(weight, std::abs(v));
    }
    bool realx = !complex || m == 0;
    call->check = [want, weight, realx, cols](const std::vector<mxArray*>& out) {
        return comparevalues(out.at(0), !realx, cols, 1, want, weight);
    };
    return true;
}
