// Probes of the extrusion: start edges, the start piece, the depth reached, the imprint loop
// next to a face and the loop sheet.
#include "features/gcExtrudeProbesInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/uoSelectType.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// One listed edge of the loop search: whether it is taken, and its vertices (0 for a ring).
struct loopEdge_s {
    int mark = 0;
    gcEdge_w* edge = nullptr;
    int vertex[2] = {0, 0};
};

// A vertex of 0 never matches, so ring edges and edges whose vertices could not be read stay
// unconnected. With (4, 7) and (7, 9) the shared 7 gives 1; with (0, 0) twice the answer is 0.
int sharesVertex(const loopEdge_s& a, const loopEdge_s& b) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (a.vertex[i] != 0 && a.vertex[i] == b.vertex[j]) return 1;
    return 0;
}

// The point lies on the plane through P0 with normal d, and the tangent there is
// perpendicular to d.
int endInProfilePlane(gcEdge_w* edge, const mgPoint_c& end, const mgPoint_c& P0,
                      const mgUnitVector_c& d, int testPoint) {
    mgUnitVector_c tangent;
    if (!edge->dirAtEndPt(end, &tangent, 1)) return 0;
    // As d has unit length, the dot product is the signed distance of the end from the plane.
    if (testPoint && std::fabs((end - P0) % d) > 1e-8) return 0;
    return std::fabs(tangent % d) <= 1e-8 ? 1 : 0;
}

} // namespace

int gc_collectEdgeLoop(gcFace_w* face, gcEntityList_c* edges, gcEntityList_c* loop, gcEntityList_c* rest) {
    // A null list counts as empty.
    const int n = edges != nullptr ? edges->count() : 0;
    if (n == 0 || face == nullptr) return 0;
    gcSurface_w* surface = face->getSurface();

    std::vector<loopEdge_s> records(n);
    int seed = -1;
    for (int i = 0; i < n; ++i) {
        loopEdge_s& r = records[i];
        r.edge = static_cast<gcEdge_w*>(edges->getAt(i));
        PK_ENTITY_t vertices[2] = {0, 0};
        // When the kernel refuses the query the vertices stay 0, and such an edge can only enter
        // the loop by lying next to the surface itself.
        if (gc_kernelCall([&] { return PK_EDGE_ask_vertices(r.edge->tag(), vertices); }) == 0) {
            r.vertex[0] = vertices[0];
            r.vertex[1] = vertices[1];
        }
        // Every edge next to the surface is marked here, but a later one overwrites seed, so the
        // flood starts from the last of them only.
        if (surface != nullptr && r.edge->isNextToSurface(surface)) {
            r.mark = 1;
            seed = i;
        }
    }
    // This exit comes before the first add, which keeps both output lists untouched on failure.
    if (seed < 0) return 0;

    // Flood through shared vertices from the seed; edges marked as next to the surface are
    // not flooded from (they are in the loop already).
    std::vector<int> pending(1, seed);
    // An edge is marked as it is pushed, so none is pushed twice and the flood ends. From a seed
    // with vertices (1, 2), an edge (2, 3) is reached first and (3, 4) through it, while (8, 9)
    // stays unmarked.
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        for (int j = 0; j < n; ++j) {
            if (records[j].mark || !sharesVertex(records[current], records[j])) continue;
            records[j].mark = 1;
            pending.push_back(j);
        }
    }

    for (const loopEdge_s& r : records) {
        if (r.mark)
            loop->add(r.edge);
        else if (rest != nullptr)
            rest->add(r.edge);
    }
    return 1;
}

int gc_isStartEdge(gcEdge_w* edge, const mgPoint_c& P0, const mgUnitVector_c& d) {
    if (edge == nullptr) return 0;
    mgPoint_c start, end;
    const int vertices = edge->getEndPts(&start, &end);
    if (vertices < 0) return 0;
    if (!endInProfilePlane(edge, start, P0, d, 1)) return 0;
    // The start point was already held to the plane above. An edge with no vertices skips the
    // distance test here, but its tangent is still checked.
    return endInProfilePlane(edge, end, P0, d, vertices != 0);
}

gcEdge_w* gc_findStartEdge(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d) {
    for (gcEdge_w* e = body->getFirstEdge(); e != nullptr; e = e->getNextInBody())
        if (gc_isStartEdge(e, P0, d)) return e;
    return nullptr;
}

// The result serves as a marker: looked up before a cut, it leads afterwards to the piece that
// holds the start. A body that is neither solid nor sheet gives null.
gcTopEnt_w* gc_startKeep(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d) {
    mgPoint_c point = P0;
    mgUnitVector_c dir = d;
    if (body->isSolid()) return body->getPlanarFace(&point, &dir);
    if (body->isSheet()) return gc_findStartEdge(body, P0, d);
    return nullptr;
}

gcBody_w* gc_pickStartPiece(gcEntityList_c* pieces, const mgPoint_c& P0, const mgUnitVector_c& d) {
    if (pieces == nullptr) return nullptr;
    mgPoint_c point = P0;
    mgUnitVector_c dir = d;
    gcBody_w* kept = nullptr;
    for (int i = 0; i < pieces->count() && kept == nullptr; ++i) {
        gcBody_w* piece = static_cast<gcBody_w*>(pieces->getAt(i));
        if (piece != nullptr && piece->getPlanarFace(&point, &dir) != nullptr) kept = piece;
    }
    // With kept still null nothing is spared, so a caller must not use the pieces after a null
    // result.
    pieces->deleteIfNotEqual(kept);
    return kept;
}

int gc_measureExtrudeDepth(gcBody_w* body, const mgPoint_c& P0, const mgUnitVector_c& d, double* depth) {
    if (body == nullptr || depth == nullptr) return 0;
    mgPoint_c point = P0;
    mgUnitVector_c dir = d;
    gcEntityList_c hits;
    double* distances = nullptr;
    const int n = body->getRayHits(&point, &dir, 1e-7, uo_GenSelEDGES, &hits, distances, nullptr);
    int found = 0;
    double largest = 0.0;
    for (int i = 0; i < n && distances != nullptr; ++i) {
        // The first hit is taken whatever its value, so the initial 0.0 is no lower limit: 2, 5, 3
        // give 5, and -3, -1 give -1.
        if (!found || distances[i] > largest) largest = distances[i];
        found = 1;
    }
    // The distance array belongs to this function after the call and is released on both outcomes.
    delete[] distances;
    if (!found) return 0;
    *depth = largest;
    return 1;
}

gcLoopSheet_s::~gcLoopSheet_s() {
    if (sheet != nullptr) sheet->destroy(0);
}

// Clearing the member keeps the destructor from destroying a sheet the caller now owns.
gcBody_w* gcLoopSheet_s::releaseSheet() {
    gcBody_w* out = sheet;
    sheet = nullptr;
    return out;
}

// Pass a fresh record: the lists are added to and an earlier sheet pointer is overwritten without
// being destroyed. The stage is set ahead of each step, so an early return leaves the name of the
// step that failed.
gcBody_w* gc_makeLoopSheet(gcFace_w* endFace, gcBody_w* swept, gcLoopSheet_s* out) {
    if (out == nullptr) return nullptr;
    out->stage = gcLoopSheet_s::noImprint;
    if (endFace == nullptr || swept == nullptr) return nullptr;

    int target = endFace->tag(), tool = swept->tag(), nopts = 1;
    int opts[1] = {edsps::IMPRINT_OPT_FACE_TARGET};
    int count = 0, fault = 0;
    gc_kernelCall([&] {
        IMPRNT(&target, &tool, &nopts, opts, out->imprint[0], out->imprint[1], out->imprint[2],
               out->imprint[3], &count, &fault);
    });
    // Copied before the test, so the caller can tell a fault from an imprint that made nothing.
    out->count = count;
    out->fault = fault;
    if (fault != 0 || count == 0) return nullptr;

    out->stage = gcLoopSheet_s::noLoop;
    if (!gc_collectEdgeLoop(endFace, &out->imprint[0], &out->loop, nullptr)) return nullptr;

    out->stage = gcLoopSheet_s::noFaces;
    for (int i = 0; i < out->loop.count(); ++i) {
        gcFace_w* two[2] = {nullptr, nullptr};
        int n = 0;
        // Neighbouring loop edges often share a face; addUnique keeps it from being copied into
        // the sheet twice.
        static_cast<gcEdge_w*>(out->loop.getAt(i))->getTwoAdjacentFaces(two, &n);
        for (int k = 0; k < n && k < 2; ++k)
            if (two[k] != nullptr) out->faces.addUnique(two[k]);
    }
    const int nfaces = out->faces.count();
    if (nfaces == 0) return nullptr;

    out->stage = gcLoopSheet_s::noSheet;
    std::vector<gcFace_w*> faces(nfaces);
    for (int i = 0; i < nfaces; ++i) faces[i] = static_cast<gcFace_w*>(out->faces.getAt(i));
    out->sheet = gcSheet_w::makeFromFaces(faces.data(), nfaces, 1);
    if (out->sheet == nullptr) return nullptr;
    out->stage = gcLoopSheet_s::made;
    return out->sheet;
}
