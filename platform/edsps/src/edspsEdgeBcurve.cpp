// Edge B-curve family: the B-curve form of an edge's curve over the edge, exact where the curve
// has one, else approximated within a tolerance (OUBSED).
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsBcurveForm.h"
#include "edsps/ki.h"

#include <BRep_Tool.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>

#include <cmath>
#include <vector>

namespace edsps {
namespace {

constexpr double kWholePeriod = 1e-9;  // an edge range this close to the period is the whole curve

// The edge's range on its curve, the whole curve for an edge running once round a periodic one.
Handle(Geom_BSplineCurve) edgeForm(const Handle(Geom_Curve)& curve, double f, double l, double tol, bool& exact) {
    Handle(Geom_Curve) basis = unwrapCurve(curve);
    if (basis->IsPeriodic() && std::fabs((l - f) - basis->Period()) < kWholePeriod) {
        // Whole periodic curves start at the curve's own start, as the conic form does.
        f = basis->FirstParameter();
        l = f + basis->Period();
    }
    if (hasExactForm(basis)) {
        exact = true;
        return exactForm(basis, f, l);
    }
    exact = false;
    Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(basis, f, l, true, true);
    GeomConvert_ApproxCurve approx(piece, tol, GeomAbs_C2, 200, 9);
    if (!approx.HasResult() || !(approx.MaxError() <= tol)) fail(FAULT_TOLERANCE_NOT_MET);
    return approx.Curve();
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void OUBSED(const int* edge, const double* tolerance, int* ctrlList, int* dimension, int* order, int* count,
            int* knotList, int* propList, int* nprops, int* ifail) {
    kiCall("OUBSED", ifail, [&] {
        const TopoDS_Edge& e = needEdgeShape(needArg(edge));
        const double tol = needArg(tolerance);
        if (!std::isfinite(tol) || !(tol > 0.0)) fail(FAULT_BAD_VALUE);
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (c.IsNull()) fail(FAULT_ALGORITHM);  // no 3D curve (only p-curves)
        if (Precision::IsInfinite(f) || Precision::IsInfinite(l)) fail(FAULT_BAD_VALUE);
        bool exact = false;
        Handle(Geom_BSplineCurve) b = edgeForm(c, f, l, tol, exact);
        if (b.IsNull()) fail(FAULT_ALGORITHM);
        // The lists are filled only once the form is made, so a fault leaves them as they were.
        writeCurveData(b, ctrlList, dimension, order, count, knotList, nullptr, nullptr);
        std::vector<int> props;
        if (b->IsPeriodic()) props.push_back(BCURVE_PERIODIC);
        if (exact) props.push_back(BCURVE_EXACT_FORM);
        if (propList != nullptr) {
            ListData& list = outputList(propList, LIST_TYPE_INT);
            list.ints.insert(list.ints.end(), props.begin(), props.end());
        }
        if (nprops) *nprops = int(props.size());
    });
}

}  // extern "C"
