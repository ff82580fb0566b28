// Hatch lines of faces, computed in the face's parameter space: the boundary is a set of
// parameter-space segments (each edge's pcurve at the edge's discretisation), and a hatch line
// a*u + b*v = c keeps the stretches inside by the even-odd rule.
#include "edspsRender.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

// One chord of the face's boundary in parameter space. The order and direction of chords carry no
// meaning, because clipLine only counts crossings.
struct UvSegment {
    gp_Pnt2d p, q;
};

std::vector<UvSegment> boundaryInUv(const TopoDS_Face& face, double chord) {
    std::vector<UvSegment> out;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        // A degenerated edge has no 3D curve, so there is nothing for c3 to discretise.
        if (BRep_Tool::Degenerated(e)) continue;
        BRepAdaptor_Curve c3(e);
        BRepAdaptor_Curve2d c2(e, face);
        std::vector<double> params;
        // A straight edge needs no intermediate points, so its two end parameters are enough.
        if (c3.GetType() == GeomAbs_Line) {
            params = {c3.FirstParameter(), c3.LastParameter()};
        } else {
            // The floor of 1e-7 keeps the deflection positive when chord is zero; at least two
            // points come back, numbered from 1.
            GCPnts_TangentialDeflection d(c3, 0.1, std::max(chord, 1e-7), 2);
            for (int i = 1; i <= d.NbPoints(); ++i) params.push_back(d.Parameter(i));
        }
        // The pcurve is evaluated at parameters taken from the 3D curve, which relies on both
        // sharing one parametrisation.
        for (size_t i = 0; i + 1 < params.size(); ++i)
            out.push_back({c2.Value(params[i]), c2.Value(params[i + 1])});
    }
    return out;
}

// Stretches [s0, s1] along the line a*u + b*v = c (s along (-b, a) from its foot point).
void clipLine(const std::vector<UvSegment>& boundary, double a, double b, double c,
              std::vector<std::pair<gp_Pnt2d, gp_Pnt2d>>& out) {
    // dir has length sqrt(nn), so a hit's dot product is divided by nn to give s with point = foot
    // + dir * s. For a=0, b=2, c=6: nn=4, foot=(0,3), dir=(-2,0), and a hit at (5,3) gets s =
    // -10/4 = -2.5.
    const double nn = a * a + b * b;
    const gp_XY foot(c * a / nn, c * b / nn), dir(-b, a);
    std::vector<double> hits;
    for (const UvSegment& s : boundary) {
        const double f0 = a * s.p.X() + b * s.p.Y() - c, f1 = a * s.q.X() + b * s.q.Y() - c;
        // A point exactly on the line counts as the negative side, so a crossing at a shared
        // vertex is counted once: values 1, 0, -1 give one hit. Touching gives none (-1, 0, -1) or
        // two equal ones (1, 0, 1). Passing this test also means f0 - f1 is not zero.
        if ((f0 > 0) == (f1 > 0)) continue;
        const gp_XY h = s.p.XY() + (s.q.XY() - s.p.XY()) * (f0 / (f0 - f1));
        hits.push_back((h - foot).Dot(dir) / nn);
    }
    std::sort(hits.begin(), hits.end());
    for (size_t i = 0; i + 1 < hits.size(); i += 2) {
        // Drops the empty stretch that two equal hits at a touched vertex leave.
        if (hits[i + 1] - hits[i] <= 1e-12) continue;
        out.push_back({gp_Pnt2d(foot + dir * hits[i]), gp_Pnt2d(foot + dir * hits[i + 1])});
    }
}

// A parameter-space stretch as model-space chords within the chord tolerance.
void chords(const BRepAdaptor_Surface& s, const gp_Pnt2d& p, const gp_Pnt2d& q, double chord,
            int depth, const gp_Trsf& place, std::vector<HatchSegment>& out) {
    const gp_Pnt a = s.Value(p.X(), p.Y()), b = s.Value(q.X(), q.Y());
    const gp_Pnt2d m((p.XY() + q.XY()) / 2);
    const gp_Pnt mid = s.Value(m.X(), m.Y());
    const gp_Pnt straight((a.XYZ() + b.XYZ()) / 2);
    // Planes are never split, and the depth limit caps one stretch at 1024 chords even where the
    // midpoint test keeps failing.
    if (depth < 10 && s.GetType() != GeomAbs_Plane && mid.Distance(straight) > chord) {
        chords(s, p, m, chord, depth + 1, place, out);
        chords(s, m, q, chord, depth + 1, place, out);
        return;
    }
    // The placement is applied only to the finished chord, so the tolerance above is measured in
    // the body's own space.
    out.push_back({a.Transformed(place), b.Transformed(place)});
}

// Returns the stored values of the first hatch attribute on the face that has at least 7 reals, or
// null. planarHatchLines reads them as normal (0-2), spacing (3) and a point (4-6). The pointer
// refers to the entity's own vector, so it must not outlive a change to that attribute.
const std::vector<double>* hatchValues(int faceTag) {
    auto it = session().attdefByName.find(PLANAR_HATCH_ATTDEF);
    if (it == session().attdefByName.end()) return nullptr;
    for (int a : need(faceTag).attribs) {
        Entity* e = find(a);
        if (e == nullptr || !e->attrib || e->attrib->def != it->second) continue;
        if (!e->attrib->fields.empty() && e->attrib->fields[0].reals.size() >= 7)
            return &e->attrib->fields[0].reals;
    }
    return nullptr;
}

}  // namespace

// Cuts a planar face with the family of parallel planes (x - p0).n = k * spacing and appends the
// cuts to out. Missing or unusable values and non-planar faces add nothing and raise no error.
void planarHatchLines(int faceTag, const gp_Trsf& place, double chord,
                      std::vector<HatchSegment>& out) {
    const std::vector<double>* h = hatchValues(faceTag);
    if (h == nullptr) return;
    const TopoDS_Face face = TopoDS::Face(need(faceTag).shape);
    BRepAdaptor_Surface s(face, false);
    if (s.GetType() != GeomAbs_Plane) return;
    const gp_XYZ n((*h)[0], (*h)[1], (*h)[2]), p0((*h)[4], (*h)[5], (*h)[6]);
    const double spacing = (*h)[3];
    for (double v : *h)
        if (!std::isfinite(v)) return;
    if (n.Modulus() < 1e-12 || !(spacing > 0)) return;
    const gp_XYZ un = n / n.Modulus();
    // Along the plane, (x - p0).n = f0 + u*a + v*b.
    const gp_Ax3 pos = s.Plane().Position();
    const double a = pos.XDirection().XYZ().Dot(un), b = pos.YDirection().XYZ().Dot(un);
    const double f0 = (pos.Location().XYZ() - p0).Dot(un);
    if (a * a + b * b < 1e-20) return;  // hatch planes parallel to the face
    const std::vector<UvSegment> boundary = boundaryInUv(face, chord);
    if (boundary.empty()) return;
    // f is linear in u and v, so its extremes over the polygonal boundary lie at segment ends.
    double lo = 1e300, hi = -1e300;
    for (const UvSegment& seg : boundary)
        for (const gp_Pnt2d& q : {seg.p, seg.q}) {
            const double f = f0 + a * q.X() + b * q.Y();
            lo = std::min(lo, f);
            hi = std::max(hi, f);
        }
    // With lo=0.3, hi=1.1 and spacing 0.25, k0 = ceil(1.2) = 2 and k1 = floor(4.4) = 4, giving
    // planes at 0.5, 0.75 and 1.0.
    const double k0 = std::ceil(lo / spacing), k1 = std::floor(hi / spacing);
    // The negated form also refuses a NaN count; k stays a double so that a huge quotient is never
    // converted to an integer.
    if (!(k1 - k0 < MAX_HATCH_LINES)) return;
    std::vector<std::pair<gp_Pnt2d, gp_Pnt2d>> pieces;
    for (double k = k0; k <= k1; k += 1) clipLine(boundary, a, b, k * spacing - f0, pieces);
    for (const auto& pq : pieces) chords(s, pq.first, pq.second, chord, 0, place, out);
}

void paramHatchLines(int faceTag, const gp_Trsf& place, double du, double dv, double chord,
                     std::vector<HatchSegment>& out) {
    const TopoDS_Face face = TopoDS::Face(need(faceTag).shape);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    if (!(du > 0) || !(dv > 0)) return;
    // Both families count toward one limit, and exceeding it draws nothing rather than a part. The
    // steps were checked first because they are divisors here.
    if ((u1 - u0) / du + (v1 - v0) / dv > MAX_HATCH_LINES) return;
    BRepAdaptor_Surface s(face, false);
    const std::vector<UvSegment> boundary = boundaryInUv(face, chord);
    std::vector<std::pair<gp_Pnt2d, gp_Pnt2d>> pieces;
    // Lines start one step inside the bounds, and the small margin stops rounding from adding one
    // on the far bound: from 0 to 1 with du=0.25 gives 0.25, 0.5 and 0.75.
    for (double u = u0 + du; u < u1 - du * 1e-9; u += du) clipLine(boundary, 1, 0, u, pieces);
    for (double v = v0 + dv; v < v1 - dv * 1e-9; v += dv) clipLine(boundary, 0, 1, v, pieces);
    for (const auto& pq : pieces) chords(s, pq.first, pq.second, chord, 0, place, out);
}

}  // namespace edsps
