// gradmat(f, nf, df, nj, d): row l of nf ends in a_l, f's variables in
// sub-vector l, and nj(l) = b_l counts the variables differentiated by; each
// is the row's count n_l or 0, so a row may hold variables of f only, chosen
// variables f does not depend on, both, or nothing. The reference
// differentiates every component by every chosen variable of the common list.
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_VARS = 8;
constexpr int32_t MAX_COMPONENTS = 6;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 200000;

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    outputdraw o = drawoutputs(in, MAX_COMPONENTS);
    int32_t M = o.M;
    std::vector<int32_t> counts;
    std::vector<bool> fuse, juse, all;
    std::vector<double> a, b;
    int32_t L = 0;
    for (int32_t l = 0; l < M; ++l) {
        int32_t n = pick(in, 4);
        if (L + n > MAX_VARS) n = 0;
        int32_t use = n == 0 ? 3 : pick(in, 4);  // both, f only, chosen only, neither
        bool f = use == 0 || use == 1, j = use == 0 || use == 2;
        if (!f && !j) n = 0;
        counts.push_back(n), fuse.push_back(f), juse.push_back(j), all.push_back(true);
        a.push_back(f ? n : 0), b.push_back(j ? n : 0);
        L += n;
    }
    int32_t R = o.R;
    lengthlist flist = listofrows(counts, fuse), jlist = listofrows(counts, all);
    std::vector<int> chosen = varsofrows(counts, juse);
    int32_t nnj = static_cast<int32_t>(chosen.size());
    degdraw df = drawdegrees(in, 6), d = drawdegrees(in, 6);
    int32_t fcols = columnsfor(flist, df.d0, df.d1), jcols = columnsfor(jlist, d.d0, d.d1);
    if (int64_t{R} * fcols > MAX_ELEMENTS || int64_t{R} * nnj * jcols > MAX_ELEMENTS) return false;
    bool complex = chance(in, 40);
    coefdraw f = drawcoefs(in, R, fcols, complex);
    sizerows nf = withlastcolumn(o.cells, a);
    size_t N = o.N;
    call->nlhs = pick(in, 3);
    call->inputs = {f.array, matrixofrows(nf, N), df.array, thdouble(M, 1, b), d.array};

    if (int64_t{R} * fcols * (nnj + 1) > MAX_CHECKED) return true;
    std::vector<poly> F = readpolys(f.values, R, flist, df.d0, df.d1, varsofrows(counts, fuse), L);
    std::vector<poly> J;
    std::vector<double> weight;
    for (int32_t r = 0; r < R; ++r)
        for (int v : chosen) {
            J.push_back(derivative(F[r], v, d.d0, d.d1));
            weight.push_back(weightof(derivative(F[r], v, 0, df.d1)));
        }
    // The size matrix of J: nf's output cells down to the last row k that
    // has one, the non-zero nj below them in column N, and per row the
    // larger of nf(l, N) and nj(l) in column N + 1.
    int32_t k = 0;
    for (int32_t l = 0; l < M; ++l)
        for (size_t c = 0; c + 1 < N; ++c)
            if (nf[l][c] != 0) k = l + 1;
    std::vector<double> blocks;
    for (double x : b)
        if (x != 0) blocks.push_back(x);
    int32_t Mj = std::max<int32_t>(k + static_cast<int32_t>(blocks.size()), M);
    std::vector<double> nJ(Mj * (N + 1), 0.0);
    for (int32_t l = 0; l < k; ++l)
        for (size_t c = 0; c + 1 < N; ++c) nJ[c * Mj + l] = nf[l][c];
    for (size_t t = 0; t < blocks.size(); ++t) nJ[(N - 1) * Mj + k + t] = blocks[t];
    for (int32_t l = 0; l < M; ++l) nJ[N * Mj + l] = std::max(a[l], b[l]);
    call->check = checkmap({f.complex, R * nnj, jlist, d.d0, d.d1, varsofrows(counts, all), L, J,
                            weight, size_t(Mj), N + 1, nJ},
                           call->nlhs);
    return true;
}
