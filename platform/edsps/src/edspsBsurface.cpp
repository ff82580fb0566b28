// B-surface data: OUBSPS (a B-spline surface's data in the flat form CRBSPS takes) and knot
// insertion into a free B-surface (ADPAPE on surfaces). Flat knot vectors follow the rule of
// edspsFlatKnots.h, periodic directions included.
#include "edspsBsurface.h"

#include "edspsCore.h"
#include "edspsFlatKnots.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

namespace edsps {

namespace {

Handle(Geom_BSplineSurface) needBsurface(int tag) {
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(unwrapSurface(needSurface(tag)));
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    return b;
}

}  // namespace

void insertSurfaceKnot(int tag, double value, int token) {
    Entity& e = needKind(tag, Kind::Surface);
    if (e.body != 0) fail(FAULT_IN_USE);  // the geometry of a face changes only with its body
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(e.surface);
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    if (!std::isfinite(value)) fail(FAULT_BAD_VALUE);
    const bool alongU = token == KNOT_DIRECTION_U;
    if (!alongU && token != KNOT_DIRECTION_V) fail(FAULT_BAD_VALUE);
    const bool periodic = alongU ? b->IsUPeriodic() : b->IsVPeriodic();
    const int degree = alongU ? b->UDegree() : b->VDegree();
    const int nKnots = alongU ? b->NbUKnots() : b->NbVKnots();
    const double first = alongU ? b->UKnot(1) : b->VKnot(1);
    const double last = alongU ? b->UKnot(nKnots) : b->VKnot(nKnots);
    double v = value;
    if (periodic) {
        // One period; the period's end is its seam.
        const double period = last - first;
        v = first + std::fmod(v - first, period);
        if (v < first) v += period;
        if (std::fabs(v - last) <= 1e-12 * std::max(1.0, std::fabs(last))) v = first;
    } else if (v < first - 1e-12 || v > last + 1e-12) {
        fail(FAULT_BAD_VALUE);
    }
    // The multiplicity it has now: a knot of full multiplicity (the order at a clamped end, the
    // degree inside and at a periodic seam) takes no more.
    int have = 0, index = 0;
    for (int i = 1; i <= nKnots; ++i) {
        const double k = alongU ? b->UKnot(i) : b->VKnot(i);
        if (std::fabs(k - v) <= 1e-12 * std::max(1.0, std::fabs(k))) {
            have = alongU ? b->UMultiplicity(i) : b->VMultiplicity(i);
            index = i;
        }
    }
    const bool end = !periodic && (index == 1 || index == nKnots);
    if (have >= (end ? degree + 1 : degree)) fail(FAULT_KNOT_FULL);
    try {
        if (alongU)
            b->InsertUKnot(v, have + 1, 1e-12, true);
        else
            b->InsertVKnot(v, have + 1, 1e-12, true);
    } catch (const Standard_Failure&) {
        fail(FAULT_ALGORITHM);
    }
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void OUBSPS(const int* surface, int* netList, int* dimension, int* uOrder, int* vOrder, int* uCount, int* vCount,
            int* uKnotList, int* vKnotList, int* propList, int* nprops, int* ifail) {
    kiCall("OUBSPS", ifail, [&] {
        Handle(Geom_BSplineSurface) b = needBsurface(needArg(surface));
        const bool pu = b->IsUPeriodic(), pv = b->IsVPeriodic();
        const bool rational = b->IsURational() || b->IsVRational();
        const int nu = b->NbUPoles(), nv = b->NbVPoles();
        TColStd_Array1OfReal uk(1, b->NbUKnots()), vk(1, b->NbVKnots());
        TColStd_Array1OfInteger um(1, b->NbUKnots()), vm(1, b->NbVKnots());
        b->UKnots(uk);
        b->VKnots(vk);
        b->UMultiplicities(um);
        b->VMultiplicities(vm);
        if (netList != nullptr) {
            ListData& l = outputList(netList, LIST_TYPE_REAL);
            for (int j = 1; j <= nv; ++j)
                for (int i = 1; i <= nu; ++i) {
                    const gp_Pnt p = b->Pole(i, j);
                    const double w = rational ? b->Weight(i, j) : 1.0;
                    l.reals.insert(l.reals.end(), {p.X() * w, p.Y() * w, p.Z() * w});
                    if (rational) l.reals.push_back(w);
                }
        }
        if (uKnotList != nullptr) {
            std::vector<double> f = knotsToFlat(uk, um, pu);
            ListData& l = outputList(uKnotList, LIST_TYPE_REAL);
            l.reals.insert(l.reals.end(), f.begin(), f.end());
        }
        if (vKnotList != nullptr) {
            std::vector<double> f = knotsToFlat(vk, vm, pv);
            ListData& l = outputList(vKnotList, LIST_TYPE_REAL);
            l.reals.insert(l.reals.end(), f.begin(), f.end());
        }
        int props = 0;
        if (propList != nullptr) {
            ListData& l = outputList(propList, LIST_TYPE_INT);
            if (pu) l.ints.push_back(BSURF_PERIODIC_U);
            if (pv) l.ints.push_back(BSURF_PERIODIC_V);
        }
        props = (pu ? 1 : 0) + (pv ? 1 : 0);
        if (dimension) *dimension = rational ? 4 : 3;
        if (uOrder) *uOrder = b->UDegree() + 1;
        if (vOrder) *vOrder = b->VDegree() + 1;
        if (uCount) *uCount = nu;
        if (vCount) *vCount = nv;
        if (nprops) *nprops = props;
    });
}

}  // extern "C"
