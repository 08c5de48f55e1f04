// ntrm(n, d) with checking on or off: n a vector of whole counts, d a
// scalar degree, up to where the count leaves 32 bits. The reference is the
// number of monomials of degree d in sum(n) variables, C(sum(n) + d - 1, d).
#include "fuzzcall.h"

bool decodecall(bytereader* in, fuzzcall* call) {
    drawcheckingswitch(in);
    countsdraw n = drawcountvector(in, 4, 20);
    int32_t d = pickrange(in, -2, 60);
    call->nlhs = pick(in, 2);
    call->inputs = {n.array, thscalar(d)};
    double want = d < 0 ? 0 : n.sum == 0 ? (d == 0 ? 1 : 0) : binomialcount(n.sum + d - 1, d);
    call->check = [want](const std::vector<mxArray*>& out) {
        return comparevalues(out.at(0), false, 1, 1, {want}, 0);
    };
    return true;
}
