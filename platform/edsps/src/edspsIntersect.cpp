// Intersection family: INCUCU (curve with curve), INCUFA (curve with a face) and INFAFA (face
// with face, as new free curves).
#include "edspsGeomUtil.h"
#include "edsps/ki.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <IntTools_CommonPrt.hxx>
#include <IntTools_EdgeEdge.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

// Three tolerances of 1e-6 or 1e-7 are at work here. The looser ones decide whether a given point
// belongs to a curve, edge or vertex at all, the tighter one whether two computed points are the
// same place. Loosening kSamePoint also widens the box test, the lies-on-surface test and the
// classifier that use it.
constexpr double kOnCurve = 1e-6;    // a bounding point this close to its curve lies on it
constexpr double kSamePoint = 1e-7;  // bounding points this close are one point
// The limit is a parameter value, not a length; the two agree on a line, whose parameter runs at
// unit speed. A line's own range in OCCT is about +-2e100, far too long for the edges built from
// these ranges.
constexpr double kReach = 1e6;       // an unbounded curve is searched over +-kReach
constexpr double kOnBoundary = 1e-6; // a point this close to a boundary edge or vertex lies on it

// The curve's parameter range between two points on it (null: its own range, clamped to the
// search reach): as SCRIBE reads them, equal points on a closed curve give the whole curve.
void boundedRange(const Handle(Geom_Curve)& c, const double* bounds, double& t0, double& t1) {
    // Each end is clamped on its own, so a full circle keeps 0 to 2 pi while a line becomes -1e6
    // to 1e6.
    if (bounds == nullptr) {
        t0 = std::max(c->FirstParameter(), -kReach);
        t1 = std::min(c->LastParameter(), kReach);
        return;
    }
    // The six values are start x, y, z and then end x, y, z. NaN and infinity are refused here,
    // before they can reach a projection.
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(bounds[i])) fail(FAULT_BAD_VALUE);
    gp_Pnt p0 = toPnt(bounds), p1 = toPnt(bounds + 3);
    // Projecting the two points gives two parameters but no direction of travel. On a periodic
    // curve the end can project to a smaller parameter than the start, so orderCurveRange gets the
    // points and the parameters together to put the range in order.
    t0 = paramOnCurve(c, p0, kOnCurve, FAULT_BAD_VALUE);
    t1 = paramOnCurve(c, p1, kOnCurve, FAULT_BAD_VALUE);
    orderCurveRange(c, p0, p1, kSamePoint, t0, t1);
    // The test is negated so that a NaN difference fails along with a reversed or empty range.
    // Code after this call can rely on t0 < t1.
    if (!(t1 - t0 > 1e-12)) fail(FAULT_BAD_VALUE);
}

// The box is min x, y, z followed by max x, y, z, and null lets every point through. Each side is
// widened by kSamePoint: with a maximum x of 10, a point at 10.00000005 is inside and one at
// 10.0000002 is not.
bool inBox(const double* box, const gp_Pnt& p) {
    if (box == nullptr) return true;
    const double xyz[3] = {p.X(), p.Y(), p.Z()};
    for (int i = 0; i < 3; ++i)
        if (xyz[i] < box[i] - kSamePoint || xyz[i] > box[i + 3] + kSamePoint) return false;
    return true;
}

// A null slot means the caller does not want that list, and 0 means there is no list in it yet;
// any other value has to name a list of the given type. The entry points run this check before
// computing, so a bad list is found before any result is written.
void checkOutputList(int* slot, int type) {
    if (slot != nullptr && *slot != 0) needList(*slot, type);
}

// The curve over [t0, t1] lies on the surface (sampled).
bool liesOn(const Handle(Geom_Curve)& c, double t0, double t1, const Handle(Geom_Surface)& s) {
    // Nine samples, both ends included, must all be within kSamePoint of the surface. For a range
    // of 0 to 4 they fall at 0, 0.5, 1 and so on up to 4. A failed projection counts as off the
    // surface, and the first bad sample ends the search.
    for (int i = 0; i <= 8; ++i) {
        double u = 0.0, v = 0.0, d = 0.0;
        if (!closestOnSurface(s, c->Value(t0 + (t1 - t0) * i / 8.0), u, v, d) || d > kSamePoint) return false;
    }
    return true;
}

// One reported meeting of two curves: t1 is the parameter on the first curve, t2 on the second,
// and p is evaluated on the first. A coincident stretch takes two of these, one for its start and
// one for its end.
struct CurveHit {
    double t1 = 0.0, t2 = 0.0;
    gp_Pnt p;
    int kind = INTERSECT_SIMPLE;
};

// A crossing found while the curve runs within the face's surface: w is the curve parameter, u and
// v the surface parameters, entity the tag of the edge, vertex or face hit, and kind one of the
// CROSS_ values.
struct InPlaneHit {
    double w, u, v;
    gp_Pnt p;
    int entity;
    int kind;
};

// On is a result in its own right because a curve can run along a boundary edge for a whole
// stretch, which is neither inside nor outside.
enum class Side { In, Out, On };

// The point is projected to the surface and classified by its u, v position among the face's
// boundaries. The distance d is not looked at, because the points passed in come from a curve that
// liesOn has already accepted. The classifier's tolerance applies in parameter space.
Side sideOf(const TopoDS_Face& f, const Handle(Geom_Surface)& s, const gp_Pnt& p) {
    double u = 0.0, v = 0.0, d = 0.0;
    if (!closestOnSurface(s, p, u, v, d)) return Side::Out;
    BRepClass_FaceClassifier cls(f, gp_Pnt2d(u, v), kSamePoint);
    // An undecided classification falls under the default and counts as outside.
    switch (cls.State()) {
    case TopAbs_IN: return Side::In;
    case TopAbs_ON: return Side::On;
    default: return Side::Out;
    }
}

// The crossing kind of a boundary point passed from one side of the face to the other (0:
// nothing happens there, a stretch along the boundary running on past a vertex).
int crossingKind(Side before, Side after) {
    // Coming from outside and going back outside means the curve grazes the boundary, for instance
    // at a corner, so this is a touch and not a crossing. The same holds for inside to inside
    // below.
    if (before == Side::Out) return after == Side::In ? CROSS_ENTER : after == Side::On ? CROSS_ONTO_FROM_OUT
                                                                                         : CROSS_TOUCH_OUTSIDE;
    if (before == Side::In) return after == Side::Out ? CROSS_LEAVE : after == Side::On ? CROSS_ONTO_FROM_IN
                                                                                         : CROSS_TOUCH_INSIDE;
    // What remains is a curve that was running along the boundary. Staying on it gives 0, and the
    // caller drops that point.
    return after == Side::Out ? CROSS_OFF_TO_OUT : after == Side::In ? CROSS_OFF_TO_IN : 0;
}

// A curve lying on the face's surface over [t0, t1]: where it meets the face's boundary edges
// (a seam is no boundary) and its ends that lie on the face, each with its crossing kind; the
// side of the face between two such points is the classification of their midpoint.
std::vector<InPlaneHit> inPlaneHits(const Handle(Geom_Curve)& c, double t0, double t1, const TopoDS_Face& f,
                                    const Handle(Geom_Surface)& surface, int body, int faceTag) {
    struct Point {
        double w;
        int entity;  // the edge or vertex hit, 0 for none
        bool vertex;
    };
    // The list first collects boundary points in any order, is then sorted by w, and last gets the
    // two curve ends. The classification below depends on that order of steps.
    std::vector<Point> points;
    // One point a place; where edges meet, the vertex is hit.
    auto add = [&](const Point& hit) {
        // Places are compared in space rather than by parameter, since equal parameter steps can
        // mean very different lengths on different curves.
        const gp_Pnt p = c->Value(hit.w);
        auto same = std::find_if(points.begin(), points.end(),
                                 [&](const Point& q) { return c->Value(q.w).Distance(p) <= kOnBoundary; });
        // Among edge hits at one place the first one stays. A vertex hit replaces whatever is
        // there, which works because the vertex pass runs after the edge pass.
        if (same == points.end()) points.push_back(hit);
        else if (hit.vertex) *same = hit;
    };
    BRepBuilderAPI_MakeEdge mc(c, t0, t1);
    if (!mc.IsDone()) fail(FAULT_ALGORITHM);
    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& be = TopoDS::Edge(ex.Current());
        // A degenerated edge has no 3D curve to meet, and crossing a seam does not leave the face,
        // so neither may produce a boundary point.
        if (BRep_Tool::Degenerated(be) || BRep_Tool::IsClosed(be, f)) continue;
        double ea = 0.0, ez = 0.0;
        const Handle(Geom_Curve) ec = BRep_Tool::Curve(be, ea, ez);
        if (ec.IsNull()) continue;
        IntTools_EdgeEdge ee(mc.Edge(), be);
        ee.Perform();
        if (!ee.IsDone()) continue;
        const IntTools_SequenceOfCommonPrts& parts = ee.CommonParts();
        for (int i = 1; i <= parts.Length(); ++i) {
            std::vector<double> ws;
            // The curve's edge was given first, so VertexParameter1 and Range1 are parameters on
            // c. An overlap with the boundary edge yields both its ends, which is where the curve
            // moves onto the boundary and off it again.
            if (parts(i).Type() == TopAbs_VERTEX) ws.push_back(parts(i).VertexParameter1());
            else {
                double a = 0.0, z = 0.0;
                parts(i).Range1(a, z);
                ws = {a, z};
            }
            for (double w : ws) {
                // Points off the boundary edge (the edge-edge search can report them at a
                // vertex) are left to the vertex pass below.
                GeomAPI_ProjectPointOnCurve onEdge(c->Value(w), ec, ea, ez);
                if (onEdge.NbPoints() == 0 || onEdge.LowerDistance() > kOnBoundary) continue;
                add(Point{w, tagOfShape(body, be), false});
            }
        }
    }
    // Every vertex of the face the curve passes through (ends of edges are where the edge-edge
    // search is least sure).
    for (TopExp_Explorer vx(f, TopAbs_VERTEX); vx.More(); vx.Next()) {
        // The explorer reaches a vertex once for every edge that uses it; add folds these repeats
        // into one point. Vertices without a tag are skipped.
        const int tag = tagOfShape(body, vx.Current());
        GeomAPI_ProjectPointOnCurve onCurve(BRep_Tool::Pnt(TopoDS::Vertex(vx.Current())), c, t0, t1);
        if (tag != 0 && onCurve.NbPoints() > 0 && onCurve.LowerDistance() <= kOnBoundary)
            add(Point{onCurve.LowerDistanceParameter(), tag, true});
    }
    // Neighbours in this list bound the stretches classified below, so an unsorted list would pair
    // points that are not next to each other.
    std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) { return x.w < y.w; });
    // The curve's ends join the points, merged with a boundary point they fall on.
    const gp_Pnt p0 = c->Value(t0), p1 = c->Value(t1);
    // A boundary point on the curve's start is moved to exactly t0 and keeps its entity; otherwise
    // the start enters with entity 0. Either way the first point now stands at t0.
    if (points.empty() || c->Value(points.front().w).Distance(p0) > kSamePoint)
        points.insert(points.begin(), Point{t0, 0, false});
    else
        points.front().w = t0;
    // The size test guards the start point. On a closed curve that meets no boundary the list
    // holds just the start, which also coincides with the end; without the test it would be moved
    // to t1 and no stretch would be left to classify. From here on there are at least two points.
    if (c->Value(points.back().w).Distance(p1) > kSamePoint || points.size() == 1)
        points.push_back(Point{t1, 0, false});
    else
        points.back().w = t1;

    // With points at 0, 2, 6 and 10 the midpoints are 1, 4 and 8. If these classify as Out, In,
    // Out, the point at 2 is CROSS_ENTER and the one at 6 is CROSS_LEAVE. The list is one shorter
    // than points.
    std::vector<Side> between;  // the side of the face between point i and point i + 1
    for (size_t i = 0; i + 1 < points.size(); ++i)
        between.push_back(sideOf(f, surface, c->Value(0.5 * (points[i].w + points[i + 1].w))));
    std::vector<InPlaneHit> hits;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& q = points[i];
        // An end has a stretch on one side only, so crossingKind cannot judge it. It is reported
        // as CROSS_CURVE_END if it hit a boundary entity or is not outside the face, and dropped
        // otherwise.
        const bool end = i == 0 || i + 1 == points.size();
        int kind = 0;
        if (end) {
            if (q.entity != 0 || sideOf(f, surface, c->Value(q.w)) != Side::Out) kind = CROSS_CURVE_END;
        } else {
            kind = crossingKind(between[i - 1], between[i]);
        }
        if (kind == 0) continue;
        const gp_Pnt p = c->Value(q.w);
        double u = 0.0, v = 0.0, d = 0.0;
        closestOnSurface(surface, p, u, v, d);
        // A point with no edge or vertex tag is reported against the face itself.
        hits.push_back(InPlaneHit{q.w, u, v, p, q.entity != 0 ? q.entity : faceTag, kind});
    }
    return hits;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

// Both curves are cut to their bounds, turned into edges and handed to the edge-edge search. Its
// common points and stretches become hits, which are sorted along the first curve, filtered by the
// box and written to the lists. The lists run in parallel: entry i of each belongs to the same
// hit. The point list is required, while both parameter lists and the kind list may be null.
void INCUCU(const int* curve1, const double* bounds1, const int* curve2, const double* bounds2, const int* option,
            const double* box, int* pointList, int* params1, int* params2, int* kindList, int* count, int* ifail) {
    kiCall("INCUCU", ifail, [&] {
        Handle(Geom_Curve) c1 = needCurve(needArg(curve1));
        Handle(Geom_Curve) c2 = needCurve(needArg(curve2));
        // Zero is the one option value accepted.
        if (needArg(option) != 0) fail(FAULT_BAD_VALUE);
        int& n = needArg(count);
        // The negated comparison also refuses NaN limits. A minimum equal to its maximum is
        // allowed, which makes a flat box.
        if (box != nullptr)
            for (int i = 0; i < 3; ++i)
                if (!(box[i] <= box[i + 3])) fail(FAULT_BAD_VALUE);
        needArg(pointList);
        checkOutputList(pointList, LIST_TYPE_REAL);
        checkOutputList(params1, LIST_TYPE_REAL);
        checkOutputList(params2, LIST_TYPE_REAL);
        checkOutputList(kindList, LIST_TYPE_INT);

        double a0, a1, b0, b1;
        boundedRange(c1, bounds1, a0, a1);
        boundedRange(c2, bounds2, b0, b1);
        BRepBuilderAPI_MakeEdge m1(c1, a0, a1), m2(c2, b0, b1);
        if (!m1.IsDone() || !m2.IsDone()) fail(FAULT_ALGORITHM);
        IntTools_EdgeEdge ee(m1.Edge(), m2.Edge());
        ee.Perform();
        if (!ee.IsDone()) fail(FAULT_ALGORITHM);

        std::vector<CurveHit> hits;
        // Used for coincident stretches, where just the range on the first curve is read.
        // Projecting the point gives the matching parameter on the second curve even if the two
        // run in opposite directions.
        auto on2 = [&](const gp_Pnt& p) {
            GeomAPI_ProjectPointOnCurve proj(p, c2, b0, b1);
            return proj.NbPoints() > 0 ? proj.LowerDistanceParameter() : b0;
        };
        const IntTools_SequenceOfCommonPrts& parts = ee.CommonParts();
        for (int i = 1; i <= parts.Length(); ++i) {
            const IntTools_CommonPrt& cp = parts(i);
            // An isolated meeting carries a parameter for each curve, so no projection is needed,
            // and its kind keeps the default INTERSECT_SIMPLE.
            if (cp.Type() == TopAbs_VERTEX) {
                CurveHit h;
                h.t1 = cp.VertexParameter1();
                h.t2 = cp.VertexParameter2();
                h.p = c1->Value(h.t1);
                hits.push_back(h);
            } else if (cp.Type() == TopAbs_EDGE) {
                // An overlap from 2 to 5 on the first curve gives two hits, a start at 2 and an
                // end at 5, and therefore adds 2 to the count.
                double s = 0.0, e = 0.0;
                cp.Range1(s, e);
                CurveHit hs, he;
                hs.t1 = s, he.t1 = e;
                hs.p = c1->Value(s), he.p = c1->Value(e);
                hs.t2 = on2(hs.p), he.t2 = on2(he.p);
                hs.kind = INTERSECT_COINCIDENT_START;
                he.kind = INTERSECT_COINCIDENT_END;
                hits.push_back(hs);
                hits.push_back(he);
            }
        }
        // Being stable, the sort leaves hits with equal parameters in the order they were found,
        // so a start stays ahead of its own end.
        std::stable_sort(hits.begin(), hits.end(), [](const CurveHit& x, const CurveHit& y) { return x.t1 < y.t1; });
        // Hits are tested one by one, so a coincident stretch that leaves the box can be reported
        // by one of its ends alone.
        hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const CurveHit& h) { return !inBox(box, h.p); }),
                   hits.end());

        ListData& pl = outputList(pointList, LIST_TYPE_REAL);
        for (const CurveHit& h : hits) pl.reals.insert(pl.reals.end(), {h.p.X(), h.p.Y(), h.p.Z()});
        if (params1 != nullptr) {
            ListData& l = outputList(params1, LIST_TYPE_REAL);
            for (const CurveHit& h : hits) l.reals.push_back(h.t1);
        }
        if (params2 != nullptr) {
            ListData& l = outputList(params2, LIST_TYPE_REAL);
            for (const CurveHit& h : hits) l.reals.push_back(h.t2);
        }
        if (kindList != nullptr) {
            ListData& l = outputList(kindList, LIST_TYPE_INT);
            for (const CurveHit& h : hits) l.ints.push_back(h.kind);
        }
        // The count is in hits, not list entries: 2 hits mean a count of 2 and 6 reals for the
        // points.
        n = int(hits.size());
    });
}

// There are two routes to the hits. A curve lying in the face's surface goes through inPlaneHits
// and gets CROSS_ kinds; any other curve goes through the curve-face intersector and gets
// INTERSECT_SIMPLE. Both fill the same Hit list, which is sorted along the curve and copied to
// whichever lists the caller asked for.
void INCUFA(const int* curve, const double* start, const double* end, const int* face, int* pointList,
            int* curveParams, int* faceParams, int* kindList, int* entityList, int* count, int* ifail) {
    kiCall("INCUFA", ifail, [&] {
        Handle(Geom_Curve) c = needCurve(needArg(curve));
        int faceTag = needArg(face);
        Entity& fe = needKind(faceTag, Kind::Face);
        const TopoDS_Face& f = needFaceShape(faceTag);
        int& n = needArg(count);
        // The bounds come as a pair: both given, or both null for the curve's own range.
        if ((start == nullptr) != (end == nullptr)) fail(FAULT_NULL_ARGUMENT);
        checkOutputList(pointList, LIST_TYPE_REAL);
        checkOutputList(curveParams, LIST_TYPE_REAL);
        checkOutputList(faceParams, LIST_TYPE_REAL);
        checkOutputList(kindList, LIST_TYPE_INT);
        checkOutputList(entityList, LIST_TYPE_TAG);
        double t0 = 0.0, t1 = 0.0;
        if (start != nullptr) {
            // The two separate points are packed into the six-value layout that boundedRange
            // reads.
            double bounds[6] = {start[0], start[1], start[2], end[0], end[1], end[2]};
            boundedRange(c, bounds, t0, t1);
        } else {
            boundedRange(c, nullptr, t0, t1);
        }

        struct Hit {
            double w, u, v;
            gp_Pnt p;
            int entity;
            int kind;
        };
        std::vector<Hit> hits;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        // The name says plane, but this holds for any surface the curve lies on, such as a circle
        // on a cylinder. Such a curve has no isolated piercing points, so its meetings with the
        // face's boundary are reported instead.
        const bool inPlane = !surface.IsNull() && liesOn(c, t0, t1, surface);
        if (inPlane) {
            for (const InPlaneHit& h : inPlaneHits(c, t0, t1, f, surface, fe.body, faceTag))
                hits.push_back(Hit{h.w, h.u, h.v, h.p, h.entity, h.kind});
        }
        IntCurvesFace_Intersector inter(f, kSamePoint);
        Handle(GeomAdaptor_Curve) hc = new GeomAdaptor_Curve(c, t0, t1);
        if (!inPlane) {
            // The range is widened a little at both ends so that a piercing point right at a curve
            // end is not lost to rounding.
            inter.Perform(hc, t0 - kSamePoint, t1 + kSamePoint);
            if (!inter.IsDone()) fail(FAULT_ALGORITHM);
        }
        // The inPlane test belongs in the loop condition because Perform was not run in that case
        // and the intersector has no results to ask for.
        for (int i = 1; !inPlane && i <= inter.NbPnt(); ++i) {
            Hit h{inter.WParameter(i), inter.UParameter(i), inter.VParameter(i), inter.Pnt(i), faceTag,
                  INTERSECT_SIMPLE};
            // A point inside the face keeps the face's own tag; one on the boundary is given the
            // tag of the vertex or edge there.
            if (inter.State(i) == TopAbs_ON) {
                // On the boundary: the vertex there, else the nearest edge.
                double best = 1e300;
                for (TopExp_Explorer ex(f, TopAbs_VERTEX); ex.More(); ex.Next()) {
                    double d = BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())).Distance(h.p);
                    int tag = tagOfShape(fe.body, ex.Current());
                    if (tag != 0 && d <= 1e-6 && d < best) best = d, h.entity = tag;
                }
                // No vertex matched, so best is still 1e300 and the first tagged edge with a 3D
                // curve and a projection wins, until a nearer one replaces it. No distance limit
                // is needed because the intersector has already placed the point on the boundary.
                if (h.entity == faceTag)
                    for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
                        double a = 0.0, z = 0.0;
                        Handle(Geom_Curve) ec = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), a, z);
                        int tag = tagOfShape(fe.body, ex.Current());
                        if (ec.IsNull() || tag == 0) continue;
                        GeomAPI_ProjectPointOnCurve proj(h.p, ec, a, z);
                        if (proj.NbPoints() > 0 && proj.LowerDistance() < best)
                            best = proj.LowerDistance(), h.entity = tag;
                    }
            }
            hits.push_back(h);
        }
        // The intersector's points are not assumed to come in curve order, and this one sort
        // serves both routes.
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.w < y.w; });
        if (pointList != nullptr) {
            ListData& l = outputList(pointList, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.insert(l.reals.end(), {h.p.X(), h.p.Y(), h.p.Z()});
        }
        if (curveParams != nullptr) {
            ListData& l = outputList(curveParams, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.push_back(h.w);
        }
        // Two reals a hit, u then v, against three a hit in the point list.
        if (faceParams != nullptr) {
            ListData& l = outputList(faceParams, LIST_TYPE_REAL);
            for (const Hit& h : hits) l.reals.insert(l.reals.end(), {h.u, h.v});
        }
        if (kindList != nullptr) {
            ListData& l = outputList(kindList, LIST_TYPE_INT);
            for (const Hit& h : hits) l.ints.push_back(h.kind);
        }
        if (entityList != nullptr) {
            ListData& l = outputList(entityList, LIST_TYPE_TAG);
            for (const Hit& h : hits) l.ints.push_back(h.entity);
        }
        n = int(hits.size());
    });
}

// The two faces are sectioned, and each usable section edge becomes a new trimmed curve registered
// in the session. The curves are gathered completely before the first entity is made, so a failed
// section leaves no stray entities behind. Faces that do not meet give a count of 0, not a fault.
void INFAFA(const int* face1, const int* face2, int* curveList, int* count, int* faceList, int* ifail) {
    kiCall("INFAFA", ifail, [&] {
        int f1 = needArg(face1), f2 = needArg(face2);
        const TopoDS_Face& s1 = needFaceShape(f1);
        const TopoDS_Face& s2 = needFaceShape(f2);
        if (f1 == f2) fail(FAULT_BAD_VALUE);
        int& n = needArg(count);
        needArg(curveList);
        checkOutputList(curveList, LIST_TYPE_TAG);
        checkOutputList(faceList, LIST_TYPE_TAG);

        // The false holds back the computation, so that the options below are set before Build
        // runs.
        BRepAlgoAPI_Section section(s1, s2, false);
        section.SetRunParallel(false);
        // The faces belong to live bodies, so the operation must not alter the input shapes, for
        // instance their tolerances.
        section.SetNonDestructive(true);
        section.Build();
        if (!section.IsDone() || section.HasErrors()) fail(FAULT_ALGORITHM);
        // The indexed map keeps an edge once even if the section result refers to it several
        // times.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(section.Shape(), TopAbs_EDGE, edges);
        std::vector<Handle(Geom_Curve)> curves;
        for (int i = 1; i <= edges.Extent(); ++i) {
            double a = 0.0, z = 0.0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(edges(i)), a, z);
            // Edges without a 3D curve are left out, as are those whose range is empty or NaN.
            if (c.IsNull() || !(z - a > 1e-12)) continue;
            // The copy gives the new curve geometry of its own, not shared with the section's
            // edge.
            curves.push_back(new Geom_TrimmedCurve(Handle(Geom_Curve)::DownCast(c->Copy()), a, z));
        }
        ListData& cl = outputList(curveList, LIST_TYPE_TAG);
        std::vector<int> tags;
        for (const Handle(Geom_Curve)& c : curves) {  // trimmed curves, as CRTRCU makes them
            int tag = newEntity(Kind::Curve, CLASS_TRIMMED_CURVE);
            // The entity is entered both ways, tag to curve and curve pointer to tag. The raw
            // pointer is a usable key because the table's handle keeps the curve alive.
            session().table[size_t(tag)]->curve = c;
            session().geometryTag[c.get()] = tag;
            tags.push_back(tag);
        }
        cl.ints.insert(cl.ints.end(), tags.begin(), tags.end());
        if (faceList != nullptr) {
            // The face list holds one pair a curve: three curves give f1, f2, f1, f2, f1, f2.
            ListData& fl = outputList(faceList, LIST_TYPE_TAG);
            for (size_t i = 0; i < tags.size(); ++i) fl.ints.insert(fl.ints.end(), {f1, f2});
        }
        n = int(tags.size());
    });
}
