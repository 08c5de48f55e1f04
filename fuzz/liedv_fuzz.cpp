// liedv(f, nf, df, g, ng, dg, d): row l of nf ends in a_l (f's variables in
// sub-vector l) and ng(l, :) = [b_l c_l] (g's components and variables
// there); each of a, b, c is the row's count n_l or 0, in every one of their
// eight patterns. The reference sums, over f's variables that g has a
// component for, the derivative of f times that component, cut to d.
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_VARS = 7;
constexpr int32_t MAX_COMPONENTS = 5;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 3000000;

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    outputdraw o = drawoutputs(in, MAX_COMPONENTS);
    int32_t M = o.M;
    std::vector<int32_t> counts;
    std::vector<bool> fuse, guse, comps, all;
    std::vector<double> a;
    sizerows ng;
    int32_t nr = 0;
    for (int32_t l = 0; l < M; ++l) {
        int32_t n = pick(in, 4);
        if (nr + n > MAX_VARS) n = 0;
        int32_t pattern = n == 0 ? 0 : pickrange(in, 1, 7);
        bool fa = pattern & 1, cb = pattern & 2, gc = pattern & 4;
        counts.push_back(n), fuse.push_back(fa), comps.push_back(cb), guse.push_back(gc);
        all.push_back(true);
        a.push_back(fa ? n : 0);
        ng.push_back({double(cb ? n : 0), double(gc ? n : 0)});
        nr += n;
    }
    int32_t R = o.R;
    lengthlist flist = listofrows(counts, fuse), glist = listofrows(counts, guse);
    lengthlist rlist = listofrows(counts, all);
    int32_t nyg = 0;
    for (int32_t l = 0; l < M; ++l) nyg += comps[l] ? counts[l] : 0;
    degdraw df = drawdegrees(in, 5), dg = drawdegrees(in, 4), d = drawdegrees(in, 7);
    int32_t fcols = columnsfor(flist, df.d0, df.d1), gcols = columnsfor(glist, dg.d0, dg.d1);
    if (int64_t{R} * fcols > MAX_ELEMENTS || int64_t{nyg} * gcols > MAX_ELEMENTS ||
        int64_t{R} * columnsfor(rlist, d.d0, d.d1) > MAX_ELEMENTS)
        return false;
    bool complex = chance(in, 40), gcomplex = chance(in, 40);
    coefdraw f = drawcoefs(in, R, fcols, complex);
    coefdraw g = drawcoefs(in, nyg, gcols, gcomplex);
    sizerows nf = withlastcolumn(o.cells, a);
    size_t N = o.N;
    call->nlhs = pick(in, 3);
    call->inputs = {f.array, matrixofrows(nf, N), df.array, g.array, matrixofrows(ng, 2),
                    dg.array, d.array};

    if (int64_t{R} * fcols * gcols * nr > MAX_CHECKED) return true;
    std::vector<poly> F = readpolys(f.values, R, flist, df.d0, df.d1, varsofrows(counts, fuse), nr);
    std::vector<poly> G = readpolys(readas(g, f.complex), nyg, glist, dg.d0, dg.d1, varsofrows(counts, guse), nr);
    // The directions: variable v of f (global number) moved by row k of g.
    std::vector<std::pair<int, int>> moved;
    for (int32_t l = 0, v = 0, k = 0; l < M; ++l)
        for (int32_t t = 0; t < counts[l]; ++t, ++v) {
            if (fuse[l] && comps[l]) moved.push_back({v, k});
            if (comps[l]) ++k;
        }
    std::vector<poly> H(R);
    std::vector<double> weight(R, 0.0);
    for (int32_t i = 0; i < R; ++i)
        for (const std::pair<int, int>& m : moved) {
            poly dfi = derivative(F[i], m.first, 0, df.d1);
            for (const auto& t : product(dfi, G[m.second], d.d0, d.d1)) H[i][t.first] += t.second;
            weight[i] += weightof(dfi) * weightof(G[m.second]);
        }
    std::vector<double> nh =
        columnmajor(withlastcolumn(o.cells, std::vector<double>(counts.begin(), counts.end())), N);
    call->check = checkmap({f.complex, R, rlist, d.d0, d.d1, varsofrows(counts, all), nr, H,
                            weight, size_t(M), N, nh},
                           call->nlhs);
    return true;
}
