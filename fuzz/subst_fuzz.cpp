// subst(f, nf, df, g, ng, dg, d): row l of nf ends in a_l (f's variables in
// sub-vector l) and ng(l, :) = [b_l c_l]: b_l rows of g, which replace f's
// variables of the row when b_l = a_l, are unused when a_l = 0, and leave f's
// variables set to zero when b_l = 0; c_l counts g's variables, the result's.
// The reference substitutes g's rows into every term of f, products cut at
// the top degree, and keeps the degrees d0..d1.
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_VARS = 7;
constexpr int32_t MAX_COMPONENTS = 5;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 400000;

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    outputdraw o = drawoutputs(in, MAX_COMPONENTS);
    int32_t M = o.M;
    std::vector<int32_t> fcounts, gcounts;
    std::vector<bool> all;
    std::vector<double> a;
    sizerows ng;
    // For each variable of f: the row of g that replaces it, or -1.
    std::vector<int> partner;
    int32_t nyf = 0, nyg = 0, nx = 0;
    for (int32_t l = 0; l < M; ++l) {
        int32_t n = pick(in, 4), c = pick(in, 4);
        if (nyf + n > MAX_VARS) n = 0;
        if (nx + c > MAX_VARS) c = 0;
        int32_t pattern = pick(in, 3);  // paired, f's variables only, g's rows only
        int32_t fa = pattern != 2 ? n : 0, gb = pattern != 1 ? n : 0;
        for (int32_t t = 0; t < fa; ++t) partner.push_back(gb ? nyg + t : -1);
        fcounts.push_back(fa), gcounts.push_back(c), all.push_back(true);
        a.push_back(fa);
        ng.push_back({double(gb), double(c)});
        nyf += fa, nyg += gb, nx += c;
    }
    int32_t R = o.R;
    lengthlist flist = listofrows(fcounts, all), glist = listofrows(gcounts, all);
    degdraw df = drawdegrees(in, 4), dg = drawdegrees(in, 3), d = drawdegrees(in, 6);
    int32_t fcols = columnsfor(flist, df.d0, df.d1), gcols = columnsfor(glist, dg.d0, dg.d1);
    int32_t hcols = columnsfor(glist, d.d0, d.d1);
    if (int64_t{R} * fcols > MAX_ELEMENTS || int64_t{nyg} * gcols > MAX_ELEMENTS ||
        int64_t{R} * hcols > MAX_ELEMENTS)
        return false;
    bool complex = chance(in, 40), gcomplex = chance(in, 40);
    coefdraw f = drawcoefs(in, R, fcols, complex);
    coefdraw g = drawcoefs(in, nyg, gcols, gcomplex);
    sizerows nf = withlastcolumn(o.cells, a);
    size_t N = o.N;
    call->nlhs = pick(in, 3);
    call->inputs = {f.array, matrixofrows(nf, N), df.array, g.array, matrixofrows(ng, 2),
                    dg.array, d.array};

    if (int64_t{R} * fcols * gcols * (df.d1 + 1) > MAX_CHECKED) return true;
    std::vector<int> fvars(nyf), gvars(nx);
    for (int32_t v = 0; v < nyf; ++v) fvars[v] = v;
    for (int32_t v = 0; v < nx; ++v) gvars[v] = v;
    std::vector<poly> F = readpolys(f.values, R, flist, df.d0, df.d1, fvars, nyf);
    std::vector<poly> G = readpolys(readas(g, f.complex), nyg, glist, dg.d0, dg.d1, gvars, nx);
    // Powers 0..df1 of each row of g, cut at the top degree d1.
    std::vector<std::vector<poly>> powers(nyg);
    poly one;
    one[expvec(nx, 0)] = 1;
    for (int32_t k = 0; k < nyg; ++k) {
        powers[k].push_back(one);
        for (int32_t e = 1; e <= df.d1; ++e)
            powers[k].push_back(product(powers[k].back(), G[k], 0, d.d1));
    }
    std::vector<poly> H(R);
    std::vector<double> weight(R, 0.0);
    for (int32_t r = 0; r < R; ++r)
        for (const auto& term : F[r]) {
            poly t;
            t[expvec(nx, 0)] = term.second;
            double w = std::abs(term.second);
            bool vanishes = false;
            for (int32_t v = 0; v < nyf && !vanishes; ++v) {
                int e = term.first[v];
                if (e == 0) continue;
                if (partner[v] < 0) {
                    vanishes = true;
                    break;
                }
                t = product(t, powers[partner[v]][e], 0, d.d1);
                for (int k = 0; k < e; ++k) w *= weightof(G[partner[v]]);
            }
            if (vanishes) continue;
            for (const auto& x : cut(t, d.d0, d.d1)) H[r][x.first] += x.second;
            weight[r] += w;
        }
    std::vector<double> nh =
        columnmajor(withlastcolumn(o.cells, std::vector<double>(gcounts.begin(), gcounts.end())), N);
    call->check = checkmap(
        {f.complex, R, glist, d.d0, d.d1, gvars, nx, H, weight, size_t(M), N, nh}, call->nlhs);
    return true;
}
