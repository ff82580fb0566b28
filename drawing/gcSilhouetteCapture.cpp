/*
 * Collects the curves of a kernel render into arrays lent by the caller, as full records or as
 * bare line end points. Control passes through process-wide pointers: gc_beginSilhouetteCapture
 * sets them before the render, the sink reads them at each segment, and gc_endSilhouetteCapture
 * must clear them before the caller's arrays go away. When a record array is set it takes the
 * segments and the point array is left alone.
 */
#include "drawing/gcSilhouetteCapture.h"
#include "edsps/graphicsTokens.h"

using namespace edsps;

const void* gc_silhCaptureFace = nullptr;
std::vector<gcSilhSegment_s>* gc_silhSegments = nullptr;
std::vector<mgPoint_c>* gc_silhPoints = nullptr;

int gc_silhouetteCaptureActive() { return gc_silhCaptureFace ? 1 : 0; }

void gc_beginSilhouetteCapture(const void* face, std::vector<gcSilhSegment_s>* segments,
                               std::vector<mgPoint_c>* points) {
    if (!gc_silhCaptureFace) gc_silhCaptureFace = face;
    if (!gc_silhSegments) gc_silhSegments = segments;
    if (!gc_silhPoints) gc_silhPoints = points;
}

void gc_endSilhouetteCapture() {
    gc_silhCaptureFace = nullptr;
    gc_silhSegments = nullptr;
    gc_silhPoints = nullptr;
}

void gc_silhouetteCaptureSink(const int*, const int*, const int*, const int* ngeom, const double* geom,
                              const int* nlntp, const int* lntp, int* ifail) {
    if (ifail) *ifail = GO_OK;
    const int nl = (nlntp && lntp) ? *nlntp : 0;
    const int code = nl > LNTP_GEOMETRY ? lntp[LNTP_GEOMETRY] : 0;
    const int ng = (ngeom && geom && *ngeom > 0) ? *ngeom : 0;
    if (gc_silhSegments) {
        int reals = 0;
        switch (code) {
        case GEOM_LINE: reals = GEOM_LINE_REALS; break;
        case GEOM_ARC: reals = GEOM_ARC_REALS; break;
        case GEOM_CIRCLE: reals = GEOM_CIRCLE_REALS; break;
        case GEOM_ELLIPSE_ARC: reals = GEOM_ELLIPSE_ARC_REALS; break;
        // For a polyline ngeom counts points, for the other codes reals: 4 points mean 12 reals to
        // copy.
        case GEOM_POLYLINE: reals = 3 * ng; break;
        default: return;
        }
        if (ng <= 0) return;
        // A curve whose geometry is shorter than its code needs is not kept.
        if (code != GEOM_POLYLINE && ng < reals) {
            if (ifail) *ifail = GO_BAD_SEGMENT;
            return;
        }
        gc_silhSegments->push_back(gcSilhSegment_s{code, reals, std::vector<double>(geom, geom + reals)});
    } else if (gc_silhPoints && code == GEOM_LINE && ng >= GEOM_LINE_REALS) {
        // Two points go in per line, so a reader can step through the array in pairs.
        gc_silhPoints->push_back(mgPoint_c(geom));
        gc_silhPoints->push_back(mgPoint_c(geom + 3));
    }
}
