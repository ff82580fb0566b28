// gcCurve_w into topology (wire bodies, edges, planar sheets), ray picks of a curve, its
// intersections with faces, and the orientation of closed section curves.
#include "geometry/gcCurve.h"
#include "kernel/gcSessionInternal.h"
#include "geometry/gcPicking.h"
#include "geometry/gcWireBody.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {
// Half the side of the origin-centred box to which getRayHits clips its ray before picking.
constexpr double kPickBox = 499.9;
// How far an end of the curve may lie from a planar face's plane and still count as a hit in
// intersectFace.
constexpr double kOnPlane = 1e-6;

// Tag 0 is skipped, so callers can pass output tags that a kernel call never filled.
void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// A minimum body with the curve scribed onto it between its end points (the scribe makes the
// edge on a copy of its own, so the curve stays the caller's); 0 when any step fails (nothing
// left behind).
int scribedCopy(const gcCurve_w* curve) {
    mgPoint_c s, e;
    curve->getEndPts(&s, &e);
    gcBody_w* body = gcBody_w::createMinBody();
    if (!body) return 0;
    int b = body->tag(), c = curve->tag(), edges = 0, faces = 0, ifail = 0;
    gc_kernelCall([&] {
        SCRIBE(&b, &c, static_cast<const double*>(s), static_cast<const double*>(e), &edges, &faces,
               &ifail);
    });
    // Both outputs are dropped before ifail is tested, so success and failure alike leave neither
    // in the session.
    deleteEntity(edges);
    deleteEntity(faces);
    if (ifail != 0) {
        body->destroy(0);
        return 0;
    }
    return b;
}
} // namespace

// The caller owns the returned body, whose geometry is the copy made here; null means that the
// copy or the wire could not be made.
gcBody_w* gcCurve_w::makeEwire() const {
    // The wire gets a copy: the kernel attaches the geometry it is given to the new body, and
    // the caller's curve must outlive the wire.
    gcCurve_w* geometry = copy();
    if (!geometry) return nullptr;
    int c = geometry->tag(), nbounds = 0, body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&c, &nbounds, nullptr, nullptr, &body, &ifail); });
    // Only a failed call leaves the copy unattached, so only then is it destroyed separately.
    if (ifail != 0) {
        geometry->destroy();
        return nullptr;
    }
    return gc_wrap<gcBody_w>(body);
}

// The returned edge lives in a new wire body that stays in the session. Destroying that body would
// take the edge with it, so the body is destroyed here only when no edge was found.
gcEdge_w* gcCurve_w::makeEdge() {
    gcBody_w* wire = makeEwire();
    if (!wire) return nullptr;
    PK_ENTITY_t edge = 0;
    const int b = wire->tag();
    if (gc_kernelCall([&] { return PK_BODY_ask_first_edge(b, &edge); }) != 0 || edge == 0) {
        wire->destroy(0);
        return nullptr;
    }
    return gc_wrap<gcEdge_w>(edge);
}

// Works for closed curves only: the end points must coincide. The caller owns the sheet and must
// destroy it, as isCounterClockWise does.
gcBody_w* gcCurve_w::makeSheet() const {
    mgPoint_c s, e;
    getEndPts(&s, &e);
    if (s != e) return nullptr;
    int body = 0;
    {
        // A closed chain scribed in the manifold scribe mode becomes a face.
        gcInterfaceParameterScope_c scribeMode(edsps::INTP_SCRIBE_MODE, 0);
        // The braces confine the scribe-mode object to this one scribe.
        body = scribedCopy(this);
    }
    if (body == 0) return nullptr;
    // A successful scribe can still leave a body without a face, so the face is checked
    // separately.
    PK_ENTITY_t face = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_face(body, &face); }) != 0 || face == 0) {
        // The curve did not close a loop: no sheet.
        gc_wrap<gcBody_w>(body)->destroy(0);
        return nullptr;
    }
    // Has the kernel find a surface for the new face, whose normal isCounterClockWise later reads.
    int f = face, type = 0, surface = 0, state = 0, ifail = 0;
    gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
    return gc_wrap<gcBody_w>(body);
}

// Picks against the edges of a temporary body carrying a copy of the curve, and returns the number
// of hits. The distances array is made with new[] and belongs to the caller; it is null when
// nothing is hit. A ray that misses the pick box gives 0 before any body is made.
int gcCurve_w::getRayHits(mgPoint_c const* start, mgUnitVector_c const* direction, double radius,
                          gcEntityList_c* hits, double*& distances) {
    distances = nullptr;
    if (!start || !direction) return 0;
    mgPoint_c entry;
    const mgBBox_c box(mgPoint_c(-kPickBox, -kPickBox, -kPickBox), mgPoint_c(kPickBox, kPickBox, kPickBox));
    if (!gc_ClipRay(*start, *direction, box, entry)) return 0;
    const int body = scribedCopy(this);
    if (body == 0) return 0;
    double ray[6] = {entry.x, entry.y, entry.z, direction->x(), direction->y(), direction->z()};
    int b = body, method = edsps::PICK_METHOD_DISTANCE, type = edsps::CLASS_EDGE, count = 0,
        entities = 0, ifail = 0;
    gcRealList_c points;
    gc_kernelCall([&] { PICKEN(&b, ray, &radius, &method, &type, &count, &entities, points, &ifail); });
    // The picked entities belong to the temporary body destroyed below, so they are not reported
    // to the caller.
    deleteEntity(entities);
    // A failed pick counts as no hits and still goes on to the body's clean-up.
    if (ifail != 0) count = 0;
    if (count > 0) {
        distances = new double[count];
        for (int i = 0; i < count; ++i) {
            double xyz[3] = {};
            points.getAt(3 * i, 3, xyz);
            // The dot product with the unit direction gives the distance along the ray from the
            // clipped entry point, not from *start. From entry (0, 0, 0) along z, a hit at (0.1,
            // 0, 5) gives 5.
            distances[i] = (mgPoint_c(xyz) - entry) % mgVector_c(*direction);
        }
        // The curve itself is added, and just once, even when count is larger.
        if (hits) hits->add(gc_wrap<gcTopEnt_w>(tag()));
    }
    gc_wrap<gcBody_w>(body)->destroy(0);
    return count;
}

// Intersects the curve, between two bounds, with the face through the kernel. Each output may be
// null. Results are appended, so what the caller's lists already hold is kept, and a kernel
// failure returns 0 without touching them.
int gcCurve_w::curveXface(gcFace_w const* face, mgPoint_c* bound1, mgPoint_c* bound2,
                          gcRealList_c* points, gcRealList_c* params, gcRealList_c* faceParams,
                          gcIntList_c* kinds, gcEntityList_c* entities) const {
    if (!face) return 0;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    // Each bound defaults on its own to the matching end of the curve.
    const mgPoint_c p0 = bound1 ? *bound1 : s, p1 = bound2 ? *bound2 : e;
    gcRealList_c pts, cps, fps;
    gcIntList_c kds;
    gcEntityList_c ents;
    int c = tag(), f = face->tag(), count = 0, ifail = 0;
    // The kernel list owners hand their slots to the call; entities come as a bare tag list.
    int entityList = 0;
    gc_kernelCall([&] {
        INCUFA(&c, static_cast<const double*>(p0), static_cast<const double*>(p1), &f, pts, cps, fps,
               kds, &entityList, &count, &ifail);
    });
    if (ifail != 0) {
        deleteEntity(entityList);
        return 0;
    }
    if (points) points->append(&pts);
    if (params) params->append(&cps);
    if (faceParams) faceParams->append(&fps);
    if (kinds) kinds->append(&kds);
    if (entities && count > 0) {
        std::vector<int> tags(static_cast<size_t>(count));
        // Kernel lists are numbered from 1, so this reads the tags from the first entry on.
        int pos = 1;
        gc_kernelCall([&] { GTTGLI(&entityList, &pos, &count, tags.data(), &ifail); });
        if (ifail == 0)
            for (int t : tags) entities->add(gc_wrap<gcTopEnt_w>(t));
    }
    // The list only carried the tags here, so it is released once they have been wrapped.
    deleteEntity(entityList);
    return count;
}

// Intersects with the face's underlying surface, not with the bounded face, so a hit may lie
// outside the face's edges. For planar faces the two bounding points are also tested against the
// plane. The entities argument is ignored.
int gcCurve_w::intersectFace(gcFace_w const* face, mgPoint_c* bound1, mgPoint_c* bound2,
                             gcRealList_c* points, gcRealList_c* params, gcRealList_c* faceParams,
                             gcIntList_c* kinds, gcEntityList_c* /*entities*/) const {
    if (!face) return 0;
    mgPoint_c s, e;
    getEndPts(&s, &e);
    const mgPoint_c p0 = bound1 ? *bound1 : s, p1 = bound2 ? *bound2 : e;

    // The search box is the box of the curve's own wire body.
    mgBBox_c box;
    gcCurve_w* self = const_cast<gcCurve_w*>(this);
    gcBody_w* wire = gc_makeBodyFromCurves(1, &self, 0, nullptr, nullptr, 0, nullptr);
    if (wire) {
        wire->getBBox(&box);
        wire->destroy(0);
    }
    // These corners limit the surface search to the space the curve occupies.
    const mgPoint_c low = box.low(), high = box.high();
    gcSurface_w* surface = face->getSurface();
    if (!surface) return 0;
    gcRealList_c pts, cps, sps;
    gcIntList_c kds;
    int c = tag(), srf = gc_tagOf(surface), count = 0, ifail = 0;
    gc_kernelCall([&] {
        INCUSU(&c, static_cast<const double*>(p0), static_cast<const double*>(p1), &srf,
               static_cast<const double*>(low), static_cast<const double*>(high), pts, cps, sps, kds,
               &count, &ifail);
    });
    if (ifail != 0) return 0;

    int ends = 0;
    // Ends found on the plane go in front of the kernel's hits in points and params. faceParams
    // and kinds get entries for the kernel's hits alone, so after one added end, point 1 of this
    // call matches kind 0.
    if (face->isPlanar()) {
        double range[2] = {};
        getEndParams(range, nullptr);
        if (face->isPointOnPlane(p0, kOnPlane)) {
            if (points) points->add(3, const_cast<double*>(static_cast<const double*>(p0)));
            if (params) params->add(range[0]);
            ++ends;
        }
        // The comparison with p0 keeps a closed curve's shared end from being counted twice.
        if (p1 != p0 && face->isPointOnPlane(p1, kOnPlane)) {
            if (points) points->add(3, const_cast<double*>(static_cast<const double*>(p1)));
            if (params) params->add(range[1]);
            ++ends;
        }
    }
    if (points) points->append(&pts);
    if (params) params->append(&cps);
    if (faceParams) faceParams->append(&sps);
    if (kinds) kinds->append(&kds);
    return count + ends;
}

// Gathers the curve's ends that lie on the face and the hits from intersectFace, then stores the
// one nearest the reference. Without a reference the first candidate wins: start, then end, then
// hits. Returns 0, with the outputs unwritten, when there is none.
int gcCurve_w::getFaceIntersections(gcFace_w const* face, mgPoint_c const* reference,
                                    mgPoint_c* point, double* param) const {
    if (!face || !point) return 0;
    std::vector<mgPoint_c> candidates;
    std::vector<double> candidateParams;
    double range[2] = {};
    getEndParams(range, nullptr);
    mgPoint_c s, e;
    getEndPts(&s, &e);
    if (face->isPointOn(s) == 3) {
        candidates.push_back(s);
        candidateParams.push_back(range[0]);
    }
    if (face->isPointOn(e) == 3) {
        candidates.push_back(e);
        candidateParams.push_back(range[1]);
    }
    gcRealList_c pts, cps;
    const int n = intersectFace(face, nullptr, nullptr, &pts, &cps, nullptr, nullptr, nullptr);
    // The second condition stops the loop if the list holds fewer coordinates than the returned
    // count implies.
    for (int i = 0; i < n && 3 * i + 3 <= pts.count(); ++i) {
        double xyz[3] = {};
        pts.getAt(3 * i, 3, xyz);
        candidates.push_back(mgPoint_c(xyz));
        candidateParams.push_back(cps.getAt(i));
    }
    if (candidates.empty()) return 0;
    size_t best = 0;
    if (reference) {
        double bestDistance = (candidates[0] - *reference).len();
        for (size_t i = 1; i < candidates.size(); ++i) {
            const double d = (candidates[i] - *reference).len();
            // An end can appear again among the hits; the strict comparison keeps the earlier
            // entry on a tie.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    *point = candidates[best];
    if (param) *param = candidateParams[best];
    return 1;
}

// Reverses curves in place until they agree with the first. If every curve bounds a planar face,
// the face normals decide; otherwise start directions are compared from one curve to the next. It
// returns 1 on each path, so the result does not tell whether anything was reversed.
int gc_orientSectionCurves(int count, gcCurve_w** curves, mgPoint_c* points) {
    if (count < 2 || !curves) return 1;
    std::vector<gcBody_w*> bodies;
    std::vector<mgVector_c> normals;
    bool planar = true;
    for (int i = 0; i < count && planar; ++i) {
        gcBody_w* body = curves[i] ? gc_makeBodyFromCurves(1, &curves[i], 0, nullptr, nullptr, 0, nullptr)
                                   : nullptr;
        // The body is recorded before any test can break out of the loop, so the clean-up below
        // reaches it.
        if (body) bodies.push_back(body);
        PK_ENTITY_t face = 0;
        const int b = body ? body->tag() : 0;
        if (!body || gc_kernelCall([&] { return PK_BODY_ask_first_face(b, &face); }) != 0 || face == 0) {
            planar = false;
            break;
        }
        int f = face, type = 0, surface = 0, state = 0, ifail = 0;
        gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
        // One curve without a plane settles the matter for the whole set, and the normals gathered
        // so far go unused.
        if (ifail != 0 || type != edsps::CLASS_PLANE) {
            planar = false;
            break;
        }
        // The normal is stored by value because the face goes when its body is destroyed.
        normals.push_back(gc_wrap<gcFace_w>(face)->normal());
    }
    for (gcBody_w* b : bodies) b->destroy(0);

    if (planar) {
        // Curve 0 is the reference and is not reversed here. A normal perpendicular to it gives 0
        // and counts as opposed.
        for (int i = 1; i < count; ++i)
            if ((normals[static_cast<size_t>(i)] % normals[0]) <= 0.0) curves[i]->reverse();
        return 1;
    }
    // Not all planar: each curve's start direction, chained from the first.
    auto startDirection = [](gcCurve_w* c) {
        // Uses the chord from the start to a point 1% along the parameter range: for a range of 0
        // to 5 that is the point at 0.05.
        double range[2] = {};
        c->getEndParams(range, nullptr);
        mgPoint_c s, q;
        c->getParamPnt(range[0], &s, nullptr, nullptr, nullptr);
        c->getParamPnt(range[0] + 0.01 * (range[1] - range[0]), &q, nullptr, nullptr, nullptr);
        return mgVector_c(mgUnitVector_c(q - s));
    };
    if (!curves[0]) return 1;
    mgVector_c reference = startDirection(curves[0]);
    for (int i = 1; i < count; ++i) {
        // A null curve is skipped and the previous reference carries over to the next one.
        if (!curves[i]) continue;
        const mgVector_c d = startDirection(curves[i]);
        // Nearly perpendicular directions count as opposed. For directions +x, -x, +x the second
        // curve is reversed and its negated direction, +x, becomes the reference, so the third is
        // kept.
        if ((d % reference) < 1e-6) {
            curves[i]->reverse();
            reference = -d;
        } else {
            reference = d;
        }
    }
    // points must hold two points. If both map onto curve 0 and the second comes at a lower
    // parameter, the whole set is reversed, which keeps the curves in agreement with each other.
    // The planar branch returns before this step.
    if (points) {
        double t0 = 0.0, t1 = 0.0;
        if (curves[0]->getPtParam(points[0], &t0) && curves[0]->getPtParam(points[1], &t1) && t0 > t1)
            for (int i = 0; i < count; ++i)
                if (curves[i]) curves[i]->reverse();
    }
    return 1;
}
