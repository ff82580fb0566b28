/*
 * Keeps the table, current entry, current line family, scale and frame that hatch drawing reads as
 * shared state. A face's attribute leads to its hatch, whose name picks the table entry that
 * becomes current. The dash code then reads scale, line family and frame, so these must be set
 * before segments are laid out.
 */
#include "drawing/gcHatch.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/gcXhatch.h"

gcXhatchTable_c* gc_hatchTable = nullptr;
gcXhatchEntry_c* gc_currentHatchEntry = nullptr;
gcXhatchDef_c* gc_currentHatchDef = nullptr;
double gc_hatchScale = 1.0;

namespace {
// Built on first use, so other static initialisers may already call it.
mgXform_c& hatchXform() {
    static mgXform_c xform;
    return xform;
}
} // namespace

const mgXform_c& gc_getHatchXform() { return hatchXform(); }

void gc_setXhtable(gcXhatchTable_c* table) { gc_hatchTable = table; }

gcXhatchEntry_c* gc_findHatchEntry(const gcXhatch_c* hatch) {
    if (!hatch || !gc_hatchTable) return nullptr;
    gcXhatchEntry_c* entry = gc_hatchTable->getHatchByName(hatch->getHatchName());
    return entry ? entry : gc_hatchTable->getHatchAt(0);
}

void gc_setCurrentHatchEntry(gcXhatchEntry_c* entry) { gc_currentHatchEntry = entry; }
void gc_setHatchScale(double scale) { gc_hatchScale = scale; }
void gc_setCurrentHatchDef(gcXhatchDef_c* def) { gc_currentHatchDef = def; }
void gc_setHatchXform(const mgXform_c& xform) { hatchXform() = xform; }

void gc_setHatchFrame(const mgXform_c* view, double angle) {
    const mgXform_c rotation = view ? mg_RestoreXform(view->affine(), mgVector_c(), 1.0) : mgXform_c();
    const mgXform_c turn = mg_RotateXform(angle, mgVector_c(0.0, 0.0, 1.0));
    // Vectors stand to the left of the frame (v * frame), so the hatch angle turns them before the
    // view's rotation is undone.
    hatchXform() = turn * rotation.inverse();
}

// The face's hatch: the attribute's pointer is the face's hatch; its table entry becomes the
// current one.
gcXhatchEntry_c* gcFace_w::getFaceHatch() {
    gcAttrib_w* hatch = gcAttrib_w::getFromEntity(this, gcPointerAttrib_w::faceHatchPtr_ad);
    if (!hatch) return nullptr;
    const gcXhatch_c* faceHatch =
        static_cast<const gcXhatch_c*>(static_cast<gcPointerAttrib_w*>(hatch)->getPointer());
    gcXhatchEntry_c* entry = gc_findHatchEntry(faceHatch);
    // A null entry is stored too; only a face without the attribute leaves the previous entry
    // current.
    gc_setCurrentHatchEntry(entry);
    return entry;
}
