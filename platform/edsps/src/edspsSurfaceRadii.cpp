// Parameter boxes and curvature extremes of surfaces: PK_SURF_ask_uvbox, PK_FACE_is_uvbox and
// PK_SURF_find_min_radii.
#include "edspsGeomUtil.h"
#include "edsps/pk.h"

#include <BRep_Tool.hxx>
#include <BRepTools.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

constexpr double kUnbounded = 1e100;  // reported for an end the surface does not bound
constexpr int kGrid = 24;             // samples per direction of the radii search
constexpr int kRefinements = 40;      // rounds of the local search around the best sample

double bounded(double x) { return std::max(-kUnbounded, std::min(kUnbounded, x)); }

// 1 when the pcurve is a straight, axis-parallel segment on a side of the box.
bool onBoxSide(const Handle(Geom2d_Curve)& pcurve, const double box[4]) {
    Handle(Geom2d_Curve) c = pcurve;
    while (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    auto line = Handle(Geom2d_Line)::DownCast(c);
    if (line.IsNull()) return false;
    const gp_Pnt2d p = line->Location();
    const gp_Dir2d d = line->Direction();
    const double su = std::max(1.0, box[2] - box[0]) * 1e-9, sv = std::max(1.0, box[3] - box[1]) * 1e-9;
    if (std::fabs(d.Y()) < 1e-12)  // along u: at v low or v high
        return std::fabs(p.Y() - box[1]) < sv || std::fabs(p.Y() - box[3]) < sv;
    if (std::fabs(d.X()) < 1e-12)  // along v: at u low or u high
        return std::fabs(p.X() - box[0]) < su || std::fabs(p.X() - box[2]) < su;
    return false;
}

// Signed radii of the two principal curvatures at (u, v) (0 where a curvature is 0); false where
// the curvature is not defined (poles, apexes).
bool curvaturesAt(const Handle(Geom_Surface)& s, double u, double v, double k[2]) {
    GeomLProp_SLProps props(s, u, v, 2, 1e-9);
    if (!props.IsNormalDefined() || !props.IsCurvatureDefined()) return false;
    k[0] = props.MinCurvature();
    k[1] = props.MaxCurvature();
    return std::isfinite(k[0]) && std::isfinite(k[1]);
}

// The extreme of one signed curvature over the box: sign +1 seeks the largest positive
// curvature, -1 the most negative. A coarse grid, then a shrinking grid around the best.
struct Extreme {
    bool found = false;
    double k = 0.0, u = 0.0, v = 0.0;
};

Extreme searchExtreme(const Handle(Geom_Surface)& s, const double box[4], double sign) {
    Extreme best;
    auto consider = [&](double u, double v) {
        double k[2];
        if (!curvaturesAt(s, u, v, k)) return;
        for (double x : k) {
            const double signedK = sign * x;
            if (signedK > 1e-12 && (!best.found || signedK > best.k)) best = {true, signedK, u, v};
        }
    };
    const double du = (box[2] - box[0]) / kGrid, dv = (box[3] - box[1]) / kGrid;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) consider(box[0] + i * du, box[1] + j * dv);
    if (!best.found) return best;
    double hu = du, hv = dv;
    for (int round = 0; round < kRefinements; ++round) {
        const double cu = best.u, cv = best.v;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) {
                const double u = std::min(box[2], std::max(box[0], cu + i * hu * 0.5));
                const double v = std::min(box[3], std::max(box[1], cv + j * hv * 0.5));
                consider(u, v);
            }
        hu *= 0.5;
        hv *= 0.5;
    }
    best.k *= sign;
    return best;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

PK_ERROR_code_t PK_SURF_ask_uvbox(PK_ENTITY_t surf, PK_UVBOX_t* uvbox) {
    return guarded("PK_SURF_ask_uvbox", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        PK_UVBOX_t& out = needArg(uvbox);
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        out.param[0] = bounded(u0), out.param[1] = bounded(v0);
        out.param[2] = bounded(u1), out.param[3] = bounded(v1);
    });
}

PK_ERROR_code_t PK_FACE_is_uvbox(PK_ENTITY_t face, PK_LOGICAL_t* is_uvbox, PK_UVBOX_t* uvbox) {
    return guarded("PK_FACE_is_uvbox", true, [&] {
        const TopoDS_Face& f = needFaceShape(face);
        PK_LOGICAL_t& answer = needArg(is_uvbox);
        double box[4];
        BRepTools::UVBounds(f, box[0], box[2], box[1], box[3]);
        if (!(box[2] >= box[0]) || !(box[3] >= box[1])) fail(FAULT_ALGORITHM);
        int wires = 0;
        for (TopoDS_Iterator w(f); w.More(); w.Next()) ++wires;
        // One loop whose every edge runs along a side of the face's own box bounds that box.
        bool exact = wires == 1;
        for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More() && exact; ex.Next()) {
            double first, last;
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(TopoDS::Edge(ex.Current()), f, first, last);
            exact = !pc.IsNull() && onBoxSide(pc, box);
        }
        answer = exact ? 1 : 0;
        if (uvbox != nullptr)
            uvbox->param[0] = box[0], uvbox->param[1] = box[1], uvbox->param[2] = box[2], uvbox->param[3] = box[3];
    });
}

PK_ERROR_code_t PK_SURF_find_min_radii(PK_ENTITY_t surf, PK_UVBOX_t uvbox, int* n_radii, double radii[2],
                                       double positions[2][3], double params[2][2]) {
    return guarded("PK_SURF_find_min_radii", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        int& n = needArg(n_radii);
        if (radii == nullptr || positions == nullptr || params == nullptr) fail(FAULT_NULL_ARGUMENT);
        const double* box = uvbox.param;
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(box[i]) || std::fabs(box[i]) >= kUnbounded) fail(FAULT_BAD_VALUE);
        if (!(box[2] >= box[0]) || !(box[3] >= box[1])) fail(FAULT_BAD_VALUE);
        const Extreme ext[2] = {searchExtreme(s, box, -1.0), searchExtreme(s, box, 1.0)};
        Extreme found[2];
        int count = 0;
        for (const Extreme& e : ext)
            if (e.found) found[count++] = e;
        if (count == 2 && std::fabs(found[1].k) > std::fabs(found[0].k)) std::swap(found[0], found[1]);
        for (int i = 0; i < count; ++i) {
            radii[i] = 1.0 / found[i].k;
            const gp_Pnt p = s->Value(found[i].u, found[i].v);
            positions[i][0] = p.X(), positions[i][1] = p.Y(), positions[i][2] = p.Z();
            params[i][0] = found[i].u, params[i][1] = found[i].v;
        }
        n = count;
    });
}
