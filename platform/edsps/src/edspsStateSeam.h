// Result-token seams: tests arm "the next call of routine R makes nothing and reports state S"
// (edsps_seam_arm_state). They ride on the fault seams under the name "state:R".
#pragma once
#include "edspsCore.h"

#include <string>

namespace edsps {

// The armed result token for routine, consumed; 0 when none. Call under the kernel mutex.
inline int seamState(const char* routine) {
    if (g_seamsArmed.load(std::memory_order_relaxed) == 0) return 0;
    return seamFault((std::string("state:") + routine).c_str());
}

}  // namespace edsps
