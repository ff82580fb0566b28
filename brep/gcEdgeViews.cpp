// What an edge looks like through a view transform, for the drawing code: a segment or a
// point, a circular arc or an ellipse, with the data to draw it in view coordinates; the
// model-space forms of the line and arc questions; and whether a general curve is really a
// conic because of the two analytic surfaces it separates.
#include "brep/gcEdge.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "brep/gcVertex.h"
#include "geometry/gcCurve.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kTol = 1e-8;            // point, vector and flatness comparisons
constexpr double kPointExtent = 2e-8;    // a projection smaller than this is a point
// A gap is left below the segment limit: an extent between 2e-8 and 1e-6 is too long for a point
// and too short for a segment, and the edge is refused.
constexpr double kSegmentExtent = 1e-6;  // a segment must be at least this long
constexpr double kMinScale = 1e-8;       // a view of smaller scale shows nothing
constexpr double kParallelCos = 0.99999999;
// As a cosine this is roughly 0.6 degrees short of edge-on. planeCutsCylinder uses the same limit
// for a plane running nearly along the axis.
constexpr double kEdgeOnNz = 0.01;       // an ellipse's normal this close to the view plane
constexpr double kSnapFactor = 1.5;      // ends within 1.5 vertex tolerances snap to the vertex
// Samples of the straightness check, as fractions of the parameter range.
constexpr double kStraightSamples[3] = {0.56, 0.7071067811865476, 0.13397459621556135};
constexpr double kMaxConeAngle = 1.5607963267949;
constexpr double kConeSteepness = 0.001;
constexpr double kPlaneAcross = 0.75;    // choice of the helper axis for a plane across an axis
// Orientation codes of a planar edge of a solid seen edge-on: the segment runs with the edge, or
// against it (bit 16 set, the bit a negative fin toggles).
constexpr unsigned long kRunsWithEdge = 1;
constexpr unsigned long kRunsAgainstEdge = 17;

// The view tests here run before the view is dereferenced, so a null one ends as a plain 0. The
// scale may be negative, because only its size is checked.
bool usableView(const mgXform_c* view) {
    if (view == nullptr) return false;
    const double s = view->scaling();
    return std::isfinite(s) && std::fabs(s) >= kMinScale;
}

// The three columns of the view matrix as they stand: view x, view y and view direction.
struct ViewAxes {
    mgUnitVector_c X, Y, W;
    // Points go through the view as p * view, so a dot product with one of these columns measures
    // along that view axis without transforming the point. The columns are held as unit vectors,
    // so such extents are in model units and not scaled by the view.
    explicit ViewAxes(const mgXform_c& view) {
        view.getXAxis(&X);
        view.getYAxis(&Y);
        view.getZAxis(&W);
    }
};

mgPoint_c flattened(mgPoint_c p) {
    p.z = 0.0;
    return p;
}
mgPoint_c toView(const mgPoint_c& p, const mgXform_c& view) { return flattened(p * view); }
mgVector_c flattened(mgVector_c v) {
    v.set_z(0.0);
    return v;
}

mgPoint_c midpoint(const mgPoint_c& a, const mgPoint_c& b) {
    return mgPoint_c(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z));
}

mgUnitVector_c unit(const mgVector_c& v) { return mgUnitVector_c(v); }

// Callers put the direction that matters first and pass the negated triple for the opposite end.
// The vectors need not have unit length, as they are normalised here.
mgPoint_c extreme(const gcEdge_w* edge, const mgVector_c& a, const mgVector_c& b, const mgVector_c& c) {
    const mgUnitVector_c d1 = unit(a), d2 = unit(b), d3 = unit(c);
    return edge->getExtremePoint(&d1, &d2, &d3);
}

// No fallback value is supplied here: if tol stays 0, the strict comparison in lineOrPointIn2D
// cannot hold and the end is not snapped.
double vertexTolerance(gcVertex_w* vertex) {
    int tag = gc_tagOf(vertex), ifail = 0;
    double tol = 0.0;
    gc_kernelCall([&] { OUTLEN(&tag, &tol, &ifail); });
    return tol;
}

// The edge's curve with a trimmed curve replaced by its basis; trimmed is set with the trimmed
// curve's two end points when that happened. Null when the edge has no curve.
gcCurve_w* basisCurve(const gcEdge_w* edge, bool& trimmed, mgPoint_c& ps, mgPoint_c& pe) {
    trimmed = false;
    gcCurve_w* curve = edge->getCurve();
    // A null curve leaves here too, so callers have one test for both. ps and pe are filled only
    // for a trimmed curve and must not be used while trimmed is false.
    if (curve == nullptr || curve->identity() != gcCurve_w::trimmedType()) return curve;
    gcCurve_w* basis = nullptr;
    double t0 = 0.0, t1 = 0.0;
    if (!static_cast<gcTrimmedCurve_w*>(curve)->getData(&basis, &ps, &pe, &t0, &t1) || basis == nullptr)
        return nullptr;
    trimmed = true;
    return basis;
}

// The edge's ends in its own direction; false for an edge with neither vertices nor curve.
bool endPoints(const gcEdge_w* edge, mgPoint_c& s, mgPoint_c& e) { return edge->getEndPts(&s, &e) >= 0; }

// The ends given (a trimmed curve's own, when known), else the edge's.
bool givenOrEdgeEnds(const gcEdge_w* edge, bool given, const mgPoint_c& gs, const mgPoint_c& ge, mgPoint_c& s,
                     mgPoint_c& e) {
    if (!given) return endPoints(edge, s, e);
    s = gs;
    e = ge;
    return true;
}

// The fin of the edge that lies in a face on the surface: the edge's own fin, else its partner.
gcCoEdge_w* finOnSurface(const gcEdge_w* edge, const gcSurface_w* surface) {
    gcCoEdge_w* fin = edge->coEdge();
    if (fin == nullptr) return nullptr;
    gcLoop_w* loop = fin->loop();
    gcFace_w* face = loop ? loop->face() : nullptr;
    // The partner is returned without a check of its own face. That suffices for a surface taken
    // from one of the edge's two faces: if the first fin is not on it, the other one is.
    if (face == nullptr || face->getSurface() != surface) fin = fin->partner();
    return fin;
}

// A loop that is a face's hole or its peripheral boundary (not one winding round the surface).
bool boundsAcross(gcLoop_w* loop) { return loop != nullptr && (loop->isHole() || loop->isPeripheral()); }

// Segment or point of the edge in the view (see isEdgeALineOrPointIn2D); skipSolid leaves out
// the rule that turns a planar edge of a solid by the face it lies in.
int lineOrPointIn2D(gcEdge_w* edge, mgXform_c* view, mgPoint_c* start, mgPoint_c* end, int* isPoint,
                    int* inViewPlane, int* edgeOrder, unsigned long* orientation, bool skipSolid) {
    // The optional flags are cleared before any test, so a return of 0 does not leave old values
    // in them.
    if (isPoint) *isPoint = 0;
    if (inViewPlane) *inViewPlane = 0;
    if (edgeOrder) *edgeOrder = 0;
    if (orientation) *orientation = 0;
    if (!usableView(view) || start == nullptr || end == nullptr || isPoint == nullptr) return 0;
    gcCurve_w* curve = edge->getCurve();
    if (curve == nullptr) return 0;

    if (curve->identity() == gcCurve_w::lineType()) {
        mgPoint_c s, e;
        gcVertex_w* v0 = edge->startVertex();
        gcVertex_w* v1 = edge->endVertex();
        // The vertices' points are preferred to the curve's ends, so edges sharing a vertex are
        // drawn to exactly the same point.
        if (v0 != nullptr && v1 != nullptr) {
            s = v0->point();
            e = v1->point();
        } else if (!endPoints(edge, s, e)) {
            return 0;
        }
        s *= *view;
        e *= *view;
        // The depth must be read before flattening sets z to 0. This is the one branch that
        // reports inViewPlane.
        if (inViewPlane && std::fabs(s.z) < kTol && std::fabs(e.z) < kTol) *inViewPlane = 1;
        *start = flattened(s);
        *end = flattened(e);
        *isPoint = (*start == *end) ? 1 : 0;
        if (edgeOrder) *edgeOrder = 1;
        return 1;
    }

    const ViewAxes axes(*view);
    const mgVector_c X = axes.X, Y = axes.Y, W = axes.W;
    mgUnitVector_c faceNormal;
    // An edge in a planar face that contains the view direction projects to a straight segment
    // whatever its curve is, because the whole face is seen edge-on. That is why the straightness
    // checks further down are skipped for it.
    const bool planar = edge->isEdgePlanar(axes.W, &faceNormal) != 0;
    mgVector_c n, d;
    bool solid = false, flip = false;
    if (planar) {
        if (!skipSolid) {
            gcBody_w* body = edge->getBody();
            solid = body != nullptr && body->isSolid();
        }
        n = faceNormal;
        // The cross product lies in the face and across the view, so it is the direction of the
        // segment. With W = (0,0,1) and n = (1,0,0) it is (0,1,0).
        d = unit(W * n);
        const double a = d % X, b = d % Y;
        // The segment is made to point towards positive view x or y, whichever component is
        // larger. For n = (-1,0,0) the direction would be (0,-1,0), so both vectors are turned;
        // flip remembers this for the order of the ends.
        flip = std::fabs(a) >= std::fabs(b) ? a < 0.0 : b < 0.0;
        if (flip) {
            n = -n;
            d = -d;
        }
    } else {
        // Without such a face the edge's extents in view x and y decide: both tiny means a point,
        // otherwise the larger one supplies the trial direction.
        const mgPoint_c Rx = extreme(edge, X, Y, W), Lx = extreme(edge, -X, -Y, -W);
        const mgPoint_c Ty = extreme(edge, Y, X, W), By = extreme(edge, -Y, -X, -W);
        const double ex = (Rx - Lx) % X, ey = (Ty - By) % Y;
        if (ex < kPointExtent && ey < kPointExtent) {
            *start = toView(midpoint(Rx, Lx), *view);
            *end = *start;
            *isPoint = 1;
            return 1;
        }
        if (ex < kSegmentExtent && ey < kSegmentExtent) return 0;
        d = unit(ex < ey ? Ty - By : Rx - Lx);
        // d may still lean along the view direction, as it joins two points at different depths.
        // Crossing it with W, and W with the result below, removes that part and leaves d, n and W
        // mutually perpendicular.
        n = unit(d * W);
        const mgPoint_c P1 = extreme(edge, n, d, W), P2 = extreme(edge, -n, -d, -W);
        // The edge's full thickness across the trial direction; a straight projection has none.
        if ((P1 - P2) % n > kTol) return 0;  // not straight in the view
        d = unit(W * n);
    }

    // The two ends of the segment are the extremes along d, which need not be the edge's own ends:
    // an edge that doubles back in the view is covered once.
    mgPoint_c R = extreme(edge, d, W, n), Q = extreme(edge, -d, -W, -n);
    const double length = (R - Q) % d;
    if (length < kPointExtent) {
        *start = toView(midpoint(R, Q), *view);
        *end = *start;
        *isPoint = 1;
        return 1;
    }
    if (length < kSegmentExtent) return 0;
    double uR = 0.0, uQ = 0.0;
    if (!edge->getPtParam(R, &uR, 0) || !edge->getPtParam(Q, &uQ, 0)) return 0;

    if (!planar) {
        // The curve between the two extremes must also keep to the line through their midpoint.
        // With uR = 0 and uQ = 10 the samples lie at 5.6, about 7.07 and about 1.34.
        const mgPoint_c M0 = midpoint(R, Q);
        for (double fraction : kStraightSamples) {
            mgPoint_c P;
            if (!curve->getParamPnt(uR + (uQ - uR) * fraction, &P, nullptr, nullptr, nullptr)) return 0;
            if (std::fabs((P - M0) % n) >= kTol) return 0;
        }
    }

    // The extreme with the smaller parameter comes first along the edge, which also tells which
    // vertex belongs to which extreme.
    const bool forward = uR < uQ;
    gcVertex_w* first = edge->startVertex();
    gcVertex_w* second = edge->endVertex();
    gcVertex_w* atR = forward ? first : second;
    gcVertex_w* atQ = forward ? second : first;
    for (auto [point, vertex] : {std::pair<mgPoint_c*, gcVertex_w*>{&R, atR}, {&Q, atQ}}) {
        if (vertex == nullptr) continue;
        const mgPoint_c at = vertex->point();
        // Moves an end onto its vertex so that neighbouring edges meet in the drawing. An extreme
        // in the middle of the edge is farther away than this and stays where it is.
        if (kSnapFactor * vertexTolerance(vertex) > (*point - at).len()) *point = at;
    }

    // For a solid the start is chosen by the face's side, otherwise by the edge's direction. With
    // flip false and forward true, a solid's segment starts at Q, the later end of the edge, so
    // orientation becomes 17.
    const bool useR = solid ? flip : forward;
    if (solid && orientation) *orientation = forward == flip ? kRunsWithEdge : kRunsAgainstEdge;
    if (useR) {
        *start = toView(R, *view);
        *end = toView(Q, *view);
    } else {
        *start = toView(Q, *view);
        *end = toView(R, *view);
        // Keeps uR as the parameter of the start and uQ as that of the end, which the comparison
        // with the edge's own range below depends on.
        std::swap(uR, uQ);
    }

    // Order is reported only when the segment covers the edge from its first to its last parameter
    // on a curve that is not periodic: a spline edge from 0 to 1 whose extremes are at 0 and 1
    // gives 1. For a solid it stays 0 and orientation carries the answer.
    if (edgeOrder && !solid) {
        gcCurve_w* own = nullptr;
        double t0 = 0.0, t1 = 0.0;
        int closed = 0;
        if (edge->getCurveData(&own, nullptr, nullptr, nullptr, &t0, &t1, nullptr, &closed) && !closed &&
            std::fabs(t0 - uR) < kTol && std::fabs(t1 - uQ) < kTol) {
            gcCurve_w* periodCurve = curve;
            if (periodCurve->identity() == gcCurve_w::trimmedType())
                if (gcCurve_w* basis = static_cast<gcTrimmedCurve_w*>(periodCurve)->getBaseCurve())
                    periodCurve = basis;
            double range[2] = {0.0, 0.0};
            int periodic = 0;
            periodCurve->getEndParams(range, &periodic);
            *edgeOrder = periodic == 0 ? 1 : 0;
        }
    }
    return 1;
}

// Draws the ellipse (centre, M, m, A, B) of a circle, an ellipse or a plane section: the
// conjugate semi-diameters in the view turned into its axes. Ends from (ps, pe) when rawEnds,
// else from the edge.
int drawEllipse(const gcEdge_w* edge, const mgXform_c& view, mgPoint_c centre, const mgVector_c& M,
                const mgVector_c& m, double A, double B, bool rawEnds, const mgPoint_c& ps,
                const mgPoint_c& pe, mgPoint_c* centreOut, mgUnitVector_c* axis1, mgUnitVector_c* axis2,
                double* radius1, double* radius2, mgPoint_c* start, mgPoint_c* end) {
    // The view z of the ellipse's normal: its size tells how far the ellipse is from edge-on, its
    // sign which way it turns on the drawing.
    const double nz = ((M * m) * view).z();
    if (std::fabs(nz) < kEdgeOnNz) return 0;
    const bool ccw = nz > 0.0;
    // Reversing the second semi-axis makes the turn from axis1 to axis2 counterclockwise in the
    // view; the ends are exchanged below to match.
    if (!ccw) B = -B;
    const mgVector_c r = flattened((A * M) * view), q = flattened((B * m) * view);
    // Projection keeps r and q conjugate but not perpendicular. This is the angle at which r cos +
    // q sin is longest, so P1 is the longer semi-axis: r = (1,0), q = (0,2) gives theta = pi/2, P1
    // = (0,2) and P2 = (-1,0). For a projected circle both arguments are 0, and atan2 gives 0.
    const double theta = 0.5 * std::atan2(r % q, 0.5 * (r.sqlen() - q.sqlen()));
    const mgVector_c P1 = std::cos(theta) * r + std::sin(theta) * q;
    const mgVector_c P2 = -std::sin(theta) * r + std::cos(theta) * q;
    mgPoint_c s, e;
    if (!givenOrEdgeEnds(edge, rawEnds, ps, pe, s, e)) return 0;
    // The arc is delivered counterclockwise, so one that appears clockwise is given from its end
    // to its start.
    if (!ccw) std::swap(s, e);
    *axis1 = unit(P1);
    *axis2 = unit(P2);
    *radius1 = P1.len();
    *radius2 = P2.len();
    *start = toView(s, view);
    *end = toView(e, view);
    *centreOut = toView(centre, view);
    return 1;
}

// The ellipse where a plane cuts a cylinder; false when the plane runs nearly along the axis.
bool planeCutsCylinder(gcPlane_w* plane, const gcCylinder_w* cylinder, mgPoint_c& centre, mgVector_c& M,
                       mgVector_c& m, double& A, double& B) {
    mgPoint_c o;
    mgUnitVector_c a;
    double r = 0.0;
    cylinder->outputCylinder(&o, &a, r);
    const mgPoint_c p0 = plane->rootPoint();
    const mgVector_c n = plane->normal();
    const double c = n % a;
    if (std::fabs(c) < kEdgeOnNz) return false;
    B = r;
    // Tilting the plane stretches the section only along the slope. With radius 5 and c = 0.5,
    // that is a tilt of 60 degrees, A is 10 while B stays 5.
    A = r / std::fabs(c);
    // The point where the cylinder's axis pierces the plane.
    centre = o + (((p0 - o) % n) / c) * a;
    // The long axis is the cylinder's axis projected into the plane. Square to the axis this
    // projection vanishes and the section is a circle, so a direction in the plane is made from a
    // coordinate axis that is not near the normal.
    if (1.0 - std::fabs(c) > kTol) {
        M = unit(a - c * n);
    } else {
        const mgVector_c e = std::fabs(n.x()) >= kPlaneAcross ? mgVector_c(0, 1, 0) : mgVector_c(1, 0, 0);
        M = unit(n * e);
    }
    // With this choice M x m is the plane's normal, a sense the caller may still reverse to follow
    // the edge.
    m = unit(n * M);
    return true;
}

// The ellipse where a plane cuts a cone steeply enough to close; false otherwise.
bool planeCutsCone(gcPlane_w* plane, gcCone_w* cone, mgPoint_c& centre, mgVector_c& M, mgVector_c& m,
                   double& A, double& B) {
    const double alpha = cone->halfAngle();
    if (alpha > kMaxConeAngle) return false;
    const mgPoint_c p0 = cone->origin();
    const mgVector_c p = cone->axis();
    const double r0 = cone->radius();
    const mgPoint_c root = plane->rootPoint();
    mgVector_c n = plane->normal();
    const double ca = std::cos(alpha), sa = std::sqrt(1.0 - ca * ca);
    double b = n % p;
    bool flipped = false;
    // The formulas below take the plane's normal on the same side as the cone's axis; flipped lets
    // m be put back so that M x m agrees with the plane's given normal.
    if (b < 0.0) {
        n = -n;
        b = -b;
        flipped = true;
    }
    // The cosine of the tilt has to exceed both the cosine and the sine of the half angle by the
    // margin. For a half angle of 30 degrees the cosine is the stricter, so b must reach about
    // 0.867. Written as a negation so that a NaN is refused as well.
    if (!(b >= ca + kConeSteepness && b >= sa + kConeSteepness)) return false;
    const double t = ((root - p0) % n) / b;
    // Distance along the axis from the apex to the plane, since the apex lies r0 / tan(alpha)
    // behind the cone's origin. With alpha = 45 degrees, r0 = 1 and a square plane 2 further on,
    // it is 3, and A and B both come out as 3. A plane at or before the apex is refused next.
    const double dist = ca * r0 / sa + t;
    if (dist < kSegmentExtent) return false;
    double f = 1.0 - b * b;
    // Near a square cut 1 - b * b loses its digits to cancellation; the cross product gives the
    // same squared sine accurately, and b is made to agree with it.
    if (f < kTol) {
        f = (n * p).sqlen();
        b = std::sqrt(1.0 - f);
    }
    const double g = std::sqrt(f);
    // The cosines of half angle plus tilt and half angle minus tilt. Dividing sa * dist by each
    // gives the distances from the axis to the two tips of the ellipse; A is half their sum and u
    // half their difference, the shift of the centre away from the axis.
    const double lo = b * ca - g * sa, hi = b * ca + g * sa;
    const double u = 0.5 * sa * dist * (1.0 / lo - 1.0 / hi);
    // The cone's radius at the height of the centre. The short semi-axis is half the chord of that
    // circle at the distance b * u from the axis.
    const double h = sa * (dist + u * g) / ca;
    B = std::sqrt(h * h - (b * u) * (b * u));
    A = 0.5 * sa * dist * (1.0 / hi + 1.0 / lo);
    mgVector_c q;
    // The axis projected into the plane, already of unit length after dividing by g. For a square
    // cut g is 0, so a helper axis replaces it.
    if (1.0 - b > kTol) {
        q = (p - b * n) / g;
    } else {
        const mgVector_c e = std::fabs(n.x()) >= kPlaneAcross ? mgVector_c(0, 1, 0) : mgVector_c(1, 0, 0);
        q = unit(n * e);
    }
    centre = p0 + t * p + u * q;
    M = unit(q);
    m = flipped ? unit(q * p) : unit(p * q);
    return std::isfinite(A) && std::isfinite(B);
}

// The surface of a face with offsets looked through.
gcSurface_w* analyticSurface(gcFace_w* face) {
    gcSurface_w* s = face ? face->getSurface() : nullptr;
    // Looks through one offset only: the offset of an offset stays an offset surface, which
    // hasGoodGeomBadType then turns down by its kind.
    if (s != nullptr && s->identity() == gcSurface_w::offsetType()) {
        gcSurface_w* base = nullptr;
        static_cast<gcOffsetSurface_w*>(s)->getData(&base, nullptr, nullptr);
        s = base;
    }
    return s;
}

} // namespace

// The answer depends on dir: it asks whether a planar face beside the edge contains that
// direction, not whether the curve is flat. normal is written for planar faces that fail the test
// as well, so it may be used only with a result of 1.
int gcEdge_w::isEdgePlanar(const mgUnitVector_c& dir, mgUnitVector_c* normal) {
    gcFace_w* faces[2] = {nullptr, nullptr};
    int count = 0;
    getTwoAdjacentFaces(faces, &count);
    for (int i = 0; i < count && i < 2; ++i) {
        if (!faces[i]->isPlanar()) continue;
        const mgUnitVector_c n = unit(faces[i]->normal());
        if (normal) *normal = n;
        if (std::fabs(dir % n) < kTol) return 1;
    }
    return 0;
}

// A surface that is cylindrical along the view direction shrinks to a curve in the drawing, and
// the edge lies on that curve. The first adjacent face that qualifies is reported; face and
// surface are left untouched when none does.
int gcEdge_w::isEdgeFaceBoundIn2D(const mgXform_c* view, gcFace_w** face, gcSurface_w** surface,
                                  int* kind) const {
    if (!usableView(view)) return 0;
    mgUnitVector_c W;
    view->getZAxis(&W);
    gcFace_w* faces[2] = {nullptr, nullptr};
    int count = 0;
    getTwoAdjacentFaces(faces, &count);
    for (int i = 0; i < count && i < 2; ++i) {
        gcSurface_w* s = faces[i]->getSurface();
        if (s == nullptr || !s->isCylindricalInDir(W, kind ? 1 : 0, kind)) continue;
        if (surface) *surface = s;
        if (face) *face = faces[i];
        return 1;
    }
    return 0;
}

int gcEdge_w::isEdgeALineOrPointIn2D(mgXform_c* view, mgPoint_c* start, mgPoint_c* end, int* isPoint,
                                     int* inViewPlane, int* edgeOrder, unsigned long* orientation) {
    return lineOrPointIn2D(this, view, start, end, isPoint, inViewPlane, edgeOrder, orientation, false);
}

// Leaves out the turning by a solid's face, so a segment from a curved edge comes in the edge's
// own direction.
int gcEdge_w::isEdgeALineOrPointIn2DbyKQ97(mgXform_c* view, mgPoint_c* start, mgPoint_c* end, int* isPoint) {
    return lineOrPointIn2D(this, view, start, end, isPoint, nullptr, nullptr, nullptr, true);
}

// With modelSpace set the ends keep their depth after the transform, unlike the flattened ends of
// the 2D form, and the edge must be straight in space and not merely look so.
int gcEdge_w::isEdgeALineOrPoint(mgXform_c* view, int modelSpace, mgPoint_c* start, mgPoint_c* end,
                                 int* isPoint) {
    if (isPoint) *isPoint = 0;
    if (getCurve() == nullptr) return 0;
    if (modelSpace == 0) return isEdgeALineOrPointIn2DbyKQ97(view, start, end, isPoint);
    if (!usableView(view) || start == nullptr || end == nullptr || isPoint == nullptr) return 0;
    mgPoint_c s, e;
    if (getEndPts(&s, &e) <= 0) return 0;  // a ring edge has no ends
    double length = 0.0;
    if (!getLength(&length, -1.0, nullptr)) return 0;
    // Judged by the length along the curve, so a short closed loop is not mistaken for a point
    // merely because its ends coincide.
    if (length < kTol) {
        *start = s * *view;
        *end = e * *view;
        *isPoint = 1;
        return 1;
    }
    gcCurve_w* curve = getCurve();
    bool line = curve->identity() == gcCurve_w::lineType();
    if (!line) {
        // Straight in fact: the same curve as the line between the ends (deleted again).
        gcCurve_w* straight = gc_makeTrimmedLine(s, e);
        gcEntKeeper_c keeper(straight);
        line = straight != nullptr && curve->isSame(straight) != 0;
    }
    if (!line) return 0;
    *start = s * *view;
    *end = e * *view;
    *isPoint = (*start == *end) ? 1 : 0;
    return 1;
}

int gcEdge_w::isEdgeAnArcIn2D(mgXform_c* view, mgPoint_c* centre, mgPoint_c* start, mgPoint_c* end,
                              mgUnitVector_c* normal) {
    if (!usableView(view) || centre == nullptr || start == nullptr || end == nullptr) return 0;
    bool trimmed = false;
    mgPoint_c ts, te;
    gcCurve_w* curve = basisCurve(this, trimmed, ts, te);
    if (curve == nullptr) return 0;
    const int type = curve->identity();
    const ViewAxes axes(*view);
    const mgVector_c W = axes.W;

    // Such a curve may wander in depth, but on a cylinder seen along its axis it still draws as an
    // arc about that axis.
    if (type == gcCurve_w::intersectionType() || type == gcCurve_w::surfaceParametricType()) {
        gcFace_w* faces[2] = {nullptr, nullptr};
        int count = 0;
        getTwoAdjacentFaces(faces, &count);
        gcSurface_w* cylinder = nullptr;
        mgPoint_c axisPoint;
        for (int i = 0; i < count && i < 2 && cylinder == nullptr; ++i) {
            gcSurface_w* s = faces[i]->getSurface();
            if (s == nullptr || s->identity() != gcSurface_w::cylinderType()) continue;
            mgPoint_c o;
            mgUnitVector_c a;
            double r = 0.0;
            static_cast<gcCylinder_w*>(s)->outputCylinder(&o, &a, r);
            // Either sense of the axis will do, because the turn of the arc is worked out from the
            // edge itself.
            if (a == W || -a == W) {
                cylinder = s;
                axisPoint = o;
            }
        }
        if (cylinder == nullptr) return 0;
        int curveTag = 0, curveType = 0;
        double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0}, t0 = 0.0, t1 = 0.0;
        param(&curveTag, &curveType, ps, pe, &t0, &t1);
        const mgPoint_c Ps(ps), Pe(pe);
        mgPoint_c s, e;
        if (Ps == Pe) {
            gcCoEdge_w* fin = finOnSurface(this, cylinder);
            // A closed edge draws as a full circle only if its loop winds round the cylinder. One
            // that bounds a hole or a patch comes back over the same part of the circle.
            if (fin == nullptr || boundsAcross(fin->loop())) return 0;
            s = e = Ps;
        } else {
            const mgVector_c chord = Pe - Ps;
            // Lies across the chord in the view. It vanishes when the edge's ends coincide in the
            // view and differ only in depth, and then no side can be told.
            const mgVector_c c = W * chord;
            if (c.len() < kTol) return 0;
            mgVector_c m = unit(c);
            mgPoint_c mid;
            if (!curve->getParamPnt(0.5 * (t0 + t1), &mid, nullptr, nullptr, nullptr)) return 0;
            // The side of the chord on which the middle of the edge lies gives the turn. Seen
            // along z, from (1,0) to (0,1) on the unit circle, m is about (-0.71,-0.71) and g
            // about -0.29, so the edge is counterclockwise and keeps its order; a positive g
            // exchanges the ends.
            const double g = (mid - Ps) % m;
            if (std::fabs(g) < kTol) return 0;
            // From here m points away from the arc, so the next search finds whether any part of
            // the edge passes to the other side of its chord.
            if (g >= 0.0) m = -m;
            const mgPoint_c h = extreme(this, m, unit(chord), W);
            if ((h - Ps) % m > kTol) return 0;  // the edge crosses its chord
            s = g < 0.0 ? Ps : Pe;
            e = g < 0.0 ? Pe : Ps;
        }
        const mgPoint_c vs = toView(s, *view), ve = toView(e, *view), vc = toView(axisPoint, *view);
        // Both ends must be equally far from the axis in the view, or no circle about it can join
        // them.
        if (std::fabs((vs - vc).len() - (ve - vc).len()) > kPointExtent) return 0;
        *start = vs;
        *end = ve;
        *centre = vc;
        // The arc was put counterclockwise about the view direction.
        if (normal) *normal = mgUnitVector_c(0.0, 0.0, 1.0);
        return 1;
    }

    mgPoint_c circleCentre;
    bool same = false;
    if (type == gcCurve_w::circleType()) {
        double r = 0.0;
        mgUnitVector_c a;
        if (!curve->getCircleData(&r, &circleCentre, &a)) return 0;
        // A circle whose axis is opposed to the view direction turns the other way in the drawing,
        // so its ends are exchanged below.
        same = a == W;
        if (!same && -a != W) return 0;  // not seen face-on
    } else if (type == gcCurve_w::ellipseType()) {
        mgUnitVector_c axis, major;
        double A = 0.0, B = 0.0;
        if (!curve->getEllipseData(&circleCentre, &axis, &major, &A, &B)) return 0;
        mgUnitVector_c m = unit(axis * major);
        m *= *view;
        if (std::fabs(m.z()) > kTol) return 0;  // the minor axis leaves the drawing plane
        const mgVector_c v = flattened(major * *view);
        // An ellipse looks like a circle when its minor axis is seen at full length and its major
        // one is shortened to match: with A = 10 and B = 5 the major direction must appear at
        // length 0.5.
        if (std::fabs(v.len() * A - B) > kTol) return 0;  // foreshortened, yet no circle
        same = v.x() * m.y() - v.y() * m.x() > 0.0;
    } else {
        return 0;
    }
    mgPoint_c s, e;
    if (!givenOrEdgeEnds(this, trimmed, ts, te, s, e)) return 0;
    if (!same) std::swap(s, e);
    *start = toView(s, *view);
    *end = toView(e, *view);
    *centre = toView(circleCentre, *view);
    // A z of -1 records that the curve itself turns clockwise in the view. The ends have already
    // been exchanged, so from start to end the arc is counterclockwise in both cases.
    if (normal) *normal = mgUnitVector_c(0.0, 0.0, same ? 1.0 : -1.0);
    return 1;
}

int gcEdge_w::isEdgeAnArc(mgXform_c* view, int modelSpace, int ellipseOnCylinder, mgPoint_c* centre,
                          mgPoint_c* start, mgPoint_c* end, mgUnitVector_c* normal) {
    if (modelSpace == 0) return isEdgeAnArcIn2D(view, centre, start, end, normal);
    if (!usableView(view) || centre == nullptr || start == nullptr || end == nullptr) return 0;
    bool trimmed = false;
    mgPoint_c ts, te;
    gcCurve_w* curve = basisCurve(this, trimmed, ts, te);
    if (curve == nullptr) return 0;
    const int type = curve->identity();

    if (type == gcCurve_w::ellipseType()) {
        // In model space an ellipse is no arc. Only on request is the cylinder's circle at the
        // level of the edge's start given in its place.
        if (!ellipseOnCylinder) return 0;
        gcEntityArray_c faces;
        const int count = getFaces(&faces);
        for (int i = 0; i < count; ++i) {
            gcFace_w* face = reinterpret_cast<gcFace_w*>(faces.items[i]);
            gcSurface_w* s = face->getSurface();
            if (!face->isCylindrical() || s == nullptr || s->identity() != gcSurface_w::cylinderType()) continue;
            mgPoint_c o;
            mgUnitVector_c a;
            double r = 0.0;
            static_cast<gcCylinder_w*>(s)->outputCylinder(&o, &a, r);
            mgPoint_c es, ee;
            if (!endPoints(this, es, ee)) return 0;
            // The foot of the edge's start on the axis, which becomes the centre of the circle.
            const mgPoint_c c = o + ((es - o) % a) * a;
            // The helper direction must not be parallel to the axis, or the cross product that
            // follows would vanish. t is then a unit vector square to the axis, and c + r * t is a
            // point on the circle; start and end are equal because the whole circle is meant.
            const mgVector_c ref = a.isParallelTo(mgUnitVector_c::zAxis()) ? mgUnitVector_c::xAxis()
                                                                           : mgUnitVector_c::zAxis();
            const mgUnitVector_c u = unit(a * ref);
            const mgUnitVector_c t = unit(u * a);
            if (normal) *normal = a * *view;
            *centre = c * *view;
            *start = (c + r * t) * *view;
            *end = *start;
            return 1;
        }
        return 0;
    }
    if (type != gcCurve_w::circleType()) return 0;
    double r = 0.0;
    mgPoint_c c;
    mgUnitVector_c a;
    if (!curve->getCircleData(&r, &c, &a)) return 0;
    mgPoint_c s, e;
    if (!givenOrEdgeEnds(this, trimmed, ts, te, s, e)) return 0;
    *start = s * *view;
    *end = e * *view;
    *centre = c * *view;
    if (normal) *normal = a * *view;
    return 1;
}

int gcEdge_w::isEdgeAnEllipseIn2D(mgXform_c* view, mgPoint_c* centre, mgUnitVector_c* axis1,
                                  mgUnitVector_c* axis2, double* radius1, double* radius2, mgPoint_c* start,
                                  mgPoint_c* end) {
    // All eight outputs are required here, the axes and radii included, unlike the optional normal
    // in the arc forms.
    if (!usableView(view) || !centre || !axis1 || !axis2 || !radius1 || !radius2 || !start || !end) return 0;
    bool rawEnds = false;
    mgPoint_c ps, pe;
    gcCurve_w* curve = basisCurve(this, rawEnds, ps, pe);
    if (curve == nullptr) return 0;
    const int type = curve->identity();
    const ViewAxes axes(*view);
    const mgVector_c W = axes.W;

    mgPoint_c c;
    mgVector_c M, m;
    double A = 0.0, B = 0.0;
    if (type == gcCurve_w::ellipseType()) {
        mgUnitVector_c axis, major;
        if (!curve->getEllipseData(&c, &axis, &major, &A, &B)) return 0;
        M = major;
        m = unit(axis * major);
    } else if (type == gcCurve_w::circleType()) {
        double r = 0.0;
        mgUnitVector_c a;
        if (!curve->getCircleData(&r, &c, &a)) return 0;
        const double cosine = std::fabs(a % W);
        // Face-on circles are left to isEdgeAnArcIn2D, and edge-on ones project to a segment. In
        // both cases the construction below would have little or nothing to work with.
        if (cosine < kTol || cosine > kParallelCos) return 0;  // edge-on, or an arc face-on
        A = B = r;
        // The diameter square to the view direction is seen at full length, so it serves as one
        // axis; the one across it is shortened.
        M = unit(a * W);
        m = unit(a * M);
    } else if (type == gcCurve_w::intersectionType() || type == gcCurve_w::surfaceParametricType()) {
        gcFace_w* faces[2] = {nullptr, nullptr};
        int count = 0;
        getTwoAdjacentFaces(faces, &count);

        // A section of an extruded ellipse seen along the extrusion draws as that ellipse.
        gcSurface_w* extrusion = nullptr;
        for (int i = 0; i < count && i < 2 && extrusion == nullptr; ++i) {
            gcSurface_w* s = faces[i]->getSurface();
            if (s == nullptr || s->identity() != gcSurface_w::extruType()) continue;
            gcCurve_w* profile = nullptr;
            mgUnitVector_c dir;
            static_cast<gcExtruSurface_w*>(s)->getData(&profile, &dir, nullptr);
            // Only along the extrusion does the whole surface collapse onto its profile, so only
            // then can the profile stand for the edge. Either sense of the direction passes.
            if (profile == nullptr || std::fabs(dir % W) < kParallelCos) continue;
            if (profile->identity() == gcCurve_w::trimmedType())
                profile = static_cast<gcTrimmedCurve_w*>(profile)->getBaseCurve();
            if (profile == nullptr || profile->identity() != gcCurve_w::ellipseType()) continue;
            mgUnitVector_c axis, major;
            if (!profile->getEllipseData(&c, &axis, &major, &A, &B)) continue;
            M = major;
            m = unit(axis * major);
            extrusion = s;
        }
        if (extrusion != nullptr) {
            // Makes M and m turn counterclockwise as seen in the view, which the choice between
            // the two ends below assumes.
            if ((M * m) % W < 0.0) m = -m;
            mgPoint_c s, e;
            if (!endPoints(this, s, e)) return 0;
            if (s == e) {
                gcCoEdge_w* first = coEdge();
                // Goes round the edge's fins to the one on the extruded surface. As on the
                // cylinder, a closed edge counts only if its loop winds round; the walk stops when
                // it is back at the first fin.
                for (gcCoEdge_w* fin = first; fin != nullptr;) {
                    gcLoop_w* loop = fin->loop();
                    gcFace_w* face = loop ? loop->face() : nullptr;
                    if (face != nullptr && face->getSurface() == extrusion) {
                        if (boundsAcross(loop)) return 0;
                        break;
                    }
                    fin = fin->partner();
                    if (fin == first) break;
                }
            } else {
                const mgVector_c o = unit(M * m);
                // The same side-of-chord test as for an arc on a cylinder: the edge's middle must
                // be off the chord, a positive g exchanges the ends, and no part may cross to the
                // far side.
                const mgVector_c a = o * (e - s);
                if (a.len() < kTol) return 0;
                double t0 = 0.0, t1 = 0.0;
                mgPoint_c P;
                if (!getEndParams(&t0, &t1, nullptr) || !getParamPt(0.5 * (t0 + t1), &P, nullptr)) return 0;
                mgUnitVector_c v = unit(a / a.len());
                const double g = (P - s) % v;
                if (std::fabs(g) < kTol) return 0;
                if (g >= 0.0) {
                    v = -v;
                    std::swap(s, e);
                }
                const mgPoint_c X = getExtremePoint(&v, nullptr, nullptr);
                if ((X - s) % v >= kTol) return 0;  // the edge crosses its chord
            }
            mgUnitVector_c mappedM = unit(M), mappedMinor = unit(m);
            mappedM *= *view;
            mappedMinor *= *view;
            *axis1 = mappedM;
            *axis2 = mappedMinor;
            *radius1 = A;
            *radius2 = B;
            *start = toView(s, *view);
            *end = toView(e, *view);
            *centre = toView(c, *view);
            return 1;
        }

        // A plane cutting a cylinder or a cone.
        if (count != 2) return 0;
        gcPlane_w* plane = nullptr;
        gcCylinder_w* cylinder = nullptr;
        gcCone_w* cone = nullptr;
        for (gcFace_w* face : faces) {
            gcSurface_w* s = face->getSurface();
            const int kind = s ? s->identity() : 0;
            if (kind == gcSurface_w::planeType()) plane = static_cast<gcPlane_w*>(s);
            if (kind == gcSurface_w::cylinderType()) cylinder = static_cast<gcCylinder_w*>(s);
            if (kind == gcSurface_w::coneType()) cone = static_cast<gcCone_w*>(s);
        }
        if (plane == nullptr) return 0;
        // A cylinder is tried before a cone. Both helpers return the ellipse in model space and
        // leave its turn to follow the plane's normal.
        if (cylinder != nullptr) {
            if (!planeCutsCylinder(plane, cylinder, c, M, m, A, B)) return 0;
        } else if (cone != nullptr) {
            if (!planeCutsCone(plane, cone, c, M, m, A, B)) return 0;
        } else {
            return 0;
        }
        int curveTag = 0, curveType = 0;
        double s3[3] = {0, 0, 0}, e3[3] = {0, 0, 0}, t0 = 0.0, t1 = 0.0;
        param(&curveTag, &curveType, s3, e3, &t0, &t1);
        ps = mgPoint_c(s3);
        pe = mgPoint_c(e3);
        // With distinct ends the middle point shows which way the edge turns. For (1,0), (0,1),
        // (-1,0) the cross product is +2 along z, so m stays if M x m points that way too and is
        // reversed otherwise. A closed curve gives no such triangle and keeps m.
        if (ps != pe) {
            mgPoint_c Q;
            if (curve->getParamPnt(0.5 * (t0 + t1), &Q, nullptr, nullptr, nullptr) &&
                ((Q - ps) * (pe - Q)) % (M * m) < 0.0)
                m = -m;  // the ellipse turns the way the edge does
        }
        // The turn was taken from the raw curve, so its own ends must be drawn as well; the edge's
        // ends may run the other way.
        rawEnds = true;
    } else {
        return 0;
    }
    return drawEllipse(this, *view, c, M, m, A, B, rawEnds, ps, pe, centre, axis1, axis2, radius1, radius2,
                       start, end);
}

// Tells whether an edge stored as a general curve lies where its two surfaces meet in a line or
// conic. It judges by surface kinds and their positions and does not examine the curve's points.
int gcEdge_w::hasGoodGeomBadType(int* const types) const {
    gcCurve_w* curve = getCurve();
    const int type = curve ? curve->curveType(1) : 0;
    // Conics are exact already, and so are foreign curves and trimmed ones.
    if ((type >= gcCurve_w::lineType() && type <= gcCurve_w::ellipseType()) ||
        type == edsps::CLASS_FOREIGN_CURVE || type == gcCurve_w::trimmedType())
        return 0;
    gcFace_w* faces[2] = {nullptr, nullptr};
    int count = 0;
    getTwoAdjacentFaces(faces, &count);
    if (count != 2) return 0;
    gcSurface_w* surfaces[2] = {nullptr, nullptr};
    int kinds[2] = {0, 0};
    mgPoint_c points[2];
    mgUnitVector_c axes[2];
    for (int i = 0; i < 2; ++i) {
        surfaces[i] = analyticSurface(faces[i]);
        kinds[i] = surfaces[i] ? surfaces[i]->identity() : 0;
        if (kinds[i] != gcSurface_w::planeType() && kinds[i] != gcSurface_w::cylinderType() &&
            kinds[i] != gcSurface_w::coneType() && kinds[i] != gcSurface_w::torusType())
            return 0;
        // For a plane the axis is its normal, so the comparison of directions below works alike
        // for all four kinds.
        surfaces[i]->getAxis(&points[i], &axes[i]);
    }
    // Both sides on one surface, as at a seam, say nothing about the shape of the curve.
    if (surfaces[0] == surfaces[1]) return 0;
    // Written before the pair is judged, so the kinds may be filled although the result is 0.
    if (types) {
        types[0] = kinds[0];
        types[1] = kinds[1];
    }
    const double d = std::fabs(axes[0] % axes[1]);
    const int plane = gcSurface_w::planeType(), cyl = gcSurface_w::cylinderType();
    const int cone = gcSurface_w::coneType(), torus = gcSurface_w::torusType();
    auto pair = [&](int a, int b) { return (kinds[0] == a && kinds[1] == b) || (kinds[0] == b && kinds[1] == a); };
    if (pair(plane, plane) || pair(plane, cyl)) return 1;
    if (pair(plane, cone)) {
        const int c = kinds[0] == cone ? 0 : 1;
        // The plane must be close enough to square with the axis: for a half angle of 30 degrees d
        // has to exceed about 0.866. planeCutsCone applies the same bound with a margin added.
        return d > std::cos(static_cast<gcCone_w*>(surfaces[c])->halfAngle()) ? 1 : 0;
    }
    if (pair(plane, torus)) {
        // A plane square to the torus axis cuts circles round that axis. Failing that, it must
        // contain the axis, that is, be parallel to it and pass through the centre, to cut the
        // circles of the tube; slanted planes are refused.
        if (d > 0.99999999999999) return 1;
        if (d > 1e-11) return 0;
        const int p = kinds[0] == plane ? 0 : 1;
        return mgPlane_c(points[p], axes[p]).isPointOn(points[1 - p], -1.0) ? 1 : 0;
    }
    if (pair(cyl, cyl)) {
        const double r0 = static_cast<gcCylinder_w*>(surfaces[0])->radius();
        const double r1 = static_cast<gcCylinder_w*>(surfaces[1])->radius();
        // Two cylinders meet in plane ellipses when their radii are equal and their axes cross in
        // a single point; skew, parallel or coincident axes do not pass.
        if (std::fabs(r0 - r1) >= kTol) return 0;
        mgPoint_c meet;
        return mg_LineIntLine(points[0], axes[0], points[1], axes[1], &meet) == mgIntOnePoint ? 1 : 0;
    }
    // The remaining pairs, such as cone with cylinder or torus with cone, meet in circles when
    // they share an axis. Two points of the second axis, one unit apart, have to lie on the first.
    const mgLine_c first(points[0], axes[0]);
    return first.isPointOn(points[1]) && first.isPointOn(points[1] + axes[1]) ? 1 : 0;
}
