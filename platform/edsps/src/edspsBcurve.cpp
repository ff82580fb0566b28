// B-curves through the routine interface: CRBSPC (make), OUBSPC (read), OUBSCU (any curve as
// B-curve data) and ADPAPE (knot insertion on B-curves and B-surfaces). B-curves are
// Geom_BSplineCurve; rational control points cross the interface weighted (x w, y w, z w, w).
//
// Flat knot vectors. A clamped curve of n control points takes n + order values (every knot
// repeated by its multiplicity). A periodic curve takes n + 1 values over one period: the first
// knot once, then every later knot by its multiplicity, the last included. The last knot's
// multiplicity is also the first one's (they are the same knot of the closed curve), so the
// multiplicities without the last add up to n. Control point 0 is Open CASCADE's pole 1: on a
// seam knot of multiplicity order - 1 the curve starts there.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <vector>

namespace edsps {
namespace {
// Knots closer than this (relative to their size) are one knot.
constexpr double kSameKnot = 1e-16;
constexpr int kMaxOrder = 26;  // Open CASCADE's highest degree is 25

struct SplitKnots {
    std::vector<double> values;
    std::vector<int> mults;
};

SplitKnots splitFlat(const double* flat, int count) {
    SplitKnots s;
    for (int i = 0; i < count; ++i) {
        const double k = flat[i];
        if (!std::isfinite(k)) fail(FAULT_BAD_VALUE);
        if (i > 0 && k < flat[i - 1]) fail(FAULT_BAD_VALUE);
        if (!s.values.empty() && std::fabs(k - s.values.back()) <= kSameKnot * std::max(1.0, std::fabs(k)))
            ++s.mults.back();
        else
            s.values.push_back(k), s.mults.push_back(1);
    }
    if (s.values.size() < 2) fail(FAULT_BAD_VALUE);
    return s;
}

// The flat knot vector of a curve, as the header of this file states it.
std::vector<double> flatKnots(const Handle(Geom_BSplineCurve)& b) {
    std::vector<double> out;
    if (b->IsPeriodic()) {
        out.push_back(b->Knot(1));
        for (int i = 2; i <= b->NbKnots(); ++i)
            for (int m = 0; m < b->Multiplicity(i); ++m) out.push_back(b->Knot(i));
    } else {
        for (int i = 1; i <= b->NbKnots(); ++i)
            for (int m = 0; m < b->Multiplicity(i); ++m) out.push_back(b->Knot(i));
    }
    return out;
}

Handle(Geom_BSplineCurve) makeCurve(int dim, int order, int n, bool periodic, const double* knots,
                                    const double* ctrl) {
    if ((dim != 3 && dim != 4) || order < 2 || order > kMaxOrder || n < 2) fail(FAULT_BAD_VALUE);
    if (!periodic && n < order) fail(FAULT_BAD_VALUE);
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        const double* p = ctrl + size_t(i) * size_t(dim);
        const double w = dim == 4 ? p[3] : 1.0;
        if (!(w > 0.0) || !std::isfinite(w) || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            fail(FAULT_BAD_VALUE);
        const gp_Pnt pole(p[0] / w, p[1] / w, p[2] / w);
        needInBox(pole);
        poles.SetValue(i + 1, pole);
        weights.SetValue(i + 1, w);
    }
    SplitKnots s = splitFlat(knots, periodic ? n + 1 : n + order);
    if (periodic) {
        s.mults.front() = s.mults.back();
        int sum = 0;
        for (size_t i = 0; i + 1 < s.mults.size(); ++i) sum += s.mults[i];
        if (sum != n || s.mults.back() > order - 1) fail(FAULT_BAD_VALUE);
    } else {
        if (s.mults.front() > order || s.mults.back() > order) fail(FAULT_BAD_VALUE);
    }
    for (size_t i = 1; i + 1 < s.mults.size(); ++i)
        if (s.mults[i] > order - 1) fail(FAULT_BAD_VALUE);
    const int m = int(s.values.size());
    TColStd_Array1OfReal k(1, m);
    TColStd_Array1OfInteger mu(1, m);
    for (int i = 0; i < m; ++i) k.SetValue(i + 1, s.values[size_t(i)]), mu.SetValue(i + 1, s.mults[size_t(i)]);
    try {
        if (dim == 4) return new Geom_BSplineCurve(poles, weights, k, mu, order - 1, periodic);
        return new Geom_BSplineCurve(poles, k, mu, order - 1, periodic);
    } catch (const Standard_Failure&) {
        fail(FAULT_BAD_VALUE);  // knots and counts that make no curve
    }
}

// Writes a B-curve's data into the output lists and counts of OUBSPC and OUBSCU.
void writeCurveData(const Handle(Geom_BSplineCurve)& b, int* ctrlList, int* dimension, int* order, int* count,
                    int* knotList, int* propList, int* nprops) {
    const bool rational = b->IsRational();
    const bool periodic = b->IsPeriodic();
    if (ctrlList != nullptr) {
        ListData& l = outputList(ctrlList, LIST_TYPE_REAL);
        for (int i = 1; i <= b->NbPoles(); ++i) {
            const gp_Pnt p = b->Pole(i);
            const double w = rational ? b->Weight(i) : 1.0;
            l.reals.insert(l.reals.end(), {p.X() * w, p.Y() * w, p.Z() * w});
            if (rational) l.reals.push_back(w);
        }
    }
    if (knotList != nullptr) {
        ListData& l = outputList(knotList, LIST_TYPE_REAL);
        std::vector<double> flat = flatKnots(b);
        l.reals.insert(l.reals.end(), flat.begin(), flat.end());
    }
    if (propList != nullptr) {
        ListData& l = outputList(propList, LIST_TYPE_INT);
        if (periodic) l.ints.push_back(BCURVE_PERIODIC);
    }
    if (dimension) *dimension = rational ? 4 : 3;
    if (order) *order = b->Degree() + 1;
    if (count) *count = b->NbPoles();
    if (nprops) *nprops = periodic ? 1 : 0;
}

Handle(Geom_BSplineCurve) needBcurve(int tag) {
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(needCurve(tag));
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    return b;
}

// The curve in B-curve form, a new curve: exact for lines, conics and B-curves (and trimmed ones;
// a full circle or ellipse gives Open CASCADE's periodic rational form of six control points),
// within tol otherwise.
Handle(Geom_BSplineCurve) asBcurve(const Handle(Geom_Curve)& c, double tol) {
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) return Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    if (Precision::IsInfinite(c->FirstParameter()) || Precision::IsInfinite(c->LastParameter()))
        fail(FAULT_BAD_VALUE);  // an unbounded curve has no B-curve form
    try {
        return GeomConvert::CurveToBSplineCurve(c);
    } catch (const Standard_Failure&) {
        // no exact form (offset and other curves): approximated below
    }
    GeomConvert_ApproxCurve approx(c, tol, GeomAbs_C2, 100, 9);
    if (!approx.HasResult() || approx.MaxError() > tol) fail(FAULT_ALGORITHM);
    return approx.Curve();
}
}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRBSPC(const int* dimension, const int* order, const int* count, const double* ctrlPts, const double* knots,
            const int* nprops, const int* props, int* curve, int* ifail) {
    kiCall("CRBSPC", ifail, [&] {
        const int dim = needArg(dimension), k = needArg(order), n = needArg(count), np = needArg(nprops);
        int& out = needArg(curve);
        if (ctrlPts == nullptr || knots == nullptr || (np > 0 && props == nullptr)) fail(FAULT_NULL_ARGUMENT);
        if (np < 0 || np > 1) fail(FAULT_BAD_VALUE);
        bool periodic = false;
        if (np == 1) {
            if (props[0] != BCURVE_PERIODIC) fail(FAULT_BAD_VALUE);
            periodic = true;
        }
        Handle(Geom_BSplineCurve) b = makeCurve(dim, k, n, periodic, knots, ctrlPts);
        out = geometryTagFor(b, 0, false);
    });
}

void OUBSPC(const int* curve, int* ctrlList, int* dimension, int* order, int* count, int* knotList, int* propList,
            int* nprops, int* ifail) {
    kiCall("OUBSPC", ifail, [&] {
        Handle(Geom_BSplineCurve) b = needBcurve(needArg(curve));
        writeCurveData(b, ctrlList, dimension, order, count, knotList, propList, nprops);
    });
}

void OUBSCU(const int* curve, const double* tol, const int* nopts, const int* opts, int* ctrlList, int* dimension,
            int* order, int* count, int* knotList, int* propList, int* nprops, int* ifail) {
    kiCall("OUBSCU", ifail, [&] {
        const double t = needArg(tol);
        const int no = needArg(nopts);
        if (no < 0 || no > 2 || !(t > 0.0)) fail(FAULT_BAD_VALUE);
        if (no > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        for (int i = 0; i < no; ++i)
            if (opts[i] != BCURVE_OUTPUT_APPROXIMATE && opts[i] != BCURVE_OUTPUT_OPTION_2) fail(FAULT_BAD_VALUE);
        Handle(Geom_BSplineCurve) b = asBcurve(needCurve(needArg(curve)), t);
        writeCurveData(b, ctrlList, dimension, order, count, knotList, propList, nprops);
    });
}

void ADPAPE(const int* entity, const double* value, const int* direction, int* ifail) {
    kiCall("ADPAPE", ifail, [&] {
        const int tag = needArg(entity);
        double t = needArg(value);
        const int dir = needArg(direction);
        if (!std::isfinite(t)) fail(FAULT_BAD_VALUE);
        Entity& e = need(tag);
        // The multiplicity t has among knots (0 when it is none), within the knot tolerance.
        auto multAt = [](double x, const auto& knotOf, const auto& multOf, int nk) {
            for (int i = 1; i <= nk; ++i)
                if (std::fabs(knotOf(i) - x) <= Precision::PConfusion()) return std::make_pair(i, multOf(i));
            return std::make_pair(0, 0);
        };
        if (e.kind == Kind::Curve) {
            if (dir != KNOT_DIRECTION_CURVE) fail(FAULT_BAD_VALUE);
            Handle(Geom_BSplineCurve) b = needBcurve(tag);
            const double t0 = b->FirstParameter(), t1 = b->LastParameter();
            if (b->IsPeriodic()) {
                const double p = t1 - t0;
                t = t0 + std::fmod(t - t0, p);
                if (t < t0) t += p;
                if (t1 - t <= Precision::PConfusion()) t = t0;
            } else if (t < t0 - Precision::PConfusion() || t > t1 + Precision::PConfusion()) {
                fail(FAULT_BAD_VALUE);
            }
            auto [index, mult] = multAt(
                t, [&](int i) { return b->Knot(i); }, [&](int i) { return b->Multiplicity(i); }, b->NbKnots());
            const bool end = !b->IsPeriodic() && (index == 1 || index == b->NbKnots());
            if (end || mult >= b->Degree()) fail(FAULT_BAD_VALUE);  // full multiplicity
            if (index != 0) t = b->Knot(index);
            b->InsertKnot(t, 1, Precision::PConfusion(), true);
            return;
        }
        if (e.kind != Kind::Surface) fail(FAULT_WRONG_CLASS);
        Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(needSurface(tag));
        if (s.IsNull()) fail(FAULT_WRONG_CLASS);
        if (dir != KNOT_DIRECTION_U && dir != KNOT_DIRECTION_V) fail(FAULT_BAD_VALUE);
        const bool inU = dir == KNOT_DIRECTION_U;
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        const double lo = inU ? u0 : v0, hi = inU ? u1 : v1;
        const bool periodic = inU ? s->IsUPeriodic() : s->IsVPeriodic();
        if (periodic) {
            const double p = hi - lo;
            t = lo + std::fmod(t - lo, p);
            if (t < lo) t += p;
            if (hi - t <= Precision::PConfusion()) t = lo;
        } else if (t < lo - Precision::PConfusion() || t > hi + Precision::PConfusion()) {
            fail(FAULT_BAD_VALUE);
        }
        const int nk = inU ? s->NbUKnots() : s->NbVKnots();
        const int degree = inU ? s->UDegree() : s->VDegree();
        auto [index, mult] = multAt(
            t, [&](int i) { return inU ? s->UKnot(i) : s->VKnot(i); },
            [&](int i) { return inU ? s->UMultiplicity(i) : s->VMultiplicity(i); }, nk);
        const bool end = !periodic && (index == 1 || index == nk);
        if (end || mult >= degree) fail(FAULT_BAD_VALUE);
        if (index != 0) t = inU ? s->UKnot(index) : s->VKnot(index);
        if (inU)
            s->InsertUKnot(t, 1, Precision::PConfusion(), true);
        else
            s->InsertVKnot(t, 1, Precision::PConfusion(), true);
    });
}

}  // extern "C"
