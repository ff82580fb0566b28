/*
 * Sweeps or revolves profile sheets and cap faces into the segments of a swept body, trimming them
 * at bounding planes where these are given. Two functions start a body from a profile, the others
 * extend or close one from an existing cap. Towards a plane, the sweep is made too long on purpose
 * and then cut back by a disc lying on the plane. The profile edge records travel with the end
 * cap: their mid points are moved as the cap moves and then matched to it, and a failed match
 * fails the step. The ends list holds the end cap at index 0.
 */
#include "modelling/gcSegmentSweep.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurveChain.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcPathOrder.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSweep.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {
constexpr double kFullTurn = 6.2831853071796;
constexpr double kFullTurnTolerance = 1e-8;
// A far distance below this, negative ones included, makes a bounding plane useless: it is
// destroyed and the sweep runs unbounded on that side.
constexpr double kUselessPlane = 1e-8;
// Size of the hint angle for the start plane; only its sign matters to gc_getAngleToPlane's result
// sign, and it is set against the turn.
constexpr double kStartHint = 1e-5;
// Applied on top of kAngleMargin, so the profile turns back by 2.00002 * 1.5 = 3.00003 times the
// larger corner angle.
constexpr double kStartOvershoot = 2.00002;
// Back turns up to this size are not applied to the sheet.
constexpr double kNoTurn = 1e-6;
constexpr double kAngleMargin = 1.5;

// Tag 0 means nothing to delete. The kernel's failure code is dropped, so cleanup paths can call
// this without a check.
void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// The validity test lets cleanup run on a body that an earlier kernel operation may already have
// consumed.
void deleteBody(gcBody_w* body) {
    if (body != nullptr && body->isValid()) deleteEntity(body->tag());
}

// Clears the caller's pointer as well, which is how the caller learns that its plane was dropped.
void destroyPlane(gcPlane_w** plane) {
    if (plane == nullptr || *plane == nullptr) return;
    deleteEntity((*plane)->tag());
    *plane = nullptr;
}

gcProfileEdge_c* recordAt(suObArray& records, INT_PTR i) { return static_cast<gcProfileEdge_c*>(records.GetAt(i)); }

// A nonzero ifail fails in every case; tolerate only excuses a sweep that ran but reported the
// failed state.
bool sweptOk(int ifail, int state, bool tolerate) {
    return ifail == 0 && (tolerate || state != edsps::SWEEP_FAILED);
}

// On return faces and sources run in parallel: the face at an index was generated by the source at
// the same index, which addInFinOrder relies on. The caller must judge both ifail and state,
// through sweptOk.
void linearSweep(int entity, const mgVector_c& v, gcEntityList_c& faces, gcEntityList_c& sources, int* ifailOut,
                 int* stateOut) {
    int t = entity, count = 0, state = 0, ifail = 0;
    double d[3] = {v.x(), v.y(), v.z()};
    gc_kernelCall([&] { SWEENT(&t, d, faces, sources, &count, &state, &ifail); });
    *ifailOut = ifail;
    *stateOut = state;
}

// Same parallel lists and result codes as linearSweep. The angle is signed and in radians, turning
// about the axis through point along dir.
void rotationalSweep(int entity, const mgPoint_c& point, const mgUnitVector_c& dir, double angle,
                     gcEntityList_c& faces, gcEntityList_c& sources, int* ifailOut, int* stateOut) {
    int t = entity, count = 0, state = 0, ifail = 0;
    double p[3] = {point.x, point.y, point.z}, d[3] = {dir.x(), dir.y(), dir.z()};
    gc_kernelCall([&] { SWIENT(&t, p, d, &angle, faces, sources, &count, &state, &ifail); });
    *ifailOut = ifail;
    *stateOut = state;
}

// The new side faces in the cap's fin order: for each ordered edge the face it generated.
// Edges without one are skipped; with allOrNone the kernel's order is kept unless every
// ordered edge has its face.
void addInFinOrder(gcEdge_w** ordered, int nOrdered, gcEntityList_c& faces, gcEntityList_c& sources,
                   gcEntityList_c* out, bool allOrNone) {
    if (out == nullptr) return;
    // The test compares counts only: with 4 ordered edges and 3 new faces, the 3 faces are added
    // as the kernel listed them.
    if (allOrNone && faces.count() != nOrdered) {
        for (int i = 0; i < faces.count(); ++i) out->add(faces.getAt(i));
        return;
    }
    for (int i = 0; i < nOrdered; ++i) {
        int pos = ordered[i] != nullptr ? sources.find(ordered[i]) : -1;
        if (pos >= 0) out->add(faces.getAt(pos));
    }
}

// The faces of the body, for telling the new faces of a step from the old ones.
void facesOf(gcBody_w* body, gcEntityList_c& out) {
    if (body != nullptr) body->getFaces(&out);
}

bool boxCorners(gcFace_w* face, mgPoint_c* low, mgPoint_c* high) {
    mgBBox_c box;
    if (face == nullptr || !face->getBBox(&box)) return false;
    *low = box.low();
    *high = box.high();
    return true;
}

void rotateMids(suObArray& records, double angle, const mgPoint_c& point, const mgUnitVector_c& dir) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        gcProfileEdge_c* r = recordAt(records, i);
        r->m_mid = gc_rotatePointAboutAxis(r->m_mid, angle, point, dir);
    }
}

// Appends the local list to the caller's (on success).
void handOver(gcEntityList_c& from, gcEntityList_c* to) {
    if (to != nullptr) to->append(&from);
}
}  // namespace

// Adds the vector first, then slides the result along the same vector onto the plane. With vector
// (0,0,5) and the plane z = 7, a mid at (1,2,0) goes to (1,2,5) and ends at (1,2,7). Without a
// plane the shift alone counts.
void gc_moveProfileEdgeMids(suObArray& records, const mgVector_c& vector, gcPlane_w* plane) {
    mgVector_c v = vector;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        gcProfileEdge_c* r = recordAt(records, i);
        mgPoint_c m = r->m_mid + vector;
        if (plane != nullptr) m = plane->projectionPoint(m, &v);
        r->m_mid = m;
    }
}

// Here the angle is only the hint for where the plane is met; the plane decides how far each mid
// really turns. With a null argument the records stay as they are.
void gc_rotateProfileEdgeMidsToPlane(suObArray& records, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                                     gcPlane_w* plane) {
    if (axisPoint == nullptr || axisDir == nullptr || plane == nullptr) return;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        gcProfileEdge_c* r = recordAt(records, i);
        r->m_mid = plane->rotatePointTo(r->m_mid, angle, *axisPoint, *axisDir, nullptr);
    }
}

// An overshooting angle, not the exact one: the larger of the two corner angles in size, times
// 1.5, with the sign of the hint. Corner angles 0.2 and -0.4 give 0.6, or -0.6 for a negative
// hint. Returns 0 when an argument is null or the face has no box.
double gc_getAngleToPlane(gcFace_w* face, gcPlane_w* plane, double hint, mgPoint_c* axisPoint,
                          mgUnitVector_c* axisDir) {
    mgPoint_c low, high;
    if (plane == nullptr || axisPoint == nullptr || axisDir == nullptr || !boxCorners(face, &low, &high)) return 0.0;
    double a1 = 0.0, a2 = 0.0;
    plane->rotatePointTo(low, hint, *axisPoint, *axisDir, &a1);
    plane->rotatePointTo(high, hint, *axisPoint, *axisDir, &a2);
    const double a = kAngleMargin * std::max(std::fabs(a1), std::fabs(a2));
    return hint < 0.0 ? -a : a;
}

// The two points only place and size the disc. The body to cut is the owner of the first lateral
// face, so that entry must be a live face of it. The cut changes this body in place, and the
// lateral and cap lists are not updated here.
int gc_cutBodyByDisc(gcEntityList_c* lateral, const mgPoint_c& first, const mgPoint_c& second,
                     const mgUnitVector_c& direction, int start) {
    if (lateral == nullptr || lateral->count() == 0 || lateral->getAt(0) == nullptr) return 0;
    gcBody_w* body = static_cast<gcFace_w*>(lateral->getAt(0))->getBody();
    if (body == nullptr) return 0;
    // The radius is the whole distance between the points, not half of it. Points 10 apart give a
    // disc of radius 10 about their middle, reaching 5 beyond each of them.
    const double radius = (first - second).len();
    const mgPoint_c centre = interpolate(0.5, first, second);
    // The direction runs with the sweep; a start cut reverses it because the part to keep then
    // lies on the other side of the disc.
    const mgVector_c normal = start ? -1.0 * direction : mgVector_c(direction);
    double c[3] = {centre.x, centre.y, centre.z}, n[3] = {normal.x(), normal.y(), normal.z()};
    int circle = 0, ifail = 0;
    gc_kernelCall([&] { CRCICU(c, n, &radius, &circle, &ifail); });
    if (ifail != 0 || circle == 0) return 0;
    int discBody = 0, made = 0;
    gc_makeMinimumBody(&discBody, &made, &ifail);
    if (ifail != 0 || made == 0) {
        deleteEntity(circle);
        return 0;
    }
    // A point of the circle: the scribe runs round the whole closed curve from it.
    mgPoint_c onCircle = centre + radius * normal.anyUnitNormal(0);
    double p[3] = {onCircle.x, onCircle.y, onCircle.z};
    gcEntityList_c newEdges, newFaces;
    gc_kernelCall([&] { SCRIBE(&discBody, &circle, p, p, newEdges, newFaces, &ifail); });
    newEdges.destroy();
    newFaces.destroy();
    // The circle is deleted only if it is still an entity of its own after the scribe; this comes
    // before the ifail test so that both outcomes are covered.
    if (gc_wrap<gcEnt_w>(circle)->isValid()) deleteEntity(circle);
    gcBody_w* discMin = gc_wrap<gcBody_w>(discBody);
    if (ifail != 0) {
        deleteBody(discMin);
        return 0;
    }
    mgVector_c against = -1.0 * normal;
    gcBody_w* disc = gc_makeSweepProfileSheet(discMin, &against, nullptr);
    // The sheet made from the scribed body is what cuts, so the scribed one goes whether or not
    // the sheet could be made.
    deleteBody(discMin);
    if (disc == nullptr) return 0;
    // The disc's sheet faces the part to keep; the subtraction removes what lies behind it. (A
    // plain split would leave the body's tag to whichever piece holds more of its faces.)
    PK_BODY_boolean_o_t options{};
    options.o_t_version = 3;
    options.function = edsps::BOOL_SUBTRACT;
    options.merge_faces = 1;
    options.fence = edsps::BOOL_FENCE_BACK;
    PK_ENTITY_t tool = disc->tag();
    int count = 0;
    PK_ENTITY_t* results = nullptr;
    const int fault =
        gc_kernelCall([&] { return PK_BODY_boolean(body->tag(), 1, &tool, &options, &count, &results); });
    deleteBody(disc);  // consumed by a boolean that ran; still there when it failed
    // Only the piece that kept the target's tag is the result; further bodies from the boolean are
    // deleted so they do not stay behind in the session.
    for (int i = 0; i < count; ++i)
        if (results[i] != body->tag()) deleteEntity(results[i]);
    gc_MemoryFree(results);
    return fault == 0 && body->isValid() ? 1 : 0;
}

// Cuts where the cap's box corners land on the plane when projected along the sweep vector; these
// two points span the disc.
int gc_cutSweepAtPlane(gcEntityList_c* lateral, gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane, int start) {
    mgPoint_c low, high;
    if (vector == nullptr || plane == nullptr || !boxCorners(cap, &low, &high)) return 0;
    mgPoint_c pLow = plane->projectionPoint(low, vector), pHigh = plane->projectionPoint(high, vector);
    mgUnitVector_c n = plane->normal();
    // The plane's normal may point either way, so it is turned to run with the vector. Otherwise
    // the start flag would select the wrong side.
    if (!((n % *vector) > 0.0)) n = mgUnitVector_c(-1.0 * n);
    return gc_cutBodyByDisc(lateral, pHigh, pLow, n, start);
}

// The revolved counterpart of gc_cutSweepAtPlane: the corners are turned about the axis to the
// plane, the hint telling which way to look. The plane's normal is used as it stands, not turned
// to suit the motion, so its direction decides which side is kept.
int gc_cutRevolutionAtPlane(gcEntityList_c* lateral, gcFace_w* cap, double hint, mgPoint_c* axisPoint,
                            mgUnitVector_c* axisDir, gcPlane_w* plane, int start) {
    mgPoint_c low, high;
    if (axisPoint == nullptr || axisDir == nullptr || plane == nullptr || !boxCorners(cap, &low, &high)) return 0;
    mgPoint_c rLow = plane->rotatePointTo(low, hint, *axisPoint, *axisDir, nullptr);
    mgPoint_c rHigh = plane->rotatePointTo(high, hint, *axisPoint, *axisDir, nullptr);
    return gc_cutBodyByDisc(lateral, rLow, rHigh, plane->normal(), start);
}

// Works on a sheet made from the profile and returns that sheet as the new body, or null after
// deleting it. The lateral and ends lists receive entries only on success: ends gets the end cap,
// then the start cap.
gcBody_w* gc_sweepProfileBetweenPlanes(gcBody_w* profile, mgVector_c* vector, gcPlane_w** startPlane,
                                       gcPlane_w** endPlane, suObArray& records, gcEntityList_c* lateral,
                                       gcEntityList_c* ends) {
    if (profile == nullptr || vector == nullptr || !(vector->len() > 0.0)) return nullptr;
    gcBody_w* sheet = gc_makeSweepProfileSheet(profile, vector, nullptr);
    if (sheet == nullptr) return nullptr;
    // The sweep carries this face along, so it finishes as the end cap; the start cap is a new
    // face that has to be looked up afterwards.
    gcFace_w* P = sheet->getFirstFace();
    const mgUnitVector_c u(*vector);
    auto fail = [&]() -> gcBody_w* {
        deleteBody(sheet);
        return nullptr;
    };
    gcPlane_w* sp = startPlane != nullptr ? *startPlane : nullptr;
    gcPlane_w* ep = endPlane != nullptr ? *endPlane : nullptr;
    double D0 = 0.0;
    if (sp != nullptr) {
        // The sheet is moved back by this distance so that the sweep begins behind the start plane
        // and can be trimmed there.
        D0 = sp->getFarDistance(u, P);
        if (D0 < kUselessPlane) {
            destroyPlane(startPlane);
            sp = nullptr;
        } else if (!sheet->applyXform(mg_TranslateXform(-D0 * u))) {
            return fail();
        }
    }
    double L = vector->len();
    if (ep != nullptr) {
        // Measured from the sheet as it lies now, after any move back for the start plane.
        L = ep->getFarDistance(u, P);
        if (L < kUselessPlane) {
            destroyPlane(endPlane);
            ep = nullptr;
            L = vector->len();
        }
    }
    // D0 makes up for the move back. With D0 = 3 and a vector of length 10 and no end plane, the
    // sheet runs from -3 to 10, a sweep of 13.
    const mgVector_c sweep = (L + D0) * u;
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    linearSweep(sheet->tag(), sweep, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, false)) return fail();
    gcFace_w* C1 = gc_findSweepStartCap(sheet, &faces, P);
    gcEntityList_c lat, endl;
    endl.add(P);
    endl.add(C1);
    for (int i = 0; i < faces.count(); ++i) lat.add(faces.getAt(i));
    mgVector_c along = sweep;
    if (sp != nullptr) {
        if (!gc_cutSweepAtPlane(&lat, C1, &along, sp, 1)) return fail();
        // The new cap is found as the body's face on the plane, leaving out the side faces and the
        // opposite cap. The start cap is replaced before the end cut, which excludes it in turn.
        gcEntityList_c exclude;
        exclude.add(P);
        C1 = sp->getMatchedFaceInBody(sheet, &exclude, &lat);
        endl.setAt(1, C1);
    }
    if (ep != nullptr) {
        if (!gc_cutSweepAtPlane(&lat, P, &along, ep, 0)) return fail();
        gcEntityList_c exclude;
        exclude.add(C1);
        endl.setAt(0, ep->getMatchedFaceInBody(sheet, &exclude, &lat));
    }
    // The records were not moved back with the sheet. Without an end plane the cap therefore lies
    // at the plain vector from them, and adding D0 would miss it; with one, the projection settles
    // the final position whatever the length.
    gc_moveProfileEdgeMids(records, ep != nullptr ? sweep : *vector, ep);
    if (!gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(endl.getAt(0)))) return fail();
    handOver(lat, lateral);
    handOver(endl, ends);
    return sheet;
}

// Revolved counterpart of gc_sweepProfileBetweenPlanes, with the same ownership and the same order
// in ends. The unnamed double is ignored. The angle is signed, and a start or end plane adds to
// it.
gcBody_w* gc_revolveProfileBetweenPlanes(gcBody_w* profile, double angle, double, mgPoint_c* axisPoint,
                                         mgUnitVector_c* axisDir, mgXform_c* placement, gcPlane_w** startPlane,
                                         gcPlane_w** endPlane, suObArray& records, gcEntityList_c* lateral,
                                         gcEntityList_c* ends) {
    if (profile == nullptr || axisPoint == nullptr || axisDir == nullptr) return nullptr;
    // A full turn leaves no far cap to carry the records to.
    if (std::fabs(std::fabs(angle) - kFullTurn) < kFullTurnTolerance) return nullptr;
    mgVector_c axisAlong(*axisDir);
    gcBody_w* sheet = gc_makeSweepProfileSheet(profile, &axisAlong, nullptr);
    if (sheet == nullptr) return nullptr;
    gcFace_w* P = sheet->getFirstFace();
    auto fail = [&]() -> gcBody_w* {
        deleteBody(sheet);
        return nullptr;
    };
    gcPlane_w* sp = startPlane != nullptr ? *startPlane : nullptr;
    gcPlane_w* ep = endPlane != nullptr ? *endPlane : nullptr;
    mgPoint_c point = *axisPoint;
    mgUnitVector_c dir = *axisDir;
    double B = 0.0;
    if (sp != nullptr) {
        const double s = angle < 0.0 ? -1.0 : 1.0;
        // Looks for the start plane against the turn. For a positive angle and a larger corner
        // angle of 0.1, J is -0.15 and B is 0.300003, so the sheet is turned back by that much and
        // the sweep angle grows by it.
        const double J = gc_getAngleToPlane(P, sp, -kStartHint * s, &point, &dir);
        B = std::fabs(kStartOvershoot * J) * s;
        if (std::fabs(B) > kNoTurn) {
            double back = -B, p[3] = {point.x, point.y, point.z}, d[3] = {dir.x(), dir.y(), dir.z()};
            int rotation = 0, ifail = 0, st = sheet->tag();
            gc_kernelCall([&] { CREROT(p, d, &back, &rotation, &ifail); });
            if (ifail != 0) return fail();
            gc_kernelCall([&] { APPTRA(&st, &rotation, &ifail); });
            // The transformation is only needed for this one call, so it is deleted before the
            // result is tested.
            deleteEntity(rotation);
            if (ifail != 0) return fail();
        }
    }
    double E = 0.0;
    // Taken after the turn back, so it is measured from where the sheet now lies; its sign follows
    // the angle.
    if (ep != nullptr) E = gc_getAngleToPlane(P, ep, angle, &point, &dir);
    // The angles and the turn back above use the axis as given. The sweep, the cuts and the
    // records below all use the placed axis, so this must stay between the two.
    if (placement != nullptr) {
        point = point * *placement;
        dir = dir * *placement;
    }
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    // B undoes the turn back and E overshoots the end plane. Without an end plane E is 0, and the
    // profile face stops exactly at angle from its original position.
    rotationalSweep(sheet->tag(), point, dir, angle + B + E, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, false)) return fail();
    gcFace_w* C1 = gc_findSweepStartCap(sheet, &faces, P);
    gcEntityList_c lat, endl;
    endl.add(P);
    endl.add(C1);
    for (int i = 0; i < faces.count(); ++i) lat.add(faces.getAt(i));
    double V0 = 0.0;
    // Volume before either cut, kept as the measure for the check after the end cut.
    sheet->getVolume(&V0, -1.0);
    if (sp != nullptr) {
        // The start cap lies behind its plane, so its corners are turned forward, with the sign of
        // B. The end cap has gone past its plane and is turned back, hence -E below.
        if (!gc_cutRevolutionAtPlane(&lat, C1, B, &point, &dir, sp, 1)) return fail();
        gcEntityList_c exclude;
        exclude.add(P);
        C1 = sp->getMatchedFaceInBody(sheet, &exclude, &lat);
        endl.setAt(1, C1);
    }
    if (ep != nullptr) {
        if (!gc_cutRevolutionAtPlane(&lat, P, -E, &point, &dir, ep, 0)) return fail();
        double V1 = 0.0;
        sheet->getVolume(&V1, -1.0);
        // With V0 = 100, a remainder of 8 is refused and one of 10 passes. V0 also includes what
        // the start cut removed.
        if (10.0 * V1 < V0) return fail();  // the cut kept the wrong part
        gcEntityList_c exclude;
        exclude.add(C1);
        endl.setAt(0, ep->getMatchedFaceInBody(sheet, &exclude, &lat));
        gc_rotateProfileEdgeMidsToPlane(records, angle, &point, &dir, ep);
    } else {
        // Unbounded at the end the profile face ends the turn: the records turn with it.
        rotateMids(records, angle, point, dir);
    }
    if (!gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(endl.getAt(0)))) return fail();
    handOver(lat, lateral);
    handOver(endl, ends);
    return sheet;
}

// Extends the body from its cap by the plain vector. The caller's ends list must already hold the
// end cap at index 0, since the records are matched to that entry and not to cap. A null segment
// means the side faces are not wanted.
int gc_sweepFaceLinear(gcFace_w* cap, mgVector_c* vector, int tolerate, suObArray& records, gcEntityList_c* segment,
                       gcEntityList_c* ends) {
    if (cap == nullptr || vector == nullptr || ends == nullptr) return 0;
    gcEdge_w** ordered = nullptr;
    // The fin order is read before the sweep alters the body. The array belongs to this function
    // and is freed on both ways out; it stays null when no segment is asked for.
    int nOrdered = segment != nullptr ? gc_getOrderedEdges(cap->tag(), &ordered) : 0;
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    linearSweep(cap->tag(), *vector, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, tolerate != 0)) {
        delete[] ordered;
        return 0;
    }
    addInFinOrder(ordered, nOrdered, faces, sources, segment, true);
    delete[] ordered;
    gc_moveProfileEdgeMids(records, *vector, nullptr);
    return gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(ends->getAt(0)));
}

// Turns the body's cap about the axis, with the same demands on ends as gc_sweepFaceLinear.
int gc_revolveFace(gcFace_w* cap, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir, int tolerate,
                   suObArray& records, gcEntityList_c* segment, gcEntityList_c* ends) {
    if (cap == nullptr || axisPoint == nullptr || axisDir == nullptr || ends == nullptr) return 0;
    gcEdge_w** ordered = nullptr;
    int nOrdered = segment != nullptr ? gc_getOrderedEdges(cap->tag(), &ordered) : 0;
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    rotationalSweep(cap->tag(), *axisPoint, *axisDir, angle, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, tolerate != 0)) {
        delete[] ordered;
        return 0;
    }
    // Here a missing face does not give up the fin order: an edge lying on the axis sweeps out no
    // face, and the others still keep their places.
    addInFinOrder(ordered, nOrdered, faces, sources, segment, false);
    delete[] ordered;
    rotateMids(records, angle, *axisPoint, *axisDir);
    return gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(ends->getAt(0)));
}

// Extends the body from its cap up to the plane, or by the vector when the plane is null. The side
// faces join segment before the cut, because the cut finds its body through the first entry there.
// A 0 after the sweep does not take the sweep back.
int gc_sweepFaceToPlane(gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane, suObArray& records,
                        gcEntityList_c* segment, gcEntityList_c* ends) {
    if (cap == nullptr || vector == nullptr || segment == nullptr || ends == nullptr || !(vector->len() > 0.0))
        return 0;
    gcBody_w* body = cap->getBody();
    gcEntityList_c before;
    // These older faces are excluded when the new cap is looked up, so an existing face that
    // happens to lie on the same plane is not taken for it.
    facesOf(body, before);
    const mgUnitVector_c u(*vector);
    double L = plane != nullptr ? plane->getFarDistance(u, cap) : vector->len();
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    linearSweep(cap->tag(), L * u, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, false)) return 0;
    segment->append(&faces);
    if (plane != nullptr) {
        if (!gc_cutSweepAtPlane(segment, static_cast<gcFace_w*>(ends->getAt(0)), vector, plane, 0)) return 0;
        ends->setAt(0, plane->getMatchedFaceInBody(body, &before, segment));
    }
    gc_moveProfileEdgeMids(records, *vector, plane);
    return gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(ends->getAt(0)));
}

// Closes a ring with a separate piece grown from a copy of the cap. The disc thus cuts only this
// piece, and the ring stays untouched until the union.
int gc_closeRingToPlane(gcFace_w* cap, mgVector_c* vector, gcPlane_w* plane, suObArray& records,
                        gcEntityList_c* segment, gcEntityList_c* ends) {
    if (cap == nullptr || vector == nullptr || plane == nullptr || segment == nullptr || ends == nullptr ||
        !(vector->len() > 0.0))
        return 0;
    gcBody_w* ring = cap->getBody();
    if (ring == nullptr) return 0;
    int faceTags[1] = {cap->tag()}, one = 1, sheetTag = 0, ifail = 0;
    gc_kernelCall([&] { CRSHFA(&one, faceTags, &sheetTag, &ifail); });
    if (ifail != 0 || sheetTag == 0) return 0;
    gcBody_w* piece = gc_wrap<gcBody_w>(sheetTag);
    auto fail = [&]() {
        deleteBody(piece);
        return 0;
    };
    gcFace_w* far = piece->getFirstFace();
    const mgUnitVector_c u(*vector);
    const double L = plane->getFarDistance(u, far);
    gcEntityList_c faces, sources;
    int state = 0;
    linearSweep(piece->tag(), L * u, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, false)) return fail();
    gcFace_w* start = gc_findSweepStartCap(piece, &faces, far);
    gcEntityList_c lat;
    for (int i = 0; i < faces.count(); ++i) lat.add(faces.getAt(i));
    if (!gc_cutSweepAtPlane(&lat, far, vector, plane, 0)) return fail();
    gcEntityList_c exclude;
    exclude.add(start);
    gcFace_w* onPlane = plane->getMatchedFaceInBody(piece, &exclude, &lat);
    gc_moveProfileEdgeMids(records, *vector, plane);
    // The matching has to come before the union, while the face on the plane still exists;
    // afterwards it has merged into the ring.
    if (onPlane == nullptr || !gc_matchProfileEdgesToFace(records, onPlane)) return fail();
    if (!ring->unite(piece, nullptr, 1).isOk()) return fail();
    // The union may remove or replace side faces, so only those still valid and now owned by the
    // ring are reported.
    for (int i = 0; i < lat.count(); ++i) {
        gcTopEnt_w* f = lat.getAt(i);
        if (f != nullptr && f->isValid() && static_cast<gcFace_w*>(f)->getBody() == ring) segment->add(f);
    }
    ends->setAt(0, onPlane);  // dead now, as the ring's start cap
    return 1;
}

// Overshoots the plane by E, cuts back to it and stores the face on the plane as the new end cap.
// Unlike gc_revolveProfileBetweenPlanes it makes no volume check after the cut.
int gc_revolveFaceToPlane(gcFace_w* cap, double angle, mgPoint_c* axisPoint, mgUnitVector_c* axisDir,
                          gcPlane_w* plane, suObArray& records, gcEntityList_c* segment, gcEntityList_c* ends) {
    if (cap == nullptr || axisPoint == nullptr || axisDir == nullptr || plane == nullptr || segment == nullptr ||
        ends == nullptr)
        return 0;
    gcBody_w* body = cap->getBody();
    gcEntityList_c before;
    facesOf(body, before);
    const double E = gc_getAngleToPlane(cap, plane, angle, axisPoint, axisDir);
    gcEntityList_c faces, sources;
    int ifail = 0, state = 0;
    rotationalSweep(cap->tag(), *axisPoint, *axisDir, angle + E, faces, sources, &ifail, &state);
    if (!sweptOk(ifail, state, false)) return 0;
    segment->append(&faces);
    if (!gc_cutRevolutionAtPlane(segment, static_cast<gcFace_w*>(ends->getAt(0)), -E, axisPoint, axisDir, plane, 0))
        return 0;
    ends->setAt(0, plane->getMatchedFaceInBody(body, &before, segment));
    gc_rotateProfileEdgeMidsToPlane(records, angle, axisPoint, axisDir, plane);
    return gc_matchProfileEdgesToFace(records, static_cast<gcFace_w*>(ends->getAt(0)));
}
