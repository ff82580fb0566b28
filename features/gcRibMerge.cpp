// The rib body finished and merged: the draft of its walls, the wall and side-face marks, the
// marker edge the unite keeps, and the unite with the target with its survivor checks.
#include "features/gcRibInternal.h"
#include "features/gcRibRegen.h"
#include "features/gcRibSpec.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <set>
#include <utility>

namespace {

constexpr double kMarkerStart = 400 * 1e-8;
constexpr double kMarkerEnd = 1400 * 1e-8;
// Share of the thickness allowed between the wall point and a wall's plane: thickness 2 gives
// 0.02.
constexpr double kWallPlaneTolFactor = 0.01;

// Four marks count because the callers run at different stages: draftRibBody comes before
// markRibFaces sets the front and back marks, findResultEdge after it, and markRibFaces meets
// walls it has already marked.
int isWall(gcFace_w* face) {
    return face->hasTrackingId(gcRibTrackWall) || face->hasTrackingId(gcRibTrackDiscFace) ||
           face->hasTrackingId(gcRibTrackFrontWall) || face->hasTrackingId(gcRibTrackBackWall);
}

// The position serves mergeRibBody to find the same edge in a copy; -1 makes it skip the trial.
int indexOf(const std::vector<gcEdge_w*>& edges, gcEdge_w* edge) {
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i] == edge) return int(i);
    return -1;
}

// The message of the first recorded edge still in the body, 0 when none is.
int survivorMessage(const std::vector<std::pair<gcEdge_w*, unsigned int>>& recorded) {
    // List order decides when several edges survive, so one message is reported.
    for (const auto& r : recorded)
        if (r.first->isValid()) return r.second == gcRibTrackDepthCut ? gcMsgRibDepthCutStays : gcMsgRibDiscStays;
    return 0;
}

}  // namespace

// Tapers the marked walls about the root point along the material direction. On failure the body
// is destroyed here, so the caller must go on with the returned null and not its old pointer.
gcBody_w* gcRibRegen_c::draftRibBody(gcBody_w* body, utStatus_c* status) {
    if (body == nullptr) return nullptr;
    gcEntityList_c walls, newFaces;
    for (gcFace_w* f : gc_ribFacesOf(body))
        if (isWall(f)) walls.add(reinterpret_cast<gcTopEnt_w*>(f));
    double angle = m_spec->draftAngle();
    if (m_spec->hasProp(gcRibFlipDraft)) angle = -angle;
    int check = 0, state = 0, ifail = 0;
    gc_kernelCall([&] {
        TAPFAS(walls, m_rootPoint, m_materialDir, &angle, newFaces, &check, &state, &ifail);
    });
    // Both must hold: the call can end without a fault and still report a taper state other than
    // OK.
    if (ifail != 0 || state != edsps::TAPER_OK) {
        gc_ribFail(status, gcMsgRibDraftFailed);
        body->destroy();
        return nullptr;
    }
    return body;
}

// Walks the edges that have an identifier and treats the two faces beside each as side and wall.
// The side face takes the edge's identities, the wall its front or back mark. The set lets the
// first edge win, so a side face touched by two such edges keeps the identities of the first.
void gcRibRegen_c::markRibFaces(gcBody_w* body) {
    std::set<gcFace_w*> seen;
    for (gcEdge_w* edge : gc_ribEdgesOf(body)) {
        if (edge->getId() == 0) continue;
        gcFace_w* faces[2] = {nullptr, nullptr};
        int count = 0;
        edge->getTwoAdjacentFaces(faces, &count);
        if (faces[0] == nullptr || faces[1] == nullptr) continue;
        gcFace_w* side = faces[0];
        gcFace_w* wall = faces[1];
        // Just the first face is asked: {wall, side} is swapped, {side, wall} stays as it is.
        if (isWall(faces[0])) std::swap(side, wall);
        if (seen.insert(side).second) edge->propagateEdgeIds(side, 1, nullptr, 0);
        if (seen.insert(wall).second) {
            wall->removeTrackingId(0);
            // The sign of the dot product decides: a normal along the wire normal gives 1 and the
            // front mark, an opposite one gives -1 and the back mark. Exactly 0 counts as back.
            wall->setTrackingId(wall->normal() % m_wireNormal > 0.0 ? gcRibTrackFrontWall : gcRibTrackBackWall);
        }
    }
}

// Prefers an edge with a free end already in the body; without one it scribes a short line on the
// wall that passes through the root. A null makes doRibBody destroy the body.
gcEdge_w* gcRibRegen_c::findResultEdge(gcBody_w* body) {
    if (body == nullptr) return nullptr;
    std::vector<gcEdge_w*> loose;
    for (gcEdge_w* e : gc_ribEdgesOf(body))
        if (e->getFreeEndVertex() != nullptr) loose.push_back(e);
    if (!loose.empty()) {
        if (loose.size() > 1) {
            int last = loose.back()->tag(), ifail = 0;
            gc_kernelCall([&] { MERGEN(&last, &ifail); });
        }
        return loose.front();
    }
    const double t = m_spec->thickness();
    mgPoint_c q = m_rootPoint;
    // Thickened to both sides, the walls stand half the thickness from the wire plane: thickness 4
    // moves q by 2 onto the front one. Otherwise one wall stays in the wire plane and the root
    // already lies on it.
    if (m_spec->hasProp(gcRibBothSides)) q = q + (t / 2) * m_wireNormal;
    for (gcFace_w* f : gc_ribFacesOf(body)) {
        if (!isWall(f)) continue;
        // A curved wall ends the search at once, even if a later wall would fit.
        if (!f->isPlanar()) return nullptr;
        auto* plane = reinterpret_cast<gcPlane_w*>(f->getSurface());
        if (plane == nullptr || !plane->isPointOn(q, t * kWallPlaneTolFactor)) continue;
        mgPoint_c a = q + kMarkerStart * m_materialDir;
        mgPoint_c b = q + kMarkerEnd * m_materialDir;
        // q may be off the plane by the tolerance and a drafted wall leans against the material
        // direction, so both ends are brought onto the plane before scribing.
        a = plane->projectionPoint(a, nullptr);
        b = plane->projectionPoint(b, nullptr);
        return f->scribeLine(&a, &b);
    }
    return nullptr;
}

gcBody_w* gcRibRegen_c::mergeRibBody(gcBody_w* ribBody, utStatus_c* status, int flag) {
    if (m_target == nullptr || ribBody == nullptr || m_resultEdge == nullptr || !m_resultEdge->isValid()) {
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    // Listed before the unite, while the edges still belong to the rib; pointers and positions are
    // what the later checks go by.
    const std::vector<gcEdge_w*> ribEdges = gc_ribEdgesOf(ribBody);
    std::vector<std::pair<gcEdge_w*, unsigned int>> recorded;
    std::vector<int> recordedAt;
    for (size_t i = 0; i < ribEdges.size(); ++i) {
        gcEdge_w* e = ribEdges[i];
        const unsigned int mark = e->hasTrackingId(gcRibTrackDiscBoundary) ? gcRibTrackDiscBoundary
                                  : e->hasTrackingId(gcRibTrackDepthCut)   ? gcRibTrackDepthCut
                                                                           : 0;
        if (mark == 0) continue;
        recorded.emplace_back(e, mark);
        recordedAt.push_back(int(i));
    }
    // The marks have to be read into the record before this, as they're destroyed here on edges
    // and faces alike.
    gcAttrib_w::destroyAllOnBody(ribBody, gcPointerAttrib_w::trackEdge_ad);
    gcAttrib_w::destroyAllOnBody(ribBody, gcPointerAttrib_w::trackFace_ad);

    // The unite is tried on copies first: a rib whose disc would stay (a profile that does not
    // close against the target) is refused with the target as it was. The rib body is consumed
    // either way, as the unite consumes it.
    const int markerAt = indexOf(ribEdges, m_resultEdge);
    if (!recorded.empty() && markerAt >= 0) {
        gcBody_w* targetCopy = m_target->copy(gcCopyDropFaceIds, gcCopyNoRefs);
        gcBody_w* ribCopy = ribBody->copy(gcCopyDropFaceIds, gcCopyNoRefs);
        const std::vector<gcEdge_w*> copyEdges = gc_ribEdgesOf(ribCopy);
        int refused = 0;
        // Edges of the copy are found by position alone, index 7 standing for index 7, so
        // differing counts rule the trial out.
        if (targetCopy != nullptr && ribCopy != nullptr && copyEdges.size() == ribEdges.size()) {
            std::vector<std::pair<gcEdge_w*, unsigned int>> onCopy;
            for (size_t k = 0; k < recorded.size(); ++k)
                onCopy.emplace_back(copyEdges[size_t(recordedAt[k])], recorded[k].second);
            // A trial unite that fails leaves refused at 0; the real unite below then runs and
            // reports the failure itself.
            if (targetCopy->uniteWithMarker(ribCopy, copyEdges[size_t(markerAt)], flag).isOk()) {
                ribCopy = nullptr;  // consumed
                refused = survivorMessage(onCopy);
            }
        }
        if (ribCopy != nullptr && ribCopy->isValid()) ribCopy->destroy();
        if (targetCopy != nullptr) targetCopy->destroy();
        if (refused != 0) {
            ribBody->destroy();
            gc_ribFail(status, refused);
            return nullptr;
        }
    }

    if (!m_target->uniteWithMarker(ribBody, m_resultEdge, flag).isOk()) {
        if (ribBody->isValid()) ribBody->destroy();
        gc_ribFail(status, gcMsgRibNotMade);
        return nullptr;
    }
    // Also covers the unions that had no trial, because no copy could be used or the marker wasn't
    // in the list.
    if (const int message = survivorMessage(recorded)) {
        gc_ribFail(status, message);
        return nullptr;
    }
    return m_target;
}
