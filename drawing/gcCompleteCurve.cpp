/*
 * Turns curve data left in the shared drawing state into lines of a bucket, along two separate
 * paths. One tessellates a whole circle or ellipse and outputs it as one polyline or as single
 * scratch lines. The other takes the lines collected in the bucket, cuts them where the visibility
 * changes and outputs each with the codes of its piece. Both tag their output with the entity,
 * line code and tangent kind current in the drawing state, so these must be set before either path
 * runs.
 */
#include "drawing/gcCompleteCurve.h"
#include "brep/gcEdge.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcSegmentState.h"
#include "edsps/graphicsTokens.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgTessArc.h"
#include "zepmfcu/gcBucket.h"
#include <cmath>
#include <vector>

using namespace edsps;

namespace {

// The start point of the edge being drawn, when it is an edge with a curve.
bool edgeStartPoint(int tag, mgPoint_c* start) {
    // Zero and negative tags stand for no entity, so they are refused before the tag is wrapped.
    if (tag <= 0) return false;
    gcEdge_w* edge = gc_wrap<gcEdge_w>(tag);
    if (!edge->isEdge()) return false;
    return edge->getCurveData(nullptr, nullptr, start, nullptr, nullptr, nullptr, nullptr, nullptr) != 0;
}

} // namespace

// The layout of values depends on kind. For a circle it is centre (0 to 2), axis (3 to 5) and
// radius (9); otherwise centre, two directions (3 to 5 and 6 to 8) and their two radii (9 and 10).
// Without a given start, a circle tries the current edge's start point and then computes one,
// while an ellipse starts at the end of its first radius.
void gc_drawCompleteCurve(const mgPoint_c* given, gcBucket_c* bucket) {
    if (!bucket) return;
    const double* v = gc_completeCurve.values;
    const mgPoint_c centre(v[0], v[1], v[2]);
    mgPoint_c* points = nullptr;
    int n = 0;
    if (gc_completeCurve.kind == 0) {
        const mgVector_c axis(v[3], v[4], v[5]);
        const double radius = v[9];
        // Without an axis the circle has no plane. Leaving here is free of cleanup, since points
        // is allocated only by the tessellation below.
        if (axis.sqlen() == 0.0) return;
        mgPoint_c s;
        if (given) {
            s = *given;
        } else if (!edgeStartPoint(gc_segmentEntity, &s)) {
            // A start on the circle, off the coordinate axis that the circle's axis is
            // least along (x before y on ties, z only when strictly smaller).
            const double ax = std::fabs(axis.x()), ay = std::fabs(axis.y()), az = std::fabs(axis.z());
            // The least component gives a direction that cannot be parallel to a nonzero axis, so
            // the cross product below has a length to normalise. For axis (0, 0, 1), x and y tie
            // at 0, x is kept, and the start is centre + radius * (0, 1, 0).
            mgVector_c e(1.0, 0.0, 0.0);
            double least = ax;
            if (ay < least) { e = mgVector_c(0.0, 1.0, 0.0); least = ay; }
            if (az < least) e = mgVector_c(0.0, 0.0, 1.0);
            s = centre + radius * mgVector_c(mg_Normalise(axis * e));
        }
        // Start and end are the same point, which here means the full turn rather than an empty
        // arc.
        arcEdgeData arc = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, radius, {s.x, s.y, s.z}, {s.x, s.y, s.z}};
        mg_TessArc(&arc, &s, &s, gc_drawingTolerance, &points, n, nullptr);
        gc_polyType = 1;
        // The list is shared, so the numbers of an earlier arc must go first. The order is centre,
        // start, end, axis, three reals each.
        gc_arcData.free();
        const double data[12] = {v[0], v[1], v[2], s.x, s.y, s.z, s.x, s.y, s.z, v[3], v[4], v[5]};
        for (double d : data) gc_arcData.Add(d);
    } else {
        const mgPoint_c s = given ? *given
                                  : mgPoint_c(v[0] + v[9] * v[3], v[1] + v[9] * v[4], v[2] + v[9] * v[5]);
        ellipseEdgeData ellipse = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, v[9], v[10],
                                   {s.x, s.y, s.z}, {s.x, s.y, s.z}};
        mg_TessEllipse(&ellipse, &s, &s, gc_drawingTolerance, &points, n, nullptr);
    }
    // n counts segments, not points: the array holds n + 1 points, so n = 8 gives a polyline of 9
    // points or 8 scratch lines.
    if (points && n > 0) {
        const polyTypes_e type = gc_polyType == 1 ? polyFromArc : polyPlain;
        const suDynamicArray<double>* arc = gc_polyType == 1 ? &gc_arcData : nullptr;
        if (gc_wireframeMode == 1) {
            // The tangent kind is tested first, so a silhouette segment with tangent kind 1 goes
            // out as a tangent line.
            if (gc_tangentKind == 1)
                bucket->addTanVLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, type, arc, gc_tangentKind);
            else if (gc_segmentKind == gcSegmentSilhouettes)
                bucket->addSilhLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, type, arc, gc_tangentKind);
            else
                bucket->addWireLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, type, arc, gc_tangentKind);
        } else {
            for (int i = 0; i < n; ++i)
                bucket->addScratchLine(points[i], points[i + 1], gc_segmentEntity, gc_segmentLineCode, 1);
        }
    }
    // The tessellator allocates the array and this function owns it. Deleting null is harmless
    // when nothing came back.
    delete[] points;
}

void gc_splitByVisibility(int m, const int* lineTypes, const double* geometry, gcBucket_c* bucket, int kind) {
    if (!bucket) return;
    if (m > 0 && lineTypes && geometry) {
        std::vector<mgPoint_c> points(static_cast<size_t>(m + 1));
        // m pieces have m + 1 boundaries, so for m = 2 nine reals are read.
        for (int b = 0; b <= m; ++b) points[b] = mgPoint_c(geometry + 3 * b);
        gc_splitCollectedLines(m, lineTypes, points.data(), 1e-6, bucket, kind == gcSegmentSilhouettes ? 1 : 0);
    }
    // Emptied here as well, because the splitter is skipped on missing input and returns early for
    // some cases; otherwise the lines would run into the next segment.
    bucket->collectedLines->free();
}

// Walks the boundary points along the chain of collected lines, with s as the first line not yet
// passed and piece as the current piece. With one line from 0 to 10 and boundaries 0, 4 and 10,
// the first matches the chain's start, the second cuts the line into 0 to 4 (piece 0) and 4 to 10
// (piece 1), and the last matches the chain's end.
int gc_splitCollectedLines(int m, const int* lineTypes, const mgPoint_c* points, double tol, gcBucket_c* bucket,
                           int silhouette) {
    if (!bucket || m <= 0 || !lineTypes || !points) return 0;
    const int count = bucket->collectedCount();
    if (count == 0) return 0;
    std::vector<gcBucketLine_c> lines(bucket->collectedLines->getHandle(),
                                      bucket->collectedLines->getHandle() + count);
    int piece = 0;
    auto take = [&](gcBucketLine_c& l) {
        l.code = lineTypes[piece];
        l.kind = lineTypes[m + piece];
    };
    auto nextPiece = [&] {
        // Stops at the last piece, which keeps both reads of lineTypes within their m entries.
        if (piece < m - 1) ++piece;
    };
    int result = 0;
    size_t s = 0;
    for (int b = 0; b <= m; ++b) {
        const mgPoint_c& pb = points[b];
        size_t f = s;
        bool found = false;
        for (; f < lines.size(); ++f) {
            take(lines[f]);
            if (lines[f].brackets(pb, tol)) {
                found = true;
                break;
            }
        }
        // A boundary that lies on no remaining line changes neither s nor piece, so the next one
        // searches the same lines again.
        if (!found) continue;
        // The two ends of the chain only bound the first and last piece, so nothing is cut and the
        // piece stays.
        if ((f == 0 && pb == lines[0].p1) || (f == lines.size() - 1 && pb == lines.back().p2)) continue;
        if (pb == lines[f].p1 || pb == lines[f].p2) {
            nextPiece();
            s = f + 1;
            continue;
        }
        // Inside a line: the following lines take the current codes; of the lines that hold
        // the point, the one whose start is nearest to it is cut there.
        size_t chosen = f;
        double nearest = (lines[f].p1 - pb).sqlen();
        for (size_t g = f + 1; g < lines.size(); ++g) {
            take(lines[g]);
            if (lines[g].brackets(pb, tol)) {
                const double d = (lines[g].p1 - pb).sqlen();
                if (d < nearest) {
                    nearest = d;
                    chosen = g;
                }
            }
        }
        // Advancing between the loop above and the tail is what separates the codes: the head
        // keeps those of the old piece and the tail takes the new ones.
        nextPiece();
        // Copied before the end point is moved, since the tail must keep the old end. The
        // insertion may move the array, so lines are reached by index and not by reference.
        gcBucketLine_c tail = lines[chosen];
        tail.p1 = pb;
        take(tail);
        lines[chosen].setEndPoint(pb);
        lines.insert(lines.begin() + static_cast<long>(chosen) + 1, tail);
        s = chosen + 1;
        result = 1;
    }
    // Lines beyond the last boundary handled take the piece reached by then. A lone tail of a cut
    // already took its codes when it was made.
    if (s < lines.size() && lines.size() - s >= 2)
        for (size_t g = s; g < lines.size(); ++g) take(lines[g]);

    const int total = static_cast<int>(lines.size());
    for (const gcBucketLine_c& l : lines) {
        // Lines that are neither visible nor hidden by the rules below are dropped. The silhouette
        // flag counts for visible lines only; hidden ones go by their kind.
        if (l.code == VIS_VISIBLE) {
            if (silhouette)
                bucket->addSilhLine(l.p1, l.p2, gc_segmentEntity, gc_segmentLineCode, gc_tangentKind, 2 * total);
            else if (l.kind == SMOOTH_TANGENT)
                bucket->addTanVLine(l.p1, l.p2, gc_segmentEntity, gc_segmentLineCode, gc_tangentKind, 2 * total);
            else
                bucket->addWireLine(l.p1, l.p2, gc_segmentEntity, gc_segmentLineCode, gc_tangentKind, 2 * total);
        } else if (l.code == VIS_HIDDEN || (l.code == VIS_HIDDEN_PERSPECTIVE && bucket->perspective)) {
            if (l.kind == SMOOTH_TANGENT)
                bucket->addTanHLine(l.p1, l.p2, gc_segmentEntity, gc_segmentLineCode, gc_tangentKind, 2 * total);
            else
                bucket->addHiddenLine(l.p1, l.p2, gc_segmentEntity, gc_segmentLineCode, gc_tangentKind, 2 * total);
        }
    }
    bucket->collectedLines->free();
    return result;
}
