// Drafted extrusion ends: every swept solid tapered about its start face, the angle signed by
// the end's draft direction and the profile's nesting; where the kernel cannot taper a sweep
// as made, it is first cut just beyond the imprint of its end entity.
#include "features/gcExtrudeDraft.h"
#include "features/gcEndSpec.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <cmath>

namespace {

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

gcBody_w* bodyAt(gcEntityList_c* list, int i) { return static_cast<gcBody_w*>(list->getAt(i)); }

// The draft angle of the pass: end 0's for a single-ended record, negated when the end's
// draft direction flag is 0.
double passAngle(gcEndSpec_c* ends, int pass) {
    int end = ends->getSingleEnd() != 0 ? 0 : pass;
    double a = ends->getAngle(end);
    return ends->getDraftDir(end) == 0 ? -a : a;
}

// -1 when profile i lies inside another profile (its nesting row holds a -1), else +1.
int nestingSign(const int* nesting, int n, int i) {
    if (nesting == nullptr) return 1;
    for (int k = 0; k < n; ++k)
        if (nesting[i * n + k] == -1) return -1;
    return 1;
}

// Imprints tool on body (only the body changes: option 14901); the new edges of the body are
// appended to newEdges. 1 when the kernel reports no fault; *count gets the imprint's count.
int imprintOnBody(gcBody_w* body, gcEnt_w* tool, gcEntityList_c* newEdges, int* count) {
    int target = body->tag(), toolTag = tool->tag(), nopts = 1, opts[1] = {edsps::IMPRINT_OPT_TARGET_ONLY};
    gcEntityList_c made, toolEdges, oldTarget, oldTool;
    int ifail = 0;
    *count = 0;
    gc_kernelCall([&] {
        IMPRNT(&target, &toolTag, &nopts, opts, made, toolEdges, oldTarget, oldTool, count, &ifail);
    });
    if (ifail != 0) return 0;
    newEdges->append(&made);
    return 1;
}

// A cylindrical end face that the body does not reach as bounded: a sheet of a copy of it,
// re-edged to its surface's whole parameter ranges, is imprinted instead.
int imprintOnBodyByWholeSurface(gcBody_w* body, gcFace_w* face, gcEntityList_c* newEdges, int* count) {
    const int dropFaceIds = 1;
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(&face, 1, dropFaceIds);
    if (sheet == nullptr) return 0;
    int ok = 0;
    gcSurface_w* surface = face->getSurface();
    double u[2] = {0, 0}, v[2] = {0, 0};
    if (surface != nullptr && surface->parameterization(u, v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
        double box[4] = {u[0], u[1], v[0], v[1]};
        int t = sheet->tag(), ifail = 0;
        gc_kernelCall([&] { REEDSH(&t, box, &ifail); });
        if (ifail == 0) ok = imprintOnBody(body, sheet->getFirstFace(), newEdges, count);
    }
    sheet->destroy();
    return ok;
}

// Imprints a plane on the body; the new edges appended. 1 when the kernel reports no fault.
int imprintPlaneOnBody(gcBody_w* body, gcSurface_w* plane, gcEntityList_c* newEdges, int* count) {
    *count = 0;
    return body->imprintPlane(static_cast<gcPlane_w*>(plane), 1e-6, count, newEdges);
}

// A plane surface through the point with the normal; null on failure.
gcSurface_w* makePlane(const mgPoint_c& point, const mgUnitVector_c& normal) {
    double p[3] = {point.x, point.y, point.z}, n[3] = {normal.x(), normal.y(), normal.z()};
    int plane = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(p, n, &plane, &ifail); });
    return ifail == 0 ? gc_wrap<gcSurface_w>(plane) : nullptr;
}
}  // namespace

utStatus_c gc_draftSolidEnds(gcBody_w* target, gcEntityList_c* results, mgPoint_c* point,
                             mgUnitVector_c* direction, gcEndSpec_c* endSpec, int* nesting, int pass) {
    int n = results->count();
    for (int i = 0; i < n; ++i) {
        gcBody_w* body = bodyAt(results, i);
        gcFace_w* start = body->getPlanarFace(point, direction);
        if (start == nullptr) return failure(gcMsgDraftFailed);
        double angle = passAngle(endSpec, pass) * nestingSign(nesting, n, i);
        gcBody_w* backup = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
        if (body->draftExtrudedBody(start, angle) && body->getPlanarFace(point, direction) != nullptr) {
            if (backup != nullptr) backup->destroy();
            continue;
        }
        if (backup == nullptr) return failure(gcMsgDraftFailed);
        body->destroy();
        results->setAt(i, backup);
        gcFace_w* backupStart = backup->getPlanarFace(point, direction);
        if (backupStart == nullptr) return failure(gcMsgDraftFailed);
        gcBody_w* drafted = backup;
        utStatus_c st = gc_draftEndByImprint(target, &drafted, backupStart, direction, angle, endSpec, pass);
        results->setAt(i, drafted);
        if (!st.isOk()) return st;
    }
    return utStatus_c();
}

utStatus_c gc_draftSheetEnds(gcEntityList_c* results, mgPoint_c*, mgUnitVector_c*, gcEndSpec_c*, int) {
    return results != nullptr && results->count() > 0 ? failure(gcMsgSheetsNotDrafted) : utStatus_c();
}

utStatus_c gc_draftEndByImprint(gcBody_w* target, gcBody_w** body, gcFace_w* startFace,
                                mgUnitVector_c* direction, double angle, gcEndSpec_c* endSpec, int pass) {
    gcEndSpecType_e type = endSpec->getType(pass);
    if (type == gcEndBlind || type == gcEndThroughAll || endSpec->getType(0) == gcEndMidPlane)
        return failure(gcMsgDraftFailed);
    if (body == nullptr || *body == nullptr || startFace == nullptr || direction == nullptr)
        return failure(gcMsgDraftFailed);
    gcBody_w* swept = *body;

    // The end imprinted on the body (only the body changes).
    gcEntityList_c newEdges;
    int count = 0, ok = 0;
    if (type == gcEndUpToNext) {
        if (target == nullptr) return failure(gcMsgDraftFailed);
        ok = imprintOnBody(swept, target, &newEdges, &count);
    } else {
        gcTopEnt_w* end = endSpec->getFace(pass);
        if (end == nullptr) return failure(gcMsgDraftFailed);
        gcFace_w* face = end->isFace() ? static_cast<gcFace_w*>(end) : nullptr;
        gcSurface_w* surface = face != nullptr ? face->getSurface() : reinterpret_cast<gcSurface_w*>(end);
        bool plane = surface != nullptr && surface->identity() == gcSurface_w::planeType();
        if (face != nullptr && !plane) {
            ok = imprintOnBody(swept, face, &newEdges, &count);
            if (!ok) return failure(gcMsgDraftFailed);
            if (count <= 0 && surface->identity() == gcSurface_w::cylinderType())
                ok = imprintOnBodyByWholeSurface(swept, face, &newEdges, &count);
        } else {
            ok = imprintPlaneOnBody(swept, surface, &newEdges, &count);
        }
    }
    if (!ok || count <= 0) return failure(gcMsgDraftFailed);

    // How far the imprint reaches along the direction from the start face.
    gcEntityList_c faceSet, boundary, extra;
    if (!swept->identifyFaceSet(startFace, &newEdges, &faceSet, &boundary, &extra))
        return failure(gcMsgDraftFailed);
    gcEntityList_c* edges = boundary.count() > 0 ? &boundary : &newEdges;
    mgPoint_c q = startFace->anyPointOn();
    double reach = -1e100;
    for (int k = 0; k < edges->count(); ++k) {
        auto* edge = static_cast<gcEdge_w*>(edges->getAt(k));
        mgPoint_c extreme = edge->getExtremePoint(direction, nullptr, nullptr);
        reach = std::fmax(reach, (extreme - q) % *direction);
    }
    if (edges->count() == 0) return failure(gcMsgDraftFailed);
    if (type == gcEndOffsetFromEntity) reach -= endSpec->getDistance(pass);

    // Cut a little beyond it, keeping the start face, and taper what is left.
    mgPoint_c r = q + (mgVector_c(*direction) * reach) * 1.1;
    gcSurface_w* cutter = makePlane(r, *direction);
    if (cutter == nullptr) return failure(gcMsgDraftFailed);
    swept->eraseSeams();
    gcBody_w* piece = swept->trimBySurf(cutter, startFace, nullptr, nullptr);
    if (cutter->isValid()) cutter->destroy();
    if (piece == nullptr) return failure(gcMsgDraftFailed);
    if (piece != swept) {
        if (swept->isValid()) swept->destroy();
        *body = piece;
    }
    if (!startFace->isValid() || !piece->draftExtrudedBody(startFace, angle)) return failure(gcMsgDraftFailed);
    return utStatus_c();
}
