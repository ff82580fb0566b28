// The rolling-ball blend surface of two bare surfaces (PK_SURF_create_blend): the tube swept by
// the ball along its centre line, where the two surfaces offset by the ball's radius meet.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/pk.h"

#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomFill_Pipe.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <algorithm>
#include <cmath>

using namespace edsps;

namespace {

// The parameter range of the line inside the size box (slab clipping); false when it misses.
bool clipLineToBox(const gp_Lin& line, double& t0, double& t1) {
    t0 = -Precision::Infinite();
    t1 = Precision::Infinite();
    const gp_Pnt o = line.Location();
    const gp_Dir d = line.Direction();
    const double origin[3] = {o.X(), o.Y(), o.Z()}, dir[3] = {d.X(), d.Y(), d.Z()};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(dir[k]) < 1e-15) {
            if (std::fabs(origin[k]) > kBoxHalfSide) return false;
            continue;
        }
        double a = (-kBoxHalfSide - origin[k]) / dir[k], b = (kBoxHalfSide - origin[k]) / dir[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t1 - t0 > kLinearPrecision;
}

// The ball's centre line: the branch of the offsets' intersection nearest the point, bounded
// (an unbounded line to the size box), running along direction where it says which way.
Handle(Geom_Curve) centreLine(const Handle(Geom_Surface)& s1, double d1, const Handle(Geom_Surface)& s2, double d2,
                              const gp_Pnt& near, const gp_Vec& direction) {
    Handle(Geom_Surface) o1 = new Geom_OffsetSurface(s1, d1, true);
    Handle(Geom_Surface) o2 = new Geom_OffsetSurface(s2, d2, true);
    GeomAPI_IntSS meet(o1, o2, 1e-7);
    if (!meet.IsDone() || meet.NbLines() == 0) fail(FAULT_ALGORITHM);
    Handle(Geom_Curve) best;
    double bestDistance = Precision::Infinite(), bestParam = 0.0;
    for (int i = 1; i <= meet.NbLines(); ++i) {
        Handle(Geom_Curve) c = meet.Line(i);
        GeomAPI_ProjectPointOnCurve foot(near, c);
        if (foot.NbPoints() == 0) continue;
        if (foot.LowerDistance() < bestDistance) {
            bestDistance = foot.LowerDistance();
            bestParam = foot.LowerDistanceParameter();
            best = c;
        }
    }
    if (best.IsNull()) fail(FAULT_ALGORITHM);
    if (Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(best)) {
        double t0 = 0.0, t1 = 0.0;
        if (!clipLineToBox(line->Lin(), t0, t1)) fail(FAULT_ALGORITHM);
        best = new Geom_TrimmedCurve(line, t0, t1);
    }
    gp_Pnt p;
    gp_Vec tangent;
    best->D1(bestParam, p, tangent);
    if (tangent.Dot(direction) < 0.0) best->Reverse();
    return best;
}

} // namespace

PK_ERROR_code_t PK_SURF_create_blend(PK_ENTITY_t surf1, double distance1, PK_ENTITY_t surf2, double distance2,
                                     PK_SURF_blend_vec_t point, PK_SURF_blend_vec_t direction,
                                     const PK_SURF_create_blend_o_t* options, PK_ENTITY_t* blend) {
    return guarded("PK_SURF_create_blend", true, [&] {
        int& out = needArg(blend);
        Handle(Geom_Surface) s1 = needSurface(surf1);
        Handle(Geom_Surface) s2 = needSurface(surf2);
        if (options != nullptr && options->o_t_version != 1) fail(FAULT_BAD_VALUE);
        needSize(std::fabs(distance1));
        needSize(std::fabs(distance2));
        // A ball touches both surfaces only at one radius: unequal distances make no ball.
        const double radius = std::fabs(distance1);
        if (std::fabs(radius - std::fabs(distance2)) > kLinearPrecision) fail(FAULT_BAD_VALUE);
        const gp_Pnt near = boxPoint(point.coord);
        const gp_Vec along(direction.coord[0], direction.coord[1], direction.coord[2]);
        if (!std::isfinite(along.X()) || !std::isfinite(along.Y()) || !std::isfinite(along.Z()))
            fail(FAULT_BAD_VALUE);
        Handle(Geom_Curve) spine = centreLine(s1, distance1, s2, distance2, near, along);
        GeomFill_Pipe pipe(spine, radius);
        pipe.Perform(1e-6, false);
        if (!pipe.IsDone() || pipe.Surface().IsNull()) fail(FAULT_ALGORITHM);
        needSurfaceInBox(pipe.Surface());
        out = geometryTagFor(pipe.Surface(), 0, true);
    });
}
