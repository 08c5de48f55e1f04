// binom(n, k) for n from -6 to 60 and k from -2 to 40: the binomial
// coefficient, generalized to negative n, or -2^31 beyond 32 bits.
#include "fuzzcall.h"

bool decodecall(bytereader* in, fuzzcall* call) {
    int32_t n = pickrange(in, -6, 60), k = pickrange(in, -2, 40);
    call->nlhs = pick(in, 2);
    call->inputs = {thscalar(n), thscalar(k)};
    double want = binomialcount(n, k);
    call->check = [want](const std::vector<mxArray*>& out) {
        return comparevalues(out.at(0), false, 1, 1, {want}, 0);
    };
    return true;
}
