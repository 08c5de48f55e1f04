// Lex-order walks over all monomials of one degree and over masked subsets,
// checked against the monomials enumerated from their exponent vectors.
#include <algorithm>
#include <cstdint>
#include <vector>
#include "counting.h"
#include "monomial.h"
#include "polyref.h"
#include "thgtest.h"

namespace {

// Checks the monomial walks, the lex index and the printing against lists built separately from
// exponent vectors. Two walkers drive an init function followed by repeated next calls on a single
// record that is changed in place, and copy each state into a Step before advancing. The tests
// then compare those recorded steps with the sorted reference lists, with hand-written lists, or,
// for masked walks, with the full walk after filtering. A variable list holds one entry per
// factor, so x0 squared times x2 is {0, 0, 2}.
typedef std::vector<int32_t> varlist;

// Every exponent vector of degree d in n variables, written as its
// non-decreasing variable list; sorted, since comparing such lists
// element by element is the lex order.
std::vector<varlist> lexmonomials(int32_t n, int32_t d) {
    std::vector<varlist> out;
    for (const expvec& e : lexexponents(n, d)) {
        varlist l;
        // Each variable is repeated as often as its exponent, in rising order, so the list comes
        // out non-decreasing: exponents (1, 0, 2) become {0, 2, 2}.
        for (int32_t v = 0; v < n; ++v) l.insert(l.end(), e[v], v);
        out.push_back(l);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Copies just the first deg entries, since those beyond the degree are not part of the monomial.
// The copy is needed because the next step overwrites the record.
varlist listof(const monom& m) {
    return varlist(m.vars, m.vars + m.deg);
}

// One visited monomial. index is the value the walk maintained, while lex is recomputed from the
// list, so the two can be compared. changed belongs to the step that led here; it is -1 for a
// walk's first monomial and throughout subset walks, whose next function reports no position.
struct Step {
    varlist vars;
    int32_t index;
    int32_t lex;
    int32_t changed;
};

std::vector<Step> fullwalk(int32_t n, int32_t d) {
    std::vector<Step> steps;
    monom m;
    int32_t changed = -1;
    bool more = initmonom(&m, d, n);
    // A failed init skips the loop, so a degree without monomials gives an empty result. Recording
    // comes before advancing, which keeps the first monomial and pairs each one with the changed
    // value of the step that reached it.
    while (more) {
        steps.push_back({listof(m), m.index, lexindex(&m), changed});
        more = nextmonom(&m, &changed);
    }
    return steps;
}

std::vector<Step> subwalk(int32_t n, int32_t d, const std::vector<uint8_t>& mask) {
    std::vector<Step> steps;
    monom m;
    bool more = initsubmonom(&m, d, n, mask.data());
    while (more) {
        steps.push_back({listof(m), m.index, lexindex(&m), -1});
        more = nextsubmonom(&m, mask.data());
    }
    return steps;
}

// Both lists must have the same length and differ somewhere, because the loop has no bound.
// Consecutive monomials of one degree meet this: {0, 2} and {1, 1} give 0.
int32_t firstdifference(const varlist& a, const varlist& b) {
    int32_t i = 0;
    while (a[i] == b[i]) ++i;
    return i;
}

}  // namespace

TEST(Monomial, FullWalkVisitsEveryMonomialInLexOrder) {
    struct Size {
        int32_t n, d;
    };
    std::vector<Size> sizes = {{60, 2}, {3, 49}, {2, MONOM_MAXDEG}, {51, 1}};
    // The small sizes include n = 0, where degree 0 has one monomial, the empty list, and higher
    // degrees have none.
    for (int32_t n = 0; n <= 6; ++n)
        for (int32_t d = 0; d <= 6; ++d) sizes.push_back({n, d});
    runok([&] {
        for (const Size& s : sizes) {
            std::vector<varlist> want = lexmonomials(s.n, s.d);
            std::vector<Step> got = fullwalk(s.n, s.d);
            // Must stop on a mismatch, as the loop below indexes want by positions of got.
            ASSERT_EQ(got.size(), want.size()) << "n=" << s.n << " d=" << s.d;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].vars, want[i]) << "n=" << s.n << " d=" << s.d << " at " << i;
                EXPECT_EQ(got[i].index, (int32_t)i) << "n=" << s.n << " d=" << s.d;
                EXPECT_EQ(got[i].lex, (int32_t)i) << "n=" << s.n << " d=" << s.d;
                if (i > 0) {
                    EXPECT_EQ(got[i].changed, firstdifference(want[i - 1], want[i]))
                        << "n=" << s.n << " d=" << s.d << " at " << i;
                }
            }
        }
    });
}

TEST(Monomial, WorkedWalks) {
    runok([] {
        std::vector<Step> w = fullwalk(3, 2);
        std::vector<varlist> lists = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
        // Entry i - 1 describes the step into monomial i. The third entry is 0 because {0, 2} to
        // {1, 1} already differs in the first place.
        std::vector<int32_t> changed = {1, 1, 0, 1, 0};
        ASSERT_EQ(w.size(), lists.size());
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_EQ(w[i].vars, lists[i]);
            EXPECT_EQ(w[i].index, (int32_t)i);
            if (i > 0) {
                EXPECT_EQ(w[i].changed, changed[i - 1]) << "step " << i;
            }
        }

        std::vector<Step> w2 = fullwalk(2, 3);
        std::vector<varlist> lists2 = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}};
        ASSERT_EQ(w2.size(), lists2.size());
        for (size_t i = 0; i < w2.size(); ++i) EXPECT_EQ(w2[i].vars, lists2[i]);
    });
}

TEST(Monomial, WalkEnds) {
    runok([] {
        monom m;
        // Degree 0 has exactly one monomial, the constant, even without variables, so init
        // succeeds and the first step ends the walk.
        ASSERT_TRUE(initmonom(&m, 0, 3));
        EXPECT_EQ(m.deg, 0);
        EXPECT_EQ(m.nvars, 3);
        EXPECT_EQ(m.index, 0);
        EXPECT_FALSE(nextmonom(&m, nullptr));

        ASSERT_TRUE(initmonom(&m, 0, 0));
        EXPECT_EQ(m.deg, 0);
        EXPECT_EQ(m.index, 0);
        EXPECT_FALSE(nextmonom(&m, nullptr));

        // Marker values show that a failed init leaves these fields as they were; degree 2 in no
        // variables has no monomial.
        m.deg = 7;
        m.nvars = 8;
        m.index = 9;
        EXPECT_FALSE(initmonom(&m, 2, 0));
        EXPECT_EQ(m.deg, 7);
        EXPECT_EQ(m.nvars, 8);
        EXPECT_EQ(m.index, 9);

        ASSERT_TRUE(initmonom(&m, 4, 1));
        EXPECT_FALSE(nextmonom(&m, nullptr));

        // A false step leaves the record on the last monomial.
        ASSERT_TRUE(initmonom(&m, 2, 3));
        while (nextmonom(&m, nullptr)) {
        }
        int32_t changed = -5;
        // Steps once more after the walk has already ended: the list, the index 5 (the last of
        // six) and the caller's changed value must all stay put.
        EXPECT_FALSE(nextmonom(&m, &changed));
        EXPECT_EQ(listof(m), (varlist{2, 2}));
        EXPECT_EQ(m.index, 5);
        EXPECT_EQ(changed, -5);
    });
}

TEST(Monomial, LexindexReadsTheListOnly) {
    runok([] {
        monom m;
        m.nvars = 3;
        m.deg = 2;
        m.vars[0] = 1;
        m.vars[1] = 2;
        // A deliberately wrong index: the result 4 must come from the list {1, 2}, which follows
        // 00, 01, 02 and 11, and the stored field must not be written.
        m.index = -3;
        EXPECT_EQ(lexindex(&m), 4);
        EXPECT_EQ(m.index, -3);
        m.deg = 0;
        EXPECT_EQ(lexindex(&m), 0);
    });
}

// Every mask over n <= 5 variables: the subset walk is the full walk with the
// monomials that use an unmasked variable left out, full-walk indexes kept.
TEST(Monomial, SubsetWalkIsTheFilteredFullWalk) {
    runok([] {
        for (int32_t n = 0; n <= 5; ++n)
            for (int32_t d = 0; d <= 4; ++d)
                for (uint32_t bits = 0; bits < (1u << n); ++bits) {
                    std::vector<uint8_t> mask(n + 1, 0);  // one spare byte for n = 0
                    // Selected variables get 0xff here and 1 in other tests, so a nonzero byte of
                    // either value has to count as selected.
                    for (int32_t v = 0; v < n; ++v) mask[v] = (bits >> v) & 1 ? 0xff : 0;
                    std::vector<Step> want;
                    for (const Step& s : fullwalk(n, d)) {
                        // An empty list passes this test, so the degree 0 monomial is expected
                        // under every mask, even one that selects nothing.
                        bool inside = std::all_of(s.vars.begin(), s.vars.end(),
                                                  [&](int32_t v) { return mask[v] != 0; });
                        if (inside) want.push_back(s);
                    }
                    std::vector<Step> got = subwalk(n, d, mask);
                    ASSERT_EQ(got.size(), want.size())
                        << "n=" << n << " d=" << d << " mask=" << bits;
                    for (size_t i = 0; i < got.size(); ++i) {
                        EXPECT_EQ(got[i].vars, want[i].vars)
                            << "n=" << n << " d=" << d << " mask=" << bits << " at " << i;
                        EXPECT_EQ(got[i].index, want[i].index)
                            << "n=" << n << " d=" << d << " mask=" << bits << " at " << i;
                        EXPECT_EQ(got[i].lex, got[i].index);
                    }
                }
    });
}

TEST(Monomial, SubsetWorkedWalks) {
    runok([] {
        std::vector<uint8_t> mask = {0, 1, 1};
        std::vector<Step> w = subwalk(3, 1, mask);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0].vars, varlist{1});
        EXPECT_EQ(w[0].index, 1);
        EXPECT_EQ(w[1].vars, varlist{2});
        EXPECT_EQ(w[1].index, 2);

        // Leaving out x1 keeps x0x0, x0x2 and x2x2, whose full-walk indexes 0, 2 and 5 have gaps
        // the walk must jump over.
        std::vector<uint8_t> ends = {1, 0, 1};
        std::vector<Step> w2 = subwalk(3, 2, ends);
        ASSERT_EQ(w2.size(), 3u);
        EXPECT_EQ(w2[0].index, 0);
        EXPECT_EQ(w2[1].vars, (varlist{0, 2}));
        EXPECT_EQ(w2[1].index, 2);
        EXPECT_EQ(w2[2].index, 5);

        std::vector<uint8_t> none = {0, 0, 0};
        monom m;
        ASSERT_TRUE(initsubmonom(&m, 0, 3, none.data()));
        EXPECT_EQ(m.deg, 0);
        EXPECT_EQ(m.nvars, 3);
        EXPECT_EQ(m.index, 0);
        EXPECT_FALSE(nextsubmonom(&m, none.data()));
        EXPECT_FALSE(initsubmonom(&m, 1, 3, none.data()));
        EXPECT_FALSE(initsubmonom(&m, 3, 3, none.data()));
    });
}

// Beyond the count cache the index updates go through the product formula.
TEST(Monomial, SubsetWalkBeyondTheCache) {
    runok([] {
        const int32_t n = 60;
        std::vector<uint8_t> mask(n, 0);
        for (int32_t v : {3, 17, 50, 59}) mask[v] = 1;
        std::vector<Step> w = subwalk(n, 3, mask);
        EXPECT_EQ(w.size(), 20u);  // C(4 + 3 - 1, 3)
        for (const Step& s : w) EXPECT_EQ(s.index, s.lex);
        EXPECT_EQ(w.back().vars, (varlist{59, 59, 59}));
        // The largest selected variable is also the last of all 60, so the subset walk ends on the
        // full walk's last monomial, at C(62, 3) - 1 = 37819.
        EXPECT_EQ(w.back().index, ntrm(n, 3) - 1);
    });
}

TEST(Monomial, Printmonom) {
    monom m;
    m.deg = 3;
    m.nvars = 3;
    m.vars[0] = 0;
    m.vars[1] = 0;
    m.vars[2] = 2;
    thresult r = thrun([&] { printmonom(&m); });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.printed, "x0 x0 x2 \n");

    m.deg = 0;
    r = thrun([&] { printmonom(&m); });
    EXPECT_EQ(r.printed, "\n");

    // Variable numbers are printed in full and not checked against nvars, which is still 3 here.
    m.deg = 2;
    m.vars[0] = 41;
    m.vars[1] = 1234567;
    r = thrun([&] { printmonom(&m); });
    EXPECT_EQ(r.printed, "x41 x1234567 \n");
}
