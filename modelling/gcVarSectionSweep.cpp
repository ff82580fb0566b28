// The variable-section sweep: one loft, or lofted pieces between split points glued in order.
#include "modelling/gcVarSectionSweep.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftDriver.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {
// Largest distance from a section's plane at which a point still counts as lying on it.
constexpr double kOnPlane = 1e-6;
constexpr double kGuideTolerance = 1.0;

std::vector<gcEdge_w*> edgesOf(gcBody_w* body) {
    int n = 0;
    gcEdge_w** all = nullptr;
    if (body != nullptr) body->getEdges(&n, &all);
    // A null array gives an empty range, whatever count came back with it.
    std::vector<gcEdge_w*> edges(all, all + (all != nullptr ? n : 0));
    gc_MemoryFree(all);
    return edges;
}

std::vector<gcFace_w*> facesOf(gcBody_w* body) {
    gcEntityList_c list;
    if (body != nullptr) body->getFaces(&list);
    std::vector<gcFace_w*> faces;
    for (int i = 0; i < list.count(); ++i) faces.push_back(static_cast<gcFace_w*>(list.getAt(i)));
    return faces;
}

bool onPlaneOf(gcBody_w* section, const mgPoint_c& p) {
    // Only the section's first face is asked, and a missing section or face counts as not on the
    // plane.
    gcFace_w* face = section != nullptr ? section->getFirstFace() : nullptr;
    return face != nullptr && face->isPointOnPlane(p, kOnPlane);
}

// The edge passes its ids to every face of the body but the excluded ones as second ids.
void passSecondIds(gcEdge_w* edge, gcBody_w* body, gcFace_w* skip1 = nullptr, gcFace_w* skip2 = nullptr) {
    // With both exclusions left null, the piece's end faces receive the ids too.
    for (gcFace_w* f : facesOf(body))
        if (f != skip1 && f != skip2) edge->propagateEdge2Ids(f);
}

// The last path edge passes id x 1000 + k for the pieces beyond the path's edges; its own id is
// restored after, and kept as it is where the composite would not fit in 32 bits.
void passCompositeId(gcEdge_w* edge, unsigned long id, unsigned long k, gcBody_w* body) {
    // An id of 0 has nothing to multiply. For k = 1 the largest id that fits is 2147483, giving
    // 2147483001; 2147484 would exceed INT_MAX, so the plain id is passed instead.
    if (id == 0 || id > (unsigned long)(INT_MAX - k) / 1000UL) {
        passSecondIds(edge, body);
        return;
    }
    // The faces take whatever ids the edge carries at that moment, so the plain id must be off
    // before passing and the composite off after it. With id 12 and k 2 the faces receive 12002
    // and the edge ends with 12 again.
    edge->removeId(id);
    edge->assignCompId(id, k);
    passSecondIds(edge, body);
    edge->removeId(id * 1000 + k);
    edge->assignId(id);
}

void destroyIfAlive(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy();
}

gcBody_w* oneLoft(int count, gcBody_w** sections, gcBody_w* path, mgPoint_c* points, gcEdge_w** startEdges,
                  int closed, int join, int approximate, gcBodyType bodyType, gcSheetEndCappingType& cappingType,
                  mgVector_c* endTangents, suObList& startFaces, suObList& endFaces, gcEntityList_c* sideFaces,
                  gcFace_w** endFaceSlots, utStatus_c* status) {
    gcBody_w* body = gc_makeBlendBody(count, sections, 0, nullptr, points, startEdges, closed, join, approximate,
                                      bodyType, cappingType, kGuideTolerance, endTangents, startFaces, endFaces, 0,
                                      endFaceSlots, status, nullptr);
    if (body == nullptr) return nullptr;
    // Without endFaceSlots the end faces are unknown, and every face of the loft is treated as a
    // side face.
    gcFace_w* ends[2] = {nullptr, nullptr};
    if (endFaceSlots != nullptr) std::copy(endFaceSlots, endFaceSlots + 2, ends);
    std::vector<gcFace_w*> sides;
    for (gcFace_w* f : facesOf(body))
        if (f != ends[0] && f != ends[1]) sides.push_back(f);
    for (gcEdge_w* e : edgesOf(path))
        for (gcFace_w* f : sides) e->propagateEdge2Ids(f);
    if (sideFaces != nullptr) {
        sideFaces->removeAll();
        for (gcFace_w* f : sides) sideFaces->add(f);
    }
    return body;
}

// Boundaries of the pieces: 0, the sections that split points lie on, count - 1.
std::vector<int> pieceBoundaries(int count, gcBody_w** sections, suDynamicArray<mgPoint_c>& splitPoints) {
    // Split points may come in any order, as each insertion keeps the list sorted. With 5 sections
    // and split points on sections 3 and then 1, it grows from 0, 4 to 0, 3, 4 and then 0, 1, 3,
    // 4, which makes three pieces.
    std::vector<int> bounds{0, count - 1};
    for (int k = 0; k < splitPoints.getSize(); ++k) {
        int at = -1;
        for (int s = 0; s < count && at < 0; ++s)
            if (onPlaneOf(sections[s], splitPoints[k])) at = s;
        // An index of -1, for a point on no section plane, is dropped by the same test as section
        // 0.
        if (at <= 0 || at >= count - 1 || std::find(bounds.begin(), bounds.end(), at) != bounds.end()) continue;
        bounds.insert(std::upper_bound(bounds.begin(), bounds.end(), at), at);
    }
    return bounds;
}
}  // namespace

gcBody_w* gc_makeVarSectionSweepBody(int count, gcBody_w** sections, gcBody_w* path, mgPoint_c* points,
                                     gcEdge_w** startEdges, suDynamicArray<mgPoint_c>& splitPoints, int closed,
                                     int join, int approximate, gcBodyType bodyType,
                                     gcSheetEndCappingType& cappingType, mgVector_c* const endTangents,
                                     suObList& startFaces, suObList& endFaces, gcEntityList_c* sideFaces,
                                     gcFace_w** const endFaceSlots, utStatus_c* status) {
    // The piecewise path reads sections and points by index without further checks, so missing
    // arrays must not get past here.
    if (splitPoints.getSize() == 0 || count < 2 || sections == nullptr || points == nullptr)
        return oneLoft(count, sections, path, points, startEdges, closed, join, approximate, bodyType, cappingType,
                       endTangents, startFaces, endFaces, sideFaces, endFaceSlots, status);

    std::vector<gcEdge_w*> pathEdges = edgesOf(path);
    {
        gcEntityArray_c vertices;
        const int nv = path != nullptr ? path->getVertices(&vertices) : 0;
        // Piece j is matched with path edge j, so the edges have to run in the same direction as
        // the sections.
        gcVertex_w* first = nv > 0 ? static_cast<gcVertex_w*>(vertices.items[0]) : nullptr;
        if (first != nullptr && sections[0] != nullptr && !onPlaneOf(sections[0], first->point()))
            std::reverse(pathEdges.begin(), pathEdges.end());
    }
    const std::vector<int> bounds = pieceBoundaries(count, sections, splitPoints);
    const int pieces = int(bounds.size()) - 1;
    const int pathCount = int(pathEdges.size());
    // Taken after the possible reversal, so it is the edge at the far end of the sweep.
    gcEdge_w* lastEdge = pathCount > 0 ? pathEdges.back() : nullptr;
    const unsigned long id0 = lastEdge != nullptr ? lastEdge->getId() : 0;

    gcBody_w* result = nullptr;
    gcFace_w* startFace = nullptr;
    gcFace_w* endFace = nullptr;
    for (int j = 0; j < pieces; ++j) {
        std::vector<gcBody_w*> pieceSections;
        std::vector<mgPoint_c> piecePoints;
        std::vector<gcEdge_w*> pieceStarts;
        // Both limits are included, so neighbouring pieces share a section: boundaries 0, 1, 3, 4
        // give sections 0 to 1, 1 to 3 and 3 to 4. The two faces made on the shared section are
        // the ones glued below.
        for (int s = bounds[size_t(j)]; s <= bounds[size_t(j) + 1]; ++s) {
            pieceSections.push_back(sections[s]);
            piecePoints.push_back(points[s]);
            pieceStarts.push_back(startEdges != nullptr ? startEdges[s] : nullptr);
        }
        // A closed sweep left with a single piece has no other piece to be glued to, so no section
        // is added for it.
        const bool closing = closed && pieces >= 2 && j == pieces - 1;
        if (closing) {
            pieceSections.push_back(sections[0]);
            piecePoints.push_back(points[0]);
            pieceStarts.push_back(startEdges != nullptr ? startEdges[0] : nullptr);
        }
        gcFace_w* slots[2] = {nullptr, nullptr};
        gcBody_w* piece = gc_makeBlendBody(int(pieceSections.size()), pieceSections.data(), 0, nullptr,
                                           piecePoints.data(), startEdges != nullptr ? pieceStarts.data() : nullptr,
                                           closed && pathCount == 1, join, approximate, bodyType, cappingType,
                                           kGuideTolerance, endTangents, startFaces, endFaces, 0, slots, status,
                                           nullptr);
        // Earlier pieces are already joined into result, so dropping that one body removes them
        // all.
        if (piece == nullptr) {
            destroyIfAlive(result);
            return nullptr;
        }
        // Ids are passed before gluing, while the body still holds only this piece's faces. With 2
        // path edges and 4 pieces, pieces 0 and 1 take the ids of edges 0 and 1; pieces 2 and 3
        // use k = 1 and 2, so a last id of 12 gives 12001 and 12002.
        if (j < pathCount)
            passSecondIds(pathEdges[size_t(j)], piece);
        else if (lastEdge != nullptr)
            passCompositeId(lastEdge, id0, static_cast<unsigned long>(j - pathCount + 1), piece);

        // The first piece becomes the body that the others are glued to, and its start face is
        // kept for closing the ring.
        if (result == nullptr) {
            result = piece;
            startFace = slots[0];
            endFace = slots[1];
            continue;
        }
        utStatus_c glued;
        gcEntityList_c a, b;
        a.add(endFace);
        b.add(slots[0]);
        gcFace_w::glueFaces(a, b, &glued, 1);
        // The ring can be closed only after the last piece has joined at its start, since this
        // glue connects two faces of what is by then one body.
        if (glued.isOk() && closing) {
            gcEntityList_c c, d;
            c.add(startFace);
            d.add(slots[1]);
            gcFace_w::glueFaces(c, d, &glued, 1);
        }
        if (!glued.isOk()) {
            // A failure in the second glue comes after the piece has joined result, so each body
            // is checked for validity before it is destroyed.
            destroyIfAlive(piece);
            destroyIfAlive(result);
            if (status != nullptr) *status = glued;
            return nullptr;
        }
        // The free end moves on to the new piece, ready for the next glue.
        endFace = slots[1];
    }
    if (sideFaces != nullptr) {
        sideFaces->removeAll();
        // A closed sweep lists all its faces, as it has no end faces to leave out.
        for (gcFace_w* f : facesOf(result))
            if (closed || (f != startFace && f != endFace)) sideFaces->add(f);
    }
    // For a closed sweep built in this loop the caller's slots are left as they were.
    if (!closed && endFaceSlots != nullptr) {
        endFaceSlots[0] = startFace;
        endFaceSlots[1] = endFace;
    }
    return result;
}
