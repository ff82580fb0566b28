/*
 * Moves a ray's start to a box by one pass over the three axes, and finds a face's nearest point
 * by a chain of kernel queries. In that chain the closest-point query yields the surface
 * parameters, and the surface is then evaluated there for both point and normal.
 */
#include "geometry/gcPicking.h"
#include "brep/gcFace.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgBBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

int gc_ClipRay(const mgPoint_c& start, const mgUnitVector_c& d, const mgBBox_c& box, mgPoint_c& out) {
    out = start;
    if (box.containsPoint(start)) return 1;
    const mgPoint_c lo = box.low(), hi = box.high();
    mgPoint_c r = start;
    for (int i = 0; i < 3; ++i) {
        // Read from the moved point, since a step for one axis shifts the other coordinates as
        // well. For a box from 0 to 1 and a start (-2, 0.5, 0.5) along +x, the x step is (0 + 2) /
        // 1 = 2 and gives (0, 0.5, 0.5), which passes y and z unmoved.
        const double ri = static_cast<const double*>(r)[i];
        const double l = static_cast<const double*>(lo)[i], h = static_cast<const double*>(hi)[i];
        const double di = static_cast<const double*>(d)[i];
        if (l < ri && ri < h) continue;  // a coordinate on a slab plane counts as outside
        if ((ri >= h && di > 0.0) || (ri <= l && di < 0.0)) {
            out = r;
            return 0;
        }
        if (ri >= h && di < 0.0)
            r = r + ((h - ri) / di) * mgVector_c(d);
        else if (ri <= l && di > 0.0)
            r = r + ((l - ri) / di) * mgVector_c(d);
        else {
            // Reached with a zero direction component outside the slab; this branch also keeps the
            // divisions above from a zero divisor.
            out = r;
            return 0;
        }
    }
    out = r;
    return 1;
}

void gc_PointOnFace(gcFace_w* face, mgPoint_c* point, mgPoint_c* out, mgUnitVector_c* normal) {
    if (!face || !point) return;
    gcRealList_c list;
    list.add(3, static_cast<double*>(*point));
    int f = face->tag(), option = edsps::CLOSEST_ANY_POINT, ifail = 0;
    double foot[3] = {}, uv[2] = {};
    gc_kernelCall([&] { CLPTFA(list, &f, &option, foot, uv, &ifail); });
    if (ifail != 0) return;
    int surface = 0, faceSense = 0;
    gc_kernelCall([&] { IDSOFF(&f, &surface, &faceSense, &ifail); });
    if (ifail != 0) return;
    int type = 0, surfaceSense = 0;
    double p[3], dir[3], r1 = 0.0, r2 = 0.0;
    gc_kernelCall([&] { OUTSUR(&surface, &type, p, dir, &r1, &r2, &surfaceSense, &ifail); });
    if (ifail != 0) return;
    // No derivatives are asked for, so eval holds the point in its first three values and the
    // normal in the next three.
    const int order = 0, withNormal = 1, triangular = 0;
    double eval[6] = {};
    gc_kernelCall([&] {
        ENPOPS(&surface, &uv[0], &uv[1], &order, &order, &withNormal, &triangular, eval, &ifail);
    });
    if (ifail != 0) return;
    mgVector_c n(eval + 3);
    // The surface sense equal to the face's orientation flag means the normal points inwards.
    if (surfaceSense == faceSense) n = -n;
    if (out) *out = mgPoint_c(eval);
    if (normal) *normal = mg_Normalise(n);
}
