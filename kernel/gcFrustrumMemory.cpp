/*
 * Hands out blocks with operator new and takes them back with operator delete, reporting the
 * outcome through ifail instead of letting bad_alloc reach the kernel.
 */
#include "kernel/gcFrustrumMemory.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <new>

void FMALLO(const int* nbytes, void** block, int* ifail) {
    *ifail = 0;
    if (block) *block = nullptr;
    if (!nbytes || !block || *nbytes < 0) {
        *ifail = edsps::FR_NO_MEMORY;
        return;
    }
    // A 0-byte request allocates 1 byte, so success yields a distinct block.
    try {
        *block = ::operator new(static_cast<size_t>(*nbytes > 0 ? *nbytes : 1));
    } catch (const std::bad_alloc&) {
        *ifail = edsps::FR_NO_MEMORY;
        int reason = edsps::ABORT_MEMORY;
        const int code = *ifail;
        gc_kernelCall([&] { KABORT(&reason, &code); });
    }
}

void FMFREE(const int*, void** block, int* ifail) {
    *ifail = edsps::FR_FAILURE;
    if (block && *block) ::operator delete(*block);
    *ifail = 0;
}
