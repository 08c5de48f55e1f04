/*
 * Draws calls from a byte stream and compares their outputs with a reference. The draw functions
 * share one bytereader whose position advances as they read, so the order of draws decides what an
 * input means; reordering them makes the same bytes yield another call. drawcoefs, drawdegrees and
 * drawcountvector return the host array together with the plain numbers behind it, from which an
 * expected result can be built. The compare functions test the shape before the entries and return
 * an empty string on agreement; checkmap packs such a comparison into a closure to run once the
 * outputs exist.
 */
#include "fuzzcall.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

uint8_t nextbyte(bytereader* in) { return in->pos < in->size ? in->data[in->pos++] : 0; }

// With n <= 1 there is nothing to choose and no byte is consumed. One byte decides, so n above 256
// would leave the higher values unreachable.
int32_t pick(bytereader* in, int32_t n) { return n <= 1 ? 0 : nextbyte(in) % n; }

int32_t pickrange(bytereader* in, int32_t lo, int32_t hi) { return lo + pick(in, hi - lo + 1); }

// The 256 byte values do not divide evenly by 100, so low remainders are favoured: 50 percent
// holds for 150 of 256 bytes. An exhausted stream reads 0 and gives true for a positive percent.
bool chance(bytereader* in, int32_t percent) { return nextbyte(in) % 100 < percent; }

double coefvalue(bytereader* in) {
    uint8_t b = nextbyte(in);
    if (b < 64) return 0;
    // Whole numbers -3..3; the last 32 byte values below give -2..2 in steps of a half.
    if (b < 224) return static_cast<int>(b % 7) - 3;
    return (static_cast<int>(b % 9) - 4) * 0.5;
}

coefdraw drawcoefs(bytereader* in, int32_t rows, int32_t cols, bool complex) {
    size_t count = static_cast<size_t>(rows) * cols;
    std::vector<double> re(count), im;
    coefdraw c;
    c.values.resize(count);
    for (size_t k = 0; k < count; ++k) re[k] = coefvalue(in);
    // An empty matrix leaves im empty, so the draw counts as real even when complex was asked for.
    if (complex && count > 0) {
        im.resize(count);
        for (size_t k = 0; k < count; ++k) im[k] = coefvalue(in);
    }
    for (size_t k = 0; k < count; ++k) c.values[k] = cplx(re[k], im.empty() ? 0 : im[k]);
    c.array = thdouble(rows, cols, re, im);
    c.complex = !im.empty();
    return c;
}

degdraw drawdegrees(bytereader* in, int32_t maxdeg) {
    degdraw r;
    r.d0 = pick(in, maxdeg + 1);
    // Drawing d1 from d0 upward keeps the range ordered; at d0 == maxdeg it takes no byte.
    r.d1 = pickrange(in, r.d0, maxdeg);
    if (r.d0 == r.d1 && chance(in, 50))
        r.array = thscalar(r.d0);
    else
        r.array = throwvec({double(r.d0), double(r.d1)});
    return r;
}

// Entry (l, c) lands at c * rows + l, so the rows 1 2 and 3 4 become 1 3 2 4. cols is passed
// separately because an empty list of rows cannot tell its width.
std::vector<double> columnmajor(const sizerows& rows, size_t cols) {
    std::vector<double> flat(rows.size() * cols);
    for (size_t l = 0; l < rows.size(); ++l)
        for (size_t c = 0; c < cols; ++c) flat[c * rows.size() + l] = rows[l][c];
    return flat;
}

mxArray* matrixofrows(const sizerows& rows, size_t cols) {
    return thdouble(rows.size(), cols, columnmajor(rows, cols));
}

std::string describearray(const mxArray* a) {
    size_t m = mxGetM(a), n = mxGetN(a);
    // The class is tested before threal below reads the values as doubles.
    if (mxGetClassID(a) != mxDOUBLE_CLASS || mxIsSparse(a)) return "<non-double or sparse>";
    if (mxIsComplex(a) || m * n > 24)
        return "<" + std::to_string(m) + "x" + std::to_string(n) +
               (mxIsComplex(a) ? " complex>" : ">");
    if (m * n == 0) return "zeros(" + std::to_string(m) + "," + std::to_string(n) + ")";
    std::vector<double> re = threal(a);
    std::string s = "[";
    char buf[32];
    for (size_t i = 0; i < m; ++i) {
        for (size_t j = 0; j < n; ++j) {
            snprintf(buf, sizeof buf, "%s%g", j ? " " : "", re[j * m + i]);
            s += buf;
        }
        if (i + 1 < m) s += "; ";
    }
    return s + "]";
}

std::string describecall(const char* name, const fuzzcall* call) {
    std::string s = std::to_string(call->nlhs) + " outputs of " + name + "(";
    for (size_t k = 0; k < call->inputs.size(); ++k)
        s += (k ? ", " : "") + describearray(call->inputs[k]);
    return s + ")";
}

static std::vector<cplx> valuesof(const mxArray* a) {
    std::vector<double> re = threal(a), im = thimag(a);
    std::vector<cplx> v(re.size());
    for (size_t k = 0; k < re.size(); ++k) v[k] = cplx(re[k], im.empty() ? 0 : im[k]);
    return v;
}

static std::string checkshape(const mxArray* a, bool complex, size_t rows, size_t cols) {
    if (mxGetM(a) != rows || mxGetN(a) != cols)
        return "output is " + std::to_string(mxGetM(a)) + " by " + std::to_string(mxGetN(a)) +
               ", expected " + std::to_string(rows) + " by " + std::to_string(cols);
    // A complex output fails where a real one is expected, even if its imaginary parts are all
    // zero.
    if (mxIsComplex(a) != complex) return "output complexity differs";
    return "";
}

constexpr double TOLERANCE = 1e-9;

// The bound is absolute near zero and grows with the terms summed: 1e-9 at weight 0, 1e-7 at
// weight 99. A NaN in got fails the comparison and so counts as a difference.
static bool close(cplx got, cplx want, double weight) {
    return std::abs(got - want) <= TOLERANCE * (1 + weight);
}

static cplx termof(const poly& p, const expvec& e) {
    auto t = p.find(e);
    return t == p.end() ? 0.0 : t->second;
}

std::string comparepolys(const mxArray* a, bool complex, int32_t rows, const lengthlist& lengths,
                         int32_t d0, int32_t d1, const std::vector<int>& vars, int nglobal,
                         const std::vector<poly>& want, const std::vector<double>& weight) {
    std::string shape = checkshape(a, complex, rows, columnsfor(lengths, d0, d1));
    if (!shape.empty()) return shape;
    std::vector<poly> got = readpolys(valuesof(a), rows, lengths, d0, d1, vars, nglobal);
    for (int32_t r = 0; r < rows; ++r) {
        // The union of both sides' exponents catches a term that is missing from the output as
        // well as one that should not be there; termof reads an absent term as 0.
        std::set<expvec> terms;
        for (const auto& t : got[r]) terms.insert(t.first);
        for (const auto& t : want[r]) terms.insert(t.first);
        for (const expvec& e : terms) {
            cplx gv = termof(got[r], e), wv = termof(want[r], e);
            if (!close(gv, wv, weight[r])) {
                char buf[160];
                snprintf(buf, sizeof buf, "row %d, a term of degree %d: got %g%+gi, expected %g%+gi",
                         r + 1, degreeof(e), gv.real(), gv.imag(), wv.real(), wv.imag());
                return buf;
            }
        }
    }
    return "";
}

std::string comparevalues(const mxArray* a, bool complex, size_t rows, size_t cols,
                          const std::vector<cplx>& want, double weight) {
    std::string shape = checkshape(a, complex, rows, cols);
    if (!shape.empty()) return shape;
    std::vector<cplx> got = valuesof(a);
    // The loop runs over want and indexes the output with it, so want must not hold more than rows
    // * cols entries.
    for (size_t k = 0; k < want.size(); ++k)
        if (!close(got[k], want[k], weight)) {
            char buf[160];
            snprintf(buf, sizeof buf, "element %zu: got %g%+gi, expected %g%+gi", k + 1,
                     got[k].real(), got[k].imag(), want[k].real(), want[k].imag());
            return buf;
        }
    return "";
}

std::string comparesizes(const mxArray* a, size_t rows, size_t cols,
                         const std::vector<double>& want) {
    if (mxGetM(a) != rows || mxGetN(a) != cols || mxIsComplex(a)) return "size matrix shape";
    // Exact comparison without tolerance, since sizes are whole numbers.
    if (threal(a) != want) return "size matrix " + describearray(a);
    return "";
}

// By the triangle inequality, the product of two polynomials' weights bounds each coefficient of
// their product.
double weightof(const poly& p) {
    double w = 0;
    for (const auto& t : p) w += std::abs(t.second);
    return w;
}

poly cut(const poly& p, int32_t d0, int32_t d1) {
    poly q;
    for (const auto& t : p)
        if (degreeof(t.first) >= d0 && degreeof(t.first) <= d1) q.insert(t);
    return q;
}

// C(n, k), saturating at 2^40: far beyond any size a decoder accepts.
static int64_t choose64(int64_t n, int64_t k) {
    constexpr __int128 LIMIT = __int128{1} << 40;
    if (k < 0 || k > n) return 0;
    __int128 c = 1;
    for (int64_t i = 1; i <= k; ++i) {
        c = c * (n - k + i) / i;  // C(n - k + i, i), exactly
        // The partial values never decrease as i grows, so once one passes the limit the final one
        // does too.
        if (c > LIMIT) return static_cast<int64_t>(LIMIT);
    }
    return static_cast<int64_t>(c);
}

// In 2 variables, degrees 0..2 give 1 + 2 + 3 = 6. Degree 0 is a case of its own because with no
// variables choose64(-1, 0) would return 0 instead of 1.
int32_t columnsfor(const lengthlist& lengths, int32_t d0, int32_t d1) {
    int64_t n = variablesof(lengths), count = 0;
    // Monomials of degree d in n variables: C(n + d - 1, d); one of degree 0.
    for (int32_t d = d0; d <= d1; ++d) count += d == 0 ? 1 : choose64(n + d - 1, d);
    return count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
}

// next also advances over unused rows, so positions stay global: counts 2, 1, 2 with the middle
// row unused give 0, 1, 3, 4.
std::vector<int> varsofrows(const std::vector<int32_t>& counts, const std::vector<bool>& use) {
    std::vector<int> vars;
    int next = 0;
    for (size_t l = 0; l < counts.size(); ++l)
        for (int32_t k = 0; k < counts[l]; ++k, ++next)
            if (use[l]) vars.push_back(next);
    return vars;
}

// Rows without variables are dropped; the entries still sum to the number of positions varsofrows
// returns for the same arguments.
lengthlist listofrows(const std::vector<int32_t>& counts, const std::vector<bool>& use) {
    lengthlist list;
    for (size_t l = 0; l < counts.size(); ++l)
        if (use[l] && counts[l] > 0) list.push_back(counts[l]);
    return list;
}

int32_t smallcount(bytereader* in) {
    uint8_t b = nextbyte(in);
    return b < 40 ? 0 : 1 + b % 2;
}

constexpr int32_t MAX_MAPROWS = 5;
constexpr int32_t MANY_COMPONENTS = 12;

outputdraw drawoutputs(bytereader* in, int32_t maxR) {
    outputdraw o;
    o.M = pick(in, 8) == 0 ? 0 : pickrange(in, 1, MAX_MAPROWS);
    o.many = chance(in, 25);
    if (o.many) maxR = MANY_COMPONENTS;
    size_t ncols = chance(in, 75) ? 1 : pickrange(in, 2, 3);
    o.N = ncols + 1;
    o.cells.assign(o.M, std::vector<double>(ncols, 0.0));
    o.R = o.M == 0 ? 0 : 1;
    for (size_t c = 0; c < ncols; ++c) {
        int32_t sum = 0;
        for (int32_t l = 0; l < o.M; ++l) {
            int32_t x = c == 0 ? smallcount(in) : pick(in, 2);
            // An entry that would push the product of column sums past maxR becomes 0. With maxR 4
            // and a first column summing to 3, a second column drawn as 1, 1 is stored as 1, 0 and
            // R stays 3. A column summing to 0 makes R 0 for good.
            if (o.R * (sum + x) > maxR) x = 0;
            o.cells[l][c] = x;
            sum += x;
        }
        o.R *= sum;
    }
    return o;
}

sizerows withlastcolumn(const sizerows& cells, const std::vector<double>& last) {
    sizerows rows = cells;
    // last needs at least one entry per row of cells.
    for (size_t l = 0; l < rows.size(); ++l) rows[l].push_back(last[l]);
    return rows;
}

// For n = -3, k = 2 the steps give -3, then -3 * -4 / 2 = 6.
double binomialcount(int64_t n, int64_t k) {
    if (k < 0) return 0;
    __int128 c = 1;
    // c = C(n, i) after step i; i * C(n, i) = C(n, i - 1) * (n - i + 1) exactly.
    for (int64_t i = 1; i <= k; ++i) {
        c = c * (n - i + 1) / i;
        // For 0 <= n < k the factor n - i + 1 reaches 0 at i = n + 1, and the product stays 0 from
        // there.
        if (c == 0) return 0;
        // For positive n the partial values rise and then fall, so the cutoff lies far above 32
        // bits: C(60, 30) is about 1.2e17, well under 2^80, and C(60, 60) still comes out as 1.
        if (c > (__int128{1} << 80) || c < -(__int128{1} << 80)) return INT32_MIN;
    }
    if (c > INT32_MAX || c < INT32_MIN) return INT32_MIN;
    return static_cast<double>(static_cast<int64_t>(c));
}

bool drawcheckingswitch(bytereader* in) {
    switch (pick(in, 6)) {
        case 0: thunsetglobal(); return false;
        case 1: thsetglobal(thempty()); return false;
        case 2: thsetglobal(thscalar(0)); return false;
        case 3: thsetglobal(thscalar(NAN)); return true;
        case 4: thsetglobal(throwvec({1, 0})); return true;
        default: thsetglobal(thscalar(1)); return true;
    }
}

countsdraw drawcountvector(bytereader* in, int32_t maxentries, int32_t maxentry) {
    int32_t count = pickrange(in, 1, maxentries);
    std::vector<double> x(count);
    countsdraw c = {nullptr, 0};
    // Each entry is stored and added to the sum in one step, so the array and c.sum agree.
    for (double& v : x) c.sum += static_cast<int64_t>(v = pick(in, maxentry + 1));
    c.array = chance(in, 50) ? thdouble(1, count, x) : thdouble(count, 1, x);
    return c;
}

std::vector<cplx> readas(const coefdraw& g, bool complexpath) {
    std::vector<cplx> v = g.values;
    if (!complexpath)
        for (cplx& x : v) x = x.real();
    return v;
}

std::function<std::string(const std::vector<mxArray*>&)> checkmap(const mapresult& r, int nlhs) {
    // r is captured by value, so the closure stays valid after the decoder's locals are gone.
    return [r, nlhs](const std::vector<mxArray*>& out) {
        std::string diff = comparepolys(out.at(0), r.complex, r.rows, r.lengths, r.d0, r.d1,
                                        r.vars, r.nglobal, r.want, r.weight);
        // The size matrix is looked at only when the first output agrees, so the first difference
        // is the one reported.
        if (diff.empty() && nlhs == 2) diff = comparesizes(out.at(1), r.sizerows, r.sizecols, r.sizes);
        return diff;
    };
}
