// Lofted B-surfaces: CRLFPS. The sections are made compatible (their B-curve forms on one
// degree and one knot vector over [0, 1], clamped), then every column of control points is
// interpolated across the rows in homogeneous form (x w, y w, z w, w), with the end
// derivatives the per-section tangent lists ask for. Open CASCADE's skinning algorithms carry
// no per-section tangent conditions, hence this routine of its own.
#include "edspsBcurveForm.h"
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <BSplCLib.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <math_Gauss.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace edsps {
namespace {
constexpr double kKnotTol = 1e-9;        // knots this close are one knot
constexpr double kSamePoint = 1e-6;      // closure of a section; sections closer than this meet
constexpr double kCopyTol = 1e-9;        // a section repeating its neighbour pole by pole
constexpr double kCollapsed = 1e-7;      // a section whose poles all lie this close is a point
constexpr int kMaxDegree = 3;            // of the loft direction

struct Options {
    bool closed = false;
    bool cubic = false;
    const std::vector<double>* params = nullptr;
    std::array<const std::vector<double>*, 2> tangents{};
    std::array<const std::vector<double>*, 2> apex{};
};

Options readOptions(int n, const int* opts, const int* data) {
    Options o;
    std::set<int> seen;
    auto reals = [&](int i, size_t atLeast) {
        const std::vector<double>& r = needList(data[i], LIST_TYPE_REAL).reals;
        if (r.size() < atLeast) fail(FAULT_BAD_VALUE);
        for (double x : r)
            if (!std::isfinite(x)) fail(FAULT_BAD_VALUE);
        return &r;
    };
    for (int i = 0; i < n; ++i) {
        if (!seen.insert(opts[i]).second) fail(FAULT_BAD_VALUE);
        switch (opts[i]) {
        case LOFT_OPT_MATCH_SECTIONS: break;
        case LOFT_OPT_CUBIC: o.cubic = true; break;
        case LOFT_OPT_PERIODIC: o.closed = true; break;
        case LOFT_OPT_PARAMETERS: o.params = reals(i, 0); break;
        case LOFT_OPT_START_TANGENTS: o.tangents[0] = reals(i, 3); break;
        case LOFT_OPT_END_TANGENTS: o.tangents[1] = reals(i, 3); break;
        case LOFT_OPT_START_APEX: o.apex[0] = reals(i, 3); break;
        case LOFT_OPT_END_APEX: o.apex[1] = reals(i, 3); break;
        default: fail(FAULT_BAD_VALUE);
        }
    }
    if (o.closed && (o.tangents[0] || o.tangents[1] || o.apex[0] || o.apex[1])) fail(FAULT_BAD_VALUE);
    return o;
}

struct Section {
    Handle(Geom_BSplineCurve) curve;  // the working form: clamped, over [0, 1]
    std::vector<double> knotParams;   // distinct knots of the given form, mapped onto [0, 1]
    bool periodic = false;            // the given form was periodic
};

Section prepareSection(int tag) {
    Section s;
    s.curve = bcurveFormOf(needCurve(tag), kSamePoint);
    Handle(Geom_BSplineCurve)& b = s.curve;
    s.periodic = b->IsPeriodic();
    const double a = b->FirstParameter(), z = b->LastParameter();
    if (!(z - a > 1e-12)) fail(FAULT_BAD_VALUE);
    for (int i = 1; i <= b->NbKnots(); ++i) s.knotParams.push_back((b->Knot(i) - a) / (z - a));
    double spread = 0.0;
    for (int i = 2; i <= b->NbPoles(); ++i) spread = std::max(spread, b->Pole(i).Distance(b->Pole(1)));
    if (spread < kCollapsed) fail(FAULT_BAD_VALUE);  // a point: only an apex option may stand for one
    if (s.periodic) {
        // Open CASCADE opens a periodic curve unclamped where the seam knot is not of full
        // multiplicity; the segment over the period clamps it.
        b->SetNotPeriodic();
        b->Segment(a, z);
    }
    TColStd_Array1OfReal k(1, b->NbKnots());
    b->Knots(k);
    BSplCLib::Reparametrize(0.0, 1.0, k);
    b->SetKnots(k);
    return s;
}

bool closedSection(const Section& s) {
    return s.periodic || s.curve->StartPoint().Distance(s.curve->EndPoint()) < kSamePoint;
}

// Common degree, then every interior knot of any section into all of them at its largest
// multiplicity.
void makeCompatible(std::vector<Section>& sections) {
    int degree = 1;
    for (const Section& s : sections) degree = std::max(degree, s.curve->Degree());
    std::vector<std::pair<double, int>> knots;
    for (Section& s : sections) {
        if (s.curve->Degree() < degree) s.curve->IncreaseDegree(degree);
        for (int i = 2; i < s.curve->NbKnots(); ++i) {
            const double u = s.curve->Knot(i);
            const int m = s.curve->Multiplicity(i);
            auto it = std::find_if(knots.begin(), knots.end(),
                                   [&](const std::pair<double, int>& k) { return std::fabs(k.first - u) <= kKnotTol; });
            if (it == knots.end())
                knots.emplace_back(u, m);
            else
                it->second = std::max(it->second, m);
        }
    }
    for (Section& s : sections)
        for (const auto& k : knots) s.curve->InsertKnot(k.first, std::min(k.second, degree), kKnotTol, false);
    for (const Section& s : sections)
        if (s.curve->NbPoles() != sections[0].curve->NbPoles() || s.curve->NbKnots() != sections[0].curve->NbKnots())
            fail(FAULT_ALGORITHM);
}

bool repeatsPoles(const Handle(Geom_BSplineCurve)& a, const Handle(Geom_BSplineCurve)& b) {
    for (int i = 1; i <= a->NbPoles(); ++i)
        if (a->Pole(i).Distance(b->Pole(i)) > kCopyTol || std::fabs(a->Weight(i) - b->Weight(i)) > kCopyTol)
            return false;
    return true;
}

// Neighbouring sections that meet (cross or touch) make a surface that pinches there; a
// section repeated pole by pole is a placeholder row (spread later by a guide) and is let be.
void needApart(const std::vector<Section>& sections, bool closed) {
    const size_t n = sections.size();
    for (size_t i = 0; i + 1 < n + (closed && n > 2 ? 1 : 0); ++i) {
        const Handle(Geom_BSplineCurve)& a = sections[i].curve;
        const Handle(Geom_BSplineCurve)& b = sections[(i + 1) % n].curve;
        if (repeatsPoles(a, b)) continue;
        double least = RealLast();
        for (int k = 0; k <= 64; ++k) {
            double t = 0.0, d = 0.0;
            if (closestOnCurve(b, a->Value(k / 64.0), t, d)) least = std::min(least, d);
        }
        try {
            GeomAPI_ExtremaCurveCurve ext(a, b);
            if (ext.NbExtrema() > 0) least = std::min(least, ext.LowerDistance());
        } catch (const Standard_Failure&) {
            // the sampled distance stands
        }
        if (least < kSamePoint) fail(FAULT_BAD_VALUE);
    }
}

// Homogeneous row of a compatible curve: x w, y w, z w, w per pole; an apex row puts the apex
// in every pole with the curve's weights.
std::vector<double> homogeneousRow(const Handle(Geom_BSplineCurve)& c, const double* apex) {
    std::vector<double> row;
    for (int i = 1; i <= c->NbPoles(); ++i) {
        const gp_Pnt p = apex ? gp_Pnt(apex[0], apex[1], apex[2]) : c->Pole(i);
        const double w = c->Weight(i);
        row.insert(row.end(), {p.X() * w, p.Y() * w, p.Z() * w, w});
    }
    return row;
}

// Values of every B-spline basis function of the curve's (non-rational) knots and degree at
// the parameters: out[k][i] = N_i(params[k]).
std::vector<std::vector<double>> basisAt(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
                                         int degree, bool periodic, int nPoles, const std::vector<double>& params) {
    TColgp_Array1OfPnt zero(1, nPoles);
    for (int i = 1; i <= nPoles; ++i) zero.SetValue(i, gp_Pnt(0, 0, 0));
    Handle(Geom_BSplineCurve) unit = new Geom_BSplineCurve(zero, knots, mults, degree, periodic);
    std::vector<std::vector<double>> out(params.size(), std::vector<double>(size_t(nPoles), 0.0));
    for (int i = 1; i <= nPoles; ++i) {
        unit->SetPole(i, gp_Pnt(1, 0, 0));
        for (size_t k = 0; k < params.size(); ++k) out[k][size_t(i - 1)] = unit->Value(params[k]).X();
        unit->SetPole(i, gp_Pnt(0, 0, 0));
    }
    return out;
}

// The cross derivative field of one end row (homogeneous, its weight part zero) whose curve
// derivative at every knot point of the end section is the listed vector over the end's
// parameter step dv: a first guess from the vectors interpolated linearly at the poles'
// Greville abscissae, corrected by the least change that meets the knot points exactly.
std::vector<double> endDerivative(const Section& s, const std::vector<double>& list, double dv) {
    const Handle(Geom_BSplineCurve)& c = s.curve;
    const size_t m = s.periodic ? s.knotParams.size() - 1 : s.knotParams.size();
    if (list.size() != 3 * m) fail(FAULT_BAD_VALUE);
    std::vector<double> u(s.knotParams.begin(), s.knotParams.begin() + long(m));
    std::vector<gp_XYZ> T;
    for (size_t k = 0; k < m; ++k) T.emplace_back(gp_XYZ(list[3 * k], list[3 * k + 1], list[3 * k + 2]) / dv);
    if (s.periodic) u.push_back(1.0), T.push_back(T.front());  // the seam's vector at both ends
    const int n = c->NbPoles(), d = c->Degree();
    TColStd_Array1OfReal flat(1, n + d + 1);
    c->KnotSequence(flat);
    auto along = [&](double g) {  // the vectors interpolated linearly in u
        if (g <= u.front()) return T.front();
        for (size_t k = 1; k < u.size(); ++k)
            if (g <= u[k]) {
                const double f = u[k] > u[k - 1] ? (g - u[k - 1]) / (u[k] - u[k - 1]) : 0.0;
                return T[k - 1] * (1 - f) + T[k] * f;
            }
        return T.back();
    };
    std::vector<gp_XYZ> D(static_cast<size_t>(n), gp_XYZ(0, 0, 0));
    for (int i = 0; i < n; ++i) {
        double g = 0.0;
        for (int j = 1; j <= d; ++j) g += flat(i + 1 + j);
        D[size_t(i)] = along(g / d) * c->Weight(i + 1);
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    c->Knots(knots);
    c->Multiplicities(mults);
    const std::vector<std::vector<double>> N = basisAt(knots, mults, d, false, n, u);
    const int rows = int(u.size());
    math_Matrix A(1, rows, 1, rows, 0.0);
    std::array<math_Vector, 3> r{math_Vector(1, rows, 0.0), math_Vector(1, rows, 0.0), math_Vector(1, rows, 0.0)};
    for (int k = 0; k < rows; ++k) {
        double W = 0.0;
        gp_XYZ have(0, 0, 0);
        for (int i = 0; i < n; ++i) W += N[size_t(k)][size_t(i)] * c->Weight(i + 1), have += D[size_t(i)] * N[size_t(k)][size_t(i)];
        const gp_XYZ miss = have - T[size_t(k)] * W;
        for (int a = 0; a < 3; ++a) r[size_t(a)](k + 1) = miss.Coord(a + 1);
        for (int l = 0; l < rows; ++l) {
            double s2 = 0.0;
            for (int i = 0; i < n; ++i) s2 += N[size_t(k)][size_t(i)] * N[size_t(l)][size_t(i)];
            A(k + 1, l + 1) = s2;
        }
    }
    math_Gauss gauss(A);
    if (gauss.IsDone()) {
        for (int a = 0; a < 3; ++a) {
            math_Vector y(1, rows);
            gauss.Solve(r[size_t(a)], y);
            for (int i = 0; i < n; ++i) {
                double corr = 0.0;
                for (int k = 0; k < rows; ++k) corr += N[size_t(k)][size_t(i)] * y(k + 1);
                D[size_t(i)].SetCoord(a + 1, D[size_t(i)].Coord(a + 1) - corr);
            }
        }
    }
    std::vector<double> out;
    for (const gp_XYZ& x : D) out.insert(out.end(), {x.X(), x.Y(), x.Z(), 0.0});
    return out;
}

// The loft parameters: the list's first values (strictly increasing), else chord lengths
// between rows over [0, 1] (even steps where rows repeat). A closed loft has one more: the
// return to the first row.
std::vector<double> loftParameters(const Options& o, const std::vector<std::vector<double>>& rows) {
    const size_t count = rows.size() + (o.closed ? 1 : 0);
    std::vector<double> v;
    if (o.params) {
        if (o.params->size() < count) fail(FAULT_BAD_VALUE);
        v.assign(o.params->begin(), o.params->begin() + long(count));
        for (size_t k = 1; k < count; ++k)
            if (!(v[k] > v[k - 1] + 1e-12)) fail(FAULT_BAD_VALUE);
        return v;
    }
    std::vector<double> steps;
    bool even = false;
    for (size_t k = 0; k + 1 < count; ++k) {
        const std::vector<double>& a = rows[k];
        const std::vector<double>& b = rows[(k + 1) % rows.size()];
        double sum = 0.0;
        for (size_t i = 0; i < a.size(); i += 4) {
            const gp_XYZ pa(a[i] / a[i + 3], a[i + 1] / a[i + 3], a[i + 2] / a[i + 3]);
            const gp_XYZ pb(b[i] / b[i + 3], b[i + 1] / b[i + 3], b[i + 2] / b[i + 3]);
            sum += (pa - pb).Modulus();
        }
        steps.push_back(sum / double(a.size() / 4));
        even = even || steps.back() < 1e-9;
    }
    v.push_back(0.0);
    for (double s : steps) v.push_back(v.back() + (even ? 1.0 : s));
    for (double& x : v) x /= v.back();
    return v;
}

struct LoftNet {
    std::vector<double> poles;  // homogeneous, row after row (loft direction), 4 x nu reals a row
    int count = 0;              // rows of poles
    int degree = 1;
    std::vector<double> knots;  // distinct knots
    std::vector<int> mults;
};

// Open loft: a clamped interpolation of the rows (and end derivatives) at the parameters, the
// interior knots averaged from the condition parameters.
LoftNet interpolateOpen(const std::vector<std::vector<double>>& rows, const std::vector<double>& v,
                        const std::array<std::vector<double>, 2>& ends) {
    std::vector<double> params, values;
    std::vector<int> contact;
    auto add = [&](double at, int order, const std::vector<double>& value) {
        params.push_back(at), contact.push_back(order);
        values.insert(values.end(), value.begin(), value.end());
    };
    // The end derivative goes before the end point: the banded solve does not pivot, and this
    // order keeps its diagonal non-zero.
    for (size_t j = 0; j < rows.size(); ++j) {
        const bool last = j + 1 == rows.size();
        if (last && !ends[1].empty()) add(v[j], 1, ends[1]);
        add(v[j], 0, rows[j]);
        if (j == 0 && !ends[0].empty()) add(v[j], 1, ends[0]);
    }
    const int N = int(params.size()), dim = int(rows[0].size());
    LoftNet net;
    net.degree = std::min(kMaxDegree, N - 1);
    const int d = net.degree;
    TColStd_Array1OfReal flat(1, N + d + 1);
    for (int i = 1; i <= d + 1; ++i) flat.SetValue(i, params.front()), flat.SetValue(N + i, params.back());
    for (int j = 1; j <= N - d - 1; ++j) {
        double s = 0.0;
        for (int i = j; i < j + d; ++i) s += params[size_t(i)];
        flat.SetValue(d + 1 + j, s / d);
    }
    TColStd_Array1OfReal par(1, N);
    TColStd_Array1OfInteger ord(1, N);
    for (int i = 0; i < N; ++i) par.SetValue(i + 1, params[size_t(i)]), ord.SetValue(i + 1, contact[size_t(i)]);
    int inversion = 0;
    try {
        BSplCLib::Interpolate(d, flat, par, ord, dim, values[0], inversion);
    } catch (const Standard_Failure&) {
        fail(FAULT_ALGORITHM);  // a singular system
    }
    if (inversion != 0) fail(FAULT_ALGORITHM);
    net.poles = values;
    net.count = N;
    for (int i = 1; i <= flat.Upper(); ++i) {
        if (!net.knots.empty() && std::fabs(flat(i) - net.knots.back()) <= 1e-14)
            ++net.mults.back();
        else
            net.knots.push_back(flat(i)), net.mults.push_back(1);
    }
    return net;
}

// Closed loft: periodic in the loft direction with a knot at every parameter, one row of
// poles a section, solved from the periodic collocation matrix.
LoftNet interpolateClosed(const std::vector<std::vector<double>>& rows, const std::vector<double>& v) {
    const int R = int(rows.size()), dim = int(rows[0].size());
    LoftNet net;
    net.degree = std::min(kMaxDegree, R - 1);
    net.knots = v;
    net.mults.assign(v.size(), 1);
    TColStd_Array1OfReal k(1, R + 1);
    TColStd_Array1OfInteger m(1, R + 1);
    for (int i = 0; i <= R; ++i) k.SetValue(i + 1, v[size_t(i)]), m.SetValue(i + 1, 1);
    const std::vector<double> at(v.begin(), v.end() - 1);
    const std::vector<std::vector<double>> B = basisAt(k, m, net.degree, true, R, at);
    math_Matrix M(1, R, 1, R);
    for (int a = 0; a < R; ++a)
        for (int b = 0; b < R; ++b) M(a + 1, b + 1) = B[size_t(a)][size_t(b)];
    math_Gauss gauss(M);
    if (!gauss.IsDone()) fail(FAULT_ALGORITHM);
    net.poles.assign(size_t(R * dim), 0.0);
    math_Vector rhs(1, R), x(1, R);
    for (int c = 0; c < dim; ++c) {
        for (int a = 0; a < R; ++a) rhs(a + 1) = rows[size_t(a)][size_t(c)];
        gauss.Solve(rhs, x);
        for (int a = 0; a < R; ++a) net.poles[size_t(a * dim + c)] = x(a + 1);
    }
    net.count = R;
    return net;
}

Handle(Geom_BSplineSurface) loft(int n, const int* tags, const Options& o) {
    std::vector<Section> sections;
    for (int i = 0; i < n; ++i) sections.push_back(prepareSection(tags[i]));
    const bool closedU = closedSection(sections[0]);
    for (const Section& s : sections)
        if (closedSection(s) != closedU) fail(FAULT_BAD_VALUE);  // sections of different closure
    bool rational = false;
    for (const Section& s : sections) rational = rational || s.curve->IsRational();
    makeCompatible(sections);
    needApart(sections, o.closed);

    std::vector<std::vector<double>> rows;
    if (o.apex[0]) rows.push_back(homogeneousRow(sections.front().curve, o.apex[0]->data()));
    for (const Section& s : sections) rows.push_back(homogeneousRow(s.curve, nullptr));
    if (o.apex[1]) rows.push_back(homogeneousRow(sections.back().curve, o.apex[1]->data()));
    if (rows.size() < 2 || (o.closed && rows.size() < 3)) fail(FAULT_BAD_VALUE);
    const std::vector<double> v = loftParameters(o, rows);

    LoftNet net;
    if (o.closed) {
        net = interpolateClosed(rows, v);
    } else {
        std::array<std::vector<double>, 2> ends;
        if (o.tangents[0]) ends[0] = endDerivative(sections.front(), *o.tangents[0], v[1] - v[0]);
        if (o.tangents[1]) ends[1] = endDerivative(sections.back(), *o.tangents[1], v.back() - v[v.size() - 2]);
        net = interpolateOpen(rows, v, ends);
    }

    const Handle(Geom_BSplineCurve)& c = sections[0].curve;
    const int nu = c->NbPoles();
    TColgp_Array2OfPnt poles(1, nu, 1, net.count);
    TColStd_Array2OfReal weights(1, nu, 1, net.count);
    for (int j = 0; j < net.count; ++j)
        for (int i = 0; i < nu; ++i) {
            const double* h = &net.poles[size_t((j * nu + i) * 4)];
            if (!(h[3] > 1e-12)) fail(FAULT_ALGORITHM);  // the weights swung through zero
            poles.SetValue(i + 1, j + 1, gp_Pnt(h[0] / h[3], h[1] / h[3], h[2] / h[3]));
            weights.SetValue(i + 1, j + 1, h[3]);
        }
    TColStd_Array1OfReal uk(1, c->NbKnots()), vk(1, int(net.knots.size()));
    TColStd_Array1OfInteger um(1, c->NbKnots()), vm(1, int(net.knots.size()));
    c->Knots(uk);
    c->Multiplicities(um);
    for (size_t i = 0; i < net.knots.size(); ++i) vk.SetValue(int(i) + 1, net.knots[i]), vm.SetValue(int(i) + 1, net.mults[i]);
    Handle(Geom_BSplineSurface) s;
    try {
        s = rational ? new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, c->Degree(), net.degree, false, o.closed)
                     : new Geom_BSplineSurface(poles, uk, vk, um, vm, c->Degree(), net.degree, false, o.closed);
        if (o.cubic && net.degree < kMaxDegree) s->IncreaseDegree(s->UDegree(), kMaxDegree);
    } catch (const Standard_Failure&) {
        fail(FAULT_ALGORITHM);
    }
    needSurfaceInBox(s);
    return s;
}
}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRLFPS(const int* nsections, const int* sections, const int* nopts, const int* opts, const int* optData,
            int* surface, int* ifail) {
    kiCall("CRLFPS", ifail, [&] {
        const int n = needArg(nsections), no = needArg(nopts);
        int& out = needArg(surface);
        if (sections == nullptr || (no > 0 && (opts == nullptr || optData == nullptr))) fail(FAULT_NULL_ARGUMENT);
        if (n < 1 || no < 0) fail(FAULT_BAD_VALUE);
        const Options o = readOptions(no, opts, optData);
        Handle(Geom_BSplineSurface) s = loft(n, sections, o);
        out = geometryTagFor(s, 0, true);
    });
}

}  // extern "C"
