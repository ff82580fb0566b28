// Curve fitting and curve differential geometry: CRSPPC (a B-curve interpolated through
// points) and ENPOGC (tangent, principal normal and curvature at a point of a curve).
#include "edspsCore.h"
#include "edspsSizeBox.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <GeomAPI_Interpolate.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace edsps {
namespace {
// Builds a B-curve exactly through an ordered row of points, and finds the tangent, normals and
// curvature of a curve at its point nearest to a given position. Both entry points run their work
// inside kiCall and leave it through fail when input or geometry does not serve. The fit reads its
// options first, then checks points and parameters, and loads end derivatives before it is
// performed. The new curve gets its tag only as the last step, after the box check.
constexpr int kOptionPeriodic = 13701;
constexpr int kOptionStartDerivative = 13703;
constexpr int kOptionEndDerivative = 13704;
constexpr int kOptionParameters = 13712;
constexpr int kOptionFitFlag = 13721;
constexpr double kCoincident = 1e-9;
constexpr double kFlatBelow = 1e-12;

// The result refers to the list's own storage, so the pointers CRSPPC keeps hold only while the
// list is unchanged. A longer list is accepted and its surplus values are not read.
const std::vector<double>& realsOf(int list, size_t atLeast) {
    ListData& l = needList(list, LIST_TYPE_REAL);
    if (l.reals.size() < atLeast) fail(FAULT_BAD_VALUE);
    return l.reals;
}
}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRSPPC(const int* npoints, const double* points, const int* nopts, const int* opts, const int* optData,
            int* curve, int* ifail) {
    kiCall("CRSPPC", ifail, [&] {
        int n = needArg(npoints);
        int no = needArg(nopts);
        int& out = needArg(curve);
        if (points == nullptr || (no > 0 && (opts == nullptr || optData == nullptr))) fail(FAULT_NULL_ARGUMENT);
        if (n < 2 || no < 0) fail(FAULT_BAD_VALUE);
        bool periodic = false;
        // Null means the option was not given. When an option comes twice, the later list replaces
        // the earlier one.
        const std::vector<double>* params = nullptr;
        const std::vector<double>* d0 = nullptr;
        const std::vector<double>* d1 = nullptr;
        for (int i = 0; i < no; ++i) {
            switch (opts[i]) {
            case kOptionPeriodic: periodic = true; break;
            case kOptionParameters: params = &realsOf(optData[i], static_cast<size_t>(n)); break;
            case kOptionStartDerivative: d0 = &realsOf(optData[i], 3); break;
            case kOptionEndDerivative: d1 = &realsOf(optData[i], 3); break;
            case kOptionFitFlag: break;  // accepted: the interpolation is exact either way
            default: fail(FAULT_BAD_VALUE);
            }
        }
        Handle(TColgp_HArray1OfPnt) pts = new TColgp_HArray1OfPnt(1, n);
        for (int i = 0; i < n; ++i) {
            // Input is packed as xyz triples from 0, while the OCCT array counts from 1: for i = 2
            // the values points[6] to points[8] go to slot 3.
            pts->SetValue(i + 1, boxPoint(points + 3 * i));
            // Only neighbours are compared, so a curve may pass through an earlier point again
            // later on.
            if (i > 0 && pts->Value(i + 1).Distance(pts->Value(i)) < kCoincident) fail(FAULT_SPCURVE);
        }
        if (periodic && n < 3) fail(FAULT_SPCURVE);
        Handle(TColStd_HArray1OfReal) knots;
        if (params != nullptr) {
            knots = new TColStd_HArray1OfReal(1, n);
            for (int i = 0; i < n; ++i) {
                // Parameters must rise strictly: 0, 1, 1 fails at i = 2. The negated comparison
                // also turns away NaN, which a plain <= would let through.
                if (i > 0 && !((*params)[i] > (*params)[i - 1])) fail(FAULT_SPCURVE);
                knots->SetValue(i + 1, (*params)[i]);
            }
        }
        // Without given parameters OCCT spaces them by the distances between the points.
        GeomAPI_Interpolate fit = knots.IsNull() ? GeomAPI_Interpolate(pts, periodic, kCoincident)
                                                 : GeomAPI_Interpolate(pts, knots, periodic, kCoincident);
        // A periodic curve has no ends, so end derivatives given with the periodic option have no
        // effect.
        if (!periodic && (d0 != nullptr || d1 != nullptr)) {
            if (d0 != nullptr && d1 != nullptr) {
                // The final false stops OCCT from rescaling the vectors, so their length counts as
                // well as their direction: (2, 0, 0) asks for a first derivative of length 2.
                fit.Load(gp_Vec((*d0)[0], (*d0)[1], (*d0)[2]), gp_Vec((*d1)[0], (*d1)[1], (*d1)[2]), false);
            } else {
                // One end bound: the other end takes the tangent the free fit gives it.
                GeomAPI_Interpolate free = knots.IsNull() ? GeomAPI_Interpolate(pts, false, kCoincident)
                                                          : GeomAPI_Interpolate(pts, knots, false, kCoincident);
                free.Perform();
                if (!free.IsDone()) fail(FAULT_SPCURVE);
                Handle(Geom_BSplineCurve) c = free.Curve();
                // The first derivative of the free fit carries both direction and length, which
                // suits the unscaled Load below.
                gp_Vec a = d0 ? gp_Vec((*d0)[0], (*d0)[1], (*d0)[2]) : c->DN(c->FirstParameter(), 1);
                gp_Vec b = d1 ? gp_Vec((*d1)[0], (*d1)[1], (*d1)[2]) : c->DN(c->LastParameter(), 1);
                fit.Load(a, b, false);
            }
        }
        fit.Perform();
        if (!fit.IsDone()) fail(FAULT_SPCURVE);
        needCurveInBox(fit.Curve());  // end derivatives can throw the poles far out
        out = geometryTagFor(fit.Curve(), 0, false);
    });
}

void ENPOGC(const int* curve, const double* point, double* tangent, double* normal, double* binormal,
            double* curvature, int* ifail) {
    kiCall("ENPOGC", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        if (point == nullptr) fail(FAULT_NULL_ARGUMENT);
        double t = 0.0, d = 0.0;
        // The frame belongs to parameter t on the curve, not to the given point itself; the
        // distance d is not used further.
        if (!closestOnCurve(c, toPnt(point), t, d)) fail(FAULT_ALGORITHM);
        // Curvature and principal normal need the second derivative, hence order 2.
        GeomLProp_CLProps props(c, t, 2, kCoincident);
        if (!props.IsTangentDefined()) fail(FAULT_ALGORITHM);
        gp_Dir tan;
        props.Tangent(tan);
        double k = props.Curvature();
        // These zero vectors are what the caller gets where the curve is straight, since no
        // principal normal exists there.
        gp_XYZ n(0, 0, 0), b(0, 0, 0);
        if (k > kFlatBelow) {
            gp_Dir nd;
            props.Normal(nd);
            n = nd.XYZ();
            // Tangent, normal and binormal form a right-handed unit frame: (1, 0, 0) and (0, 1, 0)
            // give (0, 0, 1).
            b = tan.XYZ().Crossed(n);
        } else {
            k = 0.0;
        }
        put3(tangent, tan.XYZ());
        put3(normal, n);
        put3(binormal, b);
        if (curvature != nullptr) *curvature = k;
    });
}

}  // extern "C"
