// Imprints of curves, planes and bodies on a body, repair (mend, pierce), the non-uniform
// stretch, and body queries (laminar loops, face membership, wire containment, closest point
// of a wire). Each member is a thin layer over one kernel routine.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <vector>

namespace {
// Changes a body in place through kernel calls on its own tag, and answers queries about its open
// edges, faces and wires. New edges and faces are wrapped into the caller's lists, after which the
// kernel's arrays are freed. Return values differ between members: some give a count, others 1 or
// 0, so a 0 may mean a fault or simply nothing new.
constexpr double kImprintTolerance = 1e-7;

void deleteKernelList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// Does not free the array: the caller still holds it and must release it, whether or not a list
// was given.
void appendTags(gcEntityList_c* list, int n, const PK_ENTITY_t* tags) {
    if (list == nullptr) return;
    for (int i = 0; i < n; ++i) list->add(gc_wrap<gcTopEnt_w>(tags[i]));
}

// Skipping 0 lets applyNonUniformStretch delete its five transforms in one loop even when an early
// step failed and later tags were never set.
void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// 1 when the body's edges form one closed chain (or one ring edge).
int edgesFormClosedChain(int body) {
    // Example: edges (1,2), (2,3), (3,1) use each vertex twice, and the walk from 2 goes to 3 and
    // 1, counting 3 of 3 edges. Two separate triangles pass the vertex test too, but the walk
    // counts 3 of 6, so the answer is 0.
    std::vector<int> tags = gc_askTags(PK_BODY_ask_edges, body);
    if (tags.empty()) return 0;
    // The vertices of every edge, asked once.
    std::vector<std::pair<int, int>> ends;
    for (int e : tags) {
        PK_ENTITY_t v[2] = {0, 0};
        if (gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, v); }) != 0) return 0;
        if (v[0] == 0 && v[1] == 0) return tags.size() == 1 ? 1 : 0;  // a ring edge
        ends.emplace_back(v[0], v[1]);
    }
    // Each vertex of a closed chain is used by exactly two edge ends.
    std::vector<std::pair<int, int>> uses;
    for (const auto& end : ends)
        for (int vertex : {end.first, end.second}) {
            bool found = false;
            for (auto& u : uses)
                if (u.first == vertex) ++u.second, found = true;
            if (!found) uses.emplace_back(vertex, 1);
        }
    // With two uses per vertex the walk has at most one unused edge to go on by, so it may take
    // the first match it meets.
    for (auto& u : uses)
        if (u.second != 2) return 0;
    // and one chain: walk it from the first edge's second vertex.
    size_t walked = 1;
    int at = ends[0].second;
    std::vector<bool> used(ends.size(), false);
    used[0] = true;
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < ends.size(); ++i) {
            if (used[i] || (ends[i].first != at && ends[i].second != at)) continue;
            at = ends[i].first == at ? ends[i].second : ends[i].first;
            used[i] = true;
            ++walked;
            moved = true;
        }
    }
    return walked == ends.size() ? 1 : 0;
}
} // namespace

// Returns the number of new edges, and 0 for a fault as well. newEdges is nulled first, so it is
// null after every early return. The kernel array is freed here only when the caller wants no
// edges.
int gcBody_w::imprintCurves(int count, gcCurve_w** curves, mgUnitVector_c& direction, gcEdge_w*** newEdges) {
    if (newEdges != nullptr) *newEdges = nullptr;
    if (count <= 0 || curves == nullptr) return 0;
    std::vector<int> tags;
    for (int i = 0; i < count; ++i) tags.push_back(gc_tagOf(curves[i]));
    double dir[3] = {direction.x(), direction.y(), direction.z()};
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    if (gc_kernelCall([&] {
            return PK_BODY_imprint_curves_vector(tag(), count, tags.data(), kImprintTolerance, dir, &n, &edges);
        }) != 0)
        return 0;
    if (newEdges != nullptr)
        *newEdges = reinterpret_cast<gcEdge_w**>(gc_WidenTagArray(n, edges));
    else
        gc_MemoryFree(edges);
    return n;
}

// Imprints the curve over its whole interval and returns the edge count. After a failure
// newFaceCount keeps its old value, so set it beforehand.
int gcBody_w::imprintCurve(gcCurve_w* curve, gcEntityList_c* newEdges, int* newFaceCount, gcEntityList_c* newFaces) {
    PK_INTERVAL_t interval{};
    int curveTag = gc_tagOf(curve);
    if (gc_kernelCall([&] { return PK_CURVE_ask_interval(curveTag, &interval); }) != 0) return 0;
    int ne = 0, nf = 0;
    PK_ENTITY_t *edges = nullptr, *faces = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_imprint_curve(tag(), curveTag, interval, &ne, &edges, &nf, &faces); }) != 0)
        return 0;
    appendTags(newEdges, ne, edges);
    appendTags(newFaces, nf, faces);
    if (newFaceCount != nullptr) *newFaceCount = nf;
    gc_MemoryFree(edges);
    gc_MemoryFree(faces);
    return ne;
}

// Returns 1 when the kernel reports no fault, even if no edge was made; the number is in
// newEdgeCount, written only on success.
int gcBody_w::imprintPlane(gcPlane_w* plane, double tolerance, int* newEdgeCount, gcEntityList_c* newEdges) {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_imprint_plane(tag(), gc_tagOf(plane), tolerance, &n, &edges); }) != 0)
        return 0;
    if (newEdgeCount != nullptr) *newEdgeCount = n;
    appendTags(newEdges, n, edges);
    gc_MemoryFree(edges);
    return 1;
}

int gcBody_w::imprintAbody(gcBody_w* tool, int& count, gcEntityList_c& first, gcEntityList_c& second) {
    int target = tag(), toolTag = gc_tagOf(tool), nopts = 1, option = edsps::IMPRINT_OPT_FACES_OF_TARGET;
    int work3 = 0, work4 = 0, ifail = 0;
    gc_kernelCall([&] {
        IMPRNT(&target, &toolTag, &nopts, &option, first, second, &work3, &work4, &count, &ifail);
    });
    deleteKernelList(work3);
    deleteKernelList(work4);
    return ifail == 0 ? 1 : 0;
}

int gcBody_w::mend(int option) {
    int body = tag(), list = 0, n = 0, ifail = 0;
    gc_kernelCall([&] { MENDEN(&body, &option, &list, &n, &ifail); });
    deleteKernelList(list);
    return ifail == 0 ? 1 : 0;
}

// Stops at the first fault. Faces pierced before it stay pierced, so a return of 0 can leave the
// body partly changed.
int gcBody_w::removefaces(gcEntityList_c& faces) {
    const int n = faces.count();
    for (int i = 0; i < n; ++i) {
        int face = gc_tagOf(faces.getAt(i)), ifail = 0;
        gc_kernelCall([&] { PIERCE(&face, &ifail); });
        if (ifail != 0) return 0;
    }
    return 1;
}

// factors must hold four values, the diagonal of the stretch matrix. Example with an unrotated
// frame at x = 10 and factors 2, 1, 1, 1: world x = 13 is 3 in the frame, 6 when stretched and 16
// back in the world.
int gcBody_w::applyNonUniformStretch(mgXform_c const& frame, double* const factors, double tolerance) {
    if (factors == nullptr) return 0;
    int toWorld = 0, toFrame = 0, stretch = 0, first = 0, composite = 0;
    mgXform_c inverse = frame.inverse();
    int ok = gc_makeKernelXform(&frame, &toWorld) && gc_makeKernelXform(&inverse, &toFrame);
    double m[16] = {factors[0], 0, 0, 0, 0, factors[1], 0, 0, 0, 0, factors[2], 0, 0, 0, 0, factors[3]};
    // Each step needs the tags made before it, so the first failure skips all that follow except
    // the deletion.
    if (ok) ok = gc_kernelCall([&] { return PK_TRANSF_create(m, &stretch); }) == 0;
    // Into the frame, stretched there, and back out.
    if (ok) ok = gc_kernelCall([&] { return PK_TRANSF_transform(toFrame, stretch, &first); }) == 0;
    if (ok) ok = gc_kernelCall([&] { return PK_TRANSF_transform(first, toWorld, &composite); }) == 0;
    if (ok) ok = gc_kernelCall([&] { return PK_BODY_transform(tag(), composite, tolerance); }) == 0;
    for (int t : {toWorld, toFrame, stretch, first, composite}) deleteEntity(t);
    return ok ? 1 : 0;
}

// count reads 0 after a fault. The list for each loop is allocated here and handed to loops;
// nothing here deletes it, so that falls to the holder of loops.
void gcBody_w::findLaminaEdges(int* count, suPtrArray* loops) {
    if (count != nullptr) *count = 0;
    int n = 0;
    int* sizes = nullptr;
    PK_ENTITY_t** edges = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_find_laminar_edges(tag(), &n, &sizes, &edges); }) != 0) return;
    if (n > 0) {
        if (count != nullptr) *count = n;
        for (int i = 0; i < n; ++i) {
            if (loops != nullptr) {
                auto* list = new gcEntityList_c;
                appendTags(list, sizes[i], edges[i]);
                loops->Add(list);
            }
            gc_MemoryFree(edges[i]);
        }
    }
    gc_MemoryFree(sizes);
    gc_MemoryFree(edges);
}

// Returns 1 as soon as one of the faces belongs to this body, not when all do. count must not
// exceed the entries in items. Null and invalid entries are passed over before getBody is called.
int gcBody_w::isFaceInBody(int count, gcEntityArray_c& faces) const {
    if (faces.items == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        auto* face = reinterpret_cast<gcFace_w*>(faces.items[i]);
        if (face != nullptr && face->isValid() && face->getBody() == this) return 1;
    }
    return 0;
}

// Not symmetric: this wire is tested against the face of the other. Each body must be one closed
// chain. Though a query, it can attach surfaces to the faces of both bodies.
int gcBody_w::isInsideEwire(gcBody_w* other) {
    if (other == nullptr) return 0;
    int self = tag(), otherTag = gc_tagOf(other);
    if (!edgesFormClosedChain(self) || !edgesFormClosedChain(otherTag)) return 0;
    int type = 0, ifail = 0;
    for (int b : {self, otherTag}) {
        gc_kernelCall([&] { ENBYTY(&b, &type, &ifail); });
        if (ifail != 0) return 0;
    }
    // The face of each closed wire, given a surface when it has none.
    PK_ENTITY_t faces[2] = {0, 0};
    int bodies[2] = {self, otherTag};
    for (int k = 0; k < 2; ++k) {
        if (gc_kernelCall([&] { return PK_BODY_ask_first_face(bodies[k], &faces[k]); }) != 0 || faces[k] == 0)
            return 0;
        int surfType = 0, surf = 0, state = 0;
        gc_kernelCall([&] { CRFASU(&faces[k], &surfType, &surf, &state, &ifail); });
        if (ifail != 0 || state != edsps::FACE_SURFACE_OK) return 0;
    }
    // One point stands for the whole wire, and only a return of exactly 1 from isPointOn counts as
    // inside.
    mgPoint_c p = gc_wrap<gcFace_w>(faces[0])->anyPointOn();
    return gc_wrap<gcFace_w>(faces[1])->isPointOn(p) == 1 ? 1 : 0;
}

// Of the two parameters closestPointOn fills, the first is returned; param is written only on
// success.
int gcBody_w::closestPointOnWire(mgPoint_c& point, mgPoint_c* closest, double* param, gcTopEnt_w** nearest) {
    double params[2] = {0.0, 0.0}, distance = 0.0;
    if (!closestPointOn(point, closest, params, &distance, nearest)) return 0;
    if (param != nullptr) *param = params[0];
    return 1;
}
