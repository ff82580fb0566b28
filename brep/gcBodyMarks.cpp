// The body's marks (flip of a sheet swept from a wire, time stamp, section view, curvature
// display, tracking ids), construction curves of its part, and representative points.
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/uoSelectType.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/pk.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Keeps a body's marks as attributes on the model's entities and derives points, curves and face
// groups from its topology. The time stamp passes through firstOf and firstInt, while tracking ids
// are matched by carriesId, which tries holdsId on each attribute found. Both face lookups share
// findTrackedFaces and differ only in the attribute definition. No state is held beside the model,
// so a mark lasts as long as its attribute, and even reading a time stamp may write one. Arrays
// handed out by the kernel or the wrappers are freed by the function that asked for them.
mgPoint_c gcBody_w::getAPoint() {
    if (gcEdge_w* edge = getFirstEdge()) {
        mgPoint_c start, end;
        // An edge that cannot give its end points does not end the search; the faces are tried
        // next.
        if (edge->getEndPts(&start, &end) >= 0) return start;
    }
    // The vertex query below serves bodies without a face, such as a single point. If that finds
    // nothing too, the default point is returned.
    if (gcFace_w* face = getFirstFace()) return face->anyPointOn();
    int n = 0;
    PK_ENTITY_t* vertices = nullptr;
    mgPoint_c point;
    if (gc_kernelCall([&] { return PK_BODY_ask_vertices(tag(), &n, &vertices); }) == 0 && n > 0)
        point = gc_wrap<gcVertex_w>(vertices[0])->point();
    gc_MemoryFree(vertices);
    return point;
}

// Only a wire can carry the flip: for other bodies the answer is 0 even if the attribute is
// present.
int gcBody_w::hasFlipAttribute() {
    if (!isWire()) return 0;
    return gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::flipSheetFromWire_ad) != nullptr ? 1 : 0;
}

void gcBody_w::setFlipAttribute() {
    // The stored value is a filler, since hasFlipAttribute tests only whether the attribute
    // exists.
    int one = 1;
    gcPointerAttrib_w::makeAttribute(this, gcPointerAttrib_w::flipSheetFromWire_ad, 1, &one);
}

void gcBody_w::removeFlipAttribute() { gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::flipSheetFromWire_ad); }

// ---- Time stamp -----------------------------------------------------------------------------
// The stamp is a number, not a host pointer: it is stored as the attribute's 32-bit integer.

namespace {
// Stamp given to a body that is asked for one before any was set.
constexpr unsigned long kFirstTimeStamp = 100;

// The cast is unchecked: def must be a definition whose attributes are gcPointerAttrib_w. The
// result is null when the entity has none.
gcPointerAttrib_w* firstOf(gcTopEnt_w* ent, gcAttribDef_w* def) {
    return static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(ent, def));
}

// Returns 0 both for a stored 0 and for an attribute without integers; pass has to tell them
// apart. The attribute must not be null.
int firstInt(const gcPointerAttrib_w* attrib, bool* has = nullptr) {
    int* values = nullptr;
    int n = attrib->getIntValues(&values);
    int v = (n > 0 && values != nullptr) ? values[0] : 0;
    gc_MemoryFree(values);
    if (has != nullptr) *has = n > 0;
    return v;
}

// A tracking id is any pointer value: held either as the integer itself (ids that fit 32 bits,
// as the identity members store them) or as a host pointer's handle.
bool holdsId(const gcPointerAttrib_w* attrib, void* id) {
    bool has = false;
    const int raw = firstInt(attrib, &has);
    // An attribute without an integer matches no id, not even a null one.
    if (!has) return false;
    const auto value = reinterpret_cast<uintptr_t>(id);
    // Both sides are compared as unsigned, so id 0x90000000 matches although it was stored as a
    // negative int. Ids above 32 bits skip this test, as their low half alone could match a
    // different id.
    if (value <= 0xffffffffu && static_cast<uint32_t>(raw) == static_cast<uint32_t>(value)) return true;
    return attrib->getPointer() == id;
}

// An entity may carry several attributes under one definition, so all are tried until one holds
// the id.
bool carriesId(gcTopEnt_w* ent, gcAttribDef_w* def, void* id) {
    gcAttrib_w** attribs = nullptr;
    int n = gcAttrib_w::getAllFromEntity(ent, def, &attribs);
    bool found = false;
    for (int i = 0; i < n && attribs != nullptr && !found; ++i)
        found = holdsId(static_cast<gcPointerAttrib_w*>(attribs[i]), id);
    gcAttrib_w::freeAttribList(attribs);
    return found;
}

// The faces of the body marked with the id under def, in face-walk order; of several, those
// next to a face marked with neighbourId (when given) across their peripheral loop go.
gcFace_w* findTrackedFaces(gcBody_w* body, gcAttribDef_w* def, void* id, void* neighbourId, int* count,
                           gcEntityList_c* list) {
    std::vector<gcFace_w*> found;
    // The search in found keeps a face from being entered twice should the walk meet it again.
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody())
        if (std::find(found.begin(), found.end(), f) == found.end() && carriesId(f, def, id)) found.push_back(f);
    // The neighbour only serves to choose among several faces: a single match stays even when it
    // touches the neighbour. With A, B and C found and B touching it, A and C remain.
    if (found.size() > 1 && neighbourId != nullptr) {
        std::vector<gcFace_w*> kept;
        for (gcFace_w* f : found) {
            bool nextToNeighbour = false;
            // A face without a peripheral loop has no neighbours to test: it stays.
            if (gcLoop_w* loop = f->getPeripheralLoop()) {
                gcCoEdge_w** fins = nullptr;
                const int n = loop->getCoEdges(&fins);
                for (int i = 0; i < n && fins != nullptr && !nextToNeighbour; ++i) {
                    // A fin without a partner, or a partner without loop or face, simply counts as
                    // no neighbour.
                    gcCoEdge_w* partner = fins[i]->partner();
                    gcLoop_w* other = partner != nullptr ? partner->loop() : nullptr;
                    gcFace_w* neighbour = other != nullptr ? other->face() : nullptr;
                    nextToNeighbour = neighbour != nullptr && carriesId(neighbour, def, neighbourId);
                }
                gc_MemoryFree(fins);
            }
            if (!nextToNeighbour) kept.push_back(f);
        }
        // All faces may have been dropped here; the result is then null and the count 0.
        found.swap(kept);
    }
    if (count != nullptr) *count = static_cast<int>(found.size());
    // Faces are appended; what the list already held stays.
    if (list != nullptr)
        for (gcFace_w* f : found) list->add(f);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

void gcBody_w::updateTimeStamp(unsigned long stamp, int) {
    // Only the low 32 bits are kept, and firstInt's result is cast back through uint32_t, so a
    // stamp above 0x7fffffff does not return as a negative number.
    int value = static_cast<int>(static_cast<uint32_t>(stamp));
    // An existing attribute is rewritten rather than joined by a second one, since reading looks
    // only at the first.
    if (gcPointerAttrib_w* a = firstOf(this, gcPointerAttrib_w::entTimeStamp_ad)) a->setIntValues(&value, 1, 0);
    else gcPointerAttrib_w::makeAttribute(this, gcPointerAttrib_w::entTimeStamp_ad, 1, &value);
}

// Not a pure read: a body without a stamp is given 100 here, so later calls agree with this one.
unsigned long gcBody_w::getTimeStamp(int) {
    if (gcPointerAttrib_w* a = firstOf(this, gcPointerAttrib_w::entTimeStamp_ad))
        return static_cast<uint32_t>(firstInt(a));
    updateTimeStamp(kFirstTimeStamp, 0);
    return kFirstTimeStamp;
}

// On an unstamped body this sets the stamp as well, and so answers 1 for 100.
int gcBody_w::isSameTimeStamp(unsigned long stamp) { return getTimeStamp(0) == stamp ? 1 : 0; }

// ---- Construction curves, curvature display, section-view mark ------------------------------

gcCurve_w* gcBody_w::addConstructionCurve(gcEdge_w* edge) {
    if (edge == nullptr || isNull()) return nullptr;
    gcCurve_w* trimmed = edge->makeTrimmedCurve();
    if (trimmed == nullptr) return nullptr;
    gcCurve_w* bspline = trimmed->makeBsplineCurve(1.0, 0, 0, 0, 1, 0);
    // The conversion may hand back the same object, which must then survive. When it returns null
    // the two differ, so the trimmed curve is released before the return below.
    if (bspline != trimmed) trimmed->destroy();
    if (bspline == nullptr) return nullptr;
    PK_ENTITY_t geom = bspline->tag();
    if (gc_kernelCall([&] { return PK_PART_add_geoms(tag(), 1, &geom); }) != 0) {
        // The curve did not become part of the body, so nobody else would release it.
        bspline->destroy();
        return nullptr;
    }
    return bspline;
}

void gcBody_w::resetCurvatureDisplay() {
    for (gcFace_w* f = getFirstFace(); f != nullptr; f = f->getNextInBody()) f->resetCurvatureDisplay();
}

int gcBody_w::getCurvatureDisplay() {
    for (gcFace_w* f = getFirstFace(); f != nullptr; f = f->getNextInBody())
        if (f->getCurvatureDisplay()) return 1;
    return 0;
}

// This is the same mark that makes getRayHits filter its hits through processVisibleEntities.
int gcBody_w::isSectionedViewBody() {
    return gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::trackBody_ad) != nullptr ? 1 : 0;
}

// ---- Tracking-id lookups --------------------------------------------------------------------

gcEdge_w* gcBody_w::getEdgeFromTrackingId(void* id) {
    for (gcEdge_w* e = getFirstEdge(); e != nullptr; e = e->getNextInBody())
        if (carriesId(e, gcPointerAttrib_w::trackEdge_ad, id)) return e;
    return nullptr;
}

gcFace_w* gcBody_w::getFaceFromTrackingId(void* id, void* neighbourId, int* count, gcEntityList_c* list) {
    return findTrackedFaces(this, gcPointerAttrib_w::trackFace_ad, id, neighbourId, count, list);
}

gcFace_w* gcBody_w::getFaceFromTrackingId2(void* id, void* neighbourId, int* count, gcEntityList_c* list) {
    return findTrackedFaces(this, gcPointerAttrib_w::trackFace2_ad, id, neighbourId, count, list);
}

// ---- Centre ---------------------------------------------------------------------------------

mgPoint_c gcBody_w::getCenter() {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_ask_edges(tag(), &n, &edges); }) != 0) n = 0;
    std::vector<gcEdge_w*> list;
    for (int i = 0; i < n && edges != nullptr; ++i) list.push_back(gc_wrap<gcEdge_w>(edges[i]));
    gc_MemoryFree(edges);

    mgPoint_c start, end, mid;
    if (list.size() == 1) {
        gcEdge_w* e = list[0];
        mgPoint_c centre;
        // A circle or ellipse gives its true centre, even when the edge is only an arc of it. If
        // the data cannot be had, the general rule below applies.
        if (e->curveType() == gcCurve_w::circleType()) {
            double radius = 0.0;
            mgUnitVector_c axis;
            if (e->getCircleData(&radius, &centre, &axis)) return centre;
        } else if (e->curveType() == gcCurve_w::ellipseType()) {
            mgUnitVector_c major, minor;
            double r1 = 0.0, r2 = 0.0;
            if (e->getEllipseData(&centre, &major, &minor, &r1, &r2)) return centre;
        }
        e->getEndPts(&start, &end);
        e->getMidData(&mid, nullptr, nullptr);
        // Halfway between start and middle point. On a closed edge, where these lie roughly
        // opposite each other, that is near the centre.
        return start + (mid - start) / 2.0;
    }
    mgVector_c sum;
    for (gcEdge_w* e : list) {
        e->getEndPts(&start, &end);
        e->getMidData(&mid, nullptr, nullptr);
        // This is (start + 2 * mid + end) / 4: x values of 0, 3 and 4 give 2.5. The origin is
        // subtracted because the sum is kept as a vector.
        sum += (start + (2.0 * (mid - start) + (end - start)) / 4.0) - mgPoint_c();
    }
    // Each edge weighs the same, whatever its length.
    return mgPoint_c() + sum / static_cast<double>(list.size());
}

// ---- Faces split by a ray -------------------------------------------------------------------

int gcBody_w::splitFacesByRay(mgPoint_c* point, mgVector_c* dir, gcEntityList_c* notHit, gcEntityList_c* hit) {
    // A direction this short cannot be normalised reliably.
    if (point == nullptr || dir == nullptr || dir->len() < 1e-8) return 0;
    const mgUnitVector_c along = mg_Normalise(*dir);
    gcFace_w* start = nullptr;
    for (gcFace_w* f = getFirstFace(); f != nullptr && start == nullptr; f = f->getNextInBody())
        if (f->checkPointOnPlanarFace(point, &along)) start = f;
    mgPoint_c inside;
    // The ray is fired from a point inside the face found, not from the caller's point, which only
    // selects the face.
    if (start == nullptr || !start->getAPointInside(&inside, nullptr)) return 0;
    // Stepping back a little puts the start face ahead of the ray, so that it counts as one of the
    // two hits expected below.
    const mgPoint_c from = inside - 1e-6 * mgVector_c(along);
    gcEntityList_c hits;
    double* depths = nullptr;
    const int n = getRayHits(&from, &along, 0.0, uo_GenSelFACES, &hits, depths, nullptr);
    delete[] depths;
    // Exactly two hits are required: the start face and one more. Otherwise the result is 0 and
    // neither list is touched.
    if (n != 2) return 0;
    for (gcFace_w* f = getFirstFace(); f != nullptr; f = f->getNextInBody()) {
        // Either list may be null, and its share of the faces is then not reported.
        gcEntityList_c* to = hits.hasEntity(f) ? hit : notHit;
        if (to != nullptr) to->add(f);
    }
    return 1;
}
