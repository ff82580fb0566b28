// B-surfaces from grids of bicubic polynomial patches: each patch converted by the kernel and read
// back as 4 x 4 control points, the patches stitched C0 into one cubic net, which is snapped to
// poles, made periodic where it closes and handed to CRBSPS.
#include "geometry/gcBsurface.h"
#include "geometry/gcBsurfaceInternal.h"
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr long kIgesPatchCode = 129;
// A knot within this distance of the one before it counts as a repeat when gc_joinPatchKnots
// measures runs.
constexpr double kSameKnot = 1e-12;
constexpr double kPoleSpread = 1e-5;  // boundaries spread no more than this collapse to a pole
constexpr double kSnapSpread = 1e-9;  // coordinates already this close are left alone
constexpr double kClosedGap = 1e-6;

// Each call writes entry 0 and sets the count to 1, so a later code replaces an earlier one: a
// kernel failure on a patch overwrites the code set by makeBsurfFromPsurf.
void recordIges(long code) {
    gcBody_w::setIgesErrorCode(0, code);
    gcBody_w::setIgesErrorCount(1);
}

// One patch read back: 16 points (u fastest) and 8 knots a direction.
struct Patch {
    double pts[48];
    double uKnots[8];
    double vKnots[8];
    // a runs along u and b along v, so at(3, 1) is point 7 and starts at pts + 21.
    double* at(int a, int b) { return pts + 3 * (b * 4 + a); }
};

// A coordinate that differs in the two points becomes their mean in both.
void meetAtMean(double* p, double* q) {
    for (int x = 0; x < 3; ++x)
        if (p[x] != q[x]) p[x] = q[x] = 0.5 * (p[x] + q[x]);
}
} // namespace

// The coefficients are scaled in the caller's own array, so passing the same array again scales it
// again. A unitScale of 0 or 1 means no scaling.
gcBsurface_w* gcBsurface_w::makeBsurfFromPsurf(int dimension, int uOrder, int vOrder, int uPatches, int vPatches,
                                               double* coefficients, int form, double* transform,
                                               double unitScale) {
    const bool scaled = unitScale != 0.0 && unitScale != 1.0;
    if (scaled && coefficients && uPatches > 0 && vPatches > 0 && uOrder > 0 && vOrder > 0 && dimension > 0) {
        const long n = long(uPatches) * vPatches * uOrder * vOrder * dimension;
        for (long k = 0; k < n; ++k) coefficients[k] *= unitScale;
    }
    recordIges(kIgesPatchCode);
    gcBsurface_w* surface = gc_makeBsurfFromPatches(dimension, uOrder, vOrder, uPatches, vPatches, coefficients, form);
    if (!surface || !transform) return surface;
    double m[16];
    // The caller gives three rows of four values, with the translation at 3, 7 and 11. It must
    // grow with the already scaled coefficients: with unitScale 1000, a shift of 2 becomes 2000.
    // The fourth row is filled in as 0 0 0 1.
    std::copy(transform, transform + 12, m);
    if (scaled) m[3] *= unitScale, m[7] *= unitScale, m[11] *= unitScale;
    m[12] = m[13] = m[14] = 0.0;
    m[15] = 1.0;
    int tag = surface->tag();
    gc_kernelCall([&] {
        int xform = 0, fault = 0;
        CRETFM(m, &xform, &fault);
        if (fault == 0 && xform != 0) {
            APPTRA(&tag, &xform, &fault);
            // The transform entity serves this one application and is deleted whatever fault
            // APPTRA returned.
            PK_ENTITY_delete(1, &xform);
        }
    });
    return surface;
}

// Only order 4 in both directions is accepted, since Patch, the strides of 3 and the 16 points per
// patch are all fixed to bicubic patches.
gcBsurface_w* gc_makeBsurfFromPatches(int dimension, int uOrder, int vOrder, int uPatches, int vPatches,
                                      double* coefficients, int form) {
    if (uOrder != 4 || vOrder != 4 || uPatches < 1 || vPatches < 1 || !coefficients) return nullptr;
    std::vector<Patch> patches(size_t(uPatches) * size_t(vPatches));
    const int four = 4, one = 1;
    for (int h = 0; h < vPatches; ++h) {
        for (int i = 0; i < uPatches; ++i) {
            Patch& p = patches[size_t(h) * size_t(uPatches) + size_t(i)];
            // Patches are stored with u fastest, 16 coefficient vectors each. With two u patches
            // and dimension 3, patch h = 1, i = 1 is number 3 and starts at coefficient 144.
            const double* c = coefficients + (size_t(h) * size_t(uPatches) + size_t(i)) * 16 * size_t(dimension);
            int tag = 0, ifail = 0;
            gc_kernelCall([&] { CRPWPS(&dimension, &four, &four, &one, &one, c, &form, &tag, &ifail); });
            if (ifail != 0 || tag == 0) {
                if (ifail != 0) recordIges(ifail);
                return nullptr;
            }
            const int read = gc_wrap<gcBsurface_w>(tag)->getBSurfaceData(16, p.pts, 8, p.uKnots, 8, p.vKnots, 0, nullptr);
            // The kernel surface is needed only for the read, so it is deleted before the result
            // is tested and a failed read leaves none behind.
            gc_kernelCall([&] {
                int fault = 0;
                DELENT(&tag, &fault);
            });
            if (!read) return nullptr;
            if (i > 0) {
                Patch& left = patches[size_t(h) * size_t(uPatches) + size_t(i - 1)];
                for (int b = 0; b < 4; ++b) meetAtMean(p.at(0, b), left.at(3, b));
            }
        }
        // This runs only after the whole row has been joined left to right, so that all four
        // copies of a shared corner end up equal. Corner values 1 and 3 in the lower row have
        // become 2, and 4 and 6 in this row 5; both pairs then meet at 3.5. Joining downwards
        // patch by patch would leave the copies different.
        if (h > 0)
            for (int i = 0; i < uPatches; ++i) {
                Patch& p = patches[size_t(h) * size_t(uPatches) + size_t(i)];
                Patch& below = patches[size_t(h - 1) * size_t(uPatches) + size_t(i)];
                for (int a = 0; a < 4; ++a) meetAtMean(p.at(a, 0), below.at(a, 3));
            }
    }
    // Neighbouring patches share a line of points, so each patch after the first adds three: two
    // patches give 7 points, not 8.
    int nu = 3 * uPatches + 1, nv = 3 * vPatches + 1;
    std::vector<double> net(size_t(nu) * size_t(nv) * 3);
    for (int h = 0; h < vPatches; ++h)
        for (int i = 0; i < uPatches; ++i) {
            // Points on a shared edge are written by both patches; the joins above made the values
            // equal, so the order of writing does not matter.
            Patch& p = patches[size_t(h) * size_t(uPatches) + size_t(i)];
            for (int b = 0; b < 4; ++b)
                for (int a = 0; a < 4; ++a)
                    std::copy(p.at(a, b), p.at(a, b) + 3,
                              &net[((size_t(3 * h + b) * size_t(nu)) + size_t(3 * i + a)) * 3]);
        }
    // The u knots come from the first row of patches and the v knots from the first column; the
    // knots of the other patches are not consulted.
    std::vector<double> uPatchKnots, vPatchKnots;
    for (int i = 0; i < uPatches; ++i) uPatchKnots.insert(uPatchKnots.end(), patches[size_t(i)].uKnots, patches[size_t(i)].uKnots + 8);
    for (int h = 0; h < vPatches; ++h) {
        const Patch& p = patches[size_t(h) * size_t(uPatches)];
        vPatchKnots.insert(vPatchKnots.end(), p.vKnots, p.vKnots + 8);
    }
    std::vector<double> uKnots(uPatchKnots.size()), vKnots(vPatchKnots.size());
    int nuKnots = 0, nvKnots = 0;
    gc_joinPatchKnots(4, uPatches, 8, uPatchKnots.data(), &nuKnots, uKnots.data());
    gc_joinPatchKnots(4, vPatches, 8, vPatchKnots.data(), &nvKnots, vKnots.data());
    // The point counts are derived again from the joined knots, as knots minus order. Two patches
    // with knots from 0 to 1 give 11 knots and so 7 points, which must agree with the net built
    // above.
    nu = nuKnots - 4;
    nv = nvKnots - 4;
    if (nu != 3 * uPatches + 1 || nv != 3 * vPatches + 1) return nullptr;  // patches not on unit knots
    // Snapping has to precede gc_makeNetPeriodic, which drops the last column or row and with it
    // the far boundary tested here.
    gc_snapNearPoleBoundaries(net.data(), nu, nv, 3);
    int closedU = 0, closedV = 0;
    gc_findClosedNetDirections(0, nu, nv, net.data(), &closedU, &closedV);
    if (closedU || closedV)
        gc_makeNetPeriodic(&nuKnots, &nvKnots, &nu, &nv, 4, 4, closedU, closedV, 0, uKnots.data(), vKnots.data(),
                           net.data());
    if (gc_recordDegenerateNet(3, nu, nv, net.data())) return nullptr;
    int opts[2], nOpts = 0;
    if (closedU) opts[nOpts++] = edsps::BSURF_PERIODIC_U;
    if (closedV) opts[nOpts++] = edsps::BSURF_PERIODIC_V;
    int dim = 3, tag = 0, ifail = 0;
    gc_kernelCall([&] {
        CRBSPS(&dim, &four, &four, &nu, &nv, net.data(), uKnots.data(), vKnots.data(), &nOpts, opts, &tag, &ifail);
    });
    return ifail == 0 && tag != 0 ? gc_wrap<gcBsurface_w>(tag) : nullptr;
}

// Patch p is shifted by p in place, so the joints line up only if each patch's knots run from 0 to
// 1. The output array needs room for all the input knots, the most that can be written.
void gc_joinPatchKnots(int order, int patchCount, int knotsPerPatch, double* patchKnots, int* count,
                       double* knots) {
    const int total = patchCount * knotsPerPatch;
    for (int p = 0; p < patchCount; ++p)
        for (int k = 0; k < knotsPerPatch; ++k) patchKnots[p * knotsPerPatch + k] += double(p);
    int n = 0, run = 0;
    for (int k = 0; k < total; ++k) {
        const bool startsValue = k == 0 || std::fabs(patchKnots[k] - patchKnots[k - 1]) > kSameKnot;
        run = startsValue ? 1 : run + 1;
        // Full multiplicity is kept at both ends and order - 1 at inner joints, which matches one
        // shared point there. For order 4, 0000 1111 and the shifted 1111 2222 become 0000 111
        // 2222: the eight ones are cut to three, and the last 2 is kept as the final knot.
        if (k < order || startsValue || (run >= 2 && run <= order - 1) || k == total - 1) knots[n++] = patchKnots[k];
    }
    if (count) *count = n;
}

int gc_snapNearPoleBoundaries(double* net, int uCount, int vCount, int dimension) {
    // A boundary along u steps by one point, one along v by a whole row of uCount points.
    const int rowStep = uCount * dimension;
    int changed = 0;
    changed |= gc_snapNearPoleBoundary(net, 0, dimension, uCount);
    changed |= gc_snapNearPoleBoundary(net, (vCount - 1) * rowStep, dimension, uCount);
    changed |= gc_snapNearPoleBoundary(net, 0, rowStep, vCount);
    changed |= gc_snapNearPoleBoundary(net, (uCount - 1) * dimension, rowStep, vCount);
    return changed;
}

// All three coordinates must be within the pole spread, otherwise nothing is moved. For x values
// 0, 4e-6 and 8e-6, with y and z constant, every x becomes 4e-6. Returns 1 only when something was
// written.
int gc_snapNearPoleBoundary(double* net, int start, int step, int count) {
    if (!net || count < 1) return 0;
    double lo[3], hi[3], sum[3] = {0, 0, 0};
    for (int x = 0; x < 3; ++x) lo[x] = hi[x] = net[start + x];
    for (int k = 0; k < count; ++k)
        for (int x = 0; x < 3; ++x) {
            const double c = net[start + k * step + x];
            lo[x] = std::min(lo[x], c);
            hi[x] = std::max(hi[x], c);
            sum[x] += c;
        }
    for (int x = 0; x < 3; ++x)
        if (hi[x] - lo[x] > kPoleSpread) return 0;
    int changed = 0;
    for (int x = 0; x < 3; ++x) {
        if (hi[x] - lo[x] < kSnapSpread) continue;
        for (int k = 0; k < count; ++k) net[start + k * step + x] = sum[x] / count;
        changed = 1;
    }
    return changed;
}

// A direction is closed when its first and last points agree in every row or column, coordinate by
// coordinate, weights included if rational. A direction with a single point counts as open.
void gc_findClosedNetDirections(int rational, int uCount, int vCount, double* net, int* closedU, int* closedV) {
    const int d = rational ? 4 : 3;
    auto same = [&](int i0, int j0, int i1, int j1) {
        const double* p = net + (size_t(j0) * size_t(uCount) + size_t(i0)) * size_t(d);
        const double* q = net + (size_t(j1) * size_t(uCount) + size_t(i1)) * size_t(d);
        for (int x = 0; x < d; ++x)
            if (std::fabs(p[x] - q[x]) > kClosedGap) return false;
        return true;
    };
    bool u = net && uCount > 1 && vCount > 0, v = net && vCount > 1 && uCount > 0;
    for (int j = 0; u && j < vCount; ++j) u = same(0, j, uCount - 1, j);
    for (int i = 0; v && i < uCount; ++i) v = same(i, 0, i, vCount - 1);
    if (closedU) *closedU = u ? 1 : 0;
    if (closedV) *closedV = v ? 1 : 0;
}

void gc_makeNetPeriodic(int* uKnotCount, int* vKnotCount, int* uCount, int* vCount, int uOrder, int vOrder,
                        int periodicU, int periodicV, int rational, double* uKnots, double* vKnots, double* net) {
    const int d = rational ? 4 : 3;
    if (periodicU) {
        *uKnotCount -= uOrder;
        // Dropping order - 1 knots in front and one at the end leaves one knot more than the
        // reduced points. For order 4, 0000 111 2222 becomes 0 111 222: 7 knots for 6 points.
        std::copy(uKnots + uOrder - 1, uKnots + uOrder - 1 + *uKnotCount, uKnots);
        const int nu = *uCount;
        // Rows are packed in place to the shorter length. Going forwards is needed, as each row
        // moves towards the front by j points and must not overwrite one still to be read.
        for (int j = 0; j < *vCount; ++j)
            for (int i = 0; i < nu - 1; ++i)
                std::copy(net + (size_t(j) * size_t(nu) + size_t(i)) * size_t(d),
                          net + (size_t(j) * size_t(nu) + size_t(i) + 1) * size_t(d),
                          net + (size_t(j) * size_t(nu - 1) + size_t(i)) * size_t(d));
        *uCount = nu - 1;
    }
    // The last row lies at the end of the net, so lowering the count is enough to drop it.
    if (periodicV) {
        *vKnotCount -= vOrder;
        std::copy(vKnots + vOrder - 1, vKnots + vOrder - 1 + *vKnotCount, vKnots);
        *vCount -= 1;
    }
}
