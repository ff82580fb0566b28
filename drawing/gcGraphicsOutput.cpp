/*
 * Receives the kernel's graphics output and turns it into bucket lines, hatch dashes and facet
 * containers. GOOPSG opens a segment and sets its kind, entity and instance bucket; GOSGMT then
 * delivers geometry, facets or visibility; GOCLSG outputs what is still collected and resets the
 * state. In wireframe mode edge geometry goes out as it arrives, while otherwise it is kept as
 * scratch lines until a visibility segment says how to draw it. The callbacks share the segment
 * globals, so they rely on the open, segment, close order. While a silhouette capture is active,
 * segments go to its sink and this state is left alone.
 */
#include "drawing/gcGraphicsOutput.h"
#include "drawing/gcCompleteCurve.h"
#include "drawing/gcDrawingState.h"
#include "drawing/gcFacetSets.h"
#include "drawing/gcHatchDashes.h"
#include "drawing/gcSegmentState.h"
#include "drawing/gcSilhouetteCapture.h"
#include "edsps/graphicsTokens.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgTessArc.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcFacetContainer.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace edsps;

int gc_segmentKind = 0;
// -1 means no entity; edgeGeometry tests for that before it takes a tangent kind or a line code
// from a segment.
int gc_segmentEntity = -1;
int gc_segmentLineCode = -1;
// 0 is no tangent edge, 1 sends lines to the tangent calls, and 2 is just passed along with
// polylines that go out as ordinary ones.
int gc_tangentKind = 0;
int gc_polyType = 0;
gcCompleteCurve_s gc_completeCurve = {{0}, 0};
// Set while a full circle or ellipse waits in gc_completeCurve for a visibility segment.
int gc_completeCurvePending = 0;

void gc_traceGraphics(const char*) {}

// Puts back the state of no open segment. The buckets, the wireframe mode and the crosshatch-only
// mode are not touched.
void gc_resetSegmentState() {
    gc_segmentKind = gcSegmentEdges;
    gc_segmentEntity = -1;
    gc_segmentLineCode = -1;
    gc_tangentKind = 0;
    gc_polyType = 0;
    gc_completeCurve = {{0}, 0};
    gc_completeCurvePending = 0;
    gc_arcData.free();
}

namespace {

// The arguments of one segment call, read defensively: a missing address counts as zero
// values, and a value beyond the count is not there.
struct Segment {
    int type = 0;
    int ntags = 0;
    const int* tags = nullptr;
    int ngeom = 0;
    const double* geom = nullptr;
    int nlntp = 0;
    const int* lntp = nullptr;

    Segment(const int* segtype, const int* nt, const int* t, const int* ng, const double* g, const int* nl,
            const int* l) {
        type = segtype ? *segtype : 0;
        // The count drops to 0 when either address is missing or the count is negative, so
        // checking the count is enough before reading the array.
        ntags = (nt && t && *nt > 0) ? *nt : 0;
        tags = t;
        ngeom = (ng && g && *ng > 0) ? *ng : 0;
        geom = g;
        nlntp = (nl && l && *nl > 0) ? *nl : 0;
        lntp = l;
    }
    int firstTag() const { return ntags > 0 ? tags[0] : -1; }
    bool hasLineType(int position) const { return position < nlntp; }
    int lineType(int position, int fallback) const { return hasLineType(position) ? lntp[position] : fallback; }
};

void setFail(int* ifail, int value) {
    if (ifail) *ifail = value;
}

// The polyline type is cleared along with the data, since type 1 makes the output calls pass
// gc_arcData on.
void freeArcData() {
    gc_arcData.free();
    gc_polyType = 0;
}

polyTypes_e polyType() { return gc_polyType == 1 ? polyFromArc : polyPlain; }
const suDynamicArray<double>* arcDataIfArc() { return gc_polyType == 1 ? &gc_arcData : nullptr; }

// One straight line of the segment being drawn.
void outputLine(gcBucket_c* bucket, const mgPoint_c& a, const mgPoint_c& b) {
    // In wireframe mode the line goes straight to its final kind, with silhouettes taking
    // precedence over tangent edges. Otherwise its visibility is not known yet, so it becomes a
    // scratch line.
    if (gc_wireframeMode == 1) {
        if (gc_segmentKind == gcSegmentSilhouettes)
            bucket->addSilhLine(a, b, gc_segmentEntity, gc_segmentLineCode, 0, 10);
        else if (gc_tangentKind == 1)
            bucket->addTanVLine(a, b, gc_segmentEntity, gc_segmentLineCode, 0, 10);
        else
            bucket->addWireLine(a, b, gc_segmentEntity, gc_segmentLineCode, 0, 10);
    } else {
        bucket->addScratchLine(a, b, gc_segmentEntity, gc_segmentLineCode, 1);
    }
}

// A polyline of n + 1 points (n segments).
void outputPolyline(gcBucket_c* bucket, const mgPoint_c* points, int n) {
    // The bucket calls take a point count, hence n + 1 below; a polyline of one point has n = 0
    // and draws nothing.
    if (n <= 0 || !points) return;
    if (gc_wireframeMode == 1) {
        if (gc_segmentKind == gcSegmentSilhouettes)
            bucket->addSilhLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(),
                                 gc_tangentKind);
        else if (gc_tangentKind == 1)
            bucket->addTanVLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(),
                                 gc_tangentKind);
        else
            bucket->addWireLines(n + 1, points, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(),
                                 gc_tangentKind);
    } else {
        for (int i = 0; i < n; ++i)
            bucket->addScratchLine(points[i], points[i + 1], gc_segmentEntity, gc_segmentLineCode, 1);
    }
}

mgPoint_c pointAt(const double* g) { return mgPoint_c(g[0], g[1], g[2]); }

// Draws an arc or ellipse edge from its record at g, its ends at g + endsAt: the tessellated
// polyline (beforePolyline runs first) or, when tessellation gives no points, the chord.
template <class Record, class BeforePolyline>
void outputTessellated(gcBucket_c* bucket, const double* g, int endsAt,
                       void (*tessellate)(const Record*, const mgPoint_c*, const mgPoint_c*, double,
                                          mgPoint_c**, int&, suDynamicArray<mgPoint_c>*),
                       BeforePolyline beforePolyline) {
    Record record;
    // Copied rather than cast, so the doubles are not read through a pointer to another type. The
    // record must not be larger than the reals that realsNeeded demanded.
    std::memcpy(&record, g, sizeof record);
    const mgPoint_c start = pointAt(g + endsAt), end = pointAt(g + endsAt + 3);
    mgPoint_c* points = nullptr;
    int n = 0;
    // n comes back as the number of segments, so points holds n + 1 entries.
    tessellate(&record, &start, &end, gc_drawingTolerance, &points, n, nullptr);
    if (n > 0 && points) {
        // Has to run before the output, because outputPolyline reads the polyline type and the arc
        // data that it sets.
        beforePolyline(start, end);
        outputPolyline(bucket, points, n);
    } else {
        outputLine(bucket, start, end);
    }
    // The point array belongs to this function after the call; deleting null does nothing.
    delete[] points;
}

// Reals (or, for polylines, points) that a geometry code needs; -1 for codes not drawn.
int realsNeeded(int code) {
    switch (code) {
    case GEOM_LINE: return GEOM_LINE_REALS;
    case GEOM_ARC: return GEOM_ARC_REALS;
    case GEOM_CIRCLE: return GEOM_CIRCLE_REALS;
    case GEOM_ELLIPSE_ARC: return GEOM_ELLIPSE_ARC_REALS;
    case GEOM_ELLIPSE: return GEOM_ELLIPSE_REALS;
    case GEOM_POLYLINE: return 1;
    default: return -1;
    }
}

// Sends the collected lines out as one polyline of the given kind but leaves them in place; the
// caller has to empty them, or they would go out again with the next curve.
void outputCollected(gcBucket_c* bucket, gcBucketCallKind_e kind) {
    const int n = bucket->collectedCount();
    if (n <= 0) return;
    const gcBucketLine_c* lines = bucket->collectedLines->getHandle();
    switch (kind) {
    case gcCallSilh:
        bucket->addSilhLines(n, lines, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(), gc_tangentKind);
        break;
    case gcCallTanV:
        bucket->addTanVLines(n, lines, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(), 1);
        break;
    case gcCallTanH:
        bucket->addTanHLines(n, lines, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(), 1);
        break;
    case gcCallHidden:
        bucket->addHiddenLines(n, lines, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(),
                               gc_tangentKind);
        break;
    default:
        bucket->addWireLines(n, lines, gc_segmentEntity, gc_segmentLineCode, polyType(), arcDataIfArc(),
                             gc_tangentKind);
        break;
    }
}

void emptyCollected(gcBucket_c* bucket) { bucket->collectedLines->free(); }

// Edge and silhouette geometry. Returns the callback's answer.
int edgeGeometry(const Segment& s, gcBucket_c* bucket) {
    // In wireframe mode every tagged segment names its own entity. In the other modes the entity
    // set by the open, or by a silhouette segment, stays in force.
    if (gc_wireframeMode == 1 && s.ntags > 0) {
        gc_segmentEntity = s.tags[0];
        freeArcData();
    }
    // Smoothness is read just for edges, when the bucket asks for extra options and the line-type
    // array is long enough to hold it.
    if (bucket->extraOptions && s.nlntp >= LNTP_EDGE_COUNT && gc_segmentKind == gcSegmentEdges &&
        gc_segmentEntity >= 0) {
        const int smooth = s.lntp[LNTP_SMOOTHNESS];
        if (smooth == SMOOTH_TANGENT) gc_tangentKind = 1;
        else if (smooth == SMOOTH_TANGENT_2) gc_tangentKind = 2;
    }
    if (gc_segmentKind != gcSegmentHatch && gc_segmentEntity >= 0 && s.hasLineType(LNTP_CODE))
        gc_segmentLineCode = s.lntp[LNTP_CODE];
    // A curve left waiting by an earlier segment is dropped here, so it cannot be drawn in place
    // of this one.
    gc_completeCurvePending = 0;

    const int code = s.lineType(LNTP_GEOMETRY, 0);
    const int needed = realsNeeded(code);
    if (needed < 0) return GO_OK; // a code that is not drawn
    // Checked before any read of the geometry. For a polyline the count is in points, so one point
    // passes and simply draws nothing.
    if (s.ngeom < needed) return GO_BAD_SEGMENT;
    const double* g = s.geom;
    switch (code) {
    case GEOM_LINE:
        outputLine(bucket, pointAt(g), pointAt(g + 3));
        break;
    case GEOM_ARC:
        // An arc's polyline carries the arc: centre, start, end and axis.
        outputTessellated(bucket, g, 7, mg_TessArc, [g](const mgPoint_c& start, const mgPoint_c& end) {
            // The record has the centre at 0 to 2, the axis at 3 to 5 and the ends from 7. If
            // tessellation fails this does not run, and the chord goes out as a plain line.
            gc_polyType = 1;
            gc_arcData.free();
            const double data[12] = {g[0], g[1], g[2], start.x, start.y, start.z,
                                     end.x, end.y, end.z, g[3], g[4], g[5]};
            for (double v : data) gc_arcData.Add(v);
        });
        break;
    case GEOM_ELLIPSE_ARC:
        outputTessellated(bucket, g, 11, mg_TessEllipse, [](const mgPoint_c&, const mgPoint_c&) {});
        break;
    case GEOM_POLYLINE: {
        std::vector<mgPoint_c> points(static_cast<size_t>(s.ngeom));
        for (int i = 0; i < s.ngeom; ++i) points[i] = pointAt(g + 3 * i);
        outputPolyline(bucket, points.data(), s.ngeom - 1);
        break;
    }
    case GEOM_CIRCLE:
    case GEOM_ELLIPSE:
        // Cleared first, so that values the shorter record does not supply are zero rather than
        // left from an earlier curve.
        std::memset(gc_completeCurve.values, 0, sizeof gc_completeCurve.values);
        std::memcpy(gc_completeCurve.values, g, sizeof(double) * static_cast<size_t>(needed));
        if (code == GEOM_CIRCLE) {
            // The radius sits at value 9 of the record, after the centre and axis.
            gc_completeCurve.values[9] = g[6];
            gc_completeCurve.values[6] = 0.0;
        }
        gc_completeCurve.kind = code == GEOM_CIRCLE ? 0 : 1;
        gc_completeCurvePending = 1;
        break;
    }
    // Wireframe output gets no visibility to wait for, so the whole curve is drawn at once with no
    // start point. Otherwise it stays pending for visibility().
    if (gc_completeCurvePending && gc_wireframeMode == 1) {
        gc_drawCompleteCurve(nullptr, bucket);
        gc_completeCurvePending = 0;
    }
    return GO_OK;
}

int hatchGeometry(const Segment& s, gcBucket_c* bucket) {
    gc_segmentKind = gcSegmentHatch;
    if (s.ntags > 0) {
        gc_segmentEntity = s.tags[0];
        freeArcData();
    }
    const int draw = s.lineType(LNTP_HATCH_DRAW, 0);
    // Hatch lines with other draw codes are accepted and skipped.
    if (draw != VIS_VISIBLE && draw != VIS_HATCH_DRAWN) return GO_OK;
    // Dashes are laid on straight pieces only: a line, or each chord of a polyline.
    const int code = s.lineType(LNTP_GEOMETRY, GEOM_LINE);
    if (code == GEOM_LINE) {
        if (s.ngeom < GEOM_LINE_REALS) return GO_BAD_SEGMENT;
        gc_addHatchDashes(s.geom, 1, bucket);
    } else if (code == GEOM_POLYLINE) {
        // The count is in points here: 4 points give 3 chords, starting at reals 0, 3 and 6, and
        // each call reads the 6 reals of its two ends.
        for (int i = 0; i + 1 < s.ngeom; ++i) gc_addHatchDashes(s.geom + 3 * i, 1, bucket);
    }
    return GO_OK;
}

const int kFacetTable[4] = {FACET_POINTS, FACET_POINTS_NORMALS, FACET_POINTS_NORMALS_PARAMS, FACET_FIVE_GROUPS};
const int kStripTable[4] = {STRIP_POINTS, STRIP_POINTS_NORMALS, STRIP_POINTS_NORMALS_PARAMS, STRIP_FIVE_GROUPS};

// A facet (vertices 3) or a strip (vertices from line-type position 2). A segment whose
// layout does not match its vertex count is dropped whole, so no container is left with
// counts that disagree with its arrays.
int facetGeometry(const Segment& s, bool strip) {
    if (s.ntags <= 0) return GO_BAD_SEGMENT;
    // The face tag is widened to a pointer because the sets are keyed by pointers; whoever fills
    // them has to make the face keys in the same way.
    gcFacetContainer_c* container = gc_findFacetContainer(reinterpret_cast<const void*>(static_cast<intptr_t>(s.tags[0])));
    if (!container) return GO_OK; // a face outside the sets being built
    const int* table = strip ? kStripTable : kFacetTable;
    const int code = s.lineType(LNTP_GEOMETRY, 0);
    const int groups = gc_facetGroupCount(code, table);
    const int vertices = strip ? s.lineType(LNTP_STRIP_SIZE, 0) : 3;
    // A strip of 5 vertices with points and normals has 10 vectors in 2 groups, and 10 / 2 = 5
    // matches. All checks come before the container is changed.
    if (groups == 0 || vertices < 3 || s.ngeom / groups != vertices) return GO_BAD_SEGMENT;
    // Each vertex after the second closes one more triangle, so 5 vertices make 3 facets and a
    // single facet counts as a strip of one.
    container->IncreaseNumFacetsBy(vertices - 2);
    container->IncreaseNumStripsBy(1);
    container->stripSizes.Add(vertices);
    gc_addFacetVectors(s.geom, s.ngeom, code, table, container);
    container->pending = 0.0;
    return GO_OK;
}

int visibility(const Segment& s, gcBucket_c* bucket) {
    const int m = s.nlntp;
    if (gc_segmentKind == gcSegmentHatch) {
        // m pieces are bounded by m + 1 points of 3 reals, so 3 codes need 12 reals. A single code
        // covers the whole line and needs no points.
        if (m > 1 && s.ngeom < 3 * (m + 1)) {
            emptyCollected(bucket);
            return GO_BAD_SEGMENT;
        }
        gc_resolveHatchVisibility(m, s.lntp, s.geom, bucket, gc_segmentEntity);
        return GO_OK;
    }
    // The waiting circle or ellipse is drawn before the branches below, which work on the
    // collected lines. The first visibility point, when there is one, is passed along.
    if (bucket->collectedCount() == 0 && gc_completeCurvePending) {
        mgPoint_c first;
        const bool hasPoint = s.ngeom >= 3;
        if (hasPoint) first = pointAt(s.geom);
        gc_drawCompleteCurve(hasPoint ? &first : nullptr, bucket);
        gc_completeCurvePending = 0;
    }
    // One code holds for the whole curve, so the collected lines go out unsplit. Hidden
    // silhouettes join the ordinary hidden lines, and codes not matched here drop the curve.
    if (m == 1) {
        const int v = s.lntp[0];
        if (v == VIS_VISIBLE) {
            if (gc_segmentKind == gcSegmentSilhouettes) outputCollected(bucket, gcCallSilh);
            else if (gc_tangentKind == 1) outputCollected(bucket, gcCallTanV);
            else outputCollected(bucket, gcCallWire);
        } else if (v == VIS_HIDDEN || (v == VIS_HIDDEN_PERSPECTIVE && bucket->perspective)) {
            if (gc_tangentKind == 1) outputCollected(bucket, gcCallTanH);
            else outputCollected(bucket, gcCallHidden);
        }
        // Emptied whether or not anything was output, so that lines of a dropped curve do not run
        // into the next one.
        emptyCollected(bucket);
        return GO_OK;
    }
    gc_tangentKind = 0;
    if (m <= 0 || s.ngeom < 3 * (m + 1)) {
        emptyCollected(bucket);
        return GO_BAD_SEGMENT;
    }
    gc_splitByVisibility(m, s.lntp, s.geom, bucket, gc_segmentKind);
    return GO_OK;
}

} // namespace

void GOOPSG(const int* segtype, const int* ntags, const int* tags, const int* ngeom, const double* geom,
            const int* nlntp, const int* lntp, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
    // Opens and closes are ignored during a capture, so the segment state stays as it was before
    // it.
    if (gc_silhouetteCaptureActive()) return;
    const Segment s(segtype, ntags, tags, ngeom, geom, nlntp, lntp);
    gc_traceGraphics(">>> GOOPSG\n");
    // Leaves before the state is touched, so the kind stays as the last close set it. GOSGMT
    // relies on that to tell edge visibility from hatch visibility.
    if (gc_xhatchOnlyMode && s.type != SEGTYPE_PLANAR_HATCH && s.type != SEGTYPE_PARAM_HATCH) return;
    gc_segmentKind = gcSegmentEdges;
    gc_tangentKind = 0;
    switch (s.type) {
    case SEGTYPE_SILHOUETTE: gc_segmentKind = gcSegmentSilhouettes; break;
    case SEGTYPE_PLANAR_HATCH:
    case SEGTYPE_PARAM_HATCH: gc_segmentKind = gcSegmentHatch; break;
    case SEGTYPE_BODY:
    case SEGTYPE_EDGE:
    case SEGTYPE_FACE: break;
    default: setFail(ifail, GO_BAD_SEGMENT); break; // the open still goes ahead
    }
    gc_segmentEntity = s.firstTag();
    freeArcData();
    // The bucket is chosen at the open, from the line-type code or -1 without one, and GOSGMT and
    // GOCLSG then work on it.
    gc_selectInstanceBucket(s.lineType(LNTP_CODE, -1));
}

void GOSGMT(const int* segtype, const int* ntags, const int* tags, const int* ngeom, const double* geom,
            const int* nlntp, const int* lntp, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
    if (gc_silhouetteCaptureActive()) {
        gc_silhouetteCaptureSink(segtype, ntags, tags, ngeom, geom, nlntp, lntp, ifail);
        return;
    }
    const Segment s(segtype, ntags, tags, ngeom, geom, nlntp, lntp);
    // Visibility segments are let through because hatch lines need them too; those of other kinds
    // are turned away further down.
    if (gc_xhatchOnlyMode && s.type != SEGTYPE_PLANAR_HATCH && s.type != SEGTYPE_PARAM_HATCH &&
        s.type != SEGTYPE_VISIBILITY)
        return;
    // Null when no drawing has set a bucket. Lines and visibility are then accepted without
    // output, whereas facets still work because they go to containers instead.
    gcBucket_c* bucket = gc_currentInstanceBucket;
    int answer = GO_OK;
    switch (s.type) {
    case SEGTYPE_SILHOUETTE:
        if (!bucket) return;
        gc_segmentKind = gcSegmentSilhouettes;
        {
            const int code = s.lineType(LNTP_GEOMETRY, 0);
            // Takes over a new tag outside wireframe mode as well, where edgeGeometry would keep
            // the old entity. A tag of 0 does not replace the entity, and an unchanged one keeps
            // its arc data.
            if (code >= GEOM_LINE && code <= GEOM_POLYLINE && s.ntags > 0 && s.tags[0] != 0 &&
                s.tags[0] != gc_segmentEntity) {
                gc_segmentEntity = s.tags[0];
                freeArcData();
            }
        }
        answer = edgeGeometry(s, bucket);
        break;
    case SEGTYPE_EDGE:
        if (!bucket) return;
        answer = edgeGeometry(s, bucket);
        break;
    case SEGTYPE_PLANAR_HATCH:
    case SEGTYPE_PARAM_HATCH:
        if (!bucket) return;
        answer = hatchGeometry(s, bucket);
        break;
    case SEGTYPE_FACET: answer = facetGeometry(s, false); break;
    case SEGTYPE_STRIP: answer = facetGeometry(s, true); break;
    case SEGTYPE_VISIBILITY:
        // Under crosshatch-only output the visibility of edges is not wanted.
        if (gc_xhatchOnlyMode && gc_segmentKind != gcSegmentHatch) return;
        if (!bucket || s.nlntp <= 0) return;
        answer = visibility(s, bucket);
        break;
    case SEGTYPE_MANGLED_FACET:
        answer = GO_BAD_SEGMENT;
        std::fputs("Mangled facet\n", stdout);
        break;
    default: break; // 2018 and anything else: ignored
    }
    setFail(ifail, answer);
}

void GOCLSG(const int* segtype, const int* ntags, const int* tags, const int* ngeom, const double* geom,
            const int* nlntp, const int* lntp, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
    if (gc_silhouetteCaptureActive()) return;
    (void)segtype; (void)ntags; (void)tags; (void)ngeom; (void)geom; (void)nlntp; (void)lntp;
    gcBucket_c* bucket = gc_currentInstanceBucket;
    // Lines still collected at the close had no visibility segment to settle them, so they are
    // drawn as visible.
    if (bucket && bucket->collectedCount() > 0) {
        if (gc_segmentKind == gcSegmentHatch) {
            const int visible = VIS_VISIBLE;
            // A single visible code covers the whole hatch line, which is why no geometry is
            // passed.
            gc_resolveHatchVisibility(1, &visible, nullptr, bucket, gc_segmentEntity);
        } else if (gc_segmentKind == gcSegmentSilhouettes) {
            outputCollected(bucket, gcCallSilh);
        } else {
            outputCollected(bucket, gcCallWire);
        }
        emptyCollected(bucket);
    }
    // Clears the entity and its arc data, so that nothing drawn later is credited to the closed
    // segment.
    gc_segmentEntity = -1;
    freeArcData();
    // A whole curve or a segment kind never outlives its segment.
    gc_completeCurvePending = 0;
    gc_segmentKind = gcSegmentEdges;
}

// Pixel output is not used: this callback and the next two accept the call, answer GO_OK and
// ignore the data.
void GOPIXL(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
}

void GOOPPX(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
}

void GOCLPX(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    setFail(ifail, GO_OK);
}

namespace {
// The session start puts these callbacks into the frustrum's graphics-output slots; they are
// handed over when the library loads, before any host call can start the session.
void fillGraphicsSlots(PK_SESSION_frustrum_t& frustrum) {
    frustrum.gosgmt = GOSGMT;
    frustrum.goopsg = GOOPSG;
    frustrum.goclsg = GOCLSG;
    frustrum.gopixl = GOPIXL;
    frustrum.gooppx = GOOPPX;
    frustrum.goclpx = GOCLPX;
}

// The filler is registered as a side effect of initialising this constant; the comma expression
// merely gives it a value.
const bool gc_graphicsSlotsRegistered = (gc_setGraphicsFrustrumFiller(fillGraphicsSlots), true);
}  // namespace
