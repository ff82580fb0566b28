// The host's handle on the one kernel session: start and stop, memory figures, version,
// kernel-array release, the file-name check and the kernel's checking switch.
#pragma once
#include "kernel/gcExport.h"
#include "mfc/CString.h"

// Registers the frustrum, starts the kernel (journal "vo" when journal is not 0), sets
// interface parameters 7, 16 and 8 and makes the attribute definitions. The first two
// arguments are not read; a second call while the session runs is ignored.
ZEPGCU_API void gc_StartEngine(int, int, int journal);
ZEPGCU_API void gc_StopEngine();
// Frees a block the kernel returned; null is ignored.
ZEPGCU_API void gc_MemoryFree(void* block);
ZEPGCU_API unsigned int gc_MemoryAllocated();
ZEPGCU_API unsigned int gc_MemoryUsed();
// "PS-<version>.<release>.<build>".
ZEPGCU_API CString gc_GetEngineVersion();
// 1 when the name passes the frustrum's file-name rule.
ZEPGCU_API int gc_CheckValidFilename(const CString& name);
// Interface parameter 7 := 1 when on is not 0, else 0.
ZEPGCU_API void gc_SetEngineCheck(int on);

// Hooks for kernel failures a caller does not handle itself; they do nothing.
ZEPGCU_API void gc_ReportKernelError(int fault);
ZEPGCU_API void gc_ReportKernelErrorAt(int fault, const char* sourcePath, int line);
