// What the weld feature files share: a body's faces and edges in kernel order as vectors.
#pragma once
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcSession.h"
#include <vector>

inline std::vector<gcFace_w*> gc_weldFacesOf(const gcBody_w* body) {
    gcEntityList_c list;
    body->getFaces(&list);
    std::vector<gcFace_w*> faces;
    for (int i = 0; i < list.count(); ++i) faces.push_back(static_cast<gcFace_w*>(list.getAt(i)));
    return faces;
}

inline std::vector<gcEdge_w*> gc_weldEdgesOf(gcBody_w* body) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    std::vector<gcEdge_w*> out(edges, edges + (edges != nullptr && n > 0 ? n : 0));
    gc_MemoryFree(edges);
    return out;
}
