// Result-token seams: tests arm "the next call of routine R makes nothing and reports state S"
// (edsps_seam_arm_state). They ride on the fault seams under the name "state:R" and, like
// them, exist only in test builds.
#pragma once
#include "edspsCore.h"

#include <string>

namespace edsps {

// The armed result token for routine, consumed; 0 when none. Call under the kernel mutex.
#ifdef EDSPS_TEST_SEAMS
inline int seamState(const char* routine) {
    if (g_seamsArmed.load(std::memory_order_relaxed) == 0) return 0;
    return seamFault((std::string("state:") + routine).c_str());
}
#else
constexpr int seamState(const char*) { return 0; }
#endif

}  // namespace edsps
