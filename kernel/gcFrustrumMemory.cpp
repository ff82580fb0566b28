#include "kernel/gcFrustrumMemory.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include <new>

void FMALLO(const int* nbytes, void** block, int* ifail) {
    *ifail = 0;
    if (block) *block = nullptr;
    if (!nbytes || !block || *nbytes < 0) {
        *ifail = 15;
        return;
    }
    try {
        *block = ::operator new(static_cast<size_t>(*nbytes > 0 ? *nbytes : 1));
    } catch (const std::bad_alloc&) {
        *ifail = 15;
        int reason = 3;
        const int code = *ifail;
        gc_kernelCall([&] { KABORT(&reason, &code); });
    }
}

void FMFREE(const int*, void** block, int* ifail) {
    *ifail = 99;
    if (block && *block) ::operator delete(*block);
    *ifail = 0;
}
