// Silhouettes of faces: which faces have them, capturing them from the kernel's
// view-dependent render as free edges, their start and end faces, and the silhouette record
// a curve can carry.
#include "drawing/gcSilhouettesInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcSheet.h"
#include "zepmfcu/utStatus.h"
#include "drawing/gcDrawBody.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcSilhouetteCapture.h"
#include "edsps/graphicsTokens.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/suContainers.h"
#include <algorithm>
#include <cmath>

using namespace edsps;

// Decides by surface kind whether the face needs silhouettes drawn. Kinds outside the free-form
// list answer 1 at once; a free-form face depends on its edge count.
int gcFace_w::doSilhouette() {
    if (this == nullptr) return 0;
    gcSurface_w* surface = getSurface();
    const int kind = surface ? surface->identity() : -1;
    const bool freeForm = kind == gcSurface_w::splineSurfType() || kind == gcSurface_w::blendingType() ||
                          kind == gcSurface_w::offsetType() || kind == gcSurface_w::extruType() ||
                          kind == gcSurface_w::revolvedType();
    if (!freeForm) return 1;
    // A free-form face bounded by several edges shows its shape by them.
    int n = 0;
    int* edges = nullptr;
    const int face = tag();
    // Only the count matters, so the array the kernel allocated is freed straight away. A face
    // with one closed edge or none answers 1, one with four edges answers 0, and a failed query
    // also answers 0.
    if (gc_kernelCall([&] { return PK_FACE_ask_edges(face, &n, &edges); }) != 0) return 0;
    if (edges) PK_MEMORY_free(edges);
    return n <= 1 ? 1 : 0;
}

namespace {

// The plane's unit normal; the zero vector for a null plane.
mgUnitVector_c planeNormal(gcPlane_w* plane) { return plane ? plane->normal() : mgUnitVector_c(); }

// The view that turns the normal onto the z axis about the origin, as a kernel view record.
void silhouetteView(const mgUnitVector_c& normal, double record[16]) {
    const mgPoint_c origin;
    const mgXform_c view = mg_PointVectorXform(origin, origin, normal, mg_zAxis, 0);
    gc_makeViewTransfData(view, record, nullptr);
}

// Runs the view-dependent render of the face with silhouettes while the capture is set.
void captureSilhouettes(gcFace_w* face, const mgUnitVector_c& normal, const std::vector<double>& chords,
                        std::vector<gcSilhSegment_s>* segments, std::vector<mgPoint_c>* points) {
    double record[16];
    silhouetteView(normal, record);
    // The chord values travel as a kernel list, and the option data holds the tag of that list.
    // The entries of data match opts by position, so the 0 belongs to the silhouette option and
    // the list to the curve chord. The list is deleted after the render.
    const int list = gc_makeRealList(chords);
    const int opts[2] = {RROPT_SILHOUETTES, RROPT_CURVE_CHORD};
    const int data[2] = {0, list};
    const int n = 2, noTransform = 0;
    const int entity = face->tag();
    int ifail = 0;
    // The segments arrive through the sink while RRVDEP runs, so the capture has to be open before
    // the call and closed right after it. Left open, the process-wide pointers would still refer
    // to arrays that are locals of the calling method.
    gc_beginSilhouetteCapture(face, segments, points);
    gc_kernelCall([&] { RRVDEP(&n, opts, data, &entity, &noTransform, record, &ifail); return 0; });
    gc_endSilhouetteCapture();
    if (list != 0) gc_kernelCall([&] { DELIST(&list, &ifail); return 0; });
}

// Reads three reals from index i without a bounds check; gc_segmentToEdge makes sure of the length
// first.
mgPoint_c pointAt(const std::vector<double>& v, size_t i) { return mgPoint_c(v[i], v[i + 1], v[i + 2]); }
mgUnitVector_c unitAt(const std::vector<double>& v, size_t i) { return mgUnitVector_c(v[i], v[i + 1], v[i + 2]); }

// 1 when the point lies on the edge within the tolerance.
bool pointOnEdge(gcEdge_w* edge, const mgPoint_c& point, double tolerance) {
    mgPoint_c start, end;
    // The ends are tried before the curve, so a point within tolerance of a vertex counts even
    // when its nearest parameter falls just outside the edge's span. The start is used only with
    // at least one vertex, the end only with two.
    const int nverts = edge->getEndPts(&start, &end);
    if (nverts >= 1 && (point - start).len() <= tolerance) return true;
    if (nverts >= 2 && (point - end).len() <= tolerance) return true;
    gcCurve_w* curve = edge->getCurve();
    if (!curve) return false;
    double t = 0.0, distance = 0.0;
    mgPoint_c nearest;
    if (!curve->getNearestPt(point, &t, &nearest, &distance) || distance > tolerance) return false;
    double t0 = 0.0, t1 = 0.0;
    int closed = 0;
    edge->getEndParams(&t0, &t1, &closed);
    // A closed edge or one without vertices covers its whole curve, so a near enough foot anywhere
    // on it counts. Otherwise the span is put in order with min and max, so the test holds for
    // either order of t0 and t1.
    if (closed || nverts <= 0) return true;
    // The foot must fall inside the edge's own span of the curve.
    return t >= std::min(t0, t1) - 1e-9 && t <= std::max(t0, t1) + 1e-9;
}

// The face across the first boundary edge of the face through the point; null when none.
gcFace_w* faceAcrossAt(gcFace_w* face, gcEdge_w** edges, int count, const mgPoint_c& point, double tolerance,
                       bool* found) {
    *found = false;
    // The first matching edge wins. At a vertex shared by two boundary edges, the order of the
    // array therefore decides which neighbour is returned.
    for (int i = 0; i < count; ++i) {
        if (!pointOnEdge(edges[i], point, tolerance)) continue;
        *found = true;
        return edges[i]->getOtherFace(face);
    }
    return nullptr;
}

} // namespace

int gc_faceHasSilhouettes(gcFace_w* face, gcPlane_w* plane) {
    if (!face || !plane) return 0;
    gcSurface_w* surface = face->getSurface();
    if (!surface) return 0;
    const int type = surface->identity();
    if (type == gcSurface_w::planeType()) return 0;
    const mgUnitVector_c normal = planeNormal(plane);
    if (normal.isNull()) return 0;
    if (surface->isCylindricalInDir(normal, 0, nullptr)) return 0;
    if (type == gcSurface_w::coneType()) {
        // The cone's axis and half angle come from the kernel. If that query fails, the end-on
        // test is skipped and the face counts as having silhouettes.
        int tag = surface->tag(), ctype = 0, sense = 0, ifail = 0;
        double point[3], axis[3], radius = 0.0, halfAngle = 0.0;
        gc_kernelCall([&] { OUTSUR(&tag, &ctype, point, axis, &radius, &halfAngle, &sense, &ifail); return 0; });
        // Seen end-on, a cone shows only its boundary.
        if (ifail == 0 && std::fabs(mgUnitVector_c(axis) % normal) > std::cos(halfAngle) - 1e-8) return 0;
    }
    return 1;
}

// Rebuilds an edge from the flat reals of a record, whose layout depends on the code. A line is
// two points; an arc has its centre at 0, axis at 3, start at 7 and end at 10; a circle has its
// radius at 6. Each case checks the length before it reads, so a short record gives null rather
// than a read past the end.
gcEdge_w* gc_segmentToEdge(const gcSilhSegment_s& s) {
    const std::vector<double>& v = s.values;
    auto has = [&](size_t n) { return v.size() >= n; };
    switch (s.code) {
    case GEOM_LINE:
        return has(GEOM_LINE_REALS) ? gcEdge_w::make(pointAt(v, 0), pointAt(v, 3)) : nullptr;
    case GEOM_ARC:
        return has(GEOM_ARC_REALS) ? gcEdge_w::makeCirArc(pointAt(v, 0), pointAt(v, 7), pointAt(v, 10), unitAt(v, 3))
                                   : nullptr;
    case GEOM_CIRCLE:
        return has(GEOM_CIRCLE_REALS) ? gcEdge_w::makeCircle(pointAt(v, 0), unitAt(v, 3), v[6]) : nullptr;
    case GEOM_ELLIPSE_ARC: {
        if (!has(GEOM_ELLIPSE_ARC_REALS)) return nullptr;
        const mgUnitVector_c a1 = unitAt(v, 3), a2 = unitAt(v, 6);
        // The record holds the two axes but no normal, so it is built from their cross product.
        // The order a1, a2 matters: swapping them would turn the normal round.
        const mgUnitVector_c normal = mg_Normalise(a1 * a2);
        return gcEdge_w::makeEllipticalArc(pointAt(v, 0), pointAt(v, 11), pointAt(v, 14), a1, a2, normal, v[9],
                                           v[10]);
    }
    case GEOM_POLYLINE: {
        // Twelve reals give four points. Fewer than two points make no edge.
        const int n = static_cast<int>(v.size() / 3);
        std::vector<mgPoint_c> points;
        for (int i = 0; i < n; ++i) points.push_back(pointAt(v, 3 * i));
        return n >= 2 ? gcEdge_w::makeFromPolyline(n, points.data()) : nullptr;
    }
    default:
        return nullptr;
    }
}

// Takes the silhouettes from the rendered curves: each captured record is turned into a free edge,
// and a record that yields none is skipped. Unlike the overload with faces, it does not check
// where an edge starts or ends.
void gcFace_w::getSilhouettes(gcPlane_w* plane, suPtrArray& edges) {
    if (this == nullptr || !gc_faceHasSilhouettes(this, plane)) return;
    const double tolerance = gcFindToleranceForFace(this);
    std::vector<gcSilhSegment_s> segments;
    captureSilhouettes(this, planeNormal(plane), {tolerance, 0.55, gc_drawingAngle}, &segments, nullptr);
    for (const gcSilhSegment_s& s : segments) {
        if (gcEdge_w* edge = gc_segmentToEdge(s)) edges.Add(edge);
    }
}

// Finds the silhouettes by imprinting the parting line for the plane's normal on a sheet copy of
// the face, so the face itself is not split. The new edges are copied out as wires before the
// sheet is destroyed, then filtered by where they end on the original face. When faces is given,
// it receives a start and an end face for each edge kept, in the order of the edges.
void gcFace_w::getSilhouettes(gcPlane_w* plane, double tolerance, suPtrArray& edges, CPtrArray*, suPtrArray* faces) {
    if (this == nullptr || !gc_faceHasSilhouettes(this, plane)) return;
    gcFace_w* self = this;
    const int dropFaceIds = 1;
    gcSheet_w* sheet = gcSheet_w::makeFromFaces(&self, 1, dropFaceIds);
    if (!sheet) return;
    int nSheetFaces = 0;
    int* sheetFaces = nullptr;
    const int sheetTag = gc_tagOf(sheet);
    gc_kernelCall([&] { return PK_BODY_ask_faces(sheetTag, &nSheetFaces, &sheetFaces); });
    gcFace_w* copy = nSheetFaces > 0 ? gc_wrap<gcFace_w>(sheetFaces[0]) : nullptr;
    if (sheetFaces) PK_MEMORY_free(sheetFaces);
    if (copy) {
        mgUnitVector_c normal = planeNormal(plane);
        suPtrArray newFaces, faceData, newEdges;
        utStatus_c status;
        imprintPartingLine(1, &copy, normal, 0.0, -1.0, &newFaces, &faceData, &newEdges, &status);
        if (status.isOk() && (newFaces.GetSize() <= 2 || newEdges.GetSize() <= 2)) {
            // faceData runs parallel to newFaces, and the first new face with a null entry serves
            // as the base. Without a base no edge is taken.
            gcFace_w* base = nullptr;
            for (INT_PTR i = 0; i < newFaces.GetSize() && !base; ++i)
                if (faceData.GetAt(i) == nullptr) base = static_cast<gcFace_w*>(newFaces.GetAt(i));
            for (INT_PTR i = 0; base && i < newEdges.GetSize(); ++i) {
                gcEdge_w* edge = static_cast<gcEdge_w*>(newEdges.GetAt(i));
                // The flag is the opposite of the edge's direction in the base face: direction 0
                // passes 1, and a nonzero direction passes 0.
                gcBody_w* wire = edge->createEwire(edge->dirInFace(base) == 0 ? 1 : 0);
                if (!wire) continue;
                int nWireEdges = 0;
                int* wireEdges = nullptr;
                const int wireTag = gc_tagOf(wire);
                gc_kernelCall([&] { return PK_BODY_ask_edges(wireTag, &nWireEdges, &wireEdges); });
                // The edge handed out belongs to the wire body, so that wire must stay alive; only
                // a wire without exactly one edge is destroyed here.
                if (nWireEdges == 1) edges.Add(gc_wrap<gcEdge_w>(wireEdges[0]));
                else wire->destroy();  // nothing of it is handed out
                if (wireEdges) PK_MEMORY_free(wireEdges);
            }
        }
    }
    // This has to wait until the wires are made, because newEdges and the copied face belong to
    // the sheet.
    sheet->destroy();
    // Keep only the edges that run from one boundary edge of the face to another.
    for (INT_PTR i = 0; i < edges.GetSize();) {
        // The walk starts at index 0, so edges already in the array on entry are tested too.
        gcFace_w* start = nullptr;
        gcFace_w* end = nullptr;
        if (!gc_GetSilhStartEndFaces(static_cast<gcEdge_w*>(edges.GetAt(i)), this, 2.0 * tolerance, &start, &end) ||
            (!start && !end)) {
            // Removing an entry moves the next one into position i, so the index stays where it
            // is.
            edges.RemoveAt(i);
            continue;
        }
        if (faces) {
            faces->Add(start);
            faces->Add(end);
        }
        ++i;
    }
}

// Passes no record array, which makes the sink store line end points only; curves of other kinds
// do not reach the result. Each pair becomes an edge in space, an edge projected onto the plane,
// or both, depending on which arrays are given.
void gcFace_w::oldGenerateAllSilhLinesOnAPlane(gcPlane_w* plane, CPtrArray* edges, CPtrArray* projectedEdges) {
    if (this == nullptr || !plane) return;
    const mgUnitVector_c normal = planeNormal(plane);
    if (normal.isNull()) return;
    std::vector<mgPoint_c> points;
    captureSilhouettes(this, normal, {1e-8, 0.55, 0.0}, nullptr, &points);
    const mgPoint_c root = plane->rootPoint();
    // Takes away the part of p - root that runs along the normal. With the root at the origin and
    // the normal along z, (1, 2, 5) becomes (1, 2, 0).
    auto project = [&](const mgPoint_c& p) { return p - ((p - root) % normal) * normal; };
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const mgPoint_c& p = points[i];
        const mgPoint_c& q = points[i + 1];
        if (edges) {
            if (gcEdge_w* e = gcEdge_w::make(p, q)) edges->Add(e);
        }
        if (projectedEdges) {
            if (gcEdge_w* e = gcEdge_w::make(project(p), project(q))) projectedEdges->Add(e);
        }
    }
}

// Tests the ends of the edge against the face, then looks for the boundary edge under each end and
// takes the face on its other side. When the call returns 0, the two outputs keep what they held
// before.
int gc_GetSilhStartEndFaces(gcEdge_w* edge, gcFace_w* face, double tolerance, gcFace_w** start, gcFace_w** end) {
    if (!edge || !face || !start || !end) return 0;
    mgPoint_c p, q;
    const int nverts = edge->getEndPts(&p, &q);
    if (nverts < 2 || p == q) {
        // A closed silhouette: only a sphere's starts and ends on the sphere itself.
        if (!face->isSpherical()) return 0;
        *start = face;
        *end = face;
        return 1;
    }
    // Both ends must lie on the face before its boundary is searched, which rejects stray edges
    // without walking the edge list.
    if (!face->isPointOn(p, tolerance) || !face->isPointOn(q, tolerance)) return 0;
    int count = 0;
    gcEdge_w** faceEdges = nullptr;
    face->getEdges(&count, &faceEdges);
    bool foundStart = false, foundEnd = false;
    gcFace_w* s = faceAcrossAt(face, faceEdges, count, p, tolerance, &foundStart);
    gcFace_w* e = faceAcrossAt(face, faceEdges, count, q, tolerance, &foundEnd);
    if (faceEdges) gc_MemoryFree(faceEdges);
    // One neighbour is not enough: an end inside the face, or one on a boundary edge with no face
    // across it, fails the whole call.
    if (!s || !e) return 0;
    *start = s;
    *end = e;
    return 1;
}

// ---- Silhouette records ------------------------------------------------------------------

gcSilhCurveData_c* gcSilhCurveData_c::get(gcEdge_w* edge, gcFace_w* baseFace, void* owner, void* component) {
    gcSilhCurveData_c* data = new gcSilhCurveData_c;
    data->edge = edge;
    data->baseFace = baseFace;
    data->owner = owner;
    data->component = component;
    return data;
}

void gcSilhCurveData_c::setCurve(gcCurve_w* newCurve) {
    // Setting the same curve again must not destroy it, hence the comparison. The validity test
    // skips a curve that has already been deleted elsewhere, and passing null destroys the old
    // curve and leaves the record without one.
    if (curve && curve != newCurve && curve->isValid()) curve->destroy();
    curve = newCurve;
}

namespace {
// Curves take attributes as topology does; the attribute routines only read the tag.
gcTopEnt_w* attributeOwner(const gcCurve_w* curve) { return gc_wrap<gcTopEnt_w>(curve->tag()); }
} // namespace

int gcCurve_w::assignSilhDataAttribute(gcSilhCurveData_c* data) {
    // The attribute refers to the record by pointer, and getSilhData hands that pointer back, so
    // the record has to live as long as the curve carries it.
    if (this == nullptr || !data || !gcPointerAttrib_w::silhData_ad) return 0;
    return gcPointerAttrib_w::makeAttribute(attributeOwner(this), gcPointerAttrib_w::silhData_ad, data) ? 1 : 0;
}

gcSilhCurveData_c* gcCurve_w::getSilhData() const {
    if (this == nullptr || !gcPointerAttrib_w::silhData_ad) return nullptr;
    gcAttrib_w* a = gcAttrib_w::getFromEntity(attributeOwner(this), gcPointerAttrib_w::silhData_ad);
    return a ? static_cast<gcSilhCurveData_c*>(reinterpret_cast<gcPointerAttrib_w*>(a)->getPointer()) : nullptr;
}

// Null means either that the curve carries no record or that the record has no base face;
// getSilhData tells the two apart.
gcFace_w* gcCurve_w::getSilhBaseFace() const {
    gcSilhCurveData_c* d = getSilhData();
    return d ? d->baseFace : nullptr;
}

gcEdge_w* gcCurve_w::getSilhEdge() const {
    gcSilhCurveData_c* d = getSilhData();
    return d ? d->edge : nullptr;
}

void* gcCurve_w::getSilhComponent() const {
    gcSilhCurveData_c* d = getSilhData();
    return d ? d->component : nullptr;
}

void* gcCurve_w::getSilhOwner() const {
    gcSilhCurveData_c* d = getSilhData();
    return d ? d->owner : nullptr;
}
