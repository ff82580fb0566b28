// Edge and face identity: ids, tracking marks, their propagation from an edge to what is made
// from it, and the host's surface-identity reference counts over a body. Ids and tracking
// marks are plain integers in the attribute's first integer field; host pointers (sketch
// entities, surface-identity objects) go through the pointer attribute's handle.
#include "brep/gcIdentity.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <algorithm>
#include <vector>

namespace {
using Ints = std::vector<int>;

// The integers of every attribute of def on the entity, in kernel order.
std::vector<Ints> allInts(gcTopEnt_w* ent, gcAttribDef_w* def) {
    std::vector<Ints> out;
    if (ent == nullptr || def == nullptr) return out;
    gcAttrib_w** attribs = nullptr;
    int n = gcAttrib_w::getAllFromEntity(ent, def, &attribs);
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        int* values = nullptr;
        int count = static_cast<gcPointerAttrib_w*>(attribs[i])->getIntValues(&values);
        out.emplace_back(values, values + (values != nullptr ? count : 0));
        gc_MemoryFree(values);
    }
    gcAttrib_w::freeAttribList(attribs);
    return out;
}

// The first integer of each attribute of def (0 for an empty one).
Ints firstValues(gcTopEnt_w* ent, gcAttribDef_w* def) {
    Ints out;
    for (const Ints& v : allInts(ent, def)) out.push_back(v.empty() ? 0 : v[0]);
    return out;
}

// The value of the first attribute of def, 0 when none; has tells whether there was one.
int firstValue(gcTopEnt_w* ent, gcAttribDef_w* def, bool* has = nullptr) {
    gcAttrib_w* a = (ent != nullptr && def != nullptr) ? gcAttrib_w::getFromEntity(ent, def) : nullptr;
    if (has != nullptr) *has = a != nullptr;
    if (a == nullptr) return 0;
    int* values = nullptr;
    int n = static_cast<gcPointerAttrib_w*>(a)->getIntValues(&values);
    int v = (n > 0 && values != nullptr) ? values[0] : 0;
    gc_MemoryFree(values);
    return v;
}

void addInts(gcTopEnt_w* ent, gcAttribDef_w* def, Ints values) {
    if (ent == nullptr || def == nullptr) return;
    gcPointerAttrib_w::makeAttribute(ent, def, static_cast<int>(values.size()), values.data());
}

void addValue(gcTopEnt_w* ent, gcAttribDef_w* def, int value) { addInts(ent, def, Ints{value}); }

// Every attribute of def on from is added, with all its integers, to to under toDef.
void copyAll(gcTopEnt_w* from, gcAttribDef_w* def, gcTopEnt_w* to, gcAttribDef_w* toDef) {
    for (const Ints& v : allInts(from, def)) addInts(to, toDef, v);
}

bool holds(const Ints& values, int value) { return std::find(values.begin(), values.end(), value) != values.end(); }

// Deletes the attributes of def on ent whose first integer is value (every one when all).
void deleteMatching(gcTopEnt_w* ent, gcAttribDef_w* def, int value, bool all) {
    gcAttrib_w** attribs = nullptr;
    int n = gcAttrib_w::getAllFromEntity(ent, def, &attribs);
    std::vector<gcAttrib_w*> doomed;
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        int* values = nullptr;
        int count = static_cast<gcPointerAttrib_w*>(attribs[i])->getIntValues(&values);
        int v = (count > 0 && values != nullptr) ? values[0] : 0;
        gc_MemoryFree(values);
        if (all || v == value) doomed.push_back(attribs[i]);
    }
    gcAttrib_w::freeAttribList(attribs);
    for (gcAttrib_w* a : doomed) a->destroy();
}

// Step 2 of the propagation rules: the edge's ids become from-ids of the face, then the
// sketch tolerance moves when asked and the environment allows it.
void edgeIdsToFace(gcEdge_w* edge, gcFace_w* face, int tolFlag, mgLine_c* line) {
    copyAll(edge, gcFaceIdAttrib_w::edgeId_ad, face, gcFaceIdAttrib_w::fromEdgeId_ad);
    copyAll(edge, gcFaceIdAttrib_w::derivedEdgeId_ad, face, gcFaceIdAttrib_w::fromDerivedEdgeId_ad);
    copyAll(edge, gcFaceIdAttrib_w::thinClosingEdgeId_ad, face, gcFaceIdAttrib_w::fromThinClosingEdgeId_ad);
    if (tolFlag && gcEnvironment_c::get()->getPropergateSketchTol()) gc_propagateSketchTolerance(edge, face, line);
}

void replaceEdgeId(gcEdge_w* edge, int value) {
    gcAttrib_w::destroyAllOnEntity(edge, gcFaceIdAttrib_w::edgeId_ad);
    addValue(edge, gcFaceIdAttrib_w::edgeId_ad, value);
}

// The loops of a face, in kernel order.
std::vector<gcLoop_w*> loopsOf(gcFace_w* face) {
    gcLoop_w** loops = nullptr;
    int n = face->getLoops(&loops);
    gcArrayKeeper_c keeper(loops);
    return std::vector<gcLoop_w*>(loops, loops + (loops != nullptr && n > 0 ? n : 0));
}

std::vector<gcEdge_w*> loopEdges(gcLoop_w* loop) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    loop->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    return std::vector<gcEdge_w*>(edges, edges + (edges != nullptr && n > 0 ? n : 0));
}

std::vector<gcCoEdge_w*> loopCoEdges(gcLoop_w* loop) {
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    loop->getCoEdges(&n, &fins);
    gcArrayKeeper_c keeper(fins);
    return std::vector<gcCoEdge_w*>(fins, fins + (fins != nullptr && n > 0 ? n : 0));
}

gcEdge_w* firstEdgeOf(gcLoop_w* loop) {
    gcCoEdge_w* fin = loop != nullptr ? loop->getFirstCoEdge() : nullptr;
    return fin != nullptr ? fin->edge() : nullptr;
}

// The counterpart of the edge in a loop of three coedges: the other loop edge at the edge's
// first vertex when that vertex lies on the line, else at its second vertex.
gcEdge_w* counterpartInTriangle(gcEdge_w* edge, const std::vector<gcCoEdge_w*>& fins, mgLine_c* line) {
    int n = static_cast<int>(fins.size());
    for (int i = 0; i < n; ++i) {
        if (fins[i]->edge() != edge) continue;
        gcCoEdge_w* previous = fins[(i + n - 1) % n];
        gcCoEdge_w* next = fins[(i + 1) % n];
        gcVertex_w* first = edge->startVertex();
        bool atFirst = first != nullptr && line->isPointOn(first->point());
        bool withEdge = fins[i]->sameDirectionAsEdge() != 0;
        gcCoEdge_w* other = (atFirst == withEdge) ? previous : next;
        return other->edge();
    }
    return nullptr;
}

using RepSet = std::vector<gcSurfaceIdRep_c*>;

// Each distinct surface-identity object that a FACE_ID of the body points to, once.
RepSet distinctReps(gcBody_w* body) {
    RepSet seen;
    gcFaceIdAttrib_w** attribs = nullptr;
    int n = gcFaceIdAttrib_w::getAllFromBody(body, &attribs);
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        gcSurfaceIdRep_c* rep = static_cast<gcSurfaceIdRep_c*>(attribs[i]->getPointer());
        if (rep != nullptr && std::find(seen.begin(), seen.end(), rep) == seen.end()) seen.push_back(rep);
    }
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(attribs));
    return seen;
}
} // namespace

// ---- Edge ids ----------------------------------------------------------------------------------

void gcEdge_w::assignId(unsigned long id) { addValue(this, gcFaceIdAttrib_w::edgeId_ad, static_cast<int>(id)); }

void gcEdge_w::assignCompId(const unsigned long& first, const unsigned long& second) {
    addValue(this, gcFaceIdAttrib_w::edgeId_ad, static_cast<int>(first * 1000 + second));
}

unsigned long gcEdge_w::getId() {
    return static_cast<unsigned int>(firstValue(this, gcFaceIdAttrib_w::edgeId_ad));
}

void gcEdge_w::removeId(unsigned long id) {
    gcAttrib_w* first = gcAttrib_w::getFromEntity(this, gcFaceIdAttrib_w::edgeId_ad);
    if (first != nullptr && static_cast<unsigned long>(static_cast<unsigned int>(
                                firstValue(this, gcFaceIdAttrib_w::edgeId_ad))) == id)
        first->destroy();
}

// ---- Face ids ----------------------------------------------------------------------------------

void gcFace_w::assignId(unsigned long id) { addValue(this, gcFaceIdAttrib_w::fromEdgeId_ad, static_cast<int>(id)); }

unsigned long gcFace_w::getId() {
    return static_cast<unsigned int>(firstValue(this, gcFaceIdAttrib_w::fromEdgeId_ad));
}

void gcFace_w::removeId(unsigned long id) {
    gcAttrib_w* first = gcAttrib_w::getFromEntity(this, gcFaceIdAttrib_w::fromEdgeId_ad);
    if (first != nullptr && static_cast<unsigned long>(static_cast<unsigned int>(
                                firstValue(this, gcFaceIdAttrib_w::fromEdgeId_ad))) == id)
        first->destroy();
}

int gcFace_w::propagateFromEdgeIds(gcFace_w* other) {
    Ints mine = firstValues(this, gcFaceIdAttrib_w::fromEdgeId_ad);
    if (other != nullptr)
        for (int v : mine) {
            // Read afresh: a value added just now counts as held.
            if (!holds(firstValues(other, gcFaceIdAttrib_w::fromEdgeId_ad), v))
                addValue(other, gcFaceIdAttrib_w::fromEdgeId_ad, v);
        }
    return mine.empty() ? 0 : 1;
}

int gcFace_w::addReversedFromEdgeId() {
    Ints mine = firstValues(this, gcFaceIdAttrib_w::fromEdgeId_ad);
    for (int v : mine) addValue(this, gcFaceIdAttrib_w::reversedFromEdgeId_ad, v);
    return mine.empty() ? 0 : 1;
}

void gcFace_w::copyFaceIds(gcTopEnt_w* other) {
    if (other == nullptr) return;
    // Both integers (the object's handle and the stamp) as they stand; no reference is added.
    copyAll(this, gcFaceIdAttrib_w::faceId_ad, other, gcFaceIdAttrib_w::faceId_ad);
}

int gc_copyFromEdgeIds(gcTopEnt_w* from, gcTopEnt_w* to, gcAttribDef_w* def, int skipHeld) {
    Ints values = firstValues(from, gcFaceIdAttrib_w::fromEdgeId_ad);
    if (to != nullptr && def != nullptr)
        for (int v : values) {
            if (skipHeld == 1 && holds(firstValues(to, def), v)) continue;
            addValue(to, def, v);
        }
    return values.empty() ? 0 : 1;
}

// ---- Tracking ids ------------------------------------------------------------------------------

void gcEdge_w::setTrackingId(unsigned int id) {
    addValue(this, gcPointerAttrib_w::trackEdge_ad, static_cast<int>(id));
}

unsigned int gcEdge_w::getTrackingId() {
    return static_cast<unsigned int>(firstValue(this, gcPointerAttrib_w::trackEdge_ad));
}

int gcEdge_w::hasTrackingId(unsigned int id) {
    bool has = false;
    unsigned int v = static_cast<unsigned int>(firstValue(this, gcPointerAttrib_w::trackEdge_ad, &has));
    if (id == 0) return has ? 1 : 0;
    return (has && v == id) ? 1 : 0;
}

void gcEdge_w::removeTrackingId(unsigned int id) {
    if (id == 0 || hasTrackingId(id)) gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::trackEdge_ad);
}

void gcFace_w::setTrackingId(unsigned int id) {
    addValue(this, gcPointerAttrib_w::trackFace_ad, static_cast<int>(id));
}

unsigned int gcFace_w::getTrackingId() {
    return static_cast<unsigned int>(firstValue(this, gcPointerAttrib_w::trackFace_ad));
}

int gcFace_w::hasTrackingId(unsigned int id) {
    bool has = false;
    unsigned int v = static_cast<unsigned int>(firstValue(this, gcPointerAttrib_w::trackFace_ad, &has));
    if (id == 0) return has ? 1 : 0;
    return (has && v == id) ? 1 : 0;
}

void gcFace_w::removeTrackingId(unsigned int id) {
    if (id == 0) gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::trackFace_ad);
    else if (hasTrackingId(id)) deleteMatching(this, gcPointerAttrib_w::trackFace_ad, static_cast<int>(id), false);
}

gcEdge_w* gcFace_w::getEdgeWithTrackingId(unsigned int id) {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_edges(tag(), &n, &edges); }) != 0) return nullptr;
    gcArrayKeeper_c keeper(edges);
    for (int i = 0; i < n && edges != nullptr; ++i)
        if (gc_wrap<gcEdge_w>(edges[i])->hasTrackingId(id)) return gc_wrap<gcEdge_w>(edges[i]);
    return nullptr;
}

// ---- Propagation from an edge ------------------------------------------------------------------

void gcEdge_w::propagateEdgeIds(gcEdge_w* other) {
    if (other == nullptr) return;
    copyAll(this, gcFaceIdAttrib_w::edgeId_ad, other, gcFaceIdAttrib_w::edgeId_ad);
    copyAll(this, gcFaceIdAttrib_w::derivedEdgeId_ad, other, gcFaceIdAttrib_w::derivedEdgeId_ad);
    copyAll(this, gcFaceIdAttrib_w::thinClosingEdgeId_ad, other, gcFaceIdAttrib_w::thinClosingEdgeId_ad);
    copyAll(this, gcFaceIdAttrib_w::edgeSource_ad, other, gcFaceIdAttrib_w::edgeSource_ad);
    double tol = 0.0;
    if (gcTolerAttrib_w::getTolerance(this, &tol)) gcTolerAttrib_w::setTolerance(other, tol);
}

void gcEdge_w::propagateEdgeIds(gcFace_w* face, int tolFlag, mgLine_c* line, int) {
    if (face == nullptr) return;
    edgeIdsToFace(this, face, tolFlag, line);
}

void gcEdge_w::propagateEdgeIds(gcBody_w* body, int tolFlag, mgLine_c* line, int, int count) {
    if (body == nullptr) return;
    std::vector<gcFace_w*> faces;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody()) faces.push_back(f);
    if (faces.empty()) return;
    edgeIdsToFace(this, faces[0], tolFlag, line);
    int id = static_cast<int>(getId());
    int k = 1;
    for (size_t i = 1; i < faces.size(); ++i, ++k) {
        replaceEdgeId(this, id * 1000 + k);
        edgeIdsToFace(this, faces[i], tolFlag, line);
    }
    // Numbers the body lacks faces for go onto the first face.
    for (k = static_cast<int>(faces.size()); k < count; ++k) {
        replaceEdgeId(this, id * 1000 + k);
        edgeIdsToFace(this, faces[0], tolFlag, line);
    }
}

void gcEdge_w::propagateEdge2Ids(gcFace_w* face) {
    if (face == nullptr) return;
    for (int v : firstValues(this, gcFaceIdAttrib_w::edgeId_ad)) addValue(face, gcFaceIdAttrib_w::fromEdgeId2_ad, v);
}

void gcEdge_w::propagateParentEntAttribute(gcFace_w* face) {
    if (face == nullptr) return;
    gcAttrib_w* parent = gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::parentSketEnt_ad);
    if (parent == nullptr) return;
    void* p = static_cast<gcPointerAttrib_w*>(parent)->getPointer();
    gcPointerAttrib_w::makeAttribute(face, gcFaceIdAttrib_w::fromSketchEntPtr_ad, p);
}

gcEdge_w* gcEdge_w::getOppositeEdgeInFace(gcFace_w* face) {
    if (face == nullptr) return nullptr;
    std::vector<gcLoop_w*> loops = loopsOf(face);
    if (loops.size() == 1) {
        std::vector<gcEdge_w*> edges = loopEdges(loops[0]);
        int n = static_cast<int>(edges.size());
        for (int i = 0; i < n; ++i)
            if (edges[i] == this) return edges[(i + 2) % n];
        return nullptr;
    }
    if (loops.size() == 2) {
        gcLoop_w* other = face->getLoopOnEdge(this) == loops[0] ? loops[1] : loops[0];
        return firstEdgeOf(other);
    }
    return nullptr;
}

int gc_propagateSketchTolerance(gcEdge_w* edge, gcFace_w* face, mgLine_c* line) {
    if (edge == nullptr || face == nullptr) return 0;
    // The tolerance first: an edge without one needs no loops (asking for them derives the
    // loops and fins of the whole body).
    double tol = 0.0;
    if (!gcTolerAttrib_w::getTolerance(edge, &tol)) return 0;
    std::vector<gcLoop_w*> loops = loopsOf(face);
    if (loops.empty()) return 0;
    gcEdge_w* counterpart = nullptr;
    if (loops.size() == 2) {
        gcEdge_w* e1 = firstEdgeOf(loops[0]);
        gcEdge_w* e2 = firstEdgeOf(loops[0]->getNextInFace());
        if (edge == e1) counterpart = e2;
        else if (edge == e2) counterpart = e1;
    } else if (line != nullptr) {
        std::vector<gcCoEdge_w*> fins = loopCoEdges(loops[0]);
        if (fins.size() == 4) {
            counterpart = edge->getOppositeEdgeInFace(face);
        } else if (fins.size() == 2) {
            if (fins[0]->edge() == edge) counterpart = fins[1]->edge();
            else if (fins[1]->edge() == edge) counterpart = fins[0]->edge();
        } else if (fins.size() == 3) {
            counterpart = counterpartInTriangle(edge, fins, line);
        }
    } else {
        counterpart = edge->getOppositeEdgeInFace(face);
    }
    if (counterpart == nullptr) return 0;
    gcTolerAttrib_w::clearTolerance(edge);
    for (gcEdge_w* e : {edge, counterpart}) {
        int t = e->tag(), ifail = 0;
        gcEntityList_c changed;
        gc_kernelCall([&] { SETLEN(&t, &tol, changed, &ifail); });
    }
    return 1;
}

// ---- Surface-identity references over a body ---------------------------------------------------

void gc_addFaceIdRefs(gcBody_w* body) {
    if (body == nullptr) return;
    for (gcSurfaceIdRep_c* rep : distinctReps(body)) ++rep->refCount;
}

void gc_releaseFaceIdRefs(gcBody_w* body) {
    if (body == nullptr) return;
    // distinctReps remembers each object by address, so none is touched after its deletion.
    for (gcSurfaceIdRep_c* rep : distinctReps(body))
        if (--rep->refCount == 0) delete rep;
}
