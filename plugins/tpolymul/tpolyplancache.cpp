#include "tpolyplancache.h"
#include <cstddef>
#include <cstdlib>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
// Every page of a plan is written once it is mapped: on Linux the system
// maps them all at once, in place of one fault per page.
#if defined(MAP_POPULATE)
#define TPOLY_PREFAULT MAP_POPULATE
#else
#define TPOLY_PREFAULT 0
#endif
#endif

namespace {

// ---- blocks the system gives back ------------------------------------------

// A block of `bytes` bytes of its own pages (the host's allocator would
// keep freed pages in the process); null when there is none.
void* mapblock(size_t bytes) {
#if defined(_WIN32)
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#elif defined(__unix__) || defined(__APPLE__)
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | TPOLY_PREFAULT, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
#else
    return std::malloc(bytes);
#endif
}

void unmapblock(void* block, size_t bytes) {
#if defined(_WIN32)
    (void)bytes;
    VirtualFree(block, 0, MEM_RELEASE);
#elif defined(__unix__) || defined(__APPLE__)
    munmap(block, bytes);
#else
    (void)bytes;
    std::free(block);
#endif
}

// ---- the cache -------------------------------------------------------------

struct cacheentry {
    tpolyorder order;
    void* block;  // null: a free slot
    int64_t bytes;
    size_t mapped;  // the block's bytes, `bytes` or more
    uint64_t lastuse;
};

cacheentry cache[TPOLY_CACHE_PLANS];
int64_t cachebytes = 0;  // the sum of the plans' bytes
uint64_t cacheclock = 0;

// The block of a dropped plan, kept for the next plan it can hold: mapping
// fresh pages can cost as much as forming the plan. Counted within the
// bound unless the next plan takes it; given back by tpolyfreecache.
void* spare = nullptr;
size_t sparebytes = 0;

// Whether a block of `mapped` bytes serves a plan of `bytes`, wasting at
// most as much as the plan takes.
bool serves(size_t mapped, size_t bytes) {
    return mapped >= bytes && mapped - bytes <= bytes;
}

void unmapspare() {
    if (spare) unmapblock(spare, sparebytes);
    spare = nullptr;
    sparebytes = 0;
}

// The larger of the spare and block stays the spare; the other goes back.
void keepspare(void* block, size_t bytes) {
    if (bytes <= sparebytes) {
        unmapblock(block, bytes);
        return;
    }
    unmapspare();
    spare = block;
    sparebytes = bytes;
}

bool sameorder(const tpolyorder* a, const tpolyorder* b) {
    if (a->nsub != b->nsub || a->maxdeg != b->maxdeg) return false;
    for (int32_t s = 0; s < a->nsub; ++s)
        if (a->len[s] != b->len[s]) return false;
    return true;
}

void dropentry(cacheentry* c) {
    keepspare(c->block, c->mapped);
    cachebytes -= c->bytes;
    c->block = nullptr;
    c->bytes = 0;
}

cacheentry* findentry(const tpolyorder* o) {
    for (cacheentry& c : cache)
        if (c.block && sameorder(&c.order, o)) return &c;
    return nullptr;
}

// A free slot with room for bytes more, made by giving back the spare
// (unless it serves the new plan) and dropping the plans used longest ago.
cacheentry* makeroom(int64_t bytes) {
    for (;;) {
        cacheentry* freeslot = nullptr;
        cacheentry* oldest = nullptr;
        for (cacheentry& c : cache) {
            if (!c.block) {
                if (!freeslot) freeslot = &c;
            } else if (!oldest || c.lastuse < oldest->lastuse) {
                oldest = &c;
            }
        }
        const int64_t extra = serves(sparebytes, (size_t)bytes) ? 0 : (int64_t)sparebytes;
        if (freeslot && cachebytes + bytes + extra <= TPOLY_CACHE_BYTES) return freeslot;
        if (extra > 0)
            unmapspare();
        else
            dropentry(oldest);  // not null: a full cache or one over the bound holds plans
    }
}

}  // namespace

const void* findplan(const tpolyorder* o) {
    cacheentry* c = findentry(o);
    if (!c) return nullptr;
    c->lastuse = ++cacheclock;
    return c->block;
}

void* keepnewplan(const tpolyorder* o, int64_t bytes) {
    const size_t size = (size_t)bytes;
    cacheentry* c = makeroom(bytes);
    void* block = spare;
    size_t mapped = sparebytes;
    if (serves(sparebytes, size)) {
        spare = nullptr;
        sparebytes = 0;
    } else {
        unmapspare();
        block = mapblock(size);
        mapped = size;
        if (!block) return nullptr;
    }
    c->order = *o;
    c->block = block;
    c->bytes = bytes;
    c->mapped = mapped;
    c->lastuse = ++cacheclock;
    cachebytes += bytes;
    return block;
}

void tpolyreleasecache() {
    for (cacheentry& c : cache)
        if (c.block) dropentry(&c);
}

void tpolyfreecache() {
    tpolyreleasecache();
    unmapspare();
}

int64_t tpolycachebytes() {
    return cachebytes;
}

int64_t tpolyheldbytes() {
    int64_t held = (int64_t)sparebytes;
    for (const cacheentry& c : cache)
        if (c.block) held += (int64_t)c.mapped;
    return held;
}

bool tpolycached(const tpolyorder* o) {
    return findentry(o) != nullptr;
}
