/*
 * Extrudes a planar profile along a vector: a copy of the profile's first face is turned to look
 * along the vector and swept in place into the returned body. The copy's edges are paired with the
 * profile's edges before the sweep, because the sweep turns that same sheet into the solid.
 * Afterwards the pairs, together with the kernel's parallel lists of swept faces and source edges,
 * put the lateral faces into profile order. In between, each source edge hands its ids and source
 * attribute to its face, which may first take a surface from a reference body.
 */
#include "modelling/gcSweep.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Second integer of an edgeSource_ad attribute: with 7 there, the first integer is the id of a
// face in the reference body.
constexpr int kEdgeSourceFromReference = 7;
// Written over the 7 once that face has been found.
constexpr int kEdgeSourceReferenceUsed = 8;
// Tolerance given to an edge whose surface is replaced when it carries none of its own.
constexpr double kDefaultSwapTolerance = 1e-6;

// The body's edges in kernel order.
std::vector<gcEdge_w*> edgesOf(const gcBody_w* body) {
    std::vector<gcEdge_w*> out;
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    // A failed enquiry gives an empty vector, which callers cannot tell from a body without edges.
    if (gc_kernelCall([&] { return PK_BODY_ask_edges(body->tag(), &n, &edges); }) != 0) return out;
    for (int i = 0; i < n; ++i) out.push_back(gc_wrap<gcEdge_w>(edges[i]));
    gc_MemoryFree(edges);
    return out;
}

gcFace_w* firstFaceOf(const gcBody_w* body) {
    PK_ENTITY_t face = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_face(body->tag(), &face); }) != 0) return nullptr;
    return gc_wrap<gcFace_w>(face);
}

// The integer fields of every attribute of def on the entity, with the attributes.
struct IntAttrib {
    // Kept beside the copied values because a change to them reaches the entity only through
    // setIntValues on this attribute.
    gcPointerAttrib_w* attrib;
    std::vector<int> values;
};
std::vector<IntAttrib> intAttribs(gcTopEnt_w* ent, gcAttribDef_w* def) {
    std::vector<IntAttrib> out;
    gcAttrib_w** all = nullptr;
    int n = gcAttrib_w::getAllFromEntity(ent, def, &all);
    for (int i = 0; i < n; ++i) {
        auto* a = static_cast<gcPointerAttrib_w*>(all[i]);
        int* v = nullptr;
        int m = a->getIntValues(&v);
        // The integers are copied so that the array handed out by getIntValues can be released at
        // once.
        out.push_back({a, std::vector<int>(v, v + m)});
        gc_MemoryFree(v);
    }
    if (all) gcAttrib_w::freeAttribList(all);
    return out;
}

void destroySheet(gcBody_w* sheet) {
    int t = sheet->tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// Gives the lateral face the surface of the reference face: the face's own surface is
// detached and a copy of the reference surface attached; the source edge and its opposite
// are made tolerant for the change and exact again when they allow. When the kernel cannot
// attach the copy the face keeps its own surface.
void takeReferenceSurface(gcFace_w* face, gcEdge_w* edge, gcSurface_w* reference) {
    // A positive tolerance recorded on the edge is used as it is, however small. Otherwise OUTLEN
    // is asked, and a failure or an answer below 1e-6 is raised to 1e-6: 2e-7 becomes 1e-6, while
    // 5e-5 stays.
    double tol = 0.0;
    if (!gcTolerAttrib_w::getTolerance(edge, &tol) || !(tol > 0.0)) {
        int t = edge->tag(), f = 0;
        gc_kernelCall([&] { OUTLEN(&t, &tol, &f); });
        if (f != 0 || tol < kDefaultSwapTolerance) tol = kDefaultSwapTolerance;
    }
    gcEdge_w* opposite = edge->getOppositeEdgeInFace(face);
    for (gcEdge_w* e : {edge, opposite}) {
        if (e == nullptr) continue;
        int t = e->tag(), f = 0;
        gcEntityList_c changed;
        gc_kernelCall([&] { SETLEN(&t, &tol, changed, &f); });
    }
    // Read before DETGEO, since the face no longer leads to its surface once that is detached, and
    // both the sense test and the later clean-up need it.
    gcSurface_w* old = face->getSurface();
    gcSurface_w* copy = reference->copy();
    if (copy == nullptr) return;
    // Sense 1 means that the face normal follows the surface normal, 0 that it opposes it. If the
    // copy's normal runs against the old one at the edge, the sense is flipped so that the face
    // keeps its outward side: an opposed face (0) on a copy with a reversed normal is attached
    // with 1.
    int sense = face->oppositeSense() ? 0 : 1;
    if (!gc_surfacesAgreeAtEdge(old, copy, edge)) sense = 1 - sense;
    int ft = face->tag(), ct = copy->tag(), ot = gc_tagOf(old), f = 0;
    gc_kernelCall([&] { DETGEO(&ft, &f); });
    // Nothing has been detached yet, so only the unattached copy has to go.
    if (f != 0) {
        copy->destroy();
        return;
    }
    gc_kernelCall([&] { ATTGEO(&ft, &ct, &sense, &f); });
    if (f != 0) {
        // Never leave the face without geometry: its own surface goes back.
        int own = 1, g = 0;
        gc_kernelCall([&] { ATTGEO(&ft, &ot, &own, &g); });
        copy->destroy();
        return;
    }
    // The face's own surface is now free geometry nobody holds (the kernel refuses to delete
    // it while another face still uses it): it goes whether or not the edges become exact.
    if (old != nullptr && old->isValid()) old->destroy();
    int result = 0;
    int et = edge->tag();
    gc_kernelCall([&] { RETLEN(&et, &result, &f); });
    // The recorded tolerance is cleared only when both edges report exact. Without an opposite
    // edge it stays, even if the source edge itself became exact.
    if (f != 0 || result != edsps::TOLERANCE_EXACT || opposite == nullptr) return;
    int pt = opposite->tag();
    gc_kernelCall([&] { RETLEN(&pt, &result, &f); });
    if (f != 0 || result != edsps::TOLERANCE_EXACT) return;
    gcTolerAttrib_w::clearTolerance(edge);
}
}  // namespace

void gc_traceSweep(const char*) {}

gcBody_w* gc_makeSweepProfileSheet(gcBody_w* profile, mgVector_c* vector, mgVector_c* normalOut) {
    if (profile == nullptr || vector == nullptr) return nullptr;
    int body = profile->tag(), type = 0, ifail = 0;
    gc_kernelCall([&] { ENBYTY(&body, &type, &ifail); });
    // A failed type enquiry and a body that is not a sheet both end as a null face, so one test
    // below covers them and the missing face.
    gcFace_w* face = ifail == 0 && type == edsps::BODY_TYPE_SHEET ? firstFaceOf(profile) : nullptr;
    if (face == nullptr) {
        gc_traceSweep("Function:\tgc_GenericSweep. Wrong bodyIn.\n");
        return nullptr;
    }
    int ft = face->tag();
    // IDSOFF below asks for the face's surface, so a face without one has it created first.
    if (face->getSurface() == nullptr) {
        int surfType = 0, surf = 0, state = 0;
        gc_kernelCall([&] { CRFASU(&ft, &surfType, &surf, &state, &ifail); });
        if (ifail != 0 || state == edsps::SWEEP_FAILED) return nullptr;
    }
    int surface = 0, opposes = 0;
    gc_kernelCall([&] { IDSOFF(&ft, &surface, &opposes, &ifail); });
    if (ifail != 0) return nullptr;
    int surfType = 0, surfSense = 1;
    double point[3], normal[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTSUR(&surface, &surfType, point, normal, &r1, &r2, &surfSense, &ifail); });
    if (ifail != 0 || surfType != edsps::CLASS_PLANE) {
        gc_traceSweep("Function:\tgc_GenericSweep. Wrong surface fitted.\n");
        return nullptr;
    }
    // The sheet is made from this one face as a body of its own, and the sweep later consumes that
    // body instead of the profile.
    int one = 1, sheet = 0;
    gc_kernelCall([&] { CRSHFA(&one, &ft, &sheet, &ifail); });
    if (ifail != 0 || sheet == 0) return nullptr;
    mgVector_c n(normal[0], normal[1], normal[2]);
    if (normalOut != nullptr) *normalOut = n;
    // Counts the reversals between the plane normal and the wanted direction: face against
    // surface, surface sense 0, plane normal against vector. Two cancel out: with opposes 1,
    // surfSense 1 and a dot product of -5 the count is 2, the face already looks along vector and
    // the sheet is left alone. With a dot product of 5 the count is 1 and the sheet is negated.
    int odd = (opposes == 1 ? 1 : 0) + (surfSense == 0 ? 1 : 0) + ((n % *vector) < 0.0 ? 1 : 0);
    if (odd % 2 == 1) {
        gc_kernelCall([&] { NEGENT(&sheet, &ifail); });
        if (ifail != 0) {
            // The sheet belongs to no caller yet, so it is deleted here or it would stay in the
            // session.
            gc_kernelCall([&] { DELENT(&sheet, &ifail); });
            return nullptr;
        }
        // The normal turns only together with the sheet. After an even count it is still the
        // plane's own normal, which may point against vector when the face opposes its surface.
        if (normalOut != nullptr) *normalOut *= -1.0;
    }
    return gc_wrap<gcBody_w>(sheet);
}

int gc_sameEdges(gcEdge_w* a, gcEdge_w* b, int midPointTest) {
    if (a == nullptr || b == nullptr) return 0;
    if (a->curveType() != b->curveType()) return 0;
    mgPoint_c as, ae, bs, be;
    a->getEndPts(&as, &ae);
    b->getEndPts(&bs, &be);
    // Direction counts: the same line run from the other end does not match.
    if (!(as == bs) || !(ae == be)) return 0;
    // Two half circles with the same start and end, one through (0,1) and one through (0,-1), are
    // told apart only by this test.
    if (midPointTest) {
        mgPoint_c am, bm;
        a->getMidData(&am, nullptr, nullptr);
        b->getMidData(&bm, nullptr, nullptr);
        if (!(am == bm)) return 0;
    }
    return 1;
}

gcFace_w* gc_findSweepStartCap(gcBody_w* body, gcEntityList_c* lateral, gcFace_w* profileFace) {
    if (body == nullptr) return nullptr;
    std::vector<gcFace_w*> faces;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody()) faces.push_back(f);
    for (auto it = faces.rbegin(); it != faces.rend(); ++it) {
        gcFace_w* f = *it;
        if (f == profileFace) continue;
        // A list with tag 0 excludes nothing, so every face goes on to the remaining tests.
        if (lateral != nullptr && lateral->getTag() != 0) {
            int list = lateral->getTag(), start = 1, ft = f->tag(), pos = 0, ifail = 0;
            gc_kernelCall([&] { SRCHTG(&list, &start, &ft, &pos, &ifail); });
            // If the search fails, the face is not taken as lateral and the two tests below
            // decide.
            if (ifail == 0 && pos != 0) continue;
        }
        if (!f->isPlanar()) continue;
        if (gcAttrib_w::getFromEntity(f, gcFaceIdAttrib_w::fromEdgeId_ad) != nullptr) continue;
        return f;
    }
    return nullptr;
}

int gc_surfacesAgreeAtEdge(gcSurface_w* first, gcSurface_w* second, gcEdge_w* edge) {
    if (first == nullptr || second == nullptr || edge == nullptr) return 0;
    mgPoint_c mid, foot1, foot2;
    edge->getMidData(&mid, nullptr, nullptr);
    mgUnitVector_c n1, n2;
    // The mid point is projected onto each surface separately, so neither surface has to pass
    // exactly through the edge.
    first->pointPerp(mid, &foot1, &n1, nullptr, nullptr);
    second->pointPerp(mid, &foot2, &n2, nullptr, nullptr);
    // Perpendicular normals give 0 and count as not agreeing.
    return (n1 % n2) > 0.0 ? 1 : 0;
}

void gc_copyEdgeSourceToFace(gcEdge_w* edge, gcFace_w* face) {
    if (edge == nullptr || face == nullptr || !gcEnvironment_c::get()->getMatchBodies()) return;
    auto* a = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(edge, gcFaceIdAttrib_w::edgeSource_ad));
    if (a == nullptr) return;
    int* v = nullptr;
    int n = a->getIntValues(&v);
    // Integers the attribute lacks are read as 0, and the third is not carried over.
    int values[3] = {n > 0 ? v[0] : 0, n > 1 ? v[1] : 0, 0};
    gc_MemoryFree(v);
    if (values[0] == 0) return;
    // An edge with [12, 2, 5] gives its face [12, 3, 0], while [12, 8, 5] gives [12, 8, 0].
    if (values[1] >= 1 && values[1] <= 4) values[1] = 3;
    gcPointerAttrib_w::makeAttribute(face, gcFaceIdAttrib_w::edgeSource_ad, 3, values);
}

gcBody_w* gc_GenericSweep(gcBody_w* profile, mgVector_c* vector, gcEntityList_c* lateral, gcEntityList_c* ends,
                          gcBody_w const* reference) {
    if (profile == nullptr || vector == nullptr) return nullptr;
    std::vector<gcEdge_w*> profileEdges = edgesOf(profile);
    gcBody_w* sheet = gc_makeSweepProfileSheet(profile, vector, nullptr);
    if (sheet == nullptr) return nullptr;
    // Must be read before the sweep: afterwards the same body also holds the edges the sweep
    // created.
    std::vector<gcEdge_w*> sheetEdges = edgesOf(sheet);

    // Slot k holds the sheet edge that matches profile edge k.
    std::vector<gcEdge_w*> slots(sheetEdges.size(), nullptr);
    if (lateral != nullptr) {
        // Two circular arcs can share both ends and the curve type, so for a profile of two arcs
        // the mid points have to decide.
        int midTest = sheetEdges.size() == 2 && profileEdges.size() >= 2 &&
                      profileEdges[0]->curveType() == gcCurve_w::circleType() &&
                      profileEdges[1]->curveType() == gcCurve_w::circleType();
        // The ends and curve type of every edge, asked once: the pairing compares them n^2 times.
        struct Ends {
            // Stays false for a null edge, which then pairs with nothing.
            bool known = false;
            int type = 0;
            mgPoint_c start, end;
        };
        auto endsOf = [](const std::vector<gcEdge_w*>& es) {
            std::vector<Ends> out(es.size());
            for (size_t i = 0; i < es.size(); ++i) {
                if (es[i] == nullptr) continue;
                out[i].known = true;
                // One curve-data enquiry gives the type and the ends (the vertex positions, in
                // the edge's direction once the sense is applied), which is what curveType and
                // getEndPts report: one kernel call instead of eight.
                gcKernelCurveData d;
                if (gc_askCurveData(es[i]->tag(), 0, d)) {
                    out[i].type = d.type;
                    out[i].start = mgPoint_c(d.start[0], d.start[1], d.start[2]);
                    out[i].end = mgPoint_c(d.end[0], d.end[1], d.end[2]);
                    if (d.sense == 0) std::swap(out[i].start, out[i].end);
                } else {
                    // The type stays 0 here, so such an edge pairs only with one whose type is
                    // also 0.
                    es[i]->getEndPts(&out[i].start, &out[i].end);
                }
            }
            return out;
        };
        const std::vector<Ends> sheetEnds = endsOf(sheetEdges), profileEnds = endsOf(profileEdges);
        for (size_t i = 0; i < sheetEdges.size(); ++i)
            for (size_t k = 0; k < slots.size() && k < profileEdges.size(); ++k) {
                // A filled slot is not taken again, and the break lets a sheet edge fill one slot
                // only, so duplicate edges go to successive slots. With profile order A, B, C and
                // sheet order C, A, B, the slots 2, 0 and 1 are filled in turn.
                if (slots[k] != nullptr) continue;
                const Ends &a = sheetEnds[i], &b = profileEnds[k];
                if (!a.known || !b.known || a.type != b.type || !(a.start == b.start) || !(a.end == b.end)) continue;
                if (midTest && !gc_sameEdges(sheetEdges[i], profileEdges[k], midTest)) continue;
                slots[k] = sheetEdges[i];
                break;
            }
    }

    // Taken while the sheet still has a single face. After the sweep the body's first face need
    // not be this one, and both caps are identified through it.
    gcFace_w* profileFace = firstFaceOf(sheet);
    gcEntityList_c sweptFaces, sourceEdges;
    int st = sheet->tag(), count = 0, state = 0, ifail = 0;
    double v[3] = {vector->x(), vector->y(), vector->z()};
    gc_kernelCall([&] { SWEENT(&st, v, sweptFaces, sourceEdges, &count, &state, &ifail); });
    // The caller's lists are filled only further down, so a failed sweep leaves them untouched
    // once the sheet is gone.
    if (ifail != 0 || state == edsps::SWEEP_FAILED) {
        destroySheet(sheet);
        return nullptr;
    }

    if (lateral != nullptr) {
        gcEnt_w* refBody = const_cast<gcBody_w*>(reference);
        // Both lists read once: each entry asked of the kernel list costs two calls.
        const std::vector<int> faceTags = gc_listTags(sweptFaces.getTag());
        const std::vector<int> edgeTags = gc_listTags(sourceEdges.getTag());
        // An index past the end of a list reads as tag 0 instead of running out of range.
        auto entry = [](const std::vector<int>& tags, int i) { return i < int(tags.size()) ? tags[size_t(i)] : 0; };
        for (int i = 0; i < count; ++i) {
            auto* face = gc_wrap<gcFace_w>(entry(faceTags, i));
            auto* e = gc_wrap<gcEdge_w>(entry(edgeTags, i));
            if (face == nullptr || e == nullptr) continue;
            if (reference != nullptr) {
                gcSurface_w* surface = nullptr;
                // With several attributes of kind 7 the last one found supplies the surface. An id
                // that finds no face drops any surface chosen so far and ends the search, so the
                // lateral face keeps its own.
                for (IntAttrib& a : intAttribs(e, gcFaceIdAttrib_w::edgeSource_ad)) {
                    if (a.values.size() < 2 || a.values[1] != kEdgeSourceFromReference) continue;
                    auto* refFace = static_cast<gcFace_w*>(
                        static_cast<gcBody_w*>(refBody)->getEntFromId(a.values[0], edsps::CLASS_FACE));
                    if (refFace == nullptr) {
                        surface = nullptr;
                        break;
                    }
                    surface = refFace->getSurface();
                    // Has to precede gc_copyEdgeSourceToFace below, which copies the kind as it
                    // then stands: an edge with [12, 7, 0] passes [12, 8, 0] to its face.
                    a.values[1] = kEdgeSourceReferenceUsed;
                    a.attrib->setIntValues(a.values.data(), static_cast<int>(a.values.size()), 0);
                }
                if (surface != nullptr) takeReferenceSurface(face, e, surface);
            }
            e->propagateEdgeIds(face, 1, nullptr, 0);
            gc_copyEdgeSourceToFace(e, face);
        }
        for (int k = 0; k < count; ++k) {
            gcTopEnt_w* face = nullptr;
            // The slot's edge is looked up among the source edges, and its position there picks
            // the face. If profile edge 2 was swept as entry 0, faceTags[0] becomes the third
            // entry of lateral. An edge without a match adds null, so later entries keep their
            // index.
            if (k < static_cast<int>(slots.size()) && slots[k] != nullptr) {
                auto pos = std::find(edgeTags.begin(), edgeTags.end(), slots[k]->tag());
                if (pos != edgeTags.end()) face = gc_wrap<gcTopEnt_w>(entry(faceTags, int(pos - edgeTags.begin())));
            }
            lateral->add(face);
        }
    }

    if (ends != nullptr) {
        ends->add(profileFace);
        // The cap is found by exclusion, which is why the swept faces are passed along with the
        // profile face.
        ends->add(gc_findSweepStartCap(sheet, &sweptFaces, profileFace));
        int n = 0;
        gcEdge_w** edges = nullptr;
        profileFace->getEdges(&n, &edges);
        // The source attributes are removed from the edges of the carried profile face only now,
        // after the loop above has read them to label the lateral faces.
        for (int i = 0; i < n; ++i) gcAttrib_w::destroyAllOnEntity(edges[i], gcFaceIdAttrib_w::edgeSource_ad);
        gc_MemoryFree(edges);
    }
    return sheet;
}
