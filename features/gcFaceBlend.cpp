/*
 * Builds an option record for the kernel's face blend, runs it on two face sets and passes the
 * outcome back to the caller. Both entry points fill a record, differing in whether a radius or
 * hold lines shape the blend, then share one runner. The runner checks the new faces before it
 * writes any success output, so a rejected blend reaches the caller only through the status and
 * the fault list. The record must outlive the kernel call, because its data slots hold tags of
 * lists it owns.
 */
#include "features/gcFaceBlend.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <cstdint>

namespace {

// The fullest record built here is the hold-line one with 7 entries: hold lines, help point, flag,
// trim, round, attach and tolerance.
constexpr int kMaxOptions = 9;
constexpr double kHoldLineTolerance = 1e-6;

// The option record of BLEFXF; the real lists carrying data live as long as the record.
struct FaceBlendOptions {
    int count = 0;
    int tokens[kMaxOptions] = {};
    int data[kMaxOptions] = {};
    gcRealList_c radius, helpPoint, tolerance;
    // Token and datum share an index because the kernel receives them as parallel arrays. Once the
    // record is full, a further option is dropped silently.
    void add(int token, int datum = 0) {
        if (count == kMaxOptions) return;
        tokens[count] = token;
        data[count] = datum;
        ++count;
    }
    void addHelpPoint(mgPoint_c* point) {
        if (point == nullptr) return;
        double xyz[3] = {point->x, point->y, point->z};
        helpPoint.add(3, xyz);
        add(edsps::FACE_BLEND_OPT_HELP_POINT, helpPoint.getTag());
    }
    // Only whether blendFlag is zero matters: the token's presence carries it, and its data slot
    // stays 0.
    void addCommon(int blendFlag) {
        if (blendFlag != 0) add(edsps::FACE_BLEND_OPT_FLAG);
        add(edsps::FACE_BLEND_OPT_TRIM);
        add(edsps::FACE_BLEND_OPT_ROUND);
        add(edsps::FACE_BLEND_OPT_ATTACH);
    }
};

// The host message whose text describes a BLEFXF result token; 0 for success.
int messageOfResult(int token) {
    if (token == edsps::FACE_BLEND_MADE) return 0;
    if (token == 17452) return gcMsgFaceBlendNotMade;
    if (token >= 17454 && token <= 17459) return gcMsgFaceBlendTooLarge;
    if (token == 17460) return gcMsgFaceBlendHoldLineOff;
    if (token == 17461 || token == 17462) return gcMsgFaceBlendHoldLines;
    if (token >= 17463 && token <= 17465) return gcMsgFaceBlendNoSurface;
    if (token == 17466) return gcMsgFaceBlendBadResult;
    if (token >= 17467 && token <= 17469) return gcMsgFaceBlendBadFaces;
    return gcMsgFaceBlendFailed;  // 17453 and every other value
}

// Item i (from 0) of a kernel integer list; 0 when the list is shorter.
int intOfList(int list, int i) {
    int n = 0, ifail = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    if (ifail != 0 || i >= n) return 0;
    // Kernel list positions start at 1, so i = 1 reads position 2.
    int pos = i + 1, one = 1, value = 0;
    gc_kernelCall([&] { GTINLI(&list, &pos, &one, &value, &ifail); });
    return ifail == 0 ? value : 0;
}

void addUniqueInto(gcEntityList_c* list, gcTopEnt_w* ent) {
    if (list != nullptr && ent != nullptr) list->addUnique(ent);
}

// Runs BLEFXF with the options and hands the results over as the two entry points promise.
utStatus_c runFaceBlend(gcEntityList_c* faces1, gcEntityList_c* faces2, int value, FaceBlendOptions& options,
                        gcFace_w** firstFace, gcFace_w** lastFace, gcEntityList_c* newFaces, suPtrArray& data1,
                        suPtrArray& data2, gcEntityList_c* faultFaces) {
    if (faces1 == nullptr || faces2 == nullptr || firstFace == nullptr)
        return utStatus_c(gcMsgBlendFailed, utSeverityError);
    int set1 = faces1->getTag(), set2 = faces2->getTag();
    int token = 0, nfaces = 0, fault = 0;
    gcEntityList_c faultEnts, unused, faces, perFace;
    gc_kernelCall([&] {
        BLEFXF(&set1, &set2, &value, &value, &options.count, options.tokens, options.data, &token, faultEnts, unused,
               &nfaces, faces, perFace, &fault);
    });

    // Success needs both signs: no kernel fault and the token for a made blend.
    bool made = fault == 0 && token == edsps::FACE_BLEND_MADE;
    for (int i = 0; made && i < nfaces && i < faces.count(); ++i) {
        auto* face = reinterpret_cast<gcFace_w*>(faces.getAt(i));
        // A blend the kernel reports as made is still refused here. The first bad face ends the
        // loop, so at most one is reported.
        if (face != nullptr && face->isBadLoopOrSelfIntersect()) {
            addUniqueInto(faultFaces, face);
            made = false;
        }
    }
    if (made) {
        gcEntityList_c localFaces;  // the host may not ask for the list
        gcEntityList_c* all = newFaces != nullptr ? newFaces : &localFaces;
        for (int i = 1; i <= faces.count(); ++i) {
            gcTopEnt_w* face = faces.getAt(i - 1);
            // The caller's list may already hold items, so the first and last faces are taken from
            // the kernel's own list, not from this one.
            all->add(face);
            if (i == 1) *firstFace = reinterpret_cast<gcFace_w*>(face);
            // Written only when a second face exists; with a single new face *lastFace keeps the
            // caller's value.
            if (i == 2 && lastFace != nullptr) *lastFace = reinterpret_cast<gcFace_w*>(faces.getAt(nfaces - 1));
            const int list = gc_tagOf(perFace.getAt(i - 1));
            // The pointer slots carry plain integers, not addresses. A missing integer is stored
            // as 0, which keeps both arrays in step with the faces.
            data1.Add(reinterpret_cast<void*>(static_cast<intptr_t>(intOfList(list, 0))));
            data2.Add(reinterpret_cast<void*>(static_cast<intptr_t>(intOfList(list, 1))));
        }
        // The per-face lists can go only now, after their integers have been read; the failure
        // path deletes them too.
        perFace.deleteListsInEntityList();
        return utStatus_c();
    }

    // Token 17456, for example, gives the too-large text as a warning. After a bad face the token
    // still says made, so the message is 0 and the general error below is returned.
    const int message = messageOfResult(token);
    if (faultFaces != nullptr && (fault != 0 || token != edsps::FACE_BLEND_MADE))
        for (int i = 0; i < faultEnts.count(); ++i) addUniqueInto(faultFaces, faultEnts.getAt(i));
    perFace.deleteListsInEntityList();
    CString text;
    if (message != 0 && text.LoadString(static_cast<unsigned int>(message)) != 0)
        return utStatus_c(text, utSeverityWarning);
    return utStatus_c(gcMsgBlendFailed, utSeverityError);
}

}  // namespace

utStatus_c velFaceBlend(gcEntityList_c* faces1, gcEntityList_c* faces2, double radius, int blendFlag, int /*notRead1*/,
                        int value, mgPoint_c* helpPoint, gcFace_w** firstFace, gcFace_w** lastFace,
                        gcEntityList_c* newFaces, suPtrArray& data1, suPtrArray& data2, gcEntityList_c* faultFaces,
                        int /*notRead2*/) {
    FaceBlendOptions options;
    options.radius.add(radius);
    // A data slot is a single int, so the radius travels in a real list and the slot holds that
    // list's tag.
    options.add(edsps::FACE_BLEND_OPT_RADIUS, options.radius.getTag());
    options.addHelpPoint(helpPoint);
    options.addCommon(blendFlag);
    return runFaceBlend(faces1, faces2, value, options, firstFace, lastFace, newFaces, data1, data2, faultFaces);
}

utStatus_c velTangetHoldLineFaceBlend(gcEntityList_c* faces1, gcEntityList_c* faces2, int blendFlag, int /*notRead1*/,
                                      int value, mgPoint_c* helpPoint, gcFace_w** firstFace, gcFace_w** lastFace,
                                      gcEntityList_c* newFaces, suPtrArray& data1, suPtrArray& data2,
                                      gcEntityList_c* holdLines, gcEntityList_c* faultFaces, int /*notRead2*/) {
    FaceBlendOptions options;
    // An empty list counts as no hold lines: neither the hold-line option nor its tolerance is
    // then passed.
    const bool hold = holdLines != nullptr && holdLines->count() > 0;
    if (hold) options.add(edsps::FACE_BLEND_OPT_HOLD_LINES, holdLines->getTag());
    options.addHelpPoint(helpPoint);
    options.addCommon(blendFlag);
    if (hold) {
        options.tolerance.add(kHoldLineTolerance);
        options.add(edsps::FACE_BLEND_OPT_TOLERANCE, options.tolerance.getTag());
    }
    return runFaceBlend(faces1, faces2, value, options, firstFace, lastFace, newFaces, data1, data2, faultFaces);
}
