// The fillet of two planar curves meeting at a corner. The kernel does the offset work: the two
// curve pieces leaving the corner are swept along z into thin sheets, the sheet faces are blended
// with the radius, and the centre and tangent points are read back from the blend face.
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {
constexpr double kParamTol = 1e-8;
constexpr double kSheetHeight = 0.2;

// Every kernel entity the operation makes, deleted on every path.
struct Temporaries {
    std::vector<gcCurve_w*> curves;
    std::vector<gcBody_w*> bodies;
    int plane = 0;
    gcCurve_w* keep(gcCurve_w* c) {
        if (c) curves.push_back(c);
        return c;
    }
    ~Temporaries() {
        for (gcBody_w* b : bodies) b->destroy(0);
        for (gcCurve_w* c : curves) c->destroy();
        if (plane != 0) {
            int ifail = 0;
            gc_kernelCall([&] { DELENT(&plane, &ifail); });
        }
    }
};

utStatus_c failed() { return utStatus_c(gcMsgFilletFailed, utSeverityWarning); }

// The working copy: reversed (of the basis when trimmed, so a trimmed input is used whole) or a
// plain copy.
gcCurve_w* workingCopy(gcCurve_w* curve, int reverse) {
    int result = 0;
    if (reverse) {
        gcCurve_w* base = curve;
        if (curve->identity() == gcCurve_w::trimmedType())
            base = gc_wrap<gcTrimmedCurve_w>(curve->tag())->getBaseCurve();
        if (!base) return nullptr;
        int fault = 0;
        gc_kernelCall([&] { fault = PK_CURVE_make_curve_reversed(base->tag(), &result); });
        return fault == 0 ? gc_wrap<gcCurve_w>(result) : nullptr;
    }
    int tag = curve->tag(), ifail = 0;
    gc_kernelCall([&] { COPYEN(&tag, &result, &ifail); });
    return ifail == 0 ? gc_wrap<gcCurve_w>(result) : nullptr;
}

// The piece of the copy from the corner to the point, null when there is none.
gcCurve_w* pieceFrom(gcCurve_w* copy, mgPoint_c const& corner, mgPoint_c const& point) {
    if (corner == point) return nullptr;
    double tc = 0.0, t1 = 0.0;
    if (!copy->getPtParam(corner, &tc) || !copy->getPtParam(point, &t1)) return nullptr;
    if (t1 >= tc) return gcTrimmedCurve_w::make(copy, tc, t1);
    double ends[2] = {};
    int periodic = 0;
    copy->getEndParams(ends, &periodic);
    if (!periodic) return nullptr;
    return gcTrimmedCurve_w::make(copy, tc, t1 + (ends[1] - ends[0]));
}

struct CornerData {
    PK_INTERVAL_t interval{};
    double eval[9] = {};  // point, D1, D2 at the corner
};

bool cornerData(gcCurve_w* piece, CornerData& out) {
    int fault = 0;
    gc_kernelCall([&] {
        fault = PK_CURVE_ask_interval(piece->tag(), &out.interval);
        if (fault == 0) fault = PK_CURVE_eval(piece->tag(), out.interval.value[0], 2, out.eval);
    });
    return fault == 0;
}

double norm(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double crossZ(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }

// The piece cut at parameter t when t lies before its interval's end, else the piece itself;
// null when the cut would be empty or fails.
gcCurve_w* cutAt(gcCurve_w* piece, const PK_INTERVAL_t& interval, double t, Temporaries& temps) {
    if (!(t < interval.value[1] - kParamTol)) return piece;
    double lo = 0.0, hi = 0.0;
    int fault = 0;
    gc_kernelCall([&] {
        fault = PK_CURVE_convert_parm_to_ki(piece->tag(), interval.value[0], &lo);
        if (fault == 0) fault = PK_CURVE_convert_parm_to_ki(piece->tag(), t, &hi);
    });
    if (fault != 0 || hi - lo <= kParamTol) return nullptr;
    return temps.keep(gcTrimmedCurve_w::make(piece, lo, hi));
}

// The swept sheet of a piece and its first face with the face's surface and orientation.
struct Sheet {
    int face = 0, surface = 0;
    PK_LOGICAL_t orientation = 0;
};

bool sweep(gcCurve_w* piece, Sheet& out, Temporaries& temps) {
    gcBody_w* wire = piece->makeEwire();
    if (!wire) return false;
    temps.bodies.push_back(wire);
    int sheet = 0, fault = 0;
    const double up[3] = {0.0, 0.0, kSheetHeight};
    gc_kernelCall([&] { fault = PK_BODY_sweep(wire->tag(), up, &sheet); });
    if (fault != 0) return false;
    temps.bodies.push_back(gc_wrap<gcBody_w>(sheet));
    gc_kernelCall([&] {
        fault = PK_BODY_ask_first_face(sheet, &out.face);
        if (fault == 0) fault = PK_FACE_ask_oriented_surf(out.face, &out.surface, &out.orientation);
    });
    return fault == 0 && out.face != 0;
}

// The z component of D1 x (the surface normal at the corner point).
bool sideOf(const Sheet& sheet, const CornerData& c, double& z) {
    double uv[2] = {}, point[3] = {}, normal[3] = {};
    int fault = 0;
    gc_kernelCall([&] {
        fault = PK_SURF_parameterise_vector(sheet.surface, c.eval, uv);
        if (fault == 0) fault = PK_SURF_eval_with_normal(sheet.surface, uv, 0, 0, 0, point, normal);
    });
    if (fault != 0) return false;
    z = crossZ(c.eval + 3, normal);
    return true;
}
} // namespace

utStatus_c gcCurve_w::filletCurves(gcCurve_w* curve1, gcCurve_w* curve2, double radius, mgPoint_c const& corner,
                                   mgPoint_c const& point1, mgPoint_c const& point2, int reverse1, int reverse2,
                                   mgPoint_c* centreOut, int* senseOut, mgPoint_c* tangentPointsOut) {
    if (!curve1 || !curve2 || curve1->isNull() || curve2->isNull() || !(radius > 0.0)) return failed();
    Temporaries temps;
    gcCurve_w* copy1 = temps.keep(workingCopy(curve1, reverse1));
    gcCurve_w* copy2 = temps.keep(workingCopy(curve2, reverse2));
    if (!copy1 || !copy2) return failed();
    gcCurve_w* piece1 = temps.keep(pieceFrom(copy1, corner, point1));
    gcCurve_w* piece2 = temps.keep(pieceFrom(copy2, corner, point2));
    if (!piece1 || !piece2) return failed();

    CornerData c1, c2;
    if (!cornerData(piece1, c1) || !cornerData(piece2, c2)) return failed();
    const double n1 = norm(c1.eval + 3), n2 = norm(c2.eval + 3);
    if (n1 == 0.0 || n2 == 0.0) return failed();
    const double u1[3] = {c1.eval[3] / n1, c1.eval[4] / n1, c1.eval[5] / n1};
    const double u2[3] = {c2.eval[3] / n2, c2.eval[4] / n2, c2.eval[5] / n2};
    if (u1[0] * u2[0] + u1[1] * u2[1] + u1[2] * u2[2] < -0.99999) return failed();

    // Turning sense: 1 counter-clockwise; tangential pieces are told apart by their curvature
    // across the common tangent.
    int s = 0;
    const double z = crossZ(u1, u2);
    if (z > 1e-8) {
        s = 1;
    } else if (z >= -1e-8) {
        const double f[2] = {u1[1], -u1[0]};  // u1 x (0, 0, 1)
        const double k1 = (c1.eval[6] * f[0] + c1.eval[7] * f[1]) / (n1 * n1);
        const double k2 = (c2.eval[6] * f[0] + c2.eval[7] * f[1]) / (n2 * n2);
        if (std::fabs(k2 - k1) < 0.0001) return failed();
        s = k1 > k2 ? 1 : 0;
    }

    // Later crossings cut the pieces short: the fillet must not reach past them.
    const double origin[3] = {0.0, 0.0, 0.0}, zAxis[3] = {0.0, 0.0, 1.0};
    int ifail = 0;
    gc_kernelCall([&] { CRPLSU(origin, zAxis, &temps.plane, &ifail); });
    if (ifail != 0) return failed();
    PK_CURVE_intersect_curve_o_t opts{};
    opts.version = 1;
    opts.plane = temps.plane;
    int nHits = 0, fault = 0;
    double *points = nullptr, *params1 = nullptr, *params2 = nullptr;
    int* kinds = nullptr;
    gc_kernelCall([&] {
        fault = PK_CURVE_intersect_curve(piece1->tag(), c1.interval, piece2->tag(), c2.interval, &opts, &nHits,
                                         &points, &params1, &params2, &kinds);
    });
    std::vector<double> hits1(params1, params1 + (fault == 0 ? nHits : 0));
    std::vector<double> hits2(params2, params2 + (fault == 0 ? nHits : 0));
    gc_MemoryFree(points);
    gc_MemoryFree(params1);
    gc_MemoryFree(params2);
    gc_MemoryFree(kinds);
    if (fault != 0 || nHits == 0) return failed();
    if (nHits > 1) {
        piece1 = cutAt(piece1, c1.interval, hits1[1], temps);
        if (!piece1) return failed();
    }
    double g = c2.interval.value[1];
    for (int i = 1; i < nHits; ++i) g = std::min(g, hits2[size_t(i)]);
    piece2 = cutAt(piece2, c2.interval, g, temps);
    if (!piece2) return failed();

    Sheet f1, f2;
    if (!sweep(piece1, f1, temps) || !sweep(piece2, f2, temps)) return failed();
    double q = 0.0, r = 0.0;
    if (!sideOf(f1, c1, q) || !sideOf(f2, c2, r)) return failed();
    const int sense1 = (((q >= 0.0) != (f1.orientation == 1)) == (s == 1)) ? 1 : 0;
    const int sense2 = (((r >= 0.0) != (f2.orientation == 1)) != (s == 1)) ? 1 : 0;

    PK_FACE_make_blend_o_t blendOpts{};
    blendOpts.version = 2;
    blendOpts.shape = edsps::BLEND_SHAPE_ROUND;
    blendOpts.size_kind = edsps::BLEND_SIZE_RADIUS;
    blendOpts.radius_kind = edsps::BLEND_RADIUS_CONSTANT;
    blendOpts.radius = radius;
    for (PK_blend_side_o_t& side : blendOpts.sides) {
        side.defined = 1;
        side.kind = edsps::BLEND_SIDE_FACE;
    }
    blendOpts.walls = edsps::BLEND_WALLS_NONE;
    blendOpts.trim = edsps::BLEND_TRIM_NONE;
    blendOpts.tolerance = 1e-8;
    blendOpts.tolerance_set = 1;
    for (int i = 0; i < 3; ++i) blendOpts.help_point[i] = c1.eval[i];
    blendOpts.help_point_only = 0;
    blendOpts.output = edsps::BLEND_OUTPUT_SHEET;
    int nBodies = 0, status = 0;
    int* bodies = nullptr;
    gc_kernelCall([&] {
        fault = PK_FACE_make_blend(1, &f1.face, 1, &f2.face, sense1, sense2, &blendOpts, &nBodies, &bodies, &status);
    });
    if (fault == 0)
        for (int i = 0; i < nBodies; ++i) temps.bodies.push_back(gc_wrap<gcBody_w>(bodies[i]));
    gc_MemoryFree(bodies);
    if (fault != 0 || status != edsps::BLEND_STATUS_MADE || nBodies < 1) return failed();

    gcBody_w* blend = temps.bodies.back();
    int blendFace = 0, nVertices = 0;
    int* vertices = nullptr;
    gc_kernelCall([&] {
        fault = PK_BODY_ask_first_face(blend->tag(), &blendFace);
        if (fault == 0) fault = PK_FACE_ask_vertices(blendFace, &nVertices, &vertices);
    });
    std::vector<int> vertexTags(vertices, vertices + (fault == 0 ? nVertices : 0));
    gc_MemoryFree(vertices);
    if (fault != 0) return failed();
    gcSurface_w* surface = gc_wrap<gcFace_w>(blendFace)->getSurface();
    if (!surface || surface->isNull()) return failed();
    mgPoint_c centre = static_cast<gcCylinder_w*>(surface)->origin();
    centre.z = 0.0;

    // The bottom vertices are the tangent points: the one on piece 1 goes to slot 0.
    mgPoint_c tangents[2];
    int placed = 0, firstSlot = 0;
    for (int v : vertexTags) {
        if (placed == 2) break;
        mgPoint_c p = gc_wrap<gcVertex_w>(v)->point();
        if (std::fabs(p.z) > 1e-8) continue;
        if (placed == 0) {
            double t = 0.0;
            mgPoint_c nearest;
            const bool onPiece1 = piece1->getNearestPt(p, &t, &nearest, nullptr) && nearest == p;
            firstSlot = onPiece1 ? 0 : 1;
            tangents[firstSlot] = p;
        } else {
            tangents[1 - firstSlot] = p;
        }
        ++placed;
    }
    if (placed < 2) return failed();

    if (senseOut) *senseOut = s == 1 ? -1 : 1;
    if (centreOut) *centreOut = centre;
    if (tangentPointsOut) {
        tangentPointsOut[0] = tangents[0];
        tangentPointsOut[1] = tangents[1];
    }
    return utStatus_c();
}
