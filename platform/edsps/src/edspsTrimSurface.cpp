// Trimmed-surface output of faces for export writers: OUTSFA gives a face as one B-surface with
// its boundary loops as SP-curves in that surface's parameter space, the fin (or vertex) each
// trimming curve runs along and, when asked, its model-space curve; OUSPCU gives an SP-curve's
// B-spline data in parameter space.
//
// The B-surface keeps the face's own parametrisation, so that the faces' p-curves are the
// trimming curves as they are: the exact B-spline form where Open CASCADE's conversion keeps the
// parameters (planes, B-surfaces, ...), else an approximation in the same parameters within the
// surface tolerance.
#include "edspsCore.h"
#include "edspsFlatKnots.h"
#include "edspsGeomUtil.h"
#include "edspsSpcurve.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>

namespace edsps {
namespace {

constexpr double kDefaultTolerance = 1e-6;  // surface tolerance when no option gives one
constexpr int kParameterChecks = 5;         // grid of points that tests a conversion's parameters

// One trimming curve, computed before any entity is made.
struct TrimCurve {
    Handle(Geom2d_BSplineCurve) uv;
    Handle(Geom_BSplineCurve) model;  // null for a degenerate edge
    int owner = 0;                    // fin, vertex (degenerate edge) or 0 (seam)
};

double toleranceOption(int dataTag) {
    const ListData& l = needList(dataTag, LIST_TYPE_REAL);
    if (l.reals.size() != 1 || !(l.reals[0] > 0.0) || !std::isfinite(l.reals[0])) fail(FAULT_BAD_VALUE);
    return l.reals[0];
}

// The face's surface as a B-surface over the face's box in the surface's own parameters.
Handle(Geom_BSplineSurface) bsurfaceOf(const Handle(Geom_Surface)& s, const double box[4], double tol) {
    Handle(Geom_Surface) basis = unwrapSurface(s);
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(basis)) return Handle(Geom_BSplineSurface)::DownCast(b->Copy());
    Handle(Geom_RectangularTrimmedSurface) piece =
        new Geom_RectangularTrimmedSurface(basis, box[0], box[1], box[2], box[3]);
    Handle(Geom_BSplineSurface) exact = GeomConvert::SurfaceToBSplineSurface(piece);
    bool sameParameters = !exact.IsNull();
    for (int i = 0; i < kParameterChecks && sameParameters; ++i)
        for (int j = 0; j < kParameterChecks && sameParameters; ++j) {
            const double u = box[0] + (box[1] - box[0]) * i / (kParameterChecks - 1);
            const double v = box[2] + (box[3] - box[2]) * j / (kParameterChecks - 1);
            const gp_Pnt p = basis->Value(u, v);
            sameParameters = exact->Value(u, v).Distance(p) <= 1e-9 * std::max(1.0, p.XYZ().Modulus());
        }
    if (sameParameters) return exact;
    GeomConvert_ApproxSurface approx(piece, tol, GeomAbs_C1, GeomAbs_C1, 9, 9, 64, 1);
    if (!approx.HasResult() || approx.MaxError() > tol) fail(FAULT_ALGORITHM);
    return approx.Surface();
}

// The p-curve of an edge use as a polynomial B-spline running the way of the use.
Handle(Geom2d_BSplineCurve) trimmingCurve(const TopoDS_Edge& use, const TopoDS_Face& face, double tol) {
    double f = 0.0, l = 0.0;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(use, face, f, l);
    if (pc.IsNull() || !(l > f)) fail(FAULT_ALGORITHM);
    Handle(Geom2d_BSplineCurve) b = Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(pc, f, l));
    if (b.IsNull()) fail(FAULT_ALGORITHM);
    if (b->IsRational()) {
        Geom2dConvert_ApproxCurve approx(b, tol, GeomAbs_C1, 64, 9);
        if (!approx.HasResult() || approx.MaxError() > tol) fail(FAULT_ALGORITHM);
        b = approx.Curve();
    }
    if (use.Orientation() == TopAbs_REVERSED) b->Reverse();
    return b;
}

Handle(Geom_BSplineCurve) modelCurve(const TopoDS_Edge& use) {
    if (BRep_Tool::Degenerated(use)) return Handle(Geom_BSplineCurve)();
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(use, f, l);
    if (c.IsNull()) fail(FAULT_ALGORITHM);
    Handle(Geom_BSplineCurve) b = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
    if (use.Orientation() == TopAbs_REVERSED) b->Reverse();
    return b;
}

// The fin of the face that is this use of the edge: same edge, same sense; any use of the edge
// by the face when none runs the same way.
int finOf(int bodyTag, int faceTag, int edgeTag, bool positive) {
    ensureDerived(bodyTag);
    int any = 0;
    for (int fin : needBody(bodyTag).fins) {
        const Entity* e = find(fin);
        if (e == nullptr || !e->links || e->links->face != faceTag || e->links->edge != edgeTag) continue;
        if (e->links->positive == positive) return fin;
        if (any == 0) any = fin;
    }
    return any;
}

// The face's boundary edge uses (dangling edges left out) chained into loops end to start, the
// outer wire's first.
std::vector<std::vector<TopoDS_Edge>> boundaryLoops(const TopoDS_Face& face) {
    std::vector<TopoDS_Wire> wires;
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        if (w.Current().IsSame(outer))
            wires.insert(wires.begin(), TopoDS::Wire(w.Current()));
        else
            wires.push_back(TopoDS::Wire(w.Current()));
    }
    std::vector<std::vector<TopoDS_Edge>> loops;
    for (const TopoDS_Wire& wire : wires) {
        std::vector<TopoDS_Edge> uses;
        for (TopExp_Explorer x(wire, TopAbs_EDGE); x.More(); x.Next()) {
            const TopAbs_Orientation o = x.Current().Orientation();
            if (o == TopAbs_FORWARD || o == TopAbs_REVERSED) uses.push_back(TopoDS::Edge(x.Current()));
        }
        std::vector<char> used(uses.size(), 0);
        for (size_t first = 0; first < uses.size(); ++first) {
            if (used[first]) continue;
            std::vector<TopoDS_Edge> loop{uses[first]};
            used[first] = 1;
            const TopoDS_Vertex start = TopExp::FirstVertex(uses[first], true);
            TopoDS_Vertex end = TopExp::LastVertex(uses[first], true);
            while (!end.IsSame(start)) {
                size_t next = uses.size();
                for (size_t i = 0; i < uses.size() && next == uses.size(); ++i)
                    if (!used[i] && TopExp::FirstVertex(uses[i], true).IsSame(end)) next = i;
                if (next == uses.size()) break;  // an open chain ends the loop
                used[next] = 1;
                loop.push_back(uses[next]);
                end = TopExp::LastVertex(uses[next], true);
            }
            loops.push_back(loop);
        }
    }
    return loops;
}

// A seam: the face uses the edge twice. (An edge between two faces of one closed surface has two
// p-curves on it too, but each face uses it once.)
bool usedTwice(const TopoDS_Face& face, const TopoDS_Edge& edge) {
    int uses = 0;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) uses += x.Current().IsSame(edge) ? 1 : 0;
    return uses > 1;
}

int newTagList(const std::vector<int>& items) {
    int slot = 0;
    outputList(&slot, LIST_TYPE_TAG).ints = items;
    return slot;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void OUTSFA(const int* face, const int* nopts, const int* opts, const int* optData, int* surface, int* npieces,
            int* loopLists, int* finLists, int* curveLists, int* ifail) {
    kiCall("OUTSFA", ifail, [&] {
        const int faceTag = needArg(face);
        Entity& fe = needKind(faceTag, Kind::Face);
        const int n = needArg(nopts);
        if (n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && (opts == nullptr || optData == nullptr)) fail(FAULT_NULL_ARGUMENT);
        int& surfaceOut = needArg(surface);
        int& piecesOut = needArg(npieces);
        needArg(loopLists);
        needArg(finLists);
        needArg(curveLists);
        bool wantSurface = false, wantModel = false;
        double surfaceTol = kDefaultTolerance, curveTol = -1.0;
        for (int i = 0; i < n; ++i) {
            switch (opts[i]) {
                case TRIMSURF_OPT_SURFACE: wantSurface = true; break;
                case TRIMSURF_OPT_MODEL_CURVES: wantModel = true; break;
                case TRIMSURF_OPT_SURFACE_TOL: surfaceTol = toleranceOption(optData[i]); break;
                case TRIMSURF_OPT_CURVE_TOL: curveTol = toleranceOption(optData[i]); break;
                case TRIMSURF_OPT_SPCURVES:
                case TRIMSURF_OPT_ACCEPTED: break;
                default: fail(FAULT_BAD_VALUE);
            }
        }
        if (curveTol <= 0.0) curveTol = 0.5 * surfaceTol;
        for (int* slot : {loopLists, finLists, curveLists})
            if (*slot != 0) needList(*slot, LIST_TYPE_TAG);

        // Everything is worked out before the first entity is made, so a fault leaves nothing.
        const TopoDS_Face f = TopoDS::Face(fe.shape);
        Handle(Geom_Surface) own = BRep_Tool::Surface(f);
        if (own.IsNull()) fail(FAULT_NO_TRIMMED_FORM);
        double box[4];
        BRepTools::UVBounds(f, box[0], box[1], box[2], box[3]);
        Handle(Geom_BSplineSurface) bsurface = wantSurface ? bsurfaceOf(own, box, surfaceTol) : nullptr;
        const Handle(Geom_Surface) carrier = wantSurface ? Handle(Geom_Surface)(bsurface) : own;
        std::vector<std::vector<TrimCurve>> loops;
        for (const std::vector<TopoDS_Edge>& uses : boundaryLoops(f)) {
            std::vector<TrimCurve> loop;
            for (const TopoDS_Edge& use : uses) {
                TrimCurve t;
                t.uv = trimmingCurve(use, f, curveTol);
                if (wantModel) t.model = modelCurve(use);
                if (BRep_Tool::Degenerated(use))
                    t.owner = tagOfShape(fe.body, TopExp::FirstVertex(use));
                else if (!usedTwice(f, use))  // a seam has no fin
                    t.owner = finOf(fe.body, faceTag, tagOfShape(fe.body, use), use.Orientation() != TopAbs_REVERSED);
                loop.push_back(t);
            }
            loops.push_back(loop);
        }

        const int surfaceTag = wantSurface ? geometryTagFor(bsurface, 0, true) : 0;
        std::vector<int> curveLoops, finLoops, modelLoops;
        for (const std::vector<TrimCurve>& loop : loops) {
            std::vector<int> curves, fins, models;
            for (const TrimCurve& t : loop) {
                curves.push_back(makeSpcurveEntity(t.uv, carrier));
                fins.push_back(t.owner);
                if (wantModel) models.push_back(t.model.IsNull() ? 0 : geometryTagFor(t.model, 0, false));
            }
            curveLoops.push_back(newTagList(curves));
            finLoops.push_back(newTagList(fins));
            if (wantModel) modelLoops.push_back(newTagList(models));
        }
        outputList(loopLists, LIST_TYPE_TAG).ints.push_back(newTagList(curveLoops));
        outputList(finLists, LIST_TYPE_TAG).ints.push_back(newTagList(finLoops));
        ListData& model = outputList(curveLists, LIST_TYPE_TAG);
        if (wantModel) model.ints.push_back(newTagList(modelLoops));
        surfaceOut = surfaceTag;
        piecesOut = 1;
    });
}

void OUSPCU(const int* curve, int* ctrlList, int* dimension, int* order, int* count, int* knotList, int* periodic,
            int* ifail) {
    kiCall("OUSPCU", ifail, [&] {
        const int tag = needArg(curve);
        needKind(tag, Kind::Curve);
        const SpcurveData sp = spcurveData(tag);
        if (sp.uv.IsNull()) fail(FAULT_WRONG_CLASS);
        for (int* slot : {ctrlList, knotList})
            if (slot != nullptr && *slot != 0) needList(*slot, LIST_TYPE_REAL);
        const Handle(Geom2d_BSplineCurve)& b = sp.uv;
        const bool rational = b->IsRational();
        const int n = b->NbPoles(), dim = rational ? 3 : 2;
        std::vector<double> pts;
        for (int i = 1; i <= n; ++i) {
            const double w = rational ? b->Weight(i) : 1.0;
            pts.push_back(b->Pole(i).X() * w);
            pts.push_back(b->Pole(i).Y() * w);
            if (rational) pts.push_back(w);
        }
        TColStd_Array1OfReal knots(1, b->NbKnots());
        TColStd_Array1OfInteger mults(1, b->NbKnots());
        b->Knots(knots);
        b->Multiplicities(mults);
        const std::vector<double> flat = knotsToFlat(knots, mults, b->IsPeriodic());
        if (ctrlList != nullptr) {
            ListData& l = outputList(ctrlList, LIST_TYPE_REAL);
            l.reals.insert(l.reals.end(), pts.begin(), pts.end());
        }
        if (knotList != nullptr) {
            ListData& l = outputList(knotList, LIST_TYPE_REAL);
            l.reals.insert(l.reals.end(), flat.begin(), flat.end());
        }
        if (dimension != nullptr) *dimension = dim;
        if (order != nullptr) *order = b->Degree() + 1;
        if (count != nullptr) *count = n;
        if (periodic != nullptr) *periodic = b->IsPeriodic() ? 1 : 0;
    });
}

}  // extern "C"
