// Joining chains of curves into one B-curve, with the retry ladder for chains the kernel refuses
// as given and the reparametrisation into equal sections.
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcCurveChain.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Compared with the summed coordinate differences along the control polygon, not with the arc
// length of the curve.
constexpr double kCollapsedPolygon = 1e-5;
constexpr double kJoinGap = 0.1;
// Widens each section on both sides when knots are remapped, so a knot on a boundary is caught
// despite rounding.
constexpr double kSectionKnotTol = 1e-6;

// Puts replacement into slot, destroying the curve it replaces (nothing when they are one).
void replace(gcCurve_w*& slot, gcCurve_w* replacement) {
    // A null replacement keeps the old curve in its slot. The identity test matters because
    // members here return this when there is nothing to change, and destroying that would leave a
    // dead pointer in the slot.
    if (!replacement || replacement == slot) return;
    slot->destroy();
    slot = replacement;
}

struct JoinResult {
    int fault = 1;
    gcCurve_w* curve = nullptr;
    int nParams = 0;
    // Released with PK_MEMORY_free through freeKernelArray, not with delete[].
    double* params = nullptr;  // kernel block
};

JoinResult join(int count, gcCurve_w** curves, int option1, int option2) {
    std::vector<PK_ENTITY_t> tags(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) tags[size_t(i)] = curves[i]->tag();
    PK_BCURVE_join_o_t options{1, option1, option2, kJoinGap};
    JoinResult r;
    PK_ENTITY_t joined = 0;
    r.fault = gc_kernelCall(
        [&] { return PK_BCURVE_join(count, tags.data(), &options, &joined, &r.nParams, &r.params); });
    if (r.fault == 0) r.curve = gc_wrap<gcCurve_w>(joined);
    return r;
}

// Clears the caller's pointer, so a second call on the same block does nothing.
void freeKernelArray(double*& block) {
    if (block) gc_kernelCall([&] { return PK_MEMORY_free(block); });
    block = nullptr;
}

// Hands the kernel's join parameters to the caller as a new[] array (or frees them).
void handOutParams(JoinResult& r, double** knots) {
    if (knots) {
        *knots = nullptr;
        if (r.params && r.nParams > 0) {
            *knots = new double[size_t(r.nParams)];
            std::copy(r.params, r.params + r.nParams, *knots);
        }
    }
    freeKernelArray(r.params);
}

mgPoint_c pointAt(gcCurve_w* c, double t) {
    mgPoint_c p;
    c->getParamPnt(t, &p, nullptr, nullptr, nullptr);
    return p;
}
} // namespace

// Builds an order 2 curve from the first to the last control point when the polygon has almost no
// length. This curve is not destroyed; the caller swaps the two. Data of dimension 4 is left alone
// because the loop below steps through three reals per point.
gcCurve_w* gcBcurve_w::makeLineIfCollapsed() {
    gcBcurveData_c d;
    if (!gc_readBcurve(tag(), &d)) return this;
    if (d.dim == 4 || d.periodic()) return this;
    double length = 0.0;
    // The sum of |dx| + |dy| + |dz| is never less than the polygon length: a step of (3e-6, 4e-6,
    // 0) counts 7e-6 although it is 5e-6 long.
    for (int i = 1; i < d.nCtrl; ++i)
        for (int c = 0; c < 3; ++c)
            length += std::fabs(d.ctrl[size_t(i * 3 + c)] - d.ctrl[size_t((i - 1) * 3 + c)]);
    if (length >= kCollapsedPolygon) return this;
    gcBcurveData_c line;
    line.dim = 3;
    line.order = 2;
    line.nCtrl = 2;
    line.ctrl.assign(d.ctrl.begin(), d.ctrl.begin() + 3);
    line.ctrl.insert(line.ctrl.end(), d.ctrl.end() - 3, d.ctrl.end());
    line.knots = {0, 0, 1, 1};
    gcBcurve_w* made = gc_makeBcurve(line);
    return made ? made : this;
}

// Turns curves in the caller's array until each starts at its joint with the one before; a turned
// curve replaces the original, which is destroyed.
void gc_reverseCurvesToMeet(int count, gcCurve_w** curves) {
    if (!curves) return;
    for (int i = 1; i < count; ++i) {
        mgPoint_c prevStart, prevEnd, start, end;
        curves[i - 1]->getEndPts(&prevStart, &prevEnd);
        curves[i]->getEndPts(&start, &end);
        const bool startMeets = start == prevStart || start == prevEnd;
        const mgPoint_c joint = startMeets ? start : end;
        // Only the first curve may still turn here, since turning a later one would undo the joint
        // already made. With curve 0 from A to B and curve 1 from C to A, the joint is A, so both
        // turn: B to A, then A to C.
        if (i == 1 && joint == prevStart) replace(curves[0], curves[0]->makeReverseCopy());
        if (!startMeets) replace(curves[i], curves[i]->makeReverseCopy());
    }
}

// The pieces are converted, and if needed turned or reordered, in the caller's array, and they
// stay that way even when the join fails. A single curve is returned as it is, so the result can
// be curves[0] itself.
gcCurve_w* gc_joinCurvesToBcurve(int count, gcCurve_w** curves, int joinOption1, int joinOption2,
                                 int uniformSections, int minSections, int* nKnots, double** knots) {
    if (!curves || count < 1) return nullptr;
    for (int i = 0; i < count; ++i)
        if (!curves[i]) return nullptr;
    if (count == 1) return curves[0];

    for (int i = 0; i < count; ++i) {
        // The casts to gcBcurve_w below need every piece to be a spline curve first.
        if (curves[i]->curveType(0) != gcCurve_w::splineCurveType()) {
            gcCurve_w* b = curves[i]->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
            if (!b) return nullptr;
            replace(curves[i], b);
        }
        replace(curves[i], reinterpret_cast<gcBcurve_w*>(curves[i])->reparametrizeToUnit());
    }
    // The number of equal sections is never below the number of pieces: 3 curves with minSections
    // 5 give 5, so two spans are halved later.
    const int m = std::max(count, minSections);
    for (int i = 0; i < count; ++i)
        replace(curves[i], reinterpret_cast<gcBcurve_w*>(curves[i])->makeLineIfCollapsed());

    JoinResult r = join(count, curves, joinOption1, joinOption2);
    if (r.fault != 0 || !r.curve) {
        freeKernelArray(r.params);
        gc_reverseCurvesToMeet(count, curves);
        r = join(count, curves, joinOption1, joinOption2);
    }
    if (r.fault != 0) {
        freeKernelArray(r.params);
        // Chained on a copy: curves that do not make one chain stay in the caller's hands.
        std::vector<gcCurve_w*> chained(curves, curves + count);
        if (chainCurves(count, chained.data(), nullptr) < count) return nullptr;
        std::copy(chained.begin(), chained.end(), curves);
        gc_reverseCurvesToMeet(count, curves);
        r = join(count, curves, joinOption1, joinOption2);
    }
    if (!uniformSections || r.fault != 0 || !r.curve) {
        handOutParams(r, knots);
        return r.fault == 0 ? r.curve : nullptr;
    }

    // Equal sections: the pieces' start points, then more by halving the largest knot spans.
    auto* joined = reinterpret_cast<gcBcurve_w*>(r.curve);
    // These parameters describe the knots before the remapping, so they are not handed out on this
    // path.
    freeKernelArray(r.params);
    std::vector<mgPoint_c> sections;
    for (int i = 0; i < count; ++i) {
        mgPoint_c s, e;
        curves[i]->getEndPts(&s, &e);
        sections.push_back(s);
    }
    gcBcurveData_c d;
    if (!gc_readBcurve(joined->tag(), &d)) return nullptr;
    // A working copy kept in step with insertKnot by hand, as the curve is not read again until
    // all insertions are done.
    std::vector<double> k = d.knots;
    for (int added = count; added < m; ++added) {
        size_t widest = 0;
        for (size_t i = 1; i + 1 < k.size(); ++i)
            if (k[i + 1] - k[i] > k[widest + 1] - k[widest]) widest = i;
        const double a = k[widest], mid = (k[widest] + k[widest + 1]) / 2;
        k.insert(k.begin() + long(widest) + 1, mid);
        joined->insertKnot(mid, nullptr);
        const mgPoint_c atStart = pointAt(joined, a);
        // The new section start goes right after the one at the left end of the halved span, which
        // keeps the list in curve order.
        size_t after = sections.size() - 1;
        for (size_t j = 0; j < sections.size(); ++j)
            if (sections[j] == atStart) {
                after = j;
                break;
            }
        sections.insert(sections.begin() + long(after) + 1, pointAt(joined, mid));
    }
    if (!gc_readBcurve(joined->tag(), &d)) return nullptr;

    double* values = nullptr;
    const int nv = gc_getDistinctKnots(int(k.size()), k.data(), &values, nullptr);
    std::vector<double> distinct(values, values + nv);
    delete[] values;
    std::vector<double> sectionKnot;
    for (const mgPoint_c& s : sections) {
        int found = -1;
        // Sections are matched by position, not by parameter, and the first distinct knot at the
        // point wins.
        for (int i = 0; i < nv && found < 0; ++i)
            if (pointAt(joined, distinct[size_t(i)]) == s) found = i;
        if (found < 0) return nullptr;
        sectionKnot.push_back(distinct[size_t(found)]);
    }
    std::vector<double> mapped = d.knots;
    for (int j = 0; j < m; ++j) {
        const double H = sectionKnot[size_t(j)];
        const double G = j + 1 < m ? sectionKnot[size_t(j + 1)] : k.back();
        // Section knots must rise strictly, or the division by G - H below would fail or reverse
        // the knots.
        if (!(G > H)) return nullptr;
        for (size_t i = 0; i < d.knots.size(); ++i) {
            // Read from d.knots, not from mapped, so no knot is mapped twice. With m = 4, j = 1, H
            // = 2 and G = 6, a knot at 3 becomes 0.25 + 1/16 = 0.3125 and one at 6 becomes 0.5,
            // the start of the next section.
            const double v = d.knots[i];
            if (v > H - kSectionKnotTol && v < G + kSectionKnotTol)
                mapped[i] = double(j) / m + (v - H) / ((G - H) * m);
        }
    }
    joined->destroy();
    d.knots = mapped;
    gcBcurve_w* rebuilt = gc_makeBcurve(d);
    if (!rebuilt) return nullptr;
    if (nKnots) *nKnots = int(mapped.size());
    if (knots) {
        *knots = new double[mapped.size()];
        std::copy(mapped.begin(), mapped.end(), *knots);
    }
    return rebuilt;
}
