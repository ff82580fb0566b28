#include "features/gcVertexChamfer.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>

namespace {

constexpr double kRadiusGrowth = 1.00001;
constexpr double kCapPointTolerance = 0.001;

gcBody_w* chamferFailed(utStatus_c* status) {
    if (status != nullptr) *status = utStatus_c(gcMsgVertexChamferFailed, utSeverityWarning);
    return nullptr;
}

gcBody_w* bodyOf(int tag) { return gc_wrap<gcBody_w>(tag); }

// One sheet knitted from copies of the faces; null when it cannot be made (nothing is left).
gcBody_w* knitFaceSheet(gcEntityList_c& faces) {
    gcEntityList_c sheets;
    for (int i = 0; i < faces.count(); ++i) {
        auto* face = reinterpret_cast<gcFace_w*>(faces.getAt(i));
        gcSheet_w* sheet = face != nullptr ? gcSheet_w::makeFromBodyFace(&face, 1) : nullptr;
        if (sheet == nullptr) {
            sheets.deleteAll();
            return nullptr;
        }
        sheets.add(reinterpret_cast<gcTopEnt_w*>(sheet));
    }
    if (sheets.count() == 0) return nullptr;
    utStatus_c knitStatus;
    gcSheet_w* knitted = gcSheet_w::knit(sheets, &knitStatus);
    if (knitted == nullptr || !knitStatus.isOk()) {
        if (knitted != nullptr) reinterpret_cast<gcBody_w*>(knitted)->destroy();
        return nullptr;
    }
    return reinterpret_cast<gcBody_w*>(knitted);
}

// The corner piece: the disc swept along v and cut by the face sheet; the piece whose cap holds
// q, else the first other piece capped at p. Every other piece is destroyed; null when the cut
// gives no pieces (the swept body destroyed too).
gcBody_w* makeCornerPiece(gcBody_w* disc, gcBody_w* faceSheet, mgVector_c v, mgPoint_c& p, mgUnitVector_c& n,
                          const mgPoint_c& q) {
    gcEntKeeper_c sheetKeeper(faceSheet);  // the cut consumes it; a failed cut leaves it alive
    gcBody_w* swept = gcBody_w::makeVecSweep(disc, &v, nullptr);
    if (swept == nullptr) return nullptr;
    gcFace_w* cap = swept->getPlanarFace(&p, &n);
    gcEntityList_c pieces;
    int fault = 0;
    if (cap == nullptr || swept->trimBySheet(faceSheet, &pieces, &fault) == 0) {
        for (int i = 0; i < pieces.count(); ++i)
            if (pieces.getAt(i) != reinterpret_cast<gcTopEnt_w*>(swept)) bodyOf(gc_tagOf(pieces.getAt(i)))->destroy();
        swept->destroy();
        return nullptr;
    }
    int owner = 0;
    const int capTag = cap->tag();
    gc_kernelCall([&] { return PK_FACE_ask_body(capTag, &owner); });
    gcBody_w* corner = nullptr;
    if (owner != 0 && cap->isPointOn(q, kCapPointTolerance)) {
        corner = bodyOf(owner);
    } else {
        for (int i = 0; i < pieces.count() && corner == nullptr; ++i) {
            gcBody_w* piece = bodyOf(gc_tagOf(pieces.getAt(i)));
            if (piece->tag() != owner && piece->getPlanarFace(&p, &n) != nullptr) corner = piece;
        }
        if (corner == nullptr) corner = swept;
    }
    for (int i = 0; i < pieces.count(); ++i) {
        gcBody_w* piece = bodyOf(gc_tagOf(pieces.getAt(i)));
        if (piece != corner) piece->destroy();
    }
    if (corner != swept && pieces.find(reinterpret_cast<gcTopEnt_w*>(swept)) < 0) swept->destroy();
    return corner;
}

}  // namespace

gcBody_w* velVertexChamfer(gcBody_w* body, double* p, double radius, double* q, double* n, double* s, double* p2,
                           int direct, gcEntityList_c* faces, gcFace_w** chamferFace, utStatus_c* status,
                           int /*notRead*/) {
    if (body == nullptr || p == nullptr || n == nullptr || s == nullptr) return chamferFailed(status);
    if (direct == 0 && (q == nullptr || p2 == nullptr || faces == nullptr)) return chamferFailed(status);
    mgPoint_c centre(p);
    mgUnitVector_c normal(n);

    // A corner piece can only add material: where the chamfer plane's centre lies in the body
    // (a convex corner) its union would change nothing but the body's faces.
    if (direct == 0 && body->gcTopEnt_w::isPointOn(centre) == 1) return chamferFailed(status);

    if (direct == 0) {
        mgBBox_c box;
        for (int i = 0; i < faces->count(); ++i) {
            auto* face = reinterpret_cast<gcFace_w*>(faces->getAt(i));
            mgBBox_c faceBox;
            if (face != nullptr && face->getBBox(&faceBox)) box |= faceBox;
        }
        radius = std::max(radius * kRadiusGrowth, box.diagonalLength());
    }

    PK_AXIS2_sf_t basis;
    for (int i = 0; i < 3; ++i) {
        basis.location[i] = p[i];
        basis.axis[i] = n[i];
        basis.ref_direction[i] = s[i];
    }
    int disc = 0;
    if (gc_kernelCall([&] { return PK_BODY_create_sheet_circle(radius, &basis, &disc); }) != 0 || disc == 0)
        return chamferFailed(status);
    gcEntKeeper_c keeper(bodyOf(disc));
    int tool = disc;

    if (direct == 0) {
        gcBody_w* faceSheet = knitFaceSheet(*faces);
        if (faceSheet == nullptr) return chamferFailed(status);
        const mgVector_c v = ((mgPoint_c(p2) - centre) % normal) * normal;
        gcBody_w* corner = makeCornerPiece(bodyOf(disc), faceSheet, v, centre, normal, mgPoint_c(q));
        bodyOf(disc)->destroy();  // the sweep made a new body of a copy
        if (corner == nullptr) return chamferFailed(status);
        keeper.keep(corner);
        tool = corner->tag();
    }

    int target = body->tag(), nopts = 1, opts[1] = {direct != 0 ? edsps::BOOL_SECTION : edsps::BOOL_UNITE};
    int data[1] = {0}, count = 0, fault = 0;
    gcEntityList_c results;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, results, &count, &fault); });
    if (fault != 0 || count != 1) {
        // Never the host's body: only bodies the boolean made besides it.
        for (int i = 0; i < results.count(); ++i)
            if (gc_tagOf(results.getAt(i)) != target) bodyOf(gc_tagOf(results.getAt(i)))->destroy();
        return chamferFailed(status);
    }
    gcBody_w* result = bodyOf(gc_tagOf(results.getAt(0)));
    if (chamferFace != nullptr) *chamferFace = result->getPlanarFace(&centre, &normal);
    return result;
}
