// SP-curves: curves given by a 2D B-spline in a surface's (u, v) space, kept as that B-spline with
// its surface and shown to every curve routine through the 3D curve built from them (exact on a
// plane, GeomConvert_ApproxCurve within 1e-7 of the curve on the surface elsewhere; the same parameter as the 2D B-spline). CRSPCU makes
// them from data, CRSPTC from a parameter-space curve or a curve lying on the surface; DELSEN
// deletes a curve alone; PK_BCURVE_find_g1_discontinuity finds the tangent breaks of a B-curve.
#include "edspsSpcurve.h"

#include "edspsCore.h"
#include "edspsFlatKnots.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomProjLib.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <cmath>
#include <set>
#include <unordered_map>

namespace edsps {
namespace {

// Tangent directions at a knot differing by more than this angle (radians) make a G1 break.
constexpr double kG1Angle = 1e-6;
// Points of a curve sampled to test that it lies on a surface.
constexpr int kOnSurfaceSamples = 24;

std::set<int>& parameterCurves() {
    static std::set<int> tags;
    return tags;
}
std::unordered_map<int, SpcurveData>& spcurves() {
    static std::unordered_map<int, SpcurveData> data;
    return data;
}
std::unordered_map<int, SpcurveData>& trimmedSpcurves() {
    static std::unordered_map<int, SpcurveData> data;
    return data;
}

// The 3D curve of (u, v) on the surface, with the 2D curve's parameter.
Handle(Geom_Curve) curve3d(const Handle(Geom2d_BSplineCurve)& uv, const Handle(Geom_Surface)& surface) {
    Handle(Geom_Surface) basis = unwrapSurface(surface);
    if (auto plane = Handle(Geom_Plane)::DownCast(basis)) return GeomAPI::To3d(uv, plane->Pln());
    Handle(Geom2dAdaptor_Curve) on2d = new Geom2dAdaptor_Curve(uv);
    Handle(GeomAdaptor_Surface) onSurface = new GeomAdaptor_Surface(surface);
    Handle(Adaptor3d_CurveOnSurface) image = new Adaptor3d_CurveOnSurface(on2d, onSurface);
    GeomConvert_ApproxCurve approx(image, 1e-7, GeomAbs_C1, 100, 9);
    if (!approx.HasResult()) fail(FAULT_ALGORITHM);
    return approx.Curve();
}

int makeSpcurve(const Handle(Geom2d_BSplineCurve)& uv, const Handle(Geom_Surface)& surface) {
    Handle(Geom_Curve) c = curve3d(uv, surface);
    const int tag = newEntity(Kind::Curve, CLASS_SPCURVE);
    session().table[size_t(tag)]->curve = c;
    session().geometryTag[c.get()] = tag;
    spcurves()[tag] = SpcurveData{uv, surface};
    return tag;
}

// The (u, v) B-spline of a B-curve in the plane z = 0.
Handle(Geom2d_BSplineCurve) planarTo2d(const Handle(Geom_BSplineCurve)& b) {
    const int n = b->NbPoles();
    TColgp_Array1OfPnt2d poles(1, n);
    for (int i = 1; i <= n; ++i) poles.SetValue(i, gp_Pnt2d(b->Pole(i).X(), b->Pole(i).Y()));
    TColStd_Array1OfReal knots(1, b->NbKnots());
    TColStd_Array1OfInteger mults(1, b->NbKnots());
    b->Knots(knots);
    b->Multiplicities(mults);
    if (b->IsRational()) {
        TColStd_Array1OfReal weights(1, n);
        b->Weights(weights);
        return new Geom2d_BSplineCurve(poles, weights, knots, mults, b->Degree(), b->IsPeriodic());
    }
    return new Geom2d_BSplineCurve(poles, knots, mults, b->Degree(), b->IsPeriodic());
}

// 1 when the surface's points along the (u, v) image lie within tol of the curve at the same
// parameters (the image runs with the curve's parameter over [f, l]).
bool imageWithin(const Handle(Geom_Curve)& c, const Handle(Geom2d_Curve)& image, const Handle(Geom_Surface)& s,
                 double f, double l, double tol) {
    for (int i = 0; i <= kOnSurfaceSamples; ++i) {
        const double t = f + (l - f) * i / kOnSurfaceSamples;
        const gp_Pnt2d uv = image->Value(t);
        if (s->Value(uv.X(), uv.Y()).Distance(c->Value(t)) > tol) return false;
    }
    return true;
}

void putCurve(int* countOut, int* listOut, int tag) {
    if (listOut != nullptr) outputList(listOut, LIST_TYPE_TAG).ints.push_back(tag);
    if (countOut != nullptr) *countOut = 1;
}

}  // namespace

void markParameterCurve(int tag) { parameterCurves().insert(tag); }

bool isParameterCurve(int tag) { return parameterCurves().count(tag) != 0; }

int makeSpcurveEntity(const Handle(Geom2d_BSplineCurve)& uv, const Handle(Geom_Surface)& surface) {
    return makeSpcurve(uv, surface);
}

SpcurveData spcurveData(int tag) {
    auto it = spcurves().find(tag);
    if (it == spcurves().end() || find(tag) == nullptr) return SpcurveData{};
    return it->second;
}

void noteTrimmedSpcurve(int trimmedTag, int spcurveTag) {
    SpcurveData d = spcurveData(spcurveTag);
    if (d.uv.IsNull()) d = trimmedSpcurveData(spcurveTag);  // a piece of a piece
    if (!d.uv.IsNull()) trimmedSpcurves()[trimmedTag] = d;
}

SpcurveData trimmedSpcurveData(int trimmedTag) {
    auto it = trimmedSpcurves().find(trimmedTag);
    if (it == trimmedSpcurves().end() || find(trimmedTag) == nullptr) return SpcurveData{};
    return it->second;
}

void copyTrimmedSpcurveData(int fromTag, int toTag) {
    SpcurveData d = trimmedSpcurveData(fromTag);
    if (!d.uv.IsNull() && find(toTag) != nullptr) trimmedSpcurves()[toTag] = d;
}

void adoptTrimmedBasis(int trimmedTag, int basisTag) {
    SpcurveData d = trimmedSpcurveData(trimmedTag);
    Entity* basis = find(basisTag);
    if (d.uv.IsNull() || basis == nullptr || spcurves().count(basisTag) != 0) return;
    basis->cls = CLASS_SPCURVE;
    spcurves()[basisTag] = d;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void CRSPCU(const int* surface, const int* dimension, const int* order, const int* count, const double* ctrlPts,
            const double* knots, const int* nprops, const int* props, int* nCurves, int* curveList, int* ifail) {
    kiCall("CRSPCU", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        const int dim = needArg(dimension), k = needArg(order), n = needArg(count), np = needArg(nprops);
        if (ctrlPts == nullptr || knots == nullptr || (np > 0 && props == nullptr)) fail(FAULT_NULL_ARGUMENT);
        if (dim != 2 || k < 2 || k > 26 || n < 2 || np < 0 || np > 1) fail(FAULT_BAD_VALUE);
        const bool periodic = np == 1;
        if (periodic && props[0] != BCURVE_PERIODIC) fail(FAULT_BAD_VALUE);
        if (!periodic && n < k) fail(FAULT_BAD_VALUE);
        const KnotsAndMults km = flatToKnots(knots, periodic ? n + 1 : n + k, periodic);
        TColgp_Array1OfPnt2d poles(1, n);
        for (int i = 0; i < n; ++i) {
            const double u = ctrlPts[2 * i], v = ctrlPts[2 * i + 1];
            if (!std::isfinite(u) || !std::isfinite(v)) fail(FAULT_BAD_VALUE);
            poles.SetValue(i + 1, gp_Pnt2d(u, v));
        }
        Handle(Geom2d_BSplineCurve) uv;
        try {
            uv = new Geom2d_BSplineCurve(poles, km.knotArray(), km.multArray(), k - 1, periodic);
        } catch (const Standard_Failure&) {
            fail(FAULT_BAD_VALUE);  // counts and knots that make no curve
        }
        putCurve(nCurves, curveList, makeSpcurve(uv, s));
    });
}

void CRSPTC(const int* surface, const int* curve, const double* tolerance, const int* option1, const int* option2,
            int* nCurves, int* curveList, int* ifail) {
    kiCall("CRSPTC", ifail, [&] {
        Handle(Geom_Surface) s = needSurface(needArg(surface));
        const int tag = needArg(curve);
        const double tol = needArg(tolerance);
        (void)option1;
        (void)option2;
        if (!(tol > 0.0) || !std::isfinite(tol)) fail(FAULT_BAD_VALUE);
        Entity& e = needKind(tag, Kind::Curve);
        Handle(Geom2d_BSplineCurve) uv;
        if (isParameterCurve(tag)) {
            Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(e.curve);
            Handle(Geom_BSplineCurve) b =
                Handle(Geom_BSplineCurve)::DownCast(trimmed.IsNull() ? e.curve : trimmed->BasisCurve());
            if (b.IsNull()) fail(FAULT_WRONG_CLASS);
            uv = planarTo2d(b);
            if (!trimmed.IsNull()) {
                Handle(Geom2d_TrimmedCurve) piece =
                    new Geom2d_TrimmedCurve(uv, trimmed->FirstParameter(), trimmed->LastParameter());
                uv = Geom2dConvert::CurveToBSplineCurve(piece);
            }
        } else {
            // A curve lying on the surface: its (u, v) image, refused when it is off the surface.
            Handle(Geom_Curve) c = e.curve;
            const double f = c->FirstParameter(), l = c->LastParameter();
            if (Precision::IsInfinite(f) || Precision::IsInfinite(l)) fail(FAULT_BAD_VALUE);
            for (int i = 0; i <= kOnSurfaceSamples; ++i) {
                GeomAPI_ProjectPointOnSurf proj(c->Value(f + (l - f) * i / kOnSurfaceSamples), s);
                if (proj.NbPoints() == 0 || proj.LowerDistance() > tol) fail(FAULT_ALGORITHM);
            }
            double reached = tol;
            Handle(Geom2d_Curve) image = GeomProjLib::Curve2d(c, f, l, s, reached);
            if (image.IsNull()) fail(FAULT_ALGORITHM);
            // Open CASCADE reports at least its confusion tolerance (1e-7) even for an exact
            // image (a curve on a plane): a larger figure is checked against the curve itself.
            if (reached > tol && !imageWithin(c, image, s, f, l, tol)) fail(FAULT_ALGORITHM);
            uv = Geom2dConvert::CurveToBSplineCurve(image);
        }
        if (uv.IsNull()) fail(FAULT_ALGORITHM);
        putCurve(nCurves, curveList, makeSpcurve(uv, s));
    });
}

void DELSEN(const int* entity, int* ifail) {
    kiCall("DELSEN", ifail, [&] {
        const int tag = needArg(entity);
        Entity& e = needKind(tag, Kind::Curve);
        if (e.body != 0 && find(e.body) != nullptr) fail(FAULT_IN_USE);
        spcurves().erase(tag);
        trimmedSpcurves().erase(tag);
        parameterCurves().erase(tag);
        killEntity(tag);
    });
}

PK_ERROR_code_t PK_BCURVE_find_g1_discontinuity(PK_ENTITY_t bcurve, int* nBreaks, double** breaks) {
    return guarded("PK_BCURVE_find_g1_discontinuity", true, [&] {
        int& n = needArg(nBreaks);
        Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(needCurve(bcurve));
        if (b.IsNull()) fail(FAULT_WRONG_CLASS);
        std::vector<double> found;
        for (int i = 2; i < b->NbKnots(); ++i) {
            if (b->Multiplicity(i) < b->Degree()) continue;  // C1 there at least
            const double u = b->Knot(i);
            gp_Pnt p;
            gp_Vec before, after;
            b->LocalD1(u, i - 1, i, p, before);
            b->LocalD1(u, i, i + 1, p, after);
            if (before.Magnitude() < 1e-12 || after.Magnitude() < 1e-12 || before.Angle(after) > kG1Angle)
                found.push_back(u);
        }
        n = int(found.size());
        if (breaks != nullptr) *breaks = callerArray(found);
    });
}

}  // extern "C"
