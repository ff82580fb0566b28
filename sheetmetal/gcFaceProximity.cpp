// Distances between faces, the face carrying an edge or a bend line, connecting faces and the
// faces of a bend that receive identities.
#include "sheetmetal/gcFaceProximity.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcLineCut.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr double kTouching = 1e-8;   // nearer than this, two entities give no distance
constexpr double kParallel = 1e-7;   // cosine slack of parallel planes
constexpr double kInPlane = 1e-8;    // an edge direction within this of the plane lies in it

// The kernel's closest approach takes any two entities by tag, surfaces too; the surfaces go
// through the topology wrapper's query.
gcTopEnt_w* asTopEnt(const void* wrapper) { return reinterpret_cast<gcTopEnt_w*>(const_cast<void*>(wrapper)); }

// One candidate face of the edge query: its place in the candidate list, the nearest point on
// the edge, and (for the disambiguation) its stretch of the edge's line and the candidates
// whose stretches overlap it.
struct Candidate {
    // Plain pointers and values: the face stays the body's, and the overlap entries are indexes
    // into the candidate list, so they hold good only until disambiguate erases from that list.
    gcFace_w* face = nullptr;
    mgPoint_c nearest;
    double startParam = 0.0, endParam = 1.0;
    std::vector<int> overlaps;
};

// Reduces candidates whose stretches along s-e overlap to the best match of the edge's ends.
// false when the overlaps do not form one group in which each overlaps all the others.
bool disambiguate(std::vector<Candidate>& cands, const mgPoint_c& s, const mgPoint_c& e) {
    for (Candidate& c : cands) {
        // The exits start out as s and e, so a query that finds nothing leaves the candidate with
        // the whole edge as its stretch.
        mgPoint_c startExit = s, endExit = e;
        gc_findNearestExits(s, e, c.face, &startExit, &endExit, nullptr, nullptr);
        c.startParam = startExit.getParamOnLine(s, e);
        c.endParam = endExit.getParamOnLine(s, e);
    }
    const int n = static_cast<int>(cands.size());
    // Only j's ends are tested against i's open interval: equal stretches, or j holding i,
    // do not overlap.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double ti = cands[i].startParam, ui = cands[i].endParam;
            const double tj = cands[j].startParam, uj = cands[j].endParam;
            if ((tj > ti && tj < ui) || (uj > ti && uj < ui)) {
                cands[i].overlaps.push_back(j);
                cands[j].overlaps.push_back(i);
            }
        }
    // The first candidate with any overlap stands for the group. When there is none, nothing
    // competes and the list stays as it is.
    int r = -1;
    for (int i = 0; i < n && r < 0; ++i)
        if (!cands[i].overlaps.empty()) r = i;
    if (r < 0) return true;
    const std::vector<int>& group = cands[r].overlaps;
    auto inGroup = [&](int x) { return std::find(group.begin(), group.end(), x) != group.end(); };
    // Every other overlapping candidate must list r and otherwise the same members as r. Stretches
    // 0 to 0.5, 0.4 to 0.8 and 0.7 to 1 fail: the first overlaps one candidate, the second two, so
    // the sizes differ and the result is false.
    for (int i = 0; i < n; ++i) {
        if (i == r || cands[i].overlaps.empty()) continue;
        const std::vector<int>& mine = cands[i].overlaps;
        if (mine.size() != group.size()) return false;
        for (int x : mine)
            if (x != r && !inGroup(x)) return false;
        if (std::find(mine.begin(), mine.end(), r) == mine.end()) return false;
    }
    // The score is how far a stretch's ends lie from 0 and 1, the values it takes for s and e;
    // lower is better. A stretch 0 to 0.9 scores 0.1 and one from 0.2 to 1 scores 0.2, so the
    // first stays and the second is removed.
    auto score = [&](int i) { return std::fabs(1.0 - cands[i].endParam) + std::fabs(cands[i].startParam); };
    int best = r;
    double bestScore = score(r);
    std::set<int> removed;
    for (int m : group) {
        const double sm = score(m);
        // On equal scores the current best stays, so the earlier candidate wins a tie.
        if (sm >= bestScore) {
            removed.insert(m);
        } else {
            removed.insert(best);
            best = m;
            bestScore = sm;
        }
    }
    // Erasing runs from the highest index down, since each erase shifts the later entries. It also
    // has to wait until the loop over group is done, because group refers into cands. Candidates
    // without overlaps remain beside the winner.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) cands.erase(cands.begin() + *it);
    return true;
}

// The faces across the top face's outer loops: not more, and not fewer, than four.
utStatus_c bendFacesToId(gcFace_w* top, const gcBendData_c& bend, gcEntityList_c lists[4], int msgId) {
    const utStatus_c missing(msgId, utSeverityWarning);
    // The top face is listed before any check, so it stays in lists[0] even when this bend then
    // fails.
    lists[0].add(top);
    suPtrArray neighbours;
    top->getNeighbors(0, &neighbours, nullptr, 0);
    // Too many neighbours has its own message, while every other failure here reports the caller's
    // msgId.
    if (neighbours.GetSize() > 4) return utStatus_c(gcMsgSheetCutFailed, utSeverityWarning);
    if (neighbours.GetSize() < 4) return missing;
    std::vector<gcFace_w*> ends;
    for (INT_PTR i = 0; i < neighbours.GetSize(); ++i) {
        auto* n = static_cast<gcFace_w*>(neighbours.GetAt(i));
        // A null neighbour is put among the ends on purpose of the count: it either makes the
        // number differ from two or is caught by the null test below. Tangent neighbours are left
        // out.
        if (n == nullptr || !top->isTangentlyIncident(n, nullptr, nullptr, nullptr)) ends.push_back(n);
    }
    if (ends.size() != 2 || ends[0] == nullptr || ends[1] == nullptr) return missing;
    const mgPoint_c start = bend.getExtendedBendLineStart();
    double distance[2] = {-1.0, -1.0};
    mgPoint_c nearest;
    for (int k = 0; k < 2; ++k)
        if (!ends[k]->closestPointOn(start, &nearest, nullptr, &distance[k], nullptr) || distance[k] < 0.0)
            return missing;
    // Equal distances choose ends[1] as the nearer one, because the comparison is strict.
    const int nearer = distance[0] < distance[1] ? 0 : 1;
    lists[1].add(ends[nearer]);
    lists[2].add(ends[1 - nearer]);
    gcFace_w* const pair[2] = {ends[0], ends[1]};
    lists[3].add(gc_findConnectingFaces(pair, top, nullptr, nullptr));
    return utStatus_c();
}

}  // namespace

double gc_getDistBetweenSurfaces(const gcFace_w* a, const gcFace_w* b, mgPoint_c* onA, mgPoint_c* onB) {
    if (a == nullptr || b == nullptr) return -1.0;
    gcSurface_w* sa = a->getSurface();
    gcSurface_w* sb = b->getSurface();
    if (sa == nullptr || sb == nullptr) return -1.0;
    double distance = -1.0;
    // The answer goes to local points first, so a failed or touching query leaves the caller's
    // points alone. The starting distance of -1.0 also falls under the touching limit.
    mgPoint_c pa, pb;
    if (!asTopEnt(sa)->closestApproach(asTopEnt(sb), &pa, &pb, &distance, nullptr, nullptr) || distance < kTouching)
        return -1.0;
    if (onA != nullptr) *onA = pa;
    if (onB != nullptr) *onB = pb;
    return distance;
}

double gc_getDistBetweenPlanes(const gcFace_w* a, const gcFace_w* b, mgPoint_c*, mgPoint_c*) {
    if (a == nullptr || b == nullptr || !a->isPlanar() || !b->isPlanar()) return 0.0;
    auto* pa = static_cast<gcPlane_w*>(a->getSurface());
    auto* pb = static_cast<gcPlane_w*>(b->getSurface());
    if (pa == nullptr || pb == nullptr) return 0.0;
    const mgPlane_c first = pa->getPlane(), second = pb->getPlane();
    const mgUnitVector_c& na = first.normal();
    const mgUnitVector_c& nb = second.normal();
    // The outer fabs accepts opposite normals, whose product is -1. Because the test is a negated
    // less-than, a product that is not a number also ends in 0.0.
    if (!(std::fabs(std::fabs(na % nb) - 1.0) < kParallel)) return 0.0;
    // Projecting the offset of the root points on the normal drops its in-plane part. Roots
    // (0,0,5) and (3,4,2) with normal (0,0,1) differ by (-3,-4,3) and give 3. Coincident planes
    // give 0.0 as well, the same value as no answer.
    return std::fabs((first.rootPoint() - second.rootPoint()) % nb);
}

// Cheap tests on plane and normal come first and the kernel's closest approach last. Survivors
// keep the order of the array, and the outputs are written after the last possible failure.
gcFace_w* gc_findFaceNearestEdgeInFaces(const suPtrArray& faces, const gcEdge_w* edge,
                                        const mgUnitVector_c* requiredNormal, mgPoint_c* point,
                                        gcEntityList_c* list, int disambiguateFlag) {
    if (edge == nullptr) return nullptr;
    mgPoint_c s, e;
    // Without two end points there is no direction to test and no stretch to compare.
    if (edge->getEndPts(&s, &e) != 2) return nullptr;
    const mgUnitVector_c d(e - s);
    std::vector<Candidate> cands;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) {
        auto* f = static_cast<gcFace_w*>(faces.GetAt(i));
        if (f == nullptr || !f->isPlanar() || f->getSurface() == nullptr) continue;
        const mgUnitVector_c n(f->normal());
        if (std::fabs(d % n) > kInPlane) continue;
        // The sense counts here: a face with the opposite normal is passed over, unlike in
        // gc_getDistBetweenPlanes.
        if (requiredNormal != nullptr && !(n == *requiredNormal)) continue;
        const mgPlane_c plane = static_cast<gcPlane_w*>(f->getSurface())->getPlane();
        if (!plane.isPointOn(s, -1.0) || !plane.isPointOn(e, -1.0)) continue;
        double distance = -1.0;
        mgPoint_c onEdge;
        // Lying in the plane is not enough, since the edge may pass beside the face. The distance
        // must be below the touching limit, the very case gc_getDistBetweenSurfaces refuses.
        if (!const_cast<gcEdge_w*>(edge)->closestApproach(f, &onEdge, nullptr, &distance, nullptr, nullptr) ||
            distance < 0.0 || distance >= kTouching)
            continue;
        Candidate c;
        c.face = f;
        c.nearest = onEdge;
        cands.push_back(c);
    }
    // This runs before point and list are written, so an ambiguous group leaves them untouched.
    // With the flag at 0 the first candidate in array order is the result, however many there are.
    if (cands.size() > 1 && disambiguateFlag != 0 && !disambiguate(cands, s, e)) return nullptr;
    if (cands.empty()) return nullptr;
    if (point != nullptr) *point = cands.front().nearest;
    if (list != nullptr)
        for (const Candidate& c : cands) list->add(c.face);
    return cands.front().face;
}

gcFace_w* gc_findFaceNearestEdge(const gcBody_w* body, const gcEdge_w* edge, const mgUnitVector_c* requiredNormal,
                                 mgPoint_c* point, gcEntityList_c* list, int disambiguateFlag) {
    if (body == nullptr) return nullptr;
    gcEntityList_c all;
    body->getFaces(&all);
    suPtrArray faces;
    for (int i = 0; i < all.count(); ++i) faces.Add(all.getAt(i));
    return gc_findFaceNearestEdgeInFaces(faces, edge, requiredNormal, point, list, disambiguateFlag);
}

gcFace_w* gc_findFaceNearestBendLine(const gcBody_w* body, const gcBendData_c& bend, int extended,
                                     gcEntityList_c* list) {
    if (body == nullptr) return nullptr;
    mgPoint_c s = bend.getBendLineStart(), e = bend.getBendLineEnd();
    if (extended != 0) bend.getExtendedBendLine(&s, &e);
    // The query takes an edge, so the bend line becomes a temporary one. It is destroyed on the
    // single path after the query; the face found belongs to the body and outlives it.
    gcEdge_w* line = gcEdge_w::make(s, e);
    if (line == nullptr) return nullptr;
    const mgUnitVector_c required = bend.getPreBendNormal();
    gcFace_w* found = gc_findFaceNearestEdge(body, line, &required, nullptr, list, 1);
    line->destroy();
    return found;
}

// Compares the face across each coedge of faces[0] with those across the coedges of faces[1]. A
// face sharing two edges with faces[0] and three with faces[1] is found twice, because the inner
// loop stops at its first match.
gcFace_w* gc_findConnectingFaces(gcFace_w* const faces[2], const gcFace_w* except, gcEntityList_c* all,
                                 gcEntityList_c (*partners)[2]) {
    if (faces == nullptr || faces[0] == nullptr || faces[1] == nullptr) return nullptr;
    int n0 = 0, n1 = 0;
    gcCoEdge_w** first = nullptr;
    gcCoEdge_w** second = nullptr;
    faces[0]->getCoEdges(&n0, &first);
    faces[1]->getCoEdges(&n1, &second);
    std::vector<gcFace_w*> found;
    for (int i = 0; i < n0; ++i) {
        gcFace_w* f = smBend::faceAcrossCoedge(first[i]);
        if (f == nullptr) continue;
        for (int j = 0; j < n1; ++j) {
            if (smBend::faceAcrossCoedge(second[j]) != f) continue;
            if (f != except) {
                found.push_back(f);
                // Both partner lists grow together, so entries at the same index belong to one
                // match.
                if (partners != nullptr) {
                    (*partners)[0].add(first[i]->partner());
                    (*partners)[1].add(second[j]->partner());
                }
            }
            break;
        }
    }
    // The two coedge arrays are this function's to free; the coedges they point to are not.
    delete[] first;
    delete[] second;
    if (all != nullptr)
        for (gcFace_w* f : found) all->add(f);
    return found.empty() ? nullptr : found.front();
}

utStatus_c gc_findFacesToId(gcBody_w* body, gcBendData_c* bend, gcEntityList_c lists[4], int msgId) {
    // The lists are emptied before the bend is checked, so a null bend also leaves them empty.
    for (int k = 0; k < 4; ++k) lists[k].removeAll();
    if (bend == nullptr) return utStatus_c(msgId, utSeverityWarning);
    // The bend itself comes first and its adjacent bends follow in their stored order, which fixes
    // the order of the entries in the four lists.
    std::vector<gcBendData_c*> bends{bend};
    const suPtrArray& adjacent = bend->getAdjacentBends();
    for (INT_PTR i = 0; i < adjacent.GetSize(); ++i) bends.push_back(static_cast<gcBendData_c*>(adjacent.GetAt(i)));
    for (gcBendData_c* b : bends) {
        gcFace_w* top = b != nullptr ? b->getTopFace(body, nullptr) : nullptr;
        if (top == nullptr) return utStatus_c(msgId, utSeverityWarning);
        utStatus_c status = bendFacesToId(top, *b, lists, msgId);
        if (!status.isOk()) return status;
    }
    return utStatus_c();
}
