// The edge where two face surfaces meet, cut off by the surfaces of two further faces.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cuts that lie closer than this in parameter are one cut: the edge runs once round.
constexpr double kSameCut = 1e-6;
// Without a box of the first face's body the search covers the modelling space.
constexpr double kModellingHalfSide = 5e4;

// The first intersection of the curve, bounded by its two end points, with the surface inside
// the box: its point and curve parameter. False when there is none or the kernel refuses.
bool firstCut(int curve, const mgPoint_c& p0, const mgPoint_c& p1, int surface, const double* box,
              mgPoint_c* point, double* param) {
    gcRealList_c points, params, surfParams;
    gcIntList_c kinds;
    int count = 0, ifail = 0;
    gc_kernelCall([&] {
        INCUSU(&curve, p0, p1, &surface, box, box + 3, points, params, surfParams, kinds, &count, &ifail);
    });
    if (ifail != 0 || count < 1) return false;
    double xyz[3] = {0.0, 0.0, 0.0};
    points.getAt(0, 3, xyz);
    *point = mgPoint_c(xyz[0], xyz[1], xyz[2]);
    *param = params.getAt(0);
    return true;
}

} // namespace

int gc_makeEdgeFromSurfaces(gcFace_w** const faces, mgPoint_c* start, mgPoint_c* end, gcBody_w** body) {
    if (body) *body = nullptr;
    if (faces == nullptr || start == nullptr || end == nullptr) return 0;
    gcSurface_w* surfaces[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        if (faces[i] == nullptr || faces[i]->identity() != gcTopEnt_w::faceType()) return 0;
        surfaces[i] = faces[i]->getSurface();
        if (surfaces[i] == nullptr) return 0;
    }

    // The search box: the first face's body box doubled about its centre.
    double box[6] = {-kModellingHalfSide, -kModellingHalfSide, -kModellingHalfSide,
                     kModellingHalfSide,  kModellingHalfSide,  kModellingHalfSide};
    mgBBox_c bodyBox;
    gcBody_w* owner = faces[0]->getBody();
    if (owner && owner->getBBox(&bodyBox) && bodyBox.isSet()) {
        bodyBox *= 2.0;
        const mgPoint_c lo = bodyBox.low(), hi = bodyBox.high();
        const double corners[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        std::copy(corners, corners + 6, box);
    }
    gcRealList_c boxList;
    boxList.add(6, box);

    const int s0 = surfaces[0]->tag(), s1 = surfaces[1]->tag();
    const int nopts = 1, opt = edsps::INTERSECT_OPT_BOX, optList = boxList.getTag(), noInts = 0;
    gcEntityList_c curves;
    gcRealList_c ranges;
    gcIntList_c forms;
    int ifail = 0;
    gc_kernelCall([&] { INSUSU(&s0, &s1, &nopts, &opt, &optList, &noInts, curves, ranges, forms, &ifail); });
    if (ifail != 0 || curves.count() < 1) {
        curves.deleteAll();
        return 0;
    }

    // The first curve between its ends, cut by the third and the fourth surface.
    gcTopEnt_w* first = curves.getAt(0);
    gcCurve_w* c = gc_wrap<gcCurve_w>(first->tag());
    double range[2] = {0.0, 0.0};
    c->getEndParams(range, nullptr);
    mgPoint_c p0, p1;
    double ta = 0.0, tb = 0.0;
    if (!c->getParamPnt(range[0], &p0, nullptr, nullptr, nullptr) ||
        !c->getParamPnt(range[1], &p1, nullptr, nullptr, nullptr) ||
        !firstCut(c->tag(), p0, p1, surfaces[2]->tag(), box, start, &ta)) {
        curves.deleteAll();
        return 0;
    }
    if (!firstCut(c->tag(), p0, p1, surfaces[3]->tag(), box, end, &tb)) {
        curves.deleteAll();
        return 0;
    }
    if (body == nullptr) {
        curves.deleteAll();
        return 1;
    }

    // The edge lies on the basis of the trimmed intersection curve, freed from any part.
    gcCurve_w* basis = nullptr;
    mgPoint_c b0, b1;
    double u0 = 0.0, u1 = 0.0;
    if (!c->getTrimmedCurveData(&basis, &b0, &b1, &u0, &u1) || basis == nullptr) {
        curves.deleteAll();
        return 0;
    }
    int trimmed = c->tag(), basisTag = basis->tag();
    gc_kernelCall([&] { DELSEN(&trimmed, &ifail); });
    PK_ENTITY_t part = 0;
    if (gc_kernelCall([&] { return PK_CURVE_ask_part(basisTag, &part); }) == 0 && part != 0)
        gc_kernelCall([&] { DELCON(&basisTag, &ifail); });
    curves.deleteIfNotEqual(first);

    int periodic = 0;
    double basisRange[2] = {0.0, 0.0};
    basis->getEndParams(basisRange, &periodic);
    if (std::fabs(ta - tb) < kSameCut) {
        tb = ta + (range[1] - range[0]);  // both cuts at one place: once round
    } else if (tb < ta) {
        // The edge covers the piece between the cuts: forwards through the seam of a periodic
        // curve, else from the lower parameter.
        if (periodic) tb += basisRange[1] - basisRange[0];
        else std::swap(ta, tb);
    }
    gcBody_w* wire = gcEdge_w::makeGeneralWire(basis, ta, tb);
    if (wire == nullptr) {
        basis->destroy();
        return 0;
    }
    *body = wire;
    return 1;
}
