// The kernel lock class: a recursive critical section with an owner-thread mark. While a
// thread is marked as owner, its Lock and Unlock pass without touching the section.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mfc/CCriticalSection.h"
#include <atomic>

class ZEPMFCU_API suCriticalSection_c : public CCriticalSection {
public:
    suCriticalSection_c();
    ~suCriticalSection_c() override;

    // Enters unless the calling thread is the marked owner; always 1.
    int Lock() {
        DWORD owner = ownerThreadId.load(std::memory_order_relaxed);
        if (owner == 0 || owner != currentThreadId()) CCriticalSection::Lock();
        return 1;
    }
    // Leaves unless the calling thread is the marked owner (tested afresh); always 1.
    BOOL Unlock() override {
        DWORD owner = ownerThreadId.load(std::memory_order_relaxed);
        if (owner == 0 || owner != currentThreadId()) CCriticalSection::Unlock();
        return 1;
    }

    // Marks the calling thread as owner, or clears the mark; returns the previous value.
    DWORD markOwner() { return ownerThreadId.exchange(currentThreadId()); }
    DWORD clearOwner() { return ownerThreadId.exchange(0); }

    // The operating system's identifier of the calling thread; never 0.
    static DWORD currentThreadId();

    // 0 while no thread is marked; written only by exchange.
    std::atomic<DWORD> ownerThreadId{0};
};
