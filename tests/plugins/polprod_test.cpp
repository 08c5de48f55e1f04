// polprod(f, nf, df, g, ng, dg, d) through its mexFunction: the worked
// examples, every message in check order, the capacity and size rejections,
// the complex combinations, the edge cases, and random cases against a slow
// product written from the definitions (exponent vectors, the reduced order
// compared part by part).
#include <algorithm>
#include <complex>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "polyref.h"
#include "thgtest.h"

namespace {

typedef std::vector<double> values;

class PolprodTest : public ThTest {};

// Argument positions.
enum { F, NF, DF, G, NG, DG, D };

const char* const USAGE = "ERROR: In polprod(f,nf,df,g,ng,dg,d), ";

std::string inmsg(const std::string& text) {
    return USAGE + text;
}

// Worked example 1: f = (x, 2x), g = (1 + x, 3), f*g = 7x + x^2.
std::vector<mxArray*> example1() {
    return {thcolvec({1, 2}),    throwvec({1, 2, 1}), thscalar(1),     thmat(2, 2, {1, 1, 3, 0}),
            throwvec({2, 1, 1}), throwvec({0, 1}),    throwvec({1, 2})};
}

std::vector<mxArray*> with(std::vector<mxArray*> in,
                           std::initializer_list<std::pair<int, mxArray*>> changes) {
    for (const auto& c : changes) in[c.first] = c.second;
    return in;
}

// A size matrix from its rows.
mxArray* sizemat(const sizerows& rows) {
    return sizearray(rows, rows.empty() ? 3 : rows[0].size());
}

mxArray* zerosmat(size_t m, size_t n) {
    return thdouble(m, n, values(m * n, 0.0));
}

TEST_F(PolprodTest, WorkedExampleOne) {
    std::vector<mxArray*> out = callok(mexFunction, 2, example1());
    EXPECT_EQ(threal(out[0]), (values{7, 1}));
    EXPECT_EQ(mxGetM(out[0]), 1u);
    EXPECT_FALSE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[1]), (values{1, 1, 1}));
    EXPECT_EQ(mxGetN(out[1]), 3u);
    out = callok(mexFunction, 1, with(example1(), {{D, thscalar(1)}}));
    EXPECT_EQ(threal(out[0]), (values{7}));
    out = callok(mexFunction, 1, with(example1(), {{D, thscalar(2)}}));
    EXPECT_EQ(threal(out[0]), (values{1}));
}

TEST_F(PolprodTest, WorkedExampleTwo) {
    std::vector<mxArray*> out =
        callok(mexFunction, 2,
               {thscalar(1), thmat(2, 3, {1, 1, 1, 0, 0, 0}), thscalar(1), thscalar(1),
                thmat(2, 3, {1, 1, 0, 0, 0, 1}), thscalar(1), thscalar(2)});
    EXPECT_EQ(threal(out[0]), (values{0, 1, 0}));  // x^2, x*y, y^2
    EXPECT_EQ(mxGetM(out[0]), 1u);
    EXPECT_EQ(threal(out[1]), (values{1, 0, 1, 0, 1, 1}));  // [1 1 1; 0 0 1], column-major
}

// Constant matrices: the ordinary matrix product, entries row by row.
TEST_F(PolprodTest, ConstantMatricesMultiplyAsMatrices) {
    std::vector<mxArray*> out =
        callok(mexFunction, 1,
               {thcolvec({1, 2, 3, 4}), throwvec({2, 2, 0}), thscalar(0),
                thcolvec({5, 6, 7, 8, 9, 10}), throwvec({2, 3, 0}), thscalar(0), thscalar(0)});
    EXPECT_EQ(threal(out[0]), (values{21, 24, 27, 47, 54, 61}));
}

struct messagecase {
    int nlhs;
    std::vector<mxArray*> in;
    std::string msg;
};

// Each case is built so that the named check fails first; where a later
// check would fail too, the comment names it.
TEST_F(PolprodTest, MessagesInCheckOrder) {
    const std::string pairing =
        inmsg("corresponding elements of 3rd columns\nof nf and ng must be equal or zero.");
    const std::string sums = inmsg("2nd col of nf and 1st col of ng\nmust have same sum.");
    const std::string dforder =
        "ERROR: In polprod(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1.";
    const std::string dgorder =
        "ERROR: In polprod(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1.";
    const std::string dorder =
        "ERROR: In polprod(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1.";
    std::vector<mxArray*> six = example1();
    six.pop_back();
    std::vector<mxArray*> eight = example1();
    eight.push_back(thscalar(0));
    std::vector<mxArray*> sixbad = six;
    sixbad[F] = thchar("f");

    std::vector<messagecase> cases = {
        {1, six, "ERROR: polprod requires 7 inputs."},
        {3, sixbad, "ERROR: polprod requires 7 inputs."},  // before the output count
        {1, eight, "ERROR: polprod requires 7 inputs."},
        {3, with(example1(), {{F, thchar("f")}}), "ERROR: polprod has only 2 outputs."},
        {1, with(example1(), {{F, thsparse(2, 1, {1, 2})}}),
         "ERROR: Arguments of polprod must not be sparse."},
        {1, with(example1(), {{NG, thchar("abc")}}),
         "ERROR: Arguments of polprod must be numeric."},
        {1, with(example1(), {{D, thint32(1, 2, {1, 2})}}),
         "ERROR: Arguments of polprod must be double."},
        // the earlier input wins: logical nf before char g
        {1, with(example1(), {{NF, thlogical(1, 3, {1, 1, 1})}, {G, thchar("g")}}),
         "ERROR: Arguments of polprod must be double."},
        {1, with(example1(), {{DG, thsingle(1, 2, {0, 1})}, {DF, thchar("1")}}),
         "ERROR: Arguments of polprod must be numeric."},
        // then ng's columns
        {1, with(example1(), {{NF, throwvec({1, 2})}, {NG, throwvec({2, 1, 1, 1})}}),
         inmsg("nf must have 3 columns.")},
        {1, with(example1(), {{NF, thmat(2, 3, {1, 2, 1, 0, 0, 0})}, {NG, throwvec({2, 1, 1, 1})}}),
         inmsg("ng must have 2 or 3 columns.")},
        {1, with(example1(), {{NG, thscalar(2)}}), inmsg("ng must have 2 or 3 columns.")},
        // then df's shape
        {1, with(example1(), {{NF, thmat(2, 3, {1, 2, 1, 0, 0, 0})}, {DF, throwvec({0, 1, 2})}}),
         inmsg("nf and ng must have same number of rows.")},
        {1, with(example1(), {{DF, throwvec({0, 1, 2})}, {DG, thcolvec({0, 1})}}),
         inmsg("df must be 1x1 or 1x2.")},
        {1, with(example1(), {{DF, thempty()}}), inmsg("df must be 1x1 or 1x2.")},
        {1, with(example1(), {{DG, thcolvec({0, 1})}, {D, thempty(1, 0)}}),
         inmsg("dg must be 1x1 or 1x2.")},
        {1, with(example1(), {{D, thempty(1, 0)}}), inmsg("d must be 1x1 or 1x2.")},
        // ng with 2 columns still has its last column paired: 1 against 2
        {1, with(example1(), {{NG, throwvec({2, 2})}, {G, thcolvec({1, 2})}}), pairing},
        // then the sums
        {1,
         with(example1(),
              {{NF, thmat(2, 3, {1, 2, 2, 0, 5, 0})}, {NG, thmat(2, 3, {2, 1, 3, 0, 0, 0})}}),
         pairing},
        // compared as doubles: 2.5 and 2.7 convert alike but differ
        {1, with(example1(), {{NF, throwvec({1, 2, 2.5})}, {NG, throwvec({2, 1, 2.7})}}), pairing},
        // NaN is not 0 and differs from everything
        {1, with(example1(), {{NF, throwvec({1, 2, NAN})}}), pairing},
        // at row 2, before the negative count of row 2 and the degree order
        {1,
         with(example1(), {{NF, thmat(2, 3, {1, 2, 1, -1, 0, 2})},
                           {NG, thmat(2, 3, {2, 1, 1, 0, 0, 3})},
                           {DF, throwvec({2, 1})}}),
         pairing},
        {1, with(example1(), {{NG, throwvec({1, 1, 1})}, {DF, throwvec({2, 1})}}), sums},
        // before the negative count
        {1,
         with(example1(),
              {{NF, thmat(2, 3, {1, 2, 1, 0, -1, 0})}, {NG, thmat(2, 3, {2, 1, 1, 0, 0, 0})}}),
         sums},
        // then dg's order
        {1, with(example1(), {{DF, throwvec({2, 1})}, {DG, throwvec({-1, 3})}}), dforder},
        {1, with(example1(), {{DG, throwvec({-1, 3})}, {D, throwvec({NAN, 2})}}), dgorder},
        {1, with(example1(), {{D, throwvec({NAN, 2})}}), dorder},
        {1, with(example1(), {{D, throwvec({2, 1})}}), dorder},
        // before the negative count
        {1, with(example1(), {{NF, throwvec({-1, 2, 1})}, {DF, throwvec({2, 1})}}), dforder},
        // then the sizes
        {1,
         {thmat(2, 6, values(12, 1.0)), throwvec({2, 1, 3}), throwvec({0, 2}),
          thmat(1, 9, values(9, 1.0)), throwvec({1, 1, 3}), throwvec({0, 2}), thscalar(2)},
         inmsg("f should be 2 by 10, not 2 by 6.")},
        {1, with(example1(), {{G, thmat(2, 3, values(6, 1.0))}}),
         inmsg("g should be 2 by 2, not 2 by 3.")},
        {1, with(example1(), {{F, thcolvec({1})}, {G, thmat(2, 3, values(6, 1.0))}}),
         inmsg("f should be 2 by 1, not 1 by 1.")},
    };
    for (const messagecase& c : cases) EXPECT_EQ(callerror(mexFunction, c.nlhs, c.in), c.msg);
}

// The checks that keep the inputs within the fixed capacities and 32-bit
// sizes, in their order among themselves and around the pairing, order and
// size checks: the entries and the counts the size tests are formed from
// before the size tests, the capacities after them.
TEST_F(PolprodTest, CapacityRejectionsInOrder) {
    const std::string fsubvectors = inmsg("f has more than 50 sub-vectors.");
    const std::string gsubvectors = inmsg("g has more than 50 sub-vectors.");
    const std::string hsubvectors = inmsg("the result has more than 50 sub-vectors.");
    const std::string hvariables = inmsg("the result has more than 100 variables.");
    const std::string ftoolarge = inmsg("f is too large.");
    const std::string gtoolarge = inmsg("g is too large.");
    const std::string htoolarge = inmsg("the result is too large.");
    // 51 sub-vectors shared by f and g; 26 of f's own beside 25 of g's own.
    mxArray* fiftyoneshared = sizemat(repeatrows({1, 1, 1}, 50, {0, 0, 1}));
    mxArray* fiftyonepairs = sizemat(repeatrows({1, 1, 2}, 50, {0, 0, 2}));
    sizerows fhalf = repeatrows({1, 1, 1}, 25, {0, 0, 1}), ghalf = fhalf;
    for (int k = 0; k < 25; ++k) {
        fhalf.push_back({0, 0, 0});
        ghalf.insert(ghalf.begin() + 1, {0, 0, 0});
    }
    ghalf[0] = {1, 1, 0};
    mxArray* one = thscalar(1);
    mxArray* zero = thscalar(0);
    // f and g of example 1 for the degree ranges [0 51] and 51.
    mxArray* f52 = thmat(2, 52, values(104, 1.0));
    mxArray* g51 = thcolvec({1, 3});

    std::vector<messagecase> cases = {
        // every entry of nf, then of ng, used as a count; f's size (2 by 0
        // for the converted -0.5 and NaN) would fail too
        {1, with(example1(), {{NF, throwvec({-1, 2, 1})}, {NG, throwvec({2, -1, 1})}}),
         inmsg("elements of nf must be >= 0.")},
        {1, with(example1(), {{NF, throwvec({1, 2, -0.5})}, {NG, throwvec({2, 1, 0})}}),
         inmsg("elements of nf must be >= 0.")},
        {1, with(example1(), {{NF, throwvec({1, 2, NAN})}, {NG, throwvec({2, 1, 0})}}),
         inmsg("elements of nf must be >= 0.")},
        {1,
         with(example1(), {{NF, thmat(2, 3, {1, 2, 1, 2147483648.0, 0, 0})},
                           {NG, thmat(2, 3, {2, 1, 1, 0, 0, 0})}}),
         inmsg("elements of nf must be < 2147483648.")},
        {1, with(example1(), {{NG, throwvec({2, -0.5, 1})}}),
         inmsg("elements of ng must be >= 0.")},
        {1, with(example1(), {{NG, throwvec({2, INFINITY, 1})}}),
         inmsg("elements of ng must be < 2147483648.")},
        {1, with(example1(), {{NF, throwvec({1, 2, 0})}, {NG, throwvec({2, -INFINITY})}}),
         inmsg("elements of ng must be >= 0.")},
        {1, with(example1(), {{NF, throwvec({-1, 2, 1})}, {DF, throwvec({0, 51})}}),
         inmsg("elements of nf must be >= 0.")},
        // then the rows of f and g, the common list and the columns of f and
        // g, which the size tests are formed from
        // p = 2^31 - 1 + 1 leaves 32 bits
        {1,
         with(example1(), {{NF, thmat(2, 3, {2147483647.0, 2, 1, 1, 0, 0})},
                           {NG, thmat(2, 3, {2, 1, 1, 0, 0, 0})}}),
         ftoolarge},
        // p*q = 2^32 rows
        {1,
         {one, throwvec({65536, 65536, 0}), one, one, throwvec({65536, 1, 0}), one, one},
         ftoolarge},
        // g's rows q*r = 2^32, before f's size
        {1,
         {zerosmat(1, 1), throwvec({0, 65536, 0}), thscalar(0), zerosmat(0, 0),
          throwvec({65536, 65536, 0}), thscalar(0), one},
         gtoolarge},
        {1,
         {zerosmat(0, 0), throwvec({0, 65536, 0}), thscalar(0), zerosmat(0, 0),
          throwvec({65536, 65536, 0}), thscalar(0), one},
         gtoolarge},
        // 2^32 - 2 variables of f, before f's size
        {1,
         {one, thmat(2, 3, {1, 1, 2147483647.0, 0, 0, 2147483647.0}), zero, one,
          thmat(2, 3, {1, 1, 0, 0, 0, 0}), zero, zero},
         hvariables},
        // 51 variables over degrees 0..51: f's columns, before the list and degree caps
        {1, {one, fiftyoneshared, throwvec({0, 51}), one, fiftyoneshared, one, one}, ftoolarge},
        // ntrmsum(100, 0, 50) columns
        {1,
         {one, throwvec({1, 1, 100}), throwvec({0, 50}), one, throwvec({1, 1, 100}), one, one},
         ftoolarge},
        // 60 variables of f beside 41 of g: f's columns do not fit
        {1,
         {one, thmat(2, 3, {1, 1, 60, 0, 0, 0}), throwvec({0, 50}), one,
          thmat(2, 3, {1, 1, 0, 0, 0, 41}), one, one},
         ftoolarge},
        {1,
         {one, throwvec({1, 1, 0}), thscalar(0), one, throwvec({1, 1, 100}), throwvec({0, 50}),
          one},
         gtoolarge},
        // then the sizes, before every capacity
        {1, with(example1(), {{DF, throwvec({0, 51})}, {DG, thscalar(51)}}),
         inmsg("f should be 2 by 52, not 2 by 1.")},
        {1,
         {one, fiftyoneshared, one, one, fiftyoneshared, one, one},
         inmsg("f should be 1 by 51, not 1 by 1.")},
        {1,
         {thmat(1, 11, values(11, 1.0)), thmat(2, 3, {1, 1, 1, 0, 0, 0}), throwvec({0, 10}),
          throwvec({1, 1}), thmat(2, 3, {1, 1, 0, 0, 0, 99}), thscalar(0), thscalar(0)},
         inmsg("g should be 1 by 1, not 1 by 2.")},
        // then the list caps, f, g, the result, each before the variable cap
        {1, {one, fiftyoneshared, zero, one, fiftyoneshared, zero, one}, fsubvectors},
        {1,
         {one, sizemat(repeatrows({1, 1, 0}, 50, {0, 0, 0})), zero, one, fiftyoneshared, zero, one},
         gsubvectors},
        {1, {one, sizemat(fhalf), zero, one, sizemat(ghalf), zero, one}, hsubvectors},
        // 102 variables
        {1, {one, fiftyonepairs, zero, one, fiftyonepairs, zero, one}, fsubvectors},
        {1,
         {one, thmat(2, 3, {1, 1, 60, 0, 0, 0}), zero, one, thmat(2, 3, {1, 1, 0, 0, 0, 41}), zero,
          one},
         hvariables},
        // then the degree caps, df, dg, d
        {1,
         {one, throwvec({1, 1, 101}), zero, one, throwvec({1, 1, 101}), zero, throwvec({0, 51})},
         hvariables},
        {1, {one, fiftyoneshared, zero, one, fiftyoneshared, zero, throwvec({0, 51})}, fsubvectors},
        {1, with(example1(), {{F, f52}, {DF, throwvec({0, 51})}, {G, g51}, {DG, thscalar(51)}}),
         inmsg("elements of df must be <= 50.")},
        {1, with(example1(), {{G, g51}, {DG, thscalar(51)}, {D, throwvec({0, 51})}}),
         inmsg("elements of dg must be <= 50.")},
        {1, with(example1(), {{D, throwvec({0, 51})}}), inmsg("elements of d must be <= 50.")},
        // then the doubles of the work arrays
        {1,
         {thmat(1, 11, values(11, 1.0)), thmat(2, 3, {1, 1, 1, 0, 0, 0}), throwvec({0, 10}), one,
          thmat(2, 3, {1, 1, 0, 0, 0, 99}), thscalar(0), throwvec({0, 51})},
         inmsg("elements of d must be <= 50.")},
        // f over 1 of 100 variables, degrees 0..10: widened it would not fit
        {1,
         {thmat(1, 11, values(11, 1.0)), thmat(2, 3, {1, 1, 1, 0, 0, 0}), throwvec({0, 10}), one,
          thmat(2, 3, {1, 1, 0, 0, 0, 99}), thscalar(0), thscalar(0)},
         ftoolarge},
        // ntrmsum(99, 0, 10) result columns
        {1,
         {one, thmat(2, 3, {1, 1, 0, 0, 0, 0}), thscalar(0), one, thmat(2, 3, {1, 1, 0, 0, 0, 99}),
          thscalar(0), throwvec({0, 10})},
         htoolarge},
        // p*r = 2^32 result rows
        {1,
         {zerosmat(0, 0), throwvec({65536, 0, 0}), one, zerosmat(0, 0), throwvec({0, 65536, 0}),
          one, one},
         htoolarge},
    };
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(callrefused(mexFunction, cases[k].nlhs, cases[k].in), cases[k].msg)
            << "case " << k;
}

// ------------------------------------------------------------------------
// The slow product from the definitions.

struct prodcase {
    sizerows nf, ng;  // rows of the size matrices, whole numbers
    int df0, df1, dg0, dg1, d0, d1;
    bool fcomplex, gcomplex;
    std::vector<cplx> f, g;  // column-major
    int frows, fcols, grows, gcols;
};

std::string describe(const prodcase& c) {
    std::ostringstream s;
    s << "nf =";
    for (const values& r : c.nf) s << " [" << r[0] << " " << r[1] << " " << r[2] << "]";
    s << ", ng =";
    for (const values& r : c.ng) {
        s << " [";
        for (double x : r) s << x << " ";
        s << "]";
    }
    s << ", df = " << c.df0 << ".." << c.df1 << ", dg = " << c.dg0 << ".." << c.dg1
      << ", d = " << c.d0 << ".." << c.d1 << ", f " << (c.fcomplex ? "complex" : "real") << ", g "
      << (c.gcomplex ? "complex" : "real");
    return s.str();
}

// Each factor's sub-vector list and the positions of its variables in the
// common list; the result's list.
struct commonvars {
    lengthlist flen, glen, hlen;
    std::vector<int> fpos, gpos;
    int nv;
    int p, q, r;
};

commonvars common(const prodcase& c) {
    commonvars v = {};
    bool twocols = c.ng[0].size() == 2;
    for (size_t i = 0; i < c.nf.size(); ++i) {
        int a = int(c.nf[i][2]), b = int(c.ng[i].back());
        v.p += int(c.nf[i][0]);
        v.q += int(c.nf[i][1]);
        if (!twocols) v.r += int(c.ng[i][1]);
        for (int k = 0; k < a; ++k) v.fpos.push_back(v.nv + k);
        for (int k = 0; k < b; ++k) v.gpos.push_back(v.nv + k);
        if (a > 0) v.flen.push_back(a);
        if (b > 0) v.glen.push_back(b);
        if (std::max(a, b) > 0) v.hlen.push_back(std::max(a, b));
        v.nv += std::max(a, b);
    }
    if (twocols) v.r = 1;
    return v;
}

expvec embed(const expvec& e, const std::vector<int>& pos, int nv) {
    expvec w(nv, 0);
    for (size_t k = 0; k < e.size(); ++k) w[pos[k]] = e[k];
    return w;
}

// h column-major, p*r rows: every pair of columns of f and g whose product
// has a degree in d0..d1 adds the block product at the product's column.
// A real f reads g as real; a complex f with a real g reads g's imaginary
// part as 0 (the g of a case keeps 0 there).
std::vector<cplx> slowproduct(const prodcase& c, int* hcols) {
    commonvars v = common(c);
    std::vector<expvec> fc = reducedcolumns(v.flen, c.df0, c.df1),
                        gc = reducedcolumns(v.glen, c.dg0, c.dg1),
                        hc = reducedcolumns(v.hlen, c.d0, c.d1);
    std::map<expvec, int> where;
    for (size_t k = 0; k < hc.size(); ++k) where[hc[k]] = int(k);
    *hcols = int(hc.size());
    int pq = v.p * v.q, qr = v.q * v.r, pr = v.p * v.r;
    std::vector<cplx> h(size_t(pr) * hc.size());
    for (size_t i = 0; i < fc.size(); ++i) {
        expvec ef = embed(fc[i], v.fpos, v.nv);
        for (size_t j = 0; j < gc.size(); ++j) {
            expvec e = embed(gc[j], v.gpos, v.nv);
            int deg = 0;
            for (int k = 0; k < v.nv; ++k) deg += (e[k] += ef[k]);
            if (deg < c.d0 || deg > c.d1) continue;
            int col = where.at(e);
            for (int a = 0; a < v.p; ++a)
                for (int b = 0; b < v.q; ++b)
                    for (int s = 0; s < v.r; ++s) {
                        cplx fx = c.f[i * pq + a * v.q + b], gx = c.g[j * qr + b * v.r + s];
                        if (!c.fcomplex) {
                            fx = fx.real();
                            gx = gx.real();
                        }
                        h[size_t(col) * pr + a * v.r + s] += fx * gx;
                    }
        }
    }
    return h;
}

int intsumcol(const sizerows& rows, size_t col) {
    int s = 0;
    for (const values& r : rows) s += int(r[col]);
    return s;
}

std::vector<mxArray*> caseinputs(const prodcase& c) {
    return {coefarray(c.f, c.frows, c.fcols, c.fcomplex),
            sizemat(c.nf),
            throwvec({double(c.df0), double(c.df1)}),
            coefarray(c.g, c.grows, c.gcols, c.gcomplex),
            sizemat(c.ng),
            throwvec({double(c.dg0), double(c.dg1)}),
            throwvec({double(c.d0), double(c.d1)})};
}

// Fills f and g with small whole numbers (exact products and sums).
void fillcoefficients(prodcase* c, std::mt19937* rng) {
    commonvars v = common(*c);
    c->frows = v.p * v.q;
    c->grows = v.q * v.r;
    c->fcols = int(reducedcolumns(v.flen, c->df0, c->df1).size());
    c->gcols = int(reducedcolumns(v.glen, c->dg0, c->dg1).size());
    std::uniform_int_distribution<int> coef(-4, 4);
    c->f.resize(size_t(c->frows) * c->fcols);
    c->g.resize(size_t(c->grows) * c->gcols);
    // The test host makes an array without elements real.
    c->fcomplex = c->fcomplex && !c->f.empty();
    c->gcomplex = c->gcomplex && !c->g.empty();
    for (cplx& z : c->f) z = cplx(coef(*rng), c->fcomplex ? coef(*rng) : 0);
    for (cplx& z : c->g) z = cplx(coef(*rng), c->gcomplex ? coef(*rng) : 0);
}

// Returns whether the product has a non-zero coefficient.
bool expectproduct(const prodcase& c) {
    int hcols = 0;
    std::vector<cplx> expected = slowproduct(c, &hcols);
    commonvars v = common(c);
    std::vector<mxArray*> out = callok(mexFunction, 1, caseinputs(c));
    EXPECT_EQ(out.size(), 1u) << describe(c);
    if (out.size() != 1) return false;
    EXPECT_EQ(mxGetM(out[0]), size_t(v.p * v.r)) << describe(c);
    EXPECT_EQ(mxGetN(out[0]), size_t(hcols)) << describe(c);
    EXPECT_EQ(mxIsComplex(out[0]), c.fcomplex) << describe(c);
    values re, im;
    for (const cplx& z : expected) {
        re.push_back(z.real());
        im.push_back(z.imag());
    }
    EXPECT_EQ(threal(out[0]), re) << describe(c);
    if (c.fcomplex) {
        EXPECT_EQ(thimag(out[0]), im) << describe(c);
    }
    return std::any_of(expected.begin(), expected.end(), [](cplx z) { return z != 0.0; });
}

// Splits total over m rows at random (entries may be 0).
values split(int total, size_t m, std::mt19937* rng) {
    values parts(m, 0.0);
    for (int k = 0; k < total; ++k) parts[(*rng)() % m] += 1;
    return parts;
}

prodcase randomcase(std::mt19937* rng) {
    prodcase c = {};
    std::uniform_int_distribution<int> small(1, 3), kind(0, 3), rows(1, 3), deg(0, 2), coin(0, 1);
    size_t m = size_t(rows(*rng));
    bool twocols = coin(*rng);
    int p = small(*rng), q = small(*rng), r = twocols ? 1 : small(*rng);
    values pc = split(p, m, rng), qc = split(q, m, rng), rc = split(r, m, rng);
    int nv = 0;
    for (size_t i = 0; i < m; ++i) {
        int k = nv < 5 ? small(*rng) : 0, a = 0, b = 0;
        switch (kind(*rng)) {
            case 0:
                a = b = k;
                break;  // shared
            case 1:
                a = k;
                break;  // f only
            case 2:
                b = k;
                break;  // g only
            default:
                break;  // neither
        }
        nv += std::max(a, b);
        c.nf.push_back({pc[i], qc[i], double(a)});
        if (twocols)
            c.ng.push_back({qc[i], double(b)});
        else
            c.ng.push_back({qc[i], rc[i], double(b)});
    }
    // ng's first column must sum to q: here it repeats nf's second column.
    // Result ranges around the degrees the product reaches, some cut by them.
    c.df0 = deg(*rng);
    c.df1 = c.df0 + coin(*rng);
    c.dg0 = deg(*rng);
    c.dg1 = c.dg0 + coin(*rng);
    c.d0 = std::max(0, c.df0 + c.dg0 - 1 + deg(*rng));
    c.d1 = std::min(c.d0 + deg(*rng), 5);
    c.fcomplex = coin(*rng);
    c.gcomplex = coin(*rng);
    fillcoefficients(&c, rng);
    return c;
}

TEST_F(PolprodTest, RandomCasesMatchTheSlowProduct) {
    std::mt19937 rng(20240601);
    int nonzero = 0;
    for (int k = 0; k < 300; ++k) {
        prodcase c = randomcase(&rng);
        ASSERT_EQ(intsumcol(c.nf, 1), intsumcol(c.ng, 0));
        nonzero += expectproduct(c);
        thclear();
    }
    EXPECT_GT(nonzero, 150);  // the cases do multiply something
}

// Sub-vectors of 2 and 1 variables shared, and one of g's own: the reduced
// order of every list differs from the lex order.
TEST_F(PolprodTest, ReducedOrderOfEveryList) {
    std::mt19937 rng(7);
    for (bool twocols : {false, true}) {
        prodcase c = {};
        c.nf = {{1, 1, 2}, {0, 0, 1}, {0, 0, 0}};
        c.ng =
            twocols ? sizerows{{1, 2}, {0, 1}, {0, 2}} : sizerows{{1, 2, 2}, {0, 0, 1}, {0, 0, 2}};
        c.df0 = 0, c.df1 = 2, c.dg0 = 1, c.dg1 = 2, c.d0 = 1, c.d1 = 4;
        fillcoefficients(&c, &rng);
        expectproduct(c);
    }
}

TEST_F(PolprodTest, ComplexCombinations) {
    // (1 + 2i) x times (3 + 4i) x = (-5 + 10i) x^2
    std::vector<mxArray*> in = {
        thcomplexcol({1}, {2}), throwvec({1, 1, 1}), thscalar(1), thcomplexcol({3}, {4}),
        throwvec({1, 1, 1}),    thscalar(1),         thscalar(2)};
    std::vector<mxArray*> out = callok(mexFunction, 1, in);
    ASSERT_TRUE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (values{-5}));
    EXPECT_EQ(thimag(out[0]), (values{10}));
    // f complex, g real: g's imaginary part is 0; (1 + 2i) x times 3x
    out = callok(mexFunction, 1, with(in, {{G, thscalar(3)}}));
    ASSERT_TRUE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (values{3}));
    EXPECT_EQ(thimag(out[0]), (values{6}));
    // f real, g complex: g's imaginary part is not read; x times (3 + 4i) x
    out = callok(mexFunction, 1, with(in, {{F, thscalar(1)}}));
    EXPECT_FALSE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (values{3}));
    // (1 + 2i x)(3 - x) = 3 + (6i - 1) x - 2i x^2, g a column (2-column ng)
    out = callok(mexFunction, 1,
                 {thdouble(1, 2, {1, 0}, {0, 2}), throwvec({1, 1, 1}), throwvec({0, 1}),
                  throwvec({3, -1}), throwvec({1, 1}), throwvec({0, 1}), throwvec({0, 2})});
    EXPECT_EQ(threal(out[0]), (values{3, -1, 0}));
    EXPECT_EQ(thimag(out[0]), (values{0, 6, -2}));
}

// Widened complex factors, g real beside a complex f with variables of its own.
TEST_F(PolprodTest, ComplexWithWideningMatchesTheSlowProduct) {
    std::mt19937 rng(11);
    for (int gc = 0; gc < 2; ++gc) {
        prodcase c = {};
        c.nf = {{2, 1, 1}, {0, 1, 0}, {0, 0, 2}};
        c.ng = {{1, 1, 0}, {1, 1, 2}, {0, 0, 2}};
        c.df0 = 0, c.df1 = 2, c.dg0 = 0, c.dg1 = 1, c.d0 = 0, c.d1 = 3;
        c.fcomplex = true;
        c.gcomplex = gc == 1;
        fillcoefficients(&c, &rng);
        expectproduct(c);
    }
}

TEST_F(PolprodTest, ResultSizeMatrix) {
    // 3 columns: nf(:,1), ng(:,2), the larger variable count
    std::vector<mxArray*> out =
        callok(mexFunction, 2,
               {zerosmat(3, 1), thmat(2, 3, {1, 1, 1, 2, 0, 0}), thscalar(1), zerosmat(3, 2),
                thmat(2, 3, {1, 3, 0, 0, 0, 2}), thscalar(1), thscalar(1)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(mxGetM(out[1]), 2u);
    EXPECT_EQ(mxGetN(out[1]), 3u);
    EXPECT_EQ(threal(out[1]), (values{1, 2, 3, 0, 1, 2}));
    // 2 columns: nf(:,1), the larger count, copied as doubles (2.5, not 2)
    out = callok(mexFunction, 2,
                 {thmat(1, 2, {1, 2}), thmat(2, 3, {1, 1, 2.5, 0, 0, 0}), thscalar(1),
                  thmat(1, 3, {1, 1, 1}), thmat(2, 2, {1, 0, 0, 3}), thscalar(1), thscalar(1)});
    EXPECT_EQ(mxGetN(out[1]), 2u);
    EXPECT_EQ(threal(out[1]), (values{1, 0, 2.5, 3}));
    EXPECT_EQ(threal(out[0]), (values(5, 0.0)));  // f*g has degree 2, d = 1
    // nlhs 0 and 1: h alone
    for (int nlhs : {0, 1}) {
        thresult r = thcheckedcall(mexFunction, nlhs, example1());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.outputs.size(), 1u);
    }
}

TEST_F(PolprodTest, EmptySizeMatrices) {
    for (size_t ngcols : {3u, 2u}) {
        std::vector<mxArray*> out =
            callok(mexFunction, 2,
                   {zerosmat(0, 1), zerosmat(0, 3), thscalar(0), zerosmat(0, 1),
                    zerosmat(0, ngcols), thscalar(0), throwvec({0, 2})});
        EXPECT_EQ(mxGetM(out[0]), 0u);
        EXPECT_EQ(mxGetN(out[0]), 1u);  // the constant over no variables
        EXPECT_EQ(mxGetM(out[1]), 0u);
        EXPECT_EQ(mxGetN(out[1]), ngcols);
        // no sum test with M = 0; f must then have no rows
        EXPECT_EQ(callerror(mexFunction, 1,
                            {zerosmat(1, 1), zerosmat(0, 3), thscalar(0), zerosmat(0, 1),
                             zerosmat(0, ngcols), thscalar(0), thscalar(0)}),
                  inmsg("f should be 0 by 1, not 1 by 1."));
    }
}

TEST_F(PolprodTest, ProductsWithoutTerms) {
    // d0 above df1 + dg1: the right shape, zeros
    std::vector<mxArray*> out = callok(mexFunction, 1, with(example1(), {{D, throwvec({3, 4})}}));
    EXPECT_EQ(threal(out[0]), (values{0, 0}));
    // q = 0: f is 2x0, g 0x3, h the 2x3 zero matrix
    out = callok(mexFunction, 1,
                 {zerosmat(0, 0), throwvec({2, 0, 1}), throwvec({0, 1}), zerosmat(0, 0),
                  throwvec({0, 3, 1}), thscalar(1), throwvec({1, 2})});
    EXPECT_EQ(mxGetM(out[0]), 6u);
    EXPECT_EQ(threal(out[0]), values(12, 0.0));
    // f has no monomial of degree 1 over no variables: 0 rows pass, h is 0
    out = callok(mexFunction, 1,
                 {zerosmat(0, 5), throwvec({1, 1, 0}), thscalar(1), thscalar(2),
                  throwvec({1, 1, 1}), thscalar(0), throwvec({0, 1})});
    EXPECT_EQ(threal(out[0]), (values{0, 0}));
    // no rows at all over 1652411475 columns: nothing is walked
    out = callok(mexFunction, 1,
                 {zerosmat(0, 0), throwvec({0, 0, 8}), throwvec({0, 49}), zerosmat(0, 0),
                  throwvec({0, 0, 8}), throwvec({0, 49}), throwvec({0, 49})});
    EXPECT_EQ(mxGetM(out[0]), 0u);
    EXPECT_EQ(mxGetN(out[0]), 1652411475u);
}

// A row with no variables still counts its rows and columns; a fractional
// count is truncated, and 50 sub-vectors of 100 variables are accepted.
TEST_F(PolprodTest, CountsAtTheLimits) {
    // p = 2, q = intconv(1 + 0.5) = 1, qg = intconv(intconv(0.5) + 1) = 1, r = 2:
    // f = [1; 2] times g = [5 6], no variables
    std::vector<mxArray*> out =
        callok(mexFunction, 1,
               {thcolvec({1, 2}), thmat(2, 3, {1, 1, 0, 1, 0.5, 0}), thscalar(0), thcolvec({5, 6}),
                thmat(2, 3, {0.5, 1, 0, 1, 1, 0}), thscalar(0), thscalar(0)});
    EXPECT_EQ(threal(out[0]), (values{5, 6, 10, 12}));
    std::mt19937 rng(3);
    prodcase c = {};
    c.nf = repeatrows({1, 1, 2}, 49, {0, 0, 2});
    c.ng = repeatrows({1, 1, 2}, 49, {0, 0, 2});
    c.df0 = 0, c.df1 = 1, c.dg0 = 0, c.dg1 = 1, c.d0 = 0, c.d1 = 1;
    fillcoefficients(&c, &rng);
    expectproduct(c);
    // degree 50 is accepted
    values f(51);
    for (int k = 0; k < 51; ++k) f[k] = k;
    out = callok(mexFunction, 1,
                 {thmat(1, 51, f), throwvec({1, 1, 1}), throwvec({0, 50}), thscalar(2),
                  throwvec({1, 1, 1}), thscalar(0), throwvec({49, 50})});
    EXPECT_EQ(threal(out[0]), (values{98, 100}));
}

// The lex-order copies and their widenings, as the memory plan has them:
// released in the call, except the result's, which the host releases.
// Where an operand's reduced order is the lex order it is read in place,
// and a result in lex order is formed in the output matrix.
TEST_F(PolprodTest, WorkArrays) {
    mxArray* nfsplit = thmat(2, 3, {1, 1, 1, 0, 0, 0});
    mxArray* ngsplit = thmat(2, 3, {1, 1, 0, 0, 0, 1});
    struct {
        std::vector<mxArray*> in;
        size_t callocs;
    } cases[] = {
        {example1(), 0},  // f, g and h in lex order: read and formed in place
        {{thscalar(1), nfsplit, thscalar(1), thscalar(1), ngsplit, thscalar(1), thscalar(2)},
         2},  // f and g widened; h over two single variables is in lex order
        {{thcomplexcol({1}, {1}), nfsplit, thscalar(1), thcomplexcol({1}, {1}), ngsplit,
          thscalar(1), thscalar(2)},
         4},
        {{thcomplexcol({1}, {1}), nfsplit, thscalar(1), thscalar(1), ngsplit, thscalar(1),
          thscalar(2)},
         5},  // real g copied, widened, its zero imaginary part made at full width
    };
    for (const auto& c : cases) {
        thresult r = thcheckedcall(mexFunction, 1, c.in);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.callocs, c.callocs);
    }
}

}  // namespace
