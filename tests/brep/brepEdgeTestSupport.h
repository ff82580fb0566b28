// Helpers shared by the edge, coedge, loop and vertex tests: the wrappers of a body's
// entities and a few comparisons.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgPoint.h"
#include <vector>

namespace brepEdgeTest {
using namespace zep::fixtures;

inline std::vector<gcEdge_w*> edgeWrappers(int body) {
    std::vector<gcEdge_w*> out;
    for (int e : edgesOf(body)) out.push_back(as<gcEdge_w>(e));
    return out;
}

// The loops of a face in kernel order.
inline std::vector<gcLoop_w*> loopsOf(int face) {
    int n = 0;
    PK_LOOP_t* loops = nullptr;
    std::vector<gcLoop_w*> out;
    if (gc_kernelCall([&] { return PK_FACE_ask_loops(face, &n, &loops); }) == 0 && loops)
        for (int i = 0; i < n; ++i) out.push_back(as<gcLoop_w>(loops[i]));
    gc_MemoryFree(loops);
    return out;
}

inline std::vector<gcCoEdge_w*> finsOfLoop(gcLoop_w* loop) {
    gcCoEdge_w** fins = nullptr;
    int n = loop->getCoEdges(&fins);
    gcArrayKeeper_c keeper(fins);
    return std::vector<gcCoEdge_w*>(fins, fins + (n > 0 ? n : 0));
}

inline double distance(const mgPoint_c& a, const mgPoint_c& b) { return (a - b).len(); }

} // namespace brepEdgeTest
