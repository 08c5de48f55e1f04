// liedv(f, nf, df, g, ng, dg, d) through its mexFunction: the pairing of
// the size matrices with its masks and sizes, worked examples, every message
// in check order, the capacity checks, and real and complex maps against a
// slow reference written from the definitions (reduced order by sorting
// exponent vectors; h_i = sum over v of (df_i/dy_v) g_v, term by term).
#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include "counting.h"
#include "jacobian.h"
#include "layout.h"
#include "products.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

// ---------------------------------------------------------------------------
// Reference

// The size matrices: rows of nf (output columns, then a) and of ng (b, c).
struct layout {
    sizerows nf;
    sizerows ng;
};

struct derived {
    int R = 0, nyg = 0, nglobal = 0;
    lengthlist flens, glens, rlens;
    std::vector<int> fvars, gvars, rvars;
    std::vector<std::pair<int, int>> directions;  // (variable, row of g)
};

// Sub-vector l holds n = max(a, b, c) global variables; f has those of the
// rows with a, g those with c; g's components of a row with b are the
// directions of that row's variables, one for one.
derived derive(const layout& L) {
    derived D;
    int M = L.nf.size(), N = M ? L.nf[0].size() : 2;
    D.R = componentcount(L.nf);
    for (int l = 0; l < M; ++l) {
        int a = L.nf[l][N - 1], b = L.ng[l][0], c = L.ng[l][1];
        int n = std::max(a, std::max(b, c));
        if (a) D.flens.push_back(n);
        if (c) D.glens.push_back(n);
        if (n) D.rlens.push_back(n);
        for (int k = 0; k < n; ++k, ++D.nglobal) {
            if (a) D.fvars.push_back(D.nglobal);
            if (c) D.gvars.push_back(D.nglobal);
            D.rvars.push_back(D.nglobal);
            if (b) {
                if (a) D.directions.push_back({D.nglobal, D.nyg});
                D.nyg++;
            }
        }
    }
    return D;
}

struct liedvref {
    std::vector<cplx> h;
    int rows, cols;
};

liedvref referenceliedv(const layout& L, const std::vector<cplx>& f, int df0, int df1,
                        const std::vector<cplx>& g, int dg0, int dg1, int d0, int d1) {
    derived D = derive(L);
    std::vector<poly> fp = readpolys(f, D.R, D.flens, df0, df1, D.fvars, D.nglobal);
    std::vector<poly> gp = readpolys(g, D.nyg, D.glens, dg0, dg1, D.gvars, D.nglobal);
    std::vector<poly> hp(D.R);
    for (int i = 0; i < D.R; ++i)
        for (auto [v, row] : D.directions) {
            poly t = product(derivative(fp[i], v, 0, df1), gp[row], d0, d1);
            for (const auto& [e, x] : t) hp[i][e] += x;
        }
    liedvref out;
    out.h = writepolys(hp, D.rlens, d0, d1, D.rvars, D.nglobal);
    out.rows = D.R;
    out.cols = reducedcolumns(D.rlens, d0, d1).size();
    return out;
}

// ---------------------------------------------------------------------------
// Calls

class LiedvTest : public ThTest {};

struct operands {
    std::vector<cplx> f, g;
    int df0, df1, dg0, dg1, d0, d1;
    bool fcomplex, gcomplex;
};

// Random f and g of the sizes the layout asks for.
operands randomoperands(const layout& L, int df0, int df1, int dg0, int dg1, int d0, int d1,
                        bool fcomplex, bool gcomplex, std::mt19937* rng) {
    derived D = derive(L);
    operands op;
    op.df0 = df0, op.df1 = df1, op.dg0 = dg0, op.dg1 = dg1, op.d0 = d0, op.d1 = d1;
    op.fcomplex = fcomplex, op.gcomplex = gcomplex;
    op.f = randomcoefs(D.R * reducedcolumns(D.flens, df0, df1).size(), fcomplex, rng);
    op.g = randomcoefs(D.nyg * reducedcolumns(D.glens, dg0, dg1).size(), gcomplex, rng);
    return op;
}

std::vector<mxArray*> inputs(const layout& L, const operands& op) {
    derived D = derive(L);
    int fcols = reducedcolumns(D.flens, op.df0, op.df1).size();
    int gcols = reducedcolumns(D.glens, op.dg0, op.dg1).size();
    return {coefarray(op.f, D.R, fcols, op.fcomplex),
            sizearray(L.nf, L.nf[0].size()),
            degreerange(op.df0, op.df1),
            coefarray(op.g, D.nyg, gcols, op.gcomplex),
            sizearray(L.ng, 2),
            degreerange(op.dg0, op.dg1),
            degreerange(op.d0, op.d1)};
}

// The call against the reference; the real path reads g's real part only.
void expectreference(const layout& L, const operands& op) {
    std::vector<mxArray*> out = callok(mexFunction, 1, inputs(L, op));
    ASSERT_EQ(out.size(), 1u);
    std::vector<cplx> g = op.g;
    bool complex = op.fcomplex && !op.f.empty();
    if (!complex)
        for (cplx& x : g) x = x.real();
    liedvref ref = referenceliedv(L, op.f, op.df0, op.df1, g, op.dg0, op.dg1, op.d0, op.d1);
    expectcoefs(out[0], ref.h, ref.rows, ref.cols, complex);
}

std::vector<double> sizesof(const mxArray* a) {
    return threal(a);
}

// ---------------------------------------------------------------------------
// Examples

TEST_F(LiedvTest, PairingExample) {
    // Row 1: a = b = c = 3; row 2: only b = 2 (components of g that are not
    // used, variables of the result that it does not depend on); row 3:
    // only c = 2 (variables of g that f does not have).
    layout L = {{{2, 3}, {1, 0}, {1, 0}}, {{3, 3}, {2, 0}, {0, 2}}};
    derived D = derive(L);
    EXPECT_EQ(D.R, 4);
    EXPECT_EQ(D.nyg, 5);
    EXPECT_EQ(D.flens, (std::vector<int>{3}));
    EXPECT_EQ(D.glens, (std::vector<int>{3, 2}));
    EXPECT_EQ(D.rlens, (std::vector<int>{3, 2, 2}));
    std::mt19937 rng(7);
    operands op = randomoperands(L, 0, 2, 0, 1, 0, 2, false, false, &rng);
    std::vector<mxArray*> in = inputs(L, op);
    EXPECT_EQ(mxGetM(in[0]), 4u);
    EXPECT_EQ(mxGetN(in[0]), size_t(ntrmsum(3, 0, 2)));
    EXPECT_EQ(mxGetM(in[3]), 5u);
    EXPECT_EQ(mxGetN(in[3]), size_t(ntrmsum(5, 0, 1)));
    std::vector<mxArray*> out = callok(mexFunction, 2, in);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(mxGetM(out[0]), 4u);
    EXPECT_EQ(mxGetN(out[0]), size_t(ntrmsum(7, 0, 2)));
    EXPECT_EQ(mxGetM(out[1]), 3u);
    EXPECT_EQ(sizesof(out[1]), (std::vector<double>{2, 1, 1, 3, 2, 2}));  // [2 3; 1 2; 1 2]
    expectreference(L, op);

    // g's rows 4 and 5 (sub-vector 2) are not directions: changing them
    // changes nothing.
    std::vector<double> before = threal(out[0]);
    operands changed = op;
    int gcols = ntrmsum(5, 0, 1);
    for (int k = 0; k < gcols; ++k) changed.g[k * 5 + 3] = 100, changed.g[k * 5 + 4] = -100;
    EXPECT_EQ(threal(callok(mexFunction, 1, inputs(L, changed))[0]), before);
    for (int d0 = 0; d0 <= 3; ++d0) {
        SCOPED_TRACE(d0);
        expectreference(L, randomoperands(L, 1, 3, 0, 2, d0, d0 + 1, d0 % 2, d0 / 2, &rng));
    }
}

TEST_F(LiedvTest, ConstantVectorField) {
    // f = x0^2 + 3 x0 x1 + 5 x1^2 along the constant field (2, 7):
    // 2 (2 x0 + 3 x1) + 7 (3 x0 + 10 x1) = 25 x0 + 76 x1.
    auto out = callok(mexFunction, 2,
                      {thmat(1, 3, {1, 3, 5}), thmat(1, 2, {1, 2}), thscalar(2), thcolvec({2, 7}),
                       thmat(1, 2, {2, 0}), throwvec({0, 0}), thscalar(1)});
    EXPECT_EQ(threal(out[0]), (std::vector<double>{25, 76}));
    EXPECT_EQ(sizesof(out[1]), (std::vector<double>{1, 2}));
    // The same field over degrees 0..0 of g and a wider result range.
    layout L = {{{1, 2}, {2, 0}}, {{2, 0}, {0, 0}}};
    std::mt19937 rng(3);
    expectreference(L, randomoperands(L, 0, 3, 0, 0, 0, 3, false, false, &rng));
    expectreference(L, randomoperands(L, 0, 3, 0, 0, 1, 2, true, false, &rng));
}

TEST_F(LiedvTest, LinearMapAlongConstantField) {
    // df = 1, dg = 0, d = 0: the matrix product of f's and g's coefficients.
    auto out = callok(mexFunction, 1,
                      {thmat(2, 2, {1, 2, 3, 4}), thmat(1, 2, {2, 2}), thscalar(1),
                       thcolvec({5, 6}), thmat(1, 2, {2, 2}), thscalar(0), thscalar(0)});
    EXPECT_EQ(threal(out[0]), (std::vector<double>{17, 39}));
}

TEST_F(LiedvTest, ConstantMapHasZeroDerivative) {
    auto out = callok(
        mexFunction, 1,
        {thmat(2, 1, {4, 5}), thmat(1, 2, {2, 2}), throwvec({0, 0}),
         thmat(2, 3, {1, 2, 3, 4, 5, 6}), thmat(1, 2, {2, 2}), throwvec({0, 1}), throwvec({0, 2})});
    EXPECT_EQ(threal(out[0]), std::vector<double>(12, 0));
    EXPECT_EQ(mxGetN(out[0]), 6u);
}

TEST_F(LiedvTest, EmptySizeMatrices) {
    auto out = callok(mexFunction, 2,
                      {thempty(), thempty(0, 3), throwvec({0, 2}), thempty(), thempty(0, 2),
                       throwvec({1, 2}), throwvec({0, 2})});
    EXPECT_EQ(mxGetM(out[0]), 0u);
    EXPECT_EQ(mxGetN(out[0]), 1u);
    EXPECT_EQ(mxGetM(out[1]), 0u);
    EXPECT_EQ(mxGetN(out[1]), 3u);
}

TEST_F(LiedvTest, RowsWithOnlyComponents) {
    // Row 2 gives g one component and the result one variable, on which the
    // result does not depend; a row with a only keeps f's variables.
    layout L = {{{1, 2}, {0, 0}, {0, 1}}, {{2, 2}, {1, 0}, {0, 0}}};
    derived D = derive(L);
    EXPECT_EQ(D.nyg, 3);
    EXPECT_EQ(D.rlens, (std::vector<int>{2, 1, 1}));
    std::mt19937 rng(5);
    operands op = randomoperands(L, 0, 2, 0, 1, 0, 3, false, false, &rng);
    auto out = callok(mexFunction, 2, inputs(L, op));
    EXPECT_EQ(mxGetM(out[0]), 1u);
    EXPECT_EQ(mxGetN(out[0]), size_t(ntrmsum(4, 0, 3)));
    EXPECT_EQ(sizesof(out[1]), (std::vector<double>{1, 0, 0, 2, 1, 1}));
    expectreference(L, op);
}

TEST_F(LiedvTest, MatrixValuedMap) {
    // nf = [2 2 3]: a 2x2 matrix of polynomials, R = 4.
    layout L = {{{2, 2, 3}}, {{3, 3}}};
    std::mt19937 rng(9);
    operands op = randomoperands(L, 1, 2, 0, 1, 0, 2, false, false, &rng);
    auto out = callok(mexFunction, 2, inputs(L, op));
    EXPECT_EQ(mxGetM(out[0]), 4u);
    EXPECT_EQ(sizesof(out[1]), (std::vector<double>{2, 2, 3}));
    expectreference(L, op);
}

TEST_F(LiedvTest, ComplexCombinations) {
    layout L = {{{2, 2}, {1, 1}}, {{2, 2}, {1, 0}}};
    std::mt19937 rng(13);
    for (bool fc : {false, true})
        for (bool gc : {false, true}) {
            SCOPED_TRACE(std::to_string(fc) + std::to_string(gc));
            expectreference(L, randomoperands(L, 0, 2, 0, 2, 0, 3, fc, gc, &rng));
        }
    // f complex, g real: g's imaginary part is zero.
    auto out = callok(mexFunction, 1,
                      {thdouble(1, 1, {1}, {2}), thmat(1, 2, {1, 1}), thscalar(1), thscalar(3),
                       thmat(1, 2, {1, 0}), thscalar(0), thscalar(0)});
    EXPECT_EQ(threal(out[0]), (std::vector<double>{3}));
    EXPECT_EQ(thimag(out[0]), (std::vector<double>{6}));
}

TEST_F(LiedvTest, OutputsRequested) {
    std::vector<mxArray*> in = {
        thmat(1, 3, {1, 3, 5}), thmat(1, 2, {1, 2}), thscalar(2), thcolvec({2, 7}),
        thmat(1, 2, {2, 0}),    thscalar(0),         thscalar(1)};
    EXPECT_TRUE(thcheckedcall(mexFunction, 0, in).ok);
    auto out = callok(mexFunction, 1, in);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(threal(out[0]), (std::vector<double>{25, 76}));
}

// ---------------------------------------------------------------------------
// Against the reference

TEST_F(LiedvTest, RandomMapsAgainstReference) {
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> small(0, 2), kind(0, 7), deg(0, 2), ncols(2, 3), nrows(1, 3),
        count(1, 2);
    for (int trial = 0; trial < 200; ++trial) {
        layout L;
        int M = nrows(rng), N = ncols(rng);
        for (int l = 0; l < M; ++l) {
            std::vector<double> row;
            for (int c = 0; c < N - 1; ++c) row.push_back(small(rng));
            int n = count(rng), k = kind(rng);
            row.push_back(k & 1 ? n : 0);
            L.nf.push_back(row);
            L.ng.push_back({double(k & 2 ? n : 0), double(k & 4 ? n : 0)});
        }
        int df0 = deg(rng), df1 = df0 + deg(rng) + 1, dg0 = deg(rng), dg1 = dg0 + deg(rng);
        int d0 = deg(rng), d1 = d0 + deg(rng) + 1;
        operands op =
            randomoperands(L, df0, df1, dg0, dg1, d0, d1, trial % 4 >= 2, trial % 2, &rng);
        std::ostringstream trace;
        trace << "trial " << trial << ":";
        for (int l = 0; l < M; ++l) {
            trace << " [nf";
            for (double x : L.nf[l]) trace << " " << x;
            trace << " | ng " << L.ng[l][0] << " " << L.ng[l][1] << "]";
        }
        trace << " df " << df0 << ".." << df1 << " dg " << dg0 << ".." << dg1 << " d " << d0 << ".."
              << d1 << " complex f/g " << op.fcomplex << op.gcomplex;
        SCOPED_TRACE(trace.str());
        expectreference(L, op);
    }
}

// The sums of the scalar products in their defining order, for a map of R
// components over one sub-vector of n variables along a field of n
// components in the same variables: per result row i the products of row s
// of g with the derivative of f_i by variable s, s ascending, each product
// by the plain kernel. Coefficients are random doubles; the gateway forms
// the same products pair by pair with the directions of a pair together,
// so its sums agree to rounding.
struct orderedsum {
    std::vector<double> re, im;
};

struct orderedcase {
    int R, n, df0, df1, dg0, dg1, d0, d1;
    bool complex;
};

std::vector<double> randomdoubles(size_t count, std::mt19937* rng) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v(count);
    for (double& x : v) x = value(*rng);
    return v;
}

void productsinorder(const orderedcase& k, const double* gre, const double* gim, const double* Jre,
                     const double* Jim, double* hre, double* him) {
    int j0 = std::max(k.df0 - 1, 0), j1 = std::max(k.df1 - 1, 0), sj = k.R * k.n;
    for (int i = 0; i < k.R; ++i)
        for (int s = 0; s < k.n; ++s) {
            int t = i * k.n + s;
            if (k.complex)
                addscalarprodcomplex(gre + s, gim + s, k.dg0, k.dg1, k.n, Jre + t, Jim + t, j0, j1,
                                     sj, k.n, hre + i, him + i, k.d0, k.d1, k.R, false);
            else
                addscalarprod(gre + s, k.dg0, k.dg1, k.n, Jre + t, j0, j1, sj, k.n, hre + i, k.d0,
                              k.d1, k.R, false);
        }
}

orderedsum sumsinorder(const orderedcase& k, const orderedsum& f, const orderedsum& g) {
    int32_t n = k.n;
    int j0 = std::max(k.df0 - 1, 0), j1 = std::max(k.df1 - 1, 0);
    orderedsum h;
    runok([&] {
        initvecdesc(1, &n);
        std::vector<double> flre(f.re.size()), flim(f.im.size()), glre(g.re.size()),
            glim(g.im.size());
        double *fr = flre.data(), *fi = flim.data(), *gr = glre.data(), *gi = glim.data();
        std::vector<uint8_t> mask(n, 1);
        double *Jre = nullptr, *Jim = nullptr;
        if (k.complex) {
            red2lexcomplex(f.re.data(), f.im.data(), k.df0, k.df1, k.R, &fr, &fi);
            red2lexcomplex(g.re.data(), g.im.data(), k.dg0, k.dg1, n, &gr, &gi);
            jacobiancomplex(fr, fi, k.df0, k.df1, n, k.R, mask.data(), j0, j1, &Jre, &Jim);
        } else {
            red2lex(f.re.data(), k.df0, k.df1, k.R, &fr);
            red2lex(g.re.data(), k.dg0, k.dg1, n, &gr);
            jacobian(fr, k.df0, k.df1, n, k.R, mask.data(), j0, j1, &Jre);
        }
        size_t count = size_t(k.R) * ntrmsum(n, k.d0, k.d1);
        std::vector<double> lre(count), lim(k.complex ? count : 0);
        productsinorder(k, gr, gi, Jre, Jim, lre.data(), lim.data());
        h.re.resize(count);
        double* hr = h.re.data();
        if (k.complex) {
            h.im.resize(count);
            double* hi = h.im.data();
            lex2redcomplex(lre.data(), lim.data(), k.d0, k.d1, k.R, &hr, &hi);
        } else {
            lex2red(lre.data(), k.d0, k.d1, k.R, &hr);
        }
        mxFree(Jre);
        if (Jim) mxFree(Jim);
    });
    return h;
}

// Whether a agrees with b to rounding, relative to b's largest magnitude
// (at least 1): each entry is a sum of at most a few thousand products,
// whose order of summation may differ.
bool sametorounding(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    double scale = 1;
    for (double x : b) scale = std::max(scale, std::fabs(x));
    for (size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k] - b[k]) > 1e-13 * scale) return false;
    return true;
}

// One case: the gateway's result against the sums in order, to rounding.
void expectsumsinorder(const orderedcase& k, std::mt19937* rng) {
    int fcols = ntrmsum(k.n, k.df0, k.df1), gcols = ntrmsum(k.n, k.dg0, k.dg1);
    std::vector<double> none;
    orderedsum f = {randomdoubles(size_t(k.R) * fcols, rng),
                    k.complex ? randomdoubles(size_t(k.R) * fcols, rng) : none};
    orderedsum g = {randomdoubles(size_t(k.n) * gcols, rng),
                    k.complex ? randomdoubles(size_t(k.n) * gcols, rng) : none};
    std::ostringstream trace;
    trace << "R " << k.R << " n " << k.n << " df " << k.df0 << ".." << k.df1 << " dg " << k.dg0
          << ".." << k.dg1 << " d " << k.d0 << ".." << k.d1 << " complex " << k.complex;
    SCOPED_TRACE(trace.str());
    orderedsum want = sumsinorder(k, f, g);
    ASSERT_EQ(want.re.size(), size_t(k.R) * ntrmsum(k.n, k.d0, k.d1));
    std::vector<mxArray*> out =
        callok(mexFunction, 1,
               {thdouble(k.R, fcols, f.re, f.im), thmat(1, 2, {double(k.R), double(k.n)}),
                degreerange(k.df0, k.df1), thdouble(k.n, gcols, g.re, g.im),
                thmat(1, 2, {double(k.n), double(k.n)}), degreerange(k.dg0, k.dg1),
                degreerange(k.d0, k.d1)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(sametorounding(threal(out[0]), want.re));
    if (k.complex) {
        EXPECT_TRUE(sametorounding(thimag(out[0]), want.im));
    }
    thclear();
}

TEST_F(LiedvTest, SumsAsScalarProductsToRounding) {
    std::mt19937 rng(2718);
    // df0 df1 dg0 dg1 d0 d1
    const int ranges[][6] = {{0, 3, 0, 2, 0, 4}, {1, 4, 1, 3, 0, 4}, {2, 2, 0, 3, 1, 5},
                             {1, 5, 1, 4, 0, 5}, {0, 0, 0, 1, 0, 1}, {3, 5, 2, 2, 2, 4}};
    for (int R = 1; R <= 9; ++R)
        for (int n = 1; n <= 6; ++n)
            for (const auto& d : ranges)
                for (bool complex : {false, true})
                    expectsumsinorder({R, n, d[0], d[1], d[2], d[3], d[4], d[5], complex}, &rng);
}

// ---------------------------------------------------------------------------
// Messages

const char* const PAIRING =
    "ERROR: In liedv(f,nf,df,g,ng,dg,d), corresponding elements in\n"
    "last column of nf and both columns of ng must be equal or zero.";

// Each case passes every check before the one it fails.
TEST_F(LiedvTest, MessagesInCheckOrder) {
    mxArray* f = thmat(1, 6, {1, 2, 3, 4, 5, 6});
    mxArray* nf = thmat(1, 2, {1, 2});
    mxArray* df = throwvec({0, 2});
    mxArray* g = thmat(2, 3, {1, 2, 3, 4, 5, 6});
    mxArray* ng = thmat(1, 2, {2, 2});
    mxArray* dg = throwvec({0, 1});
    mxArray* d = throwvec({0, 2});
    mxArray* bad = throwvec({2, 1});
    struct {
        int nlhs;
        std::vector<mxArray*> in;
        const char* msg;
    } cases[] = {
        {1, {f, nf, df, g, ng, dg}, "ERROR: liedv requires 7 inputs."},
        {1, {f, nf, df, g, ng, dg, d, d}, "ERROR: liedv requires 7 inputs."},
        {3, {f, nf, df, g, ng, dg, d}, "ERROR: liedv has only 2 outputs."},
        {1,
         {f, nf, df, thsparse(2, 3, {1, 2, 3, 4, 5, 6}), ng, dg, thchar("d")},
         "ERROR: Arguments of liedv must not be sparse."},
        {1, {f, nf, df, g, ng, dg, thchar("d")}, "ERROR: Arguments of liedv must be numeric."},
        {1,
         {thint32(1, 6, {1, 2, 3, 4, 5, 6}), thchar("n"), df, g, ng, dg, d},
         "ERROR: Arguments of liedv must be double."},
        {1,
         {f, nf, df, g, thsingle(1, 2, {2, 2}), dg, d},
         "ERROR: Arguments of liedv must be double."},
        {1,
         {f, thcolvec({2}), df, g, thmat(1, 3, {2, 2, 2}), dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), nf must have at least 2 columns."},
        {1,
         {f, nf, df, g, thmat(1, 3, {2, 2, 2}), dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), ng must have exactly 2 columns."},
        {1,
         {f, nf, df, g, thcolvec({2}), dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), ng must have exactly 2 columns."},
        {1,
         {f, nf, throwvec({0, 1, 2}), g, thmat(2, 2, {2, 2, 2, 2}), dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows."},
        {1,
         {f, nf, throwvec({0, 1, 2}), g, thmat(1, 2, {3, 3}), dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), df must be 1x1 or 1x2."},
        {1,
         {f, nf, bad, g, thmat(1, 2, {3, 3}), thcolvec({0, 1}), d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), dg must be 1x1 or 1x2."},
        {1,
         {f, nf, bad, g, thmat(1, 2, {3, 3}), bad, thempty(1, 0)},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), d must be 1x1 or 1x2."},
        // a against c first, then b against the count so far.
        {1, {f, nf, bad, g, thmat(1, 2, {3, 0}), bad, bad}, PAIRING},
        {1, {f, nf, bad, g, thmat(1, 2, {0, 3}), bad, bad}, PAIRING},
        {1, {f, thmat(1, 2, {1, 0}), bad, g, thmat(1, 2, {2, 3}), bad, bad}, PAIRING},
        {1, {f, thmat(2, 2, {1, 2, 0, 1}), bad, g, thmat(2, 2, {2, 2, 1, NAN}), bad, bad}, PAIRING},
        // Compared with the converted count: 2.5 differs from 2.
        {1, {f, thmat(1, 2, {1, 2.5}), bad, g, thmat(1, 2, {2.5, 0}), bad, bad}, PAIRING},
        {1,
         {f, nf, bad, g, ng, bad, bad},
         "ERROR: In liedv(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."},
        {1,
         {f, nf, throwvec({-1, 2}), g, ng, bad, bad},
         "ERROR: In liedv(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."},
        {1,
         {f, nf, df, g, ng, throwvec({NAN, 1}), bad},
         "ERROR: In liedv(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1."},
        {1,
         {thempty(), nf, df, thempty(), ng, dg, bad},
         "ERROR: In liedv(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1."},
        {1,
         {thmat(1, 3, {1, 2, 3}), nf, df, thempty(), ng, dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), f should be 1 by 6, not 1 by 3."},
        {1,
         {f, nf, df, thmat(2, 2, {1, 2, 3, 4}), ng, dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), g should be 2 by 3, not 2 by 2."},
        {1,
         {f, nf, df, thmat(1, 3, {1, 2, 3}), ng, dg, d},
         "ERROR: In liedv(f,nf,df,g,ng,dg,d), g should be 2 by 3, not 1 by 3."},
    };
    for (const auto& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
    // An empty f passes when f expects no rows; [-0.5 2] means degrees 0..2.
    EXPECT_TRUE(thcheckedcall(mexFunction, 1, {f, nf, throwvec({-0.5, 2}), g, ng, dg, d}).ok);
}

// count copies of one row of a size matrix.
// Entries used as counts, list and variable capacities, degrees and sizes,
// each rejected before any allocation.
TEST_F(LiedvTest, CapacityChecks) {
    const std::string in = "ERROR: In liedv(f,nf,df,g,ng,dg,d), ";
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    mxArray* e = thempty();
    std::vector<refusal> cases = {
        {{one, thmat(1, 2, {1, -1}), zero, e, thmat(1, 2, {0, 0}), zero, zero},
         "elements of nf must be >= 0."},
        {{one, thmat(1, 2, {1, 0}), zero, e, thmat(1, 2, {NAN, 0}), one, zero},
         "elements of ng must be >= 0."},
        {{one, thmat(1, 2, {1, 0}), zero, e, thmat(1, 2, {0, -2}), zero, zero},
         "elements of ng must be >= 0."},
        {{one, thmat(1, 2, {1, 0}), zero, e, thmat(1, 2, {3e9, 0}), one, zero},
         "elements of ng must be < 2147483648."},
        {{one, onecomponent(51, 1), zero, e, sizearray(repeatrows(51, {0, 0}), 2), zero, zero},
         "f has more than 50 sub-vectors."},
        {{one, onecomponent(51, 0), zero, e, sizearray(repeatrows(51, {0, 1}), 2), zero, zero},
         "g has more than 50 sub-vectors."},
        {{one, onecomponent(51, 0), zero, thmat(51, 1, std::vector<double>(51, 1)),
          sizearray(repeatrows(51, {1, 0}), 2), zero, zero},
         "the result has more than 50 sub-vectors."},
        {{one, thmat(1, 2, {1, 101}), zero, e, thmat(1, 2, {0, 0}), zero, zero},
         "f has more than 100 variables."},
        {{one, thmat(1, 2, {1, 0}), zero, e, thmat(1, 2, {0, 101}), zero, zero},
         "g has more than 100 variables."},
        {{one, thmat(2, 2, {1, 60, 0, 0}), zero, thmat(41, 1, std::vector<double>(41, 1)),
          thmat(2, 2, {0, 0, 41, 0}), zero, zero},
         "the result has more than 100 variables."},
        // 101 rows of g (the field row mask), and 101 working variables.
        {{one, thmat(1, 2, {1, 0}), zero, thmat(101, 1, std::vector<double>(101, 1)),
          thmat(1, 2, {101, 0}), zero, zero},
         "the result has more than 100 variables."},
        {{one, thmat(2, 2, {1, 60, 0, 0}), zero, e, thmat(2, 2, {0, 0, 0, 41}), zero, zero},
         "the result has more than 100 variables."},
        {{one, thmat(1, 2, {1, 1}), thscalar(51), one, thmat(1, 2, {1, 1}), zero, zero},
         "elements of df must be <= 50."},
        {{one, thmat(1, 2, {1, 1}), zero, one, thmat(1, 2, {1, 1}), thscalar(51), zero},
         "elements of dg must be <= 50."},
        {{one, thmat(1, 2, {1, 1}), zero, one, thmat(1, 2, {1, 1}), zero, throwvec({0, 51})},
         "elements of d must be <= 50."},
        {{one, thmat(1, 3, {65536, 65536, 0}), zero, e, thmat(1, 2, {0, 0}), zero, zero},
         "f is too large."},
        {{one, thmat(2, 2, {1, 0, 0, 0}), zero, e, thmat(2, 2, {2147483647, 0, 2147483647, 0}),
          zero, zero},
         "g is too large."},
        // f in one variable over degrees 0..50, widened to 100 variables.
        {{thmat(1, 51, std::vector<double>(51, 1)), thmat(2, 2, {1, 1, 0, 0}), throwvec({0, 50}),
          one, thmat(2, 2, {1, 1, 0, 99}), zero, zero},
         "the Jacobian of f is too large."},
        {{one, thmat(2, 2, {1, 1, 0, 0}), one, one, thmat(2, 2, {1, 1, 0, 99}), zero,
          throwvec({0, 50})},
         "the result is too large."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

// The pairing and the degree orders still win over the entries, the counts
// and the capacities.
TEST_F(LiedvTest, PairingAndOrdersComeBeforeTheCountChecks) {
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    // A negative entry in row 1, the pairing message in row 2.
    EXPECT_EQ(callerror(mexFunction, 1,
                        {one, thmat(2, 2, {1, -1, 0, 2}), zero, one, thmat(2, 2, {0, 0, 3, 0}),
                         zero, zero}),
              PAIRING);
    // 52 sub-vectors, the pairing message in the last row.
    sizerows ng = repeatrows(52, {0, 0});
    ng[51] = {0, 2};
    EXPECT_EQ(callerror(mexFunction, 1,
                        {one, onecomponent(52, 1), zero, one, sizearray(ng, 2), zero, zero}),
              PAIRING);
    // A negative entry and a degree order failure.
    EXPECT_EQ(callerror(mexFunction, 1,
                        {one, thmat(1, 2, {1, -1}), zero, one, thmat(1, 2, {0, 0}), zero,
                         throwvec({1, 0})}),
              "ERROR: In liedv(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.");
}

// The size tests are formed from the entries of nf and ng, R, nyf, nyg, nx
// and the column counts of f and g: each is checked before them, and the
// size tests before the capacities. Every case has a wrong f or g.
TEST_F(LiedvTest, SizeTestsBetweenTheAddedChecks) {
    const std::string in = "ERROR: In liedv(f,nf,df,g,ng,dg,d), ";
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    mxArray* e = thempty();
    mxArray* wrong = throwvec({1, 2});
    mxArray* nozero = thmat(2, 2, {1, 0, 0, 0});  // one component, no variable of f
    std::vector<refusal> cases = {
        // R = 1 - 1 = 0, so f 0x0 would pass
        {{e, thmat(2, 2, {1, 1, -1, 0}), zero, wrong, thmat(2, 2, {1, 1, 0, 0}), zero, zero},
         "elements of nf must be >= 0."},
        {{wrong, thmat(1, 2, {1, 0}), zero, e, thmat(1, 2, {NAN, 0}), one, zero},
         "elements of ng must be >= 0."},
        {{wrong, thmat(1, 3, {65536, 65536, 0}), zero, e, thmat(1, 2, {0, 0}), zero, zero},
         "f is too large."},
        {{wrong, thmat(2, 2, {1, 2147483647, 0, 2147483647}), zero, e, thmat(2, 2, {0, 0, 0, 0}),
          zero, zero},
         "f has more than 100 variables."},
        {{one, nozero, zero, wrong, thmat(2, 2, {2147483647, 0, 2147483647, 0}), zero, zero},
         "g is too large."},
        {{one, nozero, zero, wrong, thmat(2, 2, {0, 2147483647, 0, 2147483647}), zero, zero},
         "g has more than 100 variables."},
        {{wrong, thmat(1, 2, {1, 100}), throwvec({0, 50}), e, thmat(1, 2, {0, 0}), zero, zero},
         "f is too large."},
        {{one, nozero, zero, wrong, thmat(2, 2, {1, 0, 0, 100}), throwvec({0, 50}), zero},
         "g is too large."},
        // the capacities come after them
        {{one, thmat(1, 2, {1, 1}), zero, wrong, thmat(1, 2, {1, 1}), thscalar(60), zero},
         "g should be 1 by 1, not 1 by 2."},
        {{wrong, thmat(1, 2, {1, 101}), zero, e, thmat(1, 2, {0, 0}), zero, zero},
         "f should be 1 by 1, not 1 by 2."},
        {{wrong, onecomponent(51, 1), zero, e, sizearray(repeatrows(51, {0, 0}), 2), zero, zero},
         "f should be 1 by 1, not 1 by 2."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

// Among the capacities: each list before its variables, f, g and then the
// result, then the degrees, then the sizes of the work arrays.
TEST_F(LiedvTest, CapacitiesInOrder) {
    const std::string in = "ERROR: In liedv(f,nf,df,g,ng,dg,d), ";
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    mxArray* e = thempty();
    // Row 1 with 101 variables of f, 50 rows with one variable of g each.
    sizerows nf = repeatrows(51, {0, 0}), ng = repeatrows(51, {0, 1});
    nf[0] = {1, 101};
    ng[0] = {0, 0};
    // Row 1 with 101 variables of g, 50 rows with one component of g each.
    sizerows ng101 = repeatrows(51, {1, 0});
    ng101[0] = {0, 101};
    std::vector<refusal> cases = {
        {{one, sizearray(nf, 2), zero, e, sizearray(ng, 2), zero, zero},
         "f has more than 100 variables."},
        {{one, onecomponent(51, 0), zero, e, sizearray(repeatrows(51, {0, 2}), 2), zero, zero},
         "g has more than 50 sub-vectors."},
        {{one, onecomponent(51, 0), zero, thmat(50, 1, std::vector<double>(50, 1)),
          sizearray(ng101, 2), zero, zero},
         "g has more than 100 variables."},
        {{one, thmat(2, 2, {1, 60, 0, 0}), zero, thmat(41, 1, std::vector<double>(41, 1)),
          thmat(2, 2, {0, 0, 41, 0}), zero, throwvec({0, 51})},
         "the result has more than 100 variables."},
        {{one, thmat(1, 2, {1, 1}), thscalar(51), one, thmat(1, 2, {1, 1}), thscalar(51), zero},
         "elements of df must be <= 50."},
        {{one, thmat(2, 2, {1, 1, 0, 0}), one, one, thmat(2, 2, {1, 1, 0, 99}), zero,
          throwvec({0, 51})},
         "elements of d must be <= 50."},
    };
    expectrefusals(mexFunction, 1, in, cases);
}

}  // namespace
