// Wrapper of a kernel loop: a closed chain of coedges bounding a face (outer boundary, hole,
// or a winding loop of a periodic face). The object pointer is the loop's kernel tag.
#pragma once
#include "brep/gcTopEnt.h"

class gcFace_w;
class gcBody_w;
class gcCoEdge_w;
class gcEdge_w;
class gcVertex_w;

class ZEPGCU_API gcLoop_w : public gcTopEnt_w {
public:
    gcFace_w* face() const;
    gcBody_w* getBody() const;
    gcCoEdge_w* getFirstCoEdge() const;
    // Null after the face's last loop.
    gcLoop_w* getNextInFace();
    // The fins in loop order in a kernel array that the caller frees (gc_MemoryFree).
    int getCoEdges(gcCoEdge_w*** coedges) const;
    int getCoEdges(int* count, gcCoEdge_w*** coedges) const;
    // The edges of the fins in loop order, in a kernel array that the caller frees; with a
    // null array pointer only the count.
    int getEdges(gcEdge_w*** edges) const;
    int getEdges(int* count, gcEdge_w*** edges) const;
    double getPerimeter() const;
    int isPeripheral() const;
    int isHole() const;
    int isNotHole() const;
    int getVertices(gcVertex_w*** vertices) const;
    // The vertex of smallest kernel tolerance (the first on ties); null for a loop without.
    gcVertex_w* getMinTolVertex(double* tol) const;
};
