// polprod(f, nf, df, g, ng, dg, d): row i of nf = [p_i q_i a_i] and of ng =
// [q'_i r_i b_i] (or [q'_i b_i], one column of g) describe sub-vector i of the
// common list, which f uses (a_i), g uses (b_i), both (a_i = b_i) or neither;
// the q' split the same q = sum(q_i) over the rows differently at times.
// f is p x q, g q x r, each row of its coefficient matrix one entry, row by
// row. The reference multiplies the matrices entry by entry, cut to d.
#include "fuzzcall.h"

namespace {

constexpr int32_t MAX_ROWS = 5;
constexpr int32_t MAX_VARS = 8;
constexpr int32_t MAX_ELEMENTS = 20000;
constexpr int64_t MAX_CHECKED = 4000000;  // term pairs the reference may form

struct rowsizes {
    int32_t p, q, qg, r, n;
    bool f, g;
};

int32_t sumof(const std::vector<rowsizes>& rows, int32_t rowsizes::*field) {
    int32_t s = 0;
    for (const rowsizes& x : rows) s += x.*field;
    return s;
}

}  // namespace

bool decodecall(bytereader* in, fuzzcall* call) {
    int32_t M = pick(in, 8) == 0 ? 0 : pickrange(in, 1, MAX_ROWS);
    std::vector<rowsizes> rows(M);
    int32_t nv = 0;
    // Now and then larger matrices: the kernels handle blocks of up to 8
    // rows side by side.
    int32_t most = chance(in, 25) ? 5 : 2;
    for (rowsizes& x : rows) {
        x.p = pick(in, most + 1), x.q = pick(in, most + 1), x.r = pick(in, most + 1);
        x.n = pick(in, 4);
        if (nv + x.n > MAX_VARS) x.n = 0;
        int32_t use = pick(in, 4);  // both, f only, g only, neither
        x.f = x.n > 0 && use != 2 && use != 3;
        x.g = x.n > 0 && use != 1 && use != 3;
        if (!x.f && !x.g) x.n = 0;
        nv += x.n;
    }
    int32_t q = sumof(rows, &rowsizes::q);
    bool resplit = M > 1 && chance(in, 30);
    for (int32_t i = 0; i < M; ++i) rows[i].qg = resplit ? (i == 0 ? q : 0) : rows[i].q;
    bool onecolumn = chance(in, 30);
    int32_t p = sumof(rows, &rowsizes::p);
    int32_t r = onecolumn ? 1 : sumof(rows, &rowsizes::r);
    if (M == 0) r = onecolumn ? 1 : 0;

    std::vector<int32_t> counts;
    std::vector<bool> fuse, guse, all;
    for (const rowsizes& x : rows) {
        counts.push_back(x.n);
        fuse.push_back(x.f), guse.push_back(x.g), all.push_back(true);
    }
    lengthlist flist = listofrows(counts, fuse), glist = listofrows(counts, guse);
    lengthlist hlist = listofrows(counts, all);
    degdraw df = drawdegrees(in, 5), dg = drawdegrees(in, 5), d = drawdegrees(in, 8);
    int32_t fcols = columnsfor(flist, df.d0, df.d1), gcols = columnsfor(glist, dg.d0, dg.d1);
    if (int64_t{p} * q * fcols > MAX_ELEMENTS || int64_t{q} * r * gcols > MAX_ELEMENTS ||
        int64_t{p} * r * columnsfor(hlist, d.d0, d.d1) > MAX_ELEMENTS)
        return false;
    bool complex = chance(in, 40), gcomplex = chance(in, 40);
    coefdraw f = drawcoefs(in, p * q, fcols, complex);
    coefdraw g = drawcoefs(in, q * r, gcols, gcomplex);

    sizerows nf, ng;
    for (const rowsizes& x : rows) {
        nf.push_back({double(x.p), double(x.q), double(x.f ? x.n : 0)});
        if (onecolumn)
            ng.push_back({double(x.qg), double(x.g ? x.n : 0)});
        else
            ng.push_back({double(x.qg), double(x.r), double(x.g ? x.n : 0)});
    }
    call->nlhs = pick(in, 3);
    size_t ngcols = onecolumn ? 2 : 3;
    call->inputs = {f.array, matrixofrows(nf, 3), df.array, g.array, matrixofrows(ng, ngcols),
                    dg.array, d.array};

    if (int64_t{p} * q * r * fcols * gcols > MAX_CHECKED) return true;
    std::vector<poly> F = readpolys(f.values, p * q, flist, df.d0, df.d1, varsofrows(counts, fuse), nv);
    std::vector<poly> G = readpolys(readas(g, f.complex), q * r, glist, dg.d0, dg.d1, varsofrows(counts, guse), nv);
    std::vector<poly> H(p * r);
    std::vector<double> weight(p * r, 0.0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t k = 0; k < r; ++k)
            for (int32_t j = 0; j < q; ++j) {
                for (const auto& t : product(F[i * q + j], G[j * r + k], d.d0, d.d1))
                    H[i * r + k][t.first] += t.second;
                weight[i * r + k] += weightof(F[i * q + j]) * weightof(G[j * r + k]);
            }
    std::vector<double> nh(M * ngcols);
    for (int32_t i = 0; i < M; ++i) {
        nh[i] = rows[i].p;
        if (!onecolumn) nh[M + i] = rows[i].r;
        nh[(ngcols - 1) * M + i] = rows[i].n;
    }
    call->check = checkmap({f.complex, p * r, hlist, d.d0, d.d1, varsofrows(counts, all), nv, H,
                            weight, size_t(M), ngcols, nh},
                           call->nlhs);
    return true;
}
