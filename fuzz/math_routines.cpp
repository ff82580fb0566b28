// The math library with fuzzed values, non-finite, huge and tiny ones included: intersections,
// clipping, hatch lines, arc and ellipse tessellation, polyline recognition and range
// reduction. The sanitizers catch undefined behaviour and out-of-range access (outputs are
// heap blocks of the documented size); the checks below catch results that break a routine's
// promise.
#include "fuzzBytes.h"

#include "mathgeom/mgClip2D.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgLine.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgTessArc.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mathgeom/mgZoomHatch.h"
#include "mfc/CPoint.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using zepfuzz::ByteReader;

namespace {

// Aborting rather than returning makes the fuzzer record the input as a crash, so callers need no
// error path after a failed check.
void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The three reads go through named locals because the order in which call arguments are evaluated
// is unspecified; one input then gives the same point under any compiler.
mgPoint_c point(ByteReader& in) {
    double x = in.real(), y = in.real(), z = in.real();
    return mgPoint_c(x, y, z);
}
mgVector_c vector(ByteReader& in) {
    double x = in.real(), y = in.real(), z = in.real();
    return mgVector_c(x, y, z);
}
// A flag byte precedes each coordinate: odd takes a full 32-bit integer, even takes one byte less
// 128, so both extreme and ordinary screen positions come up often.
CPoint screen(ByteReader& in) {
    CPoint p;
    p.x = in.byte() & 1 ? in.int32() : int(in.byte()) - 128;
    p.y = in.byte() & 1 ? in.int32() : int(in.byte()) - 128;
    return p;
}
bool finite(const mgPoint_c& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Hatch spacings are bounded to 100000 lines a side, so one input stays quick; the
// routines themselves refuse counts no array can hold.
double hatchSpacing(ByteReader& in, double extent) {
    // With an extent of 1000, a spacing of 0.001 would ask for a million lines, so it is raised to
    // 0.01. Zero, negative and non-finite spacings pass through unchanged, so the hatch routines
    // still meet them.
    double s = in.real();
    if (std::isfinite(s) && std::isfinite(extent) && s > 0.0 && std::fabs(extent) / s > 1e5) s = std::fabs(extent) / 1e5;
    return s;
}

void hatch(ByteReader& in) {
    suDynamicArray<mgPoint_c> lines;
    // Half the inputs start with one stale point in the array. A routine that appended its pairs
    // without clearing the array first would then leave an odd size, which the check at the end
    // reports.
    if (in.byte() & 1) lines.Add(point(in));
    const mgPoint_c c = point(in);
    const double angle = in.real();
    if (in.byte() & 1) {
        const double r = in.real(), s = hatchSpacing(in, r);
        mg_calcHatchLinesCircle2D(c, r, angle, s, lines);
    } else {
        const double w = in.real(), h = in.real();
        // The larger side sets the bound, and the signs are dropped because width and height may
        // be negative.
        const double s = hatchSpacing(in, std::max(std::fabs(w), std::fabs(h)));
        mg_calcHatchLinesRect2D(c, w, h, angle, s, lines);
    }
    if (lines.getSize() % 2 != 0) fail("a hatch left half a line");
}

void tessellate(ByteReader& in) {
    const double tol = in.real();
    suDynamicArray<mgPoint_c> array;
    // Up to two points are already in the array, to show that a tessellation appends after them
    // and counts only its own.
    const int before = in.byte() % 3;
    for (int i = 0; i < before; ++i) array.Add(mgPoint_c(1, 2, 3));
    // Exactly one destination is passed, the array or the heap pointer; the other is null.
    const bool toArray = in.byte() & 1;
    mgPoint_c* points = nullptr;
    // Starting at -1 means a routine that returns without setting the count fails the check for a
    // negative one.
    int count = -1;
    if (in.byte() & 1) {
        arcEdgeData a{};
        for (double* d : {a.centre, a.axis, a.start, a.end})
            for (int i = 0; i < 3; ++i) d[i] = in.real();
        a.radius = in.real();
        // These ends are read apart from the start and end stored in the arc data, so the two
        // pairs usually disagree.
        const mgPoint_c s = point(in), e = point(in);
        mg_TessArc(&a, &s, &e, tol, toArray ? nullptr : &points, count, toArray ? &array : nullptr);
    } else {
        ellipseEdgeData e{};
        for (double* d : {e.centre, e.majorAxis, e.minorAxis, e.start, e.end})
            for (int i = 0; i < 3; ++i) d[i] = in.real();
        e.majorRadius = in.real();
        e.minorRadius = in.real();
        // Unlike the arc, the ellipse gets no separate end points, only those inside its data.
        mg_TessEllipse(&e, nullptr, nullptr, tol, toArray ? nullptr : &points, count, toArray ? &array : nullptr);
    }
    if (count < 0) fail("a tessellation gave a negative count");
    if (toArray) {
        // The count is of segments, so count + 1 points are appended: two earlier points and a
        // count of 4 make 7. A count of zero must append nothing, not a single point.
        const int expected = count == 0 ? before : before + count + 1;
        if (array.getSize() != expected) fail("a tessellation left the array inconsistent");
        for (int i = before; i < array.getSize(); ++i)
            if (!finite(array[i])) fail("a tessellation gave a point that is not finite");
    } else {
        // In the heap form a null pointer and a zero count must come together; either one alone
        // would mislead a caller.
        if ((count == 0) != (points == nullptr)) fail("a tessellation's count and array disagree");
        // The bound is inclusive because a count of 4 comes with 5 points.
        for (int i = 0; count > 0 && i <= count; ++i)
            if (!finite(points[i])) fail("a tessellation gave a point that is not finite");
        delete[] points;
    }
}

void polylines(ByteReader& in) {
    const int n = in.byte() % 24;
    // A count of zero still allocates one element, so the pointer passed is to a real point.
    std::unique_ptr<mgPoint_c[]> p(new mgPoint_c[n > 0 ? n : 1]);
    for (int i = 0; i < n; ++i) p[i] = point(in);
    mgPoint_c c, s, e;
    mgUnitVector_c normal;
    // The results are not checked; s and e are simply reused as outputs by the second call.
    mg_IsPolylineArc(n, p.get(), c, s, e, normal, in.real());
    mg_IsPolylineLine(n, p.get(), s, e);
}

// The first byte picks a group of related routines, which share their inputs and output blocks.
// Only the range reduction in case 5 has its result checked; the others rely on the sanitizers.
void intersections(ByteReader& in) {
    std::unique_ptr<mgPoint_c> out(new mgPoint_c), out2(new mgPoint_c);
    switch (in.byte() % 10) {
    case 0: {
        const mgPoint_c p1 = point(in), p2 = point(in);
        const mgVector_c d1 = vector(in), d2 = vector(in);
        mg_LineIntLine(p1, d1, p2, d2, out.get());
        mg_LineIntLine2D(p1, d1, p2, d2, out.get());
        break;
    }
    case 1: {
        const mgPoint_c p = point(in), c = point(in);
        const mgUnitVector_c u(vector(in));
        const double r = in.real();
        mg_LineIntCircle2D(p, u, c, r, out.get(), out2.get());
        break;
    }
    case 2: {
        const mgPoint_c p = point(in), q = point(in);
        const mgUnitVector_c d(vector(in)), n(vector(in));
        mg_LineIntPlane(mgLine_c(p, d), mgPlane_c(q, n), out.get());
        mgLine_c line;
        mg_PlaneIntPlane(mgPlane_c(p, d), mgPlane_c(q, n), &line);
        break;
    }
    case 3: {
        std::unique_ptr<mgPoint_c[]> pts(new mgPoint_c[3]);
        for (int i = 0; i < 3; ++i) pts[i] = point(in);
        mgUnitVector_c normal;
        mg_Find3PointArcCenter(pts.get(), out.get(), &normal);
        mg_NormalFrom3Points(pts[0], pts[1], pts[2], &normal);
        int sense = 0;
        mg_FindTangentArcCenter2D(pts[0], mgUnitVector_c(pts[1] - pts[2]), pts[2], out.get(), &sense);
        break;
    }
    case 4: {
        // The block has room for exactly three roots, so writing a fourth is caught as an
        // overflow.
        std::unique_ptr<double[]> roots(new double[3]);
        const double a = in.real(), b = in.real(), c = in.real();
        mg_GoodEqu3(a, b, c, roots.get());
        break;
    }
    case 5: {
        double a0 = in.real(), a1 = in.real(), period = in.real();
        // The range is promised only for a finite parameter and a finite, positive period; other
        // values are still passed in, but without a check.
        const bool reduce = std::isfinite(a0) && std::isfinite(period) && period > 0.0;
        double t0 = a0, t1 = a1;
        mg_PutParamInRange(&t0, period, in.byte() & 1 ? &t1 : nullptr);
        // The upper bound has a relative and an absolute allowance, so a period of 360 accepts up
        // to about 360 + 3.7e-10, while the lower bound is exact. Negating the whole condition
        // makes a NaN result fail too.
        if (reduce && !(t0 >= 0.0 && t0 <= period * (1.0 + 1e-12) + 1e-11)) fail("a parameter left its range");
        // Fresh copies are needed because the call above has already changed t0 and perhaps t1.
        double b0 = a0, b1 = a1;
        mg_PutAngleInRange(&b0, &b1);
        break;
    }
    case 6: {
        const mgPoint_c a1 = point(in), a2 = point(in), b1 = point(in), b2 = point(in);
        mgPoint_c o1, o2;
        mg_MergeLines2D(a1, a2, b1, b2, o1, o2);
        mg_MirrorPoint(a1, a2 - b1, b2);
        break;
    }
    case 7: {
        std::unique_ptr<mgXform_c> x(new mgXform_c(mg_RotateAtPoint(point(in), in.real(), vector(in))));
        const mgPoint_c p = point(in);
        const mgUnitVector_c d(vector(in));
        mg_RayPointOnPlane(x.get(), &p, &d, out.get());
        mgXform_c inv = x->inverse();
        (void)inv;
        break;
    }
    case 8: {
        const CPoint s1 = screen(in), s2 = screen(in);
        const mgPoint_c m1 = point(in), m2 = point(in);
        mg_ZoomBoxToBox(s1, s2, m1, m2, mgXform_c(), in.real());
        mg_ZoomToPosition(point(in), m1, m2, mgXform_c(), in.real());
        std::unique_ptr<double[]> box(new double[4]);
        mg_FindBBox(m1, m2, mg_RotateXform(in.real(), mgVector_c(0, 0, 1)), box.get(), in.real());
        break;
    }
    case 9: {
        // Braced initialisers are evaluated left to right, so the eight reads keep a fixed order.
        mgRect a{in.real(), in.real(), in.real(), in.real()}, b{in.real(), in.real(), in.real(), in.real()};
        a.normalize();
        // The first rectangle is both source and destination, which tests that the routine copes
        // with aliasing; the second is left unnormalized.
        a.intersectRect(a, b);
        break;
    }
    }
}

void clipping(ByteReader& in) {
    switch (in.byte() % 4) {
    case 0: {
        // The corners are read independently, so lo may lie above hi on either axis.
        mgPoint_c p1 = point(in), p2 = point(in), lo = point(in), hi = point(in);
        mg_ClipLine2DToBox(p1, p2, lo, hi);
        break;
    }
    case 1: {
        mgPoint_c p1 = point(in), p2 = point(in);
        const mgPoint_c third = point(in), lo = point(in), hi = point(in);
        mg_Clip2DArcToBox(p1, p2, third, lo, hi);
        break;
    }
    case 2: {
        CPoint p1 = screen(in), p2 = screen(in), lo = screen(in), hi = screen(in);
        mg_Clip2DLineToWindow(p1, p2, lo, hi);
        break;
    }
    case 3: {
        const mgPoint_c p1 = point(in), p2 = point(in), tl = point(in), br = point(in);
        mg_Point2DInsideBox(p1, tl, br);
        mg_Line2DInsideBox(p1, p2, tl, br);
        mg_Line2DOutsideBox(p1, p2, tl, br);
        mg_Line2DToBoxIntersect(p1, p2, tl, br);
        std::unique_ptr<mgPoint_c[]> out(new mgPoint_c[4]);
        const int n = mg_Line2DIntersectBox(p1, p2, tl, br, out.get());
        // The output block holds four points, so a larger count would send a caller past its end.
        if (n < 0 || n > 4) fail("a box crossing count is out of range");
        break;
    }
    }
}

}  // namespace

// An input is a chain of up to eight steps, each opened by a selector byte, and it ends early when
// the data runs out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    for (int step = 0; step < 8 && !in.empty(); ++step) {
        switch (in.byte() % 5) {
        case 0: hatch(in); break;
        case 1: tessellate(in); break;
        case 2: polylines(in); break;
        case 3: intersections(in); break;
        case 4: clipping(in); break;
        }
    }
    return 0;
}
