// B-curves through the routine interface: CRBSPC (make), OUBSPC (read), OUBSCU (any curve as
// B-curve data) and ADPAPE (knot insertion on B-curves and B-surfaces). B-curves are
// Geom_BSplineCurve; rational control points cross the interface as x, y, z, w (the point, then
// its weight; B-surfaces, in edspsSheets.cpp, take weighted coordinates instead).
//
// Circles and ellipses (whole or trimmed) become rational cubics: the conic is cut into spans of
// at most half a turn, each the degree-raised quadratic arc, joined by knots of multiplicity 3.
// A whole conic is periodic with two spans and six control points, starting at the conic's
// parameter 0; the knots are the conic's parameters (0, pi, 2 pi for a whole one).
//
// Flat knot vectors. A clamped curve of n control points takes n + order values (every knot
// repeated by its multiplicity). A periodic curve takes n + 1 values over one period: the first
// knot once, then every later knot by its multiplicity, the last included. The last knot's
// multiplicity is also the first one's (they are the same knot of the closed curve), so the
// multiplicities without the last add up to n. Control point 0 is Open CASCADE's pole 1: on a
// seam knot of multiplicity order - 1 the curve starts there.
#include "edspsCore.h"
#include "edspsBcurveForm.h"
#include "edspsSpcurve.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomFill_Profiler.hxx>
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
constexpr double kHalfTurn = 3.14159265358979323846;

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
        const gp_Pnt pole(p[0], p[1], p[2]);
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

}  // namespace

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
            l.reals.insert(l.reals.end(), {p.X(), p.Y(), p.Z()});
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

namespace {

Handle(Geom_BSplineCurve) needBcurve(int tag) {
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(needCurve(tag));
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    return b;
}

// A circle or ellipse (centre c, axes x and y with their radii a and b) over [t0, t1] as rational
// cubic spans of at most half a turn; periodic when the range is a whole turn.
Handle(Geom_BSplineCurve) conicAsBcurve(const gp_Pnt& c, const gp_Dir& x, const gp_Dir& y, double a, double b,
                                        double t0, double t1) {
    const bool whole = t1 - t0 >= 2 * kHalfTurn - Precision::PConfusion();
    if (whole) t1 = t0 + 2 * kHalfTurn;
    const int spans = std::max(1, int(std::ceil((t1 - t0) / kHalfTurn - 1e-9)));
    const double step = (t1 - t0) / spans, half = step / 2, cosHalf = std::cos(half);
    auto at = [&](double t, double scale) {
        return gp_Pnt(c.XYZ() + x.XYZ() * (a * std::cos(t) * scale) + y.XYZ() * (b * std::sin(t) * scale));
    };
    std::vector<gp_Pnt> poles;
    std::vector<double> weights;
    const double inner = (1 + 2 * cosHalf) / 3;  // weight of the raised quadratic's inner points
    for (int s = 0; s < spans; ++s) {
        const double s0 = t0 + s * step, s1 = s0 + step;
        const gp_Pnt h0 = at(s0, 1.0), h2 = at(s1, 1.0), m = at(s0 + half, 1.0 / cosHalf);
        const gp_XYZ e1 = (h0.XYZ() + m.XYZ() * (2 * cosHalf)) / (1 + 2 * cosHalf);
        const gp_XYZ e2 = (h2.XYZ() + m.XYZ() * (2 * cosHalf)) / (1 + 2 * cosHalf);
        if (s == 0) poles.push_back(h0), weights.push_back(1.0);
        poles.push_back(gp_Pnt(e1)), weights.push_back(inner);
        poles.push_back(gp_Pnt(e2)), weights.push_back(inner);
        poles.push_back(h2), weights.push_back(1.0);
    }
    if (whole) poles.pop_back(), weights.pop_back();  // the seam point is the first
    const int n = int(poles.size());
    TColgp_Array1OfPnt p(1, n);
    TColStd_Array1OfReal w(1, n);
    for (int i = 0; i < n; ++i) p.SetValue(i + 1, poles[size_t(i)]), w.SetValue(i + 1, weights[size_t(i)]);
    TColStd_Array1OfReal k(1, spans + 1);
    TColStd_Array1OfInteger m(1, spans + 1);
    for (int i = 0; i <= spans; ++i) {
        k.SetValue(i + 1, i == spans ? t1 : t0 + i * step);
        m.SetValue(i + 1, whole || (i > 0 && i < spans) ? 3 : 4);
    }
    return new Geom_BSplineCurve(p, w, k, m, 3, whole);
}

// The curve in B-curve form, a new curve: conics as above; lines, B-curves and other bounded
// curves exactly where they have such a form, within tol otherwise.
Handle(Geom_BSplineCurve) asBcurve(const Handle(Geom_Curve)& c, double tol) {
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) return Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    Handle(Geom_Curve) basis = c;
    double t0 = c->FirstParameter(), t1 = c->LastParameter();
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) basis = t->BasisCurve();
    if (auto circle = Handle(Geom_Circle)::DownCast(basis)) {
        const gp_Ax2& ax = circle->Position();
        return conicAsBcurve(ax.Location(), ax.XDirection(), ax.YDirection(), circle->Radius(), circle->Radius(), t0,
                             t1);
    }
    if (auto ellipse = Handle(Geom_Ellipse)::DownCast(basis)) {
        const gp_Ax2& ax = ellipse->Position();
        return conicAsBcurve(ax.Location(), ax.XDirection(), ax.YDirection(), ellipse->MajorRadius(),
                             ellipse->MinorRadius(), t0, t1);
    }
    if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1))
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

Handle(Geom_BSplineCurve) bcurveFormOf(const Handle(Geom_Curve)& c, double tol) { return asBcurve(c, tol); }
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
        if (dim == 2) {
            // (u, v) data: a curve in the plane z = 0 that CRSPTC reads in a surface's parameter
            // space (edspsSpcurve.cpp).
            if (n < 2) fail(FAULT_BAD_VALUE);
            std::vector<double> raised;
            for (int i = 0; i < n; ++i) raised.insert(raised.end(), {ctrlPts[2 * i], ctrlPts[2 * i + 1], 0.0});
            out = geometryTagFor(makeCurve(3, k, n, periodic, knots, raised.data()), 0, false);
            markParameterCurve(out);
            return;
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

void OUSPPC(const int* curve, int* pointList, int* count, int* ifail) {
    kiCall("OUSPPC", ifail, [&] {
        Handle(Geom_BSplineCurve) b = needBcurve(needArg(curve));
        const int last = b->IsPeriodic() ? b->NbKnots() - 1 : b->NbKnots();
        std::vector<double> reals;
        for (int i = 1; i <= last; ++i) {
            const gp_Pnt p = b->Value(b->Knot(i));
            reals.insert(reals.end(), {p.X(), p.Y(), p.Z()});
        }
        if (pointList != nullptr) {
            ListData& l = outputList(pointList, LIST_TYPE_REAL);
            l.reals.insert(l.reals.end(), reals.begin(), reals.end());
        }
        if (count) *count = last;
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

PK_ERROR_code_t PK_BCURVE_join(int n_curves, const PK_ENTITY_t* curves, const PK_BCURVE_join_o_t* options,
                               PK_ENTITY_t* bcurve, int* n_join_params, double** join_params) {
    return guarded("PK_BCURVE_join", true, [&] {
        const PK_BCURVE_join_o_t& o = needArg(options);
        PK_ENTITY_t& out = needArg(bcurve);
        if (curves == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (n_curves < 2 || o.version != 1 || !(o.gap > 0.0)) fail(FAULT_BAD_VALUE);
        std::vector<Handle(Geom_BSplineCurve)> pieces;
        for (int i = 0; i < n_curves; ++i) pieces.push_back(asBcurve(needCurve(curves[i]), 1e-6));
        for (int i = 1; i < n_curves; ++i)
            if (pieces[size_t(i - 1)]->EndPoint().Distance(pieces[size_t(i)]->StartPoint()) > o.gap)
                fail(FAULT_BAD_VALUE);
        GeomConvert_CompCurveToBSplineCurve join(pieces.front());
        std::vector<double> params{pieces.front()->FirstParameter(), pieces.front()->LastParameter()};
        for (int i = 1; i < n_curves; ++i) {
            if (!join.Add(pieces[size_t(i)], o.gap, Standard_True, Standard_False)) fail(FAULT_ALGORITHM);
            params.push_back(join.BSplineCurve()->LastParameter());
        }
        Handle(Geom_BSplineCurve) result = join.BSplineCurve();
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        double* block = callerArray(params);
        out = geometryTagFor(result, 0, false);
        if (n_join_params) *n_join_params = int(params.size());
        if (join_params)
            *join_params = block;
        else
            kernelFree(block);
    });
}

PK_ERROR_code_t PK_BCURVE_make_matched(int n_bcurves, const PK_ENTITY_t* bcurves,
                                       const PK_BCURVE_make_matched_o_t* options, PK_ENTITY_t* matched) {
    return guarded("PK_BCURVE_make_matched", true, [&] {
        const PK_BCURVE_make_matched_o_t& o = needArg(options);
        if (bcurves == nullptr || matched == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (n_bcurves < 2 || o.version != 1) fail(FAULT_BAD_VALUE);
        GeomFill_Profiler profiler;
        bool allPeriodic = true;
        std::vector<Handle(Geom_BSplineCurve)> inputs;
        for (int i = 0; i < n_bcurves; ++i) {
            Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(needBcurve(bcurves[i])->Copy());
            allPeriodic = allPeriodic && b->IsPeriodic();
            inputs.push_back(b);
        }
        for (Handle(Geom_BSplineCurve)& b : inputs) {
            if (!allPeriodic && b->IsPeriodic()) b->SetNotPeriodic();
            profiler.AddCurve(b);
        }
        try {
            profiler.Perform(Precision::PConfusion());
        } catch (const Standard_Failure&) {
            fail(FAULT_ALGORITHM);
        }
        const int np = profiler.NbPoles(), nk = profiler.NbKnots();
        TColStd_Array1OfReal knots(1, nk);
        TColStd_Array1OfInteger mults(1, nk);
        profiler.KnotsAndMults(knots, mults);
        std::vector<Handle(Geom_BSplineCurve)> results;
        for (int i = 1; i <= n_bcurves; ++i) {
            TColgp_Array1OfPnt poles(1, np);
            TColStd_Array1OfReal weights(1, np);
            profiler.Poles(i, poles);
            profiler.Weights(i, weights);
            results.push_back(new Geom_BSplineCurve(poles, weights, knots, mults, profiler.Degree(),
                                                    profiler.IsPeriodic()));
        }
        for (int i = 0; i < n_bcurves; ++i) matched[i] = geometryTagFor(results[size_t(i)], 0, false);
    });
}

}  // extern "C"
