// Jacobian kernels against the derivative rule d/dx_v x^a = a_v x^(a - e_v),
// applied to exponent vectors listed here in lex order, independent of the
// monomial walks of the core.
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "jacobian.h"
#include "thgtest.h"

namespace {

class Jacobian : public ThTest {};

typedef std::vector<int> expvec;

// Exponent vectors of degree d in n variables in lex order: a larger
// exponent of the first variable where two vectors differ comes first.
void appenddegree(int n, int d, expvec& prefix, std::vector<expvec>& out) {
    if ((int)prefix.size() == n - 1) {
        prefix.push_back(d);
        out.push_back(prefix);
        prefix.pop_back();
        return;
    }
    for (int e = d; e >= 0; --e) {
        prefix.push_back(e);
        appenddegree(n, d - e, prefix, out);
        prefix.pop_back();
    }
}

std::vector<expvec> lexlist(int n, int d0, int d1) {
    std::vector<expvec> out;
    for (int d = d0; d <= d1; ++d) {
        expvec prefix;
        appenddegree(n, d, prefix, out);
    }
    return out;
}

struct jaccase {
    int n, rows, fd0, fd1, jd0, jd1;
    std::vector<uint8_t> mask;
};

std::string describe(const jaccase& c, const std::vector<double>& f) {
    std::ostringstream s;
    s << "n=" << c.n << " rows=" << c.rows << " f degrees " << c.fd0 << ".." << c.fd1
      << " J degrees " << c.jd0 << ".." << c.jd1 << " mask (";
    for (uint8_t m : c.mask) s << int(m) << ' ';
    s << ") f = (";
    for (double x : f) s << x << ' ';
    s << ')';
    return s.str();
}

int maskcount(const std::vector<uint8_t>& mask) {
    int k = 0;
    for (uint8_t m : mask) k += m != 0;
    return k;
}

// The Jacobian by the derivative rule: f's coefficient of x^a in component
// r, times a_v, lands at x^(a - e_v), row r*k + (column of v).
std::vector<double> referencejacobian(const jaccase& c, const std::vector<double>& f) {
    std::vector<expvec> fmon = lexlist(c.n, c.fd0, c.fd1);
    std::vector<expvec> jmon = lexlist(c.n, c.jd0, c.jd1);
    std::map<expvec, size_t> jpos;
    for (size_t t = 0; t < jmon.size(); ++t) jpos[jmon[t]] = t;
    int k = maskcount(c.mask);
    std::vector<double> J(jmon.size() * c.rows * k, 0.0);
    for (size_t t = 0; t < fmon.size(); ++t) {
        int col = 0;
        for (int v = 0; v < c.n; ++v) {
            if (!c.mask[v]) continue;
            expvec a = fmon[t];
            int e = a[v];
            if (e > 0) {
                a[v] -= 1;
                auto it = jpos.find(a);
                if (it != jpos.end())
                    for (int r = 0; r < c.rows; ++r)
                        J[(it->second * c.rows + r) * k + col] += e * f[t * c.rows + r];
            }
            ++col;
        }
    }
    return J;
}

size_t monomialcount(int n, int d0, int d1) {
    return lexlist(n, d0, d1).size();
}

struct kernelresult {
    std::vector<double> re, im;
    thresult host;
};

// Runs the kernel as one host call and copies J out before the host
// releases it; host.peakbytes is then the size of what it allocated.
kernelresult runkernel(const jaccase& c, const std::vector<double>& re,
                       const std::vector<double>* im = nullptr) {
    kernelresult out;
    size_t len = monomialcount(c.n, c.jd0, c.jd1) * c.rows * maskcount(c.mask);
    out.host = thrun([&] {
        double* Jre = nullptr;
        double* Jim = nullptr;
        if (im) {
            jacobiancomplex(re.data(), im->data(), c.fd0, c.fd1, c.n, c.rows, c.mask.data(), c.jd0,
                            c.jd1, &Jre, &Jim);
            out.im.assign(Jim, Jim + len);
        } else {
            jacobian(re.data(), c.fd0, c.fd1, c.n, c.rows, c.mask.data(), c.jd0, c.jd1, &Jre);
        }
        out.re.assign(Jre, Jre + len);
    });
    return out;
}

void expectallocated(const kernelresult& r, const jaccase& c, size_t parts) {
    EXPECT_TRUE(r.host.ok) << r.host.error;
    EXPECT_TRUE(r.host.faults.empty());
    size_t len = monomialcount(c.n, c.jd0, c.jd1) * c.rows * maskcount(c.mask);
    EXPECT_EQ(r.host.callocs, parts);
    EXPECT_EQ(r.host.peakbytes, parts * len * sizeof(double));
}

std::vector<double> randomcoefficients(std::mt19937& rng, size_t len) {
    // Small integers keep every sum exact, so results compare with ==.
    std::uniform_int_distribution<int> coef(-9, 9);
    std::vector<double> f(len);
    for (double& x : f) x = coef(rng);
    return f;
}

void checkrule(const jaccase& c, std::mt19937& rng) {
    std::vector<double> f = randomcoefficients(rng, monomialcount(c.n, c.fd0, c.fd1) * c.rows);
    SCOPED_TRACE(describe(c, f));
    kernelresult r = runkernel(c, f);
    expectallocated(r, c, 1);
    EXPECT_EQ(r.re, referencejacobian(c, f));
}

TEST_F(Jacobian, WorkedExample) {
    // f0 = x0^2 + 3x0x1, f1 = 5x1^2 over degree 2; J over degree 1.
    struct example {
        int rows;
        std::vector<double> f;
        std::vector<uint8_t> mask;
        std::vector<double> J;
    };
    const example examples[] = {
        {1, {1, 3, 0}, {1, 1}, {2, 3, 3, 0}},
        {2, {1, 0, 3, 0, 0, 5}, {1, 1}, {2, 3, 0, 0, 3, 0, 0, 10}},
        {2, {1, 0, 3, 0, 0, 5}, {0, 1}, {3, 0, 0, 10}},
    };
    for (const example& e : examples) {
        jaccase c{2, e.rows, 2, 2, 1, 1, e.mask};
        SCOPED_TRACE(describe(c, e.f));
        kernelresult r = runkernel(c, e.f);
        expectallocated(r, c, 1);
        EXPECT_EQ(r.re, e.J);
    }
}

TEST_F(Jacobian, ConstantsDropOut) {
    // 7 + 2x0 + 4x1 + x0^2 + 3x0x1 + 6x1^2 over degrees 0..2, J over 0..1.
    jaccase c{2, 1, 0, 2, 0, 1, {1, 1}};
    kernelresult r = runkernel(c, {7, 2, 4, 1, 3, 6});
    expectallocated(r, c, 1);
    EXPECT_EQ(r.re, (std::vector<double>{2, 4, 2, 3, 3, 12}));
}

TEST_F(Jacobian, OneVariableRepeatsTheCoefficient) {
    // a x0^i lands as i*a at x0^(i-1).
    jaccase c{1, 1, 0, 4, 0, 3, {1}};
    kernelresult r = runkernel(c, {5, 0.5, 0.5, 0.5, 0.5});
    expectallocated(r, c, 1);
    EXPECT_EQ(r.re, (std::vector<double>{0.5, 1, 1.5, 2}));
}

TEST_F(Jacobian, RepeatedAdditionNotMultiplication) {
    // For this a, a + a + ... + a (7 terms) rounds differently from 7*a.
    const double a = 0x1.870d778409f13p-1;
    double sum = 0;
    for (int e = 0; e < 7; ++e) sum += a;
    ASSERT_NE(sum, 7 * a);
    for (int rows : {1, 3, 9}) {
        jaccase c{2, rows, 7, 7, 6, 6, {1, 1}};
        std::vector<double> f(8 * rows, 0.0);
        for (int r = 0; r < rows; ++r) f[r] = a;  // a x0^7 in every component
        SCOPED_TRACE(describe(c, f));
        kernelresult r = runkernel(c, f);
        expectallocated(r, c, 1);
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(r.re[row * 2], sum);      // d/dx0 at x0^6
            EXPECT_EQ(r.re[row * 2 + 1], 0.0);  // d/dx1 at x0^6
        }
    }
}

TEST_F(Jacobian, RepeatedAdditionBitsForEveryExponent) {
    // a x0^e x1 for e = 1..8 in every row: d/dx0 at x0^(e-1) x1 is 0 + a
    // added e times, compared bit for bit (zero signs, infinities, NaN,
    // subnormals, overflow of 2a, values whose sums of 6 or 7 copies differ
    // from 6a or 7a); d/dx1 at x0^e is 0 + a once.
    const double values[] = {-0.0,
                             0.0,
                             0x1.870d778409f13p-1,
                             0x1.d8f16ad9ac27cp-1,
                             0x1.414c3423c5fd7p-1,
                             -0x1.fffffffffffffp-3,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             3 * std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max() / 1.5,
                             std::numeric_limits<double>::max() / 2.5};
    const int rows = (int)(sizeof values / sizeof values[0]);
    for (int e = 1; e <= 8; ++e) {
        jaccase c{2, rows, e + 1, e + 1, e, e, {1, 1}};
        std::vector<double> f((size_t)(e + 2) * rows, 0.0);
        for (int r = 0; r < rows; ++r) f[rows + r] = values[r];  // x0^e x1, index 1
        SCOPED_TRACE("exponent " + std::to_string(e));
        kernelresult k = runkernel(c, f);
        expectallocated(k, c, 1);
        for (int r = 0; r < rows; ++r) {
            double sum = 0.0;
            for (int t = 0; t < e; ++t) sum += values[r];
            const double once = 0.0 + values[r];
            // J's x0^(e-1) x1 is index 1 of degree e, x0^e index 0.
            EXPECT_EQ(std::memcmp(&k.re[(rows + r) * 2], &sum, sizeof sum), 0) << "row " << r;
            EXPECT_EQ(std::memcmp(&k.re[r * 2 + 1], &once, sizeof once), 0) << "row " << r;
        }
    }
}

TEST_F(Jacobian, AllZeroMaskHasNoElements) {
    jaccase c{3, 2, 0, 3, 0, 2, {0, 0, 0}};
    kernelresult r = runkernel(c, std::vector<double>(2 * 20, 1.0));
    expectallocated(r, c, 1);
    EXPECT_EQ(r.host.peakbytes, 0u);
}

TEST_F(Jacobian, RangesAgainstDerivativeRule) {
    // Wide, narrow and unreachable J ranges, masks with gaps, n = 1.
    const jaccase cases[] = {
        {3, 2, 0, 4, 0, 3, {1, 1, 1}},  // the full range
        {3, 2, 2, 3, 0, 5, {1, 0, 1}},  // J wider than fd0-1..fd1-1
        {3, 1, 0, 5, 2, 2, {0, 1, 1}},  // one degree of J
        {4, 3, 1, 4, 2, 3, {0, 1, 0, 1}},
        {3, 2, 1, 3, 3, 5, {1, 1, 1}},  // jd0 + 1 > fd1: all zeros
        {3, 2, 4, 5, 0, 2, {1, 1, 1}},  // fd0 - 1 > jd1: all zeros
        {3, 2, 3, 3, 0, 1, {1, 1, 1}},  // fd0 - 1 = jd1 + 1
        {2, 1, 0, 0, 0, 0, {1, 1}},     // constants only
        {1, 2, 0, 6, 1, 4, {1}},
        {1, 1, 3, 3, 0, 5, {0}},
        {5, 2, 0, 3, 0, 2, {0, 0, 0, 0, 0}},
        {3, 8, 0, 4, 0, 3, {1, 1, 1}},   // the most rows of one register group
        {3, 11, 1, 4, 0, 3, {1, 0, 1}},  // a group of 8 and 3 more
        {2, 16, 0, 5, 1, 4, {1, 1}},     // two groups
    };
    std::mt19937 rng(20240611);
    for (const jaccase& c : cases) checkrule(c, rng);
}

TEST_F(Jacobian, RandomMapsAgainstDerivativeRule) {
    std::mt19937 rng(7331);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 300; ++trial) {
        jaccase c;
        c.n = draw(1, 5);
        c.rows = draw(1, 19);
        c.fd0 = draw(0, 4);
        c.fd1 = c.fd0 + draw(0, 3);
        c.jd0 = draw(0, 4);
        c.jd1 = c.jd0 + draw(0, 3);
        for (int v = 0; v < c.n; ++v) c.mask.push_back((uint8_t)draw(0, 1) * 3);
        checkrule(c, rng);
    }
}

TEST_F(Jacobian, ComplexPartsFollowTheSameRule) {
    std::mt19937 rng(99);
    const jaccase cases[] = {
        {2, 1, 2, 2, 1, 1, {1, 1}}, {3, 2, 0, 4, 1, 3, {1, 0, 1}}, {4, 2, 1, 3, 0, 4, {0, 1, 1, 1}},
        {2, 1, 0, 2, 0, 1, {0, 0}}, {3, 6, 0, 4, 0, 3, {1, 1, 1}}, {3, 13, 1, 4, 0, 3, {1, 1, 0}},
    };
    for (const jaccase& c : cases) {
        size_t len = monomialcount(c.n, c.fd0, c.fd1) * c.rows;
        std::vector<double> re = randomcoefficients(rng, len);
        std::vector<double> im = randomcoefficients(rng, len);
        SCOPED_TRACE(describe(c, re) + " imaginary " + describe(c, im));
        kernelresult r = runkernel(c, re, &im);
        expectallocated(r, c, 2);
        EXPECT_EQ(r.re, referencejacobian(c, re));
        EXPECT_EQ(r.im, referencejacobian(c, im));
    }
}

TEST_F(Jacobian, DegreeKernelAddsIntoItsBlock) {
    // Degree 2 of the two-component example into a J block that already
    // holds ones; degree 0 adds nothing.
    const double fre[] = {1, 0, 3, 0, 0, 5};
    const double fim[] = {0, 2, 0, 0, 1, 0};  // f0 = i x1^2, f1 = 2i x0^2
    const uint8_t mask[] = {1, 1};
    const int32_t colnum[] = {0, 1};
    std::vector<double> Jre(8, 1.0), Jim(8, 1.0);
    runok([&] {
        addjacobianh(fre, 2, 2, 2, mask, 2, colnum, Jre.data());
        addjacobianh(fre, 0, 2, 2, mask, 2, colnum, Jre.data());
    });
    EXPECT_EQ(Jre, (std::vector<double>{3, 4, 1, 1, 4, 1, 1, 11}));
    Jre.assign(8, 1.0);
    runok([&] { addjacobianhcomplex(fre, fim, 2, 2, 2, mask, 2, colnum, Jre.data(), Jim.data()); });
    EXPECT_EQ(Jre, (std::vector<double>{3, 4, 1, 1, 4, 1, 1, 11}));
    EXPECT_EQ(Jim, (std::vector<double>{1, 1, 5, 1, 1, 3, 1, 1}));
}

TEST_F(Jacobian, DegreeKernelSkipsVariablesOutsideTheMask) {
    // Mask (0, 1): the column number given for x0 is a valid column, so an
    // addition for x0 would show there.
    const double f[] = {1, 0, 3, 0, 0, 5};
    const uint8_t mask[] = {0, 1};
    const int32_t colnum[] = {0, 0};
    std::vector<double> J(4, 0.0);
    runok([&] { addjacobianh(f, 2, 2, 2, mask, 1, colnum, J.data()); });
    EXPECT_EQ(J, (std::vector<double>{3, 0, 0, 10}));
}

}  // namespace
