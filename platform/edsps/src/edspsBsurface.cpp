// B-surface data: OUBSPS, a B-spline surface's data in the flat form CRBSPS takes. Flat knot
// vectors follow the rule of edspsFlatKnots.h, periodic directions included.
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

// The downcast yields a null handle for a surface of another class, which becomes
// FAULT_WRONG_CLASS, so OUBSPS uses the result without a null test of its own.
Handle(Geom_BSplineSurface) needBsurface(int tag) {
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(unwrapSurface(needSurface(tag)));
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    return b;
}

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

// Only surface is required; each output pointer may be null and is then skipped. Scalars are
// written after the lists are filled.
void OUBSPS(const int* surface, int* netList, int* dimension, int* uOrder, int* vOrder, int* uCount, int* vCount,
            int* uKnotList, int* vKnotList, int* propList, int* nprops, int* ifail) {
    kiCall("OUBSPS", ifail, [&] {
        Handle(Geom_BSplineSurface) b = needBsurface(needArg(surface));
        const bool pu = b->IsUPeriodic(), pv = b->IsVPeriodic();
        // Weights in either direction make the whole net four-dimensional, so every pole has the
        // same stride.
        const bool rational = b->IsURational() || b->IsVRational();
        // In a periodic direction Open CASCADE counts each pole once, with no repeated poles at
        // the seam.
        const int nu = b->NbUPoles(), nv = b->NbVPoles();
        // Open CASCADE fills these arrays in place and needs them sized to the distinct knot
        // count; knots and multiplicities pair up by index.
        TColStd_Array1OfReal uk(1, b->NbUKnots()), vk(1, b->NbVKnots());
        TColStd_Array1OfInteger um(1, b->NbUKnots()), vm(1, b->NbVKnots());
        b->UKnots(uk);
        b->VKnots(vk);
        b->UMultiplicities(um);
        b->VMultiplicities(vm);
        if (netList != nullptr) {
            ListData& l = outputList(netList, LIST_TYPE_REAL);
            // U varies fastest: with nu = 4 and dimension 4, pole (2,3) starts at zero-based
            // offset (2*4 + 1)*4 = 36.
            for (int j = 1; j <= nv; ++j)
                for (int i = 1; i <= nu; ++i) {
                    const gp_Pnt p = b->Pole(i, j);
                    const double w = rational ? b->Weight(i, j) : 1.0;
                    // Pole returns unweighted coordinates, so they are multiplied here: (1, 2, 3)
                    // with weight 0.5 is stored as 0.5, 1, 1.5, 0.5.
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
        // Counted from the flags, not the list, so nprops is right even when propList is null.
        props = (pu ? 1 : 0) + (pv ? 1 : 0);
        if (dimension) *dimension = rational ? 4 : 3;
        // Order is degree plus one, so a cubic direction reports 4.
        if (uOrder) *uOrder = b->UDegree() + 1;
        if (vOrder) *vOrder = b->VDegree() + 1;
        if (uCount) *uCount = nu;
        if (vCount) *vCount = nv;
        if (nprops) *nprops = props;
    });
}

}  // extern "C"
