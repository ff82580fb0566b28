/*
 * Makes a kernel ellipse from a centre, two radii and two directions, and returns it wrapped, or
 * null on failure.
 */
#include "geometry/gcEllipse.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"

gcEllipse_w* gcEllipse_w::make(mgPoint_c const& centre, double majorRadius, double minorRadius,
                               mgUnitVector_c const& majorDir, mgUnitVector_c const& secondDir) {
    // The second direction serves only to fix the normal: x with y gives +z, x with -y gives -z.
    const mgUnitVector_c normal(mgVector_c(majorDir) * mgVector_c(secondDir));
    int ellipse = 0, ifail = 0;
    gc_kernelCall([&] {
        CRELCU(static_cast<const double*>(centre), static_cast<const double*>(normal),
               static_cast<const double*>(majorDir), &majorRadius, &minorRadius, &ellipse, &ifail);
    });
    return ifail == 0 ? gc_wrap<gcEllipse_w>(ellipse) : nullptr;
}
