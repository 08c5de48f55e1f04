// subst(f, nf, df, g, ng, dg, d) through its mexFunction, checked against a
// slow reference written from the definitions: coefficient matrices read as
// polynomials over exponent vectors (columns in the reduced order, which is
// obtained by sorting exponent vectors by its definition), f's variables
// replaced by g's rows as the size matrices pair them, every product cut at
// the top degree, then the wanted degrees kept. Coefficients are small
// integers, so every value is exact and results are compared for equality.
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "polyref.h"
#include "thgtest.h"

namespace {

// Each test that draws random values builds its own generator from this seed, so the values it
// gets do not depend on which other tests ran before it.
constexpr uint32_t SEED = 1357911;
constexpr int RANDOM_CASES = 400;

// The line break after "first column" is part of the message and not a wrapped source line. The
// tests compare the whole text, so moving the break makes them fail.
const char* const PAIRING =
    "ERROR: In subst(f,nf,df,g,ng,dg,d), corresponding elements of first column\nof ng and "
    "last column of nf must be equal or zero.";

// ---- the reference -------------------------------------------------------

// A coefficient matrix as host arrays hold it: column-major parts.
struct coefmatrix {
    int32_t rows = 0, cols = 0;
    std::vector<double> re, im;  // im empty: real
    // Entry (r, c) sits at r + rows*c: with 4 rows, entry (1, 2) is element 9. The cast comes
    // before the multiplication so that the index is formed in size_t and not in 32 bits. Indices
    // are not checked.
    cplx at(int32_t r, int32_t c) const {
        size_t k = r + static_cast<size_t>(rows) * c;
        return cplx(re[k], im.empty() ? 0.0 : im[k]);
    }
};

// Reads one row as a polynomial: the entry in column c becomes the coefficient of the monomial
// cols[c]. The list must therefore be in the matrix's own column order and no longer than the
// matrix is wide.
poly rowpoly(const coefmatrix& a, int32_t row, const std::vector<expvec>& cols) {
    poly p;
    for (size_t c = 0; c < cols.size(); ++c) {
        cplx x = a.at(row, static_cast<int32_t>(c));
        // Zero coefficients stay out of the map, which keeps later products short. A NaN compares
        // unequal to zero and so does enter, which makes a wrongly read row visible in the result.
        if (x != 0.0) p[cols[c]] += x;
    }
    return p;
}

// A size matrix row by row; the pairing read off it from the definition.
struct sizes {
    sizerows nf;  // rows of nf
    // Element 0 is the number of rows of g in this sub-vector, element 1 the number of variables
    // of g in the matching list. Row l here belongs to row l of nf.
    std::vector<std::array<double, 2>> ng;
};

// The arguments of one call. All degree ranges include both ends. The size matrices and the
// degrees are set first, because fillcoefficients derives the dimensions of f and g from them.
struct substcase {
    sizes s;
    int32_t df0, df1, dg0, dg1, d0, d1;
    coefmatrix f, g;
};

// Turns a column of counts into the list of sub-vector lengths that defines the reduced order.
// Zero counts are dropped, since an empty sub-vector has no variables, and fractions are cut after
// that test: {2.5, 0, 1.9} gives {2, 1}.
lengthlist nonzero(const std::vector<double>& column) {
    lengthlist l;
    for (double x : column)
        if (x != 0) l.push_back(static_cast<int32_t>(x));
    return l;
}

// The variable counts stand in the last column whatever the width of nf; the columns before it
// describe the shape of f's values. Each row must be non-empty for back() to be valid.
std::vector<double> nflast(const sizes& s) {
    std::vector<double> c;
    for (const auto& row : s.nf) c.push_back(row.back());
    return c;
}

std::vector<double> ngcolumn(const sizes& s, int k) {
    std::vector<double> c;
    for (const auto& row : s.ng) c.push_back(row[k]);
    return c;
}

// For every variable of f, the row of g that replaces it, or -1 (set to 0).
std::vector<int32_t> replacements(const sizes& s) {
    std::vector<int32_t> rep;
    int32_t grow = 0;
    for (size_t l = 0; l < s.nf.size(); ++l) {
        // Both counts are truncated before they are compared, so 2.5 variables and 2.5 rows pair
        // as 2 with 2.
        int32_t a = static_cast<int32_t>(s.nf[l].back()), b = static_cast<int32_t>(s.ng[l][0]);
        // When the counts agree, variable j of this sub-vector takes the row of g that lies j
        // below the sub-vector's first row; otherwise every variable of it is marked as zero.
        // Counts a = 3, 0, 2 against b = 3, 4, 0 give 0, 1, 2, -1, -1.
        for (int32_t j = 0; j < a; ++j) rep.push_back(b == a ? grow + j : -1);
        // The row position advances by g's count even when f has no variables here, so that the
        // unpaired rows of g are stepped over and later sub-vectors still find their own rows.
        grow += b;
    }
    return rep;
}

// Degrees d0..d1 of f(g(x)) as a coefficient matrix over g's variables.
coefmatrix reference(const substcase& c) {
    // f's columns follow the lists in nf's last column, while the columns of g and of the result
    // both follow the lists in ng's second column, because the result is a polynomial in g's
    // variables.
    lengthlist flen = nonzero(nflast(c.s)), glen = nonzero(ngcolumn(c.s, 1));
    int32_t nx = variablesof(glen);
    std::vector<expvec> fcols = reducedcolumns(flen, c.df0, c.df1);
    std::vector<expvec> gcols = reducedcolumns(glen, c.dg0, c.dg1);
    std::vector<expvec> rcols = reducedcolumns(glen, c.d0, c.d1);
    // Entry v belongs to exponent position v of f's columns: both run through the sub-vectors in
    // order, and empty ones add nothing to either.
    std::vector<int32_t> rep = replacements(c.s);
    // A real f takes the real path, which reads only g's real part.
    coefmatrix g = c.g;
    if (c.f.im.empty()) g.im.clear();
    poly one;
    one[expvec(nx, 0)] = 1.0;
    // powers[v][p] is the polynomial put in place of variable v, raised to the power p and cut at
    // degree d1. The table runs up to df1 because a single variable can carry the whole degree of
    // a monomial.
    std::vector<std::vector<poly>> powers(rep.size());
    for (size_t v = 0; v < rep.size(); ++v) {
        // A variable without a row becomes the empty polynomial. Its power 0 is still one, while
        // its higher powers are empty, so monomials containing it vanish and those without it are
        // untouched.
        poly gv = rep[v] < 0 ? poly() : rowpoly(g, rep[v], gcols);
        powers[v].push_back(one);
        // Each power comes from the one before it. Cutting at d1 loses nothing, since degrees add
        // up and a term above d1 can never come back into range. Terms below d0 must stay, because
        // further factors can still raise them.
        for (int32_t p = 1; p <= c.df1; ++p)
            powers[v].push_back(product(powers[v].back(), gv, 0, c.d1));
    }
    coefmatrix h;
    h.rows = c.f.rows;
    h.cols = static_cast<int32_t>(rcols.size());
    // The result is complex exactly when f is, even if the imaginary part turns out to be all
    // zeros; whether g is complex plays no part.
    bool complexresult = !c.f.im.empty();
    h.re.assign(static_cast<size_t>(h.rows) * h.cols, 0.0);
    if (complexresult) h.im = h.re;
    // One polynomial for each component of f, collecting the degrees from 0 up to d1. The degrees
    // below d0 are left behind when the wanted columns are picked out at the end.
    std::vector<poly> rows(h.rows);
    for (size_t col = 0; col < fcols.size(); ++col) {
        // The product for one monomial of f does not depend on the row, so it is formed once and
        // then scaled by each row's coefficient.
        poly term = one;
        for (size_t v = 0; v < rep.size(); ++v)
            if (fcols[col][v] > 0) term = product(term, powers[v][fcols[col][v]], 0, c.d1);
        for (int32_t r = 0; r < h.rows; ++r) {
            // A zero coefficient is multiplied like any other; it leaves zero entries in the map,
            // which read the same as absent ones later.
            cplx fc = c.f.at(r, static_cast<int32_t>(col));
            for (const auto& [e, t] : term) rows[r][e] += fc * t;
        }
    }
    for (int32_t col = 0; col < h.cols; ++col)
        for (int32_t r = 0; r < h.rows; ++r) {
            // A monomial that no product reached is absent from the map and counts as zero. The
            // lookup uses find so that reading does not insert entries.
            auto it = rows[r].find(rcols[col]);
            cplx x = it == rows[r].end() ? 0.0 : it->second;
            size_t k = r + static_cast<size_t>(h.rows) * col;
            h.re[k] = x.real();
            if (complexresult) h.im[k] = x.imag();
        }
    return h;
}

// The second output keeps the raw values from ng, fractions included: a count of 1.9 is used as 1
// in the composition but is expected back as 1.9.
std::vector<double> expectedsizes(const sizes& s) {
    std::vector<double> nh;  // column-major, nf with its last column from ng(:,2)
    // Without rows the width cannot be read off, so it is taken as 2, the same choice nfarray
    // makes for the input.
    size_t m = s.nf.size(), n = m ? s.nf[0].size() : 2;
    for (size_t c = 0; c < n; ++c)
        for (size_t l = 0; l < m; ++l) nh.push_back(c + 1 < n ? s.nf[l][c] : s.ng[l][1]);
    return nh;
}

// ---- host arrays ---------------------------------------------------------

mxArray* hostmatrix(const coefmatrix& a) {
    return thdouble(a.rows, a.cols, a.re, a.im);
}

mxArray* nfarray(const sizes& s) {
    size_t m = s.nf.size(), n = m ? s.nf[0].size() : 2;
    std::vector<double> v;
    for (size_t c = 0; c < n; ++c)
        for (size_t l = 0; l < m; ++l) v.push_back(s.nf[l][c]);
    return thdouble(m, n, v);
}

// Host arrays are column-major, so the row pairs are split into the two columns and joined one
// after the other.
mxArray* ngarray(const sizes& s) {
    std::vector<double> v = ngcolumn(s, 0), second = ngcolumn(s, 1);
    v.insert(v.end(), second.begin(), second.end());
    return thdouble(s.ng.size(), 2, v);
}

// A range of a single degree is passed as a scalar and a wider one as a 1x2 vector, so cases built
// this way exercise both accepted shapes of a degree argument.
mxArray* range(int32_t d0, int32_t d1) {
    return d0 == d1 ? thscalar(d0) : throwvec({static_cast<double>(d0), static_cast<double>(d1)});
}

// The order is that of the call: f, nf, df, g, ng, dg, d.
std::vector<mxArray*> inputs(const substcase& c) {
    return {hostmatrix(c.f), nfarray(c.s),        range(c.df0, c.df1), hostmatrix(c.g),
            ngarray(c.s),    range(c.dg0, c.dg1), range(c.d0, c.d1)};
}

coefmatrix fromhost(const mxArray* a) {
    coefmatrix m;
    m.rows = static_cast<int32_t>(mxGetM(a));
    m.cols = static_cast<int32_t>(mxGetN(a));
    m.re = threal(a);
    m.im = thimag(a);
    return m;
}

// Counts are printed as integers, so a fractional entry appears truncated in the label: 2.5 reads
// as 2.
std::string describe(const substcase& c) {
    std::string s = "nf=[";
    for (const auto& row : c.s.nf) {
        for (double x : row) s += std::to_string(static_cast<int>(x)) + " ";
        s += ";";
    }
    s += "] ng=[";
    for (const auto& row : c.s.ng)
        s += std::to_string(static_cast<int>(row[0])) + " " +
             std::to_string(static_cast<int>(row[1])) + ";";
    char buf[120];
    std::snprintf(buf, sizeof buf, "] df=%d..%d dg=%d..%d d=%d..%d f %s g %s", c.df0, c.df1, c.dg0,
                  c.dg1, c.d0, c.d1, c.f.im.empty() ? "real" : "complex",
                  c.g.im.empty() ? "real" : "complex");
    return s + buf;
}

// A failed ASSERT leaves this function only, and the caller goes on. The dimensions come first
// because two matrices of different shape can hold equal flat vectors. The parts are compared with
// their lengths, so an imaginary part of zeros does not match an empty one.
void expectmatrix(const coefmatrix& got, const coefmatrix& want, const std::string& label) {
    ASSERT_EQ(got.rows, want.rows) << label;
    ASSERT_EQ(got.cols, want.cols) << label;
    EXPECT_EQ(got.re, want.re) << label;
    EXPECT_EQ(got.im, want.im) << label;
}

// Runs the case with two outputs and compares both with the reference.
void checkcase(const substcase& c) {
    std::string label = describe(c);
    std::vector<mxArray*> out = callok(mexFunction, 2, inputs(c));
    // This has to stop the check, since both outputs are read below.
    ASSERT_EQ(out.size(), 2u) << label;
    expectmatrix(fromhost(out[0]), reference(c), label);
    EXPECT_EQ(threal(out[1]), expectedsizes(c.s)) << label;
    // The values were compared as a flat vector, which does not fix the shape, so the number of
    // rows is checked on its own.
    EXPECT_EQ(mxGetM(out[1]), c.s.nf.size()) << label;
}

// ---- cases ---------------------------------------------------------------

int32_t columnsfor(const lengthlist& lengths, int32_t d0, int32_t d1) {
    return static_cast<int32_t>(reducedcolumns(lengths, d0, d1).size());
}

// The callbacks receive the column-major index k, so the row is k % rows and the column k / rows.
// The whole real part is filled before the imaginary part, each in rising k, which fixes the order
// of draws for a random callback. Without imvalue the imaginary part is the real rule shifted by 7
// entries.
coefmatrix filled(int32_t rows, int32_t cols, bool complex,
                  const std::function<double(size_t)>& value,
                  const std::function<double(size_t)>& imvalue = nullptr) {
    coefmatrix a;
    a.rows = rows;
    a.cols = cols;
    size_t count = static_cast<size_t>(rows) * cols;
    for (size_t k = 0; k < count; ++k) a.re.push_back(value(k));
    if (complex)
        for (size_t k = 0; k < count; ++k) a.im.push_back(imvalue ? imvalue(k) : value(k + 7));
    return a;
}

// f and g of the right sizes for the case's size matrices and degrees,
// with small integer coefficients.
void fillcoefficients(substcase& c, std::mt19937& rng, bool fcomplex, bool gcomplex) {
    // Gives integers from -3 to 3. The remainder is cast to int before 3 is subtracted, because in
    // the generator's unsigned type 0 - 3 would wrap round to a huge number.
    auto small = [&rng](size_t) { return static_cast<double>(static_cast<int>(rng() % 7) - 3); };
    lengthlist flen = nonzero(nflast(c.s)), glen = nonzero(ngcolumn(c.s, 1));
    int32_t nyg = 0;
    // Every row of g counts here, including those paired with no variable of f, since the matrix
    // must contain them although they do not affect the result.
    for (const auto& row : c.s.ng) nyg += static_cast<int32_t>(row[0]);
    // f is drawn before g, so making f complex also changes the values that g receives from the
    // same seed.
    c.f = filled(componentcount(c.s.nf), columnsfor(flen, c.df0, c.df1), fcomplex, small, small);
    c.g = filled(nyg, columnsfor(glen, c.dg0, c.dg1), gcomplex, small, small);
}

// Covers the three ways a sub-vector can pair: 3 variables with 3 rows of g, no variables against
// 4 rows that go unread, and 2 variables against no rows, which are set to zero. The coefficient
// matrices are left empty for the caller to fill.
substcase pairingexample(int32_t df0, int32_t df1, int32_t dg0, int32_t dg1, int32_t d0,
                         int32_t d1) {
    substcase c;
    c.s.nf = {{2, 3}, {1, 0}, {1, 2}};
    c.s.ng = {{3, 1}, {4, 2}, {0, 2}};
    c.df0 = df0, c.df1 = df1, c.dg0 = dg0, c.dg1 = dg1, c.d0 = d0, c.d1 = d1;
    return c;
}

class SubstTest : public ThTest {};

TEST_F(SubstTest, WorkedExamples) {
    // f = y1*y2 (columns y1^2, y1*y2, y2^2), g = (x1 + x2, x1 - x2): x1^2 - x2^2.
    std::vector<mxArray*> out =
        callok(mexFunction, 2,
               {throwvec({0, 1, 0}), throwvec({1, 2}), thscalar(2), thmat(2, 2, {1, 1, 1, -1}),
                throwvec({2, 2}), thscalar(1), thscalar(2)});
    EXPECT_EQ(threal(out[0]), (std::vector<double>{1, 0, -1}));
    EXPECT_EQ(threal(out[1]), (std::vector<double>{1, 2}));
    // 1 + y1*y2 at the constants (2, 3).
    out = callok(mexFunction, 1,
                 {throwvec({1, 0, 0, 0, 1, 0}), throwvec({1, 2}), throwvec({0, 2}),
                  thcolvec({2, 3}), throwvec({2, 0}), thscalar(0), thscalar(0)});
    // The six columns are 1, y1, y2, y1^2, y1*y2, y2^2, so f has ones at the constant and at
    // y1*y2, and the value is 1 + 2*3.
    EXPECT_EQ(threal(out[0]), (std::vector<double>{7}));
    // f = y0^2, g0 = 1 + x0: (1 + x0)^2, all of it and its degree-1 part.
    std::vector<mxArray*> in = {throwvec({1}),    throwvec({1, 1}), thscalar(2),
                                throwvec({1, 1}), throwvec({1, 1}), throwvec({0, 1}),
                                throwvec({0, 2})};
    EXPECT_EQ(threal(callok(mexFunction, 1, in)[0]), (std::vector<double>{1, 2, 1}));
    // Only the wanted degree changes, from 0..2 to 1 alone, so the answer must be the middle entry
    // of the result before.
    in[6] = thscalar(1);
    EXPECT_EQ(threal(callok(mexFunction, 1, in)[0]), (std::vector<double>{2}));
    // (1 + i y)^2 at y = (1 + i) x^2, degrees 0..4: 1 + (2i - 2) x^2 - 2i x^4.
    out = callok(mexFunction, 1,
                 {thdouble(1, 3, {1, 0, -1}, {0, 2, 0}), throwvec({1, 1}), throwvec({0, 2}),
                  thdouble(1, 3, {0, 0, 1}, {0, 0, 1}), throwvec({1, 1}), throwvec({0, 2}),
                  throwvec({0, 4})});
    // Expanded, f is 1 + 2i y - y^2. With y = (1 + i) x^2 the middle term is 2i(1 + i) = -2 + 2i,
    // and the last is -(1 + i)^2 = -2i.
    EXPECT_EQ(threal(out[0]), (std::vector<double>{1, 0, -2, 0, 0}));
    EXPECT_EQ(thimag(out[0]), (std::vector<double>{0, 0, 2, 0, -2}));
}

// nf = [2 3; 1 0; 1 2], ng = [3 1; 4 2; 0 2]: R = 4, nyf = 5 with mask
// 1 1 1 0 0, nx = 5 over the lists (1, 2, 2), nyg = 7 with mask 1 1 1 0 0 0 0.
TEST_F(SubstTest, PairingExampleSizes) {
    substcase c = pairingexample(1, 1, 1, 1, 1, 1);
    // Linear f and g: the product of f's first three columns with g's first
    // three rows. The rows of g that are not used hold NaN, which would show.
    c.f = filled(4, 5, false, [](size_t k) { return k + 1.0; });
    // g has 7 rows, so k % 7 is the row, and rows 3 to 6 become NaN. Even a product with a zero
    // coefficient would carry the NaN into the result.
    c.g = filled(7, 5, false, [](size_t k) { return k % 7 < 3 ? k + 1.0 : NAN; });
    std::vector<mxArray*> out = callok(mexFunction, 2, inputs(c));
    ASSERT_EQ(mxGetM(out[0]), 4u);
    ASSERT_EQ(mxGetN(out[0]), 5u);
    // 20 entries are the 4 components times the 5 variables of g. The sum below runs over the
    // first three variables only, as the other two are set to zero.
    std::vector<double> h = threal(out[0]), want(20, 0.0);
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 5; ++j)
            for (int v = 0; v < 3; ++v)
                want[r + 4 * j] += c.f.at(r, v).real() * c.g.at(v, j).real();
    EXPECT_EQ(h, want);
    // nf's first column 2, 1, 1 is kept, and its last column is replaced by 1, 2, 2 from ng.
    EXPECT_EQ(threal(out[1]), (std::vector<double>{2, 1, 1, 1, 2, 2}));

    // The expected sizes name the counts: f is 4 by ntrmsum(5, 0, 2) = 21,
    // g is 7 by ntrmsum(5, 0, 1) = 6.
    c = pairingexample(0, 2, 0, 1, 0, 2);
    std::mt19937 rng(SEED);
    fillcoefficients(c, rng, false, false);
    // In 5 variables there are 1, 5 and 15 monomials of degrees 0, 1 and 2, which makes 21 columns
    // for f and 1 + 5 = 6 for g.
    EXPECT_EQ(c.f.cols, 21);
    EXPECT_EQ(c.g.cols, 6);
    checkcase(c);
    substcase wrong = c;
    // Only f is changed, to one column too few, while g stays right; the next case does the
    // reverse with g one row short. Each message can then come only from the matrix that was
    // altered.
    wrong.f = filled(4, 20, false, [](size_t) { return 1.0; });
    EXPECT_EQ(callerror(mexFunction, 1, inputs(wrong)),
              "ERROR: In subst(f,nf,df,g,ng,dg,d), f should be 4 by 21, not 4 by 20.");
    wrong = c;
    wrong.g = filled(6, 6, false, [](size_t) { return 1.0; });
    EXPECT_EQ(callerror(mexFunction, 1, inputs(wrong)),
              "ERROR: In subst(f,nf,df,g,ng,dg,d), g should be 7 by 6, not 6 by 6.");
}

// f's last two variables (y3, y4) are set to zero: an f whose every term
// contains one of them gives a zero result.
TEST_F(SubstTest, ZeroSubstitutedVariables) {
    substcase c = pairingexample(1, 2, 1, 1, 0, 2);
    lengthlist flen = {3, 2};
    std::vector<expvec> fcols = reducedcolumns(flen, 1, 2);
    c.f = filled(4, static_cast<int32_t>(fcols.size()), false, [&](size_t k) {
        // f has 4 rows, so k / 4 is the column, and with it the monomial. Positions 3 and 4 are
        // the variables without rows of g, behind the three that are paired.
        const expvec& e = fcols[k / 4];
        return e[3] + e[4] > 0 ? 5.0 : 0.0;
    });
    c.g = filled(7, 5, false, [](size_t k) { return k + 1.0; });
    std::vector<mxArray*> out = callok(mexFunction, 1, inputs(c));
    EXPECT_EQ(threal(out[0]), std::vector<double>(4 * 21, 0.0));
    // The reference reaches the same zeros by another route, through the empty polynomials it puts
    // in for the unpaired variables.
    checkcase(c);
}

TEST_F(SubstTest, EdgeCases) {
    std::mt19937 rng(SEED);
    // The degrees are chosen to meet the limits of what can be reached. For "result degrees out of
    // reach", f goes up to 2 and g up to 1, so the composition ends at degree 2 while 3..4 is
    // asked for, and the expected matrix is all zeros.
    struct shaped {
        const char* name;
        sizes s;
        std::array<int32_t, 6> deg;  // df0, df1, dg0, dg1, d0, d1
    } cases[] = {
        {"unused rows of g", {{{1, 2}, {2, 0}}, {{2, 1}, {3, 2}}}, {0, 2, 0, 1, 0, 2}},
        {"matrix-valued f", {{{2, 2, 1}}, {{1, 2}}}, {0, 2, 0, 1, 0, 3}},
        {"three-dimensional output",
         {{{1, 2, 1, 2}, {1, 0, 1, 0}}, {{2, 1}, {0, 1}}},
         {1, 2, 1, 1, 1, 2}},
        {"constant g", {{{2, 2}, {1, 1}}, {{2, 0}, {1, 0}}}, {0, 3, 0, 0, 0, 0}},
        {"constant terms only reach degree 0", {{{1, 2}}, {{2, 2}}}, {1, 3, 0, 1, 0, 0}},
        {"nothing paired", {{{2, 2}, {0, 0}}, {{0, 1}, {3, 1}}}, {0, 2, 0, 1, 0, 2}},
        {"nothing paired, d0 above 0", {{{2, 2}}, {{0, 2}}}, {0, 2, 0, 1, 1, 2}},
        {"result degrees out of reach", {{{1, 2}}, {{2, 1}}}, {1, 2, 1, 1, 3, 4}},
        {"empty sub-vectors",
         {{{1, 0}, {1, 2}, {0, 0}, {1, 1}}, {{0, 0}, {2, 0}, {0, 2}, {1, 1}}},
         {0, 2, 0, 2, 0, 3}},
        {"fractional counts truncate", {{{1.5, 2.5}}, {{2.5, 1.9}}}, {0, 2, 0, 1, 0, 2}},
        {"matrix product", {{{3, 2}}, {{2, 4}}}, {1, 1, 1, 1, 1, 1}},
        {"empty size matrices", {{}, {}}, {0, 2, 0, 1, 0, 2}},
        {"empty size matrices, d0 above 0", {{}, {}}, {0, 2, 0, 1, 1, 2}},
    };
    for (const shaped& sc : cases) {
        SCOPED_TRACE(sc.name);
        substcase c;
        c.s = sc.s;
        c.df0 = sc.deg[0], c.df1 = sc.deg[1], c.dg0 = sc.deg[2], c.dg1 = sc.deg[3];
        c.d0 = sc.deg[4], c.d1 = sc.deg[5];
        // Mode 0 is real throughout, mode 1 has a complex f with a real g, and mode 2 is complex
        // throughout. One generator serves all cases in turn, so inserting a case changes the
        // coefficients of those after it.
        for (int mode = 0; mode < 3; ++mode) {
            fillcoefficients(c, rng, mode > 0, mode == 2);
            checkcase(c);
        }
    }
}

TEST_F(SubstTest, MatrixProduct) {
    // df = dg = d = 1, one sub-vector: h = f * g.
    std::vector<double> f = {1, 2, 3, 4, 5, 6};         // 3 x 2, column-major
    std::vector<double> g = {1, -1, 2, 0, 3, 1, 0, 2};  // 2 x 4
    // At degree 1 alone there is one column per variable, so each coefficient matrix is the matrix
    // of a linear map and composing the maps multiplies the matrices.
    std::vector<mxArray*> out =
        callok(mexFunction, 2,
               {thdouble(3, 2, f), throwvec({3, 2}), thscalar(1), thdouble(2, 4, g),
                throwvec({2, 4}), thscalar(1), thscalar(1)});
    std::vector<double> want(12, 0.0);
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 2; ++k) want[r + 3 * j] += f[r + 3 * k] * g[k + 2 * j];
    EXPECT_EQ(threal(out[0]), want);
    EXPECT_EQ(threal(out[1]), (std::vector<double>{3, 4}));
}

TEST_F(SubstTest, OutputCounts) {
    std::vector<mxArray*> in = {throwvec({1, 1}), throwvec({1, 1}), throwvec({0, 1}),
                                throwvec({2, 3}), throwvec({1, 1}), throwvec({0, 1}),
                                throwvec({0, 1})};
    std::vector<mxArray*> out = callok(mexFunction, 1, in);
    ASSERT_EQ(out.size(), 1u);
    // f is 1 + y and g is 2 + 3x, so the result is 3 + 3x.
    EXPECT_EQ(threal(out[0]), (std::vector<double>{3, 3}));
    // A MATLAB call without output variables still has room for one result, which goes to ans, so
    // the function must deliver the first output here too. The at() below throws if it is missing,
    // where plain indexing would be undefined.
    out = callok(mexFunction, 0, in);
    EXPECT_EQ(threal(out.at(0)), (std::vector<double>{3, 3}));
}

// Nothing to form: no component of f, no monomial in the result's degrees
// (no variables of g and d0 above 0), or no monomial of f (none of its
// variables and df0 above 0, so f is the zero map). The result is the zero
// R by ntrmsum(nx, d0, d1) matrix and no work memory is taken; the first
// case is f with 20 variables over degrees 0..14, whose monomials (about
// 2.6e9 pairs with themselves) a walk could not pass quickly.
TEST_F(SubstTest, NothingToForm) {
    struct emptycase {
        const char* name;
        sizerows nf;
        std::vector<std::array<double, 2>> ng;
        std::array<int32_t, 6> deg;  // df0, df1, dg0, dg1, d0, d1
        int32_t rows, cols;          // R and ntrmsum(nx, d0, d1), worked out by hand
    } cases[] = {
        {"no rows of f, many monomials", {{0, 20}}, {{0, 0}}, {0, 14, 0, 0, 0, 0}, 0, 1},
        {"size matrices without rows", {}, {}, {0, 2, 0, 1, 0, 3}, 0, 1},
        {"an output column summing to 0", {{0, 2, 2}, {0, 1, 0}}, {{2, 2}, {0, 1}},
         {0, 3, 0, 2, 0, 2}, 0, 10},
        {"constant g, d0 above 0", {{2, 2}}, {{2, 0}}, {0, 3, 0, 0, 1, 4}, 2, 0},
        {"f without monomials", {{3, 0}}, {{0, 2}}, {1, 2, 0, 1, 0, 2}, 3, 6},
    };
    std::mt19937 rng(SEED);
    for (const emptycase& e : cases) {
        SCOPED_TRACE(e.name);
        size_t fcols = 0;
        int nyf = 0, nyg = 0, nx = 0;
        for (const std::vector<double>& r : e.nf) nyf += static_cast<int>(r.back());
        for (const std::array<double, 2>& r : e.ng) nyg += static_cast<int>(r[0]), nx += static_cast<int>(r[1]);
        // Skipped when f has no rows, because listing the monomials of 20 variables up to degree
        // 14 would build about 1.39 billion exponent vectors; f is then made with 0 columns. A
        // single list of all variables is enough here, as the number of monomials does not depend
        // on how the variables are split.
        if (e.rows > 0) fcols = reducedcolumns({nyf}, e.deg[0], e.deg[1]).size();
        size_t gcols = reducedcolumns({nx}, e.deg[2], e.deg[3]).size();
        sizerows ng;
        for (const std::array<double, 2>& r : e.ng) ng.push_back({r[0], r[1]});
        size_t nfcols = e.nf.empty() ? 2 : e.nf[0].size();
        for (bool complex : {false, true}) {
            std::vector<mxArray*> in = {
                coefarray(randomcoefs(e.rows * fcols, complex, &rng), e.rows, fcols, complex),
                sizearray(e.nf, nfcols),
                degreerange(e.deg[0], e.deg[1]),
                coefarray(randomcoefs(nyg * gcols, complex, &rng), nyg, gcols, complex),
                sizearray(ng, 2),
                degreerange(e.deg[2], e.deg[3]),
                degreerange(e.deg[4], e.deg[5])};
            thresult r = thcheckedcall(mexFunction, 2, in);
            ASSERT_TRUE(r.ok) << r.error;
            // Pins down the early exit: a kernel that set up its tables before noticing that there
            // is nothing to do would give the right zeros and still fail here.
            EXPECT_EQ(r.callocs, 0u);
            // The test host has no complex empty array: an empty f is real.
            bool complexf = complex && e.rows * fcols > 0;
            expectcoefs(r.outputs[0], std::vector<cplx>(size_t(e.rows) * e.cols), e.rows, e.cols,
                        complexf);
            std::vector<double> nh = threal(in[1]);
            // In column-major order the last column is the tail of the vector, so the last
            // ng.size() values are overwritten. For nf = [0 2 2; 0 1 0] the vector 0 0 2 1 2 0
            // becomes 0 0 2 1 2 1.
            for (size_t l = 0; l < e.ng.size(); ++l) nh[nh.size() - e.ng.size() + l] = e.ng[l][1];
            EXPECT_EQ(threal(r.outputs[1]), nh);
            EXPECT_EQ(mxGetN(r.outputs[1]), nfcols);
        }
    }
}

// A complex f with a real g reads no imaginary part of g (the host has none);
// a real f with a complex g ignores g's imaginary part.
TEST_F(SubstTest, RealAndComplexMixed) {
    std::vector<mxArray*> in = {thdouble(1, 3, {1, 0, 1}, {0, 1, 0}),
                                throwvec({1, 1}),
                                throwvec({0, 2}),
                                thdouble(1, 2, {1, 2}),
                                throwvec({1, 1}),
                                throwvec({0, 1}),
                                throwvec({0, 2})};
    // 1 + i y + y^2 at y = 1 + 2x: (2 + i) + (4 + 2i) x + 4 x^2.
    std::vector<mxArray*> out = callok(mexFunction, 1, in);
    ASSERT_TRUE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (std::vector<double>{2, 4, 4}));
    EXPECT_EQ(thimag(out[0]), (std::vector<double>{1, 2, 0}));
    in[0] = throwvec({1, 0, 1});
    // The imaginary parts 5 and 7 are far from zero, so any use of them would change the real
    // result, which has to equal the one g gave without them.
    in[3] = thdouble(1, 2, {1, 2}, {5, 7});
    out = callok(mexFunction, 1, in);
    EXPECT_FALSE(mxIsComplex(out[0]));
    EXPECT_EQ(threal(out[0]), (std::vector<double>{2, 4, 4}));
}

TEST_F(SubstTest, RandomAgainstReference) {
    std::mt19937 rng(SEED);
    // Returns 0 to k - 1. The draws come from one sequence, so adding or removing one changes
    // every case that follows.
    auto pick = [&rng](int k) { return static_cast<int32_t>(rng() % k); };
    for (int t = 0; t < RANDOM_CASES; ++t) {
        substcase c;
        // m may be 0, which covers size matrices without rows. One or two output columns stand
        // before the variable count.
        int32_t m = pick(4), outcols = 1 + pick(2);
        for (int32_t l = 0; l < m; ++l) {
            std::vector<double> row;
            for (int32_t k = 0; k < outcols; ++k) row.push_back(pick(3));
            // Keeps the pairing valid: if f has no variables here, g may have 0 to 2 rows;
            // otherwise g has either none, about one time in three, or exactly as many as f has
            // variables.
            double a = pick(3), b = a == 0 ? pick(3) : (pick(3) == 0 ? 0 : a), cc = pick(3);
            row.push_back(a);
            c.s.nf.push_back(row);
            c.s.ng.push_back({b, cc});
        }
        // The three ranges are drawn independently, each with its lower end at or below its upper
        // end, so result degrees that the composition cannot reach also occur.
        c.df0 = pick(3), c.df1 = c.df0 + pick(3);
        c.dg0 = pick(2), c.dg1 = c.dg0 + pick(3);
        c.d0 = pick(3), c.d1 = c.d0 + pick(3);
        int mode = pick(4);  // real/real, complex/complex, complex f/real g, real f/complex g
        fillcoefficients(c, rng, mode == 1 || mode == 2, mode == 1 || mode == 3);
        checkcase(c);
        // A failed check inside checkcase does not end this loop, so the test looks for it here
        // and stops at the first failing case, before later ones bury it in output.
        if (HasFailure()) {
            ADD_FAILURE() << "failing case " << t << ": " << describe(c);
            return;
        }
        thclear();
    }
}

// ---- messages ------------------------------------------------------------

struct msgcase {
    const char* name;
    int nlhs;
    std::vector<mxArray*> in;
    // A plain pointer, so a message built at run time must live in a string that outlasts the
    // table; that is why such strings are named variables declared before it.
    const char* msg;
};

// A valid call in every respect: nf = [2 3; 1 0; 1 2], ng = [3 1; 4 2; 0 2],
// df = [0 1] (f 4 by 6), dg = 1 (g 7 by 5), d = [0 2].
std::vector<mxArray*> valid() {
    // The base that the message cases alter. thmat takes its values row by row, whereas thdouble
    // takes them column by column, so the size matrices read here as they are written above.
    return {thdouble(4, 6, std::vector<double>(24, 1.0)),
            thmat(3, 2, {2, 3, 1, 0, 1, 2}),
            throwvec({0, 1}),
            thdouble(7, 5, std::vector<double>(35, 1.0)),
            thmat(3, 2, {3, 1, 4, 2, 0, 2}),
            thscalar(1),
            throwvec({0, 2})};
}

// The keys are argument positions from 0: f, nf, df, g, ng, dg, d. The vector is taken by value,
// so the caller's list keeps its own entries, but the arrays that are not replaced are shared
// between the lists.
std::vector<mxArray*> with(std::vector<mxArray*> in, std::vector<std::pair<int, mxArray*>> set) {
    for (auto& [k, a] : set) in[k] = a;
    return in;
}

std::vector<mxArray*> more(std::vector<mxArray*> in) {
    in.push_back(thscalar(1));
    return in;
}

mxArray* onesof(size_t m, size_t n) {
    return thdouble(m, n, std::vector<double>(m * n, 1.0));
}

const std::string IN = "ERROR: In subst(f,nf,df,g,ng,dg,d), ";

// Every check runs before the first work array is allocated.
std::string rejected(int nlhs, const std::vector<mxArray*>& in, const char* name) {
    SCOPED_TRACE(name);
    return callrefused(mexFunction, nlhs, in);
}

// Many cases hold two faults, and the expected message names the one that must be reported first.
// Together they fix the order: argument counts, types, shapes of the size matrices, shapes of the
// degrees, pairing, degree order, negative entries, and then the sizes of f and g before the
// capacities.
TEST_F(SubstTest, MessagesInOrder) {
    std::vector<mxArray*> ok = valid();
    // The unaltered call has to succeed, so each refusal below stems from what that case changed.
    callok(mexFunction, 2, ok);
    std::string shape = IN + "df must be 1x1 or 1x2.";
    std::string f21 = IN + "f should be 4 by 6, not 4 by 5.";
    msgcase cases[] = {
        {"six inputs", 1, std::vector<mxArray*>(ok.begin(), ok.begin() + 6),
         "ERROR: subst requires 7 inputs."},
        {"eight inputs", 1, more(ok), "ERROR: subst requires 7 inputs."},
        {"three outputs, bad inputs", 3, with(ok, {{0, thchar("a")}}),
         "ERROR: subst has only 2 outputs."},
        {"sparse", 1, with(ok, {{4, thsparse(3, 2, {3, 4, 0, 1, 2, 2})}}),
         "ERROR: Arguments of subst must not be sparse."},
        {"char before a later sparse", 1, with(ok, {{1, thchar("ab")}, {4, thsparse(1, 1, {1})}}),
         "ERROR: Arguments of subst must be numeric."},
        {"int32", 1, with(ok, {{6, thint32(1, 2, {0, 2})}}),
         "ERROR: Arguments of subst must be double."},
        {"logical", 1, with(ok, {{2, thlogical(1, 1, {1})}}),
         "ERROR: Arguments of subst must be double."},
        {"single", 1, with(ok, {{3, thsingle(1, 1, {1})}}),
         "ERROR: Arguments of subst must be double."},
        {"nf one column, ng three, rows differ", 1,
         with(ok, {{1, thcolvec({1, 2})}, {4, onesof(3, 3)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), nf must have at least 2 columns."},
        {"ng three columns, rows differ", 1, with(ok, {{4, onesof(2, 3)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), ng must have exactly 2 columns."},
        {"ng one column", 1, with(ok, {{4, thcolvec({3, 4, 0})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), ng must have exactly 2 columns."},
        {"rows differ, df bad shape", 1, with(ok, {{4, onesof(2, 2)}, {2, throwvec({0, 1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), nf and ng must have same number of rows."},
        {"df 1x3, pairing bad", 1,
         with(ok, {{2, throwvec({0, 1, 2})}, {1, thmat(3, 2, {2, 2, 1, 0, 1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), df must be 1x1 or 1x2."},
        {"df 2x1", 1, with(ok, {{2, thcolvec({0, 1})}}), shape.c_str()},
        {"df 1x0", 1, with(ok, {{2, thempty(1, 0)}}), shape.c_str()},
        {"dg empty, d 1x3", 1, with(ok, {{5, thempty()}, {6, throwvec({0, 1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), dg must be 1x1 or 1x2."},
        {"d 2x2", 1, with(ok, {{6, onesof(2, 2)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), d must be 1x1 or 1x2."},
        {"pairing 3 against 2, df order bad", 1,
         with(ok, {{4, thmat(3, 2, {2, 1, 4, 2, 0, 2})}, {2, throwvec({2, 1})}}), PAIRING},
        {"pairing of a later row, negative entry on an earlier one", 1,
         with(ok, {{1, thmat(3, 2, {2, -1, 1, 0, 1, 2})}, {4, thmat(3, 2, {0, 1, 4, 2, 1, 2})}}),
         PAIRING},
        {"pairing with NaN", 1, with(ok, {{4, thmat(3, 2, {NAN, 1, 4, 2, 0, 2})}}), PAIRING},
        {"pairing 2 against 2.5", 1, with(ok, {{4, thmat(3, 2, {3, 1, 4, 2, 2.5, 2})}}), PAIRING},
        {"df [2 1], dg order bad", 1, with(ok, {{2, throwvec({2, 1})}, {5, thscalar(-1)}}),
         "ERROR: In subst(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."},
        {"df [-1 3]", 1, with(ok, {{2, throwvec({-1, 3})}}),
         "ERROR: In subst(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."},
        {"df [NaN 2]", 1, with(ok, {{2, throwvec({NAN, 2})}}),
         "ERROR: In subst(f,nf,[df0 df1],g,ng,dg,d), must have 0 <= df0 <= df1."},
        {"dg [1 0], d order bad, negative nf entry", 1,
         with(
             ok,
             {{5, throwvec({1, 0})}, {6, throwvec({3, 2})}, {1, thmat(3, 2, {2, 3, 1, 0, -1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,[dg0 dg1],d), must have 0 <= dg0 <= dg1."},
        {"d [3 2], negative nf entry", 1,
         with(ok, {{6, throwvec({3, 2})}, {1, thmat(3, 2, {2, 3, 1, 0, -1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,[d0 d1]), must have 0 <= d0 <= d1."},
        {"negative output count in nf, f size bad", 1,
         with(ok, {{1, thmat(3, 2, {2, 3, 1, 0, -1, 2})}, {0, onesof(3, 6)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of nf must be >= 0."},
        {"negative variable count in nf", 1, with(ok, {{1, thmat(3, 2, {2, 3, 1, 0, 1, -2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of nf must be >= 0."},
        {"NaN variable count in nf", 1, with(ok, {{1, thmat(3, 2, {2, 3, 1, 0, 1, NAN})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of nf must be >= 0."},
        {"NaN row count in ng", 1, with(ok, {{4, thmat(3, 2, {3, 1, NAN, 2, 0, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of ng must be >= 0."},
        {"negative variable count in ng, g size bad", 1,
         with(ok, {{4, thmat(3, 2, {3, 1, 4, -2, 0, 2})}, {3, onesof(1, 1)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of ng must be >= 0."},
        {"entry 2^31 in ng", 1, with(ok, {{4, thmat(3, 2, {3, 1, 4, 2, 0, 2147483648.0})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of ng must be < 2147483648."},
        {"infinite entry in nf", 1, with(ok, {{1, thmat(3, 2, {2, 3, INFINITY, 0, 1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of nf must be < 2147483648."},
        {"R beyond 32 bits", 1,
         with(ok, {{1, thmat(3, 3, {2e9, 2e9, 3, 0, 0, 0, 0, 0, 2})}, {0, onesof(1, 1)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f is too large."},
        {"nyf beyond 32 bits", 1,
         with(ok, {{1, thmat(3, 2, {2, 2e9, 1, 0, 1, 2e9})},
                   {4, thmat(3, 2, {0, 1, 4, 2, 0, 2})},
                   {0, onesof(1, 1)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f has more than 100 variables."},
        {"nyg beyond 32 bits", 1,
         with(ok, {{4, thmat(3, 2, {3, 1, 2e9, 2, 2e9, 2})}, {1, thmat(3, 2, {2, 3, 1, 0, 1, 0})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g has more than 100 rows."},
        {"nx beyond 32 bits", 1, with(ok, {{4, thmat(3, 2, {3, 1, 4, 2e9, 0, 2e9})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g has more than 100 variables."},
        {"R a negative column sum, f size bad", 1,
         with(ok, {{1, thmat(3, 2, {2e9, 3, 2e9, 0, 1, 2})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f is too large."},
        {"columns of f beyond 32 bits, f size bad", 1,
         with(ok, {{1, thmat(3, 2, {2, 100, 1, 0, 1, 2})},
                   {4, thmat(3, 2, {0, 1, 4, 2, 0, 2})},
                   {2, throwvec({0, 50})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f is too large."},
        {"columns of g beyond 32 bits, g size bad", 1,
         with(ok, {{4, thmat(3, 2, {3, 96, 4, 2, 0, 2})}, {5, throwvec({0, 50})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g is too large."},
        {"f size bad, g size bad", 1, with(ok, {{0, onesof(4, 5)}, {3, onesof(7, 4)}}),
         f21.c_str()},
        {"f empty where 4 rows are expected", 1, with(ok, {{0, thempty(0, 6)}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f should be 4 by 6, not 0 by 6."},
        {"g size bad, capacity exceeded", 1, with(ok, {{3, onesof(7, 4)}, {6, throwvec({0, 51})}}),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g should be 7 by 5, not 7 by 4."},
    };
    // rejected returns a std::string, so this compares the text of the messages and not two
    // pointers.
    for (const msgcase& c : cases) EXPECT_EQ(rejected(c.nlhs, c.in, c.name), c.msg) << c.name;
}

// Inputs for a size matrix of many rows: nf = [out a], ng = [b c] row by row.
std::vector<mxArray*> manyrows(const std::vector<std::array<double, 4>>& rows, mxArray* f,
                               mxArray* df, mxArray* g, mxArray* dg, mxArray* d) {
    // Each row reads {components of f, variables of f, rows of g, variables of g}. The four loops
    // take one element each, because both matrices are stored column by column.
    std::vector<double> nf, ng;
    for (const auto& r : rows) nf.push_back(r[0]);
    for (const auto& r : rows) nf.push_back(r[1]);
    for (const auto& r : rows) ng.push_back(r[2]);
    for (const auto& r : rows) ng.push_back(r[3]);
    return {f, thdouble(rows.size(), 2, nf), df, g, thdouble(rows.size(), 2, ng), dg, d};
}

std::vector<std::array<double, 4>> repeat(size_t count, std::array<double, 4> row,
                                          std::array<double, 4> first) {
    std::vector<std::array<double, 4>> rows(count, row);
    // The first row replaces a repeated one, so the total stays at count, which must be at least
    // 1. A differing first row lets a long matrix have a single output component, for example.
    rows[0] = first;
    return rows;
}

// The fixed capacities: rejected after the size tests and before anything
// is built or allocated; a wrong size still wins.
TEST_F(SubstTest, CapacitiesRejected) {
    // Most cases have matching sizes so that the capacity alone is exceeded: 51 sub-vectors of one
    // variable at degree 1 need a 51 by 51 f. The twin case with 51 by 50 must report the size
    // instead.
    struct capcase {
        const char* name;
        std::vector<mxArray*> in;
        const char* msg;
    } cases[] = {
        {"51 sub-vectors of f",
         manyrows(repeat(51, {1, 1, 0, 0}, {1, 1, 0, 0}), onesof(51, 51), thscalar(1), thempty(),
                  thscalar(0), thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f has more than 50 sub-vectors."},
        {"51 sub-vectors of f, f size bad",
         manyrows(repeat(51, {1, 1, 0, 0}, {1, 1, 0, 0}), onesof(51, 50), thscalar(1), thempty(),
                  thscalar(0), thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f should be 51 by 51, not 51 by 50."},
        {"50 sub-vectors of f and pairing on row 51",
         manyrows(
             [] {
                 auto rows = repeat(51, {1, 2, 2, 0}, {1, 2, 2, 0});
                 // 3 variables meet 2 rows of g on the last row only. The sub-vector count is also
                 // over its limit and f has the wrong size, yet the pairing message must win, so
                 // that check has to cover all 51 rows and not stop at the capacity.
                 rows[50] = {0, 3, 2, 0};
                 return rows;
             }(),
             onesof(51, 101), thscalar(1), thempty(), thscalar(0), thscalar(0)),
         PAIRING},
        {"101 variables of f",
         manyrows({{1, 101, 0, 0}}, onesof(1, 102), throwvec({0, 1}), thempty(), thscalar(0),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f has more than 100 variables."},
        {"51 sub-vectors of g",
         manyrows(repeat(51, {0, 0, 0, 1}, {1, 0, 0, 1}), onesof(1, 1), thscalar(0), thempty(),
                  thscalar(0), thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g has more than 50 sub-vectors."},
        {"101 rows of g",
         manyrows({{1, 0, 101, 0}}, onesof(1, 1), thscalar(0), onesof(101, 1), thscalar(0),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g has more than 100 rows."},
        {"101 rows of g, g size bad",
         manyrows({{1, 0, 101, 0}}, onesof(1, 1), thscalar(0), onesof(100, 1), thscalar(0),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g should be 101 by 1, not 100 by 1."},
        {"101 variables of g",
         manyrows({{1, 0, 0, 101}}, onesof(1, 1), thscalar(0), thempty(), thscalar(0), thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g has more than 100 variables."},
        {"df 51",
         manyrows({{1, 1, 0, 0}}, onesof(1, 1), thscalar(51), thempty(), thscalar(0), thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of df must be <= 50."},
        {"dg [0 51]",
         manyrows({{1, 0, 0, 1}}, onesof(1, 1), thscalar(0), thempty(), throwvec({0, 51}),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of dg must be <= 50."},
        {"d 51",
         manyrows({{1, 0, 0, 1}}, onesof(1, 1), thscalar(0), thempty(), thscalar(0), thscalar(51)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), elements of d must be <= 50."},
        {"R a column sum beyond 32 bits (wraps negative)",
         manyrows({{2e9, 0, 0, 0}, {2e9, 0, 0, 0}}, thempty(), thscalar(1), thempty(), thscalar(0),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f is too large."},
        {"columns of f beyond 32 bits",
         manyrows({{0, 100, 0, 0}}, thempty(), throwvec({0, 50}), thempty(), thscalar(0),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), f is too large."},
        {"columns of g beyond 32 bits",
         manyrows({{1, 0, 0, 100}}, onesof(1, 1), thscalar(0), thempty(), throwvec({0, 50}),
                  thscalar(0)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), g is too large."},
        {"columns of the result beyond 32 bits",
         manyrows({{0, 0, 0, 100}}, thempty(), thscalar(0), thempty(), thscalar(0), thscalar(50)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), the result is too large."},
        // ntrm(9, 50) = 1655387850 result columns fit, but the products of
        // degrees 0..50 that the kernel forms number ntrmsum(9, 0, 50) > 2^31.
        {"prefix products beyond 32 bits",
         manyrows({{0, 0, 0, 9}}, thempty(), thscalar(0), thempty(), throwvec({0, 1}),
                  thscalar(50)),
         "ERROR: In subst(f,nf,df,g,ng,dg,d), the result is too large."},
    };
    for (const capcase& c : cases) EXPECT_EQ(rejected(1, c.in, c.name), c.msg) << c.name;
}

// At the capacities everything is accepted: 50 sub-vectors and 100
// variables of f, 100 rows of g, degree 50.
TEST_F(SubstTest, CapacitiesAccepted) {
    // f = sum of its 100 variables (50 sub-vectors of 2), g = 100 rows of x0.
    auto rows = repeat(50, {0, 2, 2, 0}, {1, 2, 2, 1});
    // The first row alone supplies the single component of f and the single variable of g; all 50
    // rows pair 2 variables with 2 rows. Each of the 100 variables becomes x0, so their sum has
    // the coefficient 100.
    std::vector<mxArray*> in =
        manyrows(rows, onesof(1, 100), thscalar(1), onesof(100, 1), thscalar(1), thscalar(1));
    std::vector<mxArray*> out = callok(mexFunction, 2, in);
    EXPECT_EQ(threal(out[0]), (std::vector<double>{100}));
    // y^50 at y = 1 + x, degree 50 alone: the coefficient of x^50 is 1.
    out = callok(mexFunction, 1,
                 {onesof(1, 1), throwvec({1, 1}), thscalar(50), throwvec({1, 1}), throwvec({1, 1}),
                  throwvec({0, 1}), thscalar(50)});
    EXPECT_EQ(threal(out[0]), (std::vector<double>{1}));
}

}  // namespace
