// The sub-vector description, the in-place reduced-order step, and the
// column permutations between reduced order and lex order.
#include "layout.h"
#include "counting.h"
#include "hostapi.h"

vecdescription vecdesc;

int32_t initvecdesc(int32_t numsv, const int32_t* svlth) {
    vecdesc.numsv = numsv;
    vecdesc.svlth = svlth;
    vecdesc.insz = 0;
    if (numsv <= 0) {
        vecdesc.subvec[0] = numsv;
        return 0;
    }
    int32_t start = 0;
    for (int32_t s = 0; s < numsv; ++s) {
        int32_t length = svlth[s];
        for (int32_t v = start; v < start + length; ++v) {
            vecdesc.subvec[v] = s;
            vecdesc.currsvstart[v] = start;
            vecdesc.nextsvstart[v] = start + length;
        }
        if (length > 0) start += length;
    }
    vecdesc.insz = start;
    vecdesc.subvec[start] = numsv;
    return start;
}

static void setvars(int32_t* t, int32_t from, int32_t to, int32_t v) {
    for (int32_t i = from; i < to; ++i) t[i] = v;
}

static bool samesubvec(int32_t a, int32_t b) {
    return vecdesc.subvec[a] == vecdesc.subvec[b];
}

// Last position before `before` whose entry differs from c = t[before]; -1
// when the run of c reaches position 0. The list is non-decreasing, so the
// entries after that position, up to `before`, are all c.
static int32_t runstart(const int32_t* t, int32_t before, int32_t c) {
    int32_t j = before - 1;
    while (j >= 0 && t[j] == c) --j;
    return j;
}

// The reduced-order successor of the list t[0..deg-1], in place. With the
// parts S1..Sk, the order is: S1's part by falling degree, then lex; for
// each, the rest in reduced order. So the last part advances by its lex step
// or by handing one unit of degree to the next non-empty sub-vector; once
// the part in the last sub-vector is exhausted, the part before it advances
// likewise and everything after restarts at its first monomial (the first
// variable after that part's sub-vector, to the remaining degree).
// *changed receives a position such that t[0..*changed-1] did not change.
static bool redstep(int32_t* t, int32_t deg, int32_t* changed) {
    const int32_t insz = vecdesc.insz;
    const int32_t last = deg - 1;
    const int32_t c = t[last];
    if (samesubvec(c + 1, c)) {
        t[last] = c + 1;
        *changed = last;
        return true;
    }
    int32_t j = runstart(t, last, c);
    if (j >= 0 && samesubvec(t[j], c)) {
        setvars(t, j, deg, t[j] + 1);
        *changed = j;
        return true;
    }
    const int32_t run = j + 1;  // t[run..last] == c, the last variable of its sub-vector
    const int32_t after = vecdesc.nextsvstart[c];
    if (after < insz) {
        setvars(t, run, last, vecdesc.currsvstart[c]);
        t[last] = after;
        *changed = run;
        return true;
    }
    if (run == 0) return false;
    const int32_t prev = run - 1;
    const int32_t cp = t[prev];
    const int32_t afterp = vecdesc.nextsvstart[cp];
    if (samesubvec(cp + 1, cp)) {
        t[prev] = cp + 1;
        setvars(t, run, deg, afterp);
        *changed = prev;
        return true;
    }
    int32_t jp = runstart(t, prev, cp);
    if (jp >= 0 && samesubvec(t[jp], cp)) {
        setvars(t, jp, prev + 1, t[jp] + 1);
        setvars(t, run, deg, afterp);
        *changed = jp;
        return true;
    }
    setvars(t, jp + 1, prev, vecdesc.currsvstart[cp]);
    setvars(t, prev, deg, afterp);
    *changed = jp + 1;
    return true;
}

bool reducedorderislex(int32_t numsv, const int32_t* svlth, int32_t d1) {
    if (d1 <= 1) return true;
    int32_t last = numsv - 1;
    while (last >= 0 && svlth[last] <= 0) --last;
    for (int32_t s = 0; s < last; ++s)
        if (svlth[s] > 1) return false;
    return true;
}

bool nextredmonom() {
    int32_t changed;
    return redstep(vecdesc.redmonom.vars, vecdesc.redmonom.deg, &changed);
}

// The lex index of a list v of degree d in n variables is
// ntrm(n, d) - 1 - sum over i of ntrm(n - v[i] - 1, d - i). The terms are
// looked up once per conversion, and the walk keeps the partial sums
// later[i] = sum over positions before i, so that a step that leaves a
// prefix unchanged recomputes only the terms after it.
//
// Runs: let a..n-1 be the last sub-vector that holds variables. With the
// parts before it fixed, the reduced order takes the part in it, of degree
// k, through its lex order, from a^k to (n-1)^k; its terms sum to
// ntrm(n - a, k) - 1 minus the part's lex index among the monomials of
// degree k in a..n-1, so the whole list's lex index grows by exactly 1 per
// monomial. Such a run of ntrm(n - a, k) monomials is one contiguous block
// of columns on both sides: the walk visits its first monomial only, copies
// the block, and moves the part to (n-1)^k, the run's last monomial, before
// it steps.
struct walktables {
    int32_t terms[MONOM_MAXDEG + 1][VECDESC_MAXVARS];  // [r][v]: ntrm(n - v - 1, r)
    int32_t runlength[MONOM_MAXDEG + 1];               // [k]: ntrm(n - a, k)
    int32_t lastfirst;                                 // a
};

static void fillwalktables(walktables* w, int32_t maxdeg) {
    const int32_t n = vecdesc.insz;
    w->lastfirst = n > 0 ? vecdesc.currsvstart[n - 1] : 0;
    for (int32_t r = 0; r <= maxdeg; ++r) {
        w->runlength[r] = ntrm(n - w->lastfirst, r);
        if (r == 0) continue;
        for (int32_t v = 0; v < n; ++v) w->terms[r][v] = ntrm(n - v - 1, r);
    }
}

struct lexcursor {
    int64_t later[MONOM_MAXDEG + 1];
    int64_t last;  // ntrm(n, d) - 1
};

static int64_t lexcursorindex(lexcursor* cur, const walktables* w, const int32_t* t, int32_t d,
                              int32_t from) {
    int64_t sum = cur->later[from];
    for (int32_t i = from; i < d; ++i) {
        sum += w->terms[d - i][t[i]];
        cur->later[i + 1] = sum;
    }
    return cur->last - sum;
}

// Degree of the part a^k that ends the list; 0 when the list does not end
// in a (then the monomial is a run of its own).
static int32_t trailingrun(const int32_t* t, int32_t d, int32_t a) {
    int32_t k = 0;
    while (k < d && t[d - 1 - k] == a) ++k;
    return k;
}

// One conversion for PARTS (1: real, 2: real and imaginary) arrays of equal
// layout. The reduced side is walked in storage order, the lex side by lex
// index inside each degree block.
struct layoutparts {
    const double* src[2];
    double* dst[2];
};

template <int32_t PARTS>
static void copyblock(const layoutparts* p, int64_t from, int64_t to, int64_t count) {
    for (int32_t k = 0; k < PARTS; ++k) {
        const double* s = p->src[k] + from;
        double* t = p->dst[k] + to;
        for (int64_t r = 0; r < count; ++r) t[r] = s[r];
    }
}

template <bool TOREDUCED, int32_t PARTS>
static void convertdegree(const layoutparts* p, const walktables* w, int32_t d, int32_t b,
                          int64_t lexstart, int64_t* redpos) {
    const int32_t n = vecdesc.insz;
    monom* m = &vecdesc.redmonom;
    if (!initmonom(m, d, n)) return;
    int32_t* t = m->vars;
    lexcursor cur;
    cur.later[0] = 0;
    cur.last = (int64_t)ntrm(n, d) - 1;
    int32_t changed = 0;
    int64_t red = *redpos;
    for (;;) {
        int64_t lexpos = lexstart + b * lexcursorindex(&cur, w, t, d, changed);
        int32_t k = trailingrun(t, d, w->lastfirst);
        int64_t count = (int64_t)b * w->runlength[k];
        if (TOREDUCED)
            copyblock<PARTS>(p, lexpos, red, count);
        else
            copyblock<PARTS>(p, red, lexpos, count);
        red += count;
        if (d == 0) break;
        setvars(t, d - k, d, n - 1);
        if (!redstep(t, d, &changed)) break;
        if (changed > d - k) changed = d - k;  // the move to (n-1)^k changed the list from d - k on
    }
    *redpos = red;
}

template <bool TOREDUCED, int32_t PARTS>
static void convert(const layoutparts* p, int32_t d0, int32_t d1, int32_t b) {
    if (d0 > d1) return;
    walktables w;
    fillwalktables(&w, d1);
    int64_t lexstart = 0, redpos = 0;
    for (int32_t d = d0; d <= d1; ++d) {
        convertdegree<TOREDUCED, PARTS>(p, &w, d, b, lexstart, &redpos);
        lexstart += (int64_t)b * ntrm(vecdesc.insz, d);
    }
}

static double* allocatecolumns(int32_t d0, int32_t d1, int32_t b) {
    int64_t doubles = (int64_t)b * ntrmsum(vecdesc.insz, d0, d1);
    return static_cast<double*>(mxCalloc(static_cast<size_t>(doubles), sizeof(double)));
}

template <bool TOREDUCED>
static void convertreal(const double* src, int32_t d0, int32_t d1, int32_t b, double** dst) {
    if (*dst == nullptr) *dst = allocatecolumns(d0, d1, b);
    layoutparts p = {{src, nullptr}, {*dst, nullptr}};
    convert<TOREDUCED, 1>(&p, d0, d1, b);
}

template <bool TOREDUCED>
static void convertcomplex(const double* src_re, const double* src_im, int32_t d0, int32_t d1,
                           int32_t b, double** dst_re, double** dst_im) {
    if (*dst_re == nullptr) {
        *dst_re = allocatecolumns(d0, d1, b);
        *dst_im = allocatecolumns(d0, d1, b);
    }
    layoutparts p = {{src_re, src_im}, {*dst_re, *dst_im}};
    convert<TOREDUCED, 2>(&p, d0, d1, b);
}

void lex2red(const double* src, int32_t d0, int32_t d1, int32_t b, double** dst) {
    convertreal<true>(src, d0, d1, b, dst);
}

void red2lex(const double* src, int32_t d0, int32_t d1, int32_t b, double** dst) {
    convertreal<false>(src, d0, d1, b, dst);
}

void lex2redcomplex(const double* src_re, const double* src_im, int32_t d0, int32_t d1, int32_t b,
                    double** dst_re, double** dst_im) {
    convertcomplex<true>(src_re, src_im, d0, d1, b, dst_re, dst_im);
}

void red2lexcomplex(const double* src_re, const double* src_im, int32_t d0, int32_t d1, int32_t b,
                    double** dst_re, double** dst_im) {
    convertcomplex<false>(src_re, src_im, d0, d1, b, dst_re, dst_im);
}
