/*
 * Answers questions about one kernel loop: its owners and neighbours, its fins, edges and
 * vertices, its length and its kind. The methods start from the wrapper's own tag and ask the
 * kernel afresh, so nothing is cached between calls. Single entities come through askLoop and are
 * wrapped, while fin and vertex arrays come through wideArray, which turns tags into wrapper
 * pointers. Edges have no enquiry of their own here: getEdges and getPerimeter walk the fins and
 * take the edge of each.
 */
#include "brep/gcLoop.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "brep/gcKernelTags.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <vector>

namespace {
// Start value of the search in getMinTolVertex, which hands it back through tol, with a null
// vertex, when no vertex has a smaller tolerance.
constexpr double kNoTolerance = 1e100;
constexpr double kDefaultAccuracy = -1.0; // the mass properties' own default applies

int askLoop(PK_ERROR_code_t (*ask)(PK_ENTITY_t, PK_ENTITY_t*), int loop) {
    PK_ENTITY_t out = 0;
    if (gc_kernelCall([&] { return ask(loop, &out); }) != 0) return 0;
    return out;
}

// The loop's fins in loop order (the kernel array is freed).
std::vector<int> finsOfLoop(int loop) { return gc_askTags(PK_LOOP_ask_fins, loop); }

int kernelLoopType(int loop) {
    int type = 0, ifail = 0;
    gc_kernelCall([&] { ENLOTY(&loop, &type, &ifail); });
    return ifail == 0 ? type : 0;
}

// Asks a kernel tag array and hands it on widened to wrapper pointers (or frees it).
template <class W>
int wideArray(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int entity, W*** out) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return ask(entity, &n, &tags); }) != 0) {
        if (out) *out = nullptr;
        return 0;
    }
    // Tags are ints and wrapper pointers can be wider, so the array itself cannot just be cast.
    // Without an out pointer nobody else holds the tags, so they are freed here.
    if (out)
        *out = reinterpret_cast<W**>(gc_WidenTagArray(n, tags));
    else
        gc_MemoryFree(tags);
    return n;
}
} // namespace

gcFace_w* gcLoop_w::face() const { return gc_wrap<gcFace_w>(askLoop(PK_LOOP_ask_face, tag())); }

gcBody_w* gcLoop_w::getBody() const { return gc_wrap<gcBody_w>(askLoop(PK_LOOP_ask_body, tag())); }

gcCoEdge_w* gcLoop_w::getFirstCoEdge() const {
    return gc_wrap<gcCoEdge_w>(askLoop(PK_LOOP_ask_first_fin, tag()));
}

gcLoop_w* gcLoop_w::getNextInFace() {
    return gc_wrap<gcLoop_w>(askLoop(PK_LOOP_ask_next_in_face, tag()));
}

int gcLoop_w::getCoEdges(gcCoEdge_w*** coedges) const {
    return wideArray(PK_LOOP_ask_fins, tag(), coedges);
}

int gcLoop_w::getCoEdges(int* count, gcCoEdge_w*** coedges) const {
    int n = wideArray(PK_LOOP_ask_fins, tag(), coedges);
    if (count) *count = n;
    return 1;
}

// One entry per fin, not per distinct edge: an edge that the loop runs along twice, such as a
// seam, appears twice, and the entries match those of getCoEdges index by index.
int gcLoop_w::getEdges(gcEdge_w*** edges) const {
    std::vector<int> fins = finsOfLoop(tag());
    int n = static_cast<int>(fins.size());
    if (n <= 0 || !edges) return n;
    void* block = nullptr;
    int bytes = n * static_cast<int>(sizeof(gcEdge_w*));
    // The block comes from the kernel's allocator so that the caller frees it in the same way as
    // the arrays of getCoEdges and getVertices.
    if (gc_kernelCall([&] { return PK_MEMORY_alloc(bytes, &block); }) != 0 || !block) {
        *edges = nullptr;
        return 0;
    }
    gcEdge_w** out = static_cast<gcEdge_w**>(block);
    for (int i = 0; i < n; ++i) out[i] = gc_wrap<gcCoEdge_w>(fins[i])->edge();
    *edges = out;
    return n;
}

int gcLoop_w::getEdges(int* count, gcEdge_w*** edges) const {
    int n = getEdges(edges);
    if (count) *count = n;
    return 1;
}

// Sums over fins, so a seam of length 5 with both fins in the loop adds 10. A fin without an edge,
// or an edge whose length cannot be had, adds nothing.
double gcLoop_w::getPerimeter() const {
    double perimeter = 0.0;
    for (int fin : finsOfLoop(tag())) {
        gcEdge_w* e = gc_wrap<gcCoEdge_w>(fin)->edge();
        double length = 0.0;
        if (e && e->getLength(&length, kDefaultAccuracy, nullptr)) perimeter += length;
    }
    return perimeter;
}

int gcLoop_w::isPeripheral() const { return kernelLoopType(tag()) == edsps::LOOP_TYPE_OUTER ? 1 : 0; }

int gcLoop_w::isHole() const { return kernelLoopType(tag()) == edsps::LOOP_TYPE_HOLE ? 1 : 0; }

// Wider than isPeripheral: a loop that is neither outer nor hole gives 1 here and 0 in both other
// tests.
int gcLoop_w::isNotHole() const { return kernelLoopType(tag()) != edsps::LOOP_TYPE_HOLE ? 1 : 0; }

int gcLoop_w::getVertices(gcVertex_w*** vertices) const {
    return wideArray(PK_LOOP_ask_vertices, tag(), vertices);
}

gcVertex_w* gcLoop_w::getMinTolVertex(double* tol) const {
    gcVertex_w** vertices = nullptr;
    int n = getVertices(&vertices);
    gcArrayKeeper_c keeper(vertices);
    double best = kNoTolerance;
    gcVertex_w* kept = nullptr;
    for (int i = 0; i < n; ++i) {
        // Reset for each vertex, so that one whose getTol writes nothing cannot win with its
        // predecessor's value.
        double t = kNoTolerance;
        vertices[i]->getTol(&t);
        if (t < best) {
            best = t;
            kept = vertices[i];
        }
    }
    if (tol) *tol = best;
    return kept;
}
