// Piecewise-polynomial curves: CRPWPC (a B-curve from polynomial segments) and OUPWPC (a curve's
// polynomial segments). Both pass through Bezier segments: segment j of s runs over [j, j + 1] of
// the B-curve, whose interior knots 1 .. s - 1 have multiplicity degree; a rational curve's
// segments hold homogeneous coefficients (x w, y w, z w, w).
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsPolynomial.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <GeomConvert.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <vector>

namespace edsps {

namespace {

constexpr int kMaxOrder = 26;          // Open CASCADE's largest degree is 25
constexpr double kJoinGap = 1e-6;      // segments whose ends lie farther apart make no curve

// Multiplies and divides in turn, so each intermediate value is itself a whole binomial:
// binomial(4, 2) goes 1, 3, 6. With k = 0 the loop is skipped and the result is 1.
double binomial(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i) r = r * double(n - k + i) / double(i);
    return r;
}

}  // namespace

// Point i occupies the dim reals from c[i * dim], on input and in the result. Each coordinate is
// converted on its own, and the maps are linear, so homogeneous points with dim 4 need no special
// case. The Hermite branch indexes four points without looking at order, so callers must make sure
// that order is 4.
std::vector<double> toBezier(const double* c, int dim, int order, int basis) {
    const int p = order - 1;
    std::vector<double> b(size_t(dim * order), 0.0);
    switch (basis) {
    case POLY_BASIS_BEZIER:
        b.assign(c, c + dim * order);
        break;
    case POLY_BASIS_HERMITE:  // cubic: P(0), P(1), P'(0), P'(1)
        for (int x = 0; x < dim; ++x) {
            b[size_t(x)] = c[x];
            // The inner Bezier points lie a third of the end derivative away from the ends. In one
            // coordinate, P(0) = 0, P(1) = 3 and both derivatives 3 give 0, 1, 2, 3.
            b[size_t(dim + x)] = c[x] + c[2 * dim + x] / 3.0;
            b[size_t(2 * dim + x)] = c[dim + x] - c[3 * dim + x] / 3.0;
            b[size_t(3 * dim + x)] = c[dim + x];
        }
        break;
    case POLY_BASIS_POWER:
    case POLY_BASIS_TAYLOR: {
        // Power coefficients a_i of t^i on [0, 1]; Taylor data are the derivatives a_i i!.
        std::vector<double> a(c, c + dim * order);
        // Dividing by the running factorial f turns Taylor data into power coefficients, so both
        // bases share the sum below. A second derivative of 6 becomes a_2 = 3.
        if (basis == POLY_BASIS_TAYLOR) {
            double f = 1.0;
            for (int i = 1; i <= p; ++i) {
                f *= double(i);
                for (int x = 0; x < dim; ++x) a[size_t(i * dim + x)] /= f;
            }
        }
        // Bezier point j is the sum over i <= j of C(j, i) / C(p, i) a_i, accumulated into the
        // zeros b starts with. For p = 2 the polynomial t, a = (0, 1, 0), gives 0, 1/2, 1.
        for (int j = 0; j <= p; ++j)
            for (int i = 0; i <= j; ++i) {
                const double w = binomial(j, i) / binomial(p, i);
                for (int x = 0; x < dim; ++x) b[size_t(j * dim + x)] += w * a[size_t(i * dim + x)];
            }
        break;
    }
    default:
        fail(FAULT_BAD_VALUE);
    }
    return b;
}

namespace {

// Bezier points of one segment in the basis (the inverse of toBezier).
std::vector<double> fromBezier(const std::vector<double>& b, int dim, int order, int basis) {
    const int p = order - 1;
    std::vector<double> c(size_t(dim * order), 0.0);
    switch (basis) {
    case POLY_BASIS_BEZIER:
        c = b;
        break;
    case POLY_BASIS_HERMITE:
        // The end derivatives of a cubic are three times its first and last control legs. Points
        // 0, 1, 2, 3 give back P(0) = 0, P(1) = 3 and derivatives 3 and 3.
        for (int x = 0; x < dim; ++x) {
            c[size_t(x)] = b[size_t(x)];
            c[size_t(dim + x)] = b[size_t(3 * dim + x)];
            c[size_t(2 * dim + x)] = 3.0 * (b[size_t(dim + x)] - b[size_t(x)]);
            c[size_t(3 * dim + x)] = 3.0 * (b[size_t(3 * dim + x)] - b[size_t(2 * dim + x)]);
        }
        break;
    case POLY_BASIS_POWER:
    case POLY_BASIS_TAYLOR: {
        double f = 1.0;
        // Coefficient i is C(p, i) times the i-th forward difference of the Bezier points, hence
        // the alternating sign. For points 0, 1/2, 1 with p = 2, i = 1 gives 2 (1/2 - 0) = 1 and i
        // = 2 gives 0 - 1 + 1 = 0, which is t again.
        for (int i = 0; i <= p; ++i) {
            if (i > 0) f *= double(i);
            for (int j = 0; j <= i; ++j) {
                const double w = binomial(p, i) * binomial(i, j) * (((i - j) % 2) != 0 ? -1.0 : 1.0);
                for (int x = 0; x < dim; ++x) c[size_t(i * dim + x)] += w * b[size_t(j * dim + x)];
            }
            // Scaling by f = i! has to wait until the sum over j is complete, since it applies to
            // the whole coefficient.
            if (basis == POLY_BASIS_TAYLOR)
                for (int x = 0; x < dim; ++x) c[size_t(i * dim + x)] *= f;
        }
        break;
    }
    default:
        fail(FAULT_BAD_VALUE);
    }
    return c;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRPWPC(const int* dimension, const int* order, const int* nSegments, const double* coefficients,
            const int* basis, int* curve, int* ifail) {
    kiCall("CRPWPC", ifail, [&] {
        const int dim = needArg(dimension), k = needArg(order), s = needArg(nSegments), form = needArg(basis);
        int& out = needArg(curve);
        if (coefficients == nullptr) fail(FAULT_NULL_ARGUMENT);
        if ((dim != 3 && dim != 4) || k < 2 || k > kMaxOrder || s < 1) fail(FAULT_BAD_VALUE);
        if (form == POLY_BASIS_HERMITE && k != 4) fail(FAULT_BAD_VALUE);
        // This must come before the join test: std::max(gap, NaN) keeps gap, so a NaN coordinate
        // would pass there unnoticed.
        for (long i = 0; i < long(dim) * k * s; ++i)
            if (!std::isfinite(coefficients[i])) fail(FAULT_BAD_VALUE);
        const int p = k - 1;
        // Poles: the first segment's k Bezier points, then p more of each following segment,
        // whose first point must be the previous segment's last.
        std::vector<double> poles;
        for (int j = 0; j < s; ++j) {
            std::vector<double> b = toBezier(coefficients + size_t(j) * size_t(dim * k), dim, k, form);
            // The shared point is stored once, with the earlier segment's value kept and b's first
            // point dropped. For dim 4 the comparison is on homogeneous coordinates, so the
            // weights must agree at the join too, not just the positions. The pointer last is into
            // poles and is invalid once insert has grown the vector.
            if (j > 0) {
                const double* last = poles.data() + poles.size() - size_t(dim);
                double gap = 0.0;
                for (int x = 0; x < dim; ++x) gap = std::max(gap, std::fabs(b[size_t(x)] - last[x]));
                if (gap > kJoinGap) fail(FAULT_BAD_VALUE);
                poles.insert(poles.end(), b.begin() + dim, b.end());
            } else {
                poles = b;
            }
        }
        // Three cubic segments give n = 10 poles and knots 0, 1, 2, 3 with multiplicities 4, 3, 3,
        // 4. These add up to 14 = n + p + 1, the balance a B-spline needs.
        const int n = s * p + 1;
        TColgp_Array1OfPnt pts(1, n);
        TColStd_Array1OfReal weights(1, n);
        for (int i = 0; i < n; ++i) {
            const double* q = poles.data() + size_t(i) * size_t(dim);
            const double w = dim == 4 ? q[3] : 1.0;
            // Checked before the division that turns homogeneous coordinates into a pole; zero and
            // negative weights are refused.
            if (!(w > 0.0)) fail(FAULT_BAD_VALUE);
            pts.SetValue(i + 1, gp_Pnt(q[0] / w, q[1] / w, q[2] / w));
            weights.SetValue(i + 1, w);
        }
        TColStd_Array1OfReal knots(1, s + 1);
        TColStd_Array1OfInteger mults(1, s + 1);
        for (int j = 0; j <= s; ++j) {
            knots.SetValue(j + 1, double(j));
            // Multiplicity p at an interior knot only ties positions together, so neighbouring
            // segments may meet at a corner.
            mults.SetValue(j + 1, (j == 0 || j == s) ? k : p);
        }
        Handle(Geom_BSplineCurve) c;
        try {
            c = dim == 4 ? new Geom_BSplineCurve(pts, weights, knots, mults, p)
                         : new Geom_BSplineCurve(pts, knots, mults, p);
        } catch (const Standard_Failure&) {
            fail(FAULT_BAD_VALUE);
        }
        // Tested before the curve is given a tag, so a curve that fails here leaves no entity
        // behind.
        needCurveInBox(c);
        out = geometryTagFor(c, 0, false);
    });
}

void OUPWPC(const int* curve, const int* basis, int* coefList, int* dimension, int* order, int* nSegments,
            int* ifail) {
    kiCall("OUPWPC", ifail, [&] {
        Handle(Geom_Curve) g = needCurve(needArg(curve));
        const int form = needArg(basis);
        int& dimOut = needArg(dimension);
        int& orderOut = needArg(order);
        int& segOut = needArg(nSegments);
        if (coefList == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (form != POLY_BASIS_BEZIER && form != POLY_BASIS_HERMITE && form != POLY_BASIS_POWER &&
            form != POLY_BASIS_TAYLOR)
            fail(FAULT_BAD_VALUE);
        if (Precision::IsInfinite(g->FirstParameter()) || Precision::IsInfinite(g->LastParameter()))
            fail(FAULT_BAD_VALUE);  // an unbounded line has no segments
        Handle(Geom_BSplineCurve) b;
        try {
            b = GeomConvert::CurveToBSplineCurve(g);
        } catch (const Standard_Failure&) {
            fail(FAULT_ALGORITHM);
        }
        if (b.IsNull()) fail(FAULT_ALGORITHM);
        // Works on a copy because SetNotPeriodic changes the curve in place and the entity may
        // still hold the original.
        b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
        if (b->IsPeriodic()) b->SetNotPeriodic();
        const int k = b->Degree() + 1;
        // The degree is taken as it comes and never raised, so a curve of degree 1 (k = 2) cannot
        // be given in Hermite form.
        if (form == POLY_BASIS_HERMITE && k != 4) fail(FAULT_BAD_VALUE);
        const int dim = b->IsRational() ? 4 : 3;
        GeomConvert_BSplineCurveToBezierCurve split(b);
        const int s = split.NbArcs();
        std::vector<double> all;
        all.reserve(size_t(s) * size_t(dim * k));
        // Arcs are numbered from 1 along the curve. Each is a Bezier curve over [0, 1] whatever
        // its knot span was, so Hermite and Taylor derivatives are with respect to that local
        // parameter, not the curve's own.
        for (int j = 1; j <= s; ++j) {
            Handle(Geom_BezierCurve) arc = split.Arc(j);
            std::vector<double> bz(size_t(dim * k));
            for (int i = 1; i <= k; ++i) {
                const gp_Pnt q = arc->Pole(i);
                const double w = arc->Weight(i);
                double* o = bz.data() + size_t(i - 1) * size_t(dim);
                // Arc poles are Cartesian, so they are multiplied by the weight to give the
                // homogeneous form that CRPWPC divides out again.
                o[0] = q.X() * (dim == 4 ? w : 1.0);
                o[1] = q.Y() * (dim == 4 ? w : 1.0);
                o[2] = q.Z() * (dim == 4 ? w : 1.0);
                if (dim == 4) o[3] = w;
            }
            std::vector<double> c = fromBezier(bz, dim, k, form);
            all.insert(all.end(), c.begin(), c.end());
        }
        // The list is touched only after every segment has been converted, so a failed conversion
        // adds nothing to it. It gains s * k * dim reals: two plain cubic segments add 2 * 4 * 3 =
        // 24.
        ListData& l = outputList(coefList, LIST_TYPE_REAL);
        l.reals.insert(l.reals.end(), all.begin(), all.end());
        dimOut = dim;
        orderOut = k;
        segOut = s;
    });
}

}  // extern "C"
