// Truncated product kernels, checked against a slow reference written from
// the definition: each product monomial is the sum of its factors' exponent
// vectors, looked up in an independently built list of exponent vectors in
// lex order, and the contributions are added in the order of the degree
// loop (result degree, first-factor degree, A, B). Results are compared bit
// for bit, so another order of additions or a fused multiply-add shows.
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "counting.h"
#include "monomial.h"
#include "polyref.h"
#include "positionsets.h"
#include "products.h"
#include "thgtest.h"

namespace {

// A polynomial's monomials over degrees d0..d1: their exponent vectors per
// degree and the position of each vector in the whole array.
struct basis {
    int32_t d0 = 0;
    std::vector<std::vector<expvec>> degree;  // degree[d - d0]
    std::vector<int64_t> start;               // position of degree d's first monomial
    std::map<expvec, int64_t> position;
    int64_t size = 0;
};

basis makebasis(int32_t n, int32_t d0, int32_t d1) {
    basis b;
    b.d0 = d0;
    for (int32_t d = d0; d <= d1; ++d) {
        b.start.push_back(b.size);
        b.degree.push_back(lexexponents(n, d));
        for (const expvec& e : b.degree.back()) b.position[e] = b.size++;
    }
    return b;
}

expvec addvec(const expvec& a, const expvec& b) {
    expvec s(a.size());
    for (size_t v = 0; v < a.size(); ++v) s[v] = a[v] + b[v];
    return s;
}

// One product and one addition, each rounded (volatile keeps the compiler
// from contracting them).
double madd(double h, double f, double g, bool subtract) {
    volatile double p = f * g;
    return subtract ? h - p : p + h;
}

void cmadd(double& hr, double& hi, double fr, double fi, double gr, double gi, bool subtract) {
    volatile double a = fr * gr;
    volatile double b = fi * gi;
    volatile double c = fr * gi;
    volatile double d = fi * gr;
    volatile double re = a - b;
    volatile double im = c + d;
    if (subtract) {
        hr = hr - re;
        hi = hi - im;
    } else {
        hr = re + hr;
        hi = im + hi;
    }
}

struct ranges {
    int32_t n, f0, f1, g0, g1, h0, h1;
};

std::string describe(const ranges& c, int32_t sf, int32_t sg, int32_t sh, bool subtract) {
    std::ostringstream s;
    s << "n=" << c.n << " f=" << c.f0 << ".." << c.f1 << " g=" << c.g0 << ".." << c.g1
      << " h=" << c.h0 << ".." << c.h1 << " strides " << sf << "," << sg << "," << sh
      << " subtract=" << subtract;
    return s.str();
}

// Calls pair(fpos, gpos, hpos) for every pair of monomials in the order of
// the definition; positions count monomials from each operand's start.
template <class Fn>
void referencepairs(const ranges& c, Fn pair) {
    if (c.h0 > c.h1) return;
    basis fb = makebasis(c.n, c.f0, c.f1);
    basis gb = makebasis(c.n, c.g0, c.g1);
    basis hb = makebasis(c.n, c.h0, c.h1);
    for (int32_t k = c.h0; k <= c.h1; ++k)
        for (int32_t i = c.f0; i <= c.f1; ++i) {
            int32_t j = k - i;
            if (j < c.g0 || j > c.g1) continue;
            const std::vector<expvec>& as = fb.degree[i - c.f0];
            const std::vector<expvec>& bs = gb.degree[j - c.g0];
            for (size_t a = 0; a < as.size(); ++a)
                for (size_t b = 0; b < bs.size(); ++b)
                    pair(fb.start[i - c.f0] + (int64_t)a, gb.start[j - c.g0] + (int64_t)b,
                         hb.position.at(addvec(as[a], bs[b])));
        }
}

int64_t countof(int32_t n, int32_t d0, int32_t d1) {
    return d1 < d0 ? 0 : ntrmsum(n, d0, d1);
}

// Values of mixed magnitudes, so that rounding depends on the order.
std::vector<double> randomvalues(std::mt19937& rng, int64_t count) {
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-20, 20);
    std::vector<double> v(count < 1 ? 1 : count);
    for (double& x : v) x = std::ldexp(mant(rng), expo(rng));
    return v;
}

ranges randomranges(std::mt19937& rng, int32_t maxn) {
    auto pick = [&](int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    ranges c;
    c.n = pick(0, maxn);
    int32_t top = c.n >= 5 ? 2 : 3;
    c.f0 = pick(0, top);
    c.f1 = c.f0 + pick(-1, top);
    c.g0 = pick(0, top);
    c.g1 = c.g0 + pick(-1, top);
    c.h0 = pick(0, 2 * top);
    c.h1 = c.h0 + pick(-1, 2 * top);
    return c;
}

TEST(ScalarProduct, MatchesReferenceOnRandomCases) {
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 400; ++trial) {
        ranges c = randomranges(rng, 7);
        int32_t sf = 1 + (int32_t)(rng() % 3), sg = 1 + (int32_t)(rng() % 3);
        int32_t sh = 1 + (int32_t)(rng() % 3);
        bool subtract = rng() % 4 == 0;
        SCOPED_TRACE(describe(c, sf, sg, sh, subtract));
        std::vector<double> f = randomvalues(rng, sf * countof(c.n, c.f0, c.f1));
        std::vector<double> g = randomvalues(rng, sg * countof(c.n, c.g0, c.g1));
        std::vector<double> h = randomvalues(rng, sh * countof(c.n, c.h0, c.h1));
        if (rng() % 2) std::fill(h.begin(), h.end(), 0.0);
        std::vector<double> expect = h;
        referencepairs(c, [&](int64_t a, int64_t b, int64_t p) {
            expect[sh * p] = madd(expect[sh * p], f[sf * a], g[sg * b], subtract);
        });
        addscalarprod(f.data(), c.f0, c.f1, sf, g.data(), c.g0, c.g1, sg, c.n, h.data(), c.h0, c.h1,
                      sh, subtract);
        ASSERT_TRUE(samebits(h, expect));
    }
}

TEST(ScalarProduct, ComplexMatchesReferenceOnRandomCases) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        ranges c = randomranges(rng, 6);
        int32_t sf = 1 + (int32_t)(rng() % 2), sg = 1 + (int32_t)(rng() % 3);
        int32_t sh = 1 + (int32_t)(rng() % 2);
        bool subtract = rng() % 4 == 0;
        SCOPED_TRACE(describe(c, sf, sg, sh, subtract));
        int64_t nf = sf * countof(c.n, c.f0, c.f1), ng = sg * countof(c.n, c.g0, c.g1);
        int64_t nh = sh * countof(c.n, c.h0, c.h1);
        std::vector<double> fr = randomvalues(rng, nf), fi = randomvalues(rng, nf);
        std::vector<double> gr = randomvalues(rng, ng), gi = randomvalues(rng, ng);
        std::vector<double> hr = randomvalues(rng, nh), hi = randomvalues(rng, nh);
        std::vector<double> er = hr, ei = hi;
        referencepairs(c, [&](int64_t a, int64_t b, int64_t p) {
            cmadd(er[sh * p], ei[sh * p], fr[sf * a], fi[sf * a], gr[sg * b], gi[sg * b], subtract);
        });
        addscalarprodcomplex(fr.data(), fi.data(), c.f0, c.f1, sf, gr.data(), gi.data(), c.g0, c.g1,
                             sg, c.n, hr.data(), hi.data(), c.h0, c.h1, sh, subtract);
        ASSERT_TRUE(samebits(hr, er));
        ASSERT_TRUE(samebits(hi, ei));
    }
}

struct shape {
    int32_t p, q, r;
};

shape randomshape(std::mt19937& rng) {
    return {(int32_t)(rng() % 4), (int32_t)(rng() % 4), (int32_t)(rng() % 4)};
}

// C += A*B for one pair of blocks, row by row, b innermost per entry.
void referenceblock(const double* A, const double* B, const shape& s, double* C, bool subtract) {
    for (int32_t a = 0; a < s.p; ++a)
        for (int32_t b = 0; b < s.q; ++b)
            for (int32_t c = 0; c < s.r; ++c)
                C[a * s.r + c] = madd(C[a * s.r + c], A[a * s.q + b], B[b * s.r + c], subtract);
}

TEST(MatrixProduct, MatchesReferenceOnRandomCases) {
    std::mt19937 rng(99);
    for (int trial = 0; trial < 300; ++trial) {
        ranges c = randomranges(rng, 5);
        shape s = randomshape(rng);
        bool subtract = rng() % 4 == 0;
        std::ostringstream what;
        what << describe(c, 1, 1, 1, subtract) << " blocks " << s.p << "x" << s.q << "x" << s.r;
        SCOPED_TRACE(what.str());
        std::vector<double> F = randomvalues(rng, s.p * s.q * countof(c.n, c.f0, c.f1));
        std::vector<double> G = randomvalues(rng, s.q * s.r * countof(c.n, c.g0, c.g1));
        std::vector<double> H = randomvalues(rng, s.p * s.r * countof(c.n, c.h0, c.h1));
        std::vector<double> expect = H;
        referencepairs(c, [&](int64_t a, int64_t b, int64_t p) {
            referenceblock(&F[s.p * s.q * a], &G[s.q * s.r * b], s, &expect[s.p * s.r * p],
                           subtract);
        });
        addmatprod(F.data(), c.f0, c.f1, G.data(), c.g0, c.g1, c.n, s.p, s.q, s.r, H.data(), c.h0,
                   c.h1, subtract);
        ASSERT_TRUE(samebits(H, expect));
    }
}

TEST(MatrixProduct, ComplexMatchesReferenceOnRandomCases) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 200; ++trial) {
        ranges c = randomranges(rng, 5);
        shape s = randomshape(rng);
        bool subtract = rng() % 4 == 0;
        std::ostringstream what;
        what << describe(c, 1, 1, 1, subtract) << " blocks " << s.p << "x" << s.q << "x" << s.r;
        SCOPED_TRACE(what.str());
        int64_t nf = s.p * s.q * countof(c.n, c.f0, c.f1);
        int64_t ng = s.q * s.r * countof(c.n, c.g0, c.g1);
        int64_t nh = s.p * s.r * countof(c.n, c.h0, c.h1);
        std::vector<double> Fr = randomvalues(rng, nf), Fi = randomvalues(rng, nf);
        std::vector<double> Gr = randomvalues(rng, ng), Gi = randomvalues(rng, ng);
        std::vector<double> Hr = randomvalues(rng, nh), Hi = randomvalues(rng, nh);
        std::vector<double> er = Hr, ei = Hi;
        referencepairs(c, [&](int64_t a, int64_t b, int64_t p) {
            for (int32_t x = 0; x < s.p; ++x)
                for (int32_t y = 0; y < s.q; ++y)
                    for (int32_t z = 0; z < s.r; ++z) {
                        int64_t fo = s.p * s.q * a + x * s.q + y;
                        int64_t go = s.q * s.r * b + y * s.r + z;
                        int64_t ho = s.p * s.r * p + x * s.r + z;
                        cmadd(er[ho], ei[ho], Fr[fo], Fi[fo], Gr[go], Gi[go], subtract);
                    }
        });
        addmatprodcomplex(Fr.data(), Fi.data(), c.f0, c.f1, Gr.data(), Gi.data(), c.g0, c.g1, c.n,
                          s.p, s.q, s.r, Hr.data(), Hi.data(), c.h0, c.h1, subtract);
        ASSERT_TRUE(samebits(Hr, er));
        ASSERT_TRUE(samebits(Hi, ei));
    }
}

// The merged variable list of the t-th pair, looked up by lexindex.
std::vector<int32_t> lexpositions(int32_t i, int32_t j, int32_t n) {
    std::vector<int32_t> out;
    monom A, B;
    if (!initmonom(&A, i, n) || !initmonom(&B, j, n)) return out;
    do {
        initmonom(&B, j, n);
        do {
            monom P;
            P.nvars = n;
            P.deg = i + j;
            int32_t a = 0, b = 0;
            for (int32_t t = 0; t < P.deg; ++t)
                P.vars[t] =
                    (b == j || (a < i && A.vars[a] <= B.vars[b])) ? A.vars[a++] : B.vars[b++];
            out.push_back(lexindex(&P));
        } while (nextmonom(&B, nullptr));
    } while (nextmonom(&A, nullptr));
    return out;
}

TEST(ProductPositions, EqualLexindexOfMergedListsExhaustively) {
    for (int32_t n = 0; n <= 7; ++n)
        for (int32_t i = 0; i <= 6; ++i)
            for (int32_t j = 0; i + j <= 8; ++j) {
                SCOPED_TRACE("n=" + std::to_string(n) + " i=" + std::to_string(i) +
                             " j=" + std::to_string(j));
                std::vector<int32_t> expect = lexpositions(i, j, n);
                std::vector<int32_t> fast(expect.size() + 1, -1), list(expect.size() + 1, -1);
                fillproductpositions(i, j, n, fast.data());
                fillproductpositionslist(i, j, n, list.data());
                expect.push_back(-1);
                ASSERT_EQ(fast, expect);
                ASSERT_EQ(list, expect);
            }
}

// Second factors with more monomials than the kernels list in one piece
// (their walk is split into an outer and an inner part).
TEST(ProductPositions, LongSecondFactorsEqualLexindex) {
    const int32_t cases[][3] = {{6, 1, 13}, {4, 2, 35}, {5, 1, 20}, {7, 2, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c[0]) + " i=" + std::to_string(c[1]) +
                     " j=" + std::to_string(c[2]));
        std::vector<int32_t> expect = lexpositions(c[1], c[2], c[0]);
        std::vector<int32_t> got(expect.size());
        fillproductpositions(c[1], c[2], c[0], got.data());
        ASSERT_EQ(got, expect);
    }
}

TEST(ScalarProduct, LongSecondFactorMatchesReference) {
    std::mt19937 rng(11);
    const ranges c{5, 1, 2, 19, 20, 21, 21};
    std::vector<double> f = randomvalues(rng, countof(c.n, c.f0, c.f1));
    std::vector<double> g = randomvalues(rng, countof(c.n, c.g0, c.g1));
    std::vector<double> h = randomvalues(rng, countof(c.n, c.h0, c.h1));
    std::vector<double> expect = h, H = h;
    referencepairs(c, [&](int64_t a, int64_t b, int64_t p) {
        expect[p] = madd(expect[p], f[a], g[b], false);
    });
    addscalarprod(f.data(), c.f0, c.f1, 1, g.data(), c.g0, c.g1, 1, c.n, h.data(), c.h0, c.h1, 1,
                  false);
    EXPECT_TRUE(samebits(h, expect));
    addmatprod(f.data(), c.f0, c.f1, g.data(), c.g0, c.g1, c.n, 1, 1, 1, H.data(), c.h0, c.h1,
               false);
    EXPECT_TRUE(samebits(H, expect));
}

// Above PRODUCT_MAXVARS variables the kernels take the list walk.
TEST(ProductPositions, ManyVariablesTakeTheListWalk) {
    const int32_t n = PRODUCT_MAXVARS + 1;
    const int32_t pairs[][2] = {{1, 1}, {1, 2}, {2, 1}, {0, 3}, {3, 0}};
    for (const auto& d : pairs) {
        SCOPED_TRACE("i=" + std::to_string(d[0]) + " j=" + std::to_string(d[1]));
        std::vector<int32_t> expect = lexpositions(d[0], d[1], n);
        std::vector<int32_t> got(expect.size());
        fillproductpositions(d[0], d[1], n, got.data());
        ASSERT_EQ(got, expect);
    }
}

TEST(ProductPositions, WorkedExamples) {
    // n = 2, x0, x1 times x0, x1: x0^2, x0x1, x0x1, x1^2.
    int32_t p11[4];
    fillproductpositionslist(1, 1, 2, p11);
    EXPECT_EQ(std::vector<int32_t>(p11, p11 + 4), (std::vector<int32_t>{0, 1, 1, 2}));
    // n = 3, A = x1 (index 1) times B = x0x2 (index 2), then x1^2 (index 3):
    // x0x1x2 at 4, then the shift to x1^3 at 6.
    int32_t p12[3 * 6];
    for (auto fill : {fillproductpositions, fillproductpositionslist}) {
        fill(1, 2, 3, p12);
        EXPECT_EQ(p12[1 * 6 + 2], 4);
        EXPECT_EQ(p12[1 * 6 + 3], 6);
    }
    // n = 2, A = x1 times B = x0x1, then x1^2: a shift of one position and a
    // fill of two, (0,1,1) at 2 to (1,1,1) at 3.
    int32_t p2[2 * 3];
    for (auto fill : {fillproductpositions, fillproductpositionslist}) {
        fill(1, 2, 2, p2);
        EXPECT_EQ(p2[1 * 3 + 1], 2);
        EXPECT_EQ(p2[1 * 3 + 2], 3);
    }
}

TEST(ScalarProduct, WorkedExampleOfTwoLinearFactors) {
    double f[2] = {2, 3}, g[2] = {5, 7}, h[3] = {0, 0, 0};
    addscalarprodh(f, 1, 1, g, 1, 1, 2, h, 1, false);
    EXPECT_EQ(std::vector<double>(h, h + 3), (std::vector<double>{10, 29, 21}));
}

TEST(ScalarProduct, TruncationFormsOnlyTheWantedDegrees) {
    const double f[2] = {1, 1}, g[2] = {1, 1};
    double one[1] = {0};
    addscalarprod(f, 0, 1, 1, g, 0, 1, 1, 1, one, 1, 1, 1, false);
    EXPECT_EQ(one[0], 2);
    double two[3] = {0, 0, 7};
    addscalarprod(f, 0, 1, 1, g, 0, 1, 1, 1, two, 0, 1, 1, false);
    EXPECT_EQ(std::vector<double>(two, two + 3), (std::vector<double>{1, 2, 7}));
    double none[2] = {5, 6};
    addscalarprod(f, 0, 1, 1, g, 0, 1, 1, 1, none, 1, 0, 1, false);
    addmatprod(f, 0, 1, g, 0, 1, 1, 1, 1, 1, none, 1, 0, false);
    EXPECT_EQ(std::vector<double>(none, none + 2), (std::vector<double>{5, 6}));
}

// Applies the contributions c in the given order to 0, one rounding each.
double inorder(const std::vector<double>& c) {
    double s = 0;
    for (double x : c) s = madd(s, x, 1.0, false);
    return s;
}

double reversed(std::vector<double> c) {
    return inorder(std::vector<double>(c.rbegin(), c.rend()));
}

// Each case targets one product monomial P: the first factor's coefficient
// of the k-th factorization A*B (A in lex order) is c[k], every B = P/A has
// coefficient 1, and the sum of c depends on the order of its additions.
TEST(ContributionOrder, FirstFactorAscendingWithinADegreePair) {
    const std::vector<double> c = {1e16, -1e16, 3};
    ASSERT_NE(inorder(c), reversed(c));
    struct target {
        int32_t n, i, j;
        expvec P;
    };
    const target cases[] = {{3, 1, 2, {1, 1, 1}},
                            {4, 1, 2, {0, 1, 1, 1}},
                            {5, 2, 1, {0, 1, 1, 1, 0}},
                            {6, 1, 2, {0, 0, 1, 1, 0, 1}},
                            {2, 2, 2, {2, 2}}};
    for (const target& t : cases) {
        SCOPED_TRACE("n=" + std::to_string(t.n));
        std::vector<expvec> as = lexexponents(t.n, t.i), bs = lexexponents(t.n, t.j),
                            ps = lexexponents(t.n, t.i + t.j);
        std::vector<double> f(as.size(), 0.0), g(bs.size(), 0.0), h(ps.size(), 0.0);
        size_t k = 0;
        for (size_t a = 0; a < as.size(); ++a)
            for (size_t b = 0; b < bs.size(); ++b)
                if (addvec(as[a], bs[b]) == t.P) {
                    f[a] = c[k++];
                    g[b] = 1;
                }
        ASSERT_EQ(k, c.size());
        addscalarprodh(f.data(), t.i, 1, g.data(), t.j, 1, t.n, h.data(), 1, false);
        size_t p = 0;
        while (ps[p] != t.P) ++p;
        EXPECT_EQ(h[p], inorder(c));
    }
}

TEST(ContributionOrder, FirstFactorDegreeAscending) {
    // n = 1: coefficient 2 of the product takes f0*g2, f1*g1, f2*g0 in this order.
    const std::vector<double> c = {1e16, -1e16, 3};
    const double f[3] = {c[0], c[1], c[2]}, g[3] = {1, 1, 1};
    double h[1] = {0};
    addscalarprod(f, 0, 2, 1, g, 0, 2, 1, 1, h, 2, 2, 1, false);
    EXPECT_EQ(h[0], inorder(c));
    double H[1] = {0};
    addmatprod(f, 0, 2, g, 0, 2, 1, 1, 1, 1, H, 2, 2, false);
    EXPECT_EQ(H[0], inorder(c));
}

TEST(ContributionOrder, MatrixInnerDimensionAscendingAndPairsInOrder) {
    const std::vector<double> c = {1e16, -1e16, 3};
    const double A[3] = {c[0], c[1], c[2]}, B[3] = {1, 1, 1};
    double C[1] = {0};
    matmult(A, B, 1, 3, 1, C, false);
    EXPECT_EQ(C[0], inorder(c));
    // n = 2, x0x1 receives A = x0 then A = x1, each a 1x2 times 2x1 block
    // product: contributions 1e16, -1e16 (pair x0*x1), then 3, 0 (pair x1*x0).
    const double F[4] = {1e16, -1e16, 3, 0}, G[4] = {1, 1, 1, 1};
    double H[3] = {0, 0, 0};
    addmatprodh(F, 1, G, 1, 2, 1, 2, 1, H, false);
    EXPECT_EQ(H[1], inorder({1e16, -1e16, 3, 0}));
}

// f*g is rounded before h is added: a fused multiply-add would keep 2^-60.
TEST(Rounding, ProductIsRoundedBeforeTheAddition) {
    const double x = 1 + std::ldexp(1.0, -30);
    const double want = std::ldexp(1.0, -29);
    double h[1] = {-1};
    addscalarprodh(&x, 0, 1, &x, 0, 1, 1, h, 1, false);
    EXPECT_EQ(h[0], want);
    double C[1] = {-1};
    matmult(&x, &x, 1, 1, 1, C, false);
    EXPECT_EQ(C[0], want);
    const double zero = 0;
    double hr[1] = {-1}, hi[1] = {0};
    addscalarprodhcomplex(&x, &zero, 0, 1, &x, &zero, 0, 1, 1, hr, hi, 1, false);
    EXPECT_EQ(hr[0], want);
}

TEST(ScalarProduct, NoVariablesMultiplyTheConstants) {
    const double f[1] = {3}, g[1] = {4};
    double h[1] = {1};
    addscalarprod(f, 0, 2, 1, g, 0, 2, 1, 0, h, 0, 3, 1, false);
    EXPECT_EQ(h[0], 13);
    double H[1] = {1};
    addmatprod(f, 0, 2, g, 0, 2, 0, 1, 1, 1, H, 0, 3, true);
    EXPECT_EQ(H[0], -11);
}

TEST(ComplexProduct, WorkedExampleAndSpecialParts) {
    const double fr[1] = {1}, fi[1] = {2}, gr[1] = {3}, gi[1] = {4};
    double hr[1] = {0}, hi[1] = {0};
    addscalarprodhcomplex(fr, fi, 1, 1, gr, gi, 1, 1, 1, hr, hi, 1, false);
    EXPECT_EQ(hr[0], -5);
    EXPECT_EQ(hi[0], 10);
    addscalarprodhcomplex(fr, fi, 1, 1, gr, gi, 1, 1, 1, hr, hi, 1, true);
    EXPECT_EQ(hr[0], 0);
    EXPECT_EQ(hi[0], 0);

    // Purely imaginary times real: only the imaginary part moves.
    const double zero[1] = {0}, five[1] = {5};
    double cr[1] = {1}, ci[1] = {1};
    matmultcomplex(zero, fi, five, zero, 1, 1, 1, cr, ci, false);
    EXPECT_EQ(cr[0], 1);
    EXPECT_EQ(ci[0], 11);
}

TEST(ComplexProduct, ZeroImaginaryPartsGiveTheRealProduct) {
    std::mt19937 rng(3);
    const ranges c{4, 0, 3, 1, 3, 1, 5};
    int64_t nf = countof(c.n, c.f0, c.f1), ng = countof(c.n, c.g0, c.g1);
    int64_t nh = countof(c.n, c.h0, c.h1);
    std::vector<double> f = randomvalues(rng, nf), g = randomvalues(rng, ng);
    std::vector<double> fi(nf, 0.0), gi(ng, 0.0), h(nh, 0.0), hr(nh, 0.0), hi(nh, 0.0);
    addscalarprod(f.data(), c.f0, c.f1, 1, g.data(), c.g0, c.g1, 1, c.n, h.data(), c.h0, c.h1, 1,
                  false);
    addscalarprodcomplex(f.data(), fi.data(), c.f0, c.f1, 1, g.data(), gi.data(), c.g0, c.g1, 1,
                         c.n, hr.data(), hi.data(), c.h0, c.h1, 1, false);
    EXPECT_TRUE(samebits(hr, h));
    EXPECT_EQ(hi, std::vector<double>(nh, 0.0));

    const int32_t p = 2, q = 3, r = 2;
    std::vector<double> F = randomvalues(rng, p * q * nf), G = randomvalues(rng, q * r * ng);
    std::vector<double> Fi(F.size(), 0.0), Gi(G.size(), 0.0), H(p * r * nh, 0.0);
    std::vector<double> Hr(H.size(), 0.0), Hi(H.size(), 0.0);
    addmatprod(F.data(), c.f0, c.f1, G.data(), c.g0, c.g1, c.n, p, q, r, H.data(), c.h0, c.h1,
               true);
    addmatprodcomplex(F.data(), Fi.data(), c.f0, c.f1, G.data(), Gi.data(), c.g0, c.g1, c.n, p, q,
                      r, Hr.data(), Hi.data(), c.h0, c.h1, true);
    EXPECT_TRUE(samebits(Hr, H));
    EXPECT_EQ(Hi, std::vector<double>(H.size(), 0.0));
}

// ---------------------------------------------------------------------------
// Position sets: the set loops against the kernels they stand for, on the
// same inputs, bit for bit.

// The ranges a set is built for: those of the product, widened by 0 or 1
// degree on each side (a set may hold more degree pairs than a loop uses).
struct setranges {
    int32_t f0, f1, g0, g1, hmax;
};

setranges widened(std::mt19937& rng, const ranges& c) {
    auto more = [&] { return (int32_t)(rng() % 2); };
    setranges r;
    r.f0 = c.f0 - more();
    r.g0 = c.g0 - more();
    if (r.f0 < 0) r.f0 = 0;
    if (r.g0 < 0) r.g0 = 0;
    r.f1 = (c.f1 > c.f0 ? c.f1 : c.f0) + more();
    r.g1 = (c.g1 > c.g0 ? c.g1 : c.g0) + more();
    r.hmax = (c.h1 > 0 ? c.h1 : 0) + more();
    return r;
}

// A filled set with one guard entry behind it, which must stay untouched.
std::vector<int32_t> makeset(const setranges& r, int32_t n) {
    const int32_t GUARD = -77;
    int64_t size = productpositionsetsize(r.f0, r.f1, r.g0, r.g1, n, r.hmax);
    std::vector<int32_t> set(size + 1, GUARD);
    fillproductpositionset(r.f0, r.f1, r.g0, r.g1, n, r.hmax, set.data());
    EXPECT_EQ(set[size], GUARD);
    return set;
}

std::string describeset(const setranges& r) {
    std::ostringstream s;
    s << " set f=" << r.f0 << ".." << r.f1 << " g=" << r.g0 << ".." << r.g1 << " hmax=" << r.hmax;
    return s.str();
}

// One case of the set loops: single-row real and complex products, then
// nrows second factors side by side (row stride sg, result row stride sh)
// against nrows separate kernel calls.
void checksetloops(std::mt19937& rng, const ranges& c, const setranges& r, int32_t sf, int32_t sg,
                   int32_t sh, int32_t nrows, bool subtract) {
    std::vector<int32_t> set = makeset(r, c.n);
    int64_t nf = sf * countof(c.n, c.f0, c.f1), ng = sg * countof(c.n, c.g0, c.g1);
    int64_t nh = sh * countof(c.n, c.h0, c.h1);
    std::vector<double> fr = randomvalues(rng, nf), fi = randomvalues(rng, nf);
    std::vector<double> gr = randomvalues(rng, ng), gi = randomvalues(rng, ng);
    std::vector<double> hr = randomvalues(rng, nh), hi = randomvalues(rng, nh);

    std::vector<double> kr = hr, ki = hi, sr = hr, si = hi;
    addscalarprod(fr.data(), c.f0, c.f1, sf, gr.data(), c.g0, c.g1, sg, c.n, kr.data(), c.h0, c.h1,
                  sh, subtract);
    addscalarprodset(fr.data(), c.f0, c.f1, sf, gr.data(), c.g0, c.g1, sg, c.n, sr.data(), c.h0,
                     c.h1, sh, set.data(), subtract);
    ASSERT_TRUE(samebits(sr, kr)) << "real";

    kr = hr;
    sr = hr;
    addscalarprodcomplex(fr.data(), fi.data(), c.f0, c.f1, sf, gr.data(), gi.data(), c.g0, c.g1, sg,
                         c.n, kr.data(), ki.data(), c.h0, c.h1, sh, subtract);
    addscalarprodsetcomplex(fr.data(), fi.data(), c.f0, c.f1, sf, gr.data(), gi.data(), c.g0, c.g1,
                            sg, c.n, sr.data(), si.data(), c.h0, c.h1, sh, set.data(), subtract);
    ASSERT_TRUE(samebits(sr, kr)) << "complex, real part";
    ASSERT_TRUE(samebits(si, ki)) << "complex, imaginary part";

    if (nrows > sg || nrows > sh) return;
    kr = hr;
    ki = hi;
    sr = hr;
    si = hi;
    for (int32_t w = 0; w < nrows; ++w)
        addscalarprod(fr.data(), c.f0, c.f1, sf, gr.data() + w, c.g0, c.g1, sg, c.n, kr.data() + w,
                      c.h0, c.h1, sh, subtract);
    addscalarprodsetrows(fr.data(), c.f0, c.f1, sf, gr.data(), c.g0, c.g1, sg, c.n, sr.data(), c.h0,
                         c.h1, sh, nrows, set.data(), subtract);
    ASSERT_TRUE(samebits(sr, kr)) << "rows";

    kr = hr;
    sr = hr;
    for (int32_t w = 0; w < nrows; ++w)
        addscalarprodcomplex(fr.data(), fi.data(), c.f0, c.f1, sf, gr.data() + w, gi.data() + w,
                             c.g0, c.g1, sg, c.n, kr.data() + w, ki.data() + w, c.h0, c.h1, sh,
                             subtract);
    addscalarprodsetrowscomplex(fr.data(), fi.data(), c.f0, c.f1, sf, gr.data(), gi.data(), c.g0,
                                c.g1, sg, c.n, sr.data(), si.data(), c.h0, c.h1, sh, nrows,
                                set.data(), subtract);
    ASSERT_TRUE(samebits(sr, kr)) << "complex rows, real part";
    ASSERT_TRUE(samebits(si, ki)) << "complex rows, imaginary part";
}

TEST(PositionSet, LoopsReproduceTheKernelsOnRandomCases) {
    std::mt19937 rng(41);
    for (int trial = 0; trial < 300; ++trial) {
        ranges c = randomranges(rng, 7);
        setranges r = widened(rng, c);
        int32_t sf = 1 + (int32_t)(rng() % 3);
        // Up to 11 rows: one full group of eight and a rest.
        int32_t nrows = 1 + (int32_t)(rng() % 11);
        int32_t sg = nrows + (int32_t)(rng() % 3), sh = nrows + (int32_t)(rng() % 3);
        if (rng() % 3 == 0) sg = sh = 1;
        bool subtract = rng() % 4 == 0;
        SCOPED_TRACE(describe(c, sf, sg, sh, subtract) + describeset(r) +
                     " nrows=" + std::to_string(nrows));
        checksetloops(rng, c, r, sf, sg, sh, nrows, subtract);
    }
}

// 16-bit tables up to 65536 monomials in the largest degree block, 32-bit
// ones beyond; the list walk fills the tables above PRODUCT_MAXVARS.
TEST(PositionSet, WideTablesAndManyVariables) {
    struct widecase {
        ranges c;
        const char* what;
    };
    const widecase cases[] = {
        {{33, 2, 2, 2, 2, 4, 4}, "ntrm(33, 4) = 58905: 16-bit"},
        {{34, 2, 2, 2, 2, 4, 4}, "ntrm(34, 4) = 66045: 32-bit"},
        {{PRODUCT_MAXVARS + 1, 0, 1, 0, 1, 0, 2}, "list walk, 16-bit"},
        {{PRODUCT_MAXVARS + 1, 1, 1, 2, 2, 3, 3}, "list walk, 32-bit"},
    };
    std::mt19937 rng(43);
    for (const widecase& w : cases) {
        SCOPED_TRACE(w.what);
        setranges r = {w.c.f0, w.c.f1, w.c.g0, w.c.g1, w.c.h1};
        checksetloops(rng, w.c, r, 1, 3, 2, 2, false);
    }
}

// The size quoted in positionsets.h, and a set holds nothing for degree pairs
// whose positions are iA + iB.
TEST(PositionSet, Sizes) {
    EXPECT_EQ(productpositionsetsize(0, 7, 1, 8, 6, 8), 60054);
    EXPECT_EQ(productpositionsetsize(0, 3, 0, 3, 2, 6), productpositionsetsize(0, 3, 0, 3, 1, 6));
    EXPECT_EQ(productpositionsetsize(0, 0, 0, 5, 6, 5), productpositionsetsize(0, 5, 0, 0, 6, 5));
}

// A set is built for two products or more, when its entries are addressable
// in 32 bits and their 4 bytes each fit in the memory the call can spare.
TEST(PositionSet, WhenACallBuildsOne) {
    struct paycase {
        int64_t products, entries, sparebytes;
        bool pays;
    };
    const int64_t most = INT32_MAX;
    const paycase cases[] = {
        {0, 100, 1000, false},      {1, 100, 1000, false},           {2, 100, 1000, true},
        {36, 100, 400, true},       {36, 100, 399, false},           {36, 0, 1000, false},
        {36, most, 4 * most, true}, {36, most + 1, 8 * most, false}, {36, 100, -4, false},
        {INT64_MAX, 1, 4, true},
    };
    for (const paycase& c : cases)
        EXPECT_EQ(positionsetpays(c.products, c.entries, c.sparebytes), c.pays)
            << c.products << " products, " << c.entries << " entries, " << c.sparebytes << " bytes";
}

}  // namespace
