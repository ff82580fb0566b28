// Finds a bend coedge again after the kernel has rebuilt the body: the coedge's edge and face
// carry self-pointing tracking marks, which the kernel carries to their successors.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcCoEdge_w;
class gcEdge_w;
class gcFace_w;

class ZEPGCU_API coedgeTracker_c {
public:
    // Tracks the coedge's edge and the face of its loop.
    explicit coedgeTracker_c(gcCoEdge_w* coedge);
    // Marks the edge with a "TRACK_EDGE" pointing at itself, then the face with a
    // "TRACK_FACE" pointing at itself. Either may be null; the tracker is then incomplete.
    coedgeTracker_c(gcEdge_w* edge, gcFace_w* face);
    // The marks belong to the kernel entities and stay.
    ~coedgeTracker_c() = default;

    // 1 when both the edge and the face are set.
    int isComplete() const { return edge != nullptr && face != nullptr ? 1 : 0; }

    // The coedge of the rebuilt body that the tracked one became: on the first edge marked
    // with the tracked edge, in the first marked face that edge borders. Null when a mark is
    // gone, the edge borders none of the marked faces, or a marked face met first is not
    // planar.
    gcCoEdge_w* getNewCoedge(const gcBody_w* body) const;

private:
    friend struct gcBendRecordAccess;  // tests read the fields
    void mark();

    gcEdge_w* edge = nullptr;
    gcFace_w* face = nullptr;
};
