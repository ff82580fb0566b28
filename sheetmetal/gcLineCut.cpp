// Line cuts: exits of a line on planar faces, the cutting wire and sheet, the section of a copy
// of the body, the imprint of a planar sheet and the debugging marker box.
#include "sheetmetal/gcLineCut.h"
#include "sheetmetal/gcLineCutExits.h"

#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcVertex.h"
#include "features/gcExtrudeProbes.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPointTol = 1e-8;
constexpr double kBoxMargin = 1e-6;
// Exits farther than this from p0 or p1 are never chosen.
constexpr double kFarAway = 1000.0;

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

// The body of a temporary edge goes at the end of the scope.
struct ScratchBody {
    // Set once the edge exists, so every later return releases the body. The validity test avoids
    // destroying one that is already gone.
    gcBody_w* body = nullptr;
    ~ScratchBody() {
        if (body != nullptr && body->isValid()) body->destroy();
    }
};

}  // namespace

// The crossings after which the line is inside the face, plus the one where it comes from outside
// onto the boundary.
int gc_isStartSideCrossing(int kind) {
    return kind == edsps::CROSS_ENTER || kind == edsps::CROSS_ONTO_FROM_OUT ||
           kind == edsps::CROSS_OFF_TO_IN;
}

// The mirror of gc_isStartSideCrossing: the same three situations met when walking the line
// backwards.
int gc_isEndSideCrossing(int kind) {
    return kind == edsps::CROSS_LEAVE || kind == edsps::CROSS_OFF_TO_OUT ||
           kind == edsps::CROSS_ONTO_FROM_IN;
}

// Leaves out the two kinds that touch the boundary from within. A line that runs from inside onto
// an edge and back inside adds nothing, while one that comes from outside onto an edge and goes on
// inside adds one.
int gc_isCountedCrossing(int kind) {
    return kind == edsps::CROSS_ENTER || kind == edsps::CROSS_ONTO_FROM_OUT ||
           kind == edsps::CROSS_LEAVE || kind == edsps::CROSS_OFF_TO_OUT;
}

// Needs the crossings in ascending t, since both loops stop early. Take entries at 2 and 6, leaves
// at 4 and 9, tA 3 and tB 8. The start is 2 (distance 1 against 3) and the end is 9 (1 against 4).
// The leave at 4 and the entry at 6 lie between, so crossings becomes 3.
gcLineExits_s gc_chooseLineExits(const std::vector<gcLineCrossing_s>& crossings, double tA, double tB) {
    gcLineExits_s exits;
    double best = kFarAway;
    for (const gcLineCrossing_s& c : crossings) {
        if (!gc_isStartSideCrossing(c.kind)) continue;
        // A start must lie before p1, so later crossings cannot qualify.
        if (c.t > tB - kPointTol) break;
        if (std::fabs(tA - c.t) < best) {
            best = std::fabs(tA - c.t);
            exits.found[0] = 1;
            exits.point[0] = c.point;
            exits.t[0] = c.t;
            exits.entity[0] = c.entity;
        }
    }
    best = kFarAway;
    for (auto it = crossings.rbegin(); it != crossings.rend(); ++it) {
        if (!gc_isEndSideCrossing(it->kind)) continue;
        // An end must lie beyond the chosen start, otherwise the two exits could enclose nothing.
        if (it->t < exits.t[0] + kPointTol) break;
        if (std::fabs(tB - it->t) < best) {
            best = std::fabs(tB - it->t);
            exits.found[1] = 1;
            exits.point[1] = it->point;
            exits.t[1] = it->t;
            exits.entity[1] = it->entity;
        }
    }
    if (exits.found[0] && exits.found[1]) {
        int between = 0;
        // The comparisons are strict, so the two chosen exits are not counted themselves; the
        // count is set only when both exist.
        for (const gcLineCrossing_s& c : crossings)
            if (c.t > exits.t[0] && c.t < exits.t[1] && gc_isCountedCrossing(c.kind)) ++between;
        exits.crossings = between + 1;
    }
    return exits;
}

// The query fills parallel lists, and index i in each describes the same crossing. Their order is
// kept as it comes, and gc_chooseLineExits depends on it.
std::vector<gcLineCrossing_s> gc_lineCrossingsOfFace(gcEdge_w* line, gcFace_w* face) {
    std::vector<gcLineCrossing_s> out;
    gcPointList_c points;
    gcRealList_c params, faceParams;
    gcIntList_c kinds;
    gcEntityList_c ents;
    const int n = line->inPlaneEdgeXface(face, &points, &params, &faceParams, &kinds, &ents);
    for (int i = 0; i < n; ++i) {
        gcLineCrossing_s c;
        points.getAt(i, &c.point);
        c.t = params.getAt(i);
        c.kind = kinds.getAt(i);
        c.entity = ents.getAt(i);
        out.push_back(c);
    }
    return out;
}

// Builds a temporary line edge through p0 and p1, intersects it with the face and lets
// gc_chooseLineExits pick. A null or non-planar face returns 0 with start and end unwritten; later
// failures leave them at p0 and p1. exitEnts is written just for a side that has an exit, so
// callers must preset it.
int gc_findNearestExits(const mgPoint_c& p0, const mgPoint_c& p1, const gcFace_w* face, mgPoint_c* start,
                        mgPoint_c* end, gcTopEnt_w** const exitEnts, int* crossings) {
    if (crossings != nullptr) *crossings = 0;
    if (face == nullptr || !face->isPlanar()) return 0;
    mgBBox_c box(p0, p1);
    mgBBox_c faceBox;
    if (face->getBBox(&faceBox)) box |= faceBox;
    // The margin makes the line reach slightly past the face, so a crossing on the box itself does
    // not fall at the very end of the edge.
    box += kBoxMargin;
    if (start != nullptr) *start = p0;
    if (end != nullptr) *end = p1;

    // A line edge across the whole box, so that every crossing of the face lies on it.
    const mgUnitVector_c d(p1 - p0);
    double tmin = 0.0, tmax = 0.0;
    box.limitRay(p0, d, &tmin, &tmax);
    mgPoint_c c = p0 + tmin * d, b = p0 + tmax * d;
    // The edge must run in the direction from p0 to p1, because the choice of exits takes a rising
    // parameter as going that way.
    if (mgUnitVector_c(b - c) % d < 0.0) std::swap(b, c);
    gcEdge_w* line = gcEdge_w::make(c, b);
    if (line == nullptr) return 0;
    ScratchBody scratch{line->getBody()};

    const std::vector<gcLineCrossing_s> found = gc_lineCrossingsOfFace(line, const_cast<gcFace_w*>(face));
    if (found.empty()) return 0;
    // The parameters of p0 and p1 are read on the line edge itself, so they compare directly with
    // the t of the crossings. A nearest point that differs from the given one means the point is
    // not on the edge, and the query fails.
    double tA = -1.0, tB = -1.0;
    mgPoint_c nearA, nearB;
    if (!line->closestPointOn(p0, &nearA, &tA, nullptr, nullptr) || tA < 0.0 || nearA != p0) return 0;
    if (!line->closestPointOn(p1, &nearB, &tB, nullptr, nullptr) || tB < 0.0 || nearB != p1 || tB < tA)
        return 0;

    const gcLineExits_s exits = gc_chooseLineExits(found, tA, tB);
    for (int side = 0; side < 2; ++side) {
        if (!exits.found[side]) continue;
        mgPoint_c* out = side == 0 ? start : end;
        if (out != nullptr) *out = exits.point[side];
        if (exitEnts != nullptr) exitEnts[side] = exits.entity[side];
    }
    if (crossings != nullptr) *crossings = exits.crossings;
    return 1;
}

// Takes the outermost exits over all the faces. Starts at -2 and 3 with ends at 4 and 9 along d
// give -2 and 9. Faces the line misses are skipped, and the result is 1 even if all are: the
// points are then p0 and p1 and the entities null.
int gc_findNearestExits(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces, mgPoint_c* start,
                        mgPoint_c* end, gcTopEnt_w** const exitEnts) {
    if (exitEnts != nullptr) exitEnts[0] = exitEnts[1] = nullptr;
    const mgUnitVector_c d(p1 - p0);
    mgPoint_c bestStart = p0, bestEnd = p1;
    gcTopEnt_w* startEnt = nullptr;
    gcTopEnt_w* endEnt = nullptr;
    double lowest = kFarAway, highest = -kFarAway;
    for (int i = 0; i < faces.count(); ++i) {
        mgPoint_c s, e;
        gcTopEnt_w* ents[2] = {nullptr, nullptr};
        if (!gc_findNearestExits(p0, p1, static_cast<gcFace_w*>(faces.getAt(i)), &s, &e, ents, nullptr)) continue;
        // Parameters from different faces belong to different temporary edges, so the points are
        // compared by their distance from p0 along d instead.
        const double ts = (s - p0) % d, te = (e - p0) % d;
        if (ts < lowest) {
            lowest = ts;
            bestStart = s;
            startEnt = ents[0];
        }
        if (te > highest) {
            highest = te;
            bestEnd = e;
            endEnt = ents[1];
        }
    }
    if (start != nullptr) *start = bestStart;
    if (end != nullptr) *end = bestEnd;
    if (exitEnts != nullptr) {
        exitEnts[0] = startEnt;
        exitEnts[1] = endEnt;
    }
    return 1;
}

// The caller owns the wire returned and the extended one. The extension adds distance at both
// ends, so a wire of length 10 with distance 2 becomes 14 long. If just the longer edge fails,
// *extended stays null and the wire is still returned.
gcBody_w* gc_makeCuttingWire(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces, double distance,
                             int useGivenPoints, gcBody_w** extended) {
    if (extended != nullptr) *extended = nullptr;
    mgPoint_c start = p0, end = p1;
    if (!useGivenPoints) gc_findNearestExits(p0, p1, faces, &start, &end, nullptr);
    const mgUnitVector_c d(end - start);
    gcEdge_w* edge = gcEdge_w::make(start, end);
    if (edge == nullptr) return nullptr;
    if (extended != nullptr) {
        if (gcEdge_w* longer = gcEdge_w::make(start - distance * d, end + distance * d)) *extended = longer->getBody();
    }
    return edge->getBody();
}

utStatus_c gc_makeCutSheet(const mgPoint_c& p0, const mgPoint_c& p1, const gcEntityList_c& faces, double distance,
                           const mgUnitVector_c& direction, gcBody_w** sheet) {
    if (sheet != nullptr) *sheet = nullptr;
    // Distance 0.0 has no effect here, as it serves the extended wire alone, which is not asked
    // for. The wire runs between the outermost exits on the faces, not necessarily from p0 to p1.
    gcBody_w* wire = gc_makeCuttingWire(p0, p1, faces, 0.0, 0, nullptr);
    if (wire == nullptr) return failure(gcMsgSheetCutFailed);
    const mgXform_c frame =
        mg_PointVectorXform(mgPoint_c(), p0, mgUnitVector_c(0.0, 0.0, 1.0), -direction, 0);
    gcBody_w* swept = gcBody_w::makeSheetSweep(wire, distance, &frame, nullptr, 0);
    // The wire is only the profile of the sweep and goes before the result is checked, so neither
    // outcome leaves it behind.
    wire->destroy();
    if (swept == nullptr) return failure(gcMsgSheetCutFailed);
    if (sheet != nullptr)
        *sheet = swept;
    else
        swept->destroy();
    return utStatus_c();
}

namespace {

// The faces at both ends of each edge of the loop the cut sheet imprints on the copy's face
// (each once); empty when the imprint makes no loop there.
void collectFacesAroundImprint(gcBody_w* copy, gcFace_w* picked, gcBody_w* sheet, gcEntityList_c& targets) {
    // The picked face belongs to the original body; its counterpart in the copy is found through
    // the node identity. The imprint therefore changes the copy and leaves the original alone.
    gcFace_w* face = static_cast<gcFace_w*>(copy->getEntFromId(picked->getNodeId(), gcTopEnt_w::faceType()));
    if (face == nullptr) return;
    int target = face->tag(), tool = sheet->tag(), nopts = 1, ifail = 0, count = 0;
    const int opts[1] = {edsps::IMPRINT_OPT_FACE_TARGET};
    gcEntityList_c newTarget, newTool, oldTarget, oldTool;
    gc_kernelCall([&] {
        IMPRNT(&target, &tool, &nopts, opts, newTarget, newTool, oldTarget, oldTool, &count, &ifail);
    });
    if (ifail != 0 || !face->isValid()) return;
    gcEntityList_c loop;
    if (!gc_collectEdgeLoop(face, &newTarget, &loop, nullptr)) return;
    for (int i = 0; i < loop.count(); ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(loop.getAt(i));
        for (gcVertex_w* v : {edge->startVertex(), edge->endVertex()}) {
            if (v == nullptr) continue;
            gcEntityList_c around;
            v->getFaces(&around);
            // Neighbouring edges of the loop share a vertex, so the same faces turn up repeatedly;
            // addUnique keeps one of each.
            for (int k = 0; k < around.count(); ++k) targets.addUnique(around.getAt(k));
        }
    }
}

// 1 when the kernel's clash test reports the body and the sheet meeting.
int bodyClashesWithSheet(const gcBody_w* body, gcBody_w* sheet) {
    int target = body->tag(), tool = sheet->tag(), none = 0, most = 1, n = 0, ifail = 0;
    gcIntList_c kinds;
    gcEntityList_c ents;
    gc_kernelCall([&] { CLABYS(&target, &none, &tool, &none, &most, kinds, ents, &n, &ifail); });
    return ifail == 0 && n > 0 ? 1 : 0;
}

}  // namespace

// Sections a copy, so the body passed in keeps its shape. The order is sheet, optional clash test,
// copy, section, and each failure destroys what was made up to that point.
utStatus_c gc_cutBodyWithLine(const gcBody_w* body, const mgPoint_c& p0, const mgPoint_c& p1,
                              const gcEntityList_c& faces, double distance, const mgUnitVector_c& direction,
                              int sense, gcEntityList_c* cutFaces, gcEntityList_c* pieces, int clashCheck) {
    if (body == nullptr || !body->isValid()) return failure(gcMsgSheetCutFailed);
    gcBody_w* sheet = nullptr;
    utStatus_c made = gc_makeCutSheet(p0, p1, faces, distance, direction, &sheet);
    if (!made.isOk()) return failure(made.getMessageId());
    // The sheet's tag is kept as a number and put on its face as tracking identity. The number
    // stays usable after the sheet is destroyed, and the cut faces are looked up by it at the end.
    const unsigned int sheetId = static_cast<unsigned int>(sheet->tag());
    if (gcFace_w* sheetFace = sheet->getFirstFace()) sheetFace->setTrackingId(sheetId);
    if (clashCheck && !bodyClashesWithSheet(body, sheet)) {
        sheet->destroy();
        return failure(gcMsgSheetCutFailed);
    }
    gcBody_w* copy = body->copy(gcCopyKeepFaceIds, gcCopyNoRefs);
    if (copy == nullptr) {
        sheet->destroy();
        return failure(gcMsgSheetCutFailed);
    }
    gcEntityList_c targets;
    // The section is narrowed to target faces only when one face was given. If the imprint finds
    // no loop, the list is empty and the section runs without targets.
    if (faces.count() == 1) collectFacesAroundImprint(copy, static_cast<gcFace_w*>(faces.getAt(0)), sheet, targets);

    gcEntityList_c sectionPieces;
    const int sectioned =
        copy->sectionBodyBySheet(sheet, sense, &sectionPieces, 1, targets.count() > 0 ? &targets : nullptr);
    // The section may already have used up the sheet, hence the validity test.
    if (sheet->isValid()) sheet->destroy();
    if (!sectioned || sectionPieces.count() == 0) {
        // The copy and any piece are the caller's only on success.
        for (int i = 0; i < sectionPieces.count(); ++i) {
            gcBody_w* piece = static_cast<gcBody_w*>(sectionPieces.getAt(i));
            // The copy can itself be among the pieces. It is skipped here and destroyed once,
            // after the loop.
            if (piece != copy && piece->isValid()) piece->destroy(1);
        }
        copy->destroy(1);
        return failure(sectioned ? gcMsgSheetNoPiece : gcMsgSheetCutFailed);
    }
    copy->getFaceFromTrackingId(reinterpret_cast<void*>(static_cast<uintptr_t>(sheetId)), nullptr, nullptr, cutFaces);
    if (pieces != nullptr) pieces->append(&sectionPieces);
    return utStatus_c();
}

// Returns 0 on failure, the number of edges made when newEdges is null, and otherwise the length
// of newEdges, which includes entries it held before the call.
int gc_imprintPlaneOnBody(gcBody_w* body, gcBody_w* sheet, gcEntityList_c* newEdges, gcEntityList_c* planeEdges,
                          int prune) {
    if (body == nullptr || sheet == nullptr || planeEdges == nullptr || sheet->getNumberFaces() != 1) return 0;
    gcFace_w* face = sheet->getFirstFace();
    if (face == nullptr || !face->isPlanar()) return 0;
    const mgPlane_c plane = static_cast<gcPlane_w*>(face->getSurface())->getPlane();

    // The body's edges in the plane: kept (two faces) or merged away (any other count).
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    // The edges are gathered before any is merged. Merging one can end another, which is why
    // validity is tested again in the next loop.
    std::vector<gcEdge_w*> inPlane;
    for (int i = 0; i < n && edges != nullptr; ++i)
        if (edges[i]->isOnPlane(plane)) inPlane.push_back(edges[i]);
    gc_MemoryFree(edges);
    for (gcEdge_w* e : inPlane) {
        if (!e->isValid()) continue;
        int count = 0;
        gcFace_w* two[2] = {nullptr, nullptr};
        e->getTwoAdjacentFaces(two, &count);
        if (count == 2)
            planeEdges->add(e);
        else
            e->merge(nullptr);
    }

    int made = 0;
    PK_ENTITY_t* madeEdges = nullptr;
    const PK_ENTITY_t sheetFace = face->tag();
    if (gc_kernelCall([&] { return PK_BODY_imprint_faces(body->tag(), 1, &sheetFace, 1e-8, &made, &madeEdges); }) != 0)
        return 0;
    const std::vector<int> madeTags = gc_takeTags(made, madeEdges);
    if (newEdges == nullptr) return made;
    for (int t : madeTags) newEdges->add(gc_wrap<gcTopEnt_w>(t));

    if (prune) {
        // Walking backwards keeps the remaining indexes right while entries are removed. An edge
        // stays only between two different faces.
        for (int i = newEdges->count() - 1; i >= 0; --i) {
            gcEdge_w* e = static_cast<gcEdge_w*>(newEdges->getAt(i));
            int count = 0;
            gcFace_w* two[2] = {nullptr, nullptr};
            e->getTwoAdjacentFaces(two, &count);
            if (count >= 2 && two[0] != nullptr && two[1] != nullptr && two[0] != two[1]) continue;
            newEdges->removeAt(i);
            // The edge leaves both lists before it is merged, so neither keeps a pointer to an
            // edge that is gone.
            const int at = planeEdges->find(e);
            if (at >= 0) planeEdges->removeAt(at);
            e->merge(nullptr);
        }
    }
    return newEdges->count();
}

utStatus_c gc_imprintTheCut(gcBody_w* body, gcBody_w* cutSheet, gcEntityList_c* newEdges, gcEntityList_c* planeEdges) {
    if (cutSheet == nullptr || newEdges == nullptr || cutSheet->getNumberFaces() != 1)
        return failure(gcMsgSheetImprintFailed);
    // A null body or planeEdges is caught inside the call, which then returns 0 and ends in the
    // failure below. Pruning is on, so a cut whose new edges are all merged away fails too,
    // provided newEdges came in empty.
    const int count = gc_imprintPlaneOnBody(body, cutSheet, newEdges, planeEdges, 1);
    if (count > 0 && count == newEdges->count()) return utStatus_c();
    return failure(gcMsgSheetImprintFailed);
}

int gc_savePoint(char* name, mgPoint_c* point) {
    if (point == nullptr) return 0;
    const double centre[3] = {point->x, point->y, point->z}, axis[3] = {0.0, 0.0, 1.0};
    const double x = 0.001, y = 0.003, z = 0.002;
    int box = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &box, &ifail); });
    if (ifail != 0 || box == 0) return 0;
    gcBody_w* marker = gc_wrap<gcBody_w>(box);
    // The result is taken before the marker is destroyed, so the temporary box goes whether or not
    // saving worked.
    const int saved = marker->save(name, 0, 1, 0);
    marker->destroy();
    return saved;
}
