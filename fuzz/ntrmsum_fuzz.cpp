// ntrmsum(n, d), ntrmsum(n, [d0 d1]) and ntrmsum(n, d0, d1) with checking on
// or off: the number of monomials of degrees d0..d1 in sum(n) variables,
// C(sum(n) + d1, d1) - C(sum(n) + d0 - 1, d0 - 1) (0 when d1 < d0), each term
// checked to fit in 32 bits as the counting functions require.
#include "fuzzcall.h"

bool decodecall(bytereader* in, fuzzcall* call) {
    drawcheckingswitch(in);
    countsdraw n = drawcountvector(in, 4, 15);
    int32_t d0 = pick(in, 30), d1 = pickrange(in, d0 - 2, 40);
    int32_t form = pick(in, 3);  // [d], [d0 d1], d0 and d1
    if (form == 0) d1 = d0;
    call->nlhs = pick(in, 2);
    if (form == 2)
        call->inputs = {n.array, thscalar(d0), thscalar(d1)};
    else if (form == 1)
        call->inputs = {n.array, throwvec({double(d0), double(d1)})};
    else
        call->inputs = {n.array, thscalar(d0)};
    // Degrees up to D in s variables: C(s + D, D); the two counts are those
    // the function forms, so both must fit.
    double upto1 = binomialcount(n.sum + d1, d1);
    double below0 = d0 == 0 ? 0 : binomialcount(n.sum + d0 - 1, d0 - 1);
    if (d1 < d0) upto1 = below0 = 0;
    if (d1 == d0) upto1 = n.sum == 0 ? (d0 == 0 ? 1 : 0) : binomialcount(n.sum + d0 - 1, d0), below0 = 0;
    if (upto1 == INT32_MIN || below0 == INT32_MIN) return true;
    double want = upto1 - below0;
    call->check = [want](const std::vector<mxArray*>& out) {
        return comparevalues(out.at(0), false, 1, 1, {want}, 0);
    };
    return true;
}
