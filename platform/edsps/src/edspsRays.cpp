// Ray family: RAYFIR (the faces a ray meets, nearest first) and PICKEN (edges, vertices and
// part curves within a pick radius of a ray, in kernel order).
#include "edspsGeomUtil.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Line.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <limits>

namespace edsps {
namespace {

// Also used, negated, as the start of the search in RAYFIR, so a face that the origin lies on is
// still met.
constexpr double kRayTolerance = 1e-7;
// Length of the ray segment used for picking: far beyond any model the callers clip to.
constexpr double kPickLength = 1e5;

// The direction has unit length, being a gp_Dir, so a dot product with it is a distance along the
// ray.
struct Ray {
    gp_Pnt origin;
    gp_Dir dir;
};

// Takes six reals, the origin and then the direction, which the caller need not normalise.
Ray needRay(const double* ray) {
    if (ray == nullptr) fail(FAULT_NULL_ARGUMENT);
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(ray[i])) fail(FAULT_BAD_VALUE);
    return Ray{toPnt(ray), toDir(ray + 3)};
}

// Validates an output list argument before anything is computed, so a fault writes nothing.
void checkOutputList(int* slot, int type) {
    // A slot holding 0 names no list yet and passes; another value must be a list of the given
    // type.
    if (needArg(slot) != 0) needList(*slot, type);
}

// Distance from the ray (a half line) to the shape, with the shape's nearest point.
bool nearestToRay(const Ray& ray, const TopoDS_Shape& shape, double& dist, gp_Pnt& onShape) {
    // The segment starts at the origin, so a shape behind the ray is measured to the origin and
    // not to the line extended backwards.
    TopoDS_Edge seg = BRepBuilderAPI_MakeEdge(ray.origin, ray.origin.Translated(gp_Vec(ray.dir) * kPickLength));
    BRepExtrema_DistShapeShape d(shape, seg);
    // Callers treat false as a miss and go on to the next entity; dist and onShape are then not
    // set.
    if (!d.IsDone() || d.NbSolution() == 0) return false;
    dist = d.Value();
    // Where the shape runs along the ray, the first of its nearest points along the ray.
    double along = 1e300;
    // The shape was passed first, so PointOnShape1 is on it and PointOnShape2 on the ray. With
    // solutions at 8 and 5 along the ray, the one at 5 is returned.
    for (int i = 1; i <= d.NbSolution(); ++i) {
        double t = gp_Vec(ray.origin, d.PointOnShape2(i)).Dot(gp_Vec(ray.dir));
        if (t < along) along = t, onShape = d.PointOnShape1(i);
    }
    return true;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

void RAYFIR(const int* body, const double* ray, const int* maxHits, int* nhits, int* pointList, int* faceList,
            int* ifail) {
    kiCall("RAYFIR", ifail, [&] {
        int bodyTag = needArg(body);
        const BodyData& b = needBody(bodyTag);
        Ray r = needRay(ray);
        int maxN = needArg(maxHits);
        int& count = needArg(nhits);
        if (maxN < 0) fail(FAULT_BAD_VALUE);
        checkOutputList(pointList, LIST_TYPE_REAL);
        checkOutputList(faceList, LIST_TYPE_TAG);

        std::vector<double> points;
        std::vector<int> faces;
        // A body without faces is not an error: the count is 0 and nothing is added to the lists.
        if (!b.faces.empty()) {
            IntCurvesFace_ShapeIntersector inter;
            inter.Load(b.shape, kRayTolerance);
            inter.Perform(gp_Lin(r.origin, r.dir), -kRayTolerance, std::numeric_limits<double>::max());
            if (!inter.IsDone()) fail(FAULT_ALGORITHM);
            // Must precede the loop, which stops at maxN hits and would otherwise keep arbitrary
            // ones instead of the nearest.
            inter.SortResult();
            for (int i = 1; i <= inter.NbPnt(); ++i) {
                int tag = tagOfShape(bodyTag, inter.Face(i));
                if (tag == 0) continue;  // a face the body does not show
                const gp_Pnt& p = inter.Pnt(i);
                points.insert(points.end(), {p.X(), p.Y(), p.Z()});
                faces.push_back(tag);
                // A maxN of 0 means no limit. Skipped faces do not count towards it, but a face
                // met twice counts twice.
                if (maxN > 0 && int(faces.size()) == maxN) break;
            }
        }
        ListData& pl = outputList(pointList, LIST_TYPE_REAL);
        ListData& fl = outputList(faceList, LIST_TYPE_TAG);
        pl.reals.insert(pl.reals.end(), points.begin(), points.end());
        fl.ints.insert(fl.ints.end(), faces.begin(), faces.end());
        count = int(faces.size());
    });
}

void PICKEN(const int* body, const double* ray, const double* radius, const int* method, const int* entityType,
            int* count, int* entityList, int* pointList, int* ifail) {
    kiCall("PICKEN", ifail, [&] {
        int bodyTag = needArg(body);
        const BodyData& b = needBody(bodyTag);
        Ray r = needRay(ray);
        double rad = needArg(radius);
        int type = needArg(entityType);
        int& n = needArg(count);
        // Written as a negation so that NaN is refused as well. A radius of 0 is allowed and takes
        // only what the ray touches.
        if (!(rad >= 0.0) || !std::isfinite(rad)) fail(FAULT_BAD_VALUE);
        if (needArg(method) != PICK_METHOD_DISTANCE) fail(FAULT_BAD_VALUE);
        if (type != PICK_EDGES && type != PICK_VERTICES && type != PICK_CURVES) fail(FAULT_BAD_VALUE);
        checkOutputList(entityList, LIST_TYPE_TAG);
        checkOutputList(pointList, LIST_TYPE_REAL);

        std::vector<int> hits;
        std::vector<double> points;
        // Keeps the two lists in step: hit i has its point in reals 3i to 3i + 2.
        auto take = [&](int tag, const gp_Pnt& p) {
            hits.push_back(tag);
            points.insert(points.end(), {p.X(), p.Y(), p.Z()});
        };
        if (type == PICK_VERTICES) {
            for (int v : b.vertices) {
                gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(need(v).shape));
                gp_Vec w(r.origin, p);
                double t = w.Dot(gp_Vec(r.dir));
                // From the origin along z, a vertex at (3, 0, 4) has t = 4 and distance 3, while
                // one at (3, 0, -4) lies behind and is measured to the origin, giving 5.
                double dist = t <= 0.0 ? w.Magnitude() : w.Crossed(gp_Vec(r.dir)).Magnitude();
                if (dist <= rad) take(v, p);
            }
        } else if (type == PICK_EDGES) {
            for (int e : b.edges) {
                double dist = 0.0;
                gp_Pnt p;
                if (nearestToRay(r, need(e).shape, dist, p) && dist <= rad) take(e, p);
            }
        } else {
            for (int g : b.geometry) {
                Entity* ge = find(g);
                // Passes over tags that no longer resolve, other kinds of geometry, and curves not
                // marked as part members.
                if (ge == nullptr || ge->kind != Kind::Curve || !ge->partMember || ge->curve.IsNull()) continue;
                // An edge needs finite ends here, so an unbounded curve such as a line is cut to
                // parameters within 1e6 either way.
                double t0 = std::max(ge->curve->FirstParameter(), -1e6);
                double t1 = std::min(ge->curve->LastParameter(), 1e6);
                BRepBuilderAPI_MakeEdge make(ge->curve, t0, t1);
                if (!make.IsDone()) continue;
                double dist = 0.0;
                gp_Pnt p;
                if (nearestToRay(r, make.Edge(), dist, p) && dist <= rad) take(g, p);
            }
        }
        // Hits are not sorted by distance, so a caller wanting the closest must compare the points
        // itself.
        ListData& el = outputList(entityList, LIST_TYPE_TAG);
        ListData& pl = outputList(pointList, LIST_TYPE_REAL);
        el.ints.insert(el.ints.end(), hits.begin(), hits.end());
        pl.reals.insert(pl.reals.end(), points.begin(), points.end());
        n = int(hits.size());
    });
}

