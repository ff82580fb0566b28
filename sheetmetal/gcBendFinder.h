// The bends of a sheet-metal part modelled as a solid of constant thickness whose bends are
// still sharp: every concave edge between two flat faces, with the faces across the sheet
// opposite them, becomes a bend record; bends thicker than the sheet are dropped, their ends
// checked, and pieces of one bend merged. Picked coedges that gave no bend keep a record of
// why.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/suContainers.h"

class gcBendData_c;
class gcBody_w;
class gcCoEdge_w;
class gcEdge_w;
class gcFace_w;

// One candidate edge of the search. state is -1 or the host's message identifier of the
// reason it failed: 20030 (a slanted convex end face touches the face across), 20031 (an end
// is incomplete), 20032 (no constant thickness), 20033 (convex edge), 20042 (both edges at an
// end concave).
struct ZEPGCU_API smCandidateBend_s {
    int state = -1;
    gcEdge_w* edge = nullptr;
    gcFace_w* face = nullptr;         // of the edge's first coedge: the moving side
    gcFace_w* partnerFace = nullptr;  // of its partner: the fixed side
    gcFace_w* oppositeFace[2] = {nullptr, nullptr};
    double distance[2] = {-100000.0, -100000.0};
    gcCoEdge_w* coedge = nullptr;
    gcCoEdge_w* partnerCoedge = nullptr;
    gcCoEdge_w* selectedCoedge = nullptr;
    gcBendData_c* bend = nullptr;  // not owned

    smCandidateBend_s(gcEdge_w* edge, gcCoEdge_w* selected);
    smCandidateBend_s(const smCandidateBend_s&) = default;
    smCandidateBend_s& operator=(const smCandidateBend_s&) = default;

    // 1 when the edge is a bend, with the opposite faces and thicknesses filled in; else 0,
    // with state set where the reason has a message.
    int evaluate();
    // 1 when the bend's ends are clean (state -1); else 0 with state 20030 or 20031.
    int checkEnds();
    // A sharp bend of this candidate, moving side face, fixed side partnerFace, of thickness
    // distance[0] and the radius; kept in bend. The caller owns it.
    gcBendData_c* makeBend(double radius);
    void getOppositeFaces(gcFace_w** first, gcFace_w** second) const;
    // 1 when both opposite faces exist and are one face, share an edge or have a face
    // connecting them.
    int oppositeFacesMeet() const;
    // The index of the first bend whose two other faces are face and partnerFace (either
    // order); -1 when none.
    int findOtherBendEdge(const suPtrArray& bends) const;
};

// The finder is the array of the bends found (gcBendData_c*, owned by the caller after the
// search, with the bends merged into them as their adjacent bends).
class ZEPGCU_API gcBendFinder : public suPtrArray {
public:
    // Searches every edge of the body. picks holds the picked coedges (gcCoEdge_w*; may be
    // null); radius becomes every bend's radius; thickness bounds the sheet thickness.
    gcBendFinder(gcBody_w* body, suPtrArray* picks, double radius, double thickness);
    // Deletes the failed-pick records; the bends stay alive.
    ~gcBendFinder() override;
    gcBendFinder(const gcBendFinder&) = delete;
    gcBendFinder& operator=(const gcBendFinder&) = delete;

    // The bends (after merging) whose edge had no picked coedge.
    const suPtrArray& getUnselectedBends() const { return unselectedBends; }
    // The records (smCandidateBend_s*) of picked coedges that gave no bend; state says why.
    const suPtrArray& getFailedPicks() const { return failedPicks; }
    // Failed candidates without a pick; such records are not kept, so it stays empty.
    const suPtrArray& getFailedOthers() const { return failedOthers; }
    int getBendCount() const { return bendCount; }
    // The argument, lowered to the thinnest sheet found when a bend remains.
    double getThickness() const { return thickness; }

private:
    suPtrArray unselectedBends;
    suPtrArray failedPicks;
    suPtrArray failedOthers;
    int bendCount = 0;
    double thickness;
};

// Merges the bends that are pieces of one bend: scanning from the last, each bend that is the
// same as an earlier one joins the earliest such bend as its adjacent bend and leaves the
// array (and others, when given).
ZEPGCU_API void gc_mergeSameBends(suPtrArray& bends, suPtrArray* others);
// 1 when the unit normals of the two faces at the mid point of their first common edge are
// perpendicular (|dot| at most 1e-8); 0 otherwise or without a common edge.
ZEPGCU_API int gc_facesPerpendicularAtCommonEdge(gcFace_w* a, gcFace_w* b);
