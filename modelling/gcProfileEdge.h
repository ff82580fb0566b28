// Profile-edge records of the path sweep: one per profile edge, holding a point of the edge
// that every sweep step carries to the current far cap, so that after each step the side face
// of each profile edge is found across the matching cap edge and given the edge's identities.
// Also the search for the other cap after a step, the hand-over of path-edge identities to a
// segment's side faces, and the identities of a lofted segment's side faces.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CObject.h"

class gcEdge_w;
class gcFace_w;
class gcBody_w;
class gcEntityList_c;
class suObArray;

class ZEPGCU_API gcProfileEdge_c : public CObject {
public:
    gcProfileEdge_c(gcEdge_w* edge, const mgPoint_c& mid) : m_edge(edge), m_mid(mid) {}
    ~gcProfileEdge_c() override;

    gcEdge_w* m_edge;             // the profile edge (not owned)
    mgPoint_c m_mid;              // on the corresponding edge of the current far cap
    gcFace_w* m_partner = nullptr;  // the side face found by the last matching (not owned)
};

// Appends one record per fin of the face (all loops, fin order) to records, each with the
// point midway along its edge. The array does not own them: whoever ends the sweep deletes them.
ZEPGCU_API void gc_makeProfileEdgeRecords(gcFace_w* face, suObArray& records);

// Matches the records against the cap's edges: a cap edge matches a record when their mid
// points agree or either point lies on the other's edge. The face across a matched cap edge
// becomes the record's partner and receives the profile edge's identities. 1 when every record
// found a partner, else 0 (every partner is cleared first).
ZEPGCU_API int gc_matchProfileEdgesToFace(suObArray& records, gcFace_w* cap);

// After a sweep step: the other cap is the first face of the known cap's body that is neither
// the known cap nor listed as lateral; it goes into the end list at the slot the known cap does
// not take, and to *other. 1 then, and also (nothing changed) when the known cap is dead; 0
// when the cap has no body or no such face exists.
ZEPGCU_API int gc_findOtherCap(gcFace_w* known, gcEntityList_c* lateral, gcEntityList_c* ends, gcFace_w** other);

// The path edge's identities go to every face of segment as "FROM_EDGE2_ID". A segment list
// other than lateral is appended to lateral and deleted (it is the caller's heap object, made
// for the one segment). With a body, lateral entries no longer faces of it are dropped.
ZEPGCU_API void gc_addSegmentFaces(gcEntityList_c* lateral, gcEntityList_c* segment, gcEdge_w* pathEdge,
                                   gcBody_w* body);

// Identities of a lofted segment's side faces from the m profile edges (fin order): one side
// face takes the first edge's; a grid of four-sided faces is walked fin by fin from the path
// edge's start; otherwise faces lying on a profile edge take its identities.
ZEPGCU_API void gc_propagateLoftEdgeIds(int m, gcEdge_w** profileEdges, int n, gcFace_w** sideFaces,
                                        gcEdge_w* pathEdge);
