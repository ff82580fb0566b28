// The kernel lock: one process-wide recursive critical section that serialises every
// kernel call, with an owner mark that lets the graphics-output callbacks (which run
// inside a rendering call that already holds the lock) make wrapper calls freely.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/suCriticalSection.h"
#include <utility>

extern ZEPGCU_API suCriticalSection_c gc_kernelLock;

// Brackets exactly one kernel call. RAII, so an exception can never leave the lock held;
// the closing half tests the owner mark afresh, as the opening half did.
class gcKernelBracket_c {
public:
    gcKernelBracket_c() { gc_kernelLock.Lock(); }
    ~gcKernelBracket_c() { gc_kernelLock.Unlock(); }
    gcKernelBracket_c(const gcKernelBracket_c&) = delete;
    gcKernelBracket_c& operator=(const gcKernelBracket_c&) = delete;
};

// Makes one kernel call under the lock and returns its result:
//   int fault = gc_kernelCall([&] { return PK_ENTITY_is(tag, &is); });
template <class Call>
inline auto gc_kernelCall(Call&& call) -> decltype(call()) {
    gcKernelBracket_c bracket;
    return std::forward<Call>(call)();
}

// Marks the calling thread as the lock's owner for its lifetime; the mark is cleared on
// every exit, unwinding included. Opened by each graphics-output callback; they do not nest.
class ZEPGCU_API gcKernelOwnerGuard_c {
public:
    gcKernelOwnerGuard_c();
    ~gcKernelOwnerGuard_c();
    gcKernelOwnerGuard_c(const gcKernelOwnerGuard_c&) = delete;
    gcKernelOwnerGuard_c& operator=(const gcKernelOwnerGuard_c&) = delete;
};
