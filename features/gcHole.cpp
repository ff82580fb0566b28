// Holes: the revolved tool, its trim at a stop face, and its subtraction from the body after it
// is cut where it runs through the end face.
#include "features/gcHole.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceIdInternal.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// Turns a profile into a hole in a body: vel_HoleTool places and revolves the profile,
// vel_TrimHoleTool can shorten the tool at a stop face, and vel_MakeHole subtracts it. The three
// share no stored state; the tool body and the points pass through their arguments. Wherever the
// tool is cut, its start face is found again as the planar face through p1, so p1 must lie on that
// face or the cut fails. In vel_HoleTool p2 is a point in the profile's frame, while in the other
// two it gives the far end of the hole. vel_MakeHole may imprint edges on the body before the
// subtraction, and its later steps decide whether to merge them away.
constexpr double kFullTurn = 6.283185307179586;

// Failures here are reported with warning severity; the id tells the caller which step gave up.
utStatus_c failed(int id) { return utStatus_c(id, utSeverityWarning); }

// The first face among the body's faces (IDCOEN, kernel order) whose plane holds the point.
gcFace_w* planarFaceHolding(gcBody_w* body, const mgPoint_c& p) {
    if (body == nullptr || !body->isValid()) return nullptr;
    int b = body->tag(), cls = edsps::CLASS_FACE, list = 0, ifail = 0;
    gc_kernelCall([&] { IDCOEN(&b, &cls, &list, &ifail); });
    if (ifail != 0 || list == 0) return nullptr;
    gcEntList_w* faces = gc_wrap<gcEntList_w>(list);
    gcFace_w* found = nullptr;
    for (int i = 0; i < faces->count() && found == nullptr; ++i) {
        int face = gc_tagOf(faces->getAt(i)), surface = 0;
        // A face whose surface can't be read is passed over, so one bad face does not end the
        // search.
        if (gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surface); }) != 0 || surface == 0) continue;
        int type = 0, sense = 0, fail = 0;
        double r[3] = {0, 0, 0}, n[3] = {0, 0, 0}, r1 = 0.0, r2 = 0.0;
        gc_kernelCall([&] { OUTSUR(&surface, &type, r, n, &r1, &r2, &sense, &fail); });
        if (fail != 0 || type != edsps::CLASS_PLANE) continue;
        // Distance of p from the plane through r with normal n. For r = (0,0,10), n = (0,0,1) and
        // p = (3,4,10) it is 0, a hit. The face's boundary is not tested, so of several faces on
        // one plane the first in kernel order wins, even when p lies outside its edges.
        if (std::fabs((p.x - r[0]) * n[0] + (p.y - r[1]) * n[1] + (p.z - r[2]) * n[2]) < 1e-8)
            found = static_cast<gcFace_w*>(faces->getAt(i));
    }
    faces->destroy();  // the list IDCOEN made, not its faces
    return found;
}

// Reach of an entity along d from p1: (extreme point - p1) . d, with the extreme taken along d,
// then v, then w.
int reachOf(gcTopEnt_w* ent, const mgPoint_c& p1, const mgVector_c& d, const mgVector_c& v,
            const mgVector_c& w, double* reach) {
    // With p1 = (0,0,5), d = (0,0,-1) and an extreme point at (1,2,-3), the difference (1,2,-8)
    // dotted with d gives a reach of 8. The length is true only for a unit d.
    int e = gc_tagOf(ent), on = 0, ifail = 0;
    double d1[3] = {d.x(), d.y(), d.z()}, d2[3] = {v.x(), v.y(), v.z()}, d3[3] = {w.x(), w.y(), w.z()},
           at[3] = {0, 0, 0};
    gc_kernelCall([&] { ENEXEN(&e, d1, d2, d3, at, &on, &ifail); });
    // *reach stays unwritten on a kernel fault, so callers must test the return value before they
    // read it.
    if (ifail != 0) return 0;
    *reach = (mgPoint_c(at) - p1) % d;
    return 1;
}

// The tool's end face: its planar face through p2, else of the faces of its first circular edge
// centred at p2 (else of all its faces) the one reaching furthest along p1 -> p2.
gcFace_w* toolEndFace(gcBody_w* tool, const mgPoint_c& p1, const mgPoint_c& p2) {
    // The plane test settles flat-bottomed tools; the search below serves tools whose end is not a
    // plane through p2, such as a cone.
    if (gcFace_w* face = planarFaceHolding(tool, p2)) return face;
    std::vector<gcFace_w*> candidates;
    int n = 0;
    gcEdge_w** edges = nullptr;
    tool->getEdges(&n, &edges);
    gcArrayKeeper_c edgeKeeper(edges);
    // The loop stops at the first circular edge centred within 1e-6 of p2 that yields faces; later
    // matching edges add no candidates.
    for (int i = 0; i < n && edges != nullptr && candidates.empty(); ++i) {
        double radius = 0.0;
        mgPoint_c centre;
        mgUnitVector_c axis;
        gcCurve_w* curve = edges[i]->getCurve();
        if (curve == nullptr || !curve->getCircleData(&radius, &centre, &axis)) continue;
        if (!centre.isSame(p2, 1e-6)) continue;
        gcEntityArray_c faces;
        int m = edges[i]->getFaces(&faces);
        for (int k = 0; k < m && faces.items != nullptr; ++k) candidates.push_back(static_cast<gcFace_w*>(faces.items[k]));
    }
    if (candidates.empty()) {
        gcEntityArray_c faces;
        int m = tool->getFaces(&faces);
        for (int k = 0; k < m && faces.items != nullptr; ++k) candidates.push_back(static_cast<gcFace_w*>(faces.items[k]));
    }
    // d is not normalised, so the reaches below are scaled by the length of p1 to p2: a face 10
    // along a vector of length 10 scores 100. That is harmless because they are compared only with
    // one another.
    const mgVector_c d = p2 - p1;
    gcFace_w* best = nullptr;
    double bestReach = -1e100;
    for (gcFace_w* face : candidates) {
        mgPoint_c extreme;
        if (face->findExtremePoint(d, &extreme, nullptr, nullptr) == nullptr) continue;
        const double reach = (extreme - p1) % d;
        // The strict comparison keeps the earlier candidate when two reach equally far.
        if (reach > bestReach) {
            bestReach = reach;
            best = face;
        }
    }
    return best;
}

// The tool sectioned by the end face's surface, keeping the piece with its start face.
gcBody_w* sectionAtEndFace(gcBody_w* tool, gcFace_w* endFace, const mgPoint_c& p1) {
    // T1 tells trimBySurf which side of the cut to keep. Without a planar face through p1 there is
    // no way to choose, so the result is null.
    gcFace_w* T1 = planarFaceHolding(tool, p1);
    gcSurface_w* surface = endFace->getSurface();
    if (T1 == nullptr || surface == nullptr) return nullptr;
    return tool->trimBySurf(surface, T1, nullptr, nullptr);
}

// The list items are themselves kernel lists, hence the second wrap by tag. Members are copied
// into out, so the set can be deleted afterwards while out still refers to the faces.
void appendMembers(gcEntityList_c& sets, int i, gcEntityList_c* out) {
    gcEntList_w* set = gc_wrap<gcEntList_w>(gc_tagOf(sets.getAt(i)));
    for (int k = 0; set != nullptr && k < set->count(); ++k) out->add(set->getAt(k));
}

// A null face is held by no set, so callers may pass a T1 or T2 that was not found.
int setHolds(gcEntityList_c& sets, int i, gcTopEnt_w* face) {
    gcEntList_w* set = gc_wrap<gcEntList_w>(gc_tagOf(sets.getAt(i)));
    return face != nullptr && set != nullptr && set->search(face) >= 0;
}

// The face sets of the body against the tool: kept are the sets holding T1 and those that reach
// no further along the hole than the imprint's edges on the end face.
void selectFaceSets(gcEntityList_c& sets, gcEntityList_c& newEdges, gcFace_w* endFace, gcFace_w* T1,
                    gcFace_w* T2, const mgPoint_c& p1, const mgPoint_c& p2, gcEntityList_c* toolList) {
    const mgUnitVector_c u(p2 - p1);
    // U, V and W are mutually perpendicular. Reach is measured along U; V and W merely settle
    // which extreme point is taken on a tie.
    const mgVector_c U(u), V(u.anyUnitNormal(1)), W = U * V;
    double limit = -1e100;
    for (int i = 0; i < newEdges.count(); ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(newEdges.getAt(i));
        // Edges of the imprint that do not border the end face lie elsewhere on the body and would
        // push the limit too far.
        if (edge == nullptr || !edge->isValid() || !edge->isNextToFace(endFace)) continue;
        double reach = 0.0;
        if (reachOf(edge, p1, U, V, W, &reach) && reach > limit) limit = reach;
    }
    // Slack of a ten-thousandth of the hole's length absorbs rounding. With p1 and p2 20 apart and
    // the furthest edge at 20, the limit is 20.002: a set reaching 20.001 is within it, one
    // reaching 25 is beyond. If no edge qualified, the limit stays near -1e100 and every measured
    // reach exceeds it.
    limit += 0.0001 * std::sqrt((p2 - p1).sqlen());
    int kept = 0;
    const int n = sets.count();
    std::vector<int> keep(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (setHolds(sets, i, T1)) {
            keep[size_t(i)] = 1;
        } else if (!setHolds(sets, i, T2)) {
            // Reached by sets with neither T1 nor T2: T1's set is kept without measuring, and a
            // set with T2 alone is dropped. One member past the limit marks the whole set as
            // beyond; a member whose reach can't be computed does not count against it.
            gcEntList_w* set = gc_wrap<gcEntList_w>(gc_tagOf(sets.getAt(i)));
            int beyond = 0;
            for (int k = 0; set != nullptr && k < set->count() && !beyond; ++k) {
                double reach = 0.0;
                beyond = reachOf(set->getAt(k), p1, U, V, W, &reach) && reach > limit;
            }
            keep[size_t(i)] = !beyond || i == n - 1;
        }
        kept += keep[size_t(i)];
    }
    if (kept == 0 && n > 0 && !setHolds(sets, n - 1, T2)) keep[size_t(n - 1)] = 1;
    for (int i = 0; i < n; ++i)
        if (keep[size_t(i)]) appendMembers(sets, i, toolList);
}

void deleteSets(gcEntityList_c& sets) { sets.deleteAll(); }

}  // namespace

// The point is checked here because it is dereferenced; a null or invalid body is handled by the
// helper, which returns null.
gcFace_w* gc_GetPlanarFace(gcBody_w* body, mgPoint_c* point) {
    if (point == nullptr) return nullptr;
    return planarFaceHolding(body, *point);
}

gcBody_w* vel_HoleTool(gcFace_w* startFace, mgPoint_c* p1, mgPoint_c* p2, mgUnitVector_c* axis,
                       mgXform_c* toProfile, gcBody_w* profile, gcEntityList_c* lateral, gcEntityList_c* ends) {
    if (startFace == nullptr || !startFace->isValid() || p1 == nullptr || p2 == nullptr || axis == nullptr ||
        profile == nullptr || !profile->isValid())
        return nullptr;
    // The face normal points out of the material, so its reverse is the drilling direction.
    const mgVector_c inward = -startFace->normal();
    if (inward.isNull()) return nullptr;  // the hole starts on a planar face
    const mgUnitVector_c u(inward);
    const mgUnitVector_c a(u.anyUnitNormal(1));
    const mgXform_c F = mg_CoordinateXform(*p1, a, u);
    // The left transform applies first: p2 goes to the origin, then F carries the origin to p1 and
    // the profile's y axis onto u. With p2 = (0,3,0), the profile point (1,3,0) becomes (1,0,0)
    // and lands one unit from p1 along a. Swapping the factors would shift by p2 in world axes
    // instead.
    const mgXform_c C = mg_TranslateXform(mgPoint_c() - *p2) * F;
    // This moves the caller's own sheet, so from here on the profile is in world position even if
    // the revolution fails.
    if (!profile->applyXform(C)) return nullptr;
    // The axis arrives in the profile's frame and must go through the same transform, or the
    // placed profile would turn about the wrong line.
    const mgUnitVector_c mapped = *axis * C;
    gcBody_w* tool = gcBody_w::makeRevolution(profile, kFullTurn, p1, &mapped, lateral, ends);
    if (tool != nullptr && toProfile != nullptr) *toProfile = C.inverse();
    return tool;
}

utStatus_c vel_TrimHoleTool(gcBody_w* notRead, gcBody_w** tool, mgPoint_c* p1, mgPoint_c* p2, gcFace_w* stopFace,
                            double* offset, gcEntityList_c* newFaces, int* trimmed) {
    (void)notRead;
    // Cleared before any return, so a caller sees 1 only after a real cut.
    if (trimmed != nullptr) *trimmed = 0;
    if (tool == nullptr || *tool == nullptr || p1 == nullptr || p2 == nullptr || stopFace == nullptr ||
        !stopFace->isValid())
        return failed(gcMsgNoTrimmedBody);
    if (offset == nullptr && !stopFace->isPlanar()) return utStatus_c();
    mgXform_c move;
    // The shift runs from p2 towards p1. With p1 = (0,0,0), p2 = (0,0,-5) and an offset of 0.5 the
    // cutting surface moves by (0,0,0.5), which makes the hole shallower.
    if (offset != nullptr) move = mg_TranslateXform(mgVector_c(mgUnitVector_c(*p1 - *p2)) * *offset);
    gcFace_w* T1 = planarFaceHolding(*tool, *p1);
    gcSurface_w* surface = stopFace->getSurface();
    if (T1 == nullptr || surface == nullptr) return failed(gcMsgNoTrimmedBody);
    gcBody_w* piece = (*tool)->trimBySurf(surface, T1, offset != nullptr ? &move : nullptr, newFaces);
    // *tool is replaced only once a piece exists; on failure the caller's pointer is left as it
    // was.
    if (piece == nullptr) return failed(gcMsgNoTrimmedBody);
    *tool = piece;
    if (trimmed != nullptr) *trimmed = 1;
    return utStatus_c();
}

utStatus_c vel_MakeHole(gcBody_w* body, gcFace_w* notRead, mgPoint_c* p1, gcFace_w* endFace, mgPoint_c* p2,
                        double* notRead2, gcEntityList_c* target, gcBody_w* tool, int subtractUnchanged,
                        gcSurfaceId_c* surfaceId) {
    (void)notRead;
    (void)notRead2;
    if (body == nullptr || !body->isValid() || tool == nullptr || !tool->isValid() || p1 == nullptr)
        return failed(gcMsgHoleSubtractFailed);
    gcEntityList_c toolList;
    std::vector<gcBody_w*> pieces;  // bodies made here: ours to delete when the subtraction fails
    // mergeDue asks for a merge after success; imprinted records that the body carries new edges,
    // which must be merged away on failure.
    int mergeDue = 0, imprinted = 0;
    // trimBySurf may hand back the tool itself. It then stays out of pieces, so the failure path
    // never destroys the caller's tool.
    auto addPiece = [&](gcBody_w* piece) {
        toolList.add(piece);
        if (piece != tool) pieces.push_back(piece);
    };

    if (endFace == nullptr || subtractUnchanged != 0 || p2 == nullptr) {
        toolList.add(tool);
    } else {
        if (!endFace->isValid()) return failed(gcMsgHoleSubtractFailed);
        gcFace_w* T1 = planarFaceHolding(tool, *p1);
        gcFace_w* T2 = toolEndFace(tool, *p1, *p2);
        gcEntityList_c imprint[4];
        int e = endFace->tag(), t = tool->tag(), nopts = 1, opts[1] = {edsps::IMPRINT_OPT_FACE_TARGET}, count = 0,
            ifail = 0;
        gc_kernelCall([&] {
            IMPRNT(&e, &t, &nopts, opts, imprint[0], imprint[1], imprint[2], imprint[3], &count, &ifail);
        });
        // From here the two cases part: no imprint means the end face is untouched and the tool
        // can simply be sectioned, otherwise the body already has extra edges.
        imprinted = ifail == 0 && count > 0;
        if (!imprinted) {
            // The tool does not cross the end face: cut it there.
            gcBody_w* piece = sectionAtEndFace(tool, endFace, *p1);
            if (piece == nullptr) return failed(gcMsgNoTrimmedBody);
            addPiece(piece);
        } else {
            gcEntityList_c first, third, fifth;
            int b = tool->tag(), body2 = 0, nbounds = 1, bounds[1] = {imprint[1].getTag()}, sopts[1] = {
                edsps::FACE_SET_SEED}, data[1] = {gc_tagOf(T2)}, fail = 0, one = 1;
            gc_kernelCall([&] {
                IDFSEN(&b, &body2, &nbounds, bounds, &one, sopts, data, first, third, fifth, nullptr, nullptr,
                       nullptr, &fail);
            });
            if (fifth.count() > 1) mergeDue = 1;
            // Looks for the tool's start face among the first group of face sets. If it is there,
            // the fifth group is not used and the tool is sectioned instead.
            int startInFirst = 0;
            for (int i = 0; i < first.count() && !startInFirst; ++i) {
                gcEntList_w* set = gc_wrap<gcEntList_w>(gc_tagOf(first.getAt(i)));
                for (int k = 0; set != nullptr && k < set->count() && !startInFirst; ++k) {
                    gcFace_w* f = static_cast<gcFace_w*>(set->getAt(k));
                    startInFirst = f->isPlanar() && planarFaceHolding(tool, *p1) == f;
                }
            }
            int secondImprint = 0;
            if (fail == 0 && startInFirst) {
                fifth.deleteListsInEntityList();
                if (gcBody_w* piece = sectionAtEndFace(tool, endFace, *p1))
                    addPiece(piece);
                else
                    secondImprint = 1;
            } else {
                // Several sets in the fifth group call for a section as well; a single set, or a
                // section that fails, falls back to handing over the faces of the sets themselves.
                gcBody_w* piece = fifth.count() > 1 ? sectionAtEndFace(tool, endFace, *p1) : nullptr;
                if (piece != nullptr) {
                    addPiece(piece);
                } else {
                    for (int i = 0; i < fifth.count(); ++i) appendMembers(fifth, i, &toolList);
                }
                // The sets go only after appendMembers has copied their faces into toolList.
                fifth.deleteListsInEntityList();
            }
            deleteSets(first);
            if (secondImprint) {
                // The tool could not be cut at the end face: take the face sets of the body
                // against the tool instead.
                gcEntityList_c second[4];
                // This time the whole body is imprinted, not just the end face, so further edges
                // appear on it; that is why mergeDue is set below.
                int bt = body->tag(), tt = tool->tag(), o = edsps::IMPRINT_OPT_FACES_OF_TARGET, c2 = 0, f2 = 0;
                gc_kernelCall([&] {
                    IMPRNT(&bt, &tt, &one, &o, second[0], second[1], second[2], second[3], &c2, &f2);
                });
                gcEntityList_c out[6];
                int bounds4[4] = {second[0].getTag(), second[1].getTag(), second[2].getTag(), second[3].getTag()};
                int four = 4, sub[1] = {edsps::FACE_SET_SUBTRACT}, zero[1] = {0}, f3 = 0;
                gc_kernelCall([&] {
                    IDFSEN(&bt, &tt, &four, bounds4, &one, sub, zero, out[0], out[1], out[2], out[3], out[4], out[5],
                           &f3);
                });
                if (f3 == 0) selectFaceSets(out[1], second[0], endFace, T1, T2, *p1, *p2, &toolList);
                out[1].deleteListsInEntityList();
                for (int k : {0, 4, 5}) out[k].deleteListsInEntityList();
                mergeDue = 1;
                // No set qualified, so there is nothing to subtract. This return bypasses the
                // shared failure path, so the body is merged here; pieces is empty, as this branch
                // runs only when sectioning gave no body.
                if (toolList.count() == 0) {
                    int bm = body->tag(), fm = 0;
                    gc_kernelCall([&] { MERGEN(&bm, &fm); });
                    return failed(gcMsgNoTrimmedBody);
                }
            }
        }
    }

    // Identities are given before the subtraction, while the tool's faces can still be reached
    // through toolList, which may hold whole bodies or loose faces.
    if (surfaceId != nullptr) {
        for (int i = 0; i < toolList.count(); ++i) {
            gcTopEnt_w* ent = toolList.getAt(i);
            if (ent->isBody())
                gc_AssignTempIdsToBody(static_cast<gcBody_w*>(ent), surfaceId);
            else if (ent->isFace())
                gc_AssignTempIdIfNone(ent, surfaceId);
        }
    }

    // A non-empty target list takes the place of the body as the thing cut; the merges still run
    // on body.
    const int targetTag = target != nullptr && target->getTag() != 0 ? target->getTag() : body->tag();
    int tl = toolList.getTag(), nopts = 3, fault = 0, nresults = 0;
    int opts[3] = {edsps::BOOL_SUBTRACT, edsps::BOOL_TOOLS_AS_BODIES, edsps::BOOL_NO_VOIDS}, data[3] = {0, 0, 0};
    gcEntityList_c results;
    gc_kernelCall([&] { BOPBYS(&targetTag, &tl, &nopts, opts, data, results, &nresults, &fault); });
    utStatus_c status;
    // No interaction is tested ahead of the general fault so that it keeps its own message; a
    // fault-free call that yields no body is a failure too.
    if (fault == edsps::FAULT_NO_INTERACTION)
        status = failed(gcMsgBooleanNoInteraction);
    else if (fault != 0)
        status = failed(gcMsgHoleSubtractFailed);
    else if (nresults < 1)
        status = failed(gcMsgBooleanNoResult);
    if (!status.isOk()) {
        // Nothing changed: the pieces cut here die, the end face's imprint is merged away.
        for (gcBody_w* piece : pieces)
            if (piece->isValid()) piece->destroy(0);
        // One flag covers both imprints, since the second runs only after the first has succeeded.
        if (imprinted) {
            int bm = body->tag(), fm = 0;
            gc_kernelCall([&] { MERGEN(&bm, &fm); });
        }
        return status;
    }
    // Reached after a successful subtraction; when mergeDue is 0 the body is left without a merge.
    if (mergeDue) {
        int bm = body->tag(), fm = 0;
        gc_kernelCall([&] { MERGEN(&bm, &fm); });
    }
    return status;
}
