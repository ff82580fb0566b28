// The region's sheet to thicken: the common outline of its top and bottom faces, each edge on a
// bend marked with that bend, and the features standing in the region's holes either captured
// as feature sheets or cut out of the part as extra bodies.
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/gcBendData.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcKernelLock.h"
#include <cstdint>
#include <vector>

namespace {

// Marks of the shared tracking space that only this code writes.
constexpr unsigned int kFloodMark = 434343;
constexpr int kPeripheryMark = 31415;

utStatus_c sheetFailed() { return utStatus_c(gcMsgSheetCutFailed, utSeverityWarning); }

void destroyBody(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy(1);
}

// The pointer the entity's first "TRACK_EDGE" holds; null when none.
void* trackValue(gcTopEnt_w* entity) {
    auto* mark = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(entity, gcPointerAttrib_w::trackEdge_ad));
    return mark != nullptr ? mark->getPointer() : nullptr;
}

gcBendData_c* bendOf(const suPtrArray& bends, INT_PTR i) { return static_cast<gcBendData_c*>(bends.GetAt(i)); }

void addBendEdges(const gcBendData_c* bend, suPtrArray& edges) {
    gcCoEdge_w* fixed = bend->getFixedCoedge();
    gcCoEdge_w* moving = bend->getMovingCoedge();
    gcEdge_w* f = fixed != nullptr ? fixed->edge() : nullptr;
    gcEdge_w* m = moving != nullptr ? moving->edge() : nullptr;
    if (f != nullptr) edges.Add(f);
    if (m != nullptr && m != f) edges.Add(m);
}

// The edges of the bend coedges of the bends and of their adjacent bends, in that order.
void collectBendEdges(const suPtrArray& bends, suPtrArray& edges) {
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) {
        const gcBendData_c* b = bendOf(bends, i);
        if (b == nullptr) continue;
        addBendEdges(b, edges);
        for (INT_PTR j = 0; j < b->getAdjacentBends().GetSize(); ++j)
            addBendEdges(static_cast<gcBendData_c*>(b->getAdjacentBends().GetAt(j)), edges);
    }
}

int requiredBendTags(const suPtrArray& bends) {
    int n = 0;
    for (INT_PTR i = 0; i < bends.GetSize(); ++i)
        if (const gcBendData_c* b = bendOf(bends, i)) n += 1 + static_cast<int>(b->getAdjacentBends().GetSize());
    return n;
}

// Marks the edge with the bend whose fixed or moving coedge lies on source (a bend first, then
// its adjacent bends); 1 when one was found.
int tagEdgeWithBend(gcEdge_w* edge, const void* source, const suPtrArray& bends) {
    auto onBend = [&](gcBendData_c* b) {
        gcCoEdge_w* f = b->getFixedCoedge();
        gcCoEdge_w* m = b->getMovingCoedge();
        return (f != nullptr && f->edge() == source) || (m != nullptr && m->edge() == source);
    };
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) {
        gcBendData_c* b = bendOf(bends, i);
        if (b == nullptr) continue;
        gcBendData_c* hit = onBend(b) ? b : nullptr;
        for (INT_PTR j = 0; hit == nullptr && j < b->getAdjacentBends().GetSize(); ++j) {
            auto* a = static_cast<gcBendData_c*>(b->getAdjacentBends().GetAt(j));
            if (onBend(a)) hit = a;
        }
        if (hit != nullptr) {
            gcPointerAttrib_w::makeAttribute(edge, gcPointerAttrib_w::trackEdge_ad, hit);
            return 1;
        }
    }
    return 0;
}

// The face's normal near the point, taken a tenth of the parameter box away from the point's
// foot (inside the box), in the face's sense.
mgVector_c faceNormalNearPoint(gcFace_w* face, const mgPoint_c& point) {
    gcSurface_w* surface = face->getSurface();
    if (surface == nullptr) return mgVector_c();
    gcSurfaceParam_c uv;
    mgPoint_c foot;
    surface->pointPerp(point, &foot, nullptr, face, &uv);
    double u[2] = {0, 0}, v[2] = {0, 0};
    face->getUVBounds(u, v);
    const double du = 0.1 * (u[1] - u[0]), dv = 0.1 * (v[1] - v[0]);
    const double uu = uv.u() + du > u[1] ? uv.u() - du : uv.u() + du;
    const double vv = uv.v() + dv > v[1] ? uv.v() - dv : uv.v() + dv;
    mgPoint_c at;
    mgVector_c n;
    if (!surface->evaluateNormal(uu, vv, &at, &n)) return mgVector_c();
    return face->oppositeSense() ? -1.0 * n : n;
}

mgVector_c normalAt(gcFace_w* face, const mgPoint_c& point) {
    return face->isPlanar() ? face->normal() : faceNormalNearPoint(face, point);
}

// Whether the solid is concave at the source edge: the faces on its two sides fold towards
// each other (or a normal cannot be had).
bool isConcave(gcEdge_w* source) {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int count = 0;
    source->getTwoAdjacentFaces(faces, &count);
    if (count < 2) return false;
    gcFace_w* left = faces[0];
    gcFace_w* right = faces[1];
    if (!source->dirInFace(faces[0]) && source->dirInFace(faces[1])) std::swap(left, right);
    mgPoint_c mid;
    mgUnitVector_c t;
    source->getMidData(&mid, &t, nullptr);
    const mgVector_c nl = normalAt(left, mid), nr = normalAt(right, mid);
    if (nl.sqlen() < 1e-8 || nr.sqlen() < 1e-8) return true;
    return ((nl * t) % nr) >= 1e-8;
}

// Appends to bossLoops the face's loops (as loops of the region face) whose copies on the
// sheet hold a concave edge and no bend edge: the loops round features standing on the face.
void collectBossLoops(gcBody_w* sheet, gcFace_w* face, const suPtrArray& bendEdges, gcEntityList_c& bossLoops) {
    gcFace_w* first = sheet->getFirstFace();
    if (first == nullptr) return;
    int nLoops = 0;
    gcLoop_w** loops = nullptr;
    first->getLoops(&nLoops, &loops);
    gcArrayKeeper_c loopKeeper(loops);
    for (int i = 0; i < nLoops && loops != nullptr; ++i) {
        if (!loops[i]->isHole()) continue;
        int n = 0;
        gcEdge_w** edges = nullptr;
        loops[i]->getEdges(&n, &edges);
        gcArrayKeeper_c edgeKeeper(edges);
        bool onBend = false, concave = false;
        for (int k = 0; k < n && edges != nullptr && !onBend; ++k) {
            auto* source = static_cast<gcEdge_w*>(trackValue(edges[k]));
            if (bendEdges.isIn(source)) onBend = true;
            else if (source != nullptr && source->isValid() && isConcave(source)) concave = true;
        }
        if (onBend || !concave || n == 0) continue;
        auto* source = static_cast<gcEdge_w*>(trackValue(edges[0]));
        gcCoEdge_w* c = source != nullptr ? source->getCoEdgeOnFace(face) : nullptr;
        if (c != nullptr && c->loop() != nullptr) bossLoops.add(c->loop());
    }
}

// The raw fields of the "TRACK_EDGE" marks of the entity, which are then removed.
std::vector<std::vector<int>> takeTrackMarks(gcTopEnt_w* entity) {
    std::vector<std::vector<int>> fields;
    gcAttrib_w** marks = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(entity, gcPointerAttrib_w::trackEdge_ad, &marks);
    for (int i = 0; i < n && marks != nullptr; ++i) {
        int* values = nullptr;
        const int nv = static_cast<gcPointerAttrib_w*>(marks[i])->getIntValues(&values);
        fields.emplace_back(values, values + (values != nullptr ? nv : 0));
        gc_MemoryFree(values);
    }
    gcAttrib_w::freeAttribList(marks);
    gcAttrib_w::destroyAllOnEntity(entity, gcPointerAttrib_w::trackEdge_ad);
    return fields;
}

// Puts marks taken with takeTrackMarks back, field for field.
void restoreTrackMarks(gcTopEnt_w* entity, std::vector<std::vector<int>>& fields) {
    for (std::vector<int>& f : fields)
        gcPointerAttrib_w::makeAttribute(entity, gcPointerAttrib_w::trackEdge_ad, static_cast<int>(f.size()), f.data());
}

// Marks every face reached from face without crossing a bend edge (the peripheral loops of
// the top and bottom face are not crossed) and appends it to list; 0 when a bend edge is met.
int floodFeatureFaces(gcFace_w* face, gcFace_w* top, gcFace_w* bottom, const suPtrArray& bendEdges,
                      gcEntityList_c& list) {
    if (face->hasTrackingId(kFloodMark)) return 1;
    face->setTrackingId(kFloodMark);
    list.add(face);
    int nLoops = 0;
    gcLoop_w** loops = nullptr;
    face->getLoops(&nLoops, &loops);
    gcArrayKeeper_c loopKeeper(loops);
    for (int i = 0; i < nLoops && loops != nullptr; ++i) {
        if ((face == top || face == bottom) && loops[i]->isPeripheral()) continue;
        int n = 0;
        gcEdge_w** edges = nullptr;
        loops[i]->getEdges(&n, &edges);
        gcArrayKeeper_c edgeKeeper(edges);
        for (int k = 0; k < n && edges != nullptr; ++k) {
            if (bendEdges.isIn(edges[k])) return 0;
            gcEntityArray_c faces;
            const int nf = edges[k]->getFaces(&faces);
            for (int j = 0; j < nf && faces.items != nullptr; ++j) {
                auto* g = static_cast<gcFace_w*>(faces.items[j]);
                if (g == face || g->hasTrackingId(kFloodMark)) continue;
                if (!floodFeatureFaces(g, top, bottom, bendEdges, list)) return 0;
            }
        }
    }
    return 1;
}

void unmarkFlood(gcEntityList_c& faces) {
    for (int i = 0; i < faces.count(); ++i) static_cast<gcFace_w*>(faces.getAt(i))->removeTrackingId(kFloodMark);
}

gcBody_w* sheetOfFaces(gcEntityList_c& faces) {
    std::vector<gcFace_w*> list;
    for (int i = 0; i < faces.count(); ++i) list.push_back(static_cast<gcFace_w*>(faces.getAt(i)));
    if (list.empty()) return nullptr;
    return gcSheet_w::makeFromFaces(list.data(), static_cast<int>(list.size()), 0);
}

// Fills the holes of the sheet's first face that do not bound it from outside.
void removeInnerLoops(gcBody_w* sheet) {
    gcFace_w* face = sheet->getFirstFace();
    if (face == nullptr) return;
    int n = 0;
    gcLoop_w** loops = nullptr;
    face->getLoops(&n, &loops);
    gcArrayKeeper_c keeper(loops);
    suPtrArray kept;
    face->getNonHoleLoops(&kept);
    if (kept.GetSize() == n) return;
    for (int i = 0; i < n && loops != nullptr; ++i) {
        if (kept.isIn(loops[i])) continue;
        const int tag = loops[i]->tag();
        gc_kernelCall([&] { return PK_LOOP_delete_from_sheet_body(tag); });
    }
}

// A new wire of copies of the loop's edges; null when none can be made.
gcBody_w* wireOfLoop(gcLoop_w* loop) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    loop->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    if (n == 0 || edges == nullptr) return nullptr;
    int failIndex = 0, failKind = 0;
    return gcBody_w::makeEwire(n, edges, nullptr, 0, &failIndex, &failKind, 1);
}

double perimeterOf(gcLoop_w* loop) { return loop->getPerimeter(); }

// The first hole loop of face whose wire box clashes with the box of the loop moved across
// the thickness along the face's normal; null when none.
gcLoop_w* findOppositeHoleLoop(gcLoop_w* loop, gcFace_w* face, double thickness) {
    int n = 0;
    gcLoop_w** loops = nullptr;
    face->getLoops(&n, &loops);
    gcArrayKeeper_c keeper(loops);
    if (n <= 1 || loops == nullptr) return nullptr;
    gcBody_w* wire = wireOfLoop(loop);
    if (wire == nullptr) return nullptr;
    mgBBox_c box;
    const int boxed = wire->getBBox(&box);
    wire->destroy(1);
    if (!boxed) return nullptr;
    box += thickness * face->normal();
    for (int i = 0; i < n; ++i) {
        if (!loops[i]->isHole()) continue;
        gcBody_w* other = wireOfLoop(loops[i]);
        if (other == nullptr) continue;
        mgBBox_c otherBox;
        const int ok = other->getBBox(&otherBox);
        other->destroy(1);
        if (ok && otherBox.clash(&box)) return loops[i];
    }
    return nullptr;
}

int loopTouchesEdges(gcLoop_w* loop, const suPtrArray& edges) {
    int n = 0;
    gcEdge_w** own = nullptr;
    loop->getEdges(&n, &own);
    gcArrayKeeper_c keeper(own);
    for (int i = 0; i < n && own != nullptr; ++i)
        if (edges.isIn(own[i])) return 1;
    return 0;
}

// Moves the loops of from whose opposite hole loop on face is longer over to to (each once,
// and only when it touches no bend edge); the loops are looked at from the last.
void moveToLongerOpposite(gcEntityList_c& from, int count, gcEntityList_c& to, gcFace_w* face,
                          const suPtrArray& bendEdges, double thickness) {
    for (int i = count - 1; i >= 0; --i) {
        auto* l = static_cast<gcLoop_w*>(from.getAt(i));
        gcLoop_w* m = findOppositeHoleLoop(l, face, thickness);
        if (m == nullptr) continue;
        const double d = perimeterOf(m) - perimeterOf(l);
        if (std::fabs(d) < 1e-8 || d <= 0.0) continue;
        from.removeAt(i);
        if (!loopTouchesEdges(m, bendEdges)) to.addUnique(m);
    }
}

// Cuts the tools out of a copy of the face's body; the pieces other than the one round the
// features (found by the marks on the face's peripheral edges) go to extras. 1 on success.
int cutOutExtraBodies(gcFace_w* face, std::vector<gcBody_w*>& tools, gcEntityList_c* extras) {
    gcLoop_w* periphery = face->getPeripheralLoop();
    if (periphery == nullptr) {
        for (gcBody_w* t : tools) destroyBody(t);
        return 0;
    }
    int n = 0;
    gcEdge_w** edges = nullptr;
    periphery->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    for (int i = 0; i < n && edges != nullptr; ++i) edges[i]->setTrackingId(kPeripheryMark);
    int ok = 0;
    gcBody_w* copy = face->getBody()->copy(gcCopyKeepFaceIds, gcCopyNoRefs);
    if (copy != nullptr) {
        gcBoolHelper_c helper;
        int count = 0;
        gcBody_w** results = nullptr;
        utStatus_c status = helper.doBodyBoolean(gcBoolHelper_c::subtractType(), copy, static_cast<int>(tools.size()),
                                                 tools.data(), &count, &results);
        gcArrayKeeper_c resultKeeper(results);
        ok = status.isOk() && count == static_cast<int>(tools.size()) + 1 ? 1 : 0;
        for (int i = 0; i < count && results != nullptr; ++i) {
            gcBody_w* r = results[i];
            gcAttrib_w** marks = nullptr;
            const int nm = gcAttrib_w::getAllFromBody(r, gcPointerAttrib_w::trackEdge_ad, &marks);
            bool around = false;
            for (int k = 0; k < nm && marks != nullptr && !around; ++k) {
                int* values = nullptr;
                const int nv = static_cast<gcPointerAttrib_w*>(marks[k])->getIntValues(&values);
                for (int j = 0; j < nv && values != nullptr; ++j)
                    if (values[j] == kPeripheryMark) around = true;
                gcArrayKeeper_c valueKeeper(values);
            }
            gcAttrib_w::freeAttribList(marks);
            // On failure nothing is kept: every piece goes.
            if (around || !ok) r->destroy(1);
            else extras->add(r);
        }
        if (!status.isOk()) destroyBody(copy);
    }
    for (gcBody_w* t : tools) destroyBody(t);
    for (int i = 0; i < n && edges != nullptr; ++i) edges[i]->removeTrackingId(kPeripheryMark);
    return ok;
}

}  // namespace

// ---- The members -----------------------------------------------------------------------------

gcSheet_w* smgRegion_c::makeFaceSheet(gcFace_w* face, const suPtrArray& bendEdges, gcEntityList_c& bossLoops) const {
    if (face == nullptr) return nullptr;
    int n = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    if (n == 0 || edges == nullptr) return nullptr;
    // The edges' own marks (the bends' coedge trackers among them) are set aside while each
    // edge carries the one mark naming itself, and are put back afterwards.
    std::vector<std::vector<std::vector<int>>> kept(n);
    for (int i = 0; i < n; ++i) {
        kept[i] = takeTrackMarks(edges[i]);
        gcPointerAttrib_w::makeAttribute(edges[i], gcPointerAttrib_w::trackEdge_ad, edges[i]);
    }
    gcFace_w* faces[1] = {face};
    gcSheet_w* result = gcSheet_w::makeFromFaces(faces, 1, 1);
    for (int i = 0; i < n; ++i) {
        gcAttrib_w::destroyAllOnEntity(edges[i], gcPointerAttrib_w::trackEdge_ad);
        restoreTrackMarks(edges[i], kept[i]);
    }
    if (result == nullptr) return nullptr;
    collectBossLoops(result, face, bendEdges, bossLoops);
    result->mend(0);
    return result;
}

int smgRegion_c::captureFeatureSheets(gcFace_w* top, gcFace_w* bottom, const suPtrArray& bendEdges, gcBody_w** first,
                                      gcBody_w** second) const {
    gcEntityList_c a, b;
    int result = 0;
    if (floodFeatureFaces(top, top, bottom, bendEdges, a)) {
        if (bottom->hasTrackingId(kFloodMark)) result = 1;
        else if (floodFeatureFaces(bottom, top, bottom, bendEdges, b)) result = 2;
    }
    unmarkFlood(a);
    unmarkFlood(b);
    if (result == 0) return 0;
    *first = sheetOfFaces(a);
    if (*first == nullptr) return 0;
    if (result == 2) {
        *second = sheetOfFaces(b);
        if (*second == nullptr) {
            destroyBody(*first);
            *first = nullptr;
            return 0;
        }
    }
    return result;
}

int smgRegion_c::reconcileBossLoops(gcEntityList_c& top, gcEntityList_c& bottom, const suPtrArray& bendEdges,
                                    double thickness) {
    if (top.count() == 0 && bottom.count() == 0) return 1;
    const int bottomBefore = bottom.count();
    moveToLongerOpposite(top, top.count(), bottom, bottomFace, bendEdges, thickness);
    moveToLongerOpposite(bottom, bottomBefore, top, topFace, bendEdges, thickness);
    int ok = 1;
    if (top.count() > 0) ok &= makeBossTools(topFace, thickness, top);
    if (bottom.count() > 0) ok &= makeBossTools(bottomFace, thickness, bottom);
    return ok;
}

int smgRegion_c::makeBossTools(gcFace_w* face, double thickness, gcEntityList_c& loops) {
    if (loops.count() == 0) return 1;
    mgVector_c v = face->normal() * (-thickness);
    std::vector<gcBody_w*> tools;
    auto fail = [&] {
        for (gcBody_w* t : tools) destroyBody(t);
        return 0;
    };
    for (int i = 0; i < loops.count(); ++i) {
        gcBody_w* wire = wireOfLoop(static_cast<gcLoop_w*>(loops.getAt(i)));
        if (wire == nullptr) return fail();
        int n = 0;
        gcEdge_w** edges = nullptr;
        wire->getEdges(&n, &edges);
        for (int k = 0; k < n && edges != nullptr; ++k) edges[k]->assignId(static_cast<unsigned long>(k + 1));
        gc_MemoryFree(edges);
        // The wire sweeps into a sheet of its side faces (the generic sweep takes profile
        // sheets only).
        gcEntityList_c lateral;
        gcBody_w* swept = gcBody_w::makeVecSweep(wire, &v, &lateral);
        wire->destroy(1);
        if (swept == nullptr) return fail();
        std::vector<gcFace_w*> sides;
        for (int k = 0; k < lateral.count(); ++k)
            if (lateral.getAt(k) != nullptr) sides.push_back(static_cast<gcFace_w*>(lateral.getAt(k)));
        gcSheet_w* tool = sides.empty() ? nullptr
                                        : gcSheet_w::makeFromFaces(sides.data(), static_cast<int>(sides.size()), 1);
        swept->destroy(1);
        if (tool == nullptr) return fail();
        gcAttrib_w::destroyAllOnBody(tool, gcFaceIdAttrib_w::fromEdgeId_ad);
        tools.push_back(tool);
    }
    return cutOutExtraBodies(face, tools, extraBodies);
}

utStatus_c smgRegion_c::makeRegionSheet(const suPtrArray& bends, double thickness, gcSheet_w** out) {
    *out = nullptr;
    suPtrArray bendEdges;
    collectBendEdges(bends, bendEdges);
    gcEntityList_c topLoops, bottomLoops;
    gcSheet_w* top = makeFaceSheet(topFace, bendEdges, topLoops);
    gcSheet_w* bottom = makeFaceSheet(bottomFace, bendEdges, bottomLoops);
    if (top == nullptr || bottom == nullptr) {
        destroyBody(top);
        destroyBody(bottom);
        return sheetFailed();
    }
    extraBody1 = extraBody2 = nullptr;
    const int captured = captureFeatureSheets(topFace, bottomFace, bendEdges, &extraBody1, &extraBody2);
    const bool featuresCaptured = captured == 1 || captured == 2;
    auto failWith = [&](const utStatus_c& status, gcBody_w* more) {
        destroyBody(top);
        destroyBody(bottom);
        destroyBody(more);
        destroyBody(extraBody1);
        destroyBody(extraBody2);
        extraBody1 = extraBody2 = nullptr;
        return status;
    };
    if (!featuresCaptured && !reconcileBossLoops(topLoops, bottomLoops, bendEdges, thickness)) {
        losingBosses = 1;
        return failWith(utStatus_c(gcMsgRegionExtrasApart, utSeverityWarning), nullptr);
    }

    // Both sheets into the plane of the top sheet.
    gcFace_w* topSheetFace = top->getFirstFace();
    if (topSheetFace == nullptr) return failWith(sheetFailed(), nullptr);
    const mgPlane_c plane(top->getAPoint(), mgUnitVector_c(topSheetFace->normal()));
    const mgPoint_c p = bottom->getAPoint();
    mgPoint_c foot;
    plane.pointPerp(p, &foot);
    bottom->applyXform(mg_TranslateXform(foot - p));
    if (featuresCaptured) {
        removeInnerLoops(top);
        removeInnerLoops(bottom);
    }

    gcBody_w* bottomCopy = bottom->copy(gcCopyDropFaceIds, gcCopyNoRefs);
    suPtrArray pieces;
    gcBody_w* common = gc_intersectBodies(top, bottom, &pieces);
    for (INT_PTR i = 1; i < pieces.GetSize(); ++i) destroyBody(static_cast<gcBody_w*>(pieces.GetAt(i)));
    if (common == nullptr) return failWith(sheetFailed(), bottomCopy);
    if (common != top) destroyBody(top);
    top = nullptr;
    bottom = nullptr;

    const int required = requiredBendTags(bends);
    int tagged = 0;
    int n = 0;
    gcEdge_w** edges = nullptr;
    common->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    for (int i = n - 1; i >= 0 && edges != nullptr; --i) {
        gcEdge_w* e = edges[i];
        void* s = trackValue(e);
        if (s != nullptr) {
            // The mark naming the source goes; a bend's mark may take its place below.
            takeTrackMarks(e);
        } else {
            gcEdge_w* match = gc_findMatchedEdge(e, bottomCopy, nullptr);
            s = match != nullptr ? trackValue(match) : nullptr;
        }
        auto* source = static_cast<gcEdge_w*>(s);
        if (source == nullptr || !source->isValid() || source->identity() != edsps::CLASS_EDGE) {
            destroyBody(bottomCopy);
            return failWith(sheetFailed(), common);
        }
        e->assignId(static_cast<unsigned long>(source->tag()));
        tagged += tagEdgeWithBend(e, source, bends);
    }
    if (tagged < required && bottomCopy != nullptr) {
        int m = 0;
        gcEdge_w** copyEdges = nullptr;
        bottomCopy->getEdges(&m, &copyEdges);
        gcArrayKeeper_c copyKeeper(copyEdges);
        for (int i = 0; i < m && copyEdges != nullptr; ++i) {
            gcEdge_w* f = copyEdges[i];
            void* s = trackValue(f);
            takeTrackMarks(f);
            if (!tagEdgeWithBend(f, s, bends)) continue;
            gcEdge_w* match = gc_findMatchedEdge(f, common, nullptr);
            if (match == nullptr || trackValue(match) != nullptr) continue;
            gcPointerAttrib_w::makeAttribute(match, gcPointerAttrib_w::trackEdge_ad, trackValue(f));
            ++tagged;
        }
    }
    destroyBody(bottomCopy);
    if (tagged < static_cast<int>(bends.GetSize())) return failWith(sheetFailed(), common);
    *out = static_cast<gcSheet_w*>(common);
    return utStatus_c();
}

utStatus_c smgRegion_c::makeSheetToThicken(const mgUnitVector_c& dir, double thickness, const suPtrArray& bends,
                                           gcSheet_w** out) {
    if (out == nullptr) return sheetFailed();
    if (sheet != nullptr) {
        *out = sheet;
        return utStatus_c();
    }
    utStatus_c status = makeRegionSheet(bends, thickness, out);
    if (status.isOk()) sheet = *out;
    mgUnitVector_c t(topFace != nullptr ? topFace->normal() : mgVector_c());
    mgUnitVector_c b(bottomFace != nullptr ? bottomFace->normal() : mgVector_c());
    t *= flatXform;
    b *= flatXform;
    if (dir.isSameDirection(t)) reverseThicken = 0;
    else if (dir.isSameDirection(b)) reverseThicken = 1;
    return status;
}
