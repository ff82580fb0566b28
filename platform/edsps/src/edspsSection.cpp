// Section family: SECTBY cuts a solid or a sheet by a surface into the pieces on either side,
// in place.
#include "edspsPieces.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shell.hxx>

#include <gp_Pnt2d.hxx>

#include <cmath>

namespace edsps {
namespace {

// A face on the surface large enough to cross the whole box: unbounded directions are cut
// to the box's size about the box centre's foot; bounded and periodic ones are kept.
TopoDS_Face cuttingFace(const Handle(Geom_Surface)& surf, const Bnd_Box& box) {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    gp_Pnt centre(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1));
    double reach = 2.0 * gp_Pnt(x0, y0, z0).Distance(gp_Pnt(x1, y1, z1)) + 1.0;
    double u0, u1, v0, v1;
    surf->Bounds(u0, u1, v0, v1);
    double cu = 0.0, cv = 0.0, dist = 0.0;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(surf);
    if (!plane.IsNull()) {
        ElSLib::Parameters(plane->Pln(), centre, cu, cv);
    } else if (!closestOnSurface(surf, centre, cu, cv, dist)) {
        cu = 0.0, cv = 0.0;
    }
    const double huge = 1e50;
    if (!surf->IsUPeriodic()) {
        if (u0 < -huge) u0 = cu - reach;
        if (u1 > huge) u1 = cu + reach;
    }
    if (!surf->IsVPeriodic()) {
        if (v0 < -huge) v0 = cv - reach;
        if (v1 > huge) v1 = cv + reach;
    }
    BRepBuilderAPI_MakeFace mk(surf, u0, u1, v0, v1, 1e-7);
    if (!mk.IsDone()) fail(FAULT_ALGORITHM);
    return mk.Face();
}

// Distance of the point from the surface, positive on the side the surface normal points
// to; 0 where no normal is defined.
double signedDistance(const Handle(Geom_Surface)& surf, const gp_Pnt& p) {
    double u = 0.0, v = 0.0, dist = 0.0;
    if (!closestOnSurface(surf, p, u, v, dist)) return 0.0;
    GeomLProp_SLProps props(surf, u, v, 1, 1e-9);
    if (!props.IsNormalDefined()) return 0.0;
    return gp_Vec(props.Value(), p).Dot(gp_Vec(props.Normal()));
}

// +1 when the point lies on the side the surface normal points to, -1 behind, 0 on it.
int sideOfPoint(const Handle(Geom_Surface)& surf, const gp_Pnt& p) {
    double d = signedDistance(surf, p);
    if (std::fabs(d) < 1e-9) return 0;
    return d > 0 ? 1 : -1;
}

// The side of a face that the cut left whole on one side: the side of the inner point (of a
// 9 x 9 grid over its parameter box) furthest from the surface; 0 when the face lies on it.
int sideOfFace(const Handle(Geom_Surface)& surf, const TopoDS_Face& face) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) own = BRep_Tool::Surface(face);
    double best = 0.0;
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            gp_Pnt2d uv(u0 + (u1 - u0) * i / 10.0, v0 + (v1 - v0) * j / 10.0);
            BRepClass_FaceClassifier inside(face, uv, 1e-7);
            if (inside.State() != TopAbs_IN) continue;
            double d = signedDistance(surf, own->Value(uv.X(), uv.Y()));
            if (std::fabs(d) > std::fabs(best)) best = d;
        }
    if (std::fabs(best) < 1e-7) return 0;
    return best > 0 ? 1 : -1;
}

// The faces of a split sheet grouped into pieces: faces on one side joined across edges, each
// piece a shell; sides gets each piece's side (a face lying on the surface counts as front).
void sheetPieces(const TopoDS_Shape& split, const Handle(Geom_Surface)& surf, std::vector<TopoDS_Shape>& pieces,
                 std::vector<int>& sides) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(split, TopAbs_FACE, faces);
    std::vector<int> faceSide(size_t(faces.Extent()) + 1, 0);
    for (int i = 1; i <= faces.Extent(); ++i) {
        int side = sideOfFace(surf, TopoDS::Face(faces(i)));
        faceSide[size_t(i)] = side == 0 ? 1 : side;
    }
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(split, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<char> done(size_t(faces.Extent()) + 1, 0);
    BRep_Builder bb;
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (done[size_t(i)]) continue;
        TopoDS_Shell shell;
        bb.MakeShell(shell);
        TopTools_IndexedMapOfShape added;
        std::vector<int> stack{i};
        done[size_t(i)] = 1;
        while (!stack.empty()) {
            int k = stack.back();
            stack.pop_back();
            const TopoDS_Shape& f = faces(k);
            if (!added.Contains(f)) bb.Add(shell, f), added.Add(f);
            for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopTools_ListOfShape* nb = edgeFaces.Seek(ex.Current());
                if (nb == nullptr) continue;
                for (TopTools_ListOfShape::Iterator it(*nb); it.More(); it.Next()) {
                    int j = faces.FindIndex(it.Value());
                    if (j > 0 && !done[size_t(j)] && faceSide[size_t(j)] == faceSide[size_t(i)]) {
                        done[size_t(j)] = 1;
                        stack.push_back(j);
                    }
                }
            }
        }
        pieces.push_back(shell);
        sides.push_back(faceSide[size_t(i)]);
    }
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void SECTBY(const int* body, const int* surface, int* frontList, int* backList, int* faceList, int* kind,
            int* ifail) {
    kiCall("SECTBY", ifail, [&] {
        int bodyTag = needArg(body);
        const BodyData& b = needBody(bodyTag);
        Handle(Geom_Surface) surf = needSurface(needArg(surface));
        for (int* slot : {frontList, backList, faceList})
            if (needArg(slot) != 0) needList(*slot, LIST_TYPE_TAG);
        int& kindOut = needArg(kind);
        const bool sheet = b.type == BODY_TYPE_SHEET;
        if (b.type != BODY_TYPE_SOLID && !sheet) fail(FAULT_WRONG_CLASS);

        Bnd_Box box;
        BRepBndLib::Add(b.shape, box);
        if (box.IsVoid()) fail(FAULT_ALGORITHM);
        TopoDS_Face cutter = cuttingFace(surf, box);

        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape args, tools;
        args.Append(b.shape);
        tools.Append(cutter);
        splitter.SetArguments(args);
        splitter.SetTools(tools);
        splitter.SetRunParallel(false);
        splitter.SetNonDestructive(true);
        splitter.SetToFillHistory(true);
        splitter.Build();
        if (!splitter.IsDone() || splitter.HasErrors()) fail(FAULT_ALGORITHM);
        std::vector<TopoDS_Shape> pieces;
        std::vector<int> sides;
        if (sheet) {
            sheetPieces(splitter.Shape(), surf, pieces, sides);
        } else {
            for (TopExp_Explorer ex(splitter.Shape(), TopAbs_SOLID); ex.More(); ex.Next())
                pieces.push_back(ex.Current());
            for (const TopoDS_Shape& p : pieces) sides.push_back(sideOfPoint(surf, interiorPoint(p)));
        }
        if (pieces.empty()) fail(FAULT_ALGORITHM);
        bool front = std::count(sides.begin(), sides.end(), 1) > 0;
        bool back = std::count(sides.begin(), sides.end(), -1) > 0;
        ListData& fl = outputList(frontList, LIST_TYPE_TAG);
        ListData& bl = outputList(backList, LIST_TYPE_TAG);
        outputList(faceList, LIST_TYPE_TAG);
        if (pieces.size() < 2 || !front || !back) {
            // Not cut into pieces on both sides: the body stays as it is.
            const Handle(BRepTools_History) h = splitter.History();
            bool touched = !h.IsNull() && !h->Modified(cutter).IsEmpty();
            if (sheet && !touched) {
                // A sheet meeting the surface only along its edges leaves the cutter whole.
                BRepExtrema_DistShapeShape dist(b.shape, cutter);
                touched = dist.IsDone() && dist.Value() <= 1e-7;
            }
            int side = 0;
            if (!sheet) side = sideOfPoint(surf, interiorPoint(b.shape));
            for (size_t i = 0; sheet && i < sides.size() && side == 0; ++i) side = sides[i];
            if (touched && side != 0) (side > 0 ? fl : bl).ints.push_back(bodyTag);
            kindOut = touched ? SECTION_TOUCHED : SECTION_MISSED;
            return;
        }

        OcctHistory raw(splitter.History());
        TopTools_DataMapOfShapeShape copies;
        separatePieceShapes(pieces, copies);
        CopiedPieceHistory history(raw, copies);
        // Sides follow the pieces through the reordering.
        std::vector<std::pair<TopoDS_Shape, int>> bySide;
        for (size_t i = 0; i < pieces.size(); ++i) bySide.emplace_back(pieces[i], sides[i]);
        // A sheet's pieces tie more often (a one-face sheet cut in two): the larger piece then
        // keeps the tag, as its face does.
        pieceWithMostFacesFirst(pieces, b, history, sheet);
        std::vector<int> pieceSides;
        for (const TopoDS_Shape& p : pieces)
            for (auto& [s, side] : bySide)
                if (s.IsSame(p)) pieceSides.push_back(side);

        // The cut faces: the images of the cutting face in the pieces (none in a sheet's).
        // A cut face shared by two pieces sits as itself in the first and as its copy in the
        // other.
        std::vector<TopoDS_Shape> rawCut;
        if (!sheet)
            for (TopTools_ListOfShape::Iterator it(splitter.History()->Modified(cutter)); it.More(); it.Next())
                rawCut.push_back(it.Value());

        CommitRequest req;
        req.body = bodyTag;
        req.lumps = pieces;
        req.history = &history;
        std::vector<int> bodies = commit(req);

        std::vector<int> made;
        for (int piece : bodies) {
            for (const TopoDS_Shape& f : rawCut) {
                int t = tagOfShape(piece, f);
                if (t == 0) t = tagOfShape(piece, history.copied(f));
                if (t != 0 && std::find(made.begin(), made.end(), t) == made.end()) made.push_back(t);
            }
        }
        for (size_t i = 0; i < bodies.size(); ++i) (pieceSides[i] > 0 ? fl : bl).ints.push_back(bodies[i]);
        ListData& out = outputList(faceList, LIST_TYPE_TAG);
        out.ints.insert(out.ints.end(), made.begin(), made.end());
        kindOut = SECTION_CUT;
    });
}

}  // extern "C"
