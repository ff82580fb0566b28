// Drawing: a block with a hole in an isometric view with hidden lines, written as an SVG
// picture (visible lines solid, hidden dashed, silhouettes in their own colour), and its
// tessellation with the facet count of every face.
#include "demo/demoSection.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "edsps/ki.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcFacetContainer.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int makePart() {
    double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x = 40, y = 30, z = 10;
    double base[3] = {0, 0, -15}, radius = 5, height = 30;
    int block = 0, tool = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &block, &fail); });
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &tool, &fail); });
    int opts[1] = {15902}, data[1] = {0}, one = 1, results = 0, n = 0;
    gc_kernelCall([&] { BOPBYS(&block, &tool, &one, opts, data, &results, &n, &fail); });
    int ignored = 0;
    if (results) gc_kernelCall([&] { DELIST(&results, &ignored); });
    return fail == 0 ? block : 0;
}

struct Stroke {
    gcBucketLine_c line;
    const char* style;
};

} // namespace

ZEP_DEMO_SECTION(50, "Drawing") {
    const bool started = gc_IsEngineStarted();
    if (!started) gc_StartEngine(0, 0, 0);
    gcBody_w* part = gc_wrap<gcBody_w>(makePart());
    if (!part) {
        std::printf("  could not make the part\n");
        return;
    }
    const mgXform_c view = mg_PointVectorXform(mgPoint_c(), mgPoint_c(), mg_Normalise(mgVector_c(1, -1, 1)),
                                               mgUnitVector_c(0, 0, 1), 0);
    mgXform_c drawView = view;
    gcBucket_c bucket;
    part->generateHiddenLines(&bucket, &drawView, nullptr, nullptr, nullptr);

    std::vector<Stroke> strokes;
    for (const gcBucketLine_c& l : bucket.linesOf(gcCallWire)) strokes.push_back({l, "stroke:black"});
    for (const gcBucketLine_c& l : bucket.linesOf(gcCallTanV)) strokes.push_back({l, "stroke:black"});
    for (const gcBucketLine_c& l : bucket.linesOf(gcCallSilh)) strokes.push_back({l, "stroke:blue"});
    for (const gcBucketLine_c& l : bucket.linesOf(gcCallHidden))
        strokes.push_back({l, "stroke:gray;stroke-dasharray:2,1.5"});
    std::printf("  hidden lines: %zu visible, %zu hidden, %zu silhouette pieces\n",
                bucket.linesOf(gcCallWire).size(), bucket.linesOf(gcCallHidden).size(),
                bucket.linesOf(gcCallSilh).size());

    // Picture coordinates: the view's x and y, y pointing down.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    std::vector<mgPoint_c> projected;
    for (const Stroke& s : strokes)
        for (const mgPoint_c& p : {s.line.p1, s.line.p2}) {
            const mgPoint_c q = p * view;
            projected.push_back(q);
            lo[0] = std::min(lo[0], q.x), lo[1] = std::min(lo[1], -q.y);
            hi[0] = std::max(hi[0], q.x), hi[1] = std::max(hi[1], -q.y);
        }
    if (FILE* svg = std::fopen("drawing.svg", "w")) {
        std::fprintf(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%g %g %g %g\">\n", lo[0] - 2,
                     lo[1] - 2, hi[0] - lo[0] + 4, hi[1] - lo[1] + 4);
        for (size_t i = 0; i < strokes.size(); ++i) {
            const mgPoint_c& a = projected[2 * i];
            const mgPoint_c& b = projected[2 * i + 1];
            std::fprintf(svg, "<line x1=\"%.4f\" y1=\"%.4f\" x2=\"%.4f\" y2=\"%.4f\" style=\"%s;stroke-width:0.3\"/>\n",
                         a.x, -a.y, b.x, -b.y, strokes[i].style);
        }
        std::fprintf(svg, "</svg>\n");
        std::fclose(svg);
        std::printf("  wrote drawing.svg (%zu lines)\n", strokes.size());
    }

    if (part->tessellate(25, nullptr, nullptr, 0.0, 0, 0)) {
        int i = 0;
        for (gcFace_w* face = part->getFirstFace(); face; face = face->getNextInBody(), ++i) {
            const gcFacetContainer_c* c = face->getFacetContainer(part);
            gcSurface_w* s = face->getSurface();
            std::printf("  face %d (%s): %d facets\n", i, s ? gcEnt_w::nameOfType(s->identity()).toUtf8().c_str() : "?",
                        c ? c->numFacets : 0);
        }
        std::printf("  total: %d facets\n", part->GetNumTessTriangles(25));
        part->deleteTessellation();
    } else {
        std::printf("  tessellation failed\n");
    }
    part->destroy();
    if (!started) gc_StopEngine();
}
