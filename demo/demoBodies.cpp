#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcSession.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include <cstdio>

namespace demo {

gcBody_w* boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1) {
    double centre[3] = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2}, axis[3] = {0, 0, 1};
    double x = x1 - x0, y = y1 - y0, z = z1 - z0;
    int body = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &body, &fail); });
    return fail == 0 ? gc_wrap<gcBody_w>(body) : nullptr;
}

namespace {
void printStep(const char* step, const char* status, gcBody_w* body) {
    double volume = 0;
    body->getVolume(&volume, -1.0);
    std::printf("  %-50s %-28s faces %2d  volume %10.3f\n", step, status, body->getNumberFaces(), volume);
}
} // namespace

void reportStep(const char* step, int messageId, gcBody_w* body) {
    double volume = 0;
    body->getVolume(&volume, -1.0);
    std::printf("  %-50s status %5d  faces %2d  volume %10.3f\n", step, messageId, body->getNumberFaces(), volume);
}

void reportStep(const char* step, const char* status, gcBody_w* body) { printStep(step, status, body); }

std::string attribInts(gcFace_w* face, gcAttribDef_w* def) {
    gcAttrib_w** all = nullptr;
    int n = gcAttrib_w::getAllFromEntity(face, def, &all);
    std::string out;
    for (int i = 0; i < n; ++i) {
        int* v = nullptr;
        int m = static_cast<gcPointerAttrib_w*>(all[i])->getIntValues(&v);
        for (int k = 0; k < m; ++k) out += (out.empty() ? "" : ",") + std::to_string(v[k]);
        gc_MemoryFree(v);
    }
    if (all) gcAttrib_w::freeAttribList(all);
    return out.empty() ? "-" : out;
}

} // namespace demo
