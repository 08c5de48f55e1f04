// The plan cache of the product engine: the plans of the orders used last,
// each one block of planbytes bytes, kept across calls within the bounds
// TPOLY_CACHE_PLANS and TPOLY_CACHE_BYTES, the plans used longest ago
// dropped first.
//
// Memory: the only memory that outlives a call. Each block is mapped from
// the system on its own (mmap, VirtualAlloc on Windows), so that
// tpolyfreecache (at `clear tpolymul`) gives it back to the system instead
// of leaving it in the process's heap; where neither exists, malloc and
// free. The block of the largest plan dropped since is kept for the next
// plan it can hold, within the same bound as the plans.
#pragma once
#include <cstdint>
#include "tpolyproducts.h"

// The block of the cached plan of o, counted as used now; null when o has
// no plan in the cache.
const void* findplan(const tpolyorder* o);

// A new block of `bytes` bytes (at most TPOLY_CACHE_BYTES), aligned for
// any entry type, kept as the plan of o, which has none in the cache,
// after dropping the plans used longest ago until it fits; null when the
// system has no memory for it. The caller fills it before its next use of
// the cache.
void* keepnewplan(const tpolyorder* o, int64_t bytes);
