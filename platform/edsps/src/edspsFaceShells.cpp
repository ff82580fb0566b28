// Shells of chosen faces: sets joined across shared edges, closure and planar caps.
#include "edspsFaceShells.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ShapeFix_Face.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <numeric>
#include <utility>

namespace edsps {

// The faces in sets joined across shared edges, each set in the order given.
std::vector<std::vector<TopoDS_Face>> connectedSets(const std::vector<TopoDS_Face>& faces) {
    std::vector<size_t> root(faces.size());
    std::iota(root.begin(), root.end(), size_t(0));
    auto top = [&](size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    NCollection_DataMap<TopoDS_Shape, size_t, TopTools_ShapeMapHasher> firstUser;
    for (size_t i = 0; i < faces.size(); ++i)
        for (TopExp_Explorer ex(faces[i], TopAbs_EDGE); ex.More(); ex.Next()) {
            if (const size_t* j = firstUser.Seek(ex.Current())) root[top(i)] = top(*j);
            else firstUser.Bind(ex.Current(), i);
        }
    std::vector<std::vector<TopoDS_Face>> sets;
    std::vector<long> setOf(faces.size(), -1);
    for (size_t i = 0; i < faces.size(); ++i) {
        size_t r = top(i);
        if (setOf[r] < 0) {
            setOf[r] = long(sets.size());
            sets.emplace_back();
        }
        sets[size_t(setOf[r])].push_back(faces[i]);
    }
    return sets;
}

TopoDS_Shell shellOf(const std::vector<TopoDS_Face>& faces) {
    BRep_Builder bb;
    TopoDS_Shell shell;
    bb.MakeShell(shell);
    for (const TopoDS_Face& f : faces) bb.Add(shell, f);
    return shell;
}

// Every edge of the shell used by exactly two of its faces.
bool isClosed(const TopoDS_Shell& shell) {
    TopTools_IndexedDataMapOfShapeListOfShape uses;
    TopExp::MapShapesAndAncestors(shell, TopAbs_EDGE, TopAbs_FACE, uses);
    for (int i = 1; i <= uses.Extent(); ++i) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(uses.FindKey(i)))) continue;
        if (uses(i).Extent() != 2) return false;
    }
    return uses.Extent() > 0;
}

namespace {

// Closes each open boundary loop of the faces' shell with the face makeCap gives (a null face
// leaves the loop open); a cap uses each boundary edge against the sense of the face it closes.
template <class MakeCap>
void capOpenLoops(std::vector<TopoDS_Face>& faces, MakeCap makeCap) {
    TopoDS_Shell shell = shellOf(faces);
    ShapeAnalysis_FreeBounds bounds(shell, Standard_False, Standard_True);
    NCollection_DataMap<TopoDS_Shape, TopAbs_Orientation, TopTools_ShapeMapHasher> sense;
    for (const TopoDS_Face& f : faces)
        for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) sense.Bind(ex.Current(), ex.Current().Orientation());
    for (TopExp_Explorer w(bounds.GetClosedWires(), TopAbs_WIRE); w.More(); w.Next()) {
        TopoDS_Face cap = makeCap(TopoDS::Wire(w.Current()));
        if (cap.IsNull()) continue;
        for (TopExp_Explorer ex(cap, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopAbs_Orientation* o = sense.Seek(ex.Current());
            if (o != nullptr && *o == ex.Current().Orientation()) cap.Reverse();
            break;
        }
        faces.push_back(cap);
    }
}

// The surface of the first face of onto that holds every edge of the wire, sampled at five
// points an edge.
Handle(Geom_Surface) surfaceHolding(const TopoDS_Wire& wire, const TopoDS_Shape& onto) {
    std::vector<std::pair<gp_Pnt, double>> samples;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        double t0 = 0.0, t1 = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
        if (c.IsNull()) return nullptr;
        const double tol = std::max(1e-6, BRep_Tool::Tolerance(e));
        for (int k = 0; k <= 4; ++k) samples.emplace_back(c->Value(t0 + (t1 - t0) * k / 4.0), tol);
    }
    for (TopExp_Explorer fx(onto, TopAbs_FACE); fx.More(); fx.Next()) {
        Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(fx.Current()));
        if (s.IsNull()) continue;
        bool holds = true;
        for (const auto& [p, tol] : samples) {
            GeomAPI_ProjectPointOnSurf proj(p, s);
            holds = proj.NbPoints() > 0 && proj.LowerDistance() <= tol;
            if (!holds) break;
        }
        if (holds) return s;
    }
    return nullptr;
}

}  // namespace

void capPlanarHoles(std::vector<TopoDS_Face>& faces) {
    capOpenLoops(faces, [](const TopoDS_Wire& wire) {
        BRepLib_FindSurface plane(wire, 1e-6, Standard_True, Standard_True);
        if (!plane.Found()) return TopoDS_Face();
        BRepBuilderAPI_MakeFace mf(plane.Surface(), wire, Standard_True);
        return mf.IsDone() ? mf.Face() : TopoDS_Face();
    });
}

void capOnSurfacesOf(std::vector<TopoDS_Face>& faces, const TopoDS_Shape& onto) {
    capOpenLoops(faces, [&](const TopoDS_Wire& wire) {
        Handle(Geom_Surface) surface = surfaceHolding(wire, onto);
        if (surface.IsNull()) return TopoDS_Face();
        BRepBuilderAPI_MakeFace mf(surface, wire, Standard_True);
        if (!mf.IsDone()) return TopoDS_Face();
        ShapeFix_Face fix(mf.Face());  // p-curves of the loop on a surface that is not a plane
        fix.Perform();
        return fix.Face();
    });
}

}  // namespace edsps
