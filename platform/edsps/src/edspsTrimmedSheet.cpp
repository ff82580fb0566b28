// Trimmed sheets: a sheet of one face on a surface bounded by loops of SP-curves (CRTSFA), the
// enquiries that read such a sheet's edges back (precision, geometry, SP-curve and B-curve data),
// and the exact or fitted B-surface form of a piece of a surface (PK_SURF_make_bsurf).
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edspsSpcurve.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace edsps {
namespace {

// One trimming curve: its (u, v) piece on the surface.
struct TrimPiece {
    Handle(Geom2d_Curve) uv;
    double first = 0.0, last = 0.0;
};

// The (u, v) piece of an SP-curve or of a trimmed curve over one; the curve must lie on surface.
TrimPiece trimPiece(int tag, const Handle(Geom_Surface)& surface) {
    Entity& e = needKind(tag, Kind::Curve);
    SpcurveData sp;
    TrimPiece piece;
    if (e.cls == CLASS_TRIMMED_CURVE) {
        sp = trimmedSpcurveData(tag);
        if (sp.uv.IsNull()) fail(FAULT_WRONG_CLASS);  // a piece of a curve in space
        piece.first = e.curve->FirstParameter(), piece.last = e.curve->LastParameter();
    } else {
        sp = spcurveData(tag);
        if (sp.uv.IsNull()) fail(FAULT_WRONG_CLASS);  // not on a surface's parameter space
        piece.first = sp.uv->FirstParameter(), piece.last = sp.uv->LastParameter();
    }
    if (sp.surface != surface) fail(FAULT_BAD_VALUE);  // an SP-curve of another surface
    piece.uv = Handle(Geom2d_Curve)::DownCast(sp.uv->Copy());
    return piece;
}

gp_Pnt pointOf(const TrimPiece& p, const Handle(Geom_Surface)& s, double t) {
    const gp_Pnt2d uv = p.uv->Value(t);
    return s->Value(uv.X(), uv.Y());
}

// The 3D length of a piece (sampled chord length).
double pieceLength(const TrimPiece& p, const Handle(Geom_Surface)& s) {
    constexpr int kSamples = 16;
    double len = 0.0;
    gp_Pnt prev = pointOf(p, s, p.first);
    for (int i = 1; i <= kSamples; ++i) {
        gp_Pnt q = pointOf(p, s, p.first + (p.last - p.first) * i / kSamples);
        len += prev.Distance(q);
        prev = q;
    }
    return len;
}

// A closed wire of the loop's pieces in order: each piece's end meets the next one's start
// through one shared vertex, placed midway with a tolerance that covers the gap.
TopoDS_Wire loopWire(const std::vector<TrimPiece>& pieces, const Handle(Geom_Surface)& s, double& worstGap) {
    BRep_Builder bb;
    const size_t n = pieces.size();
    std::vector<TopoDS_Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        const gp_Pnt end = pointOf(pieces[i], s, pieces[i].last);
        const gp_Pnt start = pointOf(pieces[(i + 1) % n], s, pieces[(i + 1) % n].first);
        const double gap = end.Distance(start);
        worstGap = std::max(worstGap, gap);
        bb.MakeVertex(vertices[i], gp_Pnt(0.5 * (end.XYZ() + start.XYZ())),
                      std::max(Precision::Confusion(), 0.5 * gap + Precision::Confusion()));
    }
    TopoDS_Wire wire;
    bb.MakeWire(wire);
    for (size_t i = 0; i < n; ++i) {
        const TopoDS_Vertex& v0 = vertices[(i + n - 1) % n];
        const TopoDS_Vertex& v1 = vertices[i];
        BRepBuilderAPI_MakeEdge me(pieces[i].uv, s, v0, v1, pieces[i].first, pieces[i].last);
        if (!me.IsDone()) fail(FAULT_ALGORITHM);
        bb.Add(wire, me.Edge());
    }
    wire.Closed(true);
    return wire;
}

// The state of a build: the tolerance must cover the loops' gaps, and stay well below the
// shortest trimming curve (a tolerance that swallows a curve would collapse it).
int trimState(double tolerance, double worstGap, double shortest) {
    if (worstGap > tolerance) return TRIM_STATE_TOLERANCE_TOO_SMALL;
    if (tolerance >= 0.5 * shortest) return TRIM_STATE_TOLERANCE_TOO_LARGE;
    return TRIM_STATE_OK;
}

Handle(Geom_BSplineCurve) bcurveOf(int tag) {
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(unwrapCurve(needCurve(tag)));
    if (b.IsNull()) fail(FAULT_WRONG_CLASS);
    return b;
}

// The kept parameter-space B-curve of each SP-curve (one tag per SP-curve, made at the first ask).
std::unordered_map<int, int>& parameterBcurves() {
    static std::unordered_map<int, int> tags;
    return tags;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRTSFA(const int* surface, const int* flag, const int* nloops, const int* loops, const double* tolerance,
            const double* tolerance2, const int* option, const int* ntokens, const int* tokens, int* sheet,
            int* nfaces, int* state, int* ifail) {
    kiCall("CRTSFA", ifail, [&] {
        const Handle(Geom_Surface) s = needSurface(needArg(surface));
        (void)needArg(flag);  // accepted with any value
        const int n = needArg(nloops);
        const double tol = needArg(tolerance), tol2 = needArg(tolerance2);
        const int opt = needArg(option), nt = needArg(ntokens);
        int& sheetOut = needArg(sheet);
        int& stateOut = needArg(state);
        if (loops == nullptr || (nt > 0 && tokens == nullptr)) fail(FAULT_NULL_ARGUMENT);
        if (n < 1 || !(tol > 0.0) || !std::isfinite(tol) || !(tol2 >= 0.0) || !std::isfinite(tol2))
            fail(FAULT_BAD_VALUE);
        if (opt != TRIM_SHEET_SINGLE_TRY && opt != TRIM_SHEET_RETRYING) fail(FAULT_BAD_VALUE);
        if (nt < 0) fail(FAULT_BAD_VALUE);
        for (int i = 0; i < nt; ++i)
            if (tokens[i] != TRIM_SHEET_TOKEN_1 && tokens[i] != TRIM_SHEET_TOKEN_2 && tokens[i] != TRIM_SHEET_TOKEN_3)
                fail(FAULT_BAD_VALUE);

        std::vector<std::vector<TrimPiece>> pieces(static_cast<size_t>(n));
        double shortest = 1e300;
        for (int i = 0; i < n; ++i) {
            const ListData& l = needList(loops[i], LIST_TYPE_TAG);
            if (l.ints.empty()) fail(FAULT_BAD_VALUE);
            for (int c : l.ints) {
                pieces[size_t(i)].push_back(trimPiece(c, s));
                shortest = std::min(shortest, pieceLength(pieces[size_t(i)].back(), s));
            }
        }
        if (!(shortest > Precision::Confusion())) fail(FAULT_BAD_VALUE);  // a curve of no length

        // The face on a copy of the surface, so the free surface and the body share no geometry.
        Handle(Geom_Surface) own = Handle(Geom_Surface)::DownCast(s->Copy());
        double worstGap = 0.0;
        BRep_Builder bb;
        TopoDS_Face face;
        bb.MakeFace(face, own, Precision::Confusion());
        try {
            for (const std::vector<TrimPiece>& loop : pieces) bb.Add(face, loopWire(loop, own, worstGap));
            BRepLib::BuildCurves3d(face);
            // Loops turned so that the face is the region they bound (an outer loop and holes);
            // on a periodic surface, loops that each go once round it get the seam between them.
            ShapeFix_Face fix(face);
            fix.FixOrientation();
            fix.FixMissingSeam();
            face = fix.Face();
            BRepLib::SameParameter(face, std::max(tol, worstGap));
        } catch (const Standard_Failure&) {
            fail(FAULT_ALGORITHM);
        }
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        if (!(props.Mass() > 0.0) || !BRepCheck_Analyzer(face).IsValid()) fail(FAULT_ALGORITHM);
        needShapeInBox(face);

        sheetOut = makeBody(openShellOf(face));
        stateOut = trimState(tol, worstGap, shortest);
        if (nfaces != nullptr) *nfaces = 1;
    });
}

PK_ERROR_code_t PK_EDGE_ask_precision(PK_ENTITY_t edge, double* precision) {
    return guarded("PK_EDGE_ask_precision", true, [&] {
        const TopoDS_Edge& e = needEdgeShape(edge);
        needArg(precision) = BRep_Tool::Tolerance(e);
    });
}

PK_ERROR_code_t PK_EDGE_ask_geometry(PK_ENTITY_t edge, PK_LOGICAL_t want_interval, PK_ENTITY_t* curve,
                                     PK_CLASS_t* curve_class, double ends[6], PK_INTERVAL_t* interval,
                                     PK_LOGICAL_t* sense) {
    return guarded("PK_EDGE_ask_geometry", true, [&] {
        const TopoDS_Edge& e = needEdgeShape(edge);
        PK_ENTITY_t& curveOut = needArg(curve);
        double f = 0.0, l = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
        if (want_interval && interval == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (c.IsNull()) {  // a degenerate edge: no curve
            curveOut = 0;
            if (curve_class != nullptr) *curve_class = 0;
            return;
        }
        const int tag = geometryTagFor(c, need(edge).body, false);
        curveOut = tag;
        if (curve_class != nullptr) *curve_class = need(tag).cls;
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), v0, v1);
        if (ends != nullptr) {
            put3(ends, (v0.IsNull() ? c->Value(f) : BRep_Tool::Pnt(v0)).XYZ());
            put3(ends + 3, (v1.IsNull() ? c->Value(l) : BRep_Tool::Pnt(v1)).XYZ());
        }
        if (want_interval) interval->value[0] = f, interval->value[1] = l;
        if (sense != nullptr) *sense = 1;  // the edge runs with its curve
    });
}

PK_ERROR_code_t PK_SPCURVE_ask(PK_ENTITY_t spcurve, PK_SPCURVE_sf_t* data) {
    return guarded("PK_SPCURVE_ask", true, [&] {
        needKind(spcurve, Kind::Curve);
        PK_SPCURVE_sf_t& out = needArg(data);
        SpcurveData sp = spcurveData(spcurve);
        if (sp.uv.IsNull()) fail(FAULT_WRONG_CLASS);
        auto surfaceIt = session().geometryTag.find(sp.surface.get());
        if (surfaceIt == session().geometryTag.end() || find(surfaceIt->second) == nullptr) fail(FAULT_ALGORITHM);
        int& kept = parameterBcurves()[spcurve];
        if (find(kept) == nullptr) {
            // The (u, v) B-spline as a B-curve in the plane z = 0, read as parameter-space data.
            const Handle(Geom2d_BSplineCurve)& uv = sp.uv;
            TColgp_Array1OfPnt poles(1, uv->NbPoles());
            for (int i = 1; i <= uv->NbPoles(); ++i) poles.SetValue(i, gp_Pnt(uv->Pole(i).X(), uv->Pole(i).Y(), 0.0));
            TColStd_Array1OfReal knots(1, uv->NbKnots());
            TColStd_Array1OfInteger mults(1, uv->NbKnots());
            uv->Knots(knots);
            uv->Multiplicities(mults);
            Handle(Geom_BSplineCurve) b;
            if (uv->IsRational()) {
                TColStd_Array1OfReal weights(1, uv->NbPoles());
                uv->Weights(weights);
                b = new Geom_BSplineCurve(poles, weights, knots, mults, uv->Degree(), uv->IsPeriodic());
            } else {
                b = new Geom_BSplineCurve(poles, knots, mults, uv->Degree(), uv->IsPeriodic());
            }
            kept = geometryTagFor(b, 0, false);
            markParameterCurve(kept);
        }
        out.surf = surfaceIt->second;
        out.curve = kept;
    });
}

PK_ERROR_code_t PK_BCURVE_ask(PK_ENTITY_t bcurve, PK_BCURVE_sf_t* data) {
    return guarded("PK_BCURVE_ask", true, [&] {
        Handle(Geom_BSplineCurve) b = bcurveOf(bcurve);
        PK_BCURVE_sf_t& out = needArg(data);
        const int n = b->NbPoles(), dim = b->IsRational() ? 4 : 3;
        std::vector<double> vertices;
        for (int i = 1; i <= n; ++i) {
            const gp_Pnt p = b->Pole(i);
            vertices.insert(vertices.end(), {p.X(), p.Y(), p.Z()});
            if (dim == 4) vertices.push_back(b->Weight(i));
        }
        std::vector<double> knots;
        std::vector<int> mults;
        for (int i = 1; i <= b->NbKnots(); ++i) knots.push_back(b->Knot(i)), mults.push_back(b->Multiplicity(i));
        out.degree = b->Degree();
        out.n_vertices = n;
        out.vertex_dim = dim;
        out.is_rational = b->IsRational() ? 1 : 0;
        out.periodic = b->IsPeriodic() ? PARAM_PERIODIC : PARAM_NOT_PERIODIC;
        out.closed = b->IsClosed() ? 1 : 0;
        out.n_knots = int(knots.size());
        out.vertex = callerArray(vertices);
        out.knot = callerArray(knots);
        out.knot_mult = callerArray(mults);
    });
}

PK_ERROR_code_t PK_SURF_make_bsurf(PK_ENTITY_t surf, PK_UVBOX_t uvbox, int option1, int option2, double tolerance,
                                   PK_ENTITY_t* bsurf) {
    return guarded("PK_SURF_make_bsurf", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        PK_ENTITY_t& out = needArg(bsurf);
        (void)option1;
        (void)option2;
        const double u0 = uvbox.param[0], v0 = uvbox.param[1], u1 = uvbox.param[2], v1 = uvbox.param[3];
        for (double x : uvbox.param)
            if (!std::isfinite(x)) fail(FAULT_BAD_VALUE);
        if (!(u1 > u0) || !(v1 > v0) || !(tolerance > 0.0) || !std::isfinite(tolerance)) fail(FAULT_BAD_VALUE);
        Handle(Geom_BSplineSurface) b;
        try {
            Handle(Geom_RectangularTrimmedSurface) piece = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
            b = GeomConvert::SurfaceToBSplineSurface(piece);
        } catch (const Standard_Failure&) {
            b.Nullify();
        }
        if (b.IsNull()) {
            // No exact form over the box: a fit within the tolerance.
            try {
                Handle(Geom_RectangularTrimmedSurface) piece = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
                GeomConvert_ApproxSurface approx(piece, tolerance, GeomAbs_C1, GeomAbs_C1, 9, 9, 100, 0);
                if (approx.HasResult() && approx.MaxError() <= tolerance) b = approx.Surface();
            } catch (const Standard_Failure&) {
                b.Nullify();
            }
        }
        if (b.IsNull()) fail(FAULT_ALGORITHM);
        needSurfaceInBox(b);
        out = geometryTagFor(b, 0, true);
    });
}

}  // extern "C"
