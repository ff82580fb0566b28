// Trimming 2D lines to a face: each segment's crossings with the face from the kernel, the
// pieces that lie inside, and the parameters where the segments cross the face's edges.
#include "drawing/gcLineTrim.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcTopEnt.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "mfc/CUIntArray.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kSameParameter = 1e-8;

// Where the walk along the line stands.
enum State { Undecided = 1, Inside = 2, Outside = 3, OnBoundary = 4 };

void traceFailure(int ifail) {
    char text[96];
    std::snprintf(text, sizeof text, "Method:\tgcFace_w::contourEwireTrim2DLines(). INCUFA failed: %d\n", ifail);
    // Widens each character to 16 bits, including the terminating zero.
    std::vector<unsigned short> wide(text, text + std::string(text).size() + 1);
    gc_traceMethod(wide.data());
}

// Inserts t into the ascending list unless a value within 1e-8 is there; a t beyond the last
// value (off the edge's range) is not inserted.
void insertParameter(std::vector<double>& list, double t) {
    // Finds the first value not clearly below t. In {0, 1}, 0.4 goes before the 1, 1.000000001
    // counts as the 1 already there, and 1.5 finds no place. An empty list stays empty.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] > t - kSameParameter) {
            if (list[i] > t + kSameParameter) list.insert(list.begin() + long(i), t);
            return;
        }
}

// The slot of an edge's parameter list: its "EDGE_ID" less one; -1 outside the face's r slots.
int slotOf(gcEdge_w* edge, int slots) {
    const long id = static_cast<long>(edge->getId());
    return id >= 1 && id <= slots ? int(id - 1) : -1;
}

// Parallel arrays: index i gives one crossing's point, its kind and the tag of the entity met.
struct Intersections {
    std::vector<mgPoint_c> points;
    std::vector<int> kinds, entities;
};

// The crossings of the line from p to q with the face, bounded by p and q; false on a failure.
bool crossLine(int face, const mgPoint_c& p, const mgPoint_c& q, Intersections& out) {
    // A direction exists only if p and q differ; the caller skips segments of zero length.
    const mgVector_c d = mg_Normalise(q - p);
    const double dir[3] = {d.x(), d.y(), d.z()};
    int line = 0, ifail = 0;
    gc_kernelCall([&] { CRLICU(static_cast<const double*>(p), dir, &line, &ifail); });
    if (ifail != 0 || line == 0) {
        // This one fault is an expected outcome: the segment is given up without a trace message.
        if (ifail != edsps::FAULT_CROSSING_UNTRACED) traceFailure(ifail);
        return false;
    }
    gcPointList_c points;
    gcIntList_c kinds;
    int entities = 0, n = 0;
    gc_kernelCall([&] {
        INCUFA(&line, static_cast<const double*>(p), static_cast<const double*>(q), &face, points, nullptr,
               nullptr, kinds, &entities, &n, &ifail);
    });
    int ignored = 0;
    // The line is only a helper and is deleted even if INCUFA failed. The separate status variable
    // keeps INCUFA's ifail intact for the tests below.
    gc_kernelCall([&] { DELENT(&line, &ignored); });
    if (ifail == 0 && n > 0) {
        out.entities.assign(size_t(n), 0);
        // Kernel list positions count from 1.
        int pos = 1;
        gc_kernelCall([&] { GTTGLI(&entities, &pos, &n, out.entities.data(), &ifail); });
    }
    // The tags have been copied out by now, so the kernel's list is deleted on success and failure
    // alike.
    if (entities != 0) gc_kernelCall([&] { DELIST(&entities, &ignored); });
    if (ifail != 0) {
        if (ifail != edsps::FAULT_CROSSING_UNTRACED) traceFailure(ifail);
        return false;
    }
    for (int i = 0; i < n && i < points.count() && i < kinds.count(); ++i) {
        mgPoint_c at;
        points.getAt(i, &at);
        out.points.push_back(at);
        out.kinds.push_back(kinds.getAt(i));
    }
    // Keeps the three arrays equally long; a crossing without a tag gets 0, which topologyKind
    // answers with 0.
    out.entities.resize(out.points.size(), 0);
    return true;
}

// The topological class of the entity, such as edge or vertex; 0 for no entity, a failed query or
// anything that is not topology.
int topologyKind(int tag) {
    if (tag == 0) return 0;
    int maxn = 2, classes[2] = {0, 0}, count = 0, ifail = 0;
    gc_kernelCall([&] { ENENTY(&tag, &maxn, classes, &count, &ifail); });
    return ifail == 0 && count == 2 && classes[0] == gcEnt_w::topologyType() ? classes[1] : 0;
}

} // namespace

// Walks the crossings in order and returns the inside pieces as consecutive point pairs with z set
// to 0. From start (0,0), a leave at x 4, an enter at x 6 and a curve end off the boundary at x 10
// give the pieces 0 to 4 and 6 to 10.
std::vector<mgPoint_c> gc_trimLinePieces(const mgPoint_c& start, const std::vector<gcTrimCrossing_s>& crossings) {
    using namespace edsps;
    std::vector<mgPoint_c> out;
    const mgPoint_c s(start.x, start.y, 0.0);
    int state = Undecided;
    for (size_t i = 0; i < crossings.size(); ++i) {
        const gcTrimCrossing_s& c = crossings[i];
        const mgPoint_c at(c.at.x, c.at.y, 0.0);
        switch (c.kind) {
        case CROSS_ENTER:
        case CROSS_OFF_TO_IN: state = Inside, out.push_back(at); break;
        case CROSS_LEAVE:
            // Leaving with nothing decided yet means the line began inside, so its start opens the
            // piece.
            if (state == Undecided) out.push_back(s);
            state = Outside, out.push_back(at);
            break;
        case CROSS_ONTO_FROM_OUT: state = OnBoundary; break;
        case CROSS_OFF_TO_OUT: state = Outside; break;
        // Reaching the boundary from inside closes the piece. The stretch along the boundary is
        // not kept, and CROSS_OFF_TO_IN opens the next piece.
        case CROSS_ONTO_FROM_IN:
            if (state == Undecided) out.push_back(s);
            state = OnBoundary, out.push_back(at);
            break;
        // A touch from inside does not end a piece; it only shows that an undecided line has been
        // inside since its start.
        case CROSS_TOUCH_INSIDE:
            if (state == Undecided) out.push_back(s), state = Inside;
            break;
        case CROSS_TOUCH_OUTSIDE:
            if (state == Undecided) state = Outside;
            break;
        case CROSS_CURVE_END:
            // As first crossing this is the line's beginning: off the boundary it opens a piece,
            // on the boundary later crossings must decide.
            if (i == 0) {
                if (!c.onBoundary) out.push_back(at), state = Inside;
                else state = Undecided;
            } else {
                // An end off the boundary with nothing decided means the line was inside all
                // along, so the start is added before the end.
                if (!c.onBoundary && state == Undecided) out.push_back(s);
                if (!c.onBoundary || state == Inside) out.push_back(at);
                state = Outside;
            }
            break;
        default: break;
        }
    }
    // Drops an opening point that was never closed, so callers can rely on whole pairs.
    if (out.size() % 2 != 0) out.pop_back();
    return out;
}

// Adds one run length per segment (its number of kept pieces) and the end points of those pieces.
// The edge counts and parameters are both input and output: arrays filled by one call can be
// passed to the next, which adds further crossings to them.
void gcFace_w::contourEwireTrim2DLines(suDynamicArray<mgPoint_c>& segments, CUIntArray& runLengths,
                                       suDynamicArray<mgTessPoint2D_c>& points, CUIntArray& edgeCounts,
                                       suDynamicArray<double>& edgeParameters, mgBBox_c* box) {
    int face = tag();
    PK_ENTITY_t surface = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surface); }) == 0 && surface == 0) {
        int type = 0, fitted = 0, state = 0, ifail = 0;
        gc_kernelCall([&] { CRFASU(&face, &type, &fitted, &state, &ifail); });
    }
    int r = 0;
    gcEdge_w** edges = nullptr;
    getEdges(&r, &edges);
    gcArrayKeeper_c keeper(edges);
    if (edges == nullptr) r = 0;

    // Each slot's list, read from the counts and values given (as far as they reach) or
    // started from the edges' end parameters.
    std::vector<std::vector<double>> lists(static_cast<size_t>(r));
    // Values are stored slot after slot: counts {3, 2} with values {0, 0.5, 1, 0, 2} give slot 0
    // {0, 0.5, 1} and slot 1 {0, 2}.
    const bool given = edgeCounts.GetSize() > 0;
    if (given) {
        int next = 0;
        const int values = edgeParameters.getSize();
        for (int k = 0; k < r && k < edgeCounts.GetSize(); ++k)
            for (UINT j = 0; j < edgeCounts[k] && next < values; ++j) lists[size_t(k)].push_back(edgeParameters[next++]);
    } else {
        for (int i = 0; i < r; ++i) {
            const int k = slotOf(edges[i], r);
            if (k < 0) continue;
            int curve = 0, type = 0;
            double ends[6] = {}, t0 = 0.0, t1 = 0.0;
            edges[i]->param(&curve, &type, ends, ends + 3, &t0, &t1);
            // The end parameters seed the list, since insertParameter places a value only ahead of
            // an existing larger one.
            lists[size_t(k)].push_back(t0);
            lists[size_t(k)].push_back(t1);
        }
    }

    const int n = segments.getSize();
    for (int i = 0; i + 1 < n; i += 2) {
        // Added before any skip, so run lengths stay in step with the segments; a skipped segment
        // keeps 0.
        const INT_PTR entry = runLengths.Add(0);
        const mgPoint_c p = segments[i], q = segments[i + 1];
        if ((q - p).len() == 0.0) continue;
        Intersections found;
        if (!crossLine(face, p, q, found) || found.points.size() < 2) continue;
        std::vector<gcTrimCrossing_s> crossings;
        for (size_t j = 0; j < found.points.size(); ++j) {
            const int kind = topologyKind(found.entities[j]);
            const bool onEdge = kind == gcTopEnt_w::edgeType();
            crossings.push_back({found.kinds[j], found.points[j], onEdge || kind == gcTopEnt_w::vertexType()});
            // A range test on the kinds, so it depends on their numeric order. Crossings that run
            // onto or off the boundary add no edge parameter.
            const bool alongBoundary = found.kinds[j] >= edsps::CROSS_ONTO_FROM_OUT &&
                                       found.kinds[j] <= edsps::CROSS_ONTO_FROM_IN;
            if (!onEdge || alongBoundary) continue;
            gcEdge_w* edge = gc_wrap<gcEdge_w>(found.entities[j]);
            const int k = slotOf(edge, r);
            double t = 0.0;
            if (k >= 0 && edge->getPtParam(found.points[j], &t, 1)) insertParameter(lists[size_t(k)], t);
        }
        const std::vector<mgPoint_c> kept = gc_trimLinePieces(p, crossings);
        for (const mgPoint_c& x : kept) {
            points.Add(mgTessPoint2D_c(x.x, x.y, 0.0));
            if (box != nullptr) *box |= x;
        }
        runLengths[entry] = UINT(kept.size() / 2);
    }

    // All old values were copied into the lists above, so the array can be emptied and rewritten
    // in slot order.
    edgeParameters.free();
    for (int k = 0; k < r; ++k) {
        const UINT count = UINT(lists[size_t(k)].size());
        // Counts that were passed in are overwritten in place, so repeated calls do not append a
        // second set.
        if (!given) edgeCounts.Add(count);
        else if (k < edgeCounts.GetSize()) edgeCounts[k] = count;
        else edgeCounts.Add(count);
        for (double v : lists[size_t(k)]) edgeParameters.Add(v);
    }
}
