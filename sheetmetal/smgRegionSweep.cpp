// The region's solid from its sheet, and the face identities of the region's faces carried
// over to the new end and side faces.
#include "sheetmetal/smgRegion.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgXformBuild.h"
#include "modelling/gcSweep.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <vector>

namespace {

// Gives the target a new "FACE_ID" (one more reference) for each "FACE_ID" of the source, or,
// when it has none, for each of its "TEMP_SURFID"s; 0 when either face is missing.
int gc_copyFaceIds(const gcFace_w* source, gcFace_w* target) {
    if (source == nullptr || target == nullptr) return 0;
    auto* from = const_cast<gcFace_w*>(source);
    gcFaceIdAttrib_w** ids = nullptr;
    int n = gcFaceIdAttrib_w::getAllFromEntity(from, &ids);
    if (n == 0) {
        gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(ids));
        ids = nullptr;
        n = gcFaceIdAttrib_w::getAllTempFromEntity(from, &ids);
    }
    for (int i = 0; i < n && ids != nullptr; ++i)
        gc_AssignSurfId(target, ids[i]->getGcSurfaceIdRep(), 1, ids[i]->getTimeStamp());
    gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(ids));
    return 1;
}

void destroyBody(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy(1);
}

}  // namespace

int smgRegion_c::removeHoleLoops(gcBody_w* regionSheet) {
    gcFace_w* face = regionSheet->getFirstFace();
    if (face == nullptr) return 0;
    int n = 0;
    gcLoop_w** loops = nullptr;
    face->getLoops(&n, &loops);
    gcArrayKeeper_c keeper(loops);
    std::vector<int> holes;
    for (int i = 0; i < n && loops != nullptr; ++i)
        if (!loops[i]->isPeripheral()) holes.push_back(loops[i]->tag());
    int ok = 1;
    for (int tag : holes)
        if (gc_kernelCall([&] { return PK_LOOP_delete_from_sheet_body(tag); }) != 0) ok = 0;
    return ok;
}

int smgRegion_c::copySideFaceIds(gcFace_w* side) {
    if (side == nullptr) return 0;
    // The value names an edge of the part only when it is the tag of a live edge: other tools
    // leave small numbers (1 for "no source") in the same attribute.
    gcEdge_w* edge = nullptr;
    if (gcAttrib_w::getFromEntity(side, gcFaceIdAttrib_w::fromEdgeId_ad) != nullptr) {
        const int value = static_cast<int>(side->getId());
        auto* e = gc_wrap<gcEdge_w>(value);
        if (value != 1 && e->isValid() && e->identity() == edsps::CLASS_EDGE) edge = e;
    }
    if (edge == nullptr) {
        gcAttrib_w::destroyAllOnEntity(side, gcFaceIdAttrib_w::fromEdgeId_ad);
        return 0;
    }
    gcFace_w* faces[2] = {nullptr, nullptr};
    int count = 0;
    edge->getTwoAdjacentFaces(faces, &count);
    if (count != 2) return 0;
    auto isRegionFace = [&](const gcFace_w* f) { return f == topFace || f == bottomFace; };
    gcFace_w* source = nullptr;
    if (isRegionFace(faces[0])) source = faces[1];
    else if (isRegionFace(faces[1])) source = faces[0];
    gcAttrib_w::destroyAllOnEntity(side, gcFaceIdAttrib_w::fromEdgeId_ad);
    return gc_copyFaceIds(source, side);
}

int smgRegion_c::transferFaceIds(gcBody_w* body, gcEntityList_c& ends, gcEntityList_c& sides) {
    (void)body;
    if (ends.count() != 2) return 0;
    // The sweep lists the far cap (the profile face carried along) first, then the start cap.
    gcFace_w* farCap = static_cast<gcFace_w*>(ends.getAt(0));
    gcFace_w* startCap = static_cast<gcFace_w*>(ends.getAt(1));
    if (reverseThicken != 0) {
        gc_copyFaceIds(topFace, startCap);
        gc_copyFaceIds(bottomFace, farCap);
    } else {
        gc_copyFaceIds(topFace, farCap);
        gc_copyFaceIds(bottomFace, startCap);
    }
    for (int i = 0; i < sides.count(); ++i) copySideFaceIds(static_cast<gcFace_w*>(sides.getAt(i)));
    return 1;
}

gcBody_w* smgRegion_c::sweepWithExtraBodies(gcBody_w* regionSheet, gcBody_w* first, gcBody_w* second) {
    gcFace_w* face = regionSheet->getFirstFace();
    if (face == nullptr || first == nullptr) return nullptr;
    const mgVector_c n = mgUnitVector_c(face->normal());
    const double e = regionSheet->maxExtent();
    // The prism reaches twice the sheet's extent to either side, so every feature sheet lies
    // inside it.
    if (!regionSheet->applyXform(mg_TranslateXform(-2.0 * e * n))) return nullptr;
    mgVector_c v = 4.0 * e * n;
    gcEntityList_c lateral, ends;
    gcBody_w* prism = gc_GenericSweep(regionSheet, &v, &lateral, &ends, nullptr);
    if (prism == nullptr) return nullptr;
    if (!transferFaceIds(prism, ends, lateral)) {
        prism->destroy(1);
        return nullptr;
    }
    PK_BODY_boolean_o_t options{};
    options.o_t_version = 3;
    options.function = edsps::BOOL_SUBTRACT;
    // The feature sheets are faces of the part, their normals pointing out of the material; what
    // lies in front of them goes and the region's material behind them stays. The kernel's
    // fence names the side a subtract removes.
    options.fence = edsps::BOOL_FENCE_FRONT;
    std::vector<PK_ENTITY_t> tools{first->tag()};
    if (second != nullptr) tools.push_back(second->tag());
    int count = 0;
    PK_ENTITY_t* results = nullptr;
    const int fault = gc_kernelCall([&] {
        return PK_BODY_boolean(prism->tag(), static_cast<int>(tools.size()), tools.data(), &options, &count, &results);
    });
    gcArrayKeeper_c keeper(results);
    if (fault == 0 && count == 1) return gc_wrap<gcBody_w>(results[0]);
    for (int i = 0; i < count && results != nullptr; ++i) destroyBody(gc_wrap<gcBody_w>(results[i]));
    destroyBody(prism);
    return nullptr;
}

gcBody_w* smgRegion_c::sweepRegion(const mgVector_c& v) {
    if (sheet == nullptr) return nullptr;
    gcBody_w* solid = nullptr;
    if (extraBody1 != nullptr) {
        removeHoleLoops(sheet);
        solid = sweepWithExtraBodies(sheet, extraBody1, extraBody2);
    } else {
        mgVector_c along = v;
        gcEntityList_c lateral, ends;
        solid = gc_GenericSweep(sheet, &along, &lateral, &ends, nullptr);
        if (solid != nullptr && !transferFaceIds(solid, ends, lateral)) {
            solid->destroy(1);
            solid = nullptr;
        }
    }
    if (solid != nullptr && !solid->isSolid()) {
        solid->destroy(1);
        solid = nullptr;
    }
    return solid;
}
