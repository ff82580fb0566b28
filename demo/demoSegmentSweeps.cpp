// Segment sweeps: a 10 x 6 rectangle swept along a straight segment of length 40 that ends on
// an inclined plane, then turned a quarter about an axis 30 away between two bounding planes;
// the volumes against area x length and Pappus' rule, and the identities the side faces took
// from the profile's edges.
#include "demo/demoSection.h"
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcProfileEdge.h"
#include "modelling/gcSegmentSweep.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The radius is also the x at which the profile is centred, so its centroid lies on the arc of the
// second sweep; changing it moves both together.
constexpr double kWidth = 10.0, kHeight = 6.0, kRadius = 30.0, kLength = 40.0;

// The rectangle in the plane y = 0 centred at (30, 0, 0), its edges given ids 1 to 4.
int rectangleProfile() {
    // Centred at y = -0.5 and 1 deep, the block spans y = -1 to 0, which puts one of its faces
    // exactly in the plane y = 0.
    double centre[3] = {kRadius, -0.5, 0}, axis[3] = {0, 0, 1}, x = kWidth, y = 1.0, z = kHeight;
    int block = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    int face = 0;
    // The normal test accepts the faces at y = -1 and y = 0, whichever way they point; the point
    // on the face then singles out y = 0.
    for (gcFace_w* f = gc_wrap<gcBody_w>(block)->getFirstFace(); f; f = f->getNextInBody())
        if (f->isPlanar() && std::fabs(f->normal().y()) > 0.5 && std::fabs(f->anyPointOn().y) < 1e-9) face = f->tag();
    int one = 1, sheet = 0;
    gc_kernelCall([&] { CRSHFA(&one, &face, &sheet, &fail); });
    gc_kernelCall([&] { DELENT(&block, &fail); });
    int n = 0;
    gcEdge_w** edges = nullptr;
    gc_wrap<gcBody_w>(sheet)->getEdges(&n, &edges);
    for (int i = 0; i < n; ++i) edges[i]->assignId(static_cast<unsigned long>(i + 1));
    // Only the array handed out by getEdges is released here; the edges belong to the sheet.
    gc_MemoryFree(edges);
    return sheet;
}

std::string idsOf(gcFace_w* f, gcAttribDef_w* def) { return demo::attribInts(f, def); }

// Both kinds occur in the quarter turn: profile edges parallel to the axis sweep cylinders of
// radius 25 and 35, the radial ones sweep planes.
const char* kindOf(gcFace_w* f) {
    return f->isPlanar() ? "plane" : f->isCylindrical() ? "cylinder" : "other";
}

// Must run after the sweep and before the records are freed: each record's partner is looked up in
// the lateral list to print the index of its side face.
void report(gcBody_w* body, double expected, const char* rule, gcEntityList_c& lateral, suObArray& records) {
    double v = 0.0;
    body->getVolume(&v, -1.0);
    std::printf("    volume %.6f, %s %.6f, difference %.2e\n", v, rule, expected, v - expected);
    for (int i = 0; i < lateral.count(); ++i) {
        auto* f = static_cast<gcFace_w*>(lateral.getAt(i));
        std::printf("    side face %d (%s): FROM_EDGE_ID %s\n", i, kindOf(f),
                    idsOf(f, gcFaceIdAttrib_w::fromEdgeId_ad).c_str());
    }
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        auto* r = static_cast<gcProfileEdge_c*>(records.GetAt(i));
        std::printf("    profile edge %lu -> side face %d\n", r->m_edge->getId(), lateral.find(r->m_partner));
    }
}

// The array holds plain pointers, so the records are deleted one by one before it is emptied.
void freeRecords(suObArray& records) {
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records.GetAt(i);
    records.RemoveAll();
}

}  // namespace

ZEP_DEMO_SECTION(42, "Segment sweeps") {
    gc_StartEngine(0, 0, 0);
    const double area = kWidth * kHeight;
    {
        int profile = rectangleProfile();
        suObArray records;
        // The records are built from the sheet's only face after its edges got their ids, and
        // before the sweep that takes them.
        gc_makeProfileEdgeRecords(gc_wrap<gcBody_w>(profile)->getFirstFace(), records);
        // The end plane passes through the segment's end, inclined to it.
        gcPlane_w* end = gcPlane_w::make(mgPoint_c(kRadius, kLength, 0), mgUnitVector_c(0.0, 1.0, 0.25));
        mgVector_c v(0, kLength, 0);
        gcEntityList_c lateral, ends;
        gcBody_w* solid =
            gc_sweepProfileBetweenPlanes(gc_wrap<gcBody_w>(profile), &v, nullptr, &end, records, &lateral, &ends);
        std::printf("  straight segment of length %.0f ending on a plane inclined to it:\n", kLength);
        if (solid != nullptr) report(solid, area * kLength, "area x length", lateral, records);
        else std::printf("    the sweep failed\n");
        // The plane was passed by address, so the pointer is tested again before it is destroyed.
        if (end) end->destroy();
        freeRecords(records);
    }
    {
        int profile = rectangleProfile();
        suObArray records;
        gc_makeProfileEdgeRecords(gc_wrap<gcBody_w>(profile)->getFirstFace(), records);
        mgPoint_c centre(0, 0, 0);
        mgUnitVector_c axis(0, 0, 1);
        // Bounding planes through the arc's ends, each tilted about the radial line there.
        gcPlane_w* start = gcPlane_w::make(mgPoint_c(kRadius, 0, 0), mgUnitVector_c(0.0, 1.0, 0.3));
        gcPlane_w* end = gcPlane_w::make(mgPoint_c(0, kRadius, 0), mgUnitVector_c(-1.0, 0.0, -0.3));
        const double quarter = std::acos(-1.0) / 2.0;
        gcEntityList_c lateral, ends;
        // The profile spans radii 25 to 35 and so stays clear of the axis, as Pappus' rule needs.
        // The centroid travels 30 x pi/2 = 47.1239, giving 60 x 47.1239, about 2827.433.
        gcBody_w* solid = gc_revolveProfileBetweenPlanes(gc_wrap<gcBody_w>(profile), quarter, kRadius, &centre,
                                                         &axis, nullptr, &start, &end, records, &lateral, &ends);
        std::printf("  quarter turn of radius %.0f between two bounding planes (the profile's centroid on the"
                    " arc, its reach %.0f below the radius):\n",
                    kRadius, kWidth / 2.0);
        if (solid != nullptr) report(solid, area * kRadius * quarter, "area x 30 x pi/2 (Pappus)", lateral, records);
        else std::printf("    the sweep failed\n");
        if (start) start->destroy();
        if (end) end->destroy();
        freeRecords(records);
    }
    gc_StopEngine();
}
