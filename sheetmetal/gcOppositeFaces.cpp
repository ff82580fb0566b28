// The walk from a face over its side faces to the faces across the sheet, and the two ways of
// choosing among them.
#include "sheetmetal/gcOppositeFaces.h"
#include "sheetmetal/gcFaceProximity.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CMapPtrToPtr.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A face across the sheet found from one side face.
struct Found {
    gcFace_w* opposite;
    gcFace_w* side;
    double distance;
};

// The edges of a loop in loop order.
std::vector<gcEdge_w*> loopEdges(const gcLoop_w* loop) {
    std::vector<gcEdge_w*> out;
    if (loop == nullptr) return out;
    int n = 0;
    gcEdge_w** edges = nullptr;
    loop->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    for (int i = 0; i < n && edges != nullptr; ++i) out.push_back(edges[i]);
    return out;
}

// The loop of the side face to walk: its only loop, else its outer loop, else the first loop
// none of whose coedges lies along the face.
gcLoop_w* sideLoop(const gcFace_w* side, const gcFace_w* face) {
    if (side == nullptr) return nullptr;
    gcLoop_w** loops = nullptr;
    const int n = side->getLoops(&loops);
    gcArrayKeeper_c keeper(loops);
    if (n == 1) return loops[0];
    if (gcLoop_w* outer = side->getPeripheralLoop()) return outer;
    for (int i = 0; i < n; ++i) {
        gcCoEdge_w** fins = nullptr;
        int m = 0;
        loops[i]->getCoEdges(&m, &fins);
        gcArrayKeeper_c finKeeper(fins);
        bool alongFace = false;
        for (int j = 0; j < m && !alongFace; ++j) {
            gcCoEdge_w* p = fins[j]->partner();
            gcLoop_w* pl = p != nullptr ? p->loop() : nullptr;
            alongFace = pl != nullptr && pl->face() == face;
        }
        if (!alongFace) return loops[i];
    }
    return nullptr;
}

// The faces across the sheet from the face, per edge of the loop holding the edge (the given
// edge skipped unless it is the loop's only one), in walking order. false when the loop has
// no edges or a side face offers no loop, or a loop without edges, to walk.
bool walkToCandidates(gcFace_w* face, gcEdge_w* edge, std::vector<std::vector<Found>>* perEdge) {
    if (face == nullptr || edge == nullptr) return false;
    const std::vector<gcEdge_w*> edges = loopEdges(face->getLoopOnEdge(edge));
    if (edges.empty()) return false;
    const mgUnitVector_c n(face->normal() * -1.0);
    const mgPoint_c onFace = face->anyPointOn();
    for (gcEdge_w* e : edges) {
        if (e == edge && edges.size() > 1) continue;
        gcFace_w* side = e->getOtherFace(face);
        const std::vector<gcEdge_w*> beyond = loopEdges(sideLoop(side, face));
        if (beyond.empty()) return false;
        std::vector<Found> found;
        for (gcEdge_w* e2 : beyond) {
            if (e2 == e && beyond.size() > 1) continue;
            gcFace_w* o = e2->getOtherFace(side);
            if (o == nullptr || !o->isPlanar()) continue;
            const mgUnitVector_c no(o->normal());
            if (!(no == n)) continue;
            const mgPoint_c onO = o->anyPointOn();
            // Only a face on the material side of the face is across the sheet.
            if (onO == onFace || mgUnitVector_c(onO - onFace) % no < 1e-8) continue;
            found.push_back({o, side, gc_getDistBetweenPlanes(o, face)});
        }
        perEdge->push_back(found);
    }
    return true;
}

}  // namespace

double gc_getDistBetweenFaces(const gcFace_w* a, const gcFace_w* b, mgPoint_c* onA, mgPoint_c* onB) {
    if (a == nullptr || b == nullptr) return -1.0;
    double distance = -1.0;
    mgPoint_c pa, pb;
    auto* first = const_cast<gcFace_w*>(a);
    if (!first->closestApproach(const_cast<gcFace_w*>(b), &pa, &pb, &distance, nullptr, nullptr) ||
        distance < 1e-8)
        return -1.0;
    if (onA != nullptr) *onA = pa;
    if (onB != nullptr) *onB = pb;
    return distance;
}

int gc_facesOverlapAcross(const gcFace_w* a, const gcFace_w* b) {
    if (a == nullptr || b == nullptr || !a->isPlanar() || !b->isPlanar()) return 0;
    const mgPlane_c plane(a->anyPointOn(), mgUnitVector_c(a->normal()));
    const mgPoint_c q = b->anyPointOn();
    mgPoint_c foot;
    if (!plane.pointPerp(q, &foot)) return 0;
    mgBBox_c box;
    if (!b->getBBox(&box)) return 0;
    box += foot - q;
    utStatus_c status;
    return const_cast<gcFace_w*>(a)->faceBoxClashWithBox(box, status) ? 1 : 0;
}

int gc_isOFCandidateRejected(const gcFace_w* opposite, const gcFace_w* face, CMapPtrToPtr* cache, double) {
    void* key = const_cast<gcFace_w*>(opposite);
    void* value = nullptr;
    if (cache != nullptr && cache->Lookup(key, value)) {
        if (reinterpret_cast<intptr_t>(value) == 1) return 0;
        if (reinterpret_cast<intptr_t>(value) == 2) return 1;
    }
    const int overlaps = gc_facesOverlapAcross(face, opposite);
    if (cache != nullptr) cache->SetAt(key, reinterpret_cast<void*>(static_cast<intptr_t>(overlaps ? 1 : 2)));
    return overlaps ? 0 : 1;
}

int gc_getOFCandidatesOldWay(gcFace_w* face, gcEdge_w* edge, CMapPtrToPtr* cache, gcEntityList_c* list,
                             double* thickness, double) {
    std::vector<std::vector<Found>> perEdge;
    if (!walkToCandidates(face, edge, &perEdge)) return 0;
    // Per edge the nearest faces that overlap the face (those within 1e-8 of the nearest join
    // without the overlap test), then over the edges the nearest of those lists.
    std::vector<gcFace_w*> result;
    double r = -1000.0;
    for (const std::vector<Found>& found : perEdge) {
        double best = 100000.0;
        std::vector<gcFace_w*> nearest;
        for (const Found& f : found) {
            if (f.distance >= best + 1e-8) continue;
            if (f.distance < best - 1e-8) {
                if (gc_isOFCandidateRejected(f.opposite, face, cache)) continue;
                nearest.assign(1, f.opposite);
                best = f.distance;
            } else {
                nearest.push_back(f.opposite);
            }
        }
        if (nearest.empty()) continue;
        if (result.empty()) {
            result = nearest;
            r = best;
        } else if (std::find(result.begin(), result.end(), nearest.front()) != result.end()) {
            continue;
        } else if (best < r - 1e-8) {
            result = nearest;
            r = best;
        } else if (best <= r + 1e-8) {
            result.insert(result.end(), nearest.begin(), nearest.end());
        }
    }
    if (result.empty()) return 0;
    if (list != nullptr)
        for (gcFace_w* f : result) list->add(f);
    if (thickness != nullptr) *thickness = r;
    return 1;
}

int gc_getOFCandidates(gcFace_w* face, gcEdge_w* edge, CMapPtrToPtr* cache, gcEntityList_c* list,
                       double* thickness, double unused) {
    gcEntityList_c own;
    double t = 0.0;
    if (!gc_getOFCandidatesOldWay(face, edge, cache, &own, &t, unused)) return 0;
    if (list != nullptr) list->append(&own);
    if (thickness != nullptr) *thickness = t;
    return 1;
}

double gc_getVertexDistBetweenFaces(const gcFace_w* a, const gcFace_w* b) {
    if (a == nullptr || b == nullptr) return -1.0;
    // For parallel planes a vertex pair at the plane distance is the nearest there can be.
    bool earlyExit = false;
    double planeSq = 0.0;
    if (a->isPlanar() && b->isPlanar()) {
        const mgUnitVector_c na(a->normal()), nb(b->normal());
        if (std::fabs(std::fabs(na % nb) - 1.0) < 1e-8) {
            const double h = (a->anyPointOn() - b->anyPointOn()) % na;
            planeSq = h * h;
            earlyExit = true;
        }
    }
    int na = 0, nb = 0;
    gcVertex_w** va = nullptr;
    gcVertex_w** vb = nullptr;
    a->getVerts(&na, &va);
    gcArrayKeeper_c keepA(va);
    b->getVerts(&nb, &vb);
    gcArrayKeeper_c keepB(vb);
    if (va == nullptr || vb == nullptr) return -1.0;
    double m = -1.0;
    for (int i = 0; i < na; ++i) {
        const mgPoint_c p = va[i]->point();
        for (int j = 0; j < nb; ++j) {
            const double c = (p - vb[j]->point()).sqlen();
            if (m < 0.0 || c < m) {
                m = c;
                if (earlyExit && planeSq >= 1e-8 && std::fabs(planeSq - c) < 1e-8) return std::sqrt(c);
            }
        }
    }
    // Faces without vertices (ring edges only) give no distance rather than a square root of -1.
    return m < 0.0 ? -1.0 : std::sqrt(m);
}

void gc_filterOFCandidates(suPtrArray& records) {
    if (records.GetSize() < 2) return;
    auto at = [&](INT_PTR i) { return static_cast<smOFCandidate_s*>(records.GetAt(i)); };
    double best = 100000.0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        smOFCandidate_s* rec = at(i);
        if (!(rec->distance < best)) continue;
        if (gc_getVertexDistBetweenFaces(rec->oppositeFace, rec->face) > 2.0 * rec->distance)
            rec->state = 2;
        else
            best = rec->distance;
    }
    if (best > 1000.0) return;
    for (INT_PTR i = records.GetSize() - 1; i >= 0; --i) {
        smOFCandidate_s* rec = at(i);
        if (rec->state == 2 || rec->distance > best + 2e-8) {
            delete rec;
            records.RemoveAt(i);
        }
    }
}

void gc_takeOFCandidates(const suPtrArray& records, gcEntityList_c* list, double* thickness) {
    if (records.GetSize() == 0) return;
    if (thickness != nullptr) *thickness = static_cast<smOFCandidate_s*>(records.GetAt(0))->distance;
    if (list != nullptr)
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            list->add(static_cast<smOFCandidate_s*>(records.GetAt(i))->oppositeFace);
}

int gc_getOFCandidatesNewWay(gcFace_w* face, gcEdge_w* edge, gcEntityList_c* list, double* thickness) {
    std::vector<std::vector<Found>> perEdge;
    if (!walkToCandidates(face, edge, &perEdge)) return 0;
    suPtrArray records;
    for (const std::vector<Found>& found : perEdge)
        for (const Found& f : found) {
            auto* rec = new smOFCandidate_s;
            rec->oppositeFace = f.opposite;
            rec->face = face;
            rec->sideFace = f.side;
            rec->distance = f.distance;
            records.Add(rec);
        }
    gc_filterOFCandidates(records);
    gc_takeOFCandidates(records, list, thickness);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<smOFCandidate_s*>(records.GetAt(i));
    return 1;
}
