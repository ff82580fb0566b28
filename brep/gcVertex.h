// Wrapper of a kernel vertex: its position, body, the edges, coedges and faces around it and
// its kernel tolerance. The object pointer is the vertex's kernel tag.
#pragma once
#include "brep/gcTopEnt.h"
#include "mathgeom/mgPoint.h"

class gcBody_w;
class gcEntityList_c;

class ZEPGCU_API gcVertex_w : public gcTopEnt_w {
public:
    mgPoint_c point();
    gcBody_w* getBody();
    // Each appends to the list in kernel order and returns the number appended.
    int getEdges(gcEntityList_c* edges);
    int getFaces(gcEntityList_c* faces);
    // One coedge per edge at the vertex: the one that leaves the vertex.
    int getCoEdges(gcEntityList_c* coedges);
    // The coedges in rotational order around the vertex.
    int getOrientedCoEdges(gcEntityList_c* coedges);
    int getTol(double* tol) const;
    int setTol(double tol);
};
