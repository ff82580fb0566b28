/*
 * Turns the weld faces of two placed parts into wires from which a bead can be lofted. Contact or
 * clash between the parts is tested first; then the outline of each part's weld faces is split
 * into end edges and long edges, which are ordered into chains and copied into placed wire bodies.
 * The corner points found on the way feed the section makers, end sections before inner ones,
 * because the inner ones are compared with them. Wires are owned bodies throughout: they pass from
 * the chain holder to the side data and on to the output slots, and a failure destroys them
 * wherever they are.
 */
#include "features/gcWeldBlendData.h"
#include "features/gcWeldSections.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcWireBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "zepmfcu/suContainers.h"
#include "edsps/pk.h"
#include <algorithm>
#include <vector>

namespace {

// The code after the count check relies on this being two: the chain that was not picked is found
// as 1 minus the picked index.
constexpr int kExpectedChains = 2;

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

std::vector<gcEdge_w*> faceEdges(gcFace_w* face) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    // The edges are copied out while keeper still holds the array; a null array or a zero count
    // gives an empty range.
    return std::vector<gcEdge_w*>(edges, edges + (edges != nullptr && n > 0 ? n : 0));
}

// Null entries are dropped and the order is kept, so later code may dereference each face,
// including front().
std::vector<gcFace_w*> facesIn(const suPtrArray& set) {
    std::vector<gcFace_w*> faces;
    for (INT_PTR i = 0; i < set.GetSize(); ++i)
        if (set.GetAt(i) != nullptr) faces.push_back(static_cast<gcFace_w*>(set.GetAt(i)));
    return faces;
}

bool contains(const std::vector<gcEdge_w*>& edges, const gcEdge_w* e) {
    return std::find(edges.begin(), edges.end(), e) != edges.end();
}

// Nulls are expected here, since Chains::take leaves one behind for each wire handed on.
void destroyAll(std::vector<gcBody_w*>& bodies) {
    for (gcBody_w* b : bodies)
        if (b != nullptr) b->destroy();
    bodies.clear();
}

// The copy of the edge moved by the placement, in a body of its own; its ends into s and e.
gcEdge_w* placedCopy(gcEdge_w* edge, const mgXform_c& placement, mgPoint_c* s, mgPoint_c* e) {
    // The copy is moved in place of the edge, so the part itself stays where it is.
    gcEdge_w* copy = edge->makeCopy();
    if (copy == nullptr) return nullptr;
    // An edge that does not report two end points is given up here, and the caller then treats it
    // as not touching.
    if (!copy->getBody()->applyXform(placement) || copy->getEndPts(s, e) != 2) {
        copy->getBody()->destroy();
        return nullptr;
    }
    return copy;
}

// Whether the placed edges coincide along a stretch: their intersections run from the start of a
// coincident stretch to its end.
bool coincideAlongStretch(gcEdge_w* e1, const mgXform_c& x1, gcEdge_w* e2, const mgXform_c& x2) {
    mgPoint_c s1, t1, s2, t2;
    gcEdge_w* c1 = placedCopy(e1, x1, &s1, &t1);
    gcEdge_w* c2 = c1 != nullptr ? placedCopy(e2, x2, &s2, &t2) : nullptr;
    bool touch = false;
    if (c2 != nullptr) {
        // The intersector takes each edge's bounds as coordinate triples, start point first.
        double b1[2][3] = {{s1.x, s1.y, s1.z}, {t1.x, t1.y, t1.z}};
        double b2[2][3] = {{s2.x, s2.y, s2.z}, {t2.x, t2.y, t2.z}};
        suDynamicArray<mgPoint_c> points;
        gcIntList_c kinds;
        if (gcEdge_w::edgeXedge(c1, b1, c2, b2, points, 1, &kinds) && kinds.count() > 0) {
            // The kinds must open with 1 and close with -1, or the reverse. Kinds {1, -1} count as
            // a touch; a single entry never does, since first and last are then the same value.
            const int first = kinds.getAt(0), last = kinds.getAt(kinds.count() - 1);
            touch = (first == 1 && last == -1) || (first == -1 && last == 1);
        }
    }
    // Both copies go on every path, also when the second could not be made or the intersection
    // failed.
    if (c1 != nullptr) c1->getBody()->destroy();
    if (c2 != nullptr) c2->getBody()->destroy();
    return touch;
}

// The edges of weld faces of part 1 and part 2 that touch, pair by pair.
bool findContacts(const std::vector<gcFace_w*>& W1, const std::vector<gcFace_w*>& W2, int sameEdge,
                  const mgXform_c& x1, const mgXform_c& x2, std::vector<gcEdge_w*>& C1, std::vector<gcEdge_w*>& C2) {
    // C1 and C2 grow in step, one entry per touching pair, so an edge that touches two others is
    // listed twice. That does no harm, as the lists are only asked whether they contain an edge.
    for (gcFace_w* f1 : W1)
        for (gcEdge_w* e1 : faceEdges(f1))
            for (gcFace_w* f2 : W2)
                for (gcEdge_w* e2 : faceEdges(f2)) {
                    // With sameEdge the pointers decide and the placements play no part; otherwise
                    // each pair costs two temporary bodies and an intersection.
                    const bool touch = sameEdge ? e1 == e2 : coincideAlongStretch(e1, x1, e2, x2);
                    if (!touch) continue;
                    C1.push_back(e1);
                    C2.push_back(e2);
                }
    return !C1.empty();
}

// Whether the placed bodies of the first weld faces clash at a weld face.
bool clashAtWeldFace(const std::vector<gcFace_w*>& W1, const std::vector<gcFace_w*>& W2, const mgXform_c& x1,
                     const mgXform_c& x2) {
    if (W1.empty() || W2.empty()) return false;
    int t1 = 0, t2 = 0;
    // If only the second transform fails, the first already has a kernel tag that must be deleted
    // before leaving.
    if (!gc_makeKernelXform(&x1, &t1) || !gc_makeKernelXform(&x2, &t2)) {
        if (t1 != 0) gc_kernelCall([&] { return PK_ENTITY_delete(1, &t1); });
        return false;
    }
    const PK_ENTITY_t target = W1.front()->getBody()->tag(), tool = W2.front()->getBody()->tag();
    PK_TOPOL_clash_o_t options{};
    options.o_t_version = 1;
    // The records have to name the clashing topology, because their tags are matched against the
    // weld faces below.
    options.want_topols = 1;
    options.want_touching = 1;
    PK_TOPOL_clash_t* records = nullptr;
    int n = 0;
    const int fault =
        gc_kernelCall([&] { return PK_TOPOL_clash(1, &target, &t1, 1, &tool, &t2, &options, &n, &records); });
    gc_kernelCall([&] { return PK_ENTITY_delete(1, &t1); });
    gc_kernelCall([&] { return PK_ENTITY_delete(1, &t2); });
    bool clash = false;
    // Records are read only after a call without fault. A clash elsewhere on the bodies does not
    // count: the target must be a weld face of part 1 or the tool one of part 2, and either is
    // enough.
    for (int i = 0; fault == 0 && i < n && records != nullptr; ++i) {
        const auto isIn = [](const std::vector<gcFace_w*>& W, int tag) {
            return std::any_of(W.begin(), W.end(), [&](gcFace_w* f) { return f->tag() == tag; });
        };
        if (isIn(W1, records[i].target) || isIn(W2, records[i].tool)) clash = true;
    }
    gc_MemoryFree(records);
    return clash;
}

// The coedge of the edge on a face of F, else its partner.
gcCoEdge_w* coedgeOnFaces(gcEdge_w* edge, const std::vector<gcFace_w*>& F) {
    // Start and end vertices follow the coedge's sense, so taking the coedge on the weld-face side
    // makes neighbouring edges of a chain run the same way. For an outline edge of F whose first
    // coedge lies on another face, the partner is the one on F.
    gcCoEdge_w* coedge = edge->coEdge();
    if (coedge == nullptr) return nullptr;
    gcLoop_w* loop = coedge->loop();
    gcFace_w* face = loop != nullptr ? loop->face() : nullptr;
    if (std::find(F.begin(), F.end(), face) != F.end()) return coedge;
    gcCoEdge_w* partner = coedge->partner();
    return partner != nullptr ? partner : coedge;
}

// Removes from the pool every edge at the vertex; the last one removed other than e.
gcEdge_w* clearAt(gcVertex_w* vertex, gcEdge_w* e, std::vector<gcEdge_w*>& pool) {
    gcEntityList_c atVertex;
    vertex->getEdges(&atVertex);
    gcEdge_w* next = nullptr;
    // The edge e is erased as well, though it is not returned; this is what makes the pool shrink
    // with each chain. Where several other edges meet at the vertex they all leave the pool, and
    // only the last is followed.
    for (int i = 0; i < atVertex.count(); ++i) {
        auto* other = static_cast<gcEdge_w*>(atVertex.getAt(i));
        auto it = std::find(pool.begin(), pool.end(), other);
        if (it == pool.end()) continue;
        pool.erase(it);
        if (other != e) next = other;
    }
    return next;
}

// One chain grown from e: the chain before its start vertex, e, then the chain after its end
// vertex, the pool losing every edge met at those vertices. Kept on an explicit stack, so a
// long chain cannot exhaust the call stack.
void gc_WeldCollectChain(gcEdge_w* first, const std::vector<gcFace_w*>& F, std::vector<gcEdge_w*>& chain,
                         std::vector<gcEdge_w*>& pool) {
    struct Frame {
        gcEdge_w* edge;
        int stage;
        gcVertex_w* end;
    };
    // Stage 0 looks before the edge, stage 1 adds it and looks after it, stage 2 drops the frame.
    // For connected edges a, b, c started at b, a is stacked first and added, then b, then c. A
    // ring a, b, c, d started at a walks back through d and c to b and comes out as b, c, d, a.
    std::vector<Frame> stack{{first, 0, nullptr}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.stage == 0) {
            gcCoEdge_w* coedge = coedgeOnFaces(f.edge, F);
            gcVertex_w* s = coedge != nullptr ? coedge->startVertex() : nullptr;
            gcVertex_w* t = coedge != nullptr ? coedge->endVertex() : nullptr;
            // No vertex will clear such an edge from the pool, so it is erased by hand; left
            // there, the caller's loop over the pool would not end.
            if (s == nullptr || t == nullptr) {
                auto it = std::find(pool.begin(), pool.end(), f.edge);
                if (it != pool.end()) pool.erase(it);
                chain.push_back(f.edge);
                stack.pop_back();
                continue;
            }
            // Stage and end are set before the push, which may move the stack's storage and leave
            // f dangling.
            f.stage = 1;
            f.end = t;
            if (gcEdge_w* before = clearAt(s, f.edge, pool)) stack.push_back({before, 0, nullptr});
        } else if (f.stage == 1) {
            f.stage = 2;
            chain.push_back(f.edge);
            gcEdge_w* edge = f.edge;
            if (gcEdge_w* after = clearAt(f.end, edge, pool)) stack.push_back({after, 0, nullptr});
        } else {
            stack.pop_back();
        }
    }
}

// Chains as placed wires with their first and last vertices (unplaced).
struct Chains {
    // A wire that could not be made is kept as null, so that one index serves wires, starts and
    // ends alike.
    std::vector<gcBody_w*> wires;
    std::vector<gcVertex_w*> starts, ends;
    // Index of the picked chain, -1 while there is none.
    int picked = -1;
    bool closed = false;
    // Frees the wires not taken, which lets callers return early. The struct must therefore not be
    // copied, or both copies would destroy the same bodies.
    ~Chains() { destroyAll(wires); }
    gcBody_w* take(int i) {
        gcBody_w* w = wires[static_cast<size_t>(i)];
        wires[static_cast<size_t>(i)] = nullptr;
        return w;
    }
};

utStatus_c gc_WeldChainsToWires(gcFace_w* face, const std::vector<gcEdge_w*>* contacts, const mgXform_c& placement,
                                const std::vector<gcFace_w*>& F, const std::vector<gcEdge_w*>& edges, Chains& out) {
    // If the reference face shares no edge with the given ones, marker stays null, no chain
    // contains it, and the call ends with gcMsgWeldNoPickedChain.
    gcEdge_w* marker = nullptr;
    if (face != nullptr)
        for (gcEdge_w* e : faceEdges(face))
            if (contains(edges, e)) {
                marker = e;
                break;
            }
    std::vector<gcEdge_w*> pool = edges;
    // Each round removes at least the front edge from the pool, so the loop ends.
    while (!pool.empty()) {
        std::vector<gcEdge_w*> chain;
        gc_WeldCollectChain(pool.front(), F, chain, pool);
        const int k = static_cast<int>(out.wires.size());
        // The vertices belong to the original part and are not yet placed; placedPoint moves their
        // points when they are needed.
        gcCoEdge_w* firstCoedge = coedgeOnFaces(chain.front(), F);
        gcCoEdge_w* lastCoedge = coedgeOnFaces(chain.back(), F);
        out.starts.push_back(firstCoedge != nullptr ? firstCoedge->startVertex() : nullptr);
        out.ends.push_back(lastCoedge != nullptr ? lastCoedge->endVertex() : nullptr);
        if (face != nullptr) {
            if (contains(chain, marker)) out.picked = k;
        } else if (std::none_of(chain.begin(), chain.end(),
                                [&](gcEdge_w* e) { return contacts != nullptr && contains(*contacts, e); })) {
            // Without a reference face the chain free of contact edges is picked. With contacts on
            // chain 0 only, that is chain 1; with no contacts both qualify and the later one,
            // again 1, wins; with contacts on both, none is picked and the call fails.
            out.picked = k;
        }
        gcBody_w* wire = gc_makeBodyFromEdges(static_cast<int>(chain.size()), chain.data(), 0, 0, nullptr, 0);
        // Edges that close a planar loop can come back as a sheet body, which has to be a wire
        // again before it is placed and asked whether it is closed.
        if (wire != nullptr && wire->isSheet() && !static_cast<gcWire_w*>(wire)->changeToWireFromSheet()) {
            wire->destroy();
            wire = nullptr;
        }
        if (wire != nullptr && !wire->applyXform(placement)) {
            wire->destroy();
            wire = nullptr;
        }
        out.wires.push_back(wire);
    }
    if (out.wires.size() != static_cast<size_t>(kExpectedChains)) return failure(gcMsgWeldChainCount);
    // This must come before the count of closed wires, which dereferences each of them.
    if (std::find(out.wires.begin(), out.wires.end(), nullptr) != out.wires.end()) return failure(gcMsgWeldChainCount);
    // A pick is demanded only when there was something to pick by; end chains come with neither
    // face nor contacts and pass.
    if ((face != nullptr || (contacts != nullptr && !contacts->empty())) && out.picked < 0)
        return failure(gcMsgWeldNoPickedChain);
    int nClosed = 0;
    for (gcBody_w* w : out.wires) nClosed += static_cast<gcWire_w*>(w)->isClosed() ? 1 : 0;
    // With two wires, a count of 0 or 2 closed ones passes and 1 fails.
    if (nClosed != 0 && nClosed != static_cast<int>(out.wires.size())) return failure(gcMsgWeldChainsMixed);
    out.closed = nClosed != 0;
    return utStatus_c();
}

// A null vertex gives the placed origin. This can occur on a ring without vertices, whose weld is
// closed, and the corner points are read only for open welds.
mgPoint_c placedPoint(gcVertex_w* v, const mgXform_c& placement) {
    mgPoint_c p = v != nullptr ? v->point() : mgPoint_c(0, 0, 0);
    p *= placement;
    return p;
}

// One part's chains and chain points: wires[0] the picked chain, wires[1] the other, wires[2]
// the end chain through point a and wires[3] the other end chain (each null when absent).
struct Side {
    // These pointers own their bodies but nothing here frees them; the caller must move them to
    // slots that get cleaned up.
    gcBody_w* wires[4] = {nullptr, nullptr, nullptr, nullptr};
    // Points a and b are the ends of the picked chain, d and c those of the other; a and d lie at
    // one end of the weld, b and c at the second.
    mgPoint_c a, d, b, c;
    bool closed = false;
};

utStatus_c gc_WeldGetSideData(bool firstSide, const mgXform_c& placement, gcFace_w* reference,
                              const std::vector<gcEdge_w*>& contacts, const std::vector<gcFace_w*>& E,
                              const std::vector<gcFace_w*>& W, Side& side) {
    std::vector<gcEdge_w*> met, boundary, endEdges, longEdges;
    std::vector<int> uses;
    for (gcFace_w* f : W)
        for (gcEdge_w* e : faceEdges(f)) {
            // Counts how many weld faces use each edge. Two four-sided faces sharing one edge give
            // seven edges: the shared one has 2 uses and is interior, the other six have 1 and
            // form the outline.
            auto it = std::find(met.begin(), met.end(), e);
            if (it == met.end()) {
                met.push_back(e);
                uses.push_back(1);
            } else {
                ++uses[static_cast<size_t>(it - met.begin())];
            }
        }
    for (size_t i = 0; i < met.size(); ++i)
        if (uses[i] == 1) boundary.push_back(met[i]);
    // An edge shared by two end faces is entered twice here, which is why distinct ends are
    // gathered before chaining.
    for (gcFace_w* f : E)
        for (gcEdge_w* e : faceEdges(f))
            if (contains(boundary, e)) endEdges.push_back(e);
    for (gcEdge_w* e : boundary)
        if (!contains(endEdges, e)) longEdges.push_back(e);

    Chains chains;
    utStatus_c status = gc_WeldChainsToWires(reference, &contacts, placement, W, longEdges, chains);
    if (!status.isOk()) return status;
    Chains ends;
    // A closed weld has no ends, so its end faces yield no chains.
    if (!chains.closed && !endEdges.empty()) {
        std::vector<gcEdge_w*> distinctEnds;
        for (gcEdge_w* e : endEdges)
            if (!contains(distinctEnds, e)) distinctEnds.push_back(e);
        status = gc_WeldChainsToWires(nullptr, nullptr, placement, W, distinctEnds, ends);
        if (!status.isOk()) return status;
    }
    // From here on both chains exist, as the call above fails for any other count.
    const int P = chains.picked >= 0 ? chains.picked : 0, Q = 1 - P;
    gcVertex_w *startP = chains.starts[static_cast<size_t>(P)], *endP = chains.ends[static_cast<size_t>(P)];
    gcVertex_w *startQ = chains.starts[static_cast<size_t>(Q)], *endQ = chains.ends[static_cast<size_t>(Q)];
    // Along one outline the picked chain's end is followed by the other chain's start, so start P
    // pairs with end Q, and end P with start Q. The second side swaps start and end, so that with
    // outlines running opposite ways its a falls at the same weld end as the first side's a.
    side.a = placedPoint(firstSide ? startP : endP, placement);
    side.d = placedPoint(firstSide ? endQ : startQ, placement);
    side.b = placedPoint(firstSide ? endP : startP, placement);
    side.c = placedPoint(firstSide ? startQ : endQ, placement);
    side.closed = chains.closed;
    if (ends.wires.size() == 2) {
        int through = -1;
        // Either end may be the one at point a, as the direction differs between the two sides. If
        // neither end chain reaches a, both stay in ends and are destroyed with it.
        for (int k = 0; k < 2 && through < 0; ++k)
            if (placedPoint(ends.ends[static_cast<size_t>(k)], placement) == side.a ||
                placedPoint(ends.starts[static_cast<size_t>(k)], placement) == side.a)
                through = k;
        if (through >= 0) {
            side.wires[2] = ends.take(through);
            side.wires[3] = ends.take(1 - through);
        }
    }
    // The long chains are taken only after the last failure return, so a failed side hands over
    // nothing.
    side.wires[0] = chains.take(P);
    side.wires[1] = chains.take(Q);
    return utStatus_c();
}

} // namespace

utStatus_c gc_WeldGetBlendData(mgXform_c placement1, mgXform_c placement2, gcFace_w* reference1, gcFace_w* reference2,
                               suPtrArray& endFaces1, suPtrArray& endFaces2, suPtrArray& weldFaces1,
                               suPtrArray& weldFaces2, gcWeldSurfaceType_e kind1, double size1,
                               gcWeldSurfaceType_e kind2, double size2, int contact, int sameEdge, int intermediate,
                               int* closed, gcBody_w** chain1, gcBody_w** other1, gcBody_w** ends1a,
                               gcBody_w** ends1b, gcBody_w** chain2, gcBody_w** other2, gcBody_w** ends2a,
                               gcBody_w** ends2b, gcBody_w** first1, gcEdge_w** firstClosing1, gcBody_w** first1Copy,
                               gcEdge_w** firstClosing1Copy, gcBody_w** first2, gcEdge_w** firstClosing2,
                               gcBody_w** first2Copy, gcEdge_w** firstClosing2Copy, gcBody_w** second1,
                               gcEdge_w** secondClosing1, gcBody_w** second1Copy, gcEdge_w** secondClosing1Copy,
                               gcBody_w** second2, gcEdge_w** secondClosing2, gcBody_w** second2Copy,
                               gcEdge_w** secondClosing2Copy, suPtrArray& innerWires1, suPtrArray& innerClosings1,
                               suPtrArray& innerWires2, suPtrArray& innerClosings2) {
    // Slots the caller left out are filled locally, so that every result has a place to go.
    gcBody_w* spareBodies[16] = {};
    // Closing edges are parts of their section wires, so the spare ones need no freeing of their
    // own.
    gcEdge_w* spareEdges[8] = {};
    // Slots 0 to 3 are part 1's chains, 4 to 7 part 2's, and 8 to 15 the end sections. The loops
    // below compute indices into this order, so it must not change.
    gcBody_w** bodies[16] = {chain1, other1, ends1a, ends1b, chain2, other2, ends2a, ends2b,
                             first1, first1Copy, first2, first2Copy, second1, second1Copy, second2, second2Copy};
    gcEdge_w** edges[8] = {firstClosing1, firstClosing1Copy, firstClosing2, firstClosing2Copy,
                           secondClosing1, secondClosing1Copy, secondClosing2, secondClosing2Copy};
    // Nulling comes before any failure return, so that the caller never sees stale pointers and
    // cleanUp can tell what was made.
    for (int i = 0; i < 16; ++i) {
        if (bodies[i] == nullptr) bodies[i] = &spareBodies[i];
        *bodies[i] = nullptr;
    }
    for (int i = 0; i < 8; ++i) {
        if (edges[i] == nullptr) edges[i] = &spareEdges[i];
        *edges[i] = nullptr;
    }
    // Used for failures once bodies may exist. It empties the inner arrays whole and destroys the
    // wires in them, so the caller should pass them in empty.
    const auto cleanUp = [&](const utStatus_c& status) {
        for (gcBody_w** b : bodies) {
            if (*b != nullptr) (*b)->destroy();
            *b = nullptr;
        }
        // The edges are only reset, since they went with the wires destroyed above.
        for (gcEdge_w** e : edges) *e = nullptr;
        for (suPtrArray* wires : {&innerWires1, &innerWires2})
            for (INT_PTR i = 0; i < wires->GetSize(); ++i)
                if (wires->GetAt(i) != nullptr) static_cast<gcBody_w*>(wires->GetAt(i))->destroy();
        for (suPtrArray* a : {&innerWires1, &innerClosings1, &innerWires2, &innerClosings2}) a->RemoveAll();
        return status;
    };

    const std::vector<gcFace_w*> W1 = facesIn(weldFaces1), W2 = facesIn(weldFaces2);
    const std::vector<gcFace_w*> E1 = facesIn(endFaces1), E2 = facesIn(endFaces2);
    std::vector<gcEdge_w*> C1, C2;
    if (contact) {
        // Nothing has been made yet, so a plain return is enough here and after the clash test.
        if (!findContacts(W1, W2, sameEdge, placement1, placement2, C1, C2)) return failure(gcMsgWeldNoContact);
    } else if (clashAtWeldFace(W1, W2, placement1, placement2)) {
        return failure(gcMsgWeldBodiesClash);
    }

    Side s1, s2;
    utStatus_c status = gc_WeldGetSideData(true, placement1, reference1, C1, E1, W1, s1);
    // The wires move to the slots before the status is looked at, so that cleanUp can find them.
    for (int i = 0; i < 4; ++i) *bodies[i] = s1.wires[i];
    if (!status.isOk()) return cleanUp(status);
    status = gc_WeldGetSideData(false, placement2, reference2, C2, E2, W2, s2);
    for (int i = 0; i < 4; ++i) *bodies[4 + i] = s2.wires[i];
    if (!status.isOk()) return cleanUp(status);
    if (s1.closed != s2.closed) return cleanUp(failure(gcMsgWeldChainsMixed));
    if (closed != nullptr) *closed = s1.closed ? 1 : 0;

    if (!s1.closed) {
        // Each end's two profiles, made twice: slots 8.. of the bodies, 0.. of the edges.
        struct End {
            mgPoint_c p1, p2, p3, p4;
            int slot;
        };
        // Points 1 and 2 join the picked chains of the two parts and give profile 1; points 3 and
        // 4 join the other chains and give profile 2.
        const End ends[2] = {{s1.a, s2.a, s1.d, s2.d, 0}, {s1.b, s2.b, s1.c, s2.c, 4}};
        for (const End& end : ends)
            for (int copy = 0; copy < 2 && status.isOk(); ++copy) {
                mgPoint_c p1 = end.p1, p2 = end.p2, p3 = end.p3, p4 = end.p4;
                // For the copy at the second end, k is 4 + 1 = 5: profile 1 goes to bodies[13] and
                // edges[5], profile 2 to bodies[15] and edges[7].
                const int k = end.slot + copy;
                status = gc_WeldMakeSectionProfiles(&p1, &p2, &p3, &p4, kind1, size1, kind2, size2, bodies[8 + k],
                                                    edges[k], bodies[8 + k + 2], edges[k + 2]);
            }
        if (!status.isOk()) return cleanUp(status);
    }
    // The chains go in as picked 1, picked 2, other 1, other 2. The first of each end profile
    // follows, so that no inner section repeats it; for a closed weld these are null.
    status = gc_WeldMakeInnerSections(s1.closed, intermediate, *bodies[0], *bodies[4], *bodies[1], *bodies[5],
                                      *bodies[8], *bodies[10], *bodies[12], *bodies[14], kind1, size1, kind2, size2,
                                      &innerWires1, &innerClosings1, &innerWires2, &innerClosings2);
    if (!status.isOk()) return cleanUp(status);
    // Results for slots the caller did not give are not the caller's to free.
    for (gcBody_w*& spare : spareBodies)
        if (spare != nullptr) spare->destroy();
    return status;
}
