// The sub-vector description, the reduced-order walk and the conversions
// between reduced and lex order, checked against the definition of the
// reduced order: monomials enumerated from their exponent vectors, sorted by
// comparing their parts sub-vector by sub-vector.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "counting.h"
#include "layout.h"
#include "monomial.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

// Checks the reduced order of monomials and the conversions to and from lex order against a slow
// model built from the definition. A monomial is a list of variable numbers, one entry per factor,
// so x0*x0*x2 is {0, 0, 2}. The model sorts the lex lists of one degree, turns the result into a
// map from reduced to lex columns, and the tests compare this map with what lex2red, red2lex and
// reducedorderislex do. The walk and the conversions work on the global vecdesc, so initvecdesc
// has to run for a division before they are called.
typedef std::vector<int32_t> varlist;

// Gives each variable the number of its sub-vector: {2, 0, 1} becomes {0, 0, 2}, so an empty
// sub-vector still uses up a number. Negative lengths are raised to 0 because a negative count
// would turn into a huge unsigned one in insert.
std::vector<int32_t> subvectorsof(const lengthlist& lengths) {
    std::vector<int32_t> sv;
    for (size_t s = 0; s < lengths.size(); ++s) sv.insert(sv.end(), std::max(lengths[s], 0), s);
    return sv;
}

// Keeps the factors in their order, so the parts of two monomials can be compared directly, and
// the size of a part is its degree in sub-vector s.
varlist partin(const varlist& a, const std::vector<int32_t>& sv, int32_t s) {
    varlist part;
    for (int32_t v : a)
        if (sv[v] == s) part.push_back(v);
    return part;
}

// The definition: at the first sub-vector where the parts differ, the part
// of higher degree comes first, and among parts of one degree the lex-first.
bool reducedbefore(const varlist& a, const varlist& b, const std::vector<int32_t>& sv,
                   int32_t numsv) {
    for (int32_t s = 0; s < numsv; ++s) {
        varlist pa = partin(a, sv, s), pb = partin(b, sv, s);
        if (pa == pb) continue;
        // With lengths {2, 1}, x1^2 = {1, 1} has degree 2 in sub-vector 0 and x0*x2 = {0, 2} only
        // degree 1, so x1^2 comes first, although lex order has them the other way round.
        if (pa.size() != pb.size()) return pa.size() > pb.size();
        // Comparing variable numbers gives lex order here: {0, 0} < {0, 1}, and the smaller number
        // at the first difference means a larger exponent of the earlier variable.
        return pa < pb;
    }
    // Equal monomials must compare as false in both directions, since std::sort requires a strict
    // ordering.
    return false;
}

std::vector<varlist> reducedlists(const lengthlist& lengths, int32_t d) {
    std::vector<varlist> lists = lexlists(variablesof(lengths), d);
    std::vector<int32_t> sv = subvectorsof(lengths);
    int32_t numsv = lengths.size();
    std::sort(lists.begin(), lists.end(),
              [&](const varlist& a, const varlist& b) { return reducedbefore(a, b, sv, numsv); });
    return lists;
}

// Lex positions (inside the degree block) of the monomials in reduced order.
std::vector<int32_t> reducedtolex(const lengthlist& lengths, int32_t d) {
    // Entry k of the result is the lex position of the monomial that stands k-th in reduced order.
    // The map from list to position replaces any index formula, which keeps the reference
    // independent of the routines under test.
    std::vector<varlist> lex = lexlists(variablesof(lengths), d);
    std::map<varlist, int32_t> position;
    for (size_t k = 0; k < lex.size(); ++k) position[lex[k]] = k;
    std::vector<int32_t> out;
    for (const varlist& l : reducedlists(lengths, d)) out.push_back(position[l]);
    return out;
}

// Column k of the reduced side comes from column map[k] of the lex side,
// over a whole degree range.
std::vector<int32_t> columnmap(const lengthlist& lengths, int32_t d0, int32_t d1) {
    std::vector<int32_t> map;
    int32_t start = 0;
    for (int32_t d = d0; d <= d1; ++d) {
        // Reordering stays inside a degree block, so each block is only shifted by the size of
        // those before it. For lengths {2, 1} and degrees 0..2 the degree 2 block starts at 1 + 3
        // = 4, and its entry 2, lex position 3, becomes column 7.
        std::vector<int32_t> block = reducedtolex(lengths, d);
        for (int32_t g : block) map.push_back(start + g);
        start += block.size();
    }
    return map;
}

std::string describe(const lengthlist& lengths) {
    std::ostringstream s;
    s << "lengths [";
    for (size_t k = 0; k < lengths.size(); ++k) s << (k ? " " : "") << lengths[k];
    s << "]";
    return s.str();
}

// Collects the monomials by stepping the record inside vecdesc. That record is left at the last
// monomial, which WalkFollowsDefinition inspects afterwards, so no other initvecdesc may come
// between. The description keeps the pointer to the lengths, so the caller's list must outlive its
// use.
std::vector<varlist> walk(const lengthlist& lengths, int32_t d) {
    initvecdesc(lengths.size(), lengths.data());
    std::vector<varlist> out;
    monom* m = &vecdesc.redmonom;
    // A false return means that there is no monomial of this degree, as with d > 0 and no
    // variables; the walk is then empty.
    if (!initmonom(m, d, vecdesc.insz)) return out;
    // The first monomial is already in the record, so it is stored before the first step. Degree 0
    // has just the constant, and the test on d keeps nextredmonom from being called for it.
    do {
        out.push_back(varlist(m->vars, m->vars + m->deg));
    } while (d > 0 && nextredmonom());
    return out;
}

// Every length list of up to four entries from 0..3: empty entries first,
// last and between, single-variable sub-vectors, one sub-vector.
std::vector<lengthlist> smalldivisions() {
    std::vector<lengthlist> out = {{}};
    for (size_t entries = 1; entries <= 4; ++entries) {
        lengthlist l(entries, 0);
        for (;;) {
            out.push_back(l);
            // Counts up like an odometer with digits 0..3 and entry 0 running fastest: entries at
            // 3 wrap to 0 and the next one goes up. When all of them wrap, k reaches entries and
            // this size is finished. With the empty list this makes 1 + 4 + 16 + 64 + 256 = 341
            // divisions.
            size_t k = 0;
            while (k < entries && l[k] == 3) l[k++] = 0;
            if (k == entries) break;
            ++l[k];
        }
    }
    return out;
}

// A few wider ones, drawn with a fixed seed.
std::vector<lengthlist> widedivisions() {
    std::mt19937 rng(20240611);
    std::vector<lengthlist> out;
    for (int t = 0; t < 20; ++t) {
        lengthlist l(1 + rng() % 6);
        // Lengths lie between -1 and 4, so negative entries are covered along with empty ones.
        for (int32_t& x : l) x = static_cast<int32_t>(rng() % 5) - (rng() % 4 == 0 ? 1 : 0);
        out.push_back(l);
    }
    return out;
}

// Consecutive values make each position recognizable after a conversion; a start other than 0
// keeps real data apart from zeros or from a second array.
std::vector<double> iota(size_t count, double from = 0) {
    std::vector<double> v(count);
    for (size_t k = 0; k < count; ++k) v[k] = from + k;
    return v;
}

class LayoutTest : public ThTest {};

TEST_F(LayoutTest, DescriptionFields) {
    lengthlist l = {2, 1};
    EXPECT_EQ(initvecdesc(2, l.data()), 3);
    EXPECT_EQ(vecdesc.numsv, 2);
    EXPECT_EQ(vecdesc.svlth, l.data());
    EXPECT_EQ(vecdesc.insz, 3);
    // subvec has one entry more than there are variables. The extra one holds the number of
    // sub-vectors, here 2, so it differs from the sub-vector of every real variable.
    EXPECT_EQ(varlist(vecdesc.subvec, vecdesc.subvec + 4), (varlist{0, 0, 1, 2}));
    // Both start arrays are indexed by variable: x0 and x1 lie in the sub-vector that begins at 0
    // and is followed by variable 2, and x2 lies in the one that begins at 2 and ends before 3.
    EXPECT_EQ(varlist(vecdesc.currsvstart, vecdesc.currsvstart + 3), (varlist{0, 0, 2}));
    EXPECT_EQ(varlist(vecdesc.nextsvstart, vecdesc.nextsvstart + 3), (varlist{2, 2, 3}));

    l = {2, 0, 1};
    EXPECT_EQ(initvecdesc(3, l.data()), 3);
    EXPECT_EQ(varlist(vecdesc.subvec, vecdesc.subvec + 4), (varlist{0, 0, 2, 3}));
    EXPECT_EQ(varlist(vecdesc.nextsvstart, vecdesc.nextsvstart + 3), (varlist{2, 2, 3}));

    // Zero and negative lengths add no variables but keep their numbers, so the first variable
    // belongs to sub-vector 2.
    l = {0, -2, 2, 1};
    EXPECT_EQ(initvecdesc(4, l.data()), 3);
    EXPECT_EQ(varlist(vecdesc.subvec, vecdesc.subvec + 4), (varlist{2, 2, 3, 4}));
    EXPECT_EQ(varlist(vecdesc.currsvstart, vecdesc.currsvstart + 3), (varlist{0, 0, 2}));

    EXPECT_EQ(initvecdesc(0, nullptr), 0);
    EXPECT_EQ(vecdesc.insz, 0);
    EXPECT_EQ(vecdesc.subvec[0], 0);
    // A negative number of sub-vectors gives no variables, and the closing entry of subvec holds
    // the count just as it was passed.
    EXPECT_EQ(initvecdesc(-3, nullptr), 0);
    EXPECT_EQ(vecdesc.subvec[0], -3);
}

// The walk visits exactly the monomials of the definition's order, and the
// step after the last one reports false and leaves the record alone.
TEST_F(LayoutTest, WalkFollowsDefinition) {
    std::vector<lengthlist> divisions = smalldivisions();
    std::vector<lengthlist> wide = widedivisions();
    divisions.insert(divisions.end(), wide.begin(), wide.end());
    for (const lengthlist& l : divisions) {
        // Bounds the lists that have to be sorted: six entries of 4 give 24 variables, which have
        // 2600 monomials of degree 3 but 17550 of degree 4.
        int32_t maxdeg = variablesof(l) > 8 ? 3 : 4;
        for (int32_t d = 0; d <= maxdeg; ++d) {
            std::vector<varlist> got = walk(l, d);
            ASSERT_EQ(got, reducedlists(l, d)) << describe(l) << ", degree " << d;
            if (d == 0 || got.empty()) continue;
            varlist last(vecdesc.redmonom.vars, vecdesc.redmonom.vars + d);
            // The last monomial is a pure power of the last variable, since it has no factor in
            // any earlier sub-vector; for lengths {2, 1} and degree 2 it is {2, 2}.
            EXPECT_EQ(last, varlist(d, vecdesc.insz - 1)) << describe(l) << ", degree " << d;
            EXPECT_FALSE(nextredmonom());
            EXPECT_EQ(varlist(vecdesc.redmonom.vars, vecdesc.redmonom.vars + d), last);
        }
    }
}

TEST_F(LayoutTest, HandComputedOrders) {
    lengthlist l = {2, 1};
    // Pins the model to an order worked out by hand, so that the model and the routines cannot
    // agree on a wrong one unnoticed.
    EXPECT_EQ(reducedtolex(l, 2), (varlist{0, 1, 3, 2, 4, 5}));  // the reference itself
    struct {
        lengthlist lengths;
        int32_t d0, d1;
        varlist lexcolumns;
    } cases[] = {
        {{2, 1}, 0, 2, {0, 1, 2, 3, 4, 5, 7, 6, 8, 9}},
        {{2, 1}, 3, 3, {0, 1, 3, 6, 2, 4, 7, 5, 8, 9}},
        {{2, 1, 2}, 2, 2, {0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {{2, 0, 1}, 2, 2, {0, 1, 3, 2, 4, 5}},
        {{0, 2, 1}, 2, 2, {0, 1, 3, 2, 4, 5}},
        {{2, 1, 0}, 2, 2, {0, 1, 3, 2, 4, 5}},
        {{3}, 0, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {{1, 1, 1}, 2, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const auto& c : cases) {
        initvecdesc(c.lengths.size(), c.lengths.data());
        size_t count = c.lexcolumns.size();
        // Since src[k] is k, the converted array reads directly as the list of lex columns.
        std::vector<double> src = iota(count), dst(count, NAN);
        double* p = dst.data();
        lex2red(src.data(), c.d0, c.d1, 1, &p);
        EXPECT_EQ(p, dst.data());
        EXPECT_EQ(dst, std::vector<double>(c.lexcolumns.begin(), c.lexcolumns.end()))
            << describe(c.lengths) << ", degrees " << c.d0 << ".." << c.d1;
    }
}

TEST_F(LayoutTest, ConversionWithTwoRows) {
    lengthlist l = {2, 1};
    initvecdesc(2, l.data());
    std::vector<double> src = iota(20), red(20, NAN), lex(20, NAN);
    double* p = red.data();
    lex2red(src.data(), 0, 2, 2, &p);
    // Each monomial owns two neighbouring doubles that move as a pair: columns 6 and 7 change
    // places, so 14, 15 come before 12, 13.
    EXPECT_EQ(red, (std::vector<double>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                        10, 11, 14, 15, 12, 13, 16, 17, 18, 19}));
    p = lex.data();
    red2lex(red.data(), 0, 2, 2, &p);
    EXPECT_EQ(lex, src);
}

// Both directions against the reference permutation, for every division,
// degree range and row count; supplied destinations start as NaN, so a
// position left unwritten shows.
TEST_F(LayoutTest, ConversionsAgainstReference) {
    std::vector<lengthlist> divisions = smalldivisions();
    std::vector<lengthlist> wide = widedivisions();
    divisions.insert(divisions.end(), wide.begin(), wide.end());
    std::mt19937 rng(7);
    for (const lengthlist& l : divisions) {
        int32_t maxdeg = variablesof(l) > 8 ? 3 : 4;
        for (int32_t d0 = 0; d0 <= maxdeg; ++d0) {
            for (int32_t d1 = d0; d1 <= maxdeg; ++d1) {
                std::vector<int32_t> map = columnmap(l, d0, d1);
                int32_t b = 1 + rng() % 3;
                size_t count = map.size() * b;
                // NaN is unequal to everything, itself included, so one position left unwritten
                // makes the vector comparison fail.
                std::vector<double> lex = iota(count, 1), red(count, NAN), back(count, NAN);
                initvecdesc(l.size(), l.data());
                double* p = red.data();
                lex2red(lex.data(), d0, d1, b, &p);
                std::vector<double> expected(count);
                for (size_t k = 0; k < map.size(); ++k)
                    for (int32_t r = 0; r < b; ++r) expected[b * k + r] = lex[b * map[k] + r];
                ASSERT_EQ(red, expected)
                    << describe(l) << ", degrees " << d0 << ".." << d1 << ", b = " << b;
                initvecdesc(l.size(), l.data());
                p = back.data();
                red2lex(red.data(), d0, d1, b, &p);
                // red has just been matched with the reference, so a failure here points to
                // red2lex alone.
                ASSERT_EQ(back, lex)
                    << describe(l) << ", degrees " << d0 << ".." << d1 << ", b = " << b;
            }
        }
    }
}

TEST_F(LayoutTest, IdentityForOneSubvectorOrSingletons) {
    // With one non-empty sub-vector the definition is plain lex order. With single variables, the
    // higher degree in the first differing part is the larger exponent of the first differing
    // variable, which is lex order again.
    for (const lengthlist& l : {lengthlist{4}, lengthlist{1, 1, 1, 1}, lengthlist{0, 4, 0}}) {
        initvecdesc(l.size(), l.data());
        size_t count = ntrmsum(4, 0, 4);
        std::vector<double> src = iota(count), dst(count, NAN);
        double* p = dst.data();
        lex2red(src.data(), 0, 4, 1, &p);
        EXPECT_EQ(dst, src) << describe(l);
        red2lex(src.data(), 0, 4, 1, &p);
        EXPECT_EQ(dst, src) << describe(l);
    }
}

// The orders agree exactly where reducedorderislex says so, against the
// column map from the definition, for every division and degree range.
TEST_F(LayoutTest, ReducedOrderIsLexExactlyWhereTheMapIsTheIdentity) {
    std::vector<lengthlist> divisions = smalldivisions();
    std::vector<lengthlist> wide = widedivisions();
    divisions.insert(divisions.end(), wide.begin(), wide.end());
    // Only the last non-empty sub-vector has several variables here. Its degree is fixed once the
    // earlier exponents agree, so the order stays lex.
    divisions.push_back({1, 1, 0, 3});
    divisions.push_back({0, 2, 0});
    for (const lengthlist& l : divisions) {
        int32_t maxdeg = variablesof(l) > 8 ? 3 : 4;
        for (int32_t d0 = 0; d0 <= maxdeg; ++d0)
            for (int32_t d1 = d0; d1 <= maxdeg; ++d1) {
                std::vector<int32_t> map = columnmap(l, d0, d1);
                bool identity = true;
                for (size_t k = 0; k < map.size(); ++k) identity = identity && map[k] == (int32_t)k;
                // Only the upper degree is passed. A sub-vector of two or more variables with
                // another variable after it changes the order of every degree from 2 up, so if any
                // block of the range is reordered, the block of d1 is too.
                EXPECT_EQ(reducedorderislex((int32_t)l.size(), l.data(), d1), identity)
                    << describe(l) << ", degrees " << d0 << ".." << d1;
            }
    }
}

TEST_F(LayoutTest, DescriptionWithoutVariables) {
    for (const lengthlist& l : {lengthlist{}, lengthlist{0}, lengthlist{0, -1}}) {
        initvecdesc(l.size(), l.data());
        std::vector<double> src = {5, 6}, dst = {NAN, NAN};
        double* p = dst.data();
        // Without variables the constant is the only monomial, so degrees 0..2 hold one column,
        // here of two rows.
        lex2red(src.data(), 0, 2, 2, &p);
        EXPECT_EQ(dst, src) << describe(l);
        dst = {NAN, NAN};
        red2lex(src.data(), 1, 2, 2, &p);  // no monomial: nothing to copy
        EXPECT_TRUE(std::isnan(dst[0]) && std::isnan(dst[1]));
    }
}

// A null destination is replaced by a zero-filled block of
// b * ntrmsum(insz, d0, d1) doubles, also when that is 0 doubles.
TEST_F(LayoutTest, AllocatesNullDestination) {
    lengthlist l = {2, 1};
    std::vector<double> src = iota(30);
    struct {
        int32_t d0, d1, b;
        size_t doubles;
    } cases[] = {{0, 2, 3, 30}, {1, 2, 1, 9}, {2, 1, 2, 0}, {0, 2, 0, 0}};
    for (const auto& c : cases) {
        for (int twin = 0; twin < 4; ++twin) {
            double* re = nullptr;
            double* im = nullptr;
            thresult r = thrun([&] {
                initvecdesc(2, l.data());
                switch (twin) {
                    case 0:
                        lex2red(src.data(), c.d0, c.d1, c.b, &re);
                        break;
                    case 1:
                        red2lex(src.data(), c.d0, c.d1, c.b, &re);
                        break;
                    case 2:
                        lex2redcomplex(src.data(), src.data(), c.d0, c.d1, c.b, &re, &im);
                        break;
                    default:
                        red2lexcomplex(src.data(), src.data(), c.d0, c.d1, c.b, &re, &im);
                }
                // A failing ASSERT returns from the lambda only, so the checks after thrun still
                // run.
                ASSERT_NE(re, nullptr);
                if (twin >= 2) {
                    ASSERT_NE(im, nullptr);
                    // Holds for the cases of 0 doubles as well: both parts need a pointer of their
                    // own that is not null.
                    ASSERT_NE(im, re);
                }
            });
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_TRUE(r.faults.empty());
            size_t parts = twin >= 2 ? 2 : 1;
            EXPECT_EQ(r.callocs, parts) << "degrees " << c.d0 << ".." << c.d1 << ", b " << c.b;
            EXPECT_EQ(r.peakbytes, parts * c.doubles * sizeof(double))
                << "degrees " << c.d0 << ".." << c.d1 << ", b " << c.b << ", routine " << twin;
        }
    }
}

TEST_F(LayoutTest, AllocatedDestinationHoldsTheConversion) {
    lengthlist l = {1, 2};
    std::vector<int32_t> map = columnmap(l, 1, 3);
    std::vector<double> src = iota(map.size(), 10);
    runok([&] {
        initvecdesc(2, l.data());
        double* red = nullptr;
        lex2red(src.data(), 1, 3, 1, &red);
        // The arrays belong to the host call, so they are compared inside the lambda and not after
        // it.
        for (size_t k = 0; k < map.size(); ++k) EXPECT_EQ(red[k], src[map[k]]) << k;
        double* lex = nullptr;
        red2lex(red, 1, 3, 1, &lex);
        EXPECT_EQ(std::vector<double>(lex, lex + src.size()), src);
    });
}

// The complex twins put both parts where the real routines put the real one.
TEST_F(LayoutTest, ComplexTwins) {
    lengthlist l = {2, 0, 2};
    int32_t d0 = 1, d1 = 3, b = 2;
    initvecdesc(3, l.data());
    size_t count = b * ntrmsum(4, d0, d1);
    // The real parts run from 0 to 67 and the imaginary ones start at 1000, so a value that lands
    // in the wrong part is recognized.
    std::vector<double> re = iota(count), im = iota(count, 1000);
    std::vector<double> expre(count), expim(count);
    double* p = expre.data();
    lex2red(re.data(), d0, d1, b, &p);
    p = expim.data();
    lex2red(im.data(), d0, d1, b, &p);

    std::vector<double> redre(count, NAN), redim(count, NAN);
    double* pr = redre.data();
    double* pi = redim.data();
    lex2redcomplex(re.data(), im.data(), d0, d1, b, &pr, &pi);
    EXPECT_EQ(redre, expre);
    EXPECT_EQ(redim, expim);

    std::vector<double> backre(count, NAN), backim(count, NAN);
    pr = backre.data();
    pi = backim.data();
    red2lexcomplex(redre.data(), redim.data(), d0, d1, b, &pr, &pi);
    EXPECT_EQ(backre, re);
    EXPECT_EQ(backim, im);

    runok([&] {
        initvecdesc(3, l.data());
        double* ar = nullptr;
        double* ai = nullptr;
        red2lexcomplex(redre.data(), redim.data(), d0, d1, b, &ar, &ai);
        EXPECT_EQ(std::vector<double>(ar, ar + count), re);
        EXPECT_EQ(std::vector<double>(ai, ai + count), im);
    });
}

}  // namespace
