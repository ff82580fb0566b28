// The modelling size box and its checks.
#include "edspsSizeBox.h"

#include "edspsCore.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_SweptSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>

namespace edsps {

bool inBox(const gp_Pnt& p) {
    for (double c : {p.X(), p.Y(), p.Z()})
        if (!(std::fabs(c) <= kBoxHalfSide)) return false;  // NaN fails too
    return true;
}

// Only the magnitude counts, so negative values and zero fit, while NaN and infinities don't.
bool lengthFits(double value) { return std::fabs(value) <= kMaxLength; }

// Unlike lengthFits this also has a lower limit, for dimensions such as a radius that can't be
// zero or negative.
bool sizeFits(double value) { return value > kLinearPrecision && value <= kMaxLength; }

// Converts and checks in one step. The caller chooses the fault raised for a point outside the
// box.
gp_Pnt boxPoint(const double* p, int fault) {
    gp_Pnt q = toPnt(p);
    needInBox(q, fault);
    return q;
}

void needInBox(const gp_Pnt& p, int fault) {
    if (!inBox(p)) fail(fault);
}

void needLength(double value, int fault) {
    if (!lengthFits(value)) fail(fault);
}

void needSize(double value, int fault) {
    if (!sizeFits(value)) fail(fault);
}

// Checks the data that define a curve, not its extent. Trimmed and offset curves are followed down
// to their basis; a null handle or a curve type not listed passes unchecked.
void needCurveInBox(const Handle(Geom_Curve)& c) {
    if (c.IsNull()) return;
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) return needCurveInBox(t->BasisCurve());
    if (auto o = Handle(Geom_OffsetCurve)::DownCast(c)) {
        needLength(o->Offset());
        return needCurveInBox(o->BasisCurve());
    }
    // A line has no end, so only its origin can be held to the box.
    if (auto l = Handle(Geom_Line)::DownCast(c)) return needInBox(l->Position().Location());
    if (auto k = Handle(Geom_Conic)::DownCast(c)) {
        // Centre and radii are checked separately, so a circle centred near the side of the box
        // may still reach out of it.
        needInBox(k->Location());
        if (auto ci = Handle(Geom_Circle)::DownCast(c)) needSize(ci->Radius());
        if (auto el = Handle(Geom_Ellipse)::DownCast(c)) needSize(el->MajorRadius()), needSize(el->MinorRadius());
        if (auto hy = Handle(Geom_Hyperbola)::DownCast(c)) needLength(hy->MajorRadius()), needLength(hy->MinorRadius());
        if (auto pa = Handle(Geom_Parabola)::DownCast(c)) needLength(pa->Focal());
        return;
    }
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) {
        // The box is convex, so with positive weights a curve whose poles are inside is inside
        // too. The reverse doesn't hold: a pole outside is refused even if the curve stays in.
        for (int i = 1; i <= b->NbPoles(); ++i) needInBox(b->Pole(i));
        return;
    }
    if (auto z = Handle(Geom_BezierCurve)::DownCast(c)) {
        for (int i = 1; i <= z->NbPoles(); ++i) needInBox(z->Pole(i));
        return;
    }
}

// The surface counterpart of needCurveInBox, with the same rules for wrapped, null and unlisted
// types.
void needSurfaceInBox(const Handle(Geom_Surface)& s) {
    if (s.IsNull()) return;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) return needSurfaceInBox(t->BasisSurface());
    if (auto o = Handle(Geom_OffsetSurface)::DownCast(s)) {
        needLength(o->Offset());
        return needSurfaceInBox(o->BasisSurface());
    }
    if (auto e = Handle(Geom_ElementarySurface)::DownCast(s)) {
        needInBox(e->Location());
        if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) needSize(cy->Radius());
        // The reference radius may be zero, when the cone's location is its apex, so it is held to
        // the length limit only.
        if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) needLength(co->RefRadius());
        if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) needSize(sp->Radius());
        if (auto to = Handle(Geom_ToroidalSurface)::DownCast(s))
            needLength(to->MajorRadius()), needSize(to->MinorRadius());
        return;
    }
    if (auto w = Handle(Geom_SweptSurface)::DownCast(s)) {
        // A revolution is also checked at its axis location. For both swept kinds the basis curve
        // is then checked, but not how far the sweep carries it.
        if (auto r = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) needInBox(r->Location());
        return needCurveInBox(w->BasisCurve());
    }
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) {
        for (int i = 1; i <= b->NbUPoles(); ++i)
            for (int j = 1; j <= b->NbVPoles(); ++j) needInBox(b->Pole(i, j));
        return;
    }
    if (auto z = Handle(Geom_BezierSurface)::DownCast(s)) {
        for (int i = 1; i <= z->NbUPoles(); ++i)
            for (int j = 1; j <= z->NbVPoles(); ++j) needInBox(z->Pole(i, j));
        return;
    }
}

namespace {

bool boxInside(const Bnd_Box& b) {
    // An empty shape has nothing outside the box, while an open box reaches to infinity and can't
    // fit.
    if (b.IsVoid()) return true;
    if (b.IsOpen()) return false;
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    // Two opposite corners are enough because both boxes are aligned with the axes.
    return inBox(gp_Pnt(x0, y0, z0)) && inBox(gp_Pnt(x1, y1, z1));
}

}  // namespace

void needShapeInBox(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return;
    Bnd_Box quick;
    // The last argument keeps any stored triangulation out of the measurement, so the box comes
    // from the geometry.
    BRepBndLib::Add(shape, quick, false);
    if (boxInside(quick)) return;
    // The quick box holds the poles of curved geometry: measure the shape itself before refusing.
    Bnd_Box exact;
    // The tighter box costs more to compute, so it is reached only when the quick one doesn't fit.
    // Its last two arguments leave out triangulation and shape tolerances.
    BRepBndLib::AddOptimal(shape, exact, false, false);
    if (!boxInside(exact)) fail(FAULT_BAD_VALUE);
}

// A coarse check on a transformation before it is applied: the corners of the shape's box are
// mapped and must land within four times the box's half side.
void needImageNearBox(const TopoDS_Shape& shape, const gp_GTrsf& g) {
    if (shape.IsNull()) return;
    Bnd_Box b;
    BRepBndLib::Add(shape, b, false);
    if (b.IsVoid()) return;
    if (b.IsOpen()) fail(FAULT_BAD_VALUE);
    double lo[3], hi[3];
    b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const double reach = 4.0 * kBoxHalfSide;
    for (int k = 0; k < 8; ++k) {
        // The three low bits of k pick the low or high end of each axis: k = 5 takes high x, low y
        // and high z. An affine map keeps the box within the hull of its mapped corners, so
        // testing the eight of them covers the whole image.
        gp_XYZ c((k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]);
        g.Transforms(c);
        // The negated comparison also refuses a coordinate that the map turned into NaN.
        for (double v : {c.X(), c.Y(), c.Z()})
            if (!(std::fabs(v) <= reach)) fail(FAULT_BAD_VALUE);
    }
}

}  // namespace edsps
