// Sheet bodies: made from faces, from a bounded surface, as a rectangle or a disc, as a
// reversed copy; their acceptance check, re-edging to a face's parameter box, and the list
// operations that copy and delete sets of sheets.
#include "brep/gcSheet.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEnt.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"

#include <vector>

namespace {

// Faults of the acceptance check that a new sheet may carry.
constexpr int kTolerableFaults[] = {edsps::CHECK_FAULT_SELF_INTERSECTING, edsps::CHECK_FAULT_EDGE_CURVE,
                                  edsps::CHECK_FAULT_VERTEX_NOT_ON_CURVE, edsps::CHECK_FAULT_SHELL_NOT_CLOSED,
                                  edsps::CHECK_FAULT_WIRE_SELF_INTERSECTING, edsps::CHECK_FAULT_TOLERANCE};

utStatus_c sheetFailed() { return utStatus_c(gcMsgSheetFailed, utSeverityWarning); }

// Overwrites slot 0 and sets the count to 1, so the record holds just the latest code.
void recordIgesCode(int code) {
    gcBody_w::setIgesErrorCode(0, code);
    gcBody_w::setIgesErrorCount(1);
}
} // namespace

// The wrappers are first turned into an array of kernel tags, because CRSHFA reads integers. A
// fault code and a zero sheet tag both count as failure.
gcSheet_w* gcSheet_w::makeFromFaces(gcFace_w** faces, int count, int dropFaceIds) {
    if (faces == nullptr || count <= 0) return nullptr;
    std::vector<int> tags;
    for (int i = 0; i < count; ++i) tags.push_back(gc_tagOf(faces[i]));
    int sheet = 0;
    int ifail = 0;
    gc_kernelCall([&] {
        CRSHFA(&count, tags.data(), &sheet, &ifail);
        return 0;
    });
    if (ifail != 0 || sheet == 0) return nullptr;
    gcSheet_w* result = gc_wrap<gcSheet_w>(sheet);
    // The definition is tested first because a null one tells destroyAllOnBody to remove the
    // attributes of every definition, which makeFromBodyFace does on purpose.
    if (dropFaceIds && gcFaceIdAttrib_w::faceId_ad) gcAttrib_w::destroyAllOnBody(result, gcFaceIdAttrib_w::faceId_ad);
    return result;
}

// Asks makeFromFaces to keep the face identities, since the removal of all attributes that follows
// takes them away anyway.
gcSheet_w* gcSheet_w::makeFromBodyFace(gcFace_w** faces, int count) {
    gcSheet_w* sheet = makeFromFaces(faces, count, 0);
    if (sheet) gcAttrib_w::destroyAllOnBody(sheet, nullptr);
    return sheet;
}

utStatus_c gcSheet_w::make(gcSurface_w* surface, int boundedU, int boundedV, double* box, gcSheet_w** sheet) {
    // Cleared before anything can fail, so every failure return leaves the caller with null.
    if (sheet) *sheet = nullptr;
    if (surface == nullptr) return sheetFailed();
    // With neither flag the box is not read, so it may be null here; the bounded case below
    // refuses a null box.
    if (!boundedU && !boundedV) {
        const int checkSelf = 0, simplify = 0, keepContinuity = 1;
        gcBody_w* body = surface->makeSheet(checkSelf, simplify, keepContinuity);
        if (body == nullptr) return sheetFailed();
        if (sheet) *sheet = gc_wrap<gcSheet_w>(gc_tagOf(body));
        return utStatus_c();
    }
    if (box == nullptr) return sheetFailed();
    // Both lists are built whichever flag is set, so box must hold four values even when one
    // direction is bounded. A box of {0, 2, 5, 9} gives 0, 2 for u and 5, 9 for v.
    gcRealList_c uList, vList;
    uList.add(2, box);
    vList.add(2, box + 2);
    int types[2], lists[2], n = 0;
    // The bounds are packed from slot 0: with only boundedV set, the v bound goes into slot 0 and
    // n ends at 1. The lists are passed by tag, so uList and vList have to stay in scope until
    // CRBYGE returns.
    if (boundedU) types[n] = edsps::BOUND_PARAM_U, lists[n++] = uList.getTag();
    if (boundedV) types[n] = edsps::BOUND_PARAM_V, lists[n++] = vList.getTag();
    int geom = surface->tag(), body = 0, ifail = 0;
    gc_kernelCall([&] { CRBYGE(&geom, &n, types, lists, &body, &ifail); });
    if (ifail != 0 || body == 0) {
        // A call that reports no fault yet gives no body is recorded as -90, so the record is
        // nonzero either way.
        recordIgesCode(ifail != 0 ? ifail : -90);
        return sheetFailed();
    }
    if (sheet) *sheet = gc_wrap<gcSheet_w>(body);
    return utStatus_c();
}

gcEntityList_c* gcSheet_w::initMake() { return new gcEntityList_c(); }

// Each call appends one loop, as a kernel list of its own that becomes a single entry of loops.
// With n of 0 or null curves the loop is still added, empty. The casts only fit the list's
// interface; finishMake casts the entries back to gcEntList_w.
void gcSheet_w::addMakeData(gcEntityList_c* loops, int n, gcSpcurve_w** curves) {
    if (loops == nullptr) return;
    gcEntList_w* loop = gcEntList_w::make();
    if (loop == nullptr) return;
    if (n > 0 && curves) loop->addArray(n, reinterpret_cast<gcTopEnt_w**>(curves));
    loops->add(reinterpret_cast<gcTopEnt_w*>(loop));
}

// Takes ownership of loops: the pointer is dead after this call, whether or not a sheet was made.
utStatus_c gcSheet_w::finishMake(gcEntityList_c* loops, gcSurface_w* surface, gcSheet_w** sheet) {
    if (loops == nullptr) {
        if (sheet) *sheet = nullptr;
        return sheetFailed();
    }
    // Retry is off, so there is no tolerance search; the tolerance of 0.0 selects the default of
    // make, and the edge-precision pass still runs.
    const int retry = 0, skipPrecision = 0;
    utStatus_c status = make(surface, *loops, sheet, 1, 0.0, retry, skipPrecision);
    // The loop lists go (not their curves), then the collection, whatever the outcome.
    for (int i = 0; i < loops->count(); ++i) reinterpret_cast<gcEntList_w*>(loops->getAt(i))->destroy();
    delete loops;
    return status;
}

gcSheet_w* gcSheet_w::makeRectangle(double width, double height, const mgPoint_c& centre,
                                    const mgUnitVector_c& axis, const mgUnitVector_c& refDir) {
    // Location, axis and reference direction, in the order the kernel structure declares them. The
    // reference direction must be perpendicular to the axis.
    PK_AXIS2_sf_t basis = {{centre.x, centre.y, centre.z},
                           {axis.x(), axis.y(), axis.z()},
                           {refDir.x(), refDir.y(), refDir.z()}};
    PK_ENTITY_t body = 0;
    int fault = gc_kernelCall([&] { return PK_BODY_create_sheet_rectangle(width, height, &basis, &body); });
    return (fault == 0 && body != 0) ? gc_wrap<gcSheet_w>(body) : nullptr;
}

gcSheet_w* gcSheet_w::makeCircle(double radius, const mgPoint_c& centre, const mgUnitVector_c& normal) {
    // A disc has no preferred direction in its plane, but the basis needs one, so it is derived
    // from the normal.
    const mgUnitVector_c ref = normal.anyUnitNormal(1);
    PK_AXIS2_sf_t basis = {{centre.x, centre.y, centre.z},
                           {normal.x(), normal.y(), normal.z()},
                           {ref.x(), ref.y(), ref.z()}};
    PK_ENTITY_t body = 0;
    int fault = gc_kernelCall([&] { return PK_BODY_create_sheet_circle(radius, &basis, &body); });
    return (fault == 0 && body != 0) ? gc_wrap<gcSheet_w>(body) : nullptr;
}

// This sheet stays as it is: NEGENT turns the copy over in place, and the copy is destroyed when
// that fails, so nothing is left behind.
gcSheet_w* gcSheet_w::makeReversedCopy() {
    gcBody_w* copied = copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (copied == nullptr) return nullptr;
    int t = copied->tag(), ifail = 0;
    gc_kernelCall([&] { NEGENT(&t, &ifail); });
    if (ifail != 0) {
        copied->destroy(0);
        return nullptr;
    }
    return gc_wrap<gcSheet_w>(t);
}

int gcSheet_w::igesCheck(int allow13806, int& tolerableSeen) {
    tolerableSeen = 0;
    gcIntList_c faults;
    check(&faults, nullptr, 0);
    const int n = faults.count();
    // Starts at the number of faults and drops by one for each tolerable one. Three faults of
    // which two are in kTolerableFaults go 3, 2, 1, and 1 is returned.
    int result = n;
    bool split = false, noSplit = false;
    for (int i = 0; i < n; ++i) {
        const int code = faults.getAt(i);
        bool tolerable = allow13806 && code == edsps::CHECK_FAULT_EDGE_NOT_SAME_PARAMETER;
        for (int t : kTolerableFaults) tolerable = tolerable || code == t;
        if (!tolerable) continue;
        tolerableSeen = 1;
        --result;
        if (code == edsps::CHECK_FAULT_TOLERANCE) split = true;
        if (code == edsps::CHECK_FAULT_SHELL_NOT_CLOSED) noSplit = true;
    }
    // The split acts on this sheet's own tag, so the check can change the sheet. The result was
    // counted before it and is not worked out again.
    if (split && !noSplit) {
        int t = tag(), pieces = 0, count = 0, ifail = 0;
        gc_kernelCall([&] { SPLTEN(&t, &pieces, &count, &ifail); });
        if (pieces != 0) {
            int dummy = 0;
            gc_kernelCall([&] { DELENT(&pieces, &dummy); });
        }
    }
    return result;
}

int gcSheet_w::reEdgeToFaceUVBox() {
    gcFace_w* face = getFirstFace();
    if (face == nullptr) return 0;
    double u[2] = {}, v[2] = {};
    if (!face->getUVBounds(u, v)) return 0;
    // REEDSH takes one array, the u pair first and then the v pair.
    const double box[4] = {u[0], u[1], v[0], v[1]};
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { REEDSH(&t, box, &ifail); });
    return ifail == 0 ? 1 : 0;
}

// The result has the opposite sense to that of evaluate: 0 is success here, nonzero is success
// there. The point is written only on success.
int gcSheet_w::paramPoint(gcSurface_w* surface, double uv[2], double point[3]) {
    if (surface == nullptr || uv == nullptr || point == nullptr) return 1;
    mgPoint_c p;
    // Scratch space for the derivatives asked for; only the point is handed back.
    double derivs[9];
    const int withNormal = 0;
    if (!surface->evaluate(uv[0], uv[1], 1, 1, withNormal, &p, derivs, nullptr)) return 1;
    point[0] = p.x, point[1] = p.y, point[2] = p.z;
    return 0;
}

int gcSheet_w::paramPointOnly(gcSurface_w* surface, double uv[2], double point[3]) {
    if (surface == nullptr || uv == nullptr || point == nullptr) return 1;
    mgPoint_c p;
    if (!surface->evaluatePoint(uv[0], uv[1], &p)) return 1;
    point[0] = p.x, point[1] = p.y, point[2] = p.z;
    return 0;
}

// The array needs room for sheets.count() entries. Copying stops at the first fault: if the third
// of five fails, entries 0 and 1 hold new copies, which the caller owns, and entries 2 to 4 are
// untouched.
int gcSheet_w::CopySheetListToArray(gcEntityList_c& sheets, gcBody_w** copies) {
    const int n = sheets.count();
    if (n > 0 && copies == nullptr) return 0;
    for (int i = 0; i < n; ++i) {
        int t = gc_tagOf(sheets.getAt(i)), copied = 0, ifail = 0;
        gc_kernelCall([&] { COPYEN(&t, &copied, &ifail); });
        if (ifail != 0) return ifail;
        copies[i] = gc_wrap<gcBody_w>(copied);
    }
    return 0;
}

// Null entries are skipped, so a partly filled array may be passed if it was zeroed beforehand.
// The pointers are not cleared and must not be used afterwards.
int gcSheet_w::DeleteSheetArray(gcBody_w** sheets, int n) {
    if (sheets == nullptr) return 0;
    for (int i = 0; i < n; ++i)
        if (sheets[i]) sheets[i]->destroy(0);
    return 0;
}

int gcSheet_w::CopySheetList(gcEntityList_c& sheets, gcEntityList_c& copies, int checkFlag) {
    int result = 0;
    // Read once before the loop, so the loop ends even if copies and sheets are the same list.
    const int n = sheets.count();
    for (int i = 0; i < n; ++i) {
        int t = gc_tagOf(sheets.getAt(i)), copied = 0, ifail = 0;
        gc_kernelCall([&] { COPYEN(&t, &copied, &ifail); });
        // Positions in the two lists can therefore differ: if the second of three copies fails, an
        // initially empty copies ends with those of the first and third sheets. The return value
        // does not show this.
        if (ifail != 0 || copied == 0) continue;  // nothing appended for a failed copy
        gcBody_w* body = gc_wrap<gcBody_w>(copied);
        copies.add(body);
        // A copy that fails the check stays in the list; only the result tells of it.
        if (checkFlag && body->check() != 0) result = 1;
    }
    return result;
}
