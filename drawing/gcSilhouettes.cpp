// Which faces need silhouette lines.
#include "brep/gcFace.h"
#include "edsps/pk.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"

int gcFace_w::doSilhouette() {
    if (this == nullptr) return 0;
    gcSurface_w* surface = getSurface();
    const int kind = surface ? surface->identity() : -1;
    const bool freeForm = kind == gcSurface_w::splineSurfType() || kind == gcSurface_w::blendingType() ||
                          kind == gcSurface_w::offsetType() || kind == gcSurface_w::extruType() ||
                          kind == gcSurface_w::revolvedType();
    if (!freeForm) return 1;
    // A free-form face bounded by several edges shows its shape by them.
    int n = 0;
    int* edges = nullptr;
    const int face = tag();
    if (gc_kernelCall([&] { return PK_FACE_ask_edges(face, &n, &edges); }) != 0) return 0;
    if (edges) PK_MEMORY_free(edges);
    return n <= 1 ? 1 : 0;
}
