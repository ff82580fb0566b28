#include "tests/support/sheetMetalFixtures.h"
#include "tests/support/bodyFixtures.h"

#include "edsps/ki.h"
#include "edsps/pk.h"
#include "kernel/gcKernelLock.h"
#include "brep/gcEdge.h"
#include "geometry/gcWireBody.h"
#include "mathgeom/mgPoint.h"

#include <cmath>

namespace zep {
namespace fixtures {

int flatPlate() { return boxFromTo(0, 0, 0, 20, 10, 2); }

int plateWithHole() {
    const int plate = flatPlate();
    const double base[3] = {10, 5, -1}, axis[3] = {0, 0, 1};
    const int tool = cylinderAlong(2.0, 4.0, base, axis);
    return plate != 0 && tool != 0 && subtract(plate, tool) ? plate : 0;
}

void blocksInRow(int out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = boxFromTo(10.0 * i, 0, 0, 10.0 * (i + 1), 10, 2);
}

int rectangleSheet(double x0, double y0, double x1, double y1) {
    PK_AXIS2_sf_t basis{{(x0 + x1) / 2, (y0 + y1) / 2, 0}, {0, 0, 1}, {1, 0, 0}};
    PK_ENTITY_t sheet = 0;
    return gc_kernelCall([&] { return PK_BODY_create_sheet_rectangle(x1 - x0, y1 - y0, &basis, &sheet); }) == 0
               ? sheet
               : 0;
}

int polygonSheet(const std::vector<std::pair<double, double>>& corners) {
    std::vector<gcEdge_w*> edges;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        edges.push_back(gcEdge_w::make(mgPoint_c(a.first, a.second, 0), mgPoint_c(b.first, b.second, 0)));
    }
    gcBody_w* sheet = gc_makeBodyFromEdges(int(edges.size()), edges.data(), 0, 0, nullptr, 0);
    for (gcEdge_w* e : edges) e->destroy();
    return sheet != nullptr && sheet->isSheet() ? sheet->tag() : 0;
}

int bendCylinderSheet(double radius, double x0, double x1, double a0, double a1) {
    const double point[3] = {0, 0, radius}, axis[3] = {1, 0, 0};
    int cylinder = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSU(point, axis, &radius, &cylinder, &ifail); });
    if (ifail != 0) return 0;
    // (u, v) of the fold's points: the contact line's angle, the sense of u and v along x.
    auto params = [&](double x, double angle, double* uv) {
        const double p[3] = {x, radius * std::sin(angle), radius * (1 - std::cos(angle))};
        int fault = 0;
        gc_kernelCall([&] { ENPAPS(&cylinder, p, uv, &fault); });
        return fault == 0;
    };
    double at0[2], at1[2], far[2];
    if (!params(x0, 0.0, at0) || !params(x1, 0.1, at1) || !params(x0, 0.1, far)) return 0;
    const double sense = std::sin(far[0] - at0[0]) > 0 ? 1.0 : -1.0;
    double u0 = at0[0] + sense * a0, u1 = at0[0] + sense * a1;
    if (u0 > u1) std::swap(u0, u1);
    const double v0 = std::fmin(at0[1], at1[1]), v1 = std::fmax(at0[1], at1[1]);
    PK_UVBOX_t box{{u0, v0, u1, v1}};
    PK_ENTITY_t sheet = 0;
    const int fault = gc_kernelCall([&] { return PK_SURF_make_sheet_body(cylinder, box, &sheet); });
    deleteEntity(cylinder);
    return fault == 0 ? sheet : 0;
}

} // namespace fixtures
} // namespace zep
