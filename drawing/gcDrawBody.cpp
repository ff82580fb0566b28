/*
 * Renders bodies, faces, edges and lists of entities into a bucket, as wireframe or with hidden
 * lines. Each entry point finds a chord tolerance, packs it with the drawing angle into a kernel
 * list, and starts a render call whose output goes to the current bucket. A body marked as
 * surface-cut takes another route in both styles: only its visible faces are drawn, as wireframe.
 * The current bucket is shared state that most of these calls clear when done, so each step that
 * draws sets it anew.
 */
#include "drawing/gcDrawBody.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "drawing/gcDrawingState.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/gcBucket.h"
#include <cmath>

namespace {

// A kernel tag list of the given tags; 0 when none could be made.
int makeTagList(const std::vector<int>& tags) {
    // No tags still give a valid, empty list; 0 means that the list could not be created.
    int list = 0;
    int ifail = 0;
    gc_kernelCall([&] { CRLIST(&edsps::LIST_TYPE_TAG, &list, &ifail); return 0; });
    if (ifail != 0) return 0;
    if (!tags.empty()) {
        const int pos = 0;
        const int n = static_cast<int>(tags.size());
        gc_kernelCall([&] { PTTGLI(&list, &pos, &n, tags.data(), &ifail); return 0; });
    }
    return list;
}

// Tolerance of an entity of this box by the body rule (drawing-tolerance step included).
template <class Entity>
double toleranceOfBox(Entity* entity) {
    mgBBox_c box;
    // Without a box there is no size to derive a tolerance from, so a fixed one is used.
    if (!entity->getBBox(&box)) return 1e-4;
    return gc_findToleranceForBox(&box, 1);
}

const mgXform_c& viewOrIdentity(const mgXform_c* view) {
    // Static, because a reference to it is returned and must outlive the call.
    static const mgXform_c identity;
    return view ? *view : identity;
}
} // namespace

// Gives a kernel list of the values in their order, or 0. A list that was created but could not be
// filled is deleted first, so 0 leaves nothing for the caller to free.
int gc_makeRealList(const std::vector<double>& values) {
    int list = 0;
    int ifail = 0;
    gc_kernelCall([&] { CRLIST(&edsps::LIST_TYPE_REAL, &list, &ifail); return 0; });
    if (ifail != 0) return 0;
    const int pos = 0;
    const int n = static_cast<int>(values.size());
    gc_kernelCall([&] { PTRLLI(&list, &pos, &n, values.data(), &ifail); return 0; });
    if (ifail != 0) {
        gc_deleteKernelList(list);
        return 0;
    }
    return list;
}

void gc_deleteKernelList(int list) {
    // Accepting 0 lets callers pass on the result of a failed creation without a test.
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); return 0; });
}

// Fills a 4 by 4 matrix by rows, for points written as rows. The view's 3 by 3 part goes in the
// first three rows, and its translation is not copied. A perspective adds the fourth column and
// moves the focus point to the origin.
void gc_makeViewTransfData(const mgXform_c& view, double record[16], const mgModelPerspInfo_c* perspective) {
    const mgMatrix_c& m = view.affine();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) record[4 * i + j] = m.element(i, j);
        record[4 * i + 3] = 0.0;
    }
    record[12] = record[13] = record[14] = 0.0;
    record[15] = 1.0;
    if (!perspective) return;
    const double d = perspective->getPlaneDistance();
    // A zero plane distance has no perspective to speak of: the view stays parallel.
    if (!(std::fabs(d) > 1e-12) || !std::isfinite(d)) return;
    mgPoint_c e;
    perspective->getFocusPoint(&e);
    double ec[3];
    // The focus point is turned into view axes, because the last row applies after the rotation.
    for (int j = 0; j < 3; ++j) ec[j] = e.x * m.element(0, j) + e.y * m.element(1, j) + e.z * m.element(2, j);
    // Together with the last entry this makes the weight of a point 1 - (depth - focus depth) / d.
    // With an unrotated view, the focus at the origin and d = 10, a point at z = 5 gets 0.5 and so
    // appears twice as large.
    for (int i = 0; i < 3; ++i) record[4 * i + 3] = -m.element(i, 2) / d;
    record[12] = -ec[0];
    record[13] = -ec[1];
    record[14] = -ec[2];
    record[15] = 1.0 + ec[2] / d;
}

// Renders in up to two passes, edges first and then silhouettes. Only silhouettes depend on the
// direction of view, so view, second and perspective are read in that pass alone. The entity may
// also be a kernel list of tags.
void gc_renderWireframe(int entity, gcBucket_c* bucket, const mgXform_c* view, const mgXform_c* second,
                        int withSilhouettes, double tolerance, int moreOptions,
                        const mgModelPerspInfo_c* perspective) {
    gc_setCurrentBucket(bucket);
    const int chords = gc_makeRealList({tolerance, 0.55, gc_drawingAngle});
    const int noTransform = 0;
    int ifail = 0;
    {
        const int opts[4] = {edsps::RROPT_DRAW_EDGES, edsps::RROPT_EDGE_SPEED, edsps::RROPT_CURVE_CHORD,
                             edsps::RROPT_MORE_EDGES};
        const int data[4] = {0, 0, chords, 0};
        // The optional entry stands last in the arrays, so a smaller count is enough to leave it
        // out. The silhouette pass does the same with perspective.
        const int n = moreOptions ? 4 : 3;
        gc_kernelCall([&] { RRVIND(&n, opts, data, &entity, &noTransform, &ifail); return 0; });
    }
    if (withSilhouettes) {
        const mgXform_c& base = viewOrIdentity(view);
        // Points multiply from the left, so second acts before the view.
        const mgXform_c xform = second ? (*second) * base : base;
        double record[16];
        gc_makeViewTransfData(xform, record, perspective);
        const int opts[3] = {edsps::RROPT_SILHOUETTES, edsps::RROPT_CURVE_CHORD, edsps::RROPT_PERSPECTIVE};
        const int data[3] = {0, chords, 0};
        const int n = perspective ? 3 : 2;
        gc_kernelCall([&] { RRVDEP(&n, opts, data, &entity, &noTransform, record, &ifail); return 0; });
    }
    gc_deleteKernelList(chords);
    gc_setCurrentBucket(nullptr);
}

// Draws the faces that do not carry the invisible-face attribute, with silhouettes and the
// additional edges on. Nothing is drawn when no face is left.
void gc_drawVisibleFacesWireframe(gcBody_w* body, const mgXform_c* view, gcBucket_c* bucket,
                                  const mgModelPerspInfo_c* perspective) {
    gcEntityList_c faces;
    body->getFaces(&faces);
    std::vector<int> visible;
    for (int i = 0; i < faces.count(); ++i) {
        gcTopEnt_w* face = faces.getAt(i);
        if (!gcAttrib_w::getFromEntity(face, gcPointerAttrib_w::invisibleFace_ad)) visible.push_back(face->tag());
    }
    if (visible.empty()) return;
    const int list = makeTagList(visible);
    if (list == 0) return;
    gcWireframeModeScope_c mode(1);
    const double t = toleranceOfBox(body);
    const int withSilhouettes = 1, moreOptions = 1;
    gc_renderWireframe(list, bucket, view, nullptr, withSilhouettes, t, moreOptions, perspective);
    gc_deleteKernelList(list);
}

// Hatches first, then draws the body by one of two routes. The perspective goes into the lines but
// is not passed to the hatch.
void gcBody_w::generateHiddenLines(gcBucket_c* bucket, mgXform_c* view, mgModelPerspInfo_c* perspective,
                                   suPtrArray* instances, suPtrArray* instanceXforms) {
    if (this == nullptr) return;
    gc_setCurrentBucket(bucket);
    const double t = gcFindToleranceForBody(this);
    // The hatch call puts back the bucket it found current, so the render call further down still
    // has its target.
    generateXhatchForHidLines(bucket, view, 0, 0, -1, instances, instanceXforms);
    if (gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::surfaceCutBody_ad)) {
        gc_drawVisibleFacesWireframe(this, view, bucket, perspective);
    } else {
        const int chords = gc_makeRealList({t, 0.0, gc_drawingAngle});
        int opts[6] = {edsps::RROPT_HIDDEN_PIECES, edsps::RROPT_DRAW_EDGES, edsps::RROPT_CURVE_CHORD,
                       edsps::RROPT_PARALLEL, edsps::RROPT_REGIONAL, edsps::RROPT_SMOOTHNESS};
        const int data[6] = {0, 0, chords, 0, 0, 0};
        // Regional and smoothness stand last, so 4 leaves them out. The projection option at index
        // 3 is within both counts, which is why it can be swapped below.
        const int n = (bucket && bucket->extraOptions) ? 6 : 4;
        if (perspective) {
            opts[3] = edsps::RROPT_PERSPECTIVE;
            if (bucket) bucket->perspective = 1;
        }
        double record[16];
        gc_makeViewTransfData(viewOrIdentity(view), record, perspective);
        const int body = tag();
        const int noTransform = 0;
        int ifail = 0;
        gc_kernelCall([&] { RRHIDL(&n, opts, data, &body, &noTransform, record, &ifail); return 0; });
        gc_deleteKernelList(chords);
    }
    gc_setCurrentBucket(nullptr);
}

// Draws the body's edges and, if asked, silhouettes, then its hatch. For a surface-cut body,
// second and the two flags have no effect, as the visible-face route chooses its own.
void gcBody_w::generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second,
                                         int withSilhouettes, int moreOptions, mgModelPerspInfo_c* perspective) {
    if (this == nullptr) return;
    gcWireframeModeScope_c mode(1);
    gc_setCurrentBucket(bucket);
    const double t = toleranceOfBox(this);
    if (gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::surfaceCutBody_ad))
        gc_drawVisibleFacesWireframe(this, view, bucket, perspective);
    else
        gc_renderWireframe(tag(), bucket, view, second, withSilhouettes, t, moreOptions, perspective);
    // Rendering has cleared the current bucket by now; this call takes the bucket as an argument
    // and sets it itself.
    generateXhatchForWireframe(bucket, view);
    gc_setCurrentBucket(nullptr);
}

// Draws a chosen set of entities in one call, without hatch. The body itself only supplies the box
// for the tolerance, and null entries in the set are skipped.
void gcBody_w::generateModelForWireframe(gcEntityList_c* entities, gcBucket_c* bucket, mgXform_c* view,
                                         const mgXform_c* second, int withSilhouettes, int moreOptions) {
    if (!entities || entities->count() == 0) return;
    gcWireframeModeScope_c mode(1);
    std::vector<int> tags;
    for (int i = 0; i < entities->count(); ++i)
        if (gcTopEnt_w* ent = entities->getAt(i)) tags.push_back(ent->tag());
    const int list = makeTagList(tags);
    if (list == 0) return;
    // The quality of whatever instance bucket is current now counts (25 when none).
    double t = 1e-4;
    mgBBox_c box;
    if (this != nullptr && getBBox(&box) && box.isSet()) {
        const double d = box.diagonalLength();
        t = gcFindToleranceForLength(d);
        gc_applyDrawingToleranceStep(t, d);
    }
    gc_renderWireframe(list, bucket, view, second, withSilhouettes, t, moreOptions, nullptr);
    gc_deleteKernelList(list);
}

// Draws a single face with the tolerance of its own box, in parallel view and without hatch.
void gcFace_w::generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second,
                                         int withSilhouettes, int moreOptions) {
    if (this == nullptr) return;
    gcWireframeModeScope_c mode(1);
    gc_setCurrentBucket(bucket);
    const double t = toleranceOfBox(this);
    gc_renderWireframe(tag(), bucket, view, second, withSilhouettes, t, moreOptions, nullptr);
}

void gcEdge_w::generateModelForWireframe(gcBucket_c* bucket, mgXform_c* view, const mgXform_c* second) {
    if (this == nullptr) return;
    gcWireframeModeScope_c mode(1);
    gc_setCurrentBucket(bucket);
    const double t = toleranceOfBox(this);
    // Silhouettes are off for an edge, so view and second are handed over but not read by the
    // render.
    gc_renderWireframe(tag(), bucket, view, second, 0, t, 0, nullptr);
}
