/*
 * Moves from a kernel edge to its vertices, fins, faces and body, and reads or changes its
 * tolerance, box and length. A wrapper pointer is the kernel tag itself, so pointers can be
 * compared to tell whether two entities are the same. Kernel arrays are either taken into vectors
 * for local use, or widened to pointer size and handed to the caller to free. The two-face query
 * also feeds the common-face search and the tolerance. Failures mostly come back as null or 0,
 * though getCoEdges and setTol report them through a count of 0.
 */
#include "brep/gcEdge.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKeeper.h"
#include "mathgeom/mgXform.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <vector>

namespace {
constexpr double kTolerantAbove = 1e-8;

std::vector<int> finsOfEdge(int edge) { return gc_askTags(PK_EDGE_ask_fins, edge); }

std::vector<int> facesOfEdge(int edge) { return gc_askTags(PK_EDGE_ask_faces, edge); }

// Goes through the loop because a fin knows its loop and the loop its face; a fault on either step
// gives 0.
int faceOfFin(int fin) {
    PK_ENTITY_t loop = 0, face = 0;
    if (gc_kernelCall([&] { return PK_FIN_ask_loop(fin, &loop); }) != 0 || loop == 0) return 0;
    if (gc_kernelCall([&] { return PK_LOOP_ask_face(loop, &face); }) != 0) return 0;
    return face;
}

// The entity's own kernel tolerance; 0 when the kernel gives none.
double kernelTolerance(int entity) {
    double tol = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { OUTLEN(&entity, &tol, &ifail); });
    return ifail == 0 ? tol : 0.0;
}
} // namespace

gcVertex_w* gcEdge_w::startVertex() const {
    PK_ENTITY_t v[2] = {0, 0};
    if (gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); }) != 0) return nullptr;
    return gc_wrap<gcVertex_w>(v[0]);
}

gcVertex_w* gcEdge_w::endVertex() const {
    PK_ENTITY_t v[2] = {0, 0};
    if (gc_kernelCall([&] { return PK_EDGE_ask_vertices(tag(), v); }) != 0) return nullptr;
    return gc_wrap<gcVertex_w>(v[1]);
}

gcBody_w* gcEdge_w::getBody() const {
    PK_ENTITY_t body = 0;
    gc_kernelCall([&] { return PK_EDGE_ask_body(tag(), &body); });
    return gc_wrap<gcBody_w>(body);
}

gcEdge_w* gcEdge_w::getNextInBody() const {
    PK_ENTITY_t next = 0;
    gc_kernelCall([&] { return PK_EDGE_ask_next_in_body(tag(), &next); });
    return gc_wrap<gcEdge_w>(next);
}

// This is no full walk round the vertex. With edges A, B and C listed there, A gives B, while B
// and C both give A.
gcEdge_w* gcEdge_w::getNextToVertex(gcVertex_w* vertex, gcVertex_w** far) const {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    int v = gc_tagOf(vertex);
    if (gc_kernelCall([&] { return PK_VERTEX_ask_oriented_edges(v, &n, &edges, nullptr); }) != 0)
        return nullptr;
    std::vector<int> atVertex = gc_takeTags(n, edges);
    if (atVertex.size() < 2) return nullptr;
    // The first listed edge that is not this one; the size test above guarantees that index 1
    // exists.
    int result = atVertex[0] == tag() ? atVertex[1] : atVertex[0];
    if (far) {
        PK_ENTITY_t ends[2] = {0, 0};
        gc_kernelCall([&] { return PK_EDGE_ask_vertices(result, ends); });
        *far = gc_wrap<gcVertex_w>(ends[0] == v ? ends[1] : ends[0]);
    }
    return gc_wrap<gcEdge_w>(result);
}

void gcEdge_w::destroy() {
    if (isNull()) return;
    // The body must be found before anything is deleted. Afterwards this wrapper and those of the
    // body's other entities hold dead tags.
    gcBody_w* body = getBody();
    // Through the body wrapper, so the body's identity references and tessellation go too.
    if (body) body->destroy(0);
}

int gcEdge_w::getCoEdges(int* count, gcCoEdge_w*** coedges) const {
    int n = 0;
    PK_ENTITY_t* fins = nullptr;
    // A fault is turned into an empty list, so callers must look at the count, as the result is 1
    // either way. Tags are ints, so the array has to be widened before it can be read as pointers;
    // when no array is wanted it is freed here.
    if (gc_kernelCall([&] { return PK_EDGE_ask_fins(tag(), &n, &fins); }) != 0) {
        n = 0;
        fins = nullptr;
    }
    if (count) *count = n;
    if (coedges)
        *coedges = reinterpret_cast<gcCoEdge_w**>(gc_WidenTagArray(n, fins));
    else
        gc_MemoryFree(fins);
    return 1;
}

gcCoEdge_w* gcEdge_w::getCoEdgeOnFace(const gcFace_w* face) const {
    int wanted = gc_tagOf(face);
    for (int fin : finsOfEdge(tag()))
        if (faceOfFin(fin) == wanted) return gc_wrap<gcCoEdge_w>(fin);
    return nullptr;
}

gcCoEdge_w* gcEdge_w::coEdge() const {
    PK_ENTITY_t first = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_first_fin(tag(), &first); }) != 0 || first == 0)
        return nullptr;
    PK_EDGE_type_t type{};
    int fault = gc_kernelCall([&] { return PK_EDGE_ask_type(tag(), &type); });
    gcCoEdge_w* fin = gc_wrap<gcCoEdge_w>(first);
    // A tolerant edge gives its first fin whatever its direction. On other edges a negative first
    // fin is passed over for its partner, which is null when the edge has no second fin.
    if ((fault == 0 && type.precision == edsps::EDGE_TYPE_TOLERANT) || fin->sameDirectionAsEdge()) return fin;
    return fin->partner();
}

// The first fin found in the face decides, so an edge that the face uses twice gets the direction
// of just one of its uses.
int gcEdge_w::dirInFace(gcFace_w* face) const {
    int wanted = gc_tagOf(face);
    for (int fin : finsOfEdge(tag())) {
        if (faceOfFin(fin) != wanted) continue;
        PK_LOGICAL_t positive = 0;
        gc_kernelCall([&] { return PK_FIN_is_positive(fin, &positive); });
        return positive ? 1 : 0;
    }
    return 1;
}

int gcEdge_w::getFaces(gcEntityArray_c* holder) const {
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    // On a fault the holder keeps its earlier contents and the result is 0. Without a holder the
    // call merely counts.
    if (gc_kernelCall([&] { return PK_EDGE_ask_faces(tag(), &n, &faces); }) != 0) return 0;
    if (!holder) {
        gc_MemoryFree(faces);
        return n;
    }
    // A holder that is filled again gives back what it held, so nothing leaks.
    if (holder->items) gc_MemoryFree(holder->items);
    holder->items = reinterpret_cast<gcTopEnt_w**>(gc_WidenTagArray(n, faces));
    return n;
}

// Three faces fill both slots and give a count of 3, so callers must limit their loops to 2. Slots
// beyond the count are not written; callers set them to null beforehand.
void gcEdge_w::getTwoAdjacentFaces(gcFace_w** const slots, int* count) const {
    std::vector<int> faces = facesOfEdge(tag());
    int n = static_cast<int>(faces.size());
    if (slots)
        for (int i = 0; i < std::min(n, 2); ++i) slots[i] = gc_wrap<gcFace_w>(faces[i]);
    if (count) *count = n;
}

gcFace_w* gcEdge_w::getOtherFace(const gcFace_w* face) const {
    std::vector<int> faces = facesOfEdge(tag());
    int given = gc_tagOf(face);
    if (faces.size() != 2 || given == 0) return nullptr;
    if (faces[0] == given) return gc_wrap<gcFace_w>(faces[1]);
    if (faces[1] == given) return gc_wrap<gcFace_w>(faces[0]);
    return nullptr;
}

int gcEdge_w::getOneCommonFace(gcEdge_w* a, gcEdge_w* b, gcFace_w** common) {
    gcFace_w* facesA[2] = {nullptr, nullptr};
    gcFace_w* facesB[2] = {nullptr, nullptr};
    int nA = 0, nB = 0;
    a->getTwoAdjacentFaces(facesA, &nA);
    b->getTwoAdjacentFaces(facesB, &nB);
    // Faces past the second on either edge are not compared. The first match in the order of a's
    // faces wins, and common is written only then.
    for (int i = 0; i < std::min(nA, 2); ++i)
        for (int j = 0; j < std::min(nB, 2); ++j)
            if (facesA[i] == facesB[j]) {
                if (common) *common = facesA[i];
                return 1;
            }
    return 0;
}

int gcEdge_w::getRightAndLeftFace(gcFace_w** right, gcFace_w** left) const {
    gcEntityList_c lists, plain;
    int edge = tag(), leftFace = 0, rightFace = 0, blendType = 0, ifail = 0;
    double radii[2] = {0.0, 0.0};
    gc_kernelCall(
        [&] { BLEENQ(&edge, &leftFace, &rightFace, &blendType, radii, lists, plain, &ifail); });
    // Only the two face tags are wanted from this enquiry. Both lists are emptied before the fault
    // is tested, so the failing path clears them too.
    lists.deleteListsInEntityList();
    plain.deleteAll();
    if (ifail != 0) return 0;
    if (right) *right = gc_wrap<gcFace_w>(rightFace);
    if (left) *left = gc_wrap<gcFace_w>(leftFace);
    return 1;
}

int gcEdge_w::getTol(double* tol) const {
    // A tolerance the kernel cannot give counts as 0 and so never raises the maximum. An edge at 0
    // between faces at 1e-6 and 0 yields 1e-6 and the result 1; exactly 1e-8 still yields 0.
    double largest = kernelTolerance(tag());
    gcFace_w* faces[2] = {nullptr, nullptr};
    int n = 0;
    getTwoAdjacentFaces(faces, &n);
    for (int i = 0; i < std::min(n, 2); ++i)
        largest = std::max(largest, kernelTolerance(gc_tagOf(faces[i])));
    if (tol) *tol = largest;
    return largest > kTolerantAbove ? 1 : 0;
}

int gcEdge_w::setAccurate() {
    int result = 0;
    int fault = gc_kernelCall([&] { return PK_EDGE_reset_precision(tag(), &result); });
    // A call without a fault is not enough: the kernel must also report that the edge became
    // exact.
    return (fault == 0 && result == edsps::TOLERANCE_EXACT) ? 1 : 0;
}

// The array of reported edges reaches the caller only when both count and edges are given, and the
// caller then owns it. Otherwise it is freed here. The result is 1 even when the kernel refuses
// the tolerance, with a count of 0.
int gcEdge_w::setTol(double tol, int* count, gcEdge_w*** edges) {
    int n = 0;
    PK_ENTITY_t* reported = nullptr;
    if (gc_kernelCall([&] { return PK_EDGE_set_precision(tag(), tol, &n, &reported); }) != 0) {
        n = 0;
        reported = nullptr;
    }
    if (count) {
        *count = n;
        if (edges) {
            *edges = reinterpret_cast<gcEdge_w**>(gc_WidenTagArray(n, reported));
            return 1;
        }
    }
    gc_MemoryFree(reported);
    return 1;
}

int gcEdge_w::getBBox(mgBBox_c* box) const {
    double corners[6] = {};
    int edge = tag(), ifail = 0;
    gc_kernelCall([&] { ENBXEN(&edge, corners, &ifail); });
    if (ifail != 0) return 0;
    if (box) box->set(corners);
    return 1;
}

// For an edge the amount measured by the mass properties is its length; the centre and other
// outputs are not requested.
int gcEdge_w::getLength(double* length, double accuracy, int* fault) const {
    return calcMprop(length, accuracy, nullptr, nullptr, nullptr, nullptr, fault);
}

int vo_edgeOnlyOnce(gcCoEdge_w* fin, void*, void*, int) {
    PK_ENTITY_t edge = 0, first = 0;
    int f = gc_tagOf(fin);
    if (gc_kernelCall([&] { return PK_FIN_ask_edge(f, &edge); }) != 0 || edge == 0) return 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_first_fin(edge, &first); }) != 0) return 0;
    // Of an edge's fins 31 and 32, with 31 first, only 31 is accepted. The walk must therefore
    // include the loop holding the first fin, or the edge is passed over.
    return first == f ? 1 : 0;
}
