// Unknitted-edge hints and their table file.
#include "brep/gcUnknitHints.h"
#include "brep/gcEdge.h"
#include "brep/gcVertex.h"
#include "kernel/gcEnt.h"
#include "mathgeom/mgPoint.h"

#include <cmath>

namespace {
// This score is lower than kFarAway, so closest can still return an edge without vertices when no
// other candidate scores less.
constexpr double kNoVertex = 1e6;
constexpr double kFarAway = 1e9;
constexpr const char* kTableFile = "unknitted.txt";

// The edge's start and end points: a missing vertex is stood for by the other one; false when
// the edge has none.
bool endPoints(gcEdge_w* edge, mgPoint_c& start, mgPoint_c& end) {
    if (edge == nullptr) return false;
    gcVertex_w* s = edge->startVertex();
    gcVertex_w* e = edge->endVertex();
    if (s == nullptr && e == nullptr) return false;
    start = (s ? s : e)->point();
    end = (e ? e : s)->point();
    return true;
}
}  // namespace

edgehint::edgehint() : xs(0.0), ys(0.0), zs(0.0), xe(0.0), ye(0.0), ze(0.0), edge(0) {}

// Resetting first clears what an earlier call stored, so an edge without vertices ends with zeros
// and not with old coordinates.
void edgehint::set(gcEdge_w* e) {
    *this = edgehint();
    mgPoint_c s, t;
    if (endPoints(e, s, t)) {
        xs = s.x, ys = s.y, zs = s.z;
        xe = t.x, ye = t.y, ze = t.z;
    }
    edge = gc_tagOf(e);
}

// Compares both pairings of the ends, because a matching edge may run the other way. For a hint
// from (0, 0, 0) to (1, 0, 0) and an edge from (1, 0, 0) to (0, 0, 0), forward is 2 and backward
// is 0, so the result is 0.
double edgehint::diff(gcEdge_w* e) {
    mgPoint_c s, t;
    if (!endPoints(e, s, t)) return kNoVertex;
    const double forward = std::fabs(xs - s.x) + std::fabs(ys - s.y) + std::fabs(zs - s.z) + std::fabs(xe - t.x) +
                           std::fabs(ye - t.y) + std::fabs(ze - t.z);
    const double backward = revdiff(e);
    return forward < backward ? forward : backward;
}

double edgehint::revdiff(gcEdge_w* e) {
    mgPoint_c s, t;
    if (!endPoints(e, s, t)) return kNoVertex;
    return std::fabs(xs - t.x) + std::fabs(ys - t.y) + std::fabs(zs - t.z) + std::fabs(xe - s.x) +
           std::fabs(ye - s.y) + std::fabs(ze - s.z);
}

gcEdge_w* edgehint::closest(int n, gcEdge_w** edges) {
    gcEdge_w* best = nullptr;
    double bestDistance = kFarAway;
    for (int i = 0; edges && i < n; ++i) {
        const double d = diff(edges[i]);
        if (d < bestDistance) best = edges[i], bestDistance = d;
    }
    return best;
}

void edgehint::write(FILE* file) {
    if (file == nullptr) return;
    std::fprintf(file, " %12.8lf %12.8lf %12.8lf %12.8lf %12.8lf %12.8lf %d \n", xs, ys, zs, xe, ye, ze, edge);
}

void edgehint::read(FILE* file) {
    if (file == nullptr) return;
    // Each field is kept until its value has been scanned.
    double v[6] = {xs, ys, zs, xe, ye, ze};
    int tag = edge;
    // fscanf returns the number of converted fields, or a negative EOF, which changes nothing. A
    // line that breaks off after four numbers replaces xs, ys, zs and xe and leaves the rest.
    const int got = std::fscanf(file, " %lf %lf %lf %lf %lf %lf %d \n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tag);
    double* fields[6] = {&xs, &ys, &zs, &xe, &ye, &ze};
    for (int i = 0; i < 6 && i < got; ++i) *fields[i] = v[i];
    if (got >= 7) edge = tag;
}

unKnitEdges_c::unKnitEdges_c() : count(0) {}

void unKnitEdges_c::add(gcEdge_w* e) {
    if (count >= capacity) return;
    hints[count++].set(e);
}

void unKnitEdges_c::write() {
    // Opening for writing empties an existing table, so the file holds only the current hints
    // afterwards.
    FILE* file = std::fopen(kTableFile, "w");
    if (file == nullptr) return;
    std::fprintf(file, "NumEdge=%ld\n", long(count));
    for (int i = 0; i < count; ++i) hints[i].write(file);
    std::fclose(file);
}

void unKnitEdges_c::read() {
    FILE* file = std::fopen(kTableFile, "r");
    if (file == nullptr) return;
    long announced = 0;
    // Without a readable count line the table in memory stays as it was.
    if (std::fscanf(file, "NumEdge=%ld\n", &announced) == 1) {
        // The limits are applied while the value is still a long and keep the loop inside hints:
        // 1500 becomes 1000, and -3 becomes 0.
        if (announced < 0) announced = 0;
        if (announced > capacity) announced = capacity;
        count = int(announced);
        // If the file has fewer lines than announced, the remaining hints keep their earlier
        // contents but are still counted.
        for (int i = 0; i < count; ++i) hints[i].read(file);
    }
    std::fclose(file);
}
