// Extrusion up to next: the swept body cut back at the next face of the target, by a boolean
// with a copy of the target, by rays from the start face, by the imprint loop of the hit face
// or, for sheets, by trimming an imprinted sheet to its start faces.
#include "features/gcExtrudeUpToNextInternal.h"
#include "features/gcExtrudeProbesInternal.h"
#include "features/gcExtrudeUpTo.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "mathgeom/uoSelectType.h"
#include "modelling/gcBodyTrim.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {


// Accepts null and handles whose body a boolean has already consumed, so the cleanup paths below
// can call it without tracking which operation used up which body.
void destroyIfLive(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy(0);
}

// The body's planar face through the point whose normal is parallel to the direction.
gcFace_w* planarFaceAt(gcBody_w* body, const mgPoint_c& point, const mgUnitVector_c& direction) {
    // Local copies go to getPlanarFace by pointer, so the caller's point and direction stay
    // unchanged whatever the call does with them.
    mgPoint_c p = point;
    mgUnitVector_c d = direction;
    return body != nullptr ? body->getPlanarFace(&p, &d) : nullptr;
}

gcBody_w* pieceAt(gcEntityList_c& pieces, int i) { return static_cast<gcBody_w*>(pieces.getAt(i)); }

// Both ends of the edge, distinct.
int twoEnds(const gcEdge_w* edge, mgPoint_c* start, mgPoint_c* end) {
    // A closed edge, or one whose ends lie within 1e-8 of each other, gives 0. Callers then skip
    // it, since no line direction could be derived from it.
    return edge->getEndPts(start, end) == 2 && !start->isSame(*end, 1e-8) ? 1 : 0;
}

// The body cut by a plane through the far side of the hit face's box, keeping the start.
gcBody_w* cutBeyondFaceBox(gcBody_w* body, gcFace_w* hitFace, const mgPoint_c& hitPoint,
                           const mgUnitVector_c& direction) {
    // The hit face's box is measured along the ray and the cutting plane is put at the ray's far
    // parameter, square to the sweep. If the box spans parameters 30 to 42, the plane lies 42 from
    // hitPoint, so the whole face is on the near side. hitPoint is the sample point on the start
    // face where the ray began, not the point on the hit face, which is why the start can be
    // looked up with it.
    mgBBox_c box;
    if (!hitFace->isValid() || !hitFace->getBBox(&box)) return nullptr;
    double tMin = 0.0, tMax = 0.0;
    box.limitRay(hitPoint, direction, &tMin, &tMax);
    const mgPoint_c T = hitPoint + mgVector_c(direction) * tMax;
    gcTopEnt_w* keep = gc_startKeep(body, hitPoint, direction);
    if (keep == nullptr) return nullptr;
    double point[3] = {T.x, T.y, T.z}, normal[3] = {direction.x(), direction.y(), direction.z()};
    int plane = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(point, normal, &plane, &ifail); });
    if (ifail != 0 || plane == 0) return nullptr;
    gcSurface_w* surface = gc_wrap<gcSurface_w>(plane);
    gcBody_w* result = body->trimBySurf(surface, keep, nullptr, nullptr);
    // The plane was created here just for this cut, so it is removed here if the trim left it
    // alive.
    if (surface->isValid()) surface->destroy();
    return result;
}

// No face of any face set (lists of faces in the list) lies on the start plane.
int faceSetsAvoidStart(gcEntityList_c& sets, const mgPoint_c& hitPoint, const mgUnitVector_c& direction) {
    // Each entry of sets is itself a kernel list, so its tag is wrapped again to reach the faces.
    // No sets at all gives 1, so the caller must test the count separately.
    for (int i = 0; i < sets.count(); ++i) {
        gcEntityList_c set(gc_wrap<gcEntList_w>(gc_tagOf(sets.getAt(i))));
        for (int k = 0; k < set.count(); ++k) {
            gcFace_w* face = static_cast<gcFace_w*>(set.getAt(k));
            if (face != nullptr && face->checkPointOnPlanarFace(&hitPoint, &direction)) return 0;
        }
    }
    return 1;
}

} // namespace

// Tries the boolean in gc_cutToNextFace first and falls back to rays and gc_trimAtHitFace. On
// return past the argument checks, *body is the cut body or null; the handle passed in must not be
// used again, since the sweep may have been consumed or deleted.
utStatus_c gc_upToNextSolid(gcBody_w* target, gcBody_w** body, gcFace_w* startFace, const mgPoint_c& P0,
                            const mgUnitVector_c& direction, double length, int cut, int noNesting) {
    if (startFace == nullptr || !startFace->isFace()) return utStatus_c(gcMsgNoStartFace, utSeverityWarning);
    if (body == nullptr || *body == nullptr || target == nullptr)
        return utStatus_c(gcMsgNoStartFace, utSeverityWarning);
    gcBody_w* swept = *body;
    // Copied before the boolean, because the boolean may use up the swept body and the ray method
    // needs an uncut one.
    gcBody_w* fallback = swept->copy(gcCopyKeepFaceIds, gcCopyAddRefs);

    // The far point stays null unless cut is 0 and noNesting is set. A null far point switches off
    // the checks in gc_cutToNextFace that reject a result still reaching the far cap.
    mgPoint_c farPoint;
    const mgPoint_c* far = nullptr;
    if (cut == 0 && noNesting) {
        mgUnitVector_c dir = direction;
        if (gcFace_w* farCap = swept->getAPlanarFaceWithNormal(&dir)) {
            farPoint = farCap->anyPointOn();
            far = &farPoint;
        }
    }

    utStatus_c status;
    // There are three outcomes: a body ends the work, a null body with a failing status ends it as
    // an error, and a null body with the status still good means the ray method gets its turn.
    gcBody_w* cutBody = gc_cutToNextFace(target, swept, startFace, P0, direction, cut, far, &status);
    if (!status.isOk() || cutBody != nullptr) {
        destroyIfLive(fallback);
        *body = cutBody;
        return status;
    }

    // The boolean gave nothing usable: shoot rays from the copy's start face instead.
    if (swept->isValid()) swept->destroy(0);
    *body = nullptr;
    if (fallback == nullptr) return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
    // startFace belonged to the swept body that is now gone, so the matching face of the copy is
    // found again by its position and normal.
    gcFace_w* copyStart = planarFaceAt(fallback, P0, direction);
    gcFace_w* hitFace = nullptr;
    mgPoint_c hitPoint;
    mgUnitVector_c dir = direction;
    status = copyStart != nullptr
                 ? vel_hitBodyWithFace(target, copyStart, &dir, cut, &hitFace, hitPoint, nullptr)
                 : utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
    if (status.isOk() && hitFace != nullptr) {
        *body = gc_trimAtHitFace(fallback, hitFace, copyStart, hitPoint, direction, length, cut, nullptr);
        // MERGEN removes edges and vertices that separate nothing from the target, such as those
        // an imprint can leave on it. It runs whether or not the trim gave a body.
        int t = target->tag(), ifail = 0;
        gc_kernelCall([&] { MERGEN(&t, &ifail); });
    }
    // The trim can return the very handle it was given, because the cut piece may keep the body's
    // tag. Deleting without this comparison would destroy the result.
    if (*body != fallback) destroyIfLive(fallback);
    return status;
}

// Runs a boolean of the sweep with a copy of the target and picks one piece, first by the start
// face, then by a ray, then by box position. Returning null with *status untouched tells
// gc_upToNextSolid to try rays; null with *status set is a final failure. farPoint may be null,
// and so may status.
gcBody_w* gc_cutToNextFace(gcBody_w* target, gcBody_w* body, gcFace_w* startFace, const mgPoint_c& P0,
                           const mgUnitVector_c& direction, int cut, const mgPoint_c* farPoint,
                           utStatus_c* status) {
    if (target == nullptr || body == nullptr) return nullptr;
    // The boolean works on a copy, so the target itself is left as it was.
    gcBody_w* tool = target->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (tool == nullptr) return nullptr;

    // With cut set, the part of the sweep inside the target is kept; otherwise the part outside
    // it. For a sweep from 0 to 100 and a target from 40 to 60, that gives 40 to 60, or the two
    // pieces 0 to 40 and 60 to 100.
    const int operation = cut ? edsps::BOOL_INTERSECT : edsps::BOOL_SUBTRACT;
    gcEntityList_c pieces;
    int fault = 0;
    if (gcEnvironment_c::get()->getMatchBodies()) {
        gcBoolHelper_c helper;
        gcBody_w* tools[1] = {body};
        const int targetFirst = 0;
        helper.makeMatchesFromAttribs(tool, tools, 1, targetFirst);
        gcBody_w* toolArg[1] = {tool};
        int count = 0;
        gcBody_w** results = nullptr;
        const int op = cut ? gcBoolHelper_c::intersectType() : gcBoolHelper_c::subtractType();
        utStatus_c st = helper.doBodyBoolean(op, body, 1, toolArg, &count, &results);
        // The keeper takes over the results array; the bodies in it live on through the pieces
        // list.
        gcArrayKeeper_c keeper(results);
        if (st.isOk())
            for (int i = 0; i < count; ++i) pieces.add(results[i]);
        else
            fault = 1;
    } else {
        int t = body->tag(), tl = tool->tag(), nopts = 1, opts[1] = {operation}, data[1] = {0}, n = 0;
        gc_kernelCall([&] { BOPBYS(&t, &tl, &nopts, opts, data, pieces, &n, &fault); });
    }
    destroyIfLive(tool);
    if (fault != 0 || pieces.count() == 0) {
        // The body is spared here because the caller still holds its handle and deletes it if it
        // is live.
        pieces.deleteIfNotEqual(body);
        return nullptr;
    }

    mgPoint_c point = P0;
    mgUnitVector_c dir = direction;
    if (pieces.count() == 1) {
        gcBody_w* piece = pieceAt(pieces, 0);
        if (cut == 1 || farPoint == nullptr) return piece;
        // A piece without the far cap was really shortened. With a sweep from 0 to 100, a target
        // from 40 to 120 leaves 0 to 40, which has no face at 100 and is returned; a target beside
        // the sweep leaves 0 to 100, which goes on to the stepped face search.
        if (planarFaceAt(piece, *farPoint, direction) == nullptr) return piece;
        // The sweep passed the target without meeting it: try the stepped next face.
        if (startFace != nullptr && startFace->isValid()) {
            // The start face's normal points out of the sweep, so its reverse is the direction
            // that the stepped face's normal has to match.
            mgUnitVector_c inward = -mgUnitVector_c(startFace->normal());
            gcFace_w* next = vel_getUpToNextFace(target, startFace, inward);
            if (next != nullptr && next->isPlanar()) {
                // A null result means the plane missed; the kernel keeps the body's tag on the
                // piece it cuts, so the result may be the piece itself.
                if (gcBody_w* result = piece->trimBySurf(next->getSurface(), startFace, nullptr, nullptr)) {
                    if (result != piece) destroyIfLive(piece);
                    return result;
                }
            }
        }
        destroyIfLive(piece);
        if (status != nullptr) *status = utStatus_c(gcMsgNoNextFace, utSeverityWarning);
        return nullptr;
    }

    // The first piece with a planar face through P0 is chosen. Counting goes on after that, so
    // that with cut 0 several such pieces can be reported while the first is still returned.
    gcFace_w* chosenFace = nullptr;
    int holders = 0;
    for (int i = 0; i < pieces.count(); ++i) {
        gcFace_w* f = planarFaceAt(pieceAt(pieces, i), P0, direction);
        if (f == nullptr) continue;
        if (chosenFace == nullptr) chosenFace = f;
        ++holders;
    }
    if (holders > 1 && cut == 0 && status != nullptr) *status = utStatus_c(gcMsgSeveralStartPieces, utSeverityInfo);
    if (chosenFace == nullptr) {
        // No piece touches the start plane, as when an intersection begins at 40 and P0 is at 0.
        // The piece whose first hit on the ray from P0 is nearest then wins.
        double best = 1e100;
        for (int i = 0; i < pieces.count(); ++i) {
            gcFace_w* f = nullptr;
            mgPoint_c hit;
            if (!pieceAt(pieces, i)->getFirstRayHit(point, dir, &f, &hit, nullptr, nullptr) || f == nullptr)
                continue;
            const double distance = (hit - point).len();
            if (distance < best) {
                best = distance;
                chosenFace = f;
            }
        }
    }
    gcBody_w* result = chosenFace != nullptr ? chosenFace->getBody() : nullptr;
    if (result == nullptr) {
        // The ray can miss every piece, for instance when it runs through a hole. The pieces are
        // then ranked by how far their box centres lie ahead of P0.
        double best = 1e100;
        for (int i = 0; i < pieces.count(); ++i) {
            mgBBox_c box;
            if (!pieceAt(pieces, i)->getBBox(&box)) continue;
            double along = (box.center() - point) % dir;
            // A centre behind P0 gets the same value as the starting best, so it fails the strict
            // comparison and cannot win. Centres at -10, 25 and 80 select the one at 25; if all
            // are behind, the first piece is used.
            if (along < 0.0) along = 1e100;
            if (along < best) {
                best = along;
                result = pieceAt(pieces, i);
            }
        }
        if (result == nullptr) result = pieceAt(pieces, 0);
    }
    pieces.deleteIfNotEqual(result);
    // Even the chosen piece must have lost the far cap. By now it is the one piece still alive, so
    // it has to be destroyed here before null is returned.
    if (cut == 0 && farPoint != nullptr && planarFaceAt(result, *farPoint, direction) != nullptr) {
        result->destroy(0);
        if (status != nullptr) *status = utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
        return nullptr;
    }
    return result;
}

// Shoots rays from sample points of the face until one gives a usable hit on the target. hitPoint
// receives the sample point on the face, not the point on the target, and later steps rely on that
// to find the start again. hitCount may be null; otherwise the hits of each ray tried are added to
// it, so the caller must initialise it.
utStatus_c vel_hitBodyWithFace(gcBody_w* target, gcFace_w* face, mgUnitVector_c* direction, int cut,
                               gcFace_w** hitFace, mgPoint_c& hitPoint, int* hitCount) {
    if (hitFace != nullptr) *hitFace = nullptr;
    if (target == nullptr || face == nullptr || direction == nullptr || hitFace == nullptr)
        return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
    int f = face->tag(), ifail = 0;
    double u[2] = {0.0, 0.0}, v[2] = {0.0, 0.0};
    gc_kernelCall([&] { ENPBEN(&f, u, v, &ifail); });
    if (ifail != 0) return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
    // Steps of one sixth put the 25 samples strictly inside the parameter box. For u from 0 to 6
    // they fall at 1, 2, 3, 4 and 5, clear of the box's borders.
    const double du = (u[1] - u[0]) * 0.16666666666666666;
    const double dv = (v[1] - v[0]) * 0.16666666666666666;
    PK_ENTITY_t surface = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_surf(f, &surface); }) != 0 || surface == 0)
        return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);

    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            double uu = u[0] + i * du, vv = v[0] + j * dv;
            // The parameter box can be larger than the face, so samples in holes or outside the
            // boundary are skipped.
            if (face->isParmgPointOn(uu, vv) != 1) continue;
            double out[3] = {0.0, 0.0, 0.0};
            int zero = 0, fail = 0;
            gc_kernelCall([&] { ENPOPS(&surface, &uu, &vv, &zero, &zero, &zero, &zero, out, &fail); });
            if (fail != 0) continue;
            const mgPoint_c P(out);
            hitPoint = P;
            // The ray starts 1e-6 behind the face, so that a target face lying on the start plane
            // is still met and counted. The parity test below needs that count to be complete.
            const mgPoint_c start = P - mgVector_c(*direction) * 1e-6;
            gcEntityList_c hits;
            double* depths = nullptr;
            const int n = target->getRayHits(&start, direction, 0.0, uo_GenSelFACES, &hits, depths, nullptr);
            std::vector<double> distance;
            // The depths are copied and the array freed at once, so that none of the exits below
            // has to release it.
            if (depths != nullptr && n > 0) distance.assign(depths, depths + n);
            delete[] depths;
            if (n <= 0 || static_cast<int>(distance.size()) != n) continue;
            if (hitCount != nullptr) *hitCount += n;

            auto nearest = [&] {
                int k = 0;
                for (int m = 1; m < n; ++m)
                    if (distance[m] < distance[k]) k = m;
                return k;
            };
            int k = nearest();
            // An odd count with cut 0 (or even with cut 1): the ray starts on the wrong side,
            // so its first hit only leaves (or enters) the material.
            if ((n % 2 == 0 && cut == 1) || (n % 2 == 1 && cut == 0)) {
                // Hits at 10, 30 and 50 with cut 0 are an odd count: the ray leaves material at
                // 10, so 30 is taken instead. With cut 1, hits at 20 and 45 give 45. If the same
                // index comes back, the dropped hit was the only one, and the search ends without
                // trying more samples.
                const int passed = k;
                distance[k] = 1e100;
                k = nearest();
                if (k == passed) return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
            }
            // A target face on the start plane is hit at about 1e-6 because of the set-back start,
            // which is below this limit, and the next sample is tried. A face 0.01 further on
            // measures 0.010001 and is accepted.
            if (std::fabs(distance[k]) >= 1.5e-6) {
                *hitFace = static_cast<gcFace_w*>(hits.getAt(k));
                return utStatus_c();
            }
        }
    }
    return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
}

// Looks for a step in the body. From a face g coplanar with the given face it crosses an edge e
// that meets one of the given face's straight edges, goes over the wall h to its opposite edge,
// and reaches the face k behind it. With g at height 0 and a wall 5 high, k is the planar face at
// 5. Null means no such step was found.
gcFace_w* vel_getUpToNextFace(const gcBody_w* body, const gcFace_w* face, const mgUnitVector_c& direction) {
    if (body == nullptr || face == nullptr || !face->isPlanar()) return nullptr;
    gcSurface_w* surface = face->getSurface();
    if (surface == nullptr) return nullptr;
    // The cast relies on the isPlanar test above; the same holds for gp in the loop.
    gcPlane_w* plane = static_cast<gcPlane_w*>(surface);
    const mgPlane_c facePlane(plane->rootPoint(), plane->normal());
    const mgVector_c faceNormal = face->normal();

    std::vector<gcFace_w*> coplanar;
    gcEntityList_c bodyFaces;
    body->getFaces(&bodyFaces);
    for (int i = 0; i < bodyFaces.count(); ++i) {
        gcFace_w* g = static_cast<gcFace_w*>(bodyFaces.getAt(i));
        if (!g->isPlanar()) continue;
        gcSurface_w* gs = g->getSurface();
        if (gs == nullptr) return nullptr;
        gcPlane_w* gp = static_cast<gcPlane_w*>(gs);
        if (facePlane.isCoincidentWith(mgPlane_c(gp->rootPoint(), gp->normal()))) coplanar.push_back(g);
    }
    if (coplanar.empty()) return nullptr;

    std::vector<gcEdge_w*> lines;
    {
        int n = 0;
        gcEdge_w** edges = nullptr;
        face->getEdges(&n, &edges);
        gcArrayKeeper_c keeper(edges);
        for (int i = 0; i < n && edges != nullptr; ++i)
            if (edges[i]->isLinear()) lines.push_back(edges[i]);
    }
    if (lines.empty()) return nullptr;

    for (gcFace_w* g : coplanar) {
        int n = 0;
        gcEdge_w** edges = nullptr;
        g->getEdges(&n, &edges);
        gcArrayKeeper_c keeper(edges);
        for (int i = 0; i < n && edges != nullptr; ++i) {
            gcEdge_w* e = edges[i];
            mgPoint_c es, ee;
            if (!twoEnds(e, &es, &ee)) continue;
            for (gcEdge_w* l : lines) {
                mgPoint_c ls, le;
                if (!twoEnds(l, &ls, &le)) continue;
                double eBounds[2][3] = {{es.x, es.y, es.z}, {ee.x, ee.y, ee.z}};
                double lBounds[2][3] = {{ls.x, ls.y, ls.z}, {le.x, le.y, le.z}};
                suDynamicArray<mgPoint_c> points;
                gcIntList_c kinds;
                if (!gcEdge_w::edgeXedge(e, eBounds, l, lBounds, points, 1, &kinds)) continue;
                if (kinds.count() != 2 || kinds.getAt(0) != 1 || kinds.getAt(1) != -1) continue;

                gcFace_w* h = e->getOtherFace(g);
                // A missing or curved neighbour ends the whole search, whereas a planar wall that
                // is not square to the start face just moves on to the next edge pair.
                if (h == nullptr || !h->isPlanar()) return nullptr;
                // The dot product of two unit normals is near 0 when the planes are perpendicular,
                // so this lets through walls that rise squarely from the start face.
                if (std::fabs(mgUnitVector_c(h->normal()) % mgUnitVector_c(faceNormal)) > 1e-8) continue;
                const mgUnitVector_c w(le - ls);
                gcEntityList_c parallel;
                // Exactly two edges parallel to the line, one of them e, make the opposite edge
                // unambiguous. Their order in the list is not relied on.
                if (h->findAllParallelEdges(w, &parallel) != 2 || !parallel.hasEntity(e)) continue;
                gcTopEnt_w* otherEnt = parallel.getAt(0) == e ? parallel.getAt(1) : parallel.getAt(0);
                gcEdge_w* other = static_cast<gcEdge_w*>(otherEnt);
                gcFace_w* k = other->getOtherFace(h);
                if (k == nullptr || !k->isPlanar()) return nullptr;
                if (k->normal().isSameDirection(direction)) return k;
            }
        }
    }
    return nullptr;
}

// Sections copies first to learn which piece is wanted, then repeats the section on the originals
// and takes the piece at the same index. This depends on both runs listing the pieces in the same
// order. If the trial finds nothing, body and sheet are untouched and the caller can try again
// with the other sense.
gcBody_w* gc_sectionAndPick(gcBody_w* body, gcBody_w* sheet, int sense, const mgPoint_c& point,
                            const mgUnitVector_c& direction, double length, int cut) {
    if (body == nullptr || sheet == nullptr) return nullptr;
    const mgPoint_c farPoint = point + mgVector_c(direction) * length;

    int index = -1;
    gcBody_w* bodyCopy = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    gcBody_w* sheetCopy = sheet->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (bodyCopy != nullptr && sheetCopy != nullptr) {
        gcEntityList_c pieces;
        if (bodyCopy->sectionBodyBySheet(sheetCopy, sense, &pieces, 1, nullptr)) {
            for (int i = pieces.count() - 1; i >= 0 && index < 0; --i) {
                // A piece that still holds the far cap was not cut off by the sheet: a sheet
                // that only partly crosses the sweep leaves it whole.
                gcBody_w* piece = pieceAt(pieces, i);
                // With cut set a piece need not hold the start plane, since the wanted part may
                // begin further along; with cut 0 it must.
                const int wanted = planarFaceAt(piece, farPoint, direction) == nullptr &&
                                   (cut == 1 || planarFaceAt(piece, point, direction) != nullptr);
                if (wanted) index = i;
            }
        }
        // The trial pieces served just to find the index. The copies may be among them or already
        // consumed, hence the live checks that follow.
        pieces.deleteAll();
    }
    destroyIfLive(bodyCopy);
    destroyIfLive(sheetCopy);
    if (index < 0) return nullptr;

    gcEntityList_c pieces;
    gcBody_w* result = nullptr;
    // The index is checked against the new count in case the real section yields fewer pieces than
    // the trial did.
    if (body->sectionBodyBySheet(sheet, sense, &pieces, 1, nullptr) && index < pieces.count())
        result = pieceAt(pieces, index);
    // Without a result the body itself stays for the caller.
    pieces.deleteIfNotEqual(result != nullptr ? result : body);
    return result;
}

// Cuts the body at the hit face by a series of attempts: the face's surface when there is no
// imprint loop, the loop sheet by boolean or by section, the surface again, and finally a plane
// beyond the face's box. hitPoint must lie on the body's start face. The body may be consumed even
// when null is returned, so the caller has to test it for life.
gcBody_w* gc_trimAtHitFace(gcBody_w* body, gcFace_w* hitFace, gcTopEnt_w* keep, const mgPoint_c& hitPoint,
                           const mgUnitVector_c& direction, double length, int cut,
                           const mgXform_c* transform) {
    if (body == nullptr || hitFace == nullptr) return nullptr;
    mgXform_c* placement = const_cast<mgXform_c*>(transform);
    gcLoopSheet_s loopSheet;
    gc_makeLoopSheet(hitFace, body, &loopSheet);
    // Checked only after the loop sheet is made, because that step works on the hit face and may
    // end its life.
    if (!hitFace->isValid()) return nullptr;
    gcSurface_w* S = hitFace->getSurface();
    if (S == nullptr) return nullptr;

    if (loopSheet.stage <= gcLoopSheet_s::noLoop) return body->trimBySurf(S, keep, placement, nullptr);

    // Is the far cap cut off from the start by the imprint on the body?
    const mgPoint_c farPoint = hitPoint + mgVector_c(direction) * length;
    gcFace_w* farCap = planarFaceAt(body, farPoint, direction);
    int clean = 0;
    {
        // The kernel collects the faces reachable from the far cap without crossing the imprint
        // bounds. If none of them lies on the start plane, the imprint fully separates the two
        // ends and the sheet can be subtracted outright; otherwise sectioning is used.
        int b = body->tag(), body2 = 0, nbounds = 2, nopts = 1, ifail = 0;
        int bounds[2] = {loopSheet.imprint[1].getTag(), loopSheet.imprint[3].getTag()};
        int opts[1] = {edsps::FACE_SET_SEED}, data[1] = {gc_tagOf(farCap)};
        gcEntityList_c sets, boundary, extra;
        gc_kernelCall([&] {
            IDFSEN(&b, &body2, &nbounds, bounds, &nopts, opts, data, sets, boundary, extra, nullptr, nullptr,
                   nullptr, &ifail);
        });
        // The sets grown from the far cap; the other connected sets (extra) hold the start.
        clean = ifail == 0 && sets.count() > 0 && faceSetsAvoidStart(sets, hitPoint, direction);
        sets.deleteAll();
        extra.deleteAll();
    }

    // From here the sheet belongs to this method: gc_trimKeepStart consumes it, and the other
    // branches destroy it. The transform is applied to it once here, so gc_trimKeepStart gets null
    // and the sheet is not moved twice.
    gcBody_w* sheet = loopSheet.releaseSheet();
    if (sheet != nullptr && transform != nullptr && !sheet->applyXform(*transform)) {
        sheet->destroy(0);
        return nullptr;
    }
    // The copy that takes the body's place once the boolean has consumed it; it is ours to
    // delete when no cut succeeds.
    gcBody_w* fallback = nullptr;
    if (sheet != nullptr && clean) {
        // gc_trimKeepStart deletes the body when it fails, so the copy must exist before the call.
        fallback = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
        if (gcBody_w* result = gc_trimKeepStart(body, sheet, hitPoint, direction, nullptr)) {
            destroyIfLive(fallback);
            return result;
        }
        if (fallback == nullptr) return nullptr;
        // The surface trim may also use up its body. It gets a second copy, which leaves the first
        // for the plane cut at the end.
        gcBody_w* second = fallback->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
        if (second != nullptr) {
            // keep is a face of the body that has been consumed, so the start is looked up anew on
            // the copy.
            gcTopEnt_w* secondKeep = gc_startKeep(second, hitPoint, direction);
            if (secondKeep == nullptr) secondKeep = keep;
            if (gcBody_w* result = second->trimBySurf(S, secondKeep, placement, nullptr)) {
                fallback->destroy(0);
                return result;
            }
            destroyIfLive(second);
        }
        body = fallback;
    } else if (sheet != nullptr) {
        int sense = cut;
        gcFace_w* hit = nullptr;
        mgUnitVector_c normal;
        // The side to keep follows from whether the sheet's normal at the hit runs with the sweep
        // (1) or against it (0). If the ray misses the sheet, cut is the first guess, and the
        // opposite sense is tried after it.
        if (sheet->getFirstRayHit(hitPoint, direction, &hit, nullptr, nullptr, &normal) && hit != nullptr)
            sense = (direction % normal) > 0.0 ? 1 : 0;
        gcBody_w* result = gc_sectionAndPick(body, sheet, sense, hitPoint, direction, length, cut);
        if (result == nullptr)
            result = gc_sectionAndPick(body, sheet, sense ? 0 : 1, hitPoint, direction, length, cut);
        destroyIfLive(sheet);
        if (result != nullptr) return result;
        // A plane has no boundary, so it can cut right across the sweep where the bounded sheet
        // crossed only part of it.
        if (S->identity() == gcSurface_w::planeType()) {
            gcTopEnt_w* bodyKeep = gc_startKeep(body, hitPoint, direction);
            if (bodyKeep == nullptr) bodyKeep = keep;
            if (gcBody_w* cutBody = body->trimBySurf(S, bodyKeep, placement, nullptr)) return cutBody;
        }
    }
    gcBody_w* result = cutBeyondFaceBox(body, hitFace, hitPoint, direction);
    // On success the result may be the fallback copy itself, so it is deleted only when there is
    // no result.
    if (result == nullptr) destroyIfLive(fallback);
    return result;
}

// Imprints the target on the swept sheet, which splits it into faces along the crossing, and keeps
// the faces that have a start edge. If the target crosses a sheet of length 100 at 40, the face
// from 0 to 40 stays. The sheet is changed in place.
utStatus_c gc_upToNextSheet(gcBody_w* target, gcBody_w* sheet, gcEdge_w* startEdge, const mgPoint_c& P0,
                            const mgUnitVector_c& direction, double length) {
    (void)length; // the sheet was swept through the target's box already
    if (startEdge == nullptr || !startEdge->isEdge()) return utStatus_c(gcMsgNoStartEdge, utSeverityWarning);
    if (target == nullptr || sheet == nullptr) return utStatus_c(gcMsgNoStartEdge, utSeverityWarning);
    // Imprinting marks both bodies, so a copy of the target takes the marks and is destroyed
    // afterwards.
    gcBody_w* tool = target->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (tool == nullptr) return utStatus_c();

    int t = sheet->tag(), tl = tool->tag(), nopts = 0, count = 0, ifail = 0;
    int opts[1] = {0};
    gcEntityList_c lists[4];
    gc_kernelCall([&] {
        IMPRNT(&t, &tl, &nopts, opts, lists[0], lists[1], lists[2], lists[3], &count, &ifail);
    });
    // Without a crossing there is nothing to trim: the sheet keeps its full length and the status
    // is still good.
    if (ifail != 0 || count == 0) {
        tool->destroy(0);
        return utStatus_c();
    }

    std::vector<gcFace_w*> faces;
    std::vector<gcEdge_w*> edges;
    for (gcEdge_w* e = sheet->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
        // Start edges are recognised by position, since the imprint may have split the original
        // startEdge into several.
        if (!gc_isStartEdge(e, P0, direction)) continue;
        gcEntityArray_c edgeFaces;
        if (e->getFaces(&edgeFaces) < 1 || edgeFaces.items == nullptr) continue;
        // In a sheet a start edge is a free border with one face beside it, so the first entry is
        // the face to keep.
        gcFace_w* face = static_cast<gcFace_w*>(edgeFaces.items[0]);
        faces.push_back(face);
        int n = 0;
        gcEdge_w** faceEdges = nullptr;
        face->getEdges(&n, &faceEdges);
        gcArrayKeeper_c keeper(faceEdges);
        // All edges of the kept face are collected as well, because gc_trimBody takes the bounding
        // edges together with the faces.
        for (int i = 0; i < n && faceEdges != nullptr; ++i) edges.push_back(faceEdges[i]);
    }
    gc_trimBody(sheet, static_cast<int>(edges.size()), edges.data(), static_cast<int>(faces.size()),
                faces.data(), 1);
    tool->destroy(0);
    return utStatus_c();
}
