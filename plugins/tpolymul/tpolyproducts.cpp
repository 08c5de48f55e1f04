#include "tpolyproducts.h"
#include <cstdlib>
#include <cstring>
#include "counting.h"
#include "hostapi.h"

namespace {

// Monomials of degree d in n variables; the empty variable list has the
// constant alone.
int32_t count(int32_t n, int32_t d) {
    if (n == 0) return d == 0 ? 1 : 0;
    return ntrm(n, d);
}

int32_t countupto(int32_t n, int32_t d) {
    if (d < 0) return 0;
    if (n == 0) return 1;
    return ntrmsum(n, 0, d);
}

// Lex rank of the exponents e of m variables (degree d) among the monomials
// of degree d: those before it have, at the first variable where they
// differ, a larger exponent.
int32_t lexrank(const uint8_t* e, int32_t m, int32_t d) {
    int32_t rank = 0, left = d;
    for (int32_t v = 0; v + 1 < m; ++v) {
        rank += countupto(m - v - 1, left - e[v] - 1);
        left -= e[v];
    }
    return rank;
}

int32_t degreeof(const uint8_t* e, int32_t n) {
    int32_t d = 0;
    for (int32_t v = 0; v < n; ++v) d += e[v];
    return d;
}

// The first column of degree d.
int32_t blockstart(const tpolyorder* o, int32_t d) {
    return countupto(o->nvars, d - 1);
}

// Lex successor among the exponents of one degree in n variables; false at
// the last (all of the degree on the last variable).
bool nextexponents(uint8_t* e, int32_t n) {
    if (n < 2) return false;
    uint8_t last = e[n - 1];
    e[n - 1] = 0;
    int32_t v = n - 2;
    while (v >= 0 && e[v] == 0) --v;
    if (v < 0) {
        e[n - 1] = last;
        return false;
    }
    --e[v];
    e[v + 1] = (uint8_t)(last + 1);
    return true;
}

// The degree blocks (i, j) with i <= j and i + j <= D, in table order, and
// the table entries of one first-factor monomial a of block i.
template <typename Visit>
void fordegreepairs(const tpolyorder* o, Visit&& visit) {
    for (int32_t i = 0; 2 * i <= o->maxdeg; ++i)
        for (int32_t j = i; i + j <= o->maxdeg; ++j) visit(i, j);
}

int32_t rowentries(const tpolyorder* o, int32_t i, int32_t j, int32_t a) {
    return i == j ? count(o->nvars, i) - a : count(o->nvars, j);
}

// Positions of A*B for the monomial a of block i and every B of block j
// that the pair's row holds (from a on when i == j).
void fillpositionrow(const tpolyorder* o, const uint8_t* exps, int32_t i, int32_t j, int32_t a,
                     int32_t* row) {
    const int32_t n = o->nvars;
    const uint8_t* ea = exps + (size_t)(blockstart(o, i) + a) * n;
    const int32_t b0 = i == j ? a : 0, entries = rowentries(o, i, j, a);
    uint8_t e[VECDESC_MAXVARS];
    for (int32_t t = 0; t < entries; ++t) {
        const uint8_t* eb = exps + (size_t)(blockstart(o, j) + b0 + t) * n;
        for (int32_t v = 0; v < n; ++v) e[v] = (uint8_t)(ea[v] + eb[v]);
        row[t] = reducedcolumn(o, e);
    }
}

// Where the rows of positions come from: a whole table, or (table null)
// one row at a time into buffer.
struct positionsource {
    const int32_t* table;
    uint8_t* exps;
    int32_t* buffer;
};

// visit(i, j, a, row, entries) for every row of the pairing, in table order.
template <typename Visit>
void forpositionrows(const tpolyorder* o, const positionsource* src, Visit&& visit) {
    const int32_t* next = src->table;
    fordegreepairs(o, [&](int32_t i, int32_t j) {
        const int32_t acount = count(o->nvars, i);
        for (int32_t a = 0; a < acount; ++a) {
            const int32_t entries = rowentries(o, i, j, a);
            const int32_t* row = next;
            if (next) {
                next += entries;
            } else {
                fillpositionrow(o, src->exps, i, j, a, src->buffer);
                row = src->buffer;
            }
            visit(i, j, a, row, entries);
        }
    });
}

// One operand row: coefficient c at re[c * stride] (and im[...] when complex).
struct rowview {
    const double* re;
    const double* im;
    int32_t stride;
};

// h += f * g over one row of the pairing: f_A g_B + f_B g_A at each
// position, f_A g_A alone at the first entry of a row of a diagonal block.
// FC, GC: whether f, g are complex (h is complex when either is).
template <bool FC, bool GC>
void addrow(rowview f, rowview g, double* hr, double* hi, int32_t hs, int32_t sa, int32_t sb,
            bool diagonal, const int32_t* row, int32_t entries) {
    const int32_t fs = f.stride, gs = g.stride;
    const double far = f.re[(size_t)sa * fs], gar = g.re[(size_t)sa * gs];
    const double fai = FC ? f.im[(size_t)sa * fs] : 0.0, gai = GC ? g.im[(size_t)sa * gs] : 0.0;
    int32_t t = 0;
    if (diagonal) {
        const size_t p = (size_t)row[0] * hs;
        hr[p] += far * gar - fai * gai;
        if (FC || GC) hi[p] += far * gai + fai * gar;
        t = 1;
    }
    for (; t < entries; ++t) {
        const size_t b = (size_t)(sb + t), p = (size_t)row[t] * hs;
        const double fbr = f.re[b * fs], gbr = g.re[b * gs];
        if (!FC && !GC) {
            hr[p] += far * gbr + fbr * gar;
        } else if (FC && !GC) {
            hr[p] += far * gbr + fbr * gar;
            hi[p] += fai * gbr + f.im[b * fs] * gar;
        } else if (!FC && GC) {
            hr[p] += far * gbr + fbr * gar;
            hi[p] += far * g.im[b * gs] + fbr * gai;
        } else {
            const double fbi = f.im[b * fs], gbi = g.im[b * gs];
            hr[p] += (far * gbr - fai * gbi) + (fbr * gar - fbi * gai);
            hi[p] += (far * gbi + fai * gbr) + (fbr * gai + fbi * gar);
        }
    }
}

struct operands {
    const double *fr, *fi;
    int32_t frows;
    const double *gr, *gi;
    int32_t grows;
    double *hr, *hi;
    int32_t hrows;
};

template <bool FC, bool GC>
void productrows(const tpolyorder* o, const positionsource* src, const operands* x) {
    forpositionrows(
        o, src, [&](int32_t i, int32_t j, int32_t a, const int32_t* row, int32_t entries) {
            const int32_t sa = blockstart(o, i) + a, sb = blockstart(o, j) + (i == j ? a : 0);
            for (int32_t k = 0; k < x->hrows; ++k) {
                const int32_t kf = x->frows == 1 ? 0 : k, kg = x->grows == 1 ? 0 : k;
                rowview f = {x->fr + kf, FC ? x->fi + kf : nullptr, x->frows};
                rowview g = {x->gr + kg, GC ? x->gi + kg : nullptr, x->grows};
                addrow<FC, GC>(f, g, x->hr + k, x->hi ? x->hi + k : nullptr, x->hrows, sa, sb,
                               i == j, row, entries);
            }
        });
}

// ---- the cache -----------------------------------------------------------

struct cacheentry {
    tpolyorder order;
    int32_t* table;  // null: a free slot
    int64_t entries;
    uint64_t lastuse;
};

cacheentry cache[TPOLY_CACHE_TABLES];
int64_t cachebytes = 0;
uint64_t cacheclock = 0;

bool sameorder(const tpolyorder* a, const tpolyorder* b) {
    if (a->nsub != b->nsub || a->maxdeg != b->maxdeg) return false;
    for (int32_t s = 0; s < a->nsub; ++s)
        if (a->len[s] != b->len[s]) return false;
    return true;
}

void dropentry(cacheentry* c) {
    std::free(c->table);
    cachebytes -= c->entries * (int64_t)sizeof(int32_t);
    c->table = nullptr;
    c->entries = 0;
}

cacheentry* findentry(const tpolyorder* o) {
    for (cacheentry& c : cache)
        if (c.table && sameorder(&c.order, o)) return &c;
    return nullptr;
}

// A free slot with room for bytes more, made by dropping the tables used
// longest ago.
cacheentry* makeroom(int64_t bytes) {
    for (;;) {
        cacheentry* freeslot = nullptr;
        cacheentry* oldest = nullptr;
        for (cacheentry& c : cache) {
            if (!c.table) {
                if (!freeslot) freeslot = &c;
            } else if (!oldest || c.lastuse < oldest->lastuse) {
                oldest = &c;
            }
        }
        if (freeslot && cachebytes + bytes <= TPOLY_CACHE_BYTES) return freeslot;
        dropentry(oldest);  // not null: a full cache or one over the bound holds tables
    }
}

void filltable(const tpolyorder* o, const uint8_t* exps, int32_t* table) {
    int32_t* next = table;
    fordegreepairs(o, [&](int32_t i, int32_t j) {
        const int32_t acount = count(o->nvars, i);
        for (int32_t a = 0; a < acount; ++a) {
            fillpositionrow(o, exps, i, j, a, next);
            next += rowentries(o, i, j, a);
        }
    });
}

const int32_t* usetable(cacheentry* c) {
    c->lastuse = ++cacheclock;
    return c->table;
}

// The table of o formed and kept, when it fits within the bound; null when
// it does not (or the system has no memory for it).
const int32_t* storetable(const tpolyorder* o, const uint8_t* exps) {
    const int64_t entries = positiontablesize(o);
    const int64_t bytes = entries * (int64_t)sizeof(int32_t);
    if (bytes > TPOLY_CACHE_BYTES) return nullptr;
    cacheentry* c = makeroom(bytes);
    int32_t* table = static_cast<int32_t*>(std::malloc((size_t)bytes + 1));
    if (!table) return nullptr;
    filltable(o, exps, table);
    c->order = *o;
    c->table = table;
    c->entries = entries;
    cachebytes += bytes;
    return usetable(c);
}

uint8_t* columnexponents(const tpolyorder* o) {
    uint8_t* exps = static_cast<uint8_t*>(
        mxCalloc((size_t)o->columns * (size_t)(o->nvars > 0 ? o->nvars : 1), 1));
    fillcolumnexponents(o, exps);
    return exps;
}

int32_t largestblock(const tpolyorder* o) {
    int32_t most = 0;
    for (int32_t d = 0; d <= o->maxdeg; ++d)
        if (count(o->nvars, d) > most) most = count(o->nvars, d);
    return most;
}

}  // namespace

tpolyorder maketpolyorder(int32_t numsv, const int32_t* lengths, int32_t D) {
    tpolyorder o;
    o.nsub = 0;
    o.nvars = 0;
    for (int32_t s = 0; s < numsv; ++s)
        if (lengths[s] > 0) {
            o.len[o.nsub++] = lengths[s];
            o.nvars += lengths[s];
        }
    o.maxdeg = D;
    o.columns = countupto(o.nvars, D);
    return o;
}

// Within degree d: the monomials whose part in the first sub-vector has a
// higher degree come first, then, among parts of its degree, those before
// it in lex order, each followed by every completion in the sub-vectors
// after it; then the same for the rest.
int32_t reducedcolumn(const tpolyorder* o, const uint8_t* e) {
    const int32_t d = degreeof(e, o->nvars);
    int32_t column = blockstart(o, d), left = d, after = o->nvars;
    for (int32_t s = 0; s < o->nsub; ++s) {
        const int32_t m = o->len[s];
        after -= m;
        const int32_t part = degreeof(e, m);
        for (int32_t t = part + 1; t <= left; ++t) column += count(m, t) * count(after, left - t);
        column += lexrank(e, m, part) * count(after, left - part);
        left -= part;
        e += m;
    }
    return column;
}

void fillcolumnexponents(const tpolyorder* o, uint8_t* exps) {
    const int32_t n = o->nvars;
    uint8_t e[VECDESC_MAXVARS];
    for (int32_t d = 0; d <= o->maxdeg; ++d) {
        if (n == 0) break;  // the constant's exponents are the empty list
        std::memset(e, 0, sizeof e);
        e[0] = (uint8_t)d;
        do std::memcpy(exps + (size_t)reducedcolumn(o, e) * n, e, (size_t)n);
        while (nextexponents(e, n));
    }
}

int64_t positiontablesize(const tpolyorder* o) {
    int64_t entries = 0;
    fordegreepairs(o, [&](int32_t i, int32_t j) {
        const int64_t ni = count(o->nvars, i);
        entries += i == j ? ni * (ni + 1) / 2 : ni * count(o->nvars, j);
    });
    return entries;
}

namespace {

void product(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
             const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
             int32_t hrows, bool usecache) {
    if (hrows == 0 || o->columns == 0) return;
    cacheentry* c = usecache ? findentry(o) : nullptr;
    positionsource src = {c ? usetable(c) : nullptr, nullptr, nullptr};
    if (!src.table) {
        src.exps = columnexponents(o);
        if (usecache) src.table = storetable(o, src.exps);
    }
    if (!src.table)
        src.buffer = static_cast<int32_t*>(mxCalloc((size_t)largestblock(o), sizeof(int32_t)));
    const operands x = {fr, fi, frows, gr, gi, grows, hr, hi, hrows};
    if (fi && gi)
        productrows<true, true>(o, &src, &x);
    else if (fi)
        productrows<true, false>(o, &src, &x);
    else if (gi)
        productrows<false, true>(o, &src, &x);
    else
        productrows<false, false>(o, &src, &x);
    if (src.buffer) mxFree(src.buffer);
    if (src.exps) mxFree(src.exps);
}

}  // namespace

void tpolyproduct(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                  const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                  int32_t hrows) {
    product(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, true);
}

void tpolyproductuncached(const tpolyorder* o, const double* fr, const double* fi, int32_t frows,
                          const double* gr, const double* gi, int32_t grows, double* hr, double* hi,
                          int32_t hrows) {
    product(o, fr, fi, frows, gr, gi, grows, hr, hi, hrows, false);
}

void tpolyreleasecache() {
    for (cacheentry& c : cache)
        if (c.table) dropentry(&c);
}

int64_t tpolycachebytes() {
    return cachebytes;
}

bool tpolycached(const tpolyorder* o) {
    return findentry(o) != nullptr;
}
