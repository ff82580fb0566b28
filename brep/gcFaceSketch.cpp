// Faces for the host's sketches: a face projected onto the sketch plane (z = 0 of the sketch's
// coordinates), closed profiles joined into one face with holes, and whether a planar face lies
// in a plane.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kSketchClearance = 0.05;  // the swept face reaches this far past the plane
constexpr double kTouching = 1e-6;         // profiles closer than this touch
constexpr double kFar = 1e300;             // a distance that cannot be measured reads as far

void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// The kernel's clash count of the two profile sheets (they meet, overlap or one holds the other),
// with fresh lists for its list outputs.
int sheetsClash(gcBody_w* target, gcBody_w* tool) {
    gcIntList_c kinds;
    gcEntityList_c pairs;
    int a = target->tag(), b = tool->tag(), none = 0, all = 0, n = 0, ifail = 0;
    gc_kernelCall([&] { CLABYS(&a, &none, &b, &none, &all, kinds, pairs, &n, &ifail); });
    return ifail == 0 ? n : 0;
}

bool boundariesTouch(gcTopEnt_w* a, gcTopEnt_w* b) {
    double distance = kFar;
    if (a == nullptr || b == nullptr) return false;
    a->closestApproach(b, nullptr, nullptr, &distance, nullptr, nullptr);
    return std::fabs(distance) < kTouching;
}

double firstFaceArea(gcBody_w* sheet) {
    gcFace_w* face = sheet ? sheet->getFirstFace() : nullptr;
    double area = -1.0;
    if (face == nullptr || !face->getArea(&area, -1.0)) return -1.0;
    return area;
}

}  // namespace

gcBody_w* gcFace_w::projectToSketch(const mgXform_c& xform) const {
    gcFace_w* self = const_cast<gcFace_w*>(this);
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(&self, 1, 1);
    if (sheet == nullptr) return nullptr;
    gcFace_w* face = sheet->getFirstFace();
    mgPoint_c top, bottom;
    if (!sheet->applyXform(xform) || face == nullptr ||
        face->findExtremePoint(mgVector_c(0, 0, 1), &top, nullptr, nullptr) == nullptr ||
        face->findExtremePoint(mgVector_c(0, 0, -1), &bottom, nullptr, nullptr) == nullptr) {
        sheet->destroy(0);
        return nullptr;
    }
    // Below the sketch plane, then swept through it with the clearance on both sides.
    sheet->applyXform(mg_TranslateXform(mgVector_c(0, 0, -(top.z + kSketchClearance))));
    const double sweep[3] = {0.0, 0.0, top.z - bottom.z + 2.0 * kSketchClearance};
    int body = sheet->tag(), lateral = 0, sources = 0, count = 0, state = 0, ifail = 0;
    gc_kernelCall([&] { SWEENT(&body, sweep, &lateral, &sources, &count, &state, &ifail); });
    for (int list : {lateral, sources})
        if (list != 0) {
            int f = 0;
            gc_kernelCall([&] { DELIST(&list, &f); });
        }
    if (ifail != 0 || state == edsps::SWEEP_FAILED) {
        sheet->destroy(0);
        return nullptr;
    }
    gcPlane_w* plane = gcPlane_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(0, 0, 1));
    if (plane == nullptr) {
        sheet->destroy(0);
        return nullptr;
    }
    int surf = plane->tag(), kind = 0;
    gcEntityList_c front, back, sectionFaces;
    gc_kernelCall([&] { SECTBY(&body, &surf, front, back, sectionFaces, &kind, &ifail); });
    gcBody_w* result = nullptr;
    if (ifail == 0 && kind == edsps::SECTION_CUT && front.count() == 1 && back.count() == 1 &&
        sectionFaces.count() >= 1) {
        // The cut face of the piece below the plane faces up, the way of the sketch's z axis.
        PK_ENTITY_t firstBody = 0;
        const PK_ENTITY_t first = gc_tagOf(sectionFaces.getAt(0));
        gc_kernelCall([&] { return PK_FACE_ask_body(first, &firstBody); });
        gcFace_w* kept = reinterpret_cast<gcFace_w*>(
            firstBody == gc_tagOf(back.getAt(0)) || sectionFaces.count() < 2 ? sectionFaces.getAt(0)
                                                                             : sectionFaces.getAt(1));
        result = gcSheet_w::makeFromFaces(&kept, 1, 1);
    }
    // The swept body is in a side list unless the section missed it.
    if (!front.hasEntity(gc_wrap<gcTopEnt_w>(body)) && !back.hasEntity(gc_wrap<gcTopEnt_w>(body)))
        gc_wrap<gcBody_w>(body)->destroy(0);
    front.deleteAll();
    back.deleteAll();
    deleteEntity(surf);
    return result;
}

gcBody_w* gcFace_w::makeOneSketchFace(gcEntityList_c& sheets, gcEntityList_c& boundaries, int* index,
                                      unsigned int* code) {
    if (code) *code = gcMsgSketchFaceMade;
    const int n = sheets.count();
    if (n <= 0) return nullptr;
    auto sheetAt = [&](int i) { return reinterpret_cast<gcBody_w*>(sheets.getAt(i)); };
    if (n == 1) {
        if (index) *index = 0;
        return sheetAt(0);
    }
    auto refuse = [&](int p, int q, unsigned int why) -> gcBody_w* {
        if (index) *index = p * n + q;
        if (code) *code = why;
        return nullptr;
    };
    // The outer profile: the largest first face (the first of equal ones).
    int k = 0;
    double largest = firstFaceArea(sheetAt(0));
    for (int i = 1; i < n; ++i) {
        const double area = firstFaceArea(sheetAt(i));
        if (area > largest) {
            largest = area;
            k = i;
        }
    }
    gcBody_w* outer = sheetAt(k);
    gcTopEnt_w* outerBoundary = k < boundaries.count() ? boundaries.getAt(k) : nullptr;
    for (int i = 0; i < n; ++i) {
        if (i == k) continue;
        if (!sheetsClash(outer, sheetAt(i))) return refuse(i, k, gcMsgSketchProfileOutside);
        gcTopEnt_w* boundary = i < boundaries.count() ? boundaries.getAt(i) : nullptr;
        if (boundariesTouch(outerBoundary, boundary)) return refuse(i, k, gcMsgSketchProfilesTouch);
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (i == k || j == k || !sheetsClash(sheetAt(i), sheetAt(j))) continue;
            gcTopEnt_w* bi = i < boundaries.count() ? boundaries.getAt(i) : nullptr;
            gcTopEnt_w* bj = j < boundaries.count() ? boundaries.getAt(j) : nullptr;
            return refuse(j, i, boundariesTouch(bi, bj) ? gcMsgSketchProfilesTouch : gcMsgSketchProfilesOverlap);
        }
    gcEntityList_c tools;
    for (int i = 0; i < n; ++i)
        if (i != k) tools.add(sheetAt(i));
    int target = outer->tag(), tool = tools.getTag(), nopts = 1, opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0};
    int count = 0, ifail = 0;
    gcEntityList_c results;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, results, &count, &ifail); });
    if (index) *index = k;
    return outer;
}

int gcFace_w::isOverlap(const mgPoint_c& point, const mgUnitVector_c& direction) {
    const mgVector_c n = normal();
    if (n.isNull()) return 0;
    return mgVector_c(direction).isParallelTo(n) && isPointOnPlane(point, 0.0) ? 1 : 0;
}
