// Shell (hollowing a solid with faces removed) and draft (tapering faces about a neutral
// plane or hinge edges), including the draft of an extrusion's side faces.
#include "modelling/gcBodyShell.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/suDynArray.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Hollows a solid and tapers faces, with tolerances taken from the size of the geometry. Drafting
// works from hinge edges, either given, found on the neutral plane or taken from an extrusion's
// end face; the kernel's plane taper is used only when some face has no such edge. Return values
// run opposite ways: shellBody and gc_installIsoclineTaper give 0 for success, the draft members
// 1.
constexpr double kNoAngle = 1e-11;
constexpr double kMinTolerance = 1e-6;

// Host message identifiers of the hollowing results.
int shellResult(int result, int fault) {
    // result is read only when there was no fault. A result not listed here falls through to the
    // last return, gcMsgHollowNotMade.
    if (fault == 0) {
        switch (result) {
        case edsps::OFFSET_OK: return 0;
        case edsps::OFFSET_FAILED: return gcMsgHollowFailed;
        case edsps::OFFSET_FACE_VANISHES: return gcMsgHollowFaceVanishes;
        case edsps::OFFSET_BAD_RESULT: return gcMsgHollowBadResult;
        case edsps::OFFSET_BAD_FACE: return gcMsgHollowBadFace;
        case edsps::OFFSET_NOTHING_LEFT: return gcMsgHollowNothingLeft;
        case edsps::OFFSET_ZERO_THICKNESS: return gcMsgHollowZeroThickness;
        default: break;
        }
    }
    if (fault == edsps::FAULT_HOLLOW_523) return gcMsgHollowFault523;
    if (fault == edsps::FAULT_HOLLOW_13) return gcMsgHollowFault13;
    return gcMsgHollowNotMade;
}

int bodyChecking() { return gcEnvironment_c::get()->getBodyCheckingOn() != 0 ? 1 : 0; }
}  // namespace

// Example: thickness 2 and radius 5 give the smaller of about 0.01998 and 0.005, so 0.005; with
// toleranceFlag 1 that becomes 0.03855. The factor comes after the floor, so the least values are
// 1e-6 and 7.71e-6.
double gc_shellTolerance(double thickness, double boxRadius, int toleranceFlag) {
    double tol = std::min(std::fabs(thickness) * 0.00999000999000999, boxRadius * 0.001);
    tol = std::max(tol, kMinTolerance);
    return toleranceFlag == 1 ? tol * 7.71 : tol;
}

// Example: box radii 3 and 5 have a mean of 4 and give 0.0004. An edge that is null or has no box
// counts with radius 0.
double gc_isoclineTaperTolerance(int nedges, gcEdge_w** edges) {
    double sum = 0.0;
    int counted = 0;
    for (int i = 0; i < nedges; ++i) {
        mgBBox_c box;
        if (edges[i] != nullptr && edges[i]->getBBox(&box)) sum += box.sphRadius();
        ++counted;
    }
    double mean = counted > 0 ? sum / counted : 0.0;
    return std::max(mean * 0.0001, kMinTolerance);
}

// The arrays run in parallel: edges[i] is the hinge of faces[i], so both must hold nfaces entries.
int gc_installIsoclineTaper(int nfaces, gcFace_w** faces, gcEdge_w** edges, mgUnitVector_c const& pull, double angle,
                            int checkFlag) {
    if (nfaces < 1 || faces == nullptr || edges == nullptr) return edsps::FAULT_BAD_VALUE;
    std::vector<int> faceTags, edgeTags;
    for (int i = 0; i < nfaces; ++i) {
        // A null entry becomes tag 0; leaving it out would shift later faces against their hinges.
        faceTags.push_back(faces[i] != nullptr ? faces[i]->tag() : 0);
        edgeTags.push_back(edges[i] != nullptr ? edges[i]->tag() : 0);
    }
    double tolerance = gc_isoclineTaperTolerance(nfaces, edges);
    double dir[3] = {pull.x(), pull.y(), pull.z()};
    int error = gc_kernelCall([&] {
        return PK_FACE_install_surfs_isocline(nfaces, faceTags.data(), edgeTags.data(), dir, angle, tolerance,
                                              checkFlag != 0 ? 1 : 0);
    });
    if (error != 0) return error;
    // The check runs on surfaces already installed, and nothing here takes them back when it
    // fails.
    if (checkFlag != 0)
        for (int i = 0; i < nfaces; ++i)
            if (faces[i] != nullptr && faces[i]->isValid() && faces[i]->isSelfIntersecting())
                return edsps::FAULT_RESULT_FAILED;
    return 0;
}

int gcBody_w::shellBody(gcEntityList_c* removeFaces, double thickness, gcEntityList_c* ownFaces,
                        suDynamicArray<double>* ownThicknesses, gcEntityList_c* listA, gcEntityList_c* listB,
                        int kernelFlag, int toleranceFlag, gcEntityList_c* listC, int /*notRead*/) {
    if (isNull() || removeFaces == nullptr || removeFaces->count() == 0) return gcMsgHollowNotMade;
    // Declared outside the block below so that both lists are still alive when HOLLBY is given
    // their tags.
    gcEntityList_c ownList;
    gcRealList_c ownValues;
    int ownTag = 0, valuesTag = 0;
    if (ownFaces != nullptr && ownFaces->count() > 0) {
        int n = ownFaces->count();
        int given = ownThicknesses != nullptr ? ownThicknesses->getSize() : 0;
        for (int i = 0; i < n; ++i) {
            ownList.add(ownFaces->getAt(i));
            // Example: three own faces, one given value 5 and a common thickness of 2 give 5, 2,
            // 2, so each face has a value at its position.
            ownValues.add(i < given ? (*ownThicknesses)[i] : thickness);  // a missing value: the common one
        }
        ownTag = ownList.getTag();
        valuesTag = ownValues.getTag();
    }
    mgBBox_c box;
    double radius = getBBox(&box) ? box.sphRadius() : 0.0;
    double tolerance = gc_shellTolerance(thickness, radius, toleranceFlag);
    // HOLLBY is passed three lists in any case, so local ones replace those the caller left out.
    gcEntityList_c localA, localB, localC;
    gcEntityList_c& a = listA != nullptr ? *listA : localA;
    gcEntityList_c& b = listB != nullptr ? *listB : localB;
    gcEntityList_c& c = listC != nullptr ? *listC : localC;
    // The sign of the thickness decides which list takes which of the two kernel outputs; 0 goes
    // with the positive case.
    gcEntityList_c& first = thickness >= 0.0 ? b : a;
    gcEntityList_c& second = thickness >= 0.0 ? a : b;
    int body = tag(), flag = kernelFlag != 0 ? 1 : 0, one = 1, result = 0, fault = 0;
    gc_kernelCall([&] {
        HOLLBY(&body, &thickness, &flag, *removeFaces, &ownTag, &valuesTag, &tolerance, &one, first, second, c,
               &result, &fault);
    });
    return shellResult(result, fault);
}

// When hinges is given it runs parallel to faces, and point is not used. An angle smaller than
// 1e-11 returns 1 before any other argument is tested.
int gcBody_w::draftBody(int nfaces, mgPoint_c const& point, mgUnitVector_c const& pull, gcFace_w** faces,
                        gcEdge_w** hinges, double angle) {
    if (std::fabs(angle) < kNoAngle) return 1;
    if (isNull() || nfaces < 1 || faces == nullptr) return 0;
    mgUnitVector_c dir = pull;
    // A negative angle is turned into a positive one the other way: -0.1 along (0, 0, 1) becomes
    // 0.1 along (0, 0, -1). The neutral plane below is the same plane for either direction.
    if (angle < 0.0) {
        dir = mgUnitVector_c(-pull.x(), -pull.y(), -pull.z());
        angle = -angle;
    }
    const int check = bodyChecking();
    if (hinges != nullptr) return gc_installIsoclineTaper(nfaces, faces, hinges, dir, angle, check) == 0 ? 1 : 0;

    // Each face's first edge on the neutral plane is its hinge, when every face has one.
    mgPlane_c neutral(point, dir);
    std::vector<gcEdge_w*> found;
    for (int i = 0; i < nfaces; ++i) {
        int n = 0;
        gcEdge_w** edges = nullptr;
        if (faces[i] != nullptr) faces[i]->getEdges(&n, &edges);
        gcEdge_w* hinge = nullptr;
        for (int k = 0; k < n && hinge == nullptr; ++k)
            if (edges[k]->isOnPlane(neutral)) hinge = edges[k];
        gc_MemoryFree(edges);
        // One face without a hinge is enough: found then stays shorter than nfaces, and all the
        // faces go to TAPFAS, not just the one that lacked an edge.
        if (hinge == nullptr) break;
        found.push_back(hinge);
    }
    if (int(found.size()) == nfaces)
        return gc_installIsoclineTaper(nfaces, faces, found.data(), dir, angle, check) == 0 ? 1 : 0;

    gcEntityList_c faceList, made;
    for (int i = 0; i < nfaces; ++i) faceList.add(faces[i]);
    double p[3] = {point.x, point.y, point.z}, d[3] = {dir.x(), dir.y(), dir.z()};
    int state = 0, fault = 0;
    gc_kernelCall([&] { TAPFAS(faceList, p, d, &angle, made, &check, &state, &fault); });
    // A taper that made nothing is no success, though the kernel reports no fault.
    return fault == 0 && state == edsps::TAPER_OK ? 1 : 0;
}

// The end face's normal is the pull direction and its edges are the hinges, so its outline stays
// in place while the faces beside it tilt.
int gcBody_w::draftExtrudedBody(gcFace_w* endFace, double angle) {
    if (std::fabs(angle) < kNoAngle) return 1;
    if (isNull() || endFace == nullptr) return 0;
    mgVector_c n = endFace->normal();
    mgUnitVector_c pull(n);
    if (pull.x() == 0.0 && pull.y() == 0.0 && pull.z() == 0.0) return 0;  // not a planar end
    if (angle < 0.0) {
        pull = mgUnitVector_c(-pull.x(), -pull.y(), -pull.z());
        angle = -angle;
    }
    int count = 0;
    gcEdge_w** edges = nullptr;
    endFace->getEdges(&count, &edges);
    std::vector<gcFace_w*> hinged;
    std::vector<gcEdge_w*> hinges;
    for (int i = 0; i < count; ++i) {
        gcFace_w* partner = endFace->getPartner(edges[i]);
        // An edge without a partner is left out of both arrays, which keeps hinged[i] matched to
        // hinges[i].
        if (partner == nullptr) continue;
        // These attributes are removed before the taper is tried, so they are gone even if it
        // fails.
        gcAttrib_w::destroyAllOnEntity(partner, gcFaceIdAttrib_w::edgeSource_ad);
        hinged.push_back(partner);
        hinges.push_back(edges[i]);
    }
    gc_MemoryFree(edges);
    // No neighbouring face to taper counts as failure, unlike the zero angle above.
    if (hinged.empty()) return 0;
    return gc_installIsoclineTaper(int(hinged.size()), hinged.data(), hinges.data(), pull, angle, bodyChecking()) == 0
               ? 1
               : 0;
}
