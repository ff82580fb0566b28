// One end of a bend: the coedges that meet there, whether the neighbouring edges are convex,
// and the kind of end that the relief code reads to decide whether and how to cut a relief.
#pragma once
#include "kernel/gcExport.h"

class gcBendData_c;
class gcCoEdge_w;
class gcEntityList_c;

class ZEPGCU_API gcBendEnd_c {
public:
    // The host's function that gives identities to the faces a relief tool makes at an end;
    // null until the host sets it. Its result is never read.
    static int (*pAssignEndIds)(gcBendEnd_c* end, gcEntityList_c* capFaces);

    gcBendEnd_c() = default;

    // Fills the end from the owner's bend coedge of side endIndex (coedge) and of the other
    // side (otherCoedge), then classifies it:
    //   0  a pre-made bend's end, or none of the cases below;
    //   1  both neighbouring edges convex and on one face (the bend runs out to a free edge);
    //   2  both convex on two faces, the edge before the first neighbour's partner not convex;
    //   3  exactly one neighbouring edge convex, both on one face;
    //   4  as 2, with that edge convex.
    // The link to an intersecting end and the relieved flag are kept as they are.
    void set(gcBendData_c* owner, gcCoEdge_w* coedge, gcCoEdge_w* otherCoedge, int endIndex);

    // 1 when the coedge, the other coedge, the previous and the next coedge are all live.
    int isValid() const;
    void dump() const {}

private:
    friend class gcBendData_c;         // the bend reads its own ends
    friend struct gcBendRecordAccess;  // tests read the fields

    gcBendData_c* owner = nullptr;
    int endKind = 0;
    gcCoEdge_w* coedge = nullptr;       // the owner's bend coedge of side endIndex
    gcCoEdge_w* otherCoedge = nullptr;  // the owner's bend coedge of the other side
    gcCoEdge_w* previous = nullptr;     // before coedge in its loop
    gcCoEdge_w* next = nullptr;         // after otherCoedge in its loop
    int previousConvex = 0;
    int nextConvex = 0;
    int endIndex = 2;                   // 2: never set
    gcBendEnd_c* intersectingEnd = nullptr;  // the linked end of another bend
    int relieved = 0;                   // 1 once a relief was cut here
};
