/*
 * Defines the one kernel lock and sets and clears its owner mark.
 */
#include "kernel/gcKernelLock.h"

suCriticalSection_c gc_kernelLock;

gcKernelOwnerGuard_c::gcKernelOwnerGuard_c() { gc_kernelLock.markOwner(); }

gcKernelOwnerGuard_c::~gcKernelOwnerGuard_c() { gc_kernelLock.clearOwner(); }
