// Faces changed or turned into bodies: seam and straight lines scribed onto a face, two sets of
// faces glued, the wire of a face's outer boundary, a face saved as a part file and the neutral
// sheet between two faces.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcSheet.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <vector>

namespace {

void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

void deleteList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// Scribes the curve between the points onto the face; the new edges' tags, or the kernel's
// fault in *fault. The kernel scribes a copy, so the curve is deleted whatever it answers.
std::vector<int> scribeOnto(int face, int curve, const mgPoint_c& a, const mgPoint_c& b, int* fault) {
    int edges = 0, faces = 0, ifail = 0;
    gc_kernelCall([&] { SCRIBE(&face, &curve, a, b, &edges, &faces, &ifail); });
    std::vector<int> made;
    if (ifail == 0) {
        int n = 0, f = 0;
        gc_kernelCall([&] { COLIST(&edges, &n, &f); });
        if (f == 0 && n > 0) {
            made.resize(n);
            const int first = 1;
            gc_kernelCall([&] { GTTGLI(&edges, &first, &n, made.data(), &f); });
            if (f != 0) made.clear();
        }
    }
    deleteEntity(curve);
    deleteList(edges);
    deleteList(faces);
    if (fault) *fault = ifail;
    return made;
}

// The constant-parameter curve of the face's surface at 0 in the direction (13715: u = 0,
// 13716: v = 0), scribed between its points at the ends of the face's other range.
void scribeSeam(int face, int direction) {
    double ur[2], vr[2];
    int surface = 0, sense = 0, ifail = 0;
    gc_kernelCall([&] { ENPBEN(&face, ur, vr, &ifail); });
    if (ifail != 0) return;
    gc_kernelCall([&] { IDSOFF(&face, &surface, &sense, &ifail); });
    if (ifail != 0 || surface == 0) return;
    int curve = 0;
    const double zero = 0.0;
    gc_kernelCall([&] { CRCPCU(&surface, &direction, &zero, &curve, &ifail); });
    if (ifail != 0 || curve == 0) return;
    const bool constantU = direction == edsps::ISO_CONSTANT_U;
    const double uv[2][2] = {{constantU ? 0.0 : ur[0], constantU ? vr[0] : 0.0},
                             {constantU ? 0.0 : ur[1], constantU ? vr[1] : 0.0}};
    mgPoint_c ends[2];
    for (int i = 0; i < 2; ++i) {
        const int none = 0, noNormal = 0, triangular = 0;
        double out[3] = {0, 0, 0};
        int f = 0;
        gc_kernelCall([&] { ENPOPS(&surface, &uv[i][0], &uv[i][1], &none, &none, &noNormal, &triangular, out, &f); });
        ends[i] = mgPoint_c(out);
    }
    int fault = 0;
    scribeOnto(face, curve, ends[0], ends[1], &fault);
}

}  // namespace

int gcFace_w::scribeUSeam() {
    scribeSeam(tag(), edsps::ISO_CONSTANT_U);
    return 1;
}

int gcFace_w::scribeVSeam() {
    scribeSeam(tag(), edsps::ISO_CONSTANT_V);
    return 1;
}

gcEdge_w* gcFace_w::scribeLine(const mgPoint_c* start, const mgPoint_c* end) {
    if (start == nullptr || end == nullptr) return nullptr;
    const mgVector_c chord = *end - *start;
    if (chord.isNull()) return nullptr;
    gcLine_w* line = gcLine_w::make(*start, mgUnitVector_c(chord));
    if (line == nullptr) return nullptr;
    int fault = 0;
    const std::vector<int> made = scribeOnto(tag(), line->tag(), *start, *end, &fault);
    if (fault != 0 || made.size() != 1) return nullptr;
    return gc_wrap<gcEdge_w>(made[0]);
}

void gcFace_w::glueFaces(gcEntityList_c& first, gcEntityList_c& second, utStatus_c* status, int flag) {
    int opts[2] = {edsps::BOOL_UNITE, edsps::BOOL_MERGE}, data[2] = {0, 0};
    int nopts = flag ? 2 : 1;
    // The body of the first face stays whatever becomes of the result bodies.
    PK_ENTITY_t keep = 0;
    if (first.count() > 0) {
        const PK_ENTITY_t face = gc_tagOf(first.getAt(0));
        gc_kernelCall([&] { return PK_FACE_ask_body(face, &keep); });
    }
    int target = first.getTag(), tool = second.getTag(), n = 0, fault = 0;
    gcEntityList_c results;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, results, &n, &fault); });
    if (fault == 0 && results.count() == 1) return;
    utStatus_c outcome;
    if (results.count() == 0)
        outcome = utStatus_c(gcMsgBooleanNoResult, utSeverityWarning);
    else if (fault == edsps::FAULT_NO_INTERACTION)
        outcome = utStatus_c(gcMsgBooleanNoInteraction, utSeverityError);
    else if (fault == edsps::FAULT_BOOLEAN_BAD_RESULT)
        outcome = utStatus_c(gcMsgBooleanBadResult, utSeverityError);
    else {
        gc_ReportKernelError(fault);
        outcome = utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
    }
    if (status) *status = outcome;
    results.deleteIfNotEqual(gc_wrap<gcTopEnt_w>(keep));
}

gcBody_w* gcFace_w::getBoundingEwire() const {
    int count = 0;
    gcEdge_w** edges = nullptr;
    gcLoop_w** loops = nullptr;
    const int n = getLoops(&loops);
    for (int i = 0; i < n; ++i)
        if (loops[i]->isPeripheral()) {
            loops[i]->getEdges(&count, &edges);
            break;
        }
    gc_MemoryFree(loops);
    // Scribed with interface parameter 18 on, so that the closed loop stays a wire instead of
    // being faced.
    const int keepClosedChainsWires = 1;
    gcBody_w* wire = gcBody_w::makeEwire(count, edges, nullptr, 0, nullptr, nullptr, keepClosedChainsWires);
    gc_MemoryFree(edges);
    return wire;
}

int gcFace_w::save(char* name) const {
    gcFace_w* self = const_cast<gcFace_w*>(this);
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(&self, 1, 1);
    if (sheet == nullptr) return 0;
    const int saved = sheet->save(name, 0, 1, 0);
    // Nobody else holds the sheet: it would stay in the session unreachable.
    sheet->destroy(0);
    return saved;
}

gcBody_w* gcFace_w::getNeutralSheet(gcFace_w* other, double distance, utStatus_c* status) {
    const PK_ENTITY_t a = tag(), b = gc_tagOf(other);
    PK_ENTITY_t bodyA = 0, bodyB = 0;
    gc_kernelCall([&] { return PK_FACE_ask_body(a, &bodyA); });
    gc_kernelCall([&] { return PK_FACE_ask_body(b, &bodyB); });
    if (bodyA != bodyB && status) *status = utStatus_c(gcMsgNeutralSheetBodies, utSeverityWarning);
    PK_ENTITY_t sheet = 0;
    if (gc_kernelCall([&] { return PK_FACE_create_neutral_sheet(a, b, distance, &sheet); }) != 0) sheet = 0;
    if (sheet == 0) {
        if (status) *status = utStatus_c(gcMsgNeutralSheetFailed, utSeverityWarning);
        return nullptr;
    }
    return gc_wrap<gcBody_w>(sheet);
}
