// Analytic and swept surfaces: cylinders and spheres from their data, extruded and revolved
// surfaces over a copy of a profile curve, and the data of extruded, offset and revolved
// surfaces read back.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <gp_Ax3.hxx>
#include <cmath>

using namespace edsps;

namespace {

// Creates cylinders, spheres, extruded and revolved surfaces from caller data, and reads extruded,
// offset and revolved ones back into their defining data. Each entry point does its work inside
// kiCall. The creating calls check their arguments, build an Open CASCADE surface and write the
// tag from geometryTagFor as their last step, with body 0. The reading calls fetch the stored
// entity, unwrap its surface and cast it to the one class they report on, and tag the basis
// geometry under the entity's own body. A part revolution is stored as a trimmed surface, and the
// reading side relies on that to report its angles.
double needRadius(const double* radius) {
    const double r = needArg(radius);
    // The finiteness test is needed besides the comparison: a NaN compares false with 1e-9 and
    // would pass that test alone.
    if (!std::isfinite(r) || r <= 1e-9) fail(FAULT_BAD_VALUE);
    needLength(r);
    return r;
}

// The surface entity as stored (a ranged revolution is kept trimmed in u).
Entity& needSurfaceEntity(const int* surface) {
    Entity& e = needKind(needArg(surface), Kind::Surface);
    // Callers read e.surface without a null test of their own, so an entity with no surface has to
    // be refused here.
    if (e.foreign || e.surface.IsNull()) fail(FAULT_WRONG_CLASS);
    return e;
}

// A copy of the profile's curve, so that the surface does not change with the curve entity.
Handle(Geom_Curve) profileCopy(const int* curve) {
    Handle(Geom_Curve) c = needCurve(needArg(curve));
    // Copy returns a general geometry handle, so the result is cast back to a curve.
    return Handle(Geom_Curve)::DownCast(c->Copy());
}

// One flag covers both directions: an extruded circle is periodic in u only and still gives 1.
int periodicFlag(const Handle(Geom_Surface)& s) { return s->IsUPeriodic() || s->IsVPeriodic() ? 1 : 0; }

}  // namespace

void CRCYSU(const double* point, const double* axis, const double* radius, int* cylinder, int* ifail) {
    kiCall("CRCYSU", ifail, [&] {
        const gp_Pnt p = boxPoint(point);
        const gp_Dir d = toDir(axis);
        const double r = needRadius(radius);
        int& out = needArg(cylinder);
        // Only the main axis is given, so gp_Ax3 chooses the X direction itself, and with it where
        // u = 0 lies on the cylinder.
        out = geometryTagFor(new Geom_CylindricalSurface(gp_Ax3(p, d), r), 0, true);
    });
}

void CRSPSU(const double* centre, const double* radius, int* sphere, int* ifail) {
    kiCall("CRSPSU", ifail, [&] {
        const gp_Pnt p = boxPoint(centre);
        const double r = needRadius(radius);
        int& out = needArg(sphere);
        // No axis is passed in, so the poles are put on the global Z direction through the centre.
        out = geometryTagFor(new Geom_SphericalSurface(gp_Ax3(p, gp::DZ()), r), 0, true);
    });
}

void CREXSU(const int* curve, const double* direction, const int* option, int* surface, int* ifail) {
    kiCall("CREXSU", ifail, [&] {
        const gp_Dir d = toDir(direction);
        if (needArg(option) != 0) fail(FAULT_BAD_VALUE);
        int& out = needArg(surface);
        Handle(Geom_Curve) profile = profileCopy(curve);
        // A straight profile along the direction sweeps no area.
        gp_Pnt p0, p1;
        gp_Vec t0, t1;
        // The tangent is sampled at the start and at the middle. Both must run along the direction
        // for a refusal, so a curve that starts along it and then bends away is accepted.
        profile->D1(profile->FirstParameter(), p0, t0);
        profile->D1(0.5 * (profile->FirstParameter() + profile->LastParameter()), p1, t1);
        // An unbounded line has no usable end or middle parameter, so the samples are taken again
        // at 0 and 1.
        if (Precision::IsInfinite(profile->FirstParameter()) || Precision::IsInfinite(profile->LastParameter()))
            profile->D1(0.0, p0, t0), profile->D1(1.0, p1, t1);
        const gp_Vec dv(d);
        // dv has unit length, so the cross product measures the sideways part of the tangent, and
        // the limit scales with the tangent's length. With direction (0,0,1), a tangent (0,0,5)
        // gives 0 and counts as parallel, while (3,0,4) gives 3 and does not.
        if (t0.Crossed(dv).Magnitude() < 1e-9 * t0.Magnitude() + 1e-12 &&
            t1.Crossed(dv).Magnitude() < 1e-9 * t1.Magnitude() + 1e-12)
            fail(FAULT_BAD_VALUE);
        out = geometryTagFor(new Geom_SurfaceOfLinearExtrusion(profile, d), 0, true);
    });
}

void CRRVSU(const int* curve, const double* point, const double* axis, const int* nopts, const int* opts,
            const int* reals, int* surface, int* ifail) {
    kiCall("CRRVSU", ifail, [&] {
        const gp_Pnt p = boxPoint(point);
        const gp_Dir d = toDir(axis);
        const int n = needArg(nopts);
        if (n < 0 || n > 2 || (n > 0 && opts == nullptr)) fail(FAULT_BAD_VALUE);
        bool ranged = false, full = false;
        for (int i = 0; i < n; ++i) {
            // Each option may appear once: a second REVOLVE_OPT_RANGE finds ranged already set,
            // falls through to the last branch and fails, as an unknown option does.
            if (opts[i] == REVOLVE_OPT_RANGE && !ranged) ranged = true;
            else if (opts[i] == REVOLVE_OPT_FULL && !full) full = true;
            else fail(FAULT_BAD_VALUE);
        }
        double a0 = 0.0, a1 = 2.0 * M_PI;
        const int listTag = reals != nullptr ? *reals : 0;
        // A null pointer and a list tag of 0 both mean that no angles are given; the full turn set
        // above then stands, even with the range option.
        const size_t given = listTag != 0 ? needList(listTag, LIST_TYPE_REAL).reals.size() : 0;
        if (ranged && given > 0) {
            const std::vector<double>& r = needList(listTag, LIST_TYPE_REAL).reals;
            // Only the span is limited, not where it starts: {0.5, 2.0} passes, {1.0, 1.0} is
            // empty and fails, and {0.0, 7.0} fails because it exceeds a full turn of about 6.283.
            if (given != 2 || full || !std::isfinite(r[0]) || !std::isfinite(r[1]) || r[1] <= r[0] + 1e-12 ||
                r[1] - r[0] > 2.0 * M_PI + 1e-12)
                fail(FAULT_BAD_VALUE);
            a0 = r[0], a1 = r[1];
        } else if (given > 0) {
            // Angles without the range option are refused rather than ignored.
            fail(FAULT_BAD_VALUE);
        }
        int& out = needArg(surface);
        Handle(Geom_Curve) profile = profileCopy(curve);
        Handle(Geom_Surface) rev = new Geom_SurfaceOfRevolution(profile, gp_Ax1(p, d));
        // A range that spans the full turn stays untrimmed, so it is stored like a revolution made
        // without a range. The trim acts on u, the angle of revolution, and leaves the profile's
        // parameter v alone.
        if (ranged && given > 0 && a1 - a0 < 2.0 * M_PI - 1e-12)
            rev = new Geom_RectangularTrimmedSurface(rev, a0, a1, Standard_True, Standard_True);
        out = geometryTagFor(rev, 0, true);
    });
}

void OUEXSU(const int* surface, int* curve, double* direction, int* flag, int* ifail) {
    kiCall("OUEXSU", ifail, [&] {
        Entity& e = needSurfaceEntity(surface);
        auto ex = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(unwrapSurface(e.surface));
        if (ex.IsNull()) fail(FAULT_WRONG_CLASS);
        // Taken before geometryTagFor is called, so that nothing after that call reads the entity
        // reference.
        const int body = e.body;
        if (curve != nullptr) *curve = geometryTagFor(ex->BasisCurve(), body, false);
        put3(direction, ex->Direction().XYZ());
        if (flag != nullptr) *flag = periodicFlag(ex);
    });
}

void OUOFSU(const int* surface, int* base, double* distance, int* flag, int* ifail) {
    kiCall("OUOFSU", ifail, [&] {
        Entity& e = needSurfaceEntity(surface);
        auto os = Handle(Geom_OffsetSurface)::DownCast(unwrapSurface(e.surface));
        if (os.IsNull()) fail(FAULT_WRONG_CLASS);
        const int body = e.body;
        if (base != nullptr) *base = geometryTagFor(os->BasisSurface(), body, true);
        // The offset is signed: a negative value lies against the basis surface's normal.
        if (distance != nullptr) *distance = os->Offset();
        if (flag != nullptr) *flag = periodicFlag(os);
    });
}

void OURVSU(const int* surface, int* curve, double* point, double* axis, int* flag, int* count, int* reals,
            int* ifail) {
    kiCall("OURVSU", ifail, [&] {
        Entity& e = needSurfaceEntity(surface);
        // The trim has to be looked for on the stored surface, because the unwrapped one no longer
        // carries the angles.
        auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(e.surface);
        auto rev = Handle(Geom_SurfaceOfRevolution)::DownCast(unwrapSurface(e.surface));
        if (rev.IsNull()) fail(FAULT_WRONG_CLASS);
        const int body = e.body;
        if (curve != nullptr) *curve = geometryTagFor(rev->BasisCurve(), body, false);
        put3(point, rev->Location().XYZ());
        put3(axis, rev->Direction().XYZ());
        // A revolution is periodic in u whatever its profile, so periodicFlag would give 1 each
        // time; the profile curve is asked instead.
        if (flag != nullptr) *flag = rev->BasisCurve()->IsPeriodic() ? 1 : 0;
        int n = 0;
        if (!trimmed.IsNull()) {
            double u0, u1, v0, v1;
            trimmed->Bounds(u0, u1, v0, v1);
            n = 2;
            if (reals != nullptr) {
                ListData& l = outputList(reals, LIST_TYPE_REAL);
                l.reals = {u0, u1};
            }
        }
        // The count is 2 for a trimmed revolution and 0 otherwise, and is set even when no list is
        // asked for.
        if (count != nullptr) *count = n;
    });
}
