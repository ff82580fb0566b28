// Where a line in a face's plane enters and leaves the face, for the overlap test of the
// face-proximity queries.
#include "sheetmetal/gcFaceProximityInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPlane.h"
#include "mathgeom/mgPoint.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace smCut {

// Cuts the line at its breaks, tests the middle of each stretch against the face and picks from
// the entries and exits found. Positions are signed distances from p0 along d. With p1 at 10 and
// the face covering 2 to 5 and 8 to 12, the entries are 2 and 8 and the exits 5 and 12; the result
// is 2 and 12.
int nearestExitsOnFace(const mgPoint_c& p0, const mgPoint_c& p1, const gcFace_w* face, mgPoint_c* startExit,
                       mgPoint_c* endExit) {
    // Equal points give no direction for the line, and the cast to a plane below needs a planar
    // face.
    if (face == nullptr || !face->isPlanar() || face->getSurface() == nullptr || p0 == p1) return 0;
    const mgPlane_c plane = static_cast<gcPlane_w*>(face->getSurface())->getPlane();
    if (!plane.isPointOn(p0, -1.0) || !plane.isPointOn(p1, -1.0)) return 0;
    mgBBox_c faceBox;
    if (!face->getBBox(&faceBox) || !faceBox.isSet()) return 0;
    // The line is taken across the whole box of the face and the two points.
    const mgPoint_c lo = faceBox.low(), hi = faceBox.high();
    const mgPoint_c low(std::min({lo.x, p0.x, p1.x}) - 1e-6, std::min({lo.y, p0.y, p1.y}) - 1e-6,
                        std::min({lo.z, p0.z, p1.z}) - 1e-6);
    const mgPoint_c high(std::max({hi.x, p0.x, p1.x}) + 1e-6, std::max({hi.y, p0.y, p1.y}) + 1e-6,
                         std::max({hi.z, p0.z, p1.z}) + 1e-6);
    const mgUnitVector_c d(p1 - p0);
    double tMin = 0.0, tMax = 0.0;
    mgBBox_c(low, high).limitRay(p0, d, &tMin, &tMax);
    gcEdge_w* line = gcEdge_w::make(p0 + d * tMin, p0 + d * tMax);
    if (line == nullptr) return 0;
    // Breaks of the line: its crossings with the boundary and the face's vertices on it.
    std::vector<double> breaks;
    gcPointList_c points;
    line->inPlaneEdgeXface(const_cast<gcFace_w*>(face), &points, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < points.count(); ++i) {
        mgPoint_c q;
        points.getAt(i, &q);
        breaks.push_back((q - p0) % d);
    }
    line->destroy();
    int nv = 0;
    gcVertex_w** verts = nullptr;
    face->getVerts(&nv, &verts);
    gcArrayKeeper_c keeper(verts);
    for (int i = 0; i < nv && verts != nullptr; ++i) {
        const mgPoint_c q = verts[i]->point();
        const double t = (q - p0) % d;
        if ((q - (p0 + d * t)).len() < 1e-8) breaks.push_back(t);
    }
    std::sort(breaks.begin(), breaks.end());
    // The same crossing can come from both the edge query and a vertex. Breaks closer than 1e-9
    // become one, so no sliver stretch gets tested.
    breaks.erase(std::unique(breaks.begin(), breaks.end(), [](double a, double b) { return b - a < 1e-9; }),
                 breaks.end());
    if (breaks.empty()) return 0;
    // A stretch between two breaks lies in the face or outside it as a whole.
    std::vector<double> entries, exits;
    // The line counts as outside before its first break. Two neighbouring stretches that are both
    // inside make no entry or exit between them. A single break makes no stretch at all, so the
    // outputs fall back to p0 and p1 with result 1.
    bool wasIn = false;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const bool in = face->isPointOn(p0 + d * ((breaks[i] + breaks[i + 1]) / 2.0), 1e-8) != 0;
        if (in && !wasIn) entries.push_back(breaks[i]);
        if (!in && wasIn) exits.push_back(breaks[i]);
        wasIn = in;
    }
    // A face still being crossed at the last break is left there.
    if (wasIn) exits.push_back(breaks.back());
    const double tA = 0.0, tB = (p1 - p0) % d;
    double best = 1000.0, chosenStart = -1000.0;
    for (double t : entries) {
        // Entries ascend, so the first one at or beyond p1 ends the search.
        if (t > tB - 1e-8) break;
        if (std::fabs(tA - t) < best) best = std::fabs(tA - t), chosenStart = t;
    }
    if (startExit != nullptr) *startExit = chosenStart > -1000.0 ? p0 + d * chosenStart : p0;
    best = 1000.0;
    double chosenEnd = 1000.0;
    for (auto it = exits.rbegin(); it != exits.rend(); ++it) {
        // The exits are walked from the far end and must lie beyond the chosen entry, which keeps
        // the pair in order. Without an entry chosenStart is still -1000.
        if (*it < chosenStart + 1e-8) break;
        if (std::fabs(tB - *it) < best) best = std::fabs(tB - *it), chosenEnd = *it;
    }
    if (endExit != nullptr) *endExit = chosenEnd < 1000.0 ? p0 + d * chosenEnd : p1;
    return 1;
}

}  // namespace smCut
