// The Lie-derivative kernel checked against a slow reference written from
// the definition: h_i plus the sum over the directions s of the truncated
// products g_s * J_{i,s}, polynomials as maps from exponent vectors to
// coefficients. Coefficients are small integers, so every value is exact
// and results are compared for equality.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "liederivative.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

constexpr uint32_t SEED = 20241117;
constexpr int COEF_RANGE = 3;

std::vector<double> randomints(std::mt19937& rng, size_t count) {
    std::uniform_int_distribution<int> pick(-COEF_RANGE, COEF_RANGE);
    std::vector<double> x(count);
    for (double& v : x) v = pick(rng);
    return x;
}

// R rows of h and f, nd directions, g's column distance sg (rows nd..sg-1
// feed no direction and hold NaN, so reading them shows).
struct casedef {
    int R, n, nd, sg, g0, g1, j0, j1, h0, h1;
};

std::string describe(const casedef& c, bool complex) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "R=%d n=%d nd=%d sg=%d g=%d..%d J=%d..%d h=%d..%d %s", c.R, c.n,
                  c.nd, c.sg, c.g0, c.g1, c.j0, c.j1, c.h0, c.h1, complex ? "complex" : "real");
    return buf;
}

struct parts {
    std::vector<double> re, im;
};

parts randomparts(std::mt19937& rng, size_t count, bool complex) {
    parts p{randomints(rng, count), {}};
    if (complex) p.im = randomints(rng, count);
    return p;
}

void poison(parts* g, int nd, int sg) {
    for (size_t at = 0; at < g->re.size(); ++at)
        if (int(at % sg) >= nd) {
            g->re[at] = NAN;
            if (!g->im.empty()) g->im[at] = NAN;
        }
}

void expectcase(const casedef& c, bool complex, std::mt19937& rng) {
    SCOPED_TRACE(describe(c, complex));
    const std::vector<expvec> gcols = lexcolumns(c.n, c.g0, c.g1);
    const std::vector<expvec> jcols = lexcolumns(c.n, c.j0, c.j1);
    const std::vector<expvec> hcols = lexcolumns(c.n, c.h0, c.h1);
    parts g = randomparts(rng, size_t(c.sg) * gcols.size(), complex);
    poison(&g, c.nd, c.sg);
    const parts J = randomparts(rng, size_t(c.R) * c.nd * jcols.size(), complex);
    parts h = randomparts(rng, size_t(c.R) * hcols.size(), complex);

    std::vector<poly> want;
    for (int i = 0; i < c.R; ++i) {
        poly sum = readrow(h.re, h.im, i, c.R, hcols);
        for (int s = 0; s < c.nd; ++s) {
            const poly gs = readrow(g.re, g.im, s, c.sg, gcols);
            const poly Jis = readrow(J.re, J.im, s * c.R + i, c.R * c.nd, jcols);
            for (const auto& [e, x] : product(gs, Jis, c.h0, c.h1)) sum[e] += x;
        }
        want.push_back(sum);
    }

    if (complex)
        addliederivativecomplex(g.re.data(), g.im.data(), c.g0, c.g1, c.sg, J.re.data(),
                                J.im.data(), c.j0, c.j1, c.nd, c.n, h.re.data(), h.im.data(), c.h0,
                                c.h1, c.R);
    else
        addliederivative(g.re.data(), c.g0, c.g1, c.sg, J.re.data(), c.j0, c.j1, c.nd, c.n,
                         h.re.data(), c.h0, c.h1, c.R);

    for (int i = 0; i < c.R; ++i) {
        const poly got = readrow(h.re, h.im, i, c.R, hcols);
        for (const auto& [e, x] : got) {
            auto w = want[i].find(e);
            EXPECT_EQ(x, w == want[i].end() ? cplx(0) : w->second) << "row " << i;
        }
    }
}

TEST(LieDerivativeKernel, AgainstTheDefinition) {
    // R n nd sg g0 g1 j0 j1 h0 h1
    const casedef cases[] = {
        {1, 1, 1, 1, 0, 3, 0, 3, 0, 4},    // one variable: positions iA + iB
        {2, 2, 2, 2, 1, 4, 0, 3, 0, 4},    // two variables: positions iA + iB
        {3, 3, 2, 4, 1, 3, 0, 2, 0, 4},    // fewer directions than variables, unused g rows
        {6, 6, 6, 6, 1, 4, 0, 3, 0, 4},    // the square map, step walk
        {4, 4, 4, 4, 0, 3, 0, 3, 2, 3},    // result degrees above 0 only
        {5, 4, 3, 3, 2, 3, 1, 2, 0, 6},    // result degrees beyond every product
        {11, 3, 3, 5, 0, 2, 0, 2, 0, 3},   // two row groups (8 + 3)
        {16, 3, 2, 2, 1, 2, 0, 1, 0, 2},   // two full row groups
        {2, 3, 3, 3, 4, 4, 0, 0, 4, 4},    // one degree pair
        {2, 4, 3, 3, 3, 4, 5, 6, 0, 2},    // no product reaches the result
        {1, 101, 2, 2, 0, 1, 0, 1, 0, 2},  // beyond the step walk: the list walk
    };
    std::mt19937 rng(SEED);
    for (const casedef& c : cases)
        for (bool complex : {false, true}) expectcase(c, complex, rng);
}

TEST(LieDerivativeKernel, DirectionMajorOrder) {
    // 2 components, 3 directions, 2 monomials: rows i*3 + s become s*2 + i.
    const std::vector<double> from = {0, 1, 2, 10, 11, 12, 100, 101, 102, 110, 111, 112};
    std::vector<double> to(from.size(), -1);
    directionmajor(from.data(), to.data(), 2, 3, 2);
    EXPECT_EQ(to, (std::vector<double>{0, 10, 1, 11, 2, 12, 100, 110, 101, 111, 102, 112}));
}

}  // namespace
