// One end of a bend: the coedges that meet there, whether the neighbouring edges are convex,
// and the kind of end that the relief code reads to decide whether and how to cut a relief.
#pragma once
#include "kernel/gcExport.h"

class gcBendData_c;
class gcBody_w;
class gcCoEdge_w;
class gcEntityList_c;
class mgPoint_c;
class mgUnitVector_c;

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

    // ---- Links to other bends' ends and reliefs ----
    // 0 once relieved; else 1 for kind 3, for kind 2 on a bend with a radius, and for an end
    // linked to an end of another bend; 0 otherwise.
    int needsRelief() const;
    // Links this end and the other to each other. Always 1.
    int linkTo(gcBendEnd_c* other);

    // Cuts the relief of this end (the corner relief when it is linked) from the part body.
    // When the linked end was relieved already only marks this end. 1 on success, 0 when no
    // tool could be made or the subtraction failed (the tool is gone either way). A body
    // other than the part that the subtraction kept goes to *newBody (null otherwise).
    int addAutoRelief(double reliefFactor, gcBody_w** newBody);
    // The tool body the relief of this end subtracts; null when none can be made.
    gcBody_w* makeReliefTool(double reliefFactor);
    // The relief frame: a point and the directions in the plane of the face the relief is
    // drawn on, the face's normal out of the material, the outline's sizes along dirA[0] and
    // dirB[0] and how far the tool rises above the face. Element 1 of dirA and dirB is set for
    // the four-edge tool only. Result: the tool kind, 1 rectangle, 2 four-edge outline, 0 or
    // 3 no tool.
    int getReliefFrame(mgPoint_c* origin, mgUnitVector_c* dirA, mgUnitVector_c* dirB, mgUnitVector_c* normal,
                       double* extentA, double* extentB, double* rise, double reliefFactor);
    // The frame of the corner relief this end shares with the linked end; 3 when either bend
    // is not at 90 degrees, 0 when the bends share no face or their setback lines do not meet.
    int getCornerReliefFrame(gcBendEnd_c* linked, mgPoint_c* origin, mgUnitVector_c* dirA, mgUnitVector_c* dirB,
                             mgUnitVector_c* normal, double* extentA, double* extentB, double* rise,
                             double reliefFactor);
    // The tools: the frame's outline grown by reliefFactor x thickness, swept from its rise
    // above the face to 1.01 x thickness below it; its edges carry the ids 1 to 4 at end 1 and
    // 100001 to 100004 at end 0. Null when the frame does not give a tool.
    gcBody_w* makeRectReliefTool(const mgPoint_c& origin, const mgUnitVector_c* dirA, const mgUnitVector_c* dirB,
                                 const mgUnitVector_c& normal, double extentA, double extentB, double rise,
                                 double reliefFactor);
    gcBody_w* makeQuadReliefTool(const mgPoint_c& origin, const mgUnitVector_c* dirA, const mgUnitVector_c* dirB,
                                 const mgUnitVector_c& normal, double extentA, double extentB, double rise,
                                 double reliefFactor);
    // 1 for an end of kind 3 whose outline turns at the far end of its non-convex neighbour
    // edge by more than a right angle or runs straight on: its rectangle is widened by 1 %.
    int needsWiderRelief() const;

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
