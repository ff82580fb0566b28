// Handle registry: host pointers <-> non-zero 32-bit handles, process-wide, never reused.
#include "edsps/handleRegistry.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {
struct Registry {
    // Guards both containers, since every lookup and insertion goes through the one process-wide
    // instance.
    std::mutex mutex;
    std::unordered_map<const void*, int> handleOf;
    // Slot 0 is taken by the null pointer, so the size is always the next free handle: the first
    // pointer gets 1, the second 2.
    std::vector<const void*> pointerOf{nullptr};  // index = handle
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

extern "C" {

int edsps_handle_of(const void* p) {
    if (p == nullptr) return 0;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.handleOf.find(p);
    if (it != r.handleOf.end()) return it->second;
    // Stops before the next handle would leave the positive int range; the caller then gets 0, as
    // for null.
    if (r.pointerOf.size() >= 0x7fffffffu) return 0;
    int h = int(r.pointerOf.size());
    r.pointerOf.push_back(p);
    r.handleOf.emplace(p, h);
    return h;
}

void* edsps_pointer_of(int handle) {
    if (handle <= 0) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (size_t(handle) >= r.pointerOf.size()) return nullptr;
    return const_cast<void*>(r.pointerOf[size_t(handle)]);
}

}  // extern "C"
