/*
 * Releases what the scope owners still hold when their block ends: an entity through its own
 * destroy, a kernel array through PK_MEMORY_free under the kernel lock.
 */
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/pk.h"

gcEntKeeper_c::~gcEntKeeper_c() {
    if (ent && own == 1) ent->destroy();
}

gcArrayKeeper_c::~gcArrayKeeper_c() {
    if (items && own == 1) gc_kernelCall([&] { return PK_MEMORY_free(items); });
}

gcEntityArray_c::~gcEntityArray_c() {
    if (items) gc_kernelCall([&] { return PK_MEMORY_free(items); });
    items = nullptr;
}

void** gc_WidenTagArray(int n, int* tags) {
    void** wide = nullptr;
    if (n > 0 && tags) {
        void* block = nullptr;
        int bytes = n * static_cast<int>(sizeof(void*));
        if (gc_kernelCall([&] { return PK_MEMORY_alloc(bytes, &block); }) == 0 && block) {
            wide = static_cast<void**>(block);
            for (int i = 0; i < n; ++i) wide[i] = gc_wrap<void>(tags[i]);
        }
    }
    // Reached on every path, also after a failed allocation, so the caller must not use or free
    // tags afterwards.
    gc_MemoryFree(tags);
    return wide;
}
