/*
 * Sweeps a profile along one path edge as a loft through placed copies, and can join the piece to
 * the solid that a swept face belongs to. The path is sampled into points and transforms, the
 * profile sheet is lofted through them, and the ends are closed into a solid unless the path
 * itself closes. On an open path the profile edge records then have their midpoints carried to the
 * far end and are matched against the end cap. The face version runs the same segment on a sheet
 * made from the face, then unites or glues the piece.
 */
#include "modelling/gcLoftedSegment.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcLoftKnit.h"
#include "modelling/gcLoftPlacedProfiles.h"
#include "modelling/gcPathSampling.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSweep.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include <cmath>
#include <vector>

namespace {

constexpr double kCounts = 1e-6;        // a tangent slot or end tangent that counts
constexpr double kAligned = 0.999999;   // directions taken as one

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

void deleteBody(gcBody_w* body) {
    // A body already used up or deleted elsewhere is no longer valid and is passed over.
    if (body != nullptr && body->isValid()) deleteEntity(body->tag());
}

bool counts(const mgVector_c* v) { return v != nullptr && v->len() > kCounts; }

// The samples and placements of one segment; the placements are deleted with it.
struct Samples {
    int n = 0;
    mgPoint_c* points = nullptr;
    int* transforms = nullptr;
    mgUnitVector_c tangents[2];
    ~Samples() {
        for (int i = 0; transforms != nullptr && i < n; ++i) deleteEntity(transforms[i]);
        delete[] transforms;
        delete[] points;
    }
};

// The point carried by the kernel transform, through a point entity (the kernel maps points
// exactly).
mgPoint_c placePoint(const mgPoint_c& p, int transform) {
    double at[3] = {p.x, p.y, p.z};
    int point = 0, ifail = 0;
    gc_kernelCall([&] { CRCAPO(at, &point, &ifail); });
    if (ifail != 0) return p;
    int t = transform;
    gc_kernelCall([&] { APPTRA(&point, &t, &ifail); });
    if (ifail == 0) gc_kernelCall([&] { OUTPOI(&point, at, &ifail); });
    deleteEntity(point);
    return mgPoint_c(at[0], at[1], at[2]);
}

// The normal of the sheet's first face moved by the transform (a copy is moved and dropped).
mgVector_c placedNormal(gcBody_w* sheet, int transform) {
    gcBody_w* copy = sheet->copy(1, 0);
    // A failure gives the zero vector, which later makes x % endSlot zero and so leaves the record
    // midpoints unprojected.
    if (copy == nullptr) return mgVector_c(0, 0, 0);
    int t = copy->tag(), x = transform, ifail = 0;
    gc_kernelCall([&] { APPTRA(&t, &x, &ifail); });
    const mgVector_c n = ifail == 0 ? copy->getFirstFace()->normal() : mgVector_c(0, 0, 0);
    deleteBody(copy);
    return n;
}

// Stands for gc_knitEndCaps (knitting sheets and end caps).
gcBody_w* knitEndCaps(gcBody_w* start, gcBody_w* body, gcBody_w* end, gcFace_w** caps) {
    return gc_knitEndCaps(start, body, end, caps, nullptr);
}

// Stands for gc_makeSolidFromFaces (knitting sheets and end caps).
gcBody_w* solidFromFaces(gcBody_w* body, mgPoint_c* start, mgPoint_c* end, gcEntityList_c* lateral,
                         gcFace_w** caps) {
    return gc_makeSolidFromFaces(body, start, end, lateral, caps);
}

// The closed ends: the start sheet, the loft and the far copy knitted, or the open ends capped
// from the faces. Everything but the result is deleted.
gcBody_w* closeEnds(gcBody_w* sheet, gcBody_w* loft, gcBody_w* farCap, bool startGiven, Samples& s,
                    gcEntityList_c* lateral, gcFace_w** caps) {
    mgPoint_c* first = &s.points[0];
    mgPoint_c* last = &s.points[s.n - 1];
    gcBody_w* result = nullptr;
    if (farCap != nullptr) {
        result = knitEndCaps(sheet, loft, farCap, caps);
        if (result == nullptr) deleteBody(farCap);
    } else if (startGiven) {
        result = solidFromFaces(loft, first, last, lateral, caps);
    } else {
        // With no start slot the sheet itself becomes the start cap, and only the far end is left
        // to be capped from the faces.
        gcBody_w* knitted = knitEndCaps(sheet, loft, nullptr, caps);
        if (knitted != nullptr) {
            result = solidFromFaces(knitted, first, last, lateral, caps);
            // The solid maker may return the body it was given, hence the comparison; the two
            // deletions below are guarded for the same reason.
            if (knitted != result) deleteBody(knitted);
        }
    }
    if (sheet != result) deleteBody(sheet);
    if (loft != result) deleteBody(loft);
    return result;
}

} // namespace

gcBody_w* gc_sweepPathSegment(gcBody_w* profile, gcEdge_w* pathEdge, double factor, mgUnitVector_c* profileDir,
                              int reversed, int edgeTangents, mgVector_c* tangentSlots, int startCorner,
                              int* capFlags, suObArray& records, mgVector_c* endTangents, suObList& guides1,
                              suObList& guides2, gcEntityList_c* lateral, gcEntityList_c* ends, utStatus_c* status) {
    if (profile == nullptr || pathEdge == nullptr || tangentSlots == nullptr || profile->getFirstFace() == nullptr)
        return nullptr;

    // The placement turning the profile plane to face the profile direction.
    mgXform_c turn;
    mgUnitVector_c v;
    if (profileDir != nullptr) {
        const mgUnitVector_c n(profile->getFirstFace()->normal());
        v = *profileDir;
        // The direction is first turned to the normal's side: normal (0, 0, 1) with direction (0,
        // 0, -1) gives v = (0, 0, 1), a dot product of 1 and no turn. A turn is built only beyond
        // about 0.08 degrees.
        if (n % v < 0.0) v = mgUnitVector_c(-v);
        if (n % v < kAligned) turn = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), n, v, 0);
    }
    Samples s;
    s.n = gc_samplePathEdge(pathEdge, profileDir != nullptr ? &turn : nullptr, reversed, factor, &s.points, s.tangents,
                            &s.transforms);
    if (s.n < 1) return nullptr;
    const mgVector_c t0 = s.tangents[0], t1 = s.tangents[1];
    mgVector_c w = profileDir != nullptr ? mgVector_c(v) : t0;

    // End conditions of the loft.
    mgVector_c conditions[2];
    const bool startCounts = endTangents != nullptr && counts(&endTangents[0]);
    const bool endCounts = endTangents != nullptr && counts(&endTangents[1]);
    const bool withConditions = edgeTangents || startCounts || endCounts;
    if (withConditions) {
        if (edgeTangents) {
            conditions[0] = t0;
            conditions[1] = t1;
        }
        // An end tangent replaces the path tangent and is flipped to run with the path: t0 (1, 0,
        // 0) and end tangent (-2, 0, 1) have the dot product -2, so (2, 0, -1) is used.
        if (startCounts) conditions[0] = endTangents[0] % t0 < 0.0 ? -endTangents[0] : endTangents[0];
        if (endCounts) conditions[1] = endTangents[1] % t1 < 0.0 ? -endTangents[1] : endTangents[1];
    }

    gcBody_w* sheet = gc_makeSweepProfileSheet(profile, &w, startCorner ? &tangentSlots[0] : nullptr);
    if (sheet == nullptr) return nullptr;
    gcEdge_w** edges = nullptr;
    const int m = gc_getOrderedEdges(sheet->getFirstFace()->tag(), &edges);
    // These edges belong to the sheet, so the sheet has to outlive the loft call and the passing
    // on of edge ids below.
    std::vector<gcEdge_w*> profileEdges(edges, edges + m);
    delete[] edges;
    const bool closed = s.points[0] == s.points[s.n - 1];

    const int flatten = counts(&tangentSlots[0]) && profileDir == nullptr ? 1 : 0;
    gcBody_w* loft = gc_loftPlacedProfileCopies(m, profileEdges.data(), withConditions ? conditions : nullptr, t0,
                                                s.points, tangentSlots, flatten, capFlags, s.n, s.transforms, 0,
                                                &guides1, &guides2, lateral, status);
    if (loft == nullptr) {
        deleteBody(sheet);
        return nullptr;
    }

    if (closed) {
        // A closed path: the side faces alone enclose the solid.
        gcBody_w* body = gcBody_w::createBodyFromFaces(lateral, nullptr, 0, 0);
        deleteBody(loft);
        if (body != nullptr && lateral != nullptr) {
            // lateral must name the faces of the returned body, so it is refilled from it once the
            // loft is deleted. The records and ends stay untouched on this route.
            lateral->removeAll();
            body->getFaces(lateral);
            std::vector<gcFace_w*> faces;
            for (int i = 0; i < lateral->count(); ++i) faces.push_back(static_cast<gcFace_w*>(lateral->getAt(i)));
            gc_propagateLoftEdgeIds(m, profileEdges.data(), int(faces.size()), faces.data(), pathEdge);
        }
        deleteBody(sheet);
        return body;
    }

    const bool startGiven = counts(&tangentSlots[0]);
    const bool endGiven = counts(&tangentSlots[1]);
    const bool capFlagSet = capFlags != nullptr && (capFlags[0] != 0 || capFlags[1] != 0);
    const int lastPlacement = s.transforms[s.n - 1];
    gcBody_w* farCap = nullptr;
    // A plain moved copy of the profile can cap the far end only if no slot, corner or cap flag
    // changes the ends.
    if (!startGiven && !endGiven && !startCorner && !capFlagSet) {
        farCap = sheet->copy(1, 0);
        int t = farCap != nullptr ? farCap->tag() : 0, x = lastPlacement, ifail = 0;
        if (t != 0) gc_kernelCall([&] { APPTRA(&t, &x, &ifail); });
    }
    // The far copy's normal is the projection direction in one case; read it while the sheet lives.
    mgVector_c placedSheetNormal;
    if (endGiven && profileDir == nullptr && !startCorner && !startGiven) placedSheetNormal = placedNormal(sheet, lastPlacement);

    gcFace_w* caps[2] = {nullptr, nullptr};
    gcBody_w* result = closeEnds(sheet, loft, farCap, startGiven, s, lateral, caps);
    if (result == nullptr) return nullptr;
    // caps[0] gives the start normal and caps[1] is the face to be matched, so a result lacking
    // either is given up.
    if (caps[0] == nullptr || caps[1] == nullptr) {
        deleteBody(result);
        return nullptr;
    }

    mgVector_c x;
    // The projection runs along the profile direction if given, otherwise along the path's end
    // tangent. The exception is a start cap oblique to the path with neither corner nor start
    // slot, where the moved sheet normal is used; that case must stay within the condition that
    // reads placedSheetNormal above.
    if (endGiven) {
        if (profileDir != nullptr)
            x = *profileDir;
        else if (startCorner || startGiven || std::fabs(t0 % caps[0]->normal()) > kAligned)
            x = t1;
        else
            x = placedSheetNormal;
    }
    const mgPoint_c& lastPoint = s.points[s.n - 1];
    const mgVector_c endSlot = tangentSlots[1];
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        gcProfileEdge_c* r = static_cast<gcProfileEdge_c*>(records.GetAt(i));
        mgPoint_c mid = r->m_mid;
        // With a start corner the midpoint is first dropped square onto the plane through the
        // first point across t0: first point (0, 0, 0), t0 (0, 0, 1) and midpoint (3, 2, 5) give
        // (3, 2, 0).
        if (startCorner) mid -= ((mid - s.points[0]) % t0) * t0;
        mid = placePoint(mid, lastPlacement);
        // Onto the bounding plane at the end, along the projection direction.
        if (endGiven && std::fabs(x % endSlot) > 0.0) mid -= (((mid - lastPoint) % endSlot) / (x % endSlot)) * x;
        r->m_mid = mid;
    }
    if (ends != nullptr) {
        // The end cap goes in first and the start cap second; gc_sweepFaceAlongEdge relies on this
        // order when it glues by index 1.
        ends->add(caps[1]);
        ends->add(caps[0]);
    }
    if (gc_matchProfileEdgesToFace(records, caps[1])) return result;
    if (ends != nullptr) {
        // Only the two caps just added are taken off again, so earlier entries of the caller's
        // list survive.
        ends->removeAt(ends->count() - 1);
        ends->removeAt(ends->count() - 1);
    }
    deleteBody(result);
    return nullptr;
}

int gc_sweepFaceAlongEdge(gcFace_w* cap, gcEdge_w* pathEdge, double factor, mgUnitVector_c* profileDir, int reversed,
                          int edgeTangents, int unite, mgVector_c* tangentSlots, int startCorner, int* capFlags,
                          suObArray& records, mgVector_c* endTangents, suObList& guides1, suObList& guides2,
                          gcEntityList_c* lateral, gcEntityList_c* ends) {
    if (cap == nullptr || ends == nullptr) return 0;
    gcBody_w* solid = cap->getBody();
    int faces[1] = {cap->tag()}, one = 1, sheetTag = 0, ifail = 0;
    gc_kernelCall([&] { CRSHFA(&one, faces, &sheetTag, &ifail); });
    if (ifail != 0 || sheetTag == 0) return 0;
    gcBody_w* sheet = gc_wrap<gcBody_w>(sheetTag);
    // A local list keeps the caller's ends unchanged until the join has succeeded.
    gcEntityList_c segmentEnds;
    gcBody_w* piece = gc_sweepPathSegment(sheet, pathEdge, factor, profileDir, reversed, edgeTangents, tangentSlots,
                                          startCorner, capFlags, records, endTangents, guides1, guides2, lateral,
                                          &segmentEnds, nullptr);
    deleteBody(sheet);
    if (piece == nullptr) return 0;

    utStatus_c joined;
    if (unite) {
        joined = solid->unite(piece, nullptr, 1);
    } else {
        gcEntityList_c first, second;
        first.add(cap);
        // Index 1 is the piece's start cap, the face that meets the cap being swept.
        second.add(segmentEnds.getAt(1));
        gcFace_w::glueFaces(first, second, &joined, 0);
    }
    if (!joined.isOk()) {
        deleteBody(piece);
        return 0;
    }
    ends->removeAll();
    ends->add(segmentEnds.getAt(0));
    ends->add(segmentEnds.getAt(1));
    // Walking backwards keeps the indices still to come valid while entries are removed. The join
    // can delete faces or leave them in another body, so only valid faces of the solid stay; a
    // null list skips the loop.
    for (int i = lateral != nullptr ? lateral->count() - 1 : -1; i >= 0; --i) {
        gcTopEnt_w* f = lateral->getAt(i);
        if (f == nullptr || !f->isValid() || static_cast<gcFace_w*>(f)->getBody() != solid) lateral->removeAt(i);
    }
    return 1;
}
