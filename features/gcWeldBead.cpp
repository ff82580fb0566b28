#include "features/gcWeldBead.h"
#include "features/gcFillet.h"
#include "features/gcWeldInternal.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cmath>

namespace {

// Mark bits of a face's "TRACK_FACE" value.
constexpr int kFromPart1 = 1, kFromPart2 = 2, kMarkSet3 = 4, kMarkSet4 = 8;
constexpr int kWeldFace1 = 0x10, kWeldFace2 = 0x20;
// The second unite attempt moves the weld faces this far into each other.
constexpr double kUniteRetryOffset = 1e-4;

bool has(const suPtrArray& set, const void* p) { return set.isIn(p) != 0; }

void destroyBody(gcBody_w* body) {
    if (body != nullptr) body->destroy();
}

// The face's mark bits and whether it carries a mark at all.
int marksOf(gcFace_w* face, bool* marked = nullptr) {
    const int has = face->hasTrackingId(0);
    if (marked != nullptr) *marked = has != 0;
    return has ? static_cast<int>(face->getTrackingId()) : 0;
}

bool isWeldFace1(int marks) { return (marks & kWeldFace1) && (marks & kFromPart1); }
bool isWeldFace2(int marks) { return (marks & kWeldFace2) && (marks & kFromPart2); }

// Adds the bit to the value of every "TRACK_FACE" attribute of the body.
void addMarkBit(gcBody_w* body, int bit) {
    gcAttrib_w** attribs = nullptr;
    const int n = gcAttrib_w::getAllFromBody(body, gcPointerAttrib_w::trackFace_ad, &attribs);
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        auto* attrib = static_cast<gcPointerAttrib_w*>(attribs[i]);
        int* values = nullptr;
        const int m = attrib->getIntValues(&values);
        int value = (m > 0 && values != nullptr ? values[0] : 0) | bit;
        gc_MemoryFree(values);
        attrib->setIntValues(&value, 1, 0);
    }
    gcAttrib_w::freeAttribList(attribs);
}

// The faces the weld offset moves: without an exclusion set the weld faces (a face that is a
// weld face of both parts twice), with one every face outside it.
gcEntityList_c* selectOffsetFaces(gcBody_w* body, const suPtrArray* exclusion, gcEntityList_c& list) {
    for (gcFace_w* face : gc_weldFacesOf(body)) {
        if (exclusion != nullptr) {
            if (!has(*exclusion, face)) list.add(face);
            continue;
        }
        const int marks = marksOf(face);
        if (isWeldFace1(marks)) list.add(face);
        if (isWeldFace2(marks)) list.add(face);
    }
    return &list;
}

// OFFABY of the listed faces of the body by d; 1 when the kernel reports it done.
int offsetFaces(gcBody_w* body, gcEntityList_c& faces, double d, double tolerance) {
    gcRealList_c noValues;
    int b = body->tag(), zero = 0, held = 0, extra = 0, result = 0, ifail = 0;
    int* faceList = faces;
    int* values = noValues;
    gc_kernelCall([&] {
        OFFABY(&b, &d, &zero, &held, faceList, values, &tolerance, &zero, &extra, &result, &ifail);
    });
    return ifail == 0 && (result == edsps::OFFSET_OK || result == edsps::OFFSET_OK_TOO);
}

// Moves the weld faces of the body (or, with an exclusion set, its other faces) by d, tried on
// a copy first: 0 with the body unchanged when the copy cannot be offset, else 1 once the same
// offset has been applied to the body itself.
int gc_WeldOffsetWeldFaces(double d, gcBody_w* body, const suPtrArray* exclusion) {
    const double tolerance = std::max(std::fabs(d * 0.01), 1e-6);
    gcBody_w* trial = body->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (trial == nullptr) return 0;
    gcEntityList_c trialFaces;
    const int fits = offsetFaces(trial, *selectOffsetFaces(trial, exclusion, trialFaces), d, tolerance);
    trial->destroy();
    if (!fits) return 0;
    gcEntityList_c faces;
    offsetFaces(body, *selectOffsetFaces(body, exclusion, faces), d, tolerance);
    return 1;
}

// Appends the face when its mark holds the bit, then its tangent neighbours the same way.
void gc_WeldCollectTangentFaces(int bit, gcFace_w* first, suPtrArray& set) {
    std::vector<gcFace_w*> pending{first};
    while (!pending.empty()) {
        gcFace_w* face = pending.back();
        pending.pop_back();
        bool marked = false;
        const int marks = marksOf(face, &marked);
        if (!marked || !(marks & bit) || has(set, face)) continue;
        set.Add(face);
        gcEntityList_c tangent;
        face->getTangeInciFaces(&tangent, 0);
        for (int i = tangent.count() - 1; i >= 0; --i) pending.push_back(static_cast<gcFace_w*>(tangent.getAt(i)));
    }
}

// The bead's fillet needs no say in its blends.
void gc_WeldFilletCallback(gcEntityList_c&) {}

// Unites a copy of each and, when that leaves one body, the tool into part1 itself; the held
// unfilleted copy of the union on success.
gcBody_w* uniteInto(gcBody_w* part1, gcBody_w* tool) {
    gcBody_w* trialTarget = part1->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    gcBody_w* trialTool = tool->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    bool passes = false;
    if (trialTarget != nullptr && trialTool != nullptr) {
        gcEntityList_c tools;
        tools.add(trialTool);
        int count = 0;
        passes = trialTarget->uniteMany(&tools, &count, 0).isOk() && count == 1;
    }
    destroyBody(trialTarget);
    destroyBody(trialTool);
    if (!passes) return nullptr;
    gcEntityList_c tools;
    tools.add(tool);
    int count = 0;
    if (!part1->uniteMany(&tools, &count, 0).isOk() || count != 1) return nullptr;
    return part1->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
}

// The edges where a weld face of part 1 meets one of part 2 in the union, each once.
void weldPath(gcBody_w* unionBody, gcEntityList_c& path) {
    std::vector<gcFace_w*> f1, f2;
    for (gcFace_w* face : gc_weldFacesOf(unionBody)) {
        const int marks = marksOf(face);
        if (isWeldFace1(marks)) f1.push_back(face);
        if (isWeldFace2(marks)) f2.push_back(face);
    }
    for (gcFace_w* a : f1)
        for (gcFace_w* b : f2) {
            if (a == b) continue;
            suPtrArray other, common;
            other.Add(b);
            a->getCommonEdges(&other, &common, 1);
            for (INT_PTR i = 0; i < common.GetSize(); ++i)
                if (common.GetAt(i) != nullptr) path.addUnique(static_cast<gcEdge_w*>(common.GetAt(i)));
        }
}

// Sorts the bead's marked faces into those on part 1, on part 2 and the others.
void sortBeadFaces(gcBody_w* bead, suPtrArray& faces1, suPtrArray& faces2, suPtrArray& others) {
    const std::vector<gcFace_w*> faces = gc_weldFacesOf(bead);
    for (gcFace_w* face : faces) {
        bool marked = false;
        const int marks = marksOf(face, &marked);
        if (!marked) continue;
        if (marks & (kMarkSet3 | kMarkSet4)) others.Add(face);
        else if (isWeldFace1(marks)) gc_WeldCollectTangentFaces(kFromPart1, face, faces1);
        else if (isWeldFace2(marks)) gc_WeldCollectTangentFaces(kFromPart2, face, faces2);
    }
    for (gcFace_w* face : faces) {
        if (!face->hasTrackingId(0) || has(faces1, face) || has(faces2, face)) continue;
        suPtrArray neighbours;
        face->getNeighbors(0, &neighbours, nullptr, 1);
        for (INT_PTR i = 0; i < neighbours.GetSize(); ++i) {
            void* n = neighbours.GetAt(i);
            if (n != nullptr && (has(faces1, n) || has(faces2, n))) {
                others.addUnique(face);
                break;
            }
        }
    }
}

// Takes the unfilleted union away from the filleted one; the bead (null when nothing is left)
// or the failure. The tool is consumed on success.
utStatus_c subtractUnion(gcBody_w* filleted, gcBody_w* unfilleted, gcBody_w** bead) {
    gcEntityList_c tools, results;
    tools.add(unfilleted);
    int target = filleted->tag(), nopts = 2, n = 0, fault = 0;
    int opts[2] = {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, data[2] = {0, 0};
    int* toolList = tools;
    gc_kernelCall([&] { BOPBYS(&target, toolList, &nopts, opts, data, results, &n, &fault); });
    *bead = nullptr;
    if (fault == edsps::FAULT_BOOLEAN_EMPTY) return utStatus_c();
    if (fault != 0) return utStatus_c(gcMsgWeldUniteFailed, utSeverityWarning);
    if (results.count() > 1) {
        results.deleteAll();
        return utStatus_c(gcMsgWeldSeveralBeads, utSeverityWarning);
    }
    if (results.count() == 1) *bead = static_cast<gcBody_w*>(results.getAt(0));
    return utStatus_c();
}

} // namespace

utStatus_c gc_WeldCreateFilletBead(gcBody_w& part1, gcBody_w& part2, suPtrArray& weldFaces1, suPtrArray& weldFaces2,
                                   suPtrArray& marks3, suPtrArray& marks4, mgXform_c placement1,
                                   mgXform_c placement2, int filletFlag, gcWeldSurfaceType_e /*surfaceType*/,
                                   double size, gcBody_w** bead, suPtrArray& beadFaces1, suPtrArray& beadFaces2,
                                   suPtrArray& otherFaces) {
    const utStatus_c noUnion(gcMsgWeldUniteFailed, utSeverityWarning);
    if (part1.isNull() || part2.isNull() || &part1 == &part2) return noUnion;

    // Marks on the parts' faces, carried onto their copies and then taken off the parts again.
    std::vector<gcFace_w*> collected = gc_weldFacesOf(&part1);
    for (gcFace_w* face : gc_weldFacesOf(&part2))
        if (std::find(collected.begin(), collected.end(), face) == collected.end()) collected.push_back(face);
    for (gcFace_w* face : collected) {
        int marks = 0;
        if (has(weldFaces1, face)) marks |= kWeldFace1;
        if (has(weldFaces2, face)) marks |= kWeldFace2;
        if (has(marks3, face)) marks |= kMarkSet3;
        if (has(marks4, face)) marks |= kMarkSet4;
        face->setTrackingId(static_cast<unsigned int>(marks));
    }
    gcBody_w* copy1 = part1.copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    gcBody_w* copy2 = part2.copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (copy1 != nullptr) addMarkBit(copy1, kFromPart1);
    if (copy2 != nullptr) addMarkBit(copy2, kFromPart2);
    gcAttrib_w::destroyAllOnBody(&part1, gcPointerAttrib_w::trackFace_ad);
    gcAttrib_w::destroyAllOnBody(&part2, gcPointerAttrib_w::trackFace_ad);

    gcBody_w* spare = nullptr;
    if (copy1 != nullptr && copy2 != nullptr && copy1->applyXform(placement1) && copy2->applyXform(placement2))
        spare = copy2->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
    if (spare == nullptr) {
        destroyBody(copy1);
        destroyBody(copy2);
        return noUnion;
    }

    gcBody_w* unfilleted = uniteInto(copy1, copy2);
    destroyBody(copy2);
    const bool retried = unfilleted == nullptr;
    if (retried) {
        gc_WeldOffsetWeldFaces(kUniteRetryOffset, copy1, nullptr);
        gc_WeldOffsetWeldFaces(kUniteRetryOffset, spare, nullptr);
        unfilleted = uniteInto(copy1, spare);
    }
    destroyBody(spare);
    if (unfilleted == nullptr) {
        destroyBody(copy1);
        return noUnion;
    }
    gcBody_w* unionBody = copy1;

    gcEntityList_c path;
    weldPath(unionBody, path);
    utStatus_c status;
    if (path.count() == 0) status = utStatus_c(gcMsgWeldNoContact, utSeverityWarning);
    if (status.isOk()) {
        gcFace_w *firstFace = nullptr, *lastFace = nullptr;
        gcEntityList_c newFaces;
        int* faceData = nullptr;
        status = velFilletEdge(&path, size, filletFlag, 0, &firstFace, &lastFace, &newFaces, &faceData,
                               gc_WeldFilletCallback, nullptr, nullptr, nullptr, 0);
        delete[] faceData;
    }
    gcBody_w* result = nullptr;
    if (status.isOk()) status = subtractUnion(unionBody, unfilleted, &result);

    if (status.isOk()) {
        if (result != nullptr) {
            sortBeadFaces(result, beadFaces1, beadFaces2, otherFaces);
            if (retried) gc_WeldOffsetWeldFaces(-kUniteRetryOffset, result, &otherFaces);
            gcAttrib_w::destroyAllOnBody(result, gcPointerAttrib_w::trackFace_ad);
        }
        if (result != unionBody && unionBody->isValid()) unionBody->destroy();
        destroyBody(unfilleted);
        *bead = result;
        return status;
    }
    destroyBody(unfilleted);
    unionBody->destroy();
    return status;
}
