// Drawing: the 50-hole plate and the block with a hole in a front, a top and an isometric view
// with hidden lines, each written as an SVG picture (edges solid where visible and dashed where
// hidden, silhouettes likewise in their own colour) with its counts of pieces; two placed blocks
// drawn as one picture, each hiding the other; the block's tessellation with its facet counts.
#include "demo/demoBodies.h"
#include "demo/demoSection.h"
#include "brep/gcAssembly.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcTopEnt.h"
#include "geometry/gcSurface.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcFacetContainer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct View {
    const char* name;
    mgVector_c towardEye;
};
const View kViews[] = {{"front", mgVector_c(0, -1, 0)}, {"top", mgVector_c(0, 0, 1)}, {"iso", mgVector_c(1, -1, 1)}};

// The view turning the direction toward the eye onto +z.
mgXform_c viewAlong(const mgVector_c& towardEye) {
    return mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mg_Normalise(towardEye), mgUnitVector_c(0, 0, 1), 0);
}

enum Stroke { VisibleEdge, HiddenEdge, VisibleSilhouette, HiddenSilhouette, StrokeKinds };
const char* const kStyle[StrokeKinds] = {"stroke:black", "stroke:gray;stroke-dasharray:2,1.5", "stroke:blue",
                                         "stroke:lightsteelblue;stroke-dasharray:2,1.5"};

struct Picture {
    std::vector<std::pair<gcBucketLine_c, Stroke>> lines;
    int pieces[StrokeKinds] = {0, 0, 0, 0};
};

// What the bucket received, sorted into the four strokes: a hidden call of a face is a
// hidden silhouette, of an edge a hidden edge piece. Each call is one piece.
void collect(const gcBucket_c& bucket, Picture& picture) {
    for (const gcBucketCall_s& call : bucket.calls()) {
        Stroke stroke = StrokeKinds;
        const bool ofEdge = gc_wrap<gcTopEnt_w>(call.entity)->identity() == gcTopEnt_w::edgeType();
        switch (call.kind) {
        case gcCallWire:
        case gcCallTanV: stroke = VisibleEdge; break;
        case gcCallSilh: stroke = VisibleSilhouette; break;
        case gcCallHidden:
        case gcCallTanH: stroke = ofEdge ? HiddenEdge : HiddenSilhouette; break;
        default: continue;
        }
        ++picture.pieces[stroke];
        if (call.builtLines) {
            for (const gcBucketLine_c& l : call.lines) picture.lines.push_back({l, stroke});
        } else {
            for (size_t i = 0; i + 1 < call.points.size(); ++i)
                picture.lines.push_back({gcBucketLine_c(call.points[i], call.points[i + 1]), stroke});
        }
    }
    for (int i = 0; i < bucket.getInstanceCount(); ++i) collect(*bucket.getInstanceAt(i), picture);
}

// Writes the picture in the view's x and y, turned so that the model's z axis (the y axis
// where z points at the eye) points up the page.
void writeSvg(const std::string& file, const mgXform_c& view, const Picture& picture) {
    mgPoint_c up = mgPoint_c(0, 0, 1) * view, origin = mgPoint_c() * view;
    double ux = up.x - origin.x, uy = up.y - origin.y;
    if (std::hypot(ux, uy) < 1e-9) {
        up = mgPoint_c(0, 1, 0) * view;
        ux = up.x - origin.x, uy = up.y - origin.y;
    }
    const double len = std::hypot(ux, uy), c = uy / len, s = ux / len;  // turns (ux, uy) onto +y
    std::vector<double> xy;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const auto& line : picture.lines)
        for (const mgPoint_c& p : {line.first.p1, line.first.p2}) {
            const mgPoint_c q = p * view;
            const double x = c * q.x - s * q.y, y = -(s * q.x + c * q.y);  // page y runs down
            xy.push_back(x), xy.push_back(y);
            lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
            hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
        }
    FILE* svg = std::fopen(file.c_str(), "w");
    if (!svg) {
        std::printf("    could not write %s\n", file.c_str());
        return;
    }
    const double margin = 0.02 * std::max(hi[0] - lo[0], hi[1] - lo[1]) + 1;
    std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%g %g %g %g\">\n", lo[0] - margin,
                 lo[1] - margin, hi[0] - lo[0] + 2 * margin, hi[1] - lo[1] + 2 * margin);
    for (size_t i = 0; i < picture.lines.size(); ++i)
        std::fprintf(svg, "<line x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\" style=\"%s;stroke-width:0.3\"/>\n",
                     xy[4 * i], xy[4 * i + 1], xy[4 * i + 2], xy[4 * i + 3], kStyle[picture.lines[i].second]);
    std::fprintf(svg, "</svg>\n");
    std::fclose(svg);
}

void report(const std::string& file, const Picture& p) {
    std::printf("  %-22s edge pieces %4d visible %4d hidden, silhouettes %3d visible %3d hidden\n", file.c_str(),
                p.pieces[VisibleEdge], p.pieces[HiddenEdge], p.pieces[VisibleSilhouette], p.pieces[HiddenSilhouette]);
}

void drawViews(const char* name, gcBody_w* body) {
    for (const View& v : kViews) {
        mgXform_c view = viewAlong(v.towardEye);
        gcBucket_c bucket;
        body->generateHiddenLines(&bucket, &view, nullptr, nullptr, nullptr);
        Picture picture;
        collect(bucket, picture);
        const std::string file = std::string(name) + "-" + v.name + ".svg";
        writeSvg(file, view, picture);
        report(file, picture);
    }
}

// Two 10 x 10 x 10 blocks, the second placed 8 along -x and 8 along y, away from the
// isometric eye and off to its side, so that the first hides part of the second.
void drawAssembly() {
    gcBody_w* first = demo::boxFromTo(-5, -5, -5, 5, 5, 5);
    gcBody_w* second = demo::boxFromTo(-5, -5, -5, 5, 5, 5);
    if (!first || !second) {
        std::printf("  could not make the blocks\n");
        return;
    }
    mgXform_c here, there = mg_TranslateXform(mgVector_c(-8, 8, 0));
    CPtrArray bodies, placements, none;
    bodies.Add(first);
    bodies.Add(second);
    placements.Add(&here);
    placements.Add(&there);
    mgXform_c view = viewAlong(kViews[2].towardEye);
    gcBucket_c bucket;
    gcAssembly_w::CreateAssemblyHiddenLines(bodies, placements, none, none, &bucket, &view, 40.0, nullptr);
    Picture picture;
    collect(bucket, picture);
    writeSvg("assembly-iso.svg", view, picture);
    report("assembly-iso.svg", picture);
    first->destroy(0);
    second->destroy(0);
}

void tessellate(gcBody_w* part) {
    if (!part->tessellate(25, nullptr, nullptr, 0.0, 0, 0)) {
        std::printf("  tessellation failed\n");
        return;
    }
    int i = 0;
    for (gcFace_w* face = part->getFirstFace(); face; face = face->getNextInBody(), ++i) {
        const gcFacetContainer_c* c = face->getFacetContainer(part);
        gcSurface_w* s = face->getSurface();
        std::printf("  face %d (%s): %d facets\n", i, s ? gcEnt_w::nameOfType(s->identity()).toUtf8().c_str() : "?",
                    c ? c->numFacets : 0);
    }
    std::printf("  total: %d facets\n", part->GetNumTessTriangles(25));
    part->deleteTessellation();
}

} // namespace

ZEP_DEMO_SECTION(50, "Drawing") {
    const bool started = gc_IsEngineStarted();
    if (!started) gc_StartEngine(0, 0, 0);
    gcBody_w* plate = demo::holePlate(50);
    gcBody_w* part = demo::blockWithHole();
    if (!plate || !part) {
        std::printf("  could not make the bodies\n");
    } else {
        std::printf("  hidden lines, one picture a view:\n");
        drawViews("plate", plate);
        drawViews("block", part);
        drawAssembly();
        tessellate(part);
    }
    if (plate) plate->destroy(0);
    if (part) part->destroy(0);
    if (!started) gc_StopEngine();
}
