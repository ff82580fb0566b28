// Test seams: "the next call of routine R fails with fault T" (or, under the name "state:R",
// "makes nothing and reports state T"), and the live-entity count for leak checks. Built into
// test builds only (EDSPS_TEST_SEAMS): a release library carries none of these entry points.
#ifdef EDSPS_TEST_SEAMS

#include "edspsCore.h"
#include "edsps/testSeam.h"

#include <string>
#include <vector>

namespace edsps {

std::atomic<int> g_seamsArmed{0};

namespace {
struct Seam {
    std::string routine;
    int fault;
};
std::vector<Seam>& seams() {
    static std::vector<Seam> v;
    return v;
}
}  // namespace

// Called under the kernel mutex.
int seamFault(const char* routine) {
    auto& v = seams();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->routine == routine) {
            int fault = it->fault;
            v.erase(it);
            g_seamsArmed.store(int(v.size()), std::memory_order_relaxed);
            return fault;
        }
    return 0;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void edsps_seam_arm(const char* routine, int fault) {
    if (routine == nullptr || fault == 0) return;
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    seams().push_back({routine, fault});
    g_seamsArmed.store(int(seams().size()), std::memory_order_relaxed);
}

void edsps_seam_arm_state(const char* routine, int state) {
    if (routine == nullptr || state == 0) return;
    edsps_seam_arm((std::string("state:") + routine).c_str(), state);
}

void edsps_seam_clear(void) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    seams().clear();
    g_seamsArmed.store(0, std::memory_order_relaxed);
}

int edsps_seam_pending(void) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    return int(seams().size());
}

int edsps_live_entity_count(void) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    return session().liveCount;
}

}  // extern "C"

#endif  // EDSPS_TEST_SEAMS
