// The guide check and the guide refit of lofts.
#include "modelling/gcGuideCheck.h"
#include "modelling/gcWireXWire.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"


#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kKnotRelTol = 0.05;
constexpr int kCornerInserts = 4;
constexpr double kCornerStep = 0.05;
// A guide meets a section when it passes within the reach of the guide/section meeting (the
// nearest approach the wire intersection record accepts) plus the joiner's fit (tolerance x 1e-5).
constexpr double kMeetingReach = 1e-4;
constexpr double kFitPerTolerance = 1e-5;
constexpr int kSamplesPerGuide = 50;
constexpr double kNearCommonPoint = 0.01;  // of the guide's length

// The guide wire (wire 1) of a guide/section record.
gcWire_w* guideWireOf(gcWireXWire_w* record) {
    gcWire_w* guide = nullptr;
    if (record != nullptr) record->getWires(&guide, nullptr);
    return guide;
}

int edgeCountOf(gcWire_w* wire) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    if (wire != nullptr) wire->getEdges(&n, &edges);
    gc_MemoryFree(edges);
    return n;
}

// The curve's parameter of the point and the point's distance from the curve there.
bool project(gcCurve_w* curve, const mgPoint_c& point, double* t, double* distance) {
    double u = 0.0;
    mgPoint_c on;
    if (!curve->getPtParam(point, &u) || !curve->getParamPnt(u, &on, nullptr, nullptr, nullptr)) return false;
    if (t != nullptr) *t = u;
    if (distance != nullptr) *distance = (on - point).len();
    return true;
}

bool passesThrough(gcCurve_w* curve, const mgPoint_c& point, double tol) {
    double d = 0.0;
    return project(curve, point, nullptr, &d) && d <= tol;
}

// Replaces *curve by a rebuild of it (the old one destroyed); false when the rebuild failed.
bool replaceBy(gcCurve_w** curve, gcCurve_w* rebuilt) {
    if (rebuilt == nullptr) return false;
    if (rebuilt != *curve) (*curve)->destroy();
    *curve = rebuilt;
    return true;
}

// A refinement that fails, or whose curve strays from a point the guide must pass through,
// leaves the curve as it was.
void refineBy(gcCurve_w** curve, gcCurve_w* rebuilt, const std::vector<mgPoint_c>& fixed, double tol) {
    if (rebuilt == nullptr || rebuilt == *curve) return;
    for (const mgPoint_c& p : fixed)
        if (!passesThrough(rebuilt, p, tol)) {
            rebuilt->destroy();
            return;
        }
    replaceBy(curve, rebuilt);
}

// A knot at each crossing the curve holds no knot at (again after rebuilds that smoothed some).
void insertCrossingKnots(gcCurve_w* curve, int crossingCount, const mgPoint_c* crossings) {
    for (int k = 0; k < crossingCount && crossings != nullptr; ++k) {
        double t = 0.0, relTol = kKnotRelTol;
        if (project(curve, crossings[k], &t, nullptr)) static_cast<gcBcurve_w*>(curve)->insertKnot(t, &relTol);
    }
}

// A closed guide made to run from its start towards the middle point: reversed when the
// middle's projection lies in the latter half of the turn from the start.
void orientClosedTowards(gcCurve_w* curve, const mgPoint_c& start, const mgPoint_c& middle) {
    double range[2] = {0.0, 0.0}, ts = 0.0, tm = 0.0;
    curve->getEndParams(range, nullptr);
    const double period = range[1] - range[0];
    const mgPoint_c half = start + 0.5 * (middle - start);
    if (period <= 0.0 || !project(curve, start, &ts, nullptr) || !project(curve, half, &tm, nullptr)) return;
    double ahead = std::fmod(tm - ts, period);
    if (ahead < 0.0) ahead += period;
    if (ahead > 0.5 * period) curve->reverse();
}

// The points a guide must pass through: its start, end and, unless endsOnly, its crossings.
std::vector<mgPoint_c> fixedPointsOf(int i, int crossingCount, mgPoint_c* starts, mgPoint_c* ends,
                                     mgPoint_c** crossings, bool endsOnly = false) {
    std::vector<mgPoint_c> out;
    if (starts != nullptr) out.push_back(starts[i]);
    if (ends != nullptr) out.push_back(ends[i]);
    if (!endsOnly && crossings != nullptr && crossings[i] != nullptr)
        for (int k = 0; k < crossingCount; ++k) out.push_back(crossings[i][k]);
    return out;
}

// True when the two guide curves come within tol of each other away from the points they share
// (a point section that both guides run into).
bool guidesMeet(gcCurve_w* a, gcCurve_w* b, const std::vector<mgPoint_c>& shared, double tol) {
    for (auto [from, to] : {std::pair<gcCurve_w*, gcCurve_w*>{a, b}, {b, a}}) {
        double range[2] = {0.0, 0.0};
        from->getEndParams(range, nullptr);
        const double away = kNearCommonPoint * from->getLength(nullptr);
        for (int k = 0; k <= kSamplesPerGuide; ++k) {
            mgPoint_c p;
            if (!from->getParamPnt(range[0] + (range[1] - range[0]) * k / kSamplesPerGuide, &p, nullptr, nullptr,
                                   nullptr))
                continue;
            bool nearShared = false;
            for (const mgPoint_c& s : shared) nearShared |= (p - s).len() <= std::max(away, tol);
            double d = 0.0;
            if (!nearShared && project(to, p, nullptr, &d) && d <= tol) return true;
        }
    }
    return false;
}
}  // namespace

int gc_checkGuideWireEdgeCounts(int guideCount, gcWire_w** guides, int* maxEdges) {
    int most = 0, first = -1;
    bool corner = false, sameCounts = true;
    for (int i = 0; i < guideCount && guides != nullptr; ++i) {
        gcWire_w* guide = guides[i];
        const int n = edgeCountOf(guide);
        most = std::max(most, n);
        if (first < 0)
            first = n;
        else if (n != first)
            sameCounts = false;
        if (guide != nullptr && n > 0 && !guide->isTangent(nullptr)) corner = true;
    }
    if (maxEdges != nullptr) *maxEdges = most;
    return corner || sameCounts ? 1 : 0;
}

int gc_checkGuideEdgeCounts(int guideCount, int sectionIndex, gcWireXWire_w*** records, int* maxEdges) {
    std::vector<gcWire_w*> guides(static_cast<size_t>(std::max(0, guideCount)), nullptr);
    for (int i = 0; i < guideCount && records != nullptr; ++i)
        if (records[i] != nullptr) guides[static_cast<size_t>(i)] = guideWireOf(records[i][sectionIndex]);
    return gc_checkGuideWireEdgeCounts(guideCount, guides.data(), maxEdges);
}

void gc_refitGuideCurves(utStatus_c* status, int crossingCount, int guideCount, gcWire_w** guides, mgPoint_c* starts,
                         mgPoint_c* ends, mgPoint_c* middles, int fitOption, double tolerance, int option2,
                         int option3, int option4, mgPoint_c** crossings, gcCurve_w*** curvesOut) {
    if (curvesOut != nullptr) *curvesOut = nullptr;
    if (guideCount <= 0 || guides == nullptr || starts == nullptr || curvesOut == nullptr) return;
    const double miss = kMeetingReach + std::fabs(tolerance) * kFitPerTolerance;
    std::vector<gcCurve_w*> curves(static_cast<size_t>(guideCount), nullptr);
    int hintCount = 0;
    double* hint = nullptr;
    auto fail = [&](int i) {
        for (gcCurve_w* c : curves)
            if (c != nullptr) c->destroy();
        delete[] hint;
        if (status != nullptr)
            *status = utStatus_c(suString::formatString1(gcMsgGuideNotFitted, i + 1), utSeverityWarning);
    };
    const bool closed = guides[0] != nullptr && guides[0]->isClosed();

    for (int i = 0; i < guideCount; ++i) {
        gcWire_w* guide = guides[i];
        gcCurve_w*& curve = curves[static_cast<size_t>(i)];
        if (guide == nullptr) return fail(i);
        if (closed) {
            curve = guide->makeClosedBsplineCurve(starts[i], tolerance, option2, 1, option3, fitOption, 0);
            if (curve != nullptr && middles != nullptr) orientClosedTowards(curve, starts[i], middles[i]);
        } else {
            // The previous guide's knots go in as the joiner's hint; what it writes back is dropped.
            int count = hintCount;
            double* knots = hint;
            curve = guide->makeBsplineCurve(tolerance, option2, 1, option3, fitOption, option4, 0, nullptr, &count,
                                            &knots);
            if (knots != hint) delete[] knots;
        }
        if (curve == nullptr) return fail(i);
        const std::vector<mgPoint_c> fixed = fixedPointsOf(i, crossingCount, starts, ends, crossings);
        for (const mgPoint_c& p : fixed)
            if (!passesThrough(curve, p, miss)) return fail(i);

        if (!closed && ends != nullptr && starts[i] != ends[i]) {
            mgPoint_c* side = nullptr;
            if (middles != nullptr) {
                double t = 0.0;
                if (project(curve, middles[i], &t, nullptr)) curve->getParamPnt(t, &middles[i], nullptr, nullptr, nullptr);
                side = &middles[i];
            }
            if (!replaceBy(&curve, curve->makeTrimmedBsplineCurve(starts[i], ends[i], side))) return fail(i);
        }
        const mgPoint_c* crossingsOfGuide = crossings != nullptr ? crossings[i] : nullptr;
        insertCrossingKnots(curve, crossingCount, crossingsOfGuide);
        const bool smooth = guide->isTangent(nullptr) != 0;
        gcBcurve_w* bcurve = static_cast<gcBcurve_w*>(curve);
        refineBy(&curve, bcurve->processC0Knots(smooth ? 0 : 1, kCornerInserts, kCornerStep, 1), fixed, miss);
        static_cast<gcBcurve_w*>(curve)->refineLongSpans();
        if (smooth) refineBy(&curve, static_cast<gcBcurve_w*>(curve)->refitAtMultipleKnots(), fixed, miss);
        // Corner smoothing takes every knot of a polyline's curve for a corner.
        insertCrossingKnots(curve, crossingCount, crossingsOfGuide);
        if (i > 0) {
            gcCurve_w* pair[2] = {curves[static_cast<size_t>(i - 1)], curve};
            if (gc_makeBcurvesCompatible(2, pair, 0)) {
                curves[static_cast<size_t>(i - 1)] = pair[0];
                curve = pair[1];
            }
        }
        delete[] hint;
        hint = nullptr;
        hintCount = static_cast<gcBcurve_w*>(curve)->getKnots(&hint, nullptr);
    }

    // Guides that run into each other would twist the loft; they may share an end (a loft to a
    // point).
    for (int i = 1; i < guideCount; ++i)
        for (int j = 0; j < i; ++j) {
            std::vector<mgPoint_c> shared;
            for (const mgPoint_c& p : fixedPointsOf(i, crossingCount, starts, ends, crossings, true))
                for (const mgPoint_c& q : fixedPointsOf(j, crossingCount, starts, ends, crossings, true))
                    if ((p - q).len() <= miss) shared.push_back(p);
            if (guidesMeet(curves[static_cast<size_t>(i)], curves[static_cast<size_t>(j)], shared, miss))
                return fail(i);
        }

    delete[] hint;
    gc_orientSectionCurves(guideCount, curves.data(), starts);
    gcCurve_w** out = new gcCurve_w*[static_cast<size_t>(guideCount)];
    std::copy(curves.begin(), curves.end(), out);
    *curvesOut = out;
    if (status != nullptr) *status = utStatus_c();
}
