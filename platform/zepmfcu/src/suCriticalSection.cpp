#include "zepmfcu/suCriticalSection.h"
#include <sys/syscall.h>
#include <unistd.h>

suCriticalSection_c::suCriticalSection_c() = default;
suCriticalSection_c::~suCriticalSection_c() = default;

DWORD suCriticalSection_c::currentThreadId() {
    // The kernel's thread id is never 0, which the owner mark relies on.
    static thread_local DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}
