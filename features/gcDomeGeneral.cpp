#include "features/gcDomeGeneral.h"
#include "features/gcDomeInternal.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "brep/gcSheet.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcCurve.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftKnit.h"
#include "modelling/gcLoftSideSheets.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <vector>

namespace {

constexpr double kIntersectionEdgePrecision = 1e-6;
constexpr double kPatchCopyTolerance = 0.1;

// A face's fins: edge, the face across it (when asked) and whether the fin runs with the edge.
struct FaceFins {
    std::vector<gcEdge_w*> edges;
    std::vector<gcFace_w*> partners;
    std::vector<int> dirs;
};

// 0 when a fin has no edge or an asked partner is missing.
int readFins(gcFace_w* face, bool withPartners, FaceFins* fins) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    gcFace_w** partners = nullptr;
    int* dirs = nullptr;
    const int ok = face->getEdgesWithDirPartner(&n, &edges, withPartners ? &partners : nullptr, &dirs);
    if (ok && n > 0 && edges != nullptr && dirs != nullptr) {
        fins->edges.assign(edges, edges + n);
        fins->dirs.assign(dirs, dirs + n);
        if (partners != nullptr) fins->partners.assign(partners, partners + n);
    }
    delete[] edges;
    delete[] partners;
    delete[] dirs;
    return ok && !fins->edges.empty() && (!withPartners || fins->partners.size() == fins->edges.size()) ? 1 : 0;
}

// keepFaceIds: the body's face identities hold no references of its own, so none is released.
void destroyIfAlive(gcBody_w* body, int keepFaceIds = 0) {
    if (body != nullptr && body->isValid()) body->destroy(keepFaceIds);
}

// The edge-identity attributes on the edge, in the order they were made.
std::vector<gcAttrib_w*> edgeIdAttribs(gcEdge_w* edge) {
    gcAttrib_w** attribs = nullptr;
    const int n = gcAttrib_w::getAllFromEntity(edge, gcFaceIdAttrib_w::edgeId_ad, &attribs);
    std::vector<gcAttrib_w*> out(attribs, attribs + (attribs != nullptr && n > 0 ? n : 0));
    gcAttrib_w::freeAttribList(attribs);
    return out;
}

// Gives the edge the identity and returns the attribute that holds it, so that exactly this one
// is taken off again (the edge may carry identities of its own).
gcAttrib_w* assignTemporaryId(gcEdge_w* edge, int id) {
    edge->assignId(static_cast<unsigned long>(id));
    const std::vector<gcAttrib_w*> attribs = edgeIdAttribs(edge);
    return attribs.empty() ? nullptr : attribs.back();
}

// On the copy only the newest edge identity (the temporary index) stays, so that each lofted face
// reads back the index of the edge it rose from.
void keepNewestEdgeIds(gcBody_w* sheet) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    sheet->getEdges(&n, &edges);
    gcArrayKeeper_c keep(edges);
    for (int i = 0; i < n && edges != nullptr; ++i) {
        std::vector<gcAttrib_w*> attribs = edgeIdAttribs(edges[i]);
        if (!attribs.empty()) attribs.pop_back();
        for (gcAttrib_w* a : attribs) a->destroy();
    }
}

// The neighbour's face identities onto the dome face; an edge without a neighbour passes none.
void copyNeighbourIds(gcFace_w* neighbour, gcFace_w* domeFace) {
    if (neighbour != nullptr && domeFace != nullptr) neighbour->copyFaceIds(domeFace);
}

int indexOfFace(gcBody_w* body, gcFace_w* face) {
    int i = 0;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody(), ++i)
        if (f == face) return i;
    return -1;
}

gcFace_w* faceAt(gcBody_w* body, int index) {
    int i = 0;
    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody(), ++i)
        if (i == index) return f;
    return nullptr;
}

// The face boolean of one target face with one tool face; the result bodies into results.
utStatus_c faceBoolean(int operation, gcFace_w* targetFace, gcFace_w* toolFace, std::vector<gcBody_w*>* results) {
    suPtrArray targets, tools;
    targets.Add(targetFace);
    tools.Add(toolFace);
    gcBoolHelper_c helper;
    int count = 0;
    gcBody_w** bodies = nullptr;
    utStatus_c status = helper.doFaceBoolean(operation, targets, tools, &count, &bodies);
    gcArrayKeeper_c keep(bodies);
    results->assign(bodies, bodies + (bodies != nullptr && count > 0 ? count : 0));
    return status;
}

// The boolean rehearsed on copies of the target and the closed dome: 1 when it gives one body.
// A dome that would cut the target apart is refused before the target is touched.
int booleanGivesOneBody(int operation, gcBody_w* target, gcFace_w* targetFace, gcBody_w* closed, gcFace_w* capFace) {
    const int targetIndex = indexOfFace(target, targetFace), capIndex = indexOfFace(closed, capFace);
    gcBody_w* targetCopy = target->copy(gcCopyDropFaceIds, gcCopyNoRefs);
    gcBody_w* closedCopy = closed->copy(gcCopyDropFaceIds, gcCopyNoRefs);
    int one = 0;
    gcFace_w* copyFace = targetCopy != nullptr ? faceAt(targetCopy, targetIndex) : nullptr;
    gcFace_w* copyCap = closedCopy != nullptr ? faceAt(closedCopy, capIndex) : nullptr;
    if (copyFace != nullptr && copyCap != nullptr) {
        std::vector<gcBody_w*> results;
        one = faceBoolean(operation, copyFace, copyCap, &results).isOk() && results.size() == 1 ? 1 : 0;
        for (gcBody_w* b : results)
            if (b != targetCopy) destroyIfAlive(b);
    }
    destroyIfAlive(targetCopy);
    destroyIfAlive(closedCopy);
    return one;
}

} // namespace

void velDomeSetIntersectionEdgePrecision(gcFace_w* face) {
    if (face == nullptr) return;
    int n = 0;
    gcEdge_w** edges = nullptr;
    face->getEdges(&n, &edges);
    gcArrayKeeper_c keep(edges);
    for (int i = 0; i < n && edges != nullptr; ++i) {
        if (edges[i]->curveType() != edsps::CLASS_INTERSECTION_CURVE) continue;
        const int edge = edges[i]->tag();
        int changed = 0;
        PK_ENTITY_t* changedEdges = nullptr;
        gc_kernelCall([&] { return PK_EDGE_set_precision(edge, kIntersectionEdgePrecision, &changed, &changedEdges); });
        gcArrayKeeper_c keepChanged(changedEdges);
    }
}

utStatus_c velDomeLoftToApex(gcFace_w* face, mgPoint_c* base, mgPoint_c* apex, int loft, int noIdentityCopy,
                             gcBody_w** domeBody) {
    FaceFins fins;
    if (face == nullptr || base == nullptr || apex == nullptr || domeBody == nullptr || !readFins(face, true, &fins))
        return domeFailure(gcMsgDomeFailed);
    const int n = int(fins.edges.size());

    // Edge i carries the index i + 1 into the copy, and from there onto the face lofted from it.
    std::vector<gcAttrib_w*> temporary;
    for (int i = 0; i < n; ++i) temporary.push_back(assignTemporaryId(fins.edges[size_t(i)], i + 1));
    gcFace_w* faces[1] = {face};
    gcBody_w* sheet = gcSheet_w::makeFromFaces(faces, 1, 1);
    for (gcAttrib_w* a : temporary)
        if (a != nullptr) a->destroy();
    if (sheet == nullptr) return domeFailure(gcMsgDomeFailed);
    gcEntKeeper_c keepSheet(sheet);
    keepNewestEdgeIds(sheet);

    FaceFins section;
    if (!readFins(sheet->getFirstFace(), false, &section)) return domeFailure(gcMsgDomeFailed);
    const int m = int(section.edges.size());

    // A loft from the face's boundary to the apex point, arriving along the axis.
    gcEdge_w** edges[2] = {section.edges.data(), nullptr};
    int* senses[2] = {section.dirs.data(), nullptr};
    mgPoint_c points[2] = {*base, *apex};
    mgVector_c endTangents[2] = {mgVector_c(0.0, 0.0, 0.0), mgVector_c(mgUnitVector_c(*apex - *base))};
    suObList startFaces, endFaces;
    if (loft)
        for (gcFace_w* partner : fins.partners)
            if (partner != nullptr) startFaces.AddTail(reinterpret_cast<CObject*>(partner));
    int join = 1;
    utStatus_c status;
    gcBody_w* body = gc_makeBlendFromSectionEdges(2, m, edges, 0, senses, points, 0, &join, 0, gcSheetBody, endTangents,
                                                  &startFaces, &endFaces, 0, &status, 0);
    if (body == nullptr) return status.isOk() ? domeFailure(gcMsgDomeFailed) : status;
    if (!status.isOk() || body->getNumberFaces() != n) {
        body->destroy();
        return status.isOk() ? domeFailure(gcMsgDomeFailed) : status;
    }

    for (gcFace_w* f = body->getFirstFace(); f != nullptr; f = f->getNextInBody()) {
        const unsigned long k = f->getId();
        f->removeId(k);
        if (!noIdentityCopy && k >= 1 && k <= static_cast<unsigned long>(n)) copyNeighbourIds(fins.partners[k - 1], f);
    }
    // The copied identities are the dome body's own: destroying it releases what it holds.
    if (!noIdentityCopy) gc_addFaceIdRefs(body);
    *domeBody = body;
    return status;
}

utStatus_c velDomePatchesToApex(gcFace_w* face, mgPoint_c* base, mgPoint_c* apex, int noIdentityCopy,
                                gcBody_w** domeBody) {
    FaceFins fins;
    if (face == nullptr || base == nullptr || apex == nullptr || domeBody == nullptr || !readFins(face, true, &fins))
        return domeFailure(gcMsgDomeFailed);
    const size_t n = fins.edges.size();

    // Rows: the edge, the edge lifted by (apex - base), the apex; quadratic across, so every
    // patch leaves the plane along the axis and closes at the apex.
    mgPoint_c centres[3] = {*base, *apex, *apex};
    double scales[3] = {1.0, 1.0, 0.0};
    double vKnots[6] = {0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
    double rowWeights[3] = {1.0, 1.0, 1.0};
    std::vector<gcSurface_w*> patches;
    for (size_t i = 0; i < n; ++i) {
        gcCurve_w* copy = fins.edges[i]->makeCurveCopy(fins.dirs[i], 0, kPatchCopyTolerance);
        gcSurface_w* patch = copy == nullptr ? nullptr
                                             : gcBsurface_w::createScaledCntrlPtsSurf(static_cast<gcBcurve_w*>(copy),
                                                                                      centres, scales, 4, 3, 3, vKnots,
                                                                                      rowWeights, 0);
        if (copy != nullptr) copy->destroy();
        if (patch == nullptr) {
            for (gcSurface_w* p : patches) p->destroy();
            return domeFailure(gcMsgDomeCheckFailed);
        }
        patches.push_back(patch);
    }

    std::vector<gcBody_w*> sheets;
    for (size_t i = 0; i < n; ++i) {
        gcBody_w* sheet = patches[i]->makeSheet(1, 0, 1);
        if (sheet == nullptr) {
            for (gcBody_w* s : sheets) s->destroy();
            for (size_t j = i; j < n; ++j) patches[j]->destroy();
            return domeFailure(gcMsgDomeCheckFailed);
        }
        sheets.push_back(sheet);
    }
    if (!noIdentityCopy)
        for (size_t i = 0; i < n; ++i) copyNeighbourIds(fins.partners[i], sheets[i]->getFirstFace());

    gcBody_w* body = gc_knitSheets(edsps::KNIT_SHEET_OPTION, int(n), sheets.data(), nullptr, nullptr, nullptr, nullptr);
    if (body == nullptr) {
        for (gcBody_w* s : sheets) destroyIfAlive(s, 1);
        return domeFailure(gcMsgDomeCheckFailed);
    }
    if (!noIdentityCopy) gc_addFaceIdRefs(body);
    *domeBody = body;
    return utStatus_c();
}

utStatus_c velDomeReplaceShell(gcFace_w* face, gcBody_w* domeBody, int subtract, gcBody_w** result) {
    gcBody_w* target = face != nullptr ? face->getBody() : nullptr;
    if (target == nullptr || domeBody == nullptr || result == nullptr) {
        destroyIfAlive(domeBody);
        return domeFailure(gcMsgDomeReplaceFailed);
    }
    gcFace_w* faces[1] = {face};
    gcBody_w* sheet = gcSheet_w::makeFromBodyFace(faces, 1);
    mgPoint_c point = face->anyPointOn();
    mgUnitVector_c normal(face->normal());
    if (sheet == nullptr) {
        destroyIfAlive(domeBody);
        return domeFailure(gcMsgDomeReplaceFailed);
    }
    velDomeSetIntersectionEdgePrecision(sheet->getFirstFace());

    int option = edsps::KNIT_SOLID_OPTION;
    gcBody_w* closed = gc_knitEndCaps(sheet, domeBody, nullptr, nullptr, &option);
    if (closed == nullptr) {
        destroyIfAlive(sheet);
        destroyIfAlive(domeBody);
        return domeFailure(gcMsgDomeReplaceFailed);
    }

    gcEntityList_c capFaces;
    closed->getPlanarFaceList(&point, &capFaces, &normal);
    gcFace_w* cap = capFaces.count() > 0 ? static_cast<gcFace_w*>(capFaces.getAt(0)) : nullptr;
    capFaces.destroy();
    const int operation = subtract ? gcBoolHelper_c::subtractType() : gcBoolHelper_c::uniteType();
    if (cap == nullptr || !booleanGivesOneBody(operation, target, face, closed, cap)) {
        closed->destroy();
        return domeFailure(gcMsgDomeCheckFailed);
    }

    std::vector<gcBody_w*> results;
    utStatus_c status = faceBoolean(operation, face, cap, &results);
    if (status.isOk() && results.size() == 1) {
        *result = results[0];
        return status;
    }
    // The target is never among the bodies deleted: it is the host's.
    for (gcBody_w* b : results)
        if (b != target) destroyIfAlive(b);
    destroyIfAlive(closed);
    return domeFailure(gcMsgDomeCheckFailed);
}
