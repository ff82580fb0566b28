/*
 * Passes the gathered tokens and values to the kernel's loft routine as two parallel arrays of
 * equal length, and splits long knot spans of the sections beforehand.
 */
#include "geometry/gcLoftOptions.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"

gcLoftOptions_c::~gcLoftOptions_c() {
    for (int tag : owned_) {
        int t = tag, ifail = 0;
        gc_kernelCall([&] { DELENT(&t, &ifail); });
    }
}

gcSurface_w* gcLoftOptions_c::loft(const std::vector<gcCurve_w*>& sections) const {
    std::vector<int> tags;
    for (gcCurve_w* c : sections) tags.push_back(c->tag());
    int n = int(tags.size()), no = count(), surface = 0, ifail = 0;
    gc_kernelCall([&] { CRLFPS(&n, tags.data(), &no, tokens_.data(), values_.data(), &surface, &ifail); });
    return ifail == 0 ? gc_wrap<gcSurface_w>(surface) : nullptr;
}

void gc_refineSectionsForFaces(std::vector<gcCurve_w*>& sections) {
    double* knots = nullptr;
    const int m = static_cast<gcBcurve_w*>(sections[0])->getDistinctKnots(&knots, nullptr, nullptr);
    // The parameters come from the first section alone and go into every section, so all of them
    // gain the same knots.
    std::vector<double> inserts;
    for (int i = 0; i + 1 < m; ++i) {
        const double span = knots[i + 1] - knots[i];
        // Truncation sets the piece count: a span of 0.5 gives 5 pieces and 4 new knots, while one
        // below 0.2 stays whole.
        const int n = int(10.0 * span);
        for (int k = 1; n > 1 && k < n; ++k) inserts.push_back(knots[i] + k * span / n);
    }
    delete[] knots;
    for (gcCurve_w* s : sections)
        for (double t : inserts) static_cast<gcBcurve_w*>(s)->insertKnot(t, nullptr);
}
