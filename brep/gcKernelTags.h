// Inside the topology wrappers: the tag arrays the kernel hands back, copied out and freed.
#pragma once
#include "edsps/pk.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include <vector>

// The tags of a kernel array of n entries, which is freed.
inline std::vector<int> gc_takeTags(int n, PK_ENTITY_t* tags) {
    std::vector<int> out;
    if (n > 0 && tags) out.assign(tags, tags + n);
    gc_MemoryFree(tags);
    return out;
}

// The entities an enquiry of the form ask(entity, &n, &array) gives, under the kernel lock;
// empty when the kernel refuses.
inline std::vector<int> gc_askTags(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int entity) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return ask(entity, &n, &tags); }) != 0) return {};
    return gc_takeTags(n, tags);
}
