// Crosshatch of faces: for each line family of a face's hatch pattern the face gets the
// kernel's planar-hatch attribute (hatch-plane normal, spacing, a point on one plane) and is
// rendered, so the hatch segments reach the callbacks, which lay the dash pattern on them.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "drawing/gcDrawBody.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcHatch.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcXhatch.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <set>
#include <vector>

namespace {
// Hatch data this small gives no hatch (a zero scale or spacing would never end).
constexpr double kSmallestHatchValue = 1e-12;

// Gives null when the face has no hatch attribute; the pointer is borrowed from the attribute and
// not to be freed here.
const gcXhatch_c* faceHatchOf(gcFace_w* face) {
    gcAttrib_w* attrib = gcAttrib_w::getFromEntity(face, gcPointerAttrib_w::faceHatchPtr_ad);
    if (!attrib) return nullptr;
    return static_cast<const gcXhatch_c*>(static_cast<gcPointerAttrib_w*>(attrib)->getPointer());
}

// The faces of a body carrying "FACE_HATCH", in kernel order.
std::vector<gcFace_w*> hatchedFaces(gcBody_w* body) {
    gcEntityList_c list;
    body->getFaces(&list);
    std::vector<gcFace_w*> faces;
    for (int i = 0; i < list.count(); ++i) {
        gcFace_w* face = static_cast<gcFace_w*>(list.getAt(i));
        if (gcAttrib_w::getFromEntity(face, gcPointerAttrib_w::faceHatchPtr_ad)) faces.push_back(face);
    }
    return faces;
}

// The kernel's planar-hatch definition; 0 when the kernel has none.
int planarHatchDef() {
    // def keeps its 0 when the lookup fails, which callers take as no hatching possible.
    int def = 0;
    gc_kernelCall([&] { return PK_ATTDEF_find(edsps::PLANAR_HATCH_ATTDEF, &def); });
    return def;
}

int makeEmptyAttrib(int face, int def) {
    int attrib = 0;
    if (gc_kernelCall([&] { return PK_ATTRIB_create_empty(face, def, &attrib); }) != 0) return 0;
    return attrib;
}

// Works by definition and not by attribute tag, so it removes each attribute of this definition on
// the face.
void deleteAttribs(int face, int def) {
    int n = 0;
    gc_kernelCall([&] { return PK_ENTITY_delete_attribs(face, def, &n); });
}

void deleteEntity(int entity) {
    if (entity == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&entity, &ifail); return 0; });
}

void putTag(int list, int pos, int value) {
    const int n = 1;
    int ifail = 0;
    gc_kernelCall([&] { PTTGLI(&list, &pos, &n, &value, &ifail); return 0; });
}

// The rotation of a view alone (identity without a view).
mgXform_c rotationOf(const mgXform_c* view) {
    // Rebuilds the transform from the matrix part with no translation and scale 1, so only
    // directions are left.
    return view ? mg_RestoreXform(view->affine(), mgVector_c(), 1.0) : mgXform_c();
}
} // namespace

// Draws one face's hatch with one render call for each line family. The caller must have made the
// target bucket current. With hidden set, the face's body is rendered so that it can hide the
// hatch, alone or after the instances in tagList; count is then the 1-based list position reserved
// for that body.
void gcFace_w::generatePlanarXhatch(mgXform_c* view, int hidden, int tagList, int xformList, int count) {
    if (this == nullptr) return;
    gcXhatchEntry_c* entry = getFaceHatch();
    const gcXhatch_c* hatch = faceHatchOf(this);
    if (!entry || !hatch) return;
    const int def = planarHatchDef();
    if (def == 0) return;
    // One attribute serves all the families: the loop overwrites its values before each render,
    // and it is deleted at the end.
    const int attrib = makeEmptyAttrib(tag(), def);
    if (attrib == 0) return;

    if (std::fabs(hatch->scale) >= kSmallestHatchValue && std::isfinite(hatch->scale)) {
        // A larger hatch scale packs the lines closer. With scale 4 and no bucket factor, s is
        // 0.25 and an increment of 2 gives a spacing of 0.5.
        double s = 1.0 / hatch->scale;
        if (gcBucket_c* bucket = gc_getCurrentInstanceBucket()) s *= bucket->hatchScale;
        gc_setHatchScale(s);
        // The frame must be set before it is read back on the next line; normals and points of the
        // families are carried into space through it.
        gc_setHatchFrame(view, hatch->angle);
        const mgXform_c& frame = gc_getHatchXform();
        double record[16];
        gc_makeViewTransfData(rotationOf(view), record, nullptr);
        const int face = tag();
        gcBody_w* body = getBody();
        const int bodyTag = body ? body->tag() : 0;

        for (int d = 0; d < entry->getDefinitionCount(); ++d) {
            gcXhatchDef_c* line = entry->getDefinition(d);
            if (!line) continue;
            const double spacing = std::fabs(line->getIncrement()) * s;
            // Written as a negated comparison so that a NaN spacing is skipped too. The sign of
            // the increment is already gone, since only the distance between planes matters.
            if (!(spacing >= kSmallestHatchValue) || !std::isfinite(spacing)) continue;
            // Set before the render call, as the segments arrive during that call and belong to
            // this family.
            gc_setCurrentHatchDef(line);
            const double a = line->getDrawAngle();
            // The normal stands at right angles to the drawn lines. For angle 0 it is (0, 1, 0)
            // before the frame, so the lines run along x.
            const mgVector_c normal = mgVector_c(mg_Normalise(mgVector_c(-std::sin(a), std::cos(a), 0.0))) * frame;
            const mgPoint_c point = mgPoint_c(s * line->getStartLoc()) * frame;
            // The attribute takes seven reals in this order: plane normal, spacing, point on one
            // plane.
            const double values[7] = {normal.x(), normal.y(), normal.z(), spacing, point.x, point.y, point.z};
            gc_kernelCall([&] { return PK_ATTRIB_set_doubles(attrib, 0, 7, values); });
            int ifail = 0;
            const int noTransform = 0;
            if (!hidden) {
                const int n = 1;
                const int opts[1] = {edsps::RROPT_PLANAR_HATCH};
                const int data[1] = {0};
                gc_kernelCall([&] { RRVIND(&n, opts, data, &face, &noTransform, &ifail); return 0; });
            } else {
                const int n = 4;
                const int opts[4] = {edsps::RROPT_PLANAR_HATCH, edsps::RROPT_HIDDEN_PIECES, edsps::RROPT_PARALLEL,
                                     edsps::RROPT_INSTANCES_HIDE};
                const int data[4] = {0, 0, 0, 0};
                if (tagList != 0 && count >= 1) {
                    // The hatched face's body goes after the instances, untransformed.
                    putTag(tagList, count, bodyTag);
                    putTag(xformList, count, 0);
                    gc_kernelCall([&] { RRHIDL(&n, opts, data, &tagList, &xformList, record, &ifail); return 0; });
                } else {
                    gc_kernelCall([&] { RRHIDL(&n, opts, data, &bodyTag, &noTransform, record, &ifail); return 0; });
                }
            }
        }
    }
    // The loop skips families with continue and not with a return, so each path that made the
    // attribute gets here.
    deleteAttribs(tag(), def);
}

// Hatches each face by itself, with nothing to hide it. The current bucket is cleared afterwards,
// not restored, so a caller that goes on drawing must set it again.
void gcBody_w::generateXhatchForWireframe(gcBucket_c* bucket, mgXform_c* view) {
    if (this == nullptr) return;
    gc_setCurrentBucket(bucket);
    const int hidden = 0;
    for (gcFace_w* face : hatchedFaces(this)) face->generatePlanarXhatch(view, hidden, 0, 0, -1);
    gc_setCurrentBucket(nullptr);
}

// Hatches the body's faces so that the body, or a whole set of instances, hides the hatch. The
// instances come either as ready kernel lists or as two parallel arrays, from which temporary
// lists are made here. The current bucket is put back at the end.
void gcBody_w::generateXhatchForHidLines(gcBucket_c* bucket, mgXform_c* view, int tagList, int xformList,
                                         int count, suPtrArray* instances, suPtrArray* instanceXforms) {
    if (this == nullptr) return;
    const std::vector<gcFace_w*> faces = hatchedFaces(this);
    // Leaves before the drawing state is touched, so there is nothing to restore.
    if (faces.empty()) return;
    gcBucket_c* saved = gc_getCurrentInstanceBucket();
    gc_setCurrentBucket(bucket);
    gc_setXhatchOnly();

    std::vector<int> madeLists;
    std::vector<int> madeXforms;
    if (instances) {
        // Arrays replace the caller's lists. If they are empty or their sizes differ, these values
        // stay and each face is hidden by its own body only.
        tagList = xformList = 0;
        count = -1;
        const INT_PTR m = instances->GetSize();
        if (m > 0 && instanceXforms && instanceXforms->GetSize() == m) {
            std::vector<int> tags;
            std::vector<int> xforms;
            for (INT_PTR i = 0; i < m; ++i) {
                tags.push_back(gc_tagOf(instances->GetAt(i)));
                int k = 0;
                gc_makeKernelXform(static_cast<const mgXform_c*>(instanceXforms->GetAt(i)), &k);
                xforms.push_back(k);
                // A transform tag of 0 means untransformed and owns nothing, so only real
                // transforms are noted for deletion.
                if (k != 0) madeXforms.push_back(k);
            }
            const int type = edsps::LIST_TYPE_TAG;
            int ifail = 0;
            gc_kernelCall([&] { CRLIST(&type, &tagList, &ifail); return 0; });
            gc_kernelCall([&] { CRLIST(&type, &xformList, &ifail); return 0; });
            for (INT_PTR i = 0; i < m; ++i) {
                putTag(tagList, static_cast<int>(i + 1), tags[static_cast<size_t>(i)]);
                putTag(xformList, static_cast<int>(i + 1), xforms[static_cast<size_t>(i)]);
            }
            madeLists = {tagList, xformList};
            // One past the instances: with m = 2 they fill positions 1 and 2, and the hatched
            // face's body is put at 3.
            count = static_cast<int>(m + 1);
        }
    }
    for (gcFace_w* face : faces) face->generatePlanarXhatch(view, 1, tagList, xformList, count);

    // The lists and the kernel transforms made for them go with them.
    for (int list : madeLists) gc_deleteKernelList(list);
    // Done after the renders and after the lists that name these transforms are gone.
    for (int k : madeXforms) deleteEntity(k);
    gc_clearXhatchOnly();
    gc_setCurrentBucket(saved);
}

// Fills u and v with the low and high bounds only on success; on failure the caller's arrays are
// left as they were.
int gcFace_w::getUVBounds(double* u, double* v) const {
    if (this == nullptr || !u || !v) return 0;
    const int face = tag();
    int ifail = 0;
    double ur[2] = {0.0, 0.0}, vr[2] = {0.0, 0.0};
    gc_kernelCall([&] { ENPBEN(&face, ur, vr, &ifail); return 0; });
    if (ifail != 0 || ur[0] > ur[1] || vr[0] > vr[1]) return 0;  // an inverted box is refused
    u[0] = ur[0];
    u[1] = ur[1];
    v[0] = vr[0];
    v[1] = vr[1];
    return 1;
}

// Hatches a face along its own parameters instead of by planes. Returns 1 once the render calls
// were made and 0 when the face, its hatch or the current bucket does not allow it.
int gcFace_w::generateParamXhatch(mgXform_c* view, int counts[2]) {
    if (this == nullptr || !counts) return 0;
    // Without lines in both directions there is nothing to hatch.
    if (counts[0] < 1 || counts[1] < 1) return 0;
    double u[2], v[2];
    if (!getUVBounds(u, v)) return 0;
    // The count is of lines inside the range, so it makes one more interval than lines. A range of
    // 0 to 10 with 4 lines gives a step of 2, which puts them at 2, 4, 6 and 8.
    const double du = (u[1] - u[0]) / (counts[0] + 1);
    const double dv = (v[1] - v[0]) / (counts[1] + 1);
    gcXhatchEntry_c* entry = getFaceHatch();
    const gcXhatch_c* hatch = faceHatchOf(this);
    if (!entry || !hatch) return 0;
    const int def = planarHatchDef();
    if (def == 0) return 0;
    const int steps = gc_makeRealList({du, dv});
    const int attrib = makeEmptyAttrib(tag(), def);
    gc_setHatchFrame(view, hatch->angle);
    // The step list exists by now, so this exit has to clean up, unlike the ones above.
    if (!gc_getCurrentInstanceBucket() || attrib == 0) {
        deleteAttribs(tag(), def);
        gc_deleteKernelList(steps);
        return 0;
    }
    const int face = tag();
    // Each family renders the same parameter lines; what changes is the current definition.
    for (int d = 0; d < entry->getDefinitionCount(); ++d) {
        gcXhatchDef_c* line = entry->getDefinition(d);
        if (!line) continue;
        gc_setCurrentHatchDef(line);
        const int n = 1;
        const int opts[1] = {edsps::RROPT_PARAM_HATCH};
        const int data[1] = {steps};
        const int noTransform = 0;
        int ifail = 0;
        gc_kernelCall([&] { RRVIND(&n, opts, data, &face, &noTransform, &ifail); return 0; });
    }
    deleteAttribs(tag(), def);
    gc_deleteKernelList(steps);
    return 1;
}

void gcFace_w::generateParamXhatchForWireframe(mgXform_c* view, int counts[2]) { generateParamXhatch(view, counts); }

void gcBody_w::generateParamXhatchForWireframe(gcBucket_c* bucket, mgXform_c* view, int counts[2]) {
    if (this == nullptr) return;
    gc_setCurrentBucket(bucket);
    for (gcFace_w* face : hatchedFaces(this)) face->generateParamXhatch(view, counts);
    gc_setCurrentBucket(nullptr);
}

namespace {

// The hatches setFaceXhatch made: they belong to the drawing output, which frees one when a
// later call replaces it (and the rest when the library unloads). A hatch the host attached
// itself is the host's and is never freed here.
struct OwnedHatches {
    // Tells hatches made here from the host's: erase returns nonzero only for a pointer found in
    // this set.
    std::set<gcXhatch_c*> hatches;
    ~OwnedHatches() {
        for (gcXhatch_c* h : hatches) delete h;
    }
};

OwnedHatches& ownedHatches() {
    static OwnedHatches owned;
    return owned;
}

} // namespace

// Puts a copy of the hatch on the face, carrying over name, angle and scale. The old pointer is
// read before the attribute is destroyed, because it cannot be reached afterwards.
void gcFace_w::setFaceXhatch(const gcXhatch_c& hatch) {
    if (this == nullptr) return;
    gcXhatch_c* replaced = nullptr;
    if (gcAttrib_w* a = gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::faceHatchPtr_ad))
        replaced = static_cast<gcXhatch_c*>(static_cast<gcPointerAttrib_w*>(a)->getPointer());
    gcAttrib_w::destroyAllOnEntity(this, gcPointerAttrib_w::faceHatchPtr_ad);
    gcXhatch_c* copy = new gcXhatch_c(hatch.getHatchName(), hatch.angle, hatch.scale);
    gcPointerAttrib_w::makeAttribute(this, gcPointerAttrib_w::faceHatchPtr_ad, copy);
    OwnedHatches& owned = ownedHatches();
    // The caller may pass the very hatch the face already carries. It is then kept alive and stays
    // in the set, so the caller's reference remains valid.
    if (replaced && replaced != &hatch && owned.hatches.erase(replaced)) delete replaced;
    owned.hatches.insert(copy);
}

// Hatches the face into a private bucket and hands back the lines as pairs of end points. The
// return value counts polylines, including those too short to add points: three polylines, one of
// a single point, give 4 points and a result of 3.
int gcFace_w::updateFaceHatch(gcXhatch_c* hatch, suDynamicArray<mgPoint_c>* points, const mgXform_c* view) {
    if (this == nullptr || !hatch) return 0;
    gcBucket_c privateBucket;
    setFaceXhatch(*hatch);
    gc_setCurrentBucket(&privateBucket);
    mgXform_c frame = view ? *view : mgXform_c();
    const int hidden = 0;
    generatePlanarXhatch(&frame, hidden, 0, 0, -1);
    for (gcBucketPoly_c& poly : privateBucket.polyArray) {
        const suDynamicArray<mgPoint_c>& line = poly.getPointList();
        const int n = line.getSize();
        if (n < 2 || !points) continue;
        points->Add(line[0]);
        points->Add(line[n - 1]);
    }
    // The private bucket dies with this function, so it must not stay current.
    gc_setCurrentBucket(nullptr);
    return static_cast<int>(privateBucket.polyArray.size());
}
