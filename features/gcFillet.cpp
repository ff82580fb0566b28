#include "features/gcFilletInternal.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxOptions = 6;
// Faces checked for a bad loop or self-intersection: bits of gcEnt_w::genericCheck for the
// kernel checks 16604, 16605 and 16606.
constexpr int kChamferFaceChecks = 224;

utStatus_c mapBlendFault(int fault) {
    switch (fault) {
        case edsps::FAULT_BLEND_ATTACH: return utStatus_c(gcMsgBlendBadEdges, utSeverityWarning);
        case edsps::FAULT_BLEND_SIZE: return utStatus_c(gcMsgBlendBadSize, utSeverityWarning);
        case edsps::BLEND_FAULT_TOO_LARGE: return utStatus_c(gcMsgBlendTooLarge, utSeverityWarning);
        case edsps::BLEND_FAULT_OVERLAP:
        case edsps::BLEND_FAULT_OVERLAP_2: return utStatus_c(gcMsgBlendOverlap, utSeverityWarning);
        case edsps::BLEND_FAULT_SURFACE: return utStatus_c(gcMsgBlendNoSurface, utSeverityWarning);
        case edsps::BLEND_FAULT_CLIFF: return utStatus_c(gcMsgBlendCliff, utSeverityWarning);
        default: return utStatus_c(gcMsgBlendFailed, utSeverityWarning);
    }
}

// An option record for the attach routines: tokens with one data slot each.
struct BlendOptions {
    int count = 0;
    int tokens[kMaxOptions] = {0, 0, 0, 0, 0, 0};
    int data[kMaxOptions] = {0, 0, 0, 0, 0, 0};
    void add(int token, int datum = 0) {
        if (count == kMaxOptions) return;
        tokens[count] = token;
        data[count] = datum;
        ++count;
    }
    // The cross-section tokens of the caller's kind; otherKindRound: an unknown kind gives the
    // circular one (else none).
    void addCrossSection(int kind, bool otherKindRound) {
        switch (kind) {
            case 0: add(edsps::BLEND_OPT_XSECT_ROUND); break;
            case 1:
                add(edsps::BLEND_OPT_XSECT_CONIC);
                add(edsps::BLEND_OPT_XSECT_CHORD);
                add(edsps::BLEND_OPT_XSECT_CHORD2);
                break;
            case 2: add(edsps::BLEND_OPT_XSECT_CURV); break;
            default:
                if (otherKindRound) add(edsps::BLEND_OPT_XSECT_ROUND);
                break;
        }
    }
};

// Attaches blends of the kind and sizes to the edges (BLECRB), the attached edges going to
// `attached`; returns the kernel's fault.
int attachBlends(gcEntityList_c& edges, int kind, double size1, double size2, BlendOptions& options,
                 gcEntityList_c& attached) {
    int nblends = 0, fault = 0;
    gc_kernelCall([&] {
        BLECRB(edges, &kind, &size1, &size2, &options.count, options.tokens, options.data, attached, &nblends, &fault);
    });
    return fault;
}

// The body owning the first edge of the list; null when the list is missing or empty.
gcBody_w* owningBody(gcEntityList_c* edges) {
    if (edges == nullptr || edges->count() == 0) return nullptr;
    auto* edge = reinterpret_cast<gcEdge_w*>(edges->getAt(0));
    return edge != nullptr ? edge->getBody() : nullptr;
}

// Blends attached by a call that ends without making them are removed again, so that a later
// fix on the same body does not meet them.
void removeBlends(const std::vector<int>& blendEdges) {
    for (int edge : blendEdges) {
        int ifail = 0;
        gc_kernelCall([&] { BLEREM(&edge, &ifail); });
    }
}

std::vector<int> tagsOf(const gcEntityList_c& list) {
    std::vector<int> tags;
    for (int i = 0; i < list.count(); ++i) tags.push_back(gc_tagOf(list.getAt(i)));
    return tags;
}

// What the fix step returns.
struct FixResult {
    int fault = 0;
    int nfaces = 0;
    int firstIndex = 0;  // index of the first new face in the face list (it may hold older items)
    gcEntityList_c* faces = nullptr;
    gcEntityList_c localFaces;
    gcEntityList_c listOfLists;
    gcIntList_c ints;
    int blendFault = 0;
    int faultEntity1 = 0;
    int faultEntity2 = 0;

    ~FixResult() { listOfLists.deleteListsInEntityList(); }
    gcFace_w* face(int i) const { return reinterpret_cast<gcFace_w*>(faces->getAt(firstIndex + i)); }
};

// Makes the blends pending on the body and reports a blend fault through the caller's outputs.
void fixBlends(gcBody_w* body, gcEntityList_c* newFaces, gcEntityList_c* faultEnts, int* blendFault,
               int* faultEnt2, FixResult& fix) {
    fix.faces = newFaces != nullptr ? newFaces : &fix.localFaces;
    fix.firstIndex = fix.faces->count();
    int bodyTag = gc_tagOf(body);
    gc_kernelCall([&] {
        BLEFIX(&bodyTag, &fix.nfaces, *fix.faces, fix.listOfLists, fix.ints, &fix.blendFault, &fix.faultEntity1,
               &fix.faultEntity2, &fix.fault);
    });
    if (fix.fault != 0) fix.nfaces = 0;
    fix.nfaces = std::min(fix.nfaces, fix.faces->count() - fix.firstIndex);
    if (fix.blendFault != 0) {
        if (faultEnts != nullptr && fix.faultEntity1 != 0) faultEnts->add(gc_wrap<gcTopEnt_w>(fix.faultEntity1));
        if (blendFault != nullptr) *blendFault = fix.blendFault;
        if (faultEnt2 != nullptr) *faultEnt2 = fix.faultEntity2;
    }
}

// One int per new face from the fix step's integer list; 0 for a face whose entity list holds
// more than two members. fillFromInts false leaves every entry 0.
void makeFaceData(const FixResult& fix, int** faceData, bool fillFromInts) {
    if (faceData == nullptr || fix.nfaces <= 0) return;
    int* data = new int[fix.nfaces]();
    if (fillFromInts) {
        for (int i = 0; i < fix.nfaces; ++i) {
            data[i] = fix.ints.getAt(i);
            auto* members = reinterpret_cast<gcEntList_w*>(fix.listOfLists.getAt(i));
            if (members != nullptr && members->count() > 2) data[i] = 0;
        }
    }
    *faceData = data;
}

// The first new face failing the bad-loop and self-intersection check, null when none.
gcFace_w* firstBadFace(const FixResult& fix) {
    for (int i = 0; i < fix.nfaces; ++i)
        if (fix.face(i)->isBadLoopOrSelfIntersect()) return fix.face(i);
    return nullptr;
}

// The fix step of the fillet routines: makes the pending blends and vets the new faces. A fix
// fault removes the blends again; the first bad new face goes to faultEnts, reported with the
// severity given. Ok when the faces stand.
utStatus_c fixFillets(gcBody_w* body, const std::vector<int>& blendEdges, gcEntityList_c* newFaces,
                      gcEntityList_c* faultEnts, int* blendFault, int* faultEnt2, utSeverity_e badFaceSeverity,
                      FixResult& fix) {
    fixBlends(body, newFaces, faultEnts, blendFault, faultEnt2, fix);
    if (fix.fault != 0) {
        removeBlends(blendEdges);
        return mapBlendFault(fix.fault);
    }
    if (gcFace_w* bad = firstBadFace(fix)) {
        if (faultEnts != nullptr) faultEnts->add(bad);
        return utStatus_c(gcMsgBlendBadFace, badFaceSeverity);
    }
    return utStatus_c();
}

} // namespace

double gc_varFilletTolerance(int nRadii, const double* radii, int tolMode) {
    double sum = 0.0, smallest = 1000.0;
    for (int i = 0; i < nRadii; ++i) {
        sum += radii[i];
        if (radii[i] > 1e-8 && radii[i] < smallest) smallest = radii[i];
    }
    double tolerance = nRadii > 0 ? sum / nRadii * 0.001 : 0.0;
    if (tolerance < 1e-6) tolerance = 1e-6;
    if (tolMode == 1) tolerance *= 10.0;
    if (tolerance > 0.1 * smallest) tolerance = 0.1 * smallest;
    return tolerance;
}

utStatus_c velFilletEdge(gcEntityList_c* edges, double radius, int replace, int crossSection, gcFace_w** firstFace,
                         gcFace_w** lastFace, gcEntityList_c* newFaces, int** faceData,
                         gcFilletCallback_t callback, gcEntityList_c* faultEnts, int* blendFault, int* faultEnt2,
                         int /*notRead*/) {
    if (firstFace != nullptr) *firstFace = nullptr;
    if (lastFace != nullptr) *lastFace = nullptr;
    if (faceData != nullptr) *faceData = nullptr;
    gcBody_w* body = owningBody(edges);
    if (body == nullptr) return utStatus_c(gcMsgBlendFailed, utSeverityWarning);

    BlendOptions options;
    if (replace) options.add(edsps::BLEND_OPT_REPLACE);
    options.addCrossSection(crossSection, true);

    gcEntityList_c attached;
    const int fault = attachBlends(*edges, edsps::BLEND_KIND_FILLET, radius, radius, options, attached);
    const std::vector<int> blendEdges = tagsOf(attached);
    if (fault != 0) {
        removeBlends(blendEdges);
        return utStatus_c(gcMsgBlendFailed, utSeverityError);
    }
    if (callback != nullptr) callback(attached);

    FixResult fix;
    const utStatus_c fixed =
        fixFillets(body, blendEdges, newFaces, faultEnts, blendFault, faultEnt2, utSeverityError, fix);
    if (!fixed.isOk()) return fixed;
    makeFaceData(fix, faceData, true);
    if (fix.nfaces > 0) {
        if (firstFace != nullptr) *firstFace = fix.face(0);
        if (lastFace != nullptr) *lastFace = fix.face(fix.nfaces - 1);
    }
    if (fix.blendFault == 0 && fix.nfaces > 0) return utStatus_c();
    removeBlends(blendEdges);
    return mapBlendFault(fix.blendFault);
}

utStatus_c velVarFilletEdges(gcEntityList_c* coedges, double* radii, int noPropagate, int replace, int crossSection,
                             int tolMode, gcEntityList_c* newFaces, int** faceData, gcEntityList_c* faultEnts,
                             int* blendFault, int* faultEnt2, int /*notRead*/) {
    if (faceData != nullptr) *faceData = nullptr;
    const int n = coedges != nullptr ? coedges->count() : 0;
    if (n == 0 || radii == nullptr) return utStatus_c(gcMsgBlendFailed, utSeverityWarning);

    gcRealList_c toleranceList;
    double tolerance = gc_varFilletTolerance(2 * n, radii, tolMode);
    toleranceList.add(tolerance);

    gcBody_w* body = nullptr;
    std::vector<int> blendEdges;
    int fault = 0;
    for (int i = 0; i < n && fault == 0; ++i) {
        auto* coedge = reinterpret_cast<gcCoEdge_w*>(coedges->getAt(i));
        gcEdge_w* edge = coedge != nullptr ? coedge->edge() : nullptr;
        body = edge != nullptr ? edge->getBody() : nullptr;
        if (body == nullptr) {
            fault = edsps::FAULT_NOT_AN_ENTITY;
            break;
        }
        mgPoint_c start, end;
        coedge->getEndPts(&start, &end);
        double points[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
        double records[6] = {radii[2 * i], radii[2 * i], 0.0, radii[2 * i + 1], radii[2 * i + 1], 0.0};

        BlendOptions options;
        if (replace) options.add(edsps::BLEND_OPT_REPLACE);
        if (noPropagate) options.add(edsps::BLEND_OPT_NO_PROPAGATE);
        options.add(edsps::BLEND_OPT_TOLERANCE, toleranceList.getTag());
        options.addCrossSection(crossSection, false);

        int edgeTag = gc_tagOf(edge), npoints = 2, blend = 0;
        gc_kernelCall([&] {
            BLECVR(&edgeTag, &npoints, points, records, &options.count, options.tokens, options.data, &blend,
                   &tolerance, &fault);
        });
        if (fault == 0) blendEdges.push_back(edgeTag);
        // The attach routine hands back a list naming the blend; the blend stays on the edge.
        if (blend != 0) {
            int ifail = 0;
            gc_kernelCall([&] { DELENT(&blend, &ifail); });
        }
    }
    if (fault != 0) {
        removeBlends(blendEdges);
        return mapBlendFault(fault);
    }

    FixResult fix;
    const utStatus_c fixed =
        fixFillets(body, blendEdges, newFaces, faultEnts, blendFault, faultEnt2, utSeverityWarning, fix);
    if (!fixed.isOk()) return fixed;
    makeFaceData(fix, faceData, true);
    if (fix.blendFault == 0) return utStatus_c();
    removeBlends(blendEdges);
    return mapBlendFault(fix.blendFault);
}

int velChamferEdge(gcEntityList_c* edges, gcEntityList_c* dropEdges, double distance1, double distance2,
                   gcFace_w** firstFace, gcFace_w** secondFace, gcEntityList_c* newFaces, int** faceData,
                   gcFilletCallback_t callback, gcEntityList_c* faultEnts, int* blendFault, int* faultEnt2,
                   int /*notRead*/) {
    if (firstFace != nullptr) *firstFace = nullptr;
    if (secondFace != nullptr) *secondFace = nullptr;
    if (faceData != nullptr) *faceData = nullptr;
    // Both face outputs are required; refuse before anything is attached to the body.
    if (firstFace == nullptr || secondFace == nullptr) return gcMsgChamferNotAttached;
    gcBody_w* body = owningBody(edges);
    if (body == nullptr) return gcMsgChamferNotAttached;

    BlendOptions options;
    options.add(edsps::BLEND_OPT_REPLACE);
    gcEntityList_c attached;
    const int fault = attachBlends(*edges, edsps::BLEND_KIND_CHAMFER, distance1, distance2, options, attached);
    const std::vector<int> blendEdges = tagsOf(attached);
    if (fault != 0) {
        removeBlends(blendEdges);
        return fault == edsps::FAULT_BLEND_SIZE ? gcMsgChamferBadSize : gcMsgChamferNotAttached;
    }
    if (callback != nullptr) callback(attached);

    // Blends the check cannot make, and those the caller asked to drop, are removed before the fix.
    {
        gcIntList_c codes;
        gcEntityList_c faulty, extra;
        int level = 2, nfaults = 0, ifail = 0;
        gc_kernelCall([&] { BLECHK(attached, &level, &nfaults, codes, faulty, extra, &ifail); });
        for (int i = 0; i < nfaults; ++i) {
            int code = codes.getAt(i);
            gcTopEnt_w* entity = faulty.getAt(i);
            if (entity == nullptr) continue;
            if (code == edsps::BLEND_FAULT_UNMAKEABLE || (dropEdges != nullptr && dropEdges->find(entity) >= 0)) {
                int edgeTag = gc_tagOf(entity), removed = 0;
                gc_kernelCall([&] { BLEREM(&edgeTag, &removed); });
            }
        }
    }

    FixResult fix;
    fixBlends(body, newFaces, faultEnts, blendFault, faultEnt2, fix);
    if (fix.fault != 0) {
        removeBlends(blendEdges);
        return gcMsgChamferFailed;
    }
    makeFaceData(fix, faceData, fix.ints.count() > 0);
    if (fix.blendFault != 0 || fix.nfaces == 0) {
        removeBlends(blendEdges);
        return fix.blendFault == edsps::BLEND_FAULT_TOO_LARGE ? gcMsgChamferTooLarge : gcMsgChamferFailed;
    }
    for (int i = 0; i < fix.nfaces; ++i) {
        if (fix.face(i)->genericCheck(kChamferFaceChecks, nullptr) != 0) {
            if (faultEnts != nullptr) faultEnts->add(fix.face(i));
            return gcMsgChamferFailed;
        }
    }
    if (firstFace != nullptr) *firstFace = fix.face(0);
    if (secondFace != nullptr && fix.nfaces > 1) *secondFace = fix.face(1);
    return 0;
}
