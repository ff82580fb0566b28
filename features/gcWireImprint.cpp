// Wire imprinting: tool sheet, imprint, side assignment of the split faces and split counting.
#include "features/gcWireImprint.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "brep/gcWire.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcRevolve.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr unsigned int kOldEdgeMark = 12345;  // edges that existed before the whole-body imprint

utStatus_c failed(int id) { return utStatus_c(id, utSeverityWarning); }

// A side travels in the pointer slot itself: 0 is stored as null, 1 as a non-null value. Nothing
// is allocated, and the slots must not be dereferenced.
void* sideValue(int side) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(side)); }
// Any non-null slot reads as side 1, so this is meaningful only until vel_FindNumberOfPlineSplits
// puts signed counts in the slots: a stored -2 would read as 1.
int sideOf(void* p) { return p != nullptr ? 1 : 0; }

// The sheet swept from the wire through the body's box, the selected faces marked with their own
// tags. Null with the status set on failure.
gcBody_w* makeTool(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction, int twoSided,
                   gcBody_w** bodyOut, utStatus_c* status) {
    // The first face alone supplies the body, so the faces of the list are expected to belong to
    // one body.
    gcFace_w* first = static_cast<gcFace_w*>(faces.getAt(0));
    gcBody_w* body = first != nullptr && first->isValid() ? first->getBody() : nullptr;
    mgBBox_c box;
    mgVector_c vector;
    // The order of the tests matters: the box is asked only of an existing body, and the wire is
    // fitted only with a filled box, which also yields the sweep vector.
    if (wire == nullptr || !wire->isValid() || body == nullptr || !body->getBBox(&box) ||
        !wire->adjustWireForExtrude(box, direction, twoSided ? 0 : 1, &vector)) {  // two-sided: the wire moves back
        *status = failed(gcMsgWireNotFitted);
        return nullptr;
    }
    if (!wire->isWire() && !wire->changeToWireFromSheet()) {
        *status = failed(gcMsgImprintToolFailed);
        return nullptr;
    }
    // The caller owns this sheet. Both imprints hand it to a keeper at once, so that it goes away
    // on each of their later returns.
    gcBody_w* sheet = gc_SweepOpenWire(wire, &vector, nullptr, 0);
    if (sheet == nullptr) {
        *status = failed(gcMsgImprintToolFailed);
        return nullptr;
    }
    // Old marks go first, because a non-zero face id is later taken to mean a selected face. This
    // waits until the sweep has succeeded, so a failure above leaves the body's marks alone.
    gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackFace_ad);
    gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackEdge_ad);
    for (int i = 0; i < faces.count(); ++i) {
        gcFace_w* f = static_cast<gcFace_w*>(faces.getAt(i));
        // The tag serves as the id that ties the pieces of one face together after the split:
        // vel_FindNumberOfPlineSplits groups by it.
        if (f != nullptr && f->isValid()) f->setTrackingId(static_cast<unsigned int>(f->tag()));
    }
    *bodyOut = body;
    return sheet;
}

int faceCount(gcEdge_w* edge) { return edge != nullptr && edge->isValid() ? edge->getFaces(nullptr) : 0; }

gcFace_w* faceAt(gcEdge_w* edge, int i) {
    // Gives null when i is past the last face, but edge itself must not be null.
    gcEntityArray_c faces;
    int n = edge->getFaces(&faces);
    return i < n && faces.items != nullptr ? static_cast<gcFace_w*>(faces.items[i]) : nullptr;
}

// Merges an imprinted edge away: the edge itself, else the same-surface faces on its sides.
void mergeAway(gcEdge_w* edge) {
    if (edge == nullptr || !edge->isValid()) return;
    // Fetched before the merge, since an edge that has been merged away can no longer be asked for
    // its faces.
    gcFace_w* side = faceAt(edge, 0);
    int e = edge->tag(), ifail = 0;
    gc_kernelCall([&] { MERGEN(&e, &ifail); });
    // An edge still valid here was not removed by the first call, so the merge is tried again
    // through the face beside it.
    if (edge->isValid() && side != nullptr && side->isValid()) {
        int f = side->tag();
        gc_kernelCall([&] { MERGEN(&f, &ifail); });
    }
}

// Takes back an imprint: both kinds of mark are removed, then the edges of both lists are merged
// away. The callers pass the two lists holding the body's edges, not the sheet's, as the sheet is
// discarded anyway.
void cleanUp(gcBody_w* body, gcEntityList_c& a, gcEntityList_c& b) {
    gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackFace_ad);
    gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackEdge_ad);
    for (int i = 0; i < a.count(); ++i) mergeAway(static_cast<gcEdge_w*>(a.getAt(i)));
    for (int i = 0; i < b.count(); ++i) mergeAway(static_cast<gcEdge_w*>(b.getAt(i)));
}

// Whether two fins run the same way: their start vertices coincide, or for edges without
// vertices their first derivatives at the edges' start parameters point the same way.
int sameWay(gcCoEdge_w* a, gcCoEdge_w* b) {
    if (a == nullptr || b == nullptr) return 0;
    // An edge without a tolerance of its own counts as 1e-7 for a, and takes a's value for b; the
    // larger one is used. With 1e-5 on a and none on b, tol is 1e-5.
    double ta = 1e-7, tb = 0.0;
    if (!a->edge()->getTol(&ta)) ta = 1e-7;
    if (!b->edge()->getTol(&tb)) tb = ta;
    const double tol = std::max(ta, tb);
    gcVertex_w* va = a->startVertex();
    if (va != nullptr) {
        gcVertex_w* vb = b->startVertex();
        // One fin with a start vertex and the other without cannot be matched, and this gives the
        // same 0 as fins running opposite ways.
        if (vb == nullptr) return 0;
        double vt = 0.0;
        va->getTol(&vt);
        return va->point().isSame(vb->point(), std::max(tol, vt)) ? 1 : 0;
    }
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0, da[6], db[6];
    int closed = 0;
    a->edge()->getEndParams(&a0, &a1, &closed);
    b->edge()->getEndParams(&b0, &b1, &closed);
    // With one derivative asked for, the first three numbers are the point and the next three the
    // derivative, hence the indices 3 to 5 below.
    if (!a->evaluate(a0, da, 1) || !b->evaluate(b0, db, 1)) return 0;
    const mgUnitVector_c ua(da[3], da[4], da[5]), ub(db[3], db[4], db[5]);
    // A positive dot product means less than 90 degrees between the directions; exactly
    // perpendicular ones count as opposite.
    return mgVector_c(ua) % mgVector_c(ub) > 0.0 ? 1 : 0;
}

// The faces beside the imprinted lines with their sides.
struct SideTable {
    // Both arrays belong to the caller and are only borrowed. Entry i of sides describes entry i
    // of faces, so the two must grow together, as add does.
    suPtrArray* faces;
    suPtrArray* sides;
    INT_PTR find(gcFace_w* f) const { return faces->find(f); }
    void add(gcFace_w* f, int side) {
        faces->Add(f);
        sides->Add(sideValue(side));
    }
    int side(INT_PTR i) const { return sideOf(sides->GetAt(i)); }
    void set(INT_PTR i, int side) { sides->SetAt(i, sideValue(side)); }
};

// The face beside the fin, and the one beside its partner.
void facesBeside(gcEdge_w* edge, gcFace_w** L, gcFace_w** R) {
    // L belongs to the same fin that edge->coEdge() returns, which lets a direction test on that
    // fin be read as the side of L. Either output is null when its fin, loop or face is absent.
    gcCoEdge_w* fin = edge->coEdge();
    *L = fin != nullptr && fin->loop() != nullptr ? fin->loop()->face() : nullptr;
    gcCoEdge_w* partner = fin != nullptr ? fin->partner() : nullptr;
    *R = partner != nullptr && partner->loop() != nullptr ? partner->loop()->face() : nullptr;
}

// Faces with one loop made only of kept edges lie inside the line: side 0, the face across 1.
void enclosedFacePass(SideTable& table, const std::set<gcEdge_w*>& kept) {
    // Holds faces already set as the far side. When a closed line cuts a sphere in two, both faces
    // qualify: the first gets 0 and the second 1, and without this set the second would then flip
    // both.
    std::set<gcFace_w*> handled;
    for (INT_PTR i = 0; i < table.faces->GetSize(); ++i) {
        gcFace_w* face = static_cast<gcFace_w*>(table.faces->GetAt(i));
        if (handled.count(face) != 0) continue;
        int nLoops = 0;
        gcLoop_w** loops = nullptr;
        face->getLoops(&nLoops, &loops);
        gcArrayKeeper_c loopKeeper(loops);
        // A face with a hole has two or more loops and is passed over, even if one of them is made
        // wholly of kept edges.
        if (nLoops != 1 || loops == nullptr) continue;
        int n = 0;
        gcEdge_w** edges = nullptr;
        loops[0]->getEdges(&n, &edges);
        gcArrayKeeper_c edgeKeeper(edges);
        if (n < 1 || edges == nullptr) continue;
        bool allKept = true;
        for (int k = 0; k < n && allKept; ++k) allKept = kept.count(edges[k]) != 0;
        if (!allKept) continue;
        // The loop's first edge alone picks the face across. If that face is not in the table,
        // neither side is changed.
        gcFace_w* other = edges[0]->getOtherFace(face);
        const INT_PTR j = other != nullptr ? table.find(other) : -1;
        if (j < 0) continue;
        table.set(i, 0);
        table.set(j, 1);
        handled.insert(other);
    }
}

}  // namespace

// Replaces each side by a signed count of the entries sharing its side and tracking id, negative
// for side 0. Three faces of id 7 with sides 0, 1, 1 become -1, 2, 2. It must run once per result,
// since the counts no longer read back as sides.
void vel_FindNumberOfPlineSplits(suPtrArray* faceArray, suPtrArray* sideArray) {
    if (faceArray == nullptr || sideArray == nullptr) return;
    std::map<unsigned int, int> counts[2];
    // Only the common length is handled; extra entries of a longer array stay as they are.
    const INT_PTR n = std::min(faceArray->GetSize(), sideArray->GetSize());
    std::vector<unsigned int> ids(static_cast<size_t>(n), 0);
    for (INT_PTR i = 0; i < n; ++i) {
        gcFace_w* face = static_cast<gcFace_w*>(faceArray->GetAt(i));
        ids[size_t(i)] = face != nullptr && face->isValid() ? face->getTrackingId() : 0;
        ++counts[sideOf(sideArray->GetAt(i))][ids[size_t(i)]];
    }
    // A second pass is needed because the counts are complete only after the first. Each slot's
    // side is read before the slot is overwritten.
    for (INT_PTR i = 0; i < n; ++i) {
        const int side = sideOf(sideArray->GetAt(i));
        const int count = counts[side][ids[size_t(i)]];
        sideArray->SetAt(i, sideValue(side == 0 ? -count : count));
    }
}

namespace {
// The checks both imprints begin with and their tool: the wire swept onto the faces. Null, with
// the status set, when there is nothing to imprint or the sweep fails.
gcBody_w* startImprint(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction, int twoSided,
                       suPtrArray* faceArray, suPtrArray* sideArray, gcBody_w** body, utStatus_c* st) {
    *st = utStatus_c();
    // With no arrays or no faces the call ends before the wire or the body's marks are touched.
    if (faceArray == nullptr || sideArray == nullptr || faces.count() == 0) {
        *st = failed(gcMsgImprintNothing);
        return nullptr;
    }
    return makeTool(wire, faces, direction, twoSided, body, st);
}
}  // namespace

// Imprints the sheet on the whole body, then sorts the new edges: those touching a selected face
// are kept and give the sides, the others are merged back. With localSides set, known sides are
// not carried from line to line and the enclosed-face pass is skipped.
void vel_ImprintFaces(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction, int twoSided,
                      suPtrArray* faceArray, suPtrArray* sideArray, int localSides, utStatus_c* status) {
    utStatus_c local;
    utStatus_c& st = status != nullptr ? *status : local;
    gcBody_w* body = nullptr;
    gcBody_w* sheet = startImprint(wire, faces, direction, twoSided, faceArray, sideArray, &body, &st);
    if (sheet == nullptr) return;
    gcEntKeeper_c sheetKeeper(sheet);

    int nEdges = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&nEdges, &edges);
    {
        gcArrayKeeper_c keeper(edges);
        // This must come before the imprint: afterwards the mark is what tells edges that were
        // already there from new ones.
        for (int i = 0; i < nEdges && edges != nullptr; ++i) edges[i]->setTrackingId(kOldEdgeMark);
    }

    gcEntityList_c lists[4];
    int s = sheet->tag(), b = body->tag(), nopts = 1, opts[1] = {edsps::IMPRINT_OPT_FACE_TARGET}, count = 0,
        ifail = 0;
    // The sheet is the target and the body the tool, so lists[0] holds sheet edges and lists[1]
    // body edges. The loops below pair the two by index.
    gc_kernelCall([&] { IMPRNT(&s, &b, &nopts, opts, lists[0], lists[1], lists[2], lists[3], &count, &ifail); });
    if (ifail != 0 || count == 0) {
        cleanUp(body, lists[1], lists[3]);
        st = failed(gcMsgImprintNothing);
        return;
    }

    std::set<gcEdge_w*> kept;
    std::vector<gcEdge_w*> drop;
    for (int i = 0; i < lists[1].count(); ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(lists[1].getAt(i));
        if (edge == nullptr || !edge->isValid() || edge->hasTrackingId(kOldEdgeMark)) continue;
        const int n = faceCount(edge);
        bool onSelected = false;
        // Non-zero means the face carries the mark set in makeTool, so one selected face beside
        // the edge is enough to keep it.
        for (int k = 0; k < n && !onSelected; ++k) onSelected = faceAt(edge, k)->getTrackingId() != 0;
        if (!onSelected) {
            drop.push_back(edge);
            continue;
        }
        // Sides need exactly two faces at the line; one kept edge with another number undoes the
        // whole imprint.
        if (n != 2) {
            cleanUp(body, lists[1], lists[3]);
            st = failed(gcMsgImprintEdgeOpen);
            return;
        }
        kept.insert(edge);
    }
    if (kept.empty()) {
        cleanUp(body, lists[1], lists[3]);
        st = failed(gcMsgImprintNothing);
        return;
    }

    std::set<gcFace_w*> toolFaces;
    {
        gcEntityList_c out[6];
        int bounds[4] = {lists[0].getTag(), lists[1].getTag(), lists[2].getTag(), lists[3].getTag()};
        int four = 4, one = 1, sub[1] = {edsps::FACE_SET_SUBTRACT}, zero[1] = {0}, fault = 0;
        gc_kernelCall([&] {
            IDFSEN(&s, &b, &four, bounds, &one, sub, zero, out[0], out[1], out[2], out[3], out[4], out[5], &fault);
        });
        if (fault != 0) {
            for (int k : {0, 1, 4, 5}) out[k].deleteListsInEntityList();
            cleanUp(body, lists[1], lists[3]);
            st = failed(gcMsgImprintToolFailed);
            return;
        }
        // Each entry of out[0] is itself a list of faces. They are gathered into one set here,
        // because the inner lists are deleted right after.
        for (int i = 0; i < out[0].count(); ++i) {
            gcEntList_w* set = gc_wrap<gcEntList_w>(gc_tagOf(out[0].getAt(i)));
            for (int k = 0; k < set->count(); ++k) toolFaces.insert(static_cast<gcFace_w*>(set->getAt(k)));
        }
        for (int k : {0, 1, 4, 5}) out[k].deleteListsInEntityList();
    }

    SideTable table{faceArray, sideArray};
    bool sidesFailed = false;
    for (int i = 0; i < lists[1].count() && !sidesFailed; ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(lists[1].getAt(i));
        gcEdge_w* t = static_cast<gcEdge_w*>(lists[0].getAt(i));
        if (kept.count(edge) == 0 || t == nullptr || !t->isValid()) continue;
        gcFace_w* tFirst = faceAt(t, 0);
        gcFace_w *L = nullptr, *R = nullptr;
        facesBeside(edge, &L, &R);
        if (L == nullptr || R == nullptr) {
            sidesFailed = true;
            break;
        }
        // Done before the lookups below, so both faces are served even when their sides are
        // already known and the loop moves on.
        if (tFirst != nullptr) {
            tFirst->propagateFromEdgeIds(L);
            tFirst->propagateFromEdgeIds(R);
        }
        const INT_PTR li = table.find(L), ri = table.find(R);
        // With localSides only L is looked up. Otherwise a face already in the table decides its
        // neighbour: if L has side 1, R gets 1 - 1 = 0, and the direction test is needed only when
        // both are new.
        if (localSides) {
            if (li >= 0) continue;
        } else {
            if (li >= 0 && ri >= 0) continue;
            if (li >= 0) {
                table.add(R, 1 - table.side(li));
                continue;
            }
            if (ri >= 0) {
                table.add(L, 1 - table.side(ri));
                continue;
            }
        }
        // Classify by the tool face beside the line that lies outside the body.
        gcFace_w* toolFace = nullptr;
        const int nt = faceCount(t);
        for (int k = 0; k < nt; ++k)
            if (toolFaces.count(faceAt(t, k)) != 0) toolFace = faceAt(t, k);
        int reversed = 0;
        if (toolFace == nullptr) {
            // With no outside face, a single remaining tool face is on the opposite side of the
            // line, so it can still be used with the answer turned round. Any other number of
            // faces leaves the side undecided.
            if (nt != 1) {
                sidesFailed = true;
                break;
            }
            toolFace = faceAt(t, 0);
            reversed = 1;
        }
        // The fin tested is the one facesBeside took L from, so the result is L's side. Fins
        // running the same way give L 1 and R 0; with reversed set, L gets 0 and R 1.
        int side = sameWay(edge->coEdge(), t->getCoEdgeOnFace(toolFace));
        if (reversed) side = 1 - side;
        table.add(L, side);
        // With localSides R may have been entered by an earlier line; its first side then stands.
        if (table.find(R) < 0) table.add(R, 1 - side);
    }
    if (!sidesFailed && !localSides) enclosedFacePass(table, kept);
    // A failure here only sets the status: the counting and merging below still run on the faces
    // gathered so far.
    if (sidesFailed) st = failed(gcMsgImprintToolFailed);

    vel_FindNumberOfPlineSplits(faceArray, sideArray);
    for (gcEdge_w* edge : drop) mergeAway(edge);
    for (int i = 0; i < lists[3].count(); ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(lists[3].getAt(i));
        // Only the edge itself is offered for merging, without mergeAway's second try on the face;
        // an edge the kernel does not merge stays.
        if (edge != nullptr && edge->isValid()) {
            int e = edge->tag(), f = 0;
            gc_kernelCall([&] { MERGEN(&e, &f); });
        }
    }
    // Removes the old-edge marks. The face marks stay on the body after success, whereas cleanUp
    // takes both away.
    gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackEdge_ad);
}

// Imprints only the listed faces, so existing edges need no marking and no edges have to be
// dropped. Once the imprint has been made, a failure empties both arrays and merges the new edges
// away.
void vel_ImprintSelectedFaces(gcWire_w* wire, gcEntityList_c& faces, const mgUnitVector_c& direction, int twoSided,
                              suPtrArray* faceArray, suPtrArray* sideArray, utStatus_c* status) {
    utStatus_c local;
    utStatus_c& st = status != nullptr ? *status : local;
    gcBody_w* body = nullptr;
    gcBody_w* sheet = startImprint(wire, faces, direction, twoSided, faceArray, sideArray, &body, &st);
    if (sheet == nullptr) return;
    gcEntKeeper_c sheetKeeper(sheet);

    gcEntityList_c lists[4];
    int f = faces.getTag(), s = sheet->tag(), nopts = 0, opts[1] = {0}, count = 0, ifail = 0;
    // The faces are the target here and the sheet the tool, so the body's edges are in lists[0]
    // and lists[2], the reverse of vel_ImprintFaces.
    gc_kernelCall([&] { IMPRNT(&f, &s, &nopts, opts, lists[0], lists[1], lists[2], lists[3], &count, &ifail); });
    if (ifail != 0 || count == 0) {
        cleanUp(body, lists[0], lists[2]);
        st = failed(gcMsgImprintNothing);
        return;
    }

    SideTable table{faceArray, sideArray};
    std::set<gcEdge_w*> kept;
    for (int i = 0; i < lists[0].count(); ++i) {
        gcEdge_w* edge = static_cast<gcEdge_w*>(lists[0].getAt(i));
        gcEdge_w* t = static_cast<gcEdge_w*>(lists[1].getAt(i));
        if (edge == nullptr || !edge->isValid()) continue;
        if (faceCount(edge) < 2) {
            st = failed(gcMsgImprintEdgeOpen);
            break;
        }
        const unsigned int id0 = faceAt(edge, 0)->getTrackingId(), id1 = faceAt(edge, 1)->getTrackingId();
        // Both sides must be pieces of the same selected face. An edge between faces of ids 41 and
        // 58 runs along a border and splits neither, so it is passed over.
        if (id0 == 0 || id0 != id1) continue;
        kept.insert(edge);
        gcFace_w *L = nullptr, *R = nullptr;
        facesBeside(edge, &L, &R);
        if (L == nullptr || R == nullptr) continue;
        const INT_PTR li = table.find(L), ri = table.find(R);
        if (li >= 0 && ri >= 0) continue;
        if (li >= 0) {
            table.add(R, 1 - table.side(li));
            continue;
        }
        if (ri >= 0) {
            table.add(L, 1 - table.side(ri));
            continue;
        }
        gcFace_w* toolFace = t != nullptr && t->isValid() ? faceAt(t, 0) : nullptr;
        if (toolFace == nullptr) continue;
        toolFace->propagateFromEdgeIds(L);
        toolFace->propagateFromEdgeIds(R);
        mgPoint_c start, end;
        mgVector_c tangent, endTangent;
        edge->getEndTangents(&start, &end, &tangent, &endTangent);
        mgUnitVector_c nL, nT;
        L->getSurfNormal(start, &nL, nullptr);
        toolFace->getSurfNormal(start, &nT, nullptr);
        // The cross product lies in L's tangent plane, square to the line, and its dot product
        // with the tool normal picks the side. With nL (0,0,1) and tangent (1,0,0) it is (0,1,0):
        // a tool normal (0,1,0) gives L 0 and R 1, while (0,-1,0) gives the reverse.
        if ((mgVector_c(nL) * tangent) % mgVector_c(nT) > 0.0) {
            table.add(L, 0);
            table.add(R, 1);
        } else {
            table.add(L, 1);
            table.add(R, 0);
        }
    }
    // An empty table counts as a failure, so that the branch below takes the imprint back.
    if (st.isOk() && faceArray->IsEmpty()) st = failed(gcMsgImprintToolFailed);
    if (st.isOk()) enclosedFacePass(table, kept);

    if (st.isOk() && !faceArray->IsEmpty()) {
        // Runs after the enclosed-face pass, which still needs plain 0 and 1 in the side array.
        vel_FindNumberOfPlineSplits(faceArray, sideArray);
        for (int i = 0; i < lists[2].count(); ++i) {
            gcEdge_w* edge = static_cast<gcEdge_w*>(lists[2].getAt(i));
            if (edge != nullptr && edge->isValid()) {
                int e = edge->tag(), fl = 0;
                gc_kernelCall([&] { MERGEN(&e, &fl); });
            }
        }
        gcAttrib_w::destroyAllOnBody(body, gcPointerAttrib_w::trackEdge_ad);
    } else {
        faceArray->RemoveAll();
        sideArray->RemoveAll();
        cleanUp(body, lists[0], lists[2]);
    }
}
