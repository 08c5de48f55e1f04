/*
 * Enumerates monomials as exponent vectors, converts column-major coefficient matrices to maps
 * from exponent vector to coefficient and back, and does plain polynomial arithmetic on those
 * maps. Matrix and map agree only through column order: readpolys and writepolys both take it from
 * globalcolumns, which renumbers the variables of reducedcolumns. Data can thus go through
 * readpolys, derivative or product, and writepolys, and expectcoefs then compares the result with
 * a host array. The remaining helpers build host arrays and size rows. No state is kept between
 * calls; the random engine belongs to the caller.
 */
#include "polyref.h"

#include <algorithm>
#include <gtest/gtest.h>

int degreeof(const expvec& e) {
    int d = 0;
    for (int x : e) d += x;
    return d;
}

int variablesof(const lengthlist& lengths) {
    int n = 0;
    // Clamping stops a negative length from lowering the count: {2, -1, 3} gives 5, in step with
    // reducedbefore, which skips such entries.
    for (int length : lengths) n += std::max(length, 0);
    return n;
}

// Exponents of variables v..n-1 that complete e to degree d.
static void appendexponents(int n, int d, int v, expvec* e, std::vector<expvec>* out) {
    // The last variable takes whatever degree is left, so each vector stored sums to the requested
    // degree. This needs n >= 1, since v starts at 0 and must reach n - 1.
    if (v == n - 1) {
        (*e)[v] = d;
        out->push_back(*e);
        return;
    }
    // Counting down yields lex order: n = 2, d = 2 gives {2,0}, {1,1}, {0,2}. Nothing in e needs
    // resetting, because the deeper calls overwrite every later position before storing it.
    for (int k = d; k >= 0; --k) {
        (*e)[v] = k;
        appendexponents(n, d - k, v + 1, e, out);
    }
}

static void appendlists(int n, int d, std::vector<int>* prefix,
                        std::vector<std::vector<int>>* out) {
    if (static_cast<int>(prefix->size()) == d) {
        out->push_back(*prefix);
        return;
    }
    // Starting at the previous element keeps lists non-decreasing, so no combination appears
    // twice: n = 2, d = 2 gives 00, 01, 11.
    for (int v = prefix->empty() ? 0 : prefix->back(); v < n; ++v) {
        prefix->push_back(v);
        appendlists(n, d, prefix, out);
        prefix->pop_back();
    }
}

std::vector<std::vector<int>> lexlists(int n, int d) {
    std::vector<std::vector<int>> out;
    std::vector<int> prefix;
    appendlists(n, d, &prefix, &out);
    return out;
}

std::vector<expvec> lexexponents(int n, int d) {
    std::vector<expvec> out;
    // Without variables the only monomial is the constant, of degree 0. The recursion cannot
    // handle this case because it needs a last variable.
    if (n == 0) {
        if (d == 0) out.push_back(expvec());
        return out;
    }
    expvec e(n, 0);
    appendexponents(n, d, 0, &e, &out);
    return out;
}

std::vector<expvec> lexcolumns(int n, int d0, int d1) {
    std::vector<expvec> cols;
    for (int d = d0; d <= d1; ++d) {
        std::vector<expvec> block = lexexponents(n, d);
        cols.insert(cols.end(), block.begin(), block.end());
    }
    return cols;
}

bool reducedbefore(const expvec& a, const expvec& b, const lengthlist& lengths) {
    int start = 0;
    for (int length : lengths) {
        if (length <= 0) continue;
        int da = 0, db = 0;
        for (int v = start; v < start + length; ++v) da += a[v], db += b[v];
        // Part degree outranks lex order: with lengths {2, 1}, {0,2,0} comes before {1,0,1}
        // because its first part has degree 2 against 1, though lex order puts it second.
        if (da != db) return da > db;
        for (int v = start; v < start + length; ++v)
            if (a[v] != b[v]) return a[v] > b[v];
        start += length;
    }
    // Equal monomials must give false, as std::sort requires a strict ordering.
    return false;
}

std::vector<expvec> reducedcolumns(const lengthlist& lengths, int d0, int d1) {
    int n = variablesof(lengths);
    std::vector<expvec> all;
    for (int d = d0; d <= d1; ++d) {
        std::vector<expvec> block = lexexponents(n, d);
        // The vectors of a block are distinct and the lengths cover all n variables, so no two tie
        // and the unstable sort still has a single possible result.
        std::sort(block.begin(), block.end(),
                  [&](const expvec& a, const expvec& b) { return reducedbefore(a, b, lengths); });
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

int componentcount(const sizerows& rows) {
    if (rows.empty()) return 0;
    int count = 1;
    // Writing c + 1 < size avoids the unsigned wrap that size - 1 would have on an empty row. The
    // first row sets the width for all rows.
    for (size_t c = 0; c + 1 < rows[0].size(); ++c) {
        int sum = 0;
        // The cast drops the fraction after each row, so 0.5 and 0.5 sum to 0, not 1.
        for (const std::vector<double>& r : rows) sum = static_cast<int>(sum + r[c]);
        count *= sum;
    }
    return count;
}

poly derivative(const poly& p, int v, int d0, int d1) {
    poly q;
    for (const auto& [e, x] : p) {
        // A term without this variable has derivative zero; skipping it also keeps the exponent
        // from dropping to -1.
        if (e[v] == 0) continue;
        expvec f = e;
        f[v]--;
        int d = degreeof(f);
        // The factor is the exponent before the decrement: 3 x^2 becomes 6 x. The range applies to
        // the lowered degree.
        if (d >= d0 && d <= d1) q[f] += x * double(e[v]);
    }
    return q;
}

poly product(const poly& p, const poly& q, int d0, int d1) {
    poly r;
    for (const auto& [e, x] : p)
        for (const auto& [f, y] : q) {
            expvec s = e;
            for (size_t v = 0; v < s.size(); ++v) s[v] += f[v];
            int d = degreeof(s);
            // Different pairs can meet in one monomial, hence the sum: (x0 + x1)(x0 + x1) reaches
            // x0 x1 twice and gives 2. Terms that cancel stay in the map with coefficient zero.
            if (d >= d0 && d <= d1) r[s] += x * y;
        }
    return r;
}

// The global exponent vector of each column.
static std::vector<expvec> globalcolumns(const lengthlist& lengths, int d0, int d1,
                                         const std::vector<int>& vars, int nglobal) {
    std::vector<expvec> cols = reducedcolumns(lengths, d0, d1);
    std::vector<expvec> global;
    for (const expvec& c : cols) {
        expvec e(nglobal, 0);
        // With vars = {2, 0} and nglobal = 3, column {1, 4} becomes {4, 0, 1}. Column order still
        // follows the matrix's own variables, not the global numbering.
        for (size_t v = 0; v < vars.size(); ++v) e[vars[v]] = c[v];
        global.push_back(e);
    }
    return global;
}

std::vector<poly> readpolys(const std::vector<cplx>& coef, int rows, const lengthlist& lengths,
                            int d0, int d1, const std::vector<int>& vars, int nglobal) {
    std::vector<expvec> cols = globalcolumns(lengths, d0, d1, vars, nglobal);
    std::vector<poly> p(rows);
    for (size_t k = 0; k < cols.size(); ++k)
        for (int r = 0; r < rows; ++r) {
            cplx x = coef[k * rows + r];
            // Zeros are left out, so an all-zero row becomes an empty map.
            if (x != 0.0) p[r][cols[k]] += x;
        }
    return p;
}

std::vector<cplx> writepolys(const std::vector<poly>& p, const lengthlist& lengths, int d0, int d1,
                             const std::vector<int>& vars, int nglobal) {
    std::vector<expvec> cols = globalcolumns(lengths, d0, d1, vars, nglobal);
    std::map<expvec, size_t> column;
    for (size_t k = 0; k < cols.size(); ++k) column[cols[k]] = k;
    size_t rows = p.size();
    // Elements start at zero, which is what a monomial absent from p must read as.
    std::vector<cplx> out(rows * cols.size());
    for (size_t r = 0; r < rows; ++r)
        for (const auto& [e, x] : p[r]) {
            auto it = column.find(e);
            // The failure is non-fatal, so the remaining terms are still written.
            if (it == column.end())
                ADD_FAILURE() << "term outside the result's columns";
            else
                out[it->second * rows + r] += x;
        }
    return out;
}

poly readrow(const std::vector<double>& re, const std::vector<double>& im, int row, int ld,
             const std::vector<expvec>& cols) {
    poly p;
    for (size_t c = 0; c < cols.size(); ++c) {
        // Row 1 with ld = 4 finds column 2 at index 9. Unlike readpolys, zero coefficients are
        // stored too.
        const size_t at = row + ld * c;
        p[cols[c]] += cplx(re[at], im.empty() ? 0.0 : im[at]);
    }
    return p;
}

mxArray* coefarray(const std::vector<cplx>& c, size_t rows, size_t cols, bool complex) {
    std::vector<double> re(c.size()), im;
    for (size_t k = 0; k < c.size(); ++k) re[k] = c[k].real();
    // For real or empty input im stays empty, so an empty matrix is passed on without imaginary
    // parts even when complex is set.
    if (complex && !c.empty()) {
        im.resize(c.size());
        for (size_t k = 0; k < c.size(); ++k) im[k] = c[k].imag();
    }
    return thdouble(rows, cols, re, im);
}

mxArray* sizearray(const sizerows& rows, size_t cols) {
    std::vector<double> flat;
    // The width comes in as cols because a list without rows has none to read it from.
    for (const std::vector<double>& r : rows) flat.insert(flat.end(), r.begin(), r.end());
    return thmat(rows.size(), cols, flat);
}

sizerows repeatrows(size_t count, const std::vector<double>& row) {
    return sizerows(count, row);
}

sizerows repeatrows(const std::vector<double>& first, size_t count,
                    const std::vector<double>& rest) {
    sizerows rows = {first};
    rows.insert(rows.end(), count, rest);
    return rows;
}

mxArray* onecomponent(int count, double n) {
    std::vector<double> x(2 * count, n);
    // Storage is column-major, so the first count elements are column one: count = 3, n = 2 gives
    // 1, 0, 0, 2, 2, 2.
    for (int l = 0; l < count; ++l) x[l] = l == 0;
    return thdouble(count, 2, x);
}

mxArray* degreerange(int d0, int d1) {
    return throwvec({double(d0), double(d1)});
}

std::vector<cplx> randomcoefs(size_t count, bool complex, std::mt19937* rng) {
    std::uniform_int_distribution<int> pick(-3, 3);
    std::vector<cplx> c(count);
    // A real coefficient takes one draw and a complex one two, so the flag shifts all later draws
    // from the same engine.
    for (cplx& x : c) x = cplx(pick(*rng), complex ? pick(*rng) : 0);
    return c;
}

void expectcoefs(const mxArray* a, const std::vector<cplx>& expected, int rows, int cols,
                 bool complex) {
    // The shape is asserted first because the loop below indexes by expected; a mismatch leaves
    // this function only, and the caller goes on.
    ASSERT_EQ(mxGetM(a), size_t(rows));
    ASSERT_EQ(mxGetN(a), size_t(cols));
    ASSERT_EQ(mxIsComplex(a), complex);
    std::vector<double> re = threal(a), im = thimag(a);
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(re[k], expected[k].real()) << "element " << k;
        if (complex) {
            EXPECT_EQ(im[k], expected[k].imag()) << "element " << k;
        }
    }
}

mxArray* lengthcolumn(const lengthlist& lengths) {
    std::vector<double> x(lengths.begin(), lengths.end());
    return thdouble(x.size(), 1, x);
}
