// Vector and control-point lists that the loft routine takes per section: tangent conditions at
// the knot points of a section B-curve, and a section collapsed onto an apex.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcSurface.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <vector>

namespace {

// Returns the tag of the new kernel list, or 0 on failure. An empty vector still gives a list, one
// without entries.
int newRealList(const std::vector<double>& reals) {
    int list = 0, ifail = 0;
    const int type = edsps::LIST_TYPE_REAL;
    gc_kernelCall([&] {
        CRLIST(&type, &list, &ifail);
        if (ifail == 0 && !reals.empty()) {
            // Positions in a kernel list count from 1.
            int pos = 1, n = int(reals.size());
            PTRLLI(&list, &pos, &n, reals.data(), &ifail);
        }
    });
    return ifail == 0 ? list : 0;
}

void put(std::vector<double>& out, const mgVector_c& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); }

// The knot points and values of the curve, the last dropped for a periodic curve (it repeats
// the first).
struct KnotPoints {
    std::vector<mgPoint_c> pts;
    std::vector<double> params;
    std::vector<int> mults;
};

KnotPoints knotPoints(gcBcurve_w* c) {
    KnotPoints k;
    mgPoint_c* pts = nullptr;
    double* params = nullptr;
    // The arrays filled in by the curve belong to this function, which copies them out and deletes
    // them before it returns.
    const int m = c->getKnotPoints(&pts, &params);
    int* mults = nullptr;
    c->getDistinctKnots(nullptr, &mults, nullptr);
    gcBcurveData_c data;
    const bool periodic = gc_readBcurve(c->tag(), &data) && data.periodic();
    // For a periodic curve mults ends up one longer than pts, so its last entry is still the
    // multiplicity at the curve's end.
    const int used = periodic ? m - 1 : m;
    for (int i = 0; i < used; ++i) {
        k.pts.push_back(pts[i]);
        k.params.push_back(params[i]);
        k.mults.push_back(mults ? mults[i] : 1);
    }
    // The corner rule reads the multiplicities of both ends.
    if (m > 0 && periodic) k.mults.push_back(mults ? mults[m - 1] : 1);
    delete[] pts;
    delete[] params;
    delete[] mults;
    return k;
}

// v with the length |d| pointing the way d points along dir, negated with flip.
mgVector_c alongWith(const mgVector_c& d, const mgVector_c& dir, int flip) {
    // dir must have unit length, or the result would not be as long as d.
    mgVector_c v = dir * d.len();
    if ((d % dir) < 0.0) v = v * -1.0;
    if (flip) v = v * -1.0;
    return v;
}

// The face-based list: refs[i] gives d = K_i - ref; faceTol for the faces and edges;
// atLeast reads a corner as multiplicity >= c instead of == c.
int faceTangents(gcBcurve_w* c, suObList* faces, const std::vector<mgPoint_c>* refs, const mgPoint_c* ref, int flip,
                 double faceTol, bool atLeast) {
    if (!faces) return 0;
    KnotPoints k = knotPoints(c);
    const int n = int(k.pts.size());
    if (n == 0) return 0;
    const int mFirst = k.mults.front(), mLast = k.mults.back();
    // The multiplicity that marks a corner follows from the ends. Equal ends of 4, as on a clamped
    // cubic, give 3; a periodic curve with 1 and 3 also gives 3. The result is never below 1.
    const int corner = std::max(1, mFirst == mLast ? mFirst - 1 : mFirst + mLast - 1);
    std::vector<double> reals;
    for (int i = 0; i < n; ++i) {
        const mgPoint_c& K = k.pts[size_t(i)];
        // A caller passes either refs or ref. The difference sets the length of the tangent and
        // which way it points, while the line it lies on comes from the face.
        const mgVector_c d = K - (refs ? (*refs)[size_t(i)] : *ref);
        gcFace_w* face = nullptr;
        // The first face in the list that contains the point wins, so the list order matters where
        // faces meet.
        for (INT_PTR f = 0; f < faces->GetCount() && !face; ++f) {
            gcFace_w* candidate = reinterpret_cast<gcFace_w*>(faces->GetAt(f));
            if (candidate && candidate->isPointOn(K, faceTol) == 1) face = candidate;
        }
        // The loft needs one vector per knot point, so one point without a face gives up the whole
        // list.
        if (!face) return 0;
        mgUnitVector_c dir;
        bool haveDir = false;
        const int mult = k.mults[size_t(i)];
        if (atLeast ? mult >= corner : mult == corner) {
            // The neighbours wrap round, so the first and last points of a closed section are
            // tested against each other.
            const mgPoint_c& prev = k.pts[size_t((i + n - 1) % n)];
            const mgPoint_c& next = k.pts[size_t((i + 1) % n)];
            int count = 0;
            gcEdge_w** edges = nullptr;
            face->getEdges(&count, &edges);
            // An edge that also meets a neighbouring knot point runs along the section. One that
            // touches K alone leads away from it, and its direction there becomes the tangent.
            for (int e = 0; e < count && !haveDir; ++e)
                if (edges[e]->isPointOn(K, faceTol) == 1 && edges[e]->isPointOn(prev, faceTol) != 1 &&
                    edges[e]->isPointOn(next, faceTol) != 1)
                    haveDir = edges[e]->dirAtEndPt(K, &dir, 1) != 0;
            gc_MemoryFree(edges);
        }
        // Away from corners, or where no edge leads off, the surface gives the direction across
        // the section curve.
        if (!haveDir) {
            gcSurface_w* surface = face->getSurface();
            if (surface) dir = surface->getCrossDirection(K, c);
        }
        put(reals, alongWith(d, dir, flip));
    }
    return newRealList(reals);
}

} // namespace

// Each control point takes the apex position but keeps its weight, so the list has the same layout
// and length as the section's own control points.
int gcBcurve_w::makeCollapsedCtrlPtList(const mgPoint_c* apex) {
    gcBcurveData_c data;
    if (!apex || !gc_readBcurve(tag(), &data)) return 0;
    for (int i = 0; i < data.nCtrl; ++i) {
        double* p = data.ctrl.data() + size_t(i) * size_t(data.dim);
        p[0] = apex->x;
        p[1] = apex->y;
        p[2] = apex->z;
    }
    return newRealList(data.ctrl);
}

int gcBcurve_w::makeTangentListAlongVector(const mgPoint_c* ref, mgVector_c* dir, int perpendicular, int flip) {
    if (!ref || !dir) return 0;
    const mgUnitVector_c u(*dir, 0);
    std::vector<double> reals;
    for (const mgPoint_c& K : knotPoints(this).pts) {
        const mgVector_c d = K - *ref;
        // With d = (3, 4, 0) and u = (1, 0, 0), perpendicular gives (0, 4, 0), the part of d
        // square to u; otherwise the result is (5, 0, 0), the full length laid along u.
        mgVector_c v = perpendicular ? d - u * (d % u) : alongWith(d, u, 0);
        if (flip) v = v * -1.0;
        put(reals, v);
    }
    return newRealList(reals);
}

int gcBcurve_w::makeTangentListToCurve(gcCurve_w* other, mgVector_c* dir, int flip) {
    if (!other || !dir) return 0;
    const mgUnitVector_c u(*dir, 0);
    KnotPoints k = knotPoints(this);
    std::vector<double> reals;
    for (size_t i = 0; i < k.pts.size(); ++i) {
        mgPoint_c q;
        // The other curve is evaluated at this curve's knot value, so the pairs match only if both
        // are parametrised alike.
        other->getParamPnt(k.params[i], &q, nullptr, nullptr, nullptr);
        put(reals, alongWith(k.pts[i] - q, u, flip));
    }
    return newRealList(reals);
}

int gcBcurve_w::makeTangentListToPoint(suObList* faces, const mgPoint_c* pt, int flip) {
    if (!pt) return 0;
    // Here a corner must have exactly the computed multiplicity, and points are tested at a fixed
    // 1e-6.
    return faceTangents(this, faces, nullptr, pt, flip, 1e-6, false);
}

int gcBcurve_w::makeTangentListFromFaces(suObList* faces, gcCurve_w* other, int flip, double tolScale) {
    gcBcurve_w* o = reinterpret_cast<gcBcurve_w*>(other);
    if (!o) return 0;
    mgPoint_c* pts = nullptr;
    const int m = o->getKnotPoints(&pts, nullptr);
    std::vector<mgPoint_c> refs(pts, pts + m);
    delete[] pts;
    // The references are read by the index of this curve's knot points, so a shorter list would be
    // overrun. Surplus points on the other curve are ignored.
    if (m < int(knotPoints(this).pts.size())) return 0;  // other must have as many knot points
    return faceTangents(this, faces, &refs, nullptr, flip, tolScale * 1e-6, true);
}
