// Mass properties: of one body at a density and of several bodies with their densities, the
// area and circumference of a face, section properties of a planar face and of profile sheets
// with holes, and lengths of edges and curves. All rest on the kernel's MASSPR.
#include "brep/gcMassProp.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mfc/CPtrArray.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <vector>

namespace {

// Accuracy handed to the kernel for bodies, sections and sheets; getArea takes the caller's value
// instead, and the edge length passes -1.0.
constexpr double kAccuracy = 0.995;

// The kernel's nine inertia reals (a 3 x 3 matrix row by row) into the record's six fields.
void setInertia(gcMassProp_c* r, const double* nine) {
    // Entry (row, column) sits at 3 * row + column, so yz, row 1 and column 2, is nine[5]. The
    // matrix is symmetric, so entries 3, 6 and 7 repeat the ones read here and are left out.
    r->xx = nine[0];
    r->yy = nine[4];
    r->zz = nine[8];
    r->xy = nine[1];
    r->yz = nine[5];
    r->xz = nine[2];
}

void clearInertia(gcMassProp_c* r) { r->xx = r->yy = r->zz = r->xy = r->yz = r->xz = 0.0; }

// Stays 0 when the kernel finds no such definition; firstDensityAttrib then reports no attribute,
// so readers and writers of densities need no check of their own.
int densityDefinition() {
    PK_ENTITY_t def = 0;
    gc_kernelCall([&] { return PK_ATTDEF_find(edsps::DENSITY_ATTDEF, &def); });
    return def;
}

int firstDensityAttrib(int body, int def) {
    PK_ENTITY_t attrib = 0;
    if (def == 0 || gc_kernelCall([&] { return PK_ENTITY_ask_first_attrib(body, def, &attrib); }) != 0) return 0;
    return attrib;
}

// The first real of the body's density attribute; -1.0 without one.
double densityOf(int body, int def) {
    const int attrib = firstDensityAttrib(body, def);
    double value = -1.0;
    if (attrib != 0 && gc_kernelCall([&] { return PK_ATTRIB_ask_nth_double(attrib, 0, 0, &value); }) != 0)
        value = -1.0;
    return value;
}

// Writes only where the body already carries a density attribute and never creates one, unlike
// setDensity. The temporary densities of getMultiMassProps therefore leave no new attributes
// behind.
void setExistingDensity(int body, int def, double value) {
    const int attrib = firstDensityAttrib(body, def);
    if (attrib != 0) gc_kernelCall([&] { return PK_ATTRIB_set_doubles(attrib, 0, 1, &value); });
}

// MASSPR of an entity or a list with no options: every list filled. The kernel's fault.
struct MassLists {
    gcRealList_c periphery, amount, mass, centre, inertia;
};
// The entity may be a single tag or the tag of a kernel list, which is then measured as a whole.
// The lists in out are to be read only when the result is 0.
int measureAll(int entity, MassLists& out) {
    int nopts = 0, ifail = 0;
    double accuracy = kAccuracy;
    gc_kernelCall([&] {
        MASSPR(&entity, &nopts, nullptr, &accuracy, out.periphery, out.amount, out.mass, out.centre, out.inertia,
               &ifail);
    });
    return ifail;
}

mgPoint_c centreOf(const gcRealList_c& list) {
    double c[3] = {0.0, 0.0, 0.0};
    list.getAt(0, 3, c);
    return mgPoint_c(c);
}

void storeInertia(gcMassProp_c* record, const gcRealList_c& list) {
    double nine[9] = {};
    list.getAt(0, 9, nine);
    setInertia(record, nine);
}

// A sheet without a face, or one whose measure fails, counts as area 0 and so ranks as the smaller
// in the comparison of calcSketchSectionProps.
double firstFaceArea(gcBody_w* sheet) {
    double area = 0.0;
    gcFace_w* face = sheet->getFirstFace();
    if (face == nullptr || !face->calcMprop(&area, kAccuracy, nullptr, nullptr, nullptr, nullptr, nullptr)) return 0.0;
    return area;
}

// 1 when the kernel reports that the two sheets meet.
int sheetsMeet(gcBody_w* target, gcBody_w* partner) {
    // A kernel fault counts as not meeting, so such a pair is left as it is and never reaches the
    // subtraction.
    gcIntList_c kinds;
    gcEntityList_c pairs;
    int a = target->tag(), b = partner->tag(), none = 0, one = 1, n = 0, ifail = 0;
    gc_kernelCall([&] { CLABYS(&a, &none, &b, &none, &one, kinds, pairs, &n, &ifail); });
    return ifail == 0 && n > 0 ? 1 : 0;
}

// Subtracts the tool from the target in place; the tool is consumed.
void subtractSheet(gcBody_w* target, gcBody_w* tool) {
    // The results list is only there to receive the kernel's output. Callers go on with the
    // target's own tag and must not touch the tool again.
    gcEntityList_c results;
    int t = target->tag(), o = tool->tag(), nopts = 1, opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0};
    int n = 0, ifail = 0;
    gc_kernelCall([&] { BOPBYS(&t, &o, &nopts, opts, data, results, &n, &ifail); });
}

}  // namespace

// ---- Bodies ---------------------------------------------------------------------------------

void gcBody_w::setDensity(double density) {
    // Only bodies take a density. An existing attribute is overwritten; otherwise an empty one is
    // created first, because the value can only be set on an attribute that exists.
    if (identity() != bodyType()) return;
    const int def = densityDefinition();
    if (def == 0) return;
    int attrib = firstDensityAttrib(tag(), def);
    if (attrib == 0 && gc_kernelCall([&] { return PK_ATTRIB_create_empty(tag(), def, &attrib); }) != 0) return;
    gc_kernelCall([&] { return PK_ATTRIB_set_doubles(attrib, 0, 1, &density); });
}

void gcBody_w::getMassProps(gcMassProp_c* record, double density) const {
    if (record == nullptr || identity() != bodyType()) return;
    // Written as a negated test so that NaN, as well as zero and negative values, falls back to
    // 1.0.
    if (!(density > 0.0)) density = 1.0;
    // calcMprop takes no density argument, so the value has to be on the body before the measure.
    // It stays there after the call, although the method is const.
    const_cast<gcBody_w*>(this)->setDensity(density);
    double inertia[9] = {};
    calcMprop(&record->amount, kAccuracy, &record->periphery, &record->centre, &record->mass, inertia, nullptr);
    if (record->mass > 0.0) setInertia(record, inertia);
    else clearInertia(record);
}

// Measures several bodies as one. Bodies with a positive density are measured and the rest left
// out: with densities 7.8, 0 and none, only the first counts. When no body has a positive density,
// all are measured for amount, periphery and centre, and mass and inertia are reported as zero.
void gcBody_w::getMultiMassProps(gcMassProp_c* record, CPtrArray& bodies) {
    if (record == nullptr) return;
    const int def = densityDefinition();
    std::vector<int> all, measured;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        auto* wrapper = static_cast<gcBody_w*>(bodies.GetAt(i));
        if (wrapper->identity() != bodyType()) continue;  // only bodies are measured
        const int body = wrapper->tag();
        all.push_back(body);
        if (densityOf(body, def) > 0.0) measured.push_back(body);
    }
    const bool noDensity = measured.empty();
    if (noDensity) {
        for (int body : all) setExistingDensity(body, def, 1.0);
        measured = all;
    }
    // MASSPR takes one tag, so the bodies are gathered in a kernel list to give combined values
    // rather than one set per body.
    gcEntityList_c list;
    for (int body : measured) list.add(gc_wrap<gcTopEnt_w>(body));
    MassLists lists;
    // An empty list never reaches the kernel; the fault code sends it down the same zeroing branch
    // as a failed measure. That branch leaves the record's centre as the caller had it.
    const int fault = list.count() > 0 ? measureAll(list.getTag(), lists) : edsps::FAULT_MASS_FAILED;
    if (fault != 0) {
        record->periphery = record->amount = record->mass = 0.0;
        clearInertia(record);
    } else {
        record->periphery = lists.periphery.getAt(0);
        record->amount = lists.amount.getAt(0);
        record->mass = lists.mass.getAt(0);
        record->centre = centreOf(lists.centre);
        storeInertia(record, lists.inertia);
        // These values would rest on the made-up density of 1.0, so they are dropped. Amount,
        // periphery and centre are kept.
        if (noDensity) {
            record->mass = 0.0;
            clearInertia(record);
        }
    }
    // The densities of 1.0 were only for the measure, whatever its outcome.
    if (noDensity)
        for (int body : all) setExistingDensity(body, def, 0.0);
}

// ---- Faces ----------------------------------------------------------------------------------

int gcFace_w::getArea(double* area, double accuracy) const {
    // The caller's area is written only on success and may be null when just the outcome matters.
    if (identity() != faceType()) return 0;
    double amount = 0.0;
    if (!calcMprop(&amount, accuracy, nullptr, nullptr, nullptr, nullptr, nullptr)) return 0;
    if (area != nullptr) *area = amount;
    return 1;
}

// Fills periphery and amount only; mass, centre and inertia in the record keep their old values. A
// face without a surface is turned down before the kernel is asked.
int gcFace_w::getAreaAndCircum(gcMassProp_c* record) const {
    if (record == nullptr || identity() != faceType() || getSurface() == nullptr) return 0;
    MassLists lists;
    int entity = tag(), nopts = 1, opts[1] = {edsps::MASS_MASS}, ifail = 0;
    double accuracy = kAccuracy;
    gc_kernelCall([&] {
        MASSPR(&entity, &nopts, opts, &accuracy, lists.periphery, lists.amount, lists.mass, lists.centre,
               lists.inertia, &ifail);
    });
    if (ifail != 0) return 0;
    record->periphery = lists.periphery.getAt(0);
    record->amount = lists.amount.getAt(0);
    return 1;
}

int gcFace_w::calcSectionProps(gcMassProp_c* record) const {
    if (record == nullptr || identity() != faceType()) return 0;
    MassLists lists;
    if (measureAll(tag(), lists) != 0) return 0;
    // The area of the section goes into periphery, not amount, which is left untouched;
    // getAreaAndCircum puts the area in amount. A zero area ends the call here, with periphery
    // already overwritten and centre and inertia unchanged.
    record->periphery = lists.amount.getAt(0);
    if (record->periphery == 0.0) return 0;
    record->centre = centreOf(lists.centre);
    storeInertia(record, lists.inertia);
    return 1;
}

// ---- Edges and curves -----------------------------------------------------------------------

int gcEdge_w::getLengthMP(gcMassProp_c* record) const {
    // Amount receives the length along the edge and periphery the straight distance between its
    // ends: a half circle of radius 1 gives about 3.14 and 2.
    if (record == nullptr || identity() != edgeType()) return 0;
    if (!calcMprop(&record->amount, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr)) return 0;
    mgPoint_c start, end;
    getEndPts(&start, &end);
    record->periphery = (end - start).len();
    return 1;
}

// Measures between the curve's own end parameters and fills amount alone. The result is 1 in every
// case, even with a null record.
int gcCurve_w::getLengthMP(gcMassProp_c* record) const {
    double params[2] = {0.0, 0.0};
    int periodic = 0;
    getEndParams(params, &periodic);
    if (record != nullptr) record->amount = getLength(params);
    return 1;
}

// ---- Profile sheets -------------------------------------------------------------------------

void gcMassProp_c::calcSketchSectionProps(gcEntityList_c& sheets) {
    // Cuts overlapping sheets out of one another, then measures the remaining faces together. With
    // A of area 100 and B of area 4 inside it, B is the first target, meets A, is swapped for it
    // and subtracted, leaving one face of area 96. The sheets themselves are changed and the tools
    // consumed, so the caller's list may name bodies that no longer exist.
    std::vector<gcBody_w*> working;
    for (int i = 0; i < sheets.count(); ++i) working.push_back(static_cast<gcBody_w*>(sheets.getAt(i)));
    gcEntityList_c faces;
    while (!working.empty()) {
        gcBody_w* target = working.back();
        bool firstClash = true;
        for (int k = int(working.size()) - 2; k >= 0 && target != nullptr; --k) {
            gcBody_w* partner = working[size_t(k)];
            if (partner == nullptr || !sheetsMeet(target, partner)) continue;
            // Either way the partner leaves the list: it is consumed as the tool, or it becomes
            // the target now in hand.
            working.erase(working.begin() + k);
            gcBody_w* tool = partner;
            bool swapped = false;
            if (firstClash) {
                firstClash = false;
                // Only the first clash of a target compares areas, so that the smaller sheet
                // becomes the hole in the larger. Later partners are subtracted without a
                // comparison.
                if (firstFaceArea(target) < firstFaceArea(partner)) {
                    tool = target;
                    target = partner;
                    swapped = true;
                }
            }
            subtractSheet(target, tool);
            // The new target has not been tested against sheets that the old one passed over. The
            // loop's own decrement turns this index into the last but one.
            if (swapped) k = int(working.size()) - 1;  // the scan starts again from the last but one
        }
        if (target != nullptr)
            if (gcFace_w* face = target->getFirstFace()) faces.add(face);
        // The last slot still holds the target the turn began with, even after a swap, since the
        // partner's slot was erased. One pop therefore ends the turn and the list shrinks each
        // time.
        working.pop_back();
    }
    MassLists lists;
    // With no faces, or when the measure fails, the record stays exactly as it was.
    if (faces.count() == 0 || measureAll(faces.getTag(), lists) != 0) return;
    // As in calcSectionProps, periphery carries the area. When it is zero, centre and inertia keep
    // their earlier values.
    periphery = lists.amount.getAt(0);
    if (periphery != 0.0) {
        centre = centreOf(lists.centre);
        storeInertia(this, lists.inertia);
    }
}
