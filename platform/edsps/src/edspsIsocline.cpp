// Isocline imprint: the curves along which a face's normal makes a given angle with a
// direction (angle 0: the silhouette seen along it) are imprinted on the faces, in place.
#include "edspsHistory.h"
#include "edspsGeomUtil.h"
#include "edsps/pk.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_TopolTool.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <Contap_Contour.hxx>
#include <ElCLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Precision.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace edsps;

namespace {

// The isocline curves of one face as edges; lines and curves reach past the face and are
// cut to it by the splitter.
void isoclineEdges(const TopoDS_Face& face, const gp_Vec& dir, double angle, BRep_Builder& bb,
                   TopoDS_Compound& out, bool& any) {
    // The contour search works on the face's surface, with the topology tool supplying its
    // boundaries. The curves found are added to the shared compound, and any is set once something
    // has been added; it is not reset here, since the caller passes the same flag for all faces.
    Handle(BRepAdaptor_Surface) surf = new BRepAdaptor_Surface(face);
    Handle(BRepTopAdaptor_TopolTool) domain = new BRepTopAdaptor_TopolTool(surf);
    Contap_Contour contour(dir, angle);
    contour.Perform(surf, domain);
    if (!contour.IsDone() || contour.IsEmpty()) return;
    Bnd_Box box;
    BRepBndLib::Add(face, box);
    // SquareExtent is the squared diagonal of the box, so a 3 by 4 flat box gives a reach of about
    // 5 + 1 = 6. The extra 1 makes the line stick out past the face.
    const double reach = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent()) + 1.0;
    for (int i = 1; i <= contour.NbLines(); ++i) {
        const Contap_Line& line = contour.Line(i);
        TopoDS_Edge edge;
        switch (line.TypeContour()) {
        case Contap_Lin: {
            const gp_Lin l = line.Line();
            // The line is centred on its point nearest the middle of the box, because its own
            // origin may be far from the face. With t0 = 20 and a reach of 6 the edge runs from 14
            // to 26 and spans the box.
            const gp_Pnt c = box.IsVoid() ? l.Location() : gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
            const double t0 = ElCLib::Parameter(l, c);
            edge = BRepBuilderAPI_MakeEdge(l, t0 - reach, t0 + reach);
            break;
        }
        case Contap_Circle:
            edge = BRepBuilderAPI_MakeEdge(line.Circle());
            break;
        case Contap_Walking: {
            const int n = line.NbPnts();
            // A single point makes no curve. The continue leaves the switch and moves on to the
            // next contour line.
            if (n < 2) continue;
            TColgp_Array1OfPnt pts(1, n);
            for (int k = 1; k <= n; ++k) pts.SetValue(k, line.Point(k).Value());
            // The spline approximates the walked points and need not pass through each of them.
            // Later checks against the cut edges therefore measure distance to this fitted curve.
            GeomAPI_PointsToBSpline fit(pts);
            if (!fit.IsDone()) continue;
            edge = BRepBuilderAPI_MakeEdge(fit.Curve());
            break;
        }
        default:  // a restriction: the face's own boundary (seams are looked at below)
            continue;
        }
        if (edge.IsNull()) continue;
        bb.Add(out, edge);
        any = true;
    }
    // An isocline along the seam of a periodic face: the seam is where the face gets split.
    BRepLProp_SLProps props(*surf, 1, Precision::Confusion());
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        // Seams alone are wanted here; a degenerated edge, such as the pole of a sphere, has no 3D
        // curve to add.
        if (!BRep_Tool::IsClosed(e, face) || BRep_Tool::Degenerated(e)) continue;
        double f0 = 0, f1 = 0;
        Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, face, f0, f1);
        if (pc.IsNull()) continue;
        bool along = true;
        // Five samples, from one end of the seam to the other, must all satisfy the angle
        // condition. One miss or one undefined normal rules the seam out.
        for (int k = 0; k <= 4 && along; ++k) {
            const gp_Pnt2d uv = pc->Value(f0 + (f1 - f0) * k / 4.0);
            props.SetParameters(uv.X(), uv.Y());
            if (!props.IsNormalDefined()) along = false;
            else {
                const double sign = face.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
                // The angle is measured from the plane square to the direction, hence the sine: at
                // angle 0 the normal must be square to the direction, at 30 degrees their dot
                // product must be 0.5. The surface normal ignores the face's orientation, so a
                // reversed face needs the sign.
                along = std::fabs(sign * props.Normal().Dot(gp_Dir(dir)) - std::sin(angle)) < 1e-7;
            }
        }
        if (!along) continue;
        double t0 = 0, t1 = 0;
        Handle(Geom_Curve) c3 = BRep_Tool::Curve(e, t0, t1);
        if (c3.IsNull()) continue;
        bb.Add(out, BRepBuilderAPI_MakeEdge(c3, t0, t1).Edge());
        any = true;
    }
}

// Flag of a face piece: 0 when its normal, at an inner point, leans towards the direction
// by more than the angle (the draft side), 1 otherwise.
char sideFlag(const TopoDS_Face& face, const gp_Dir& dir, double angle) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepLProp_SLProps props(BRepAdaptor_Surface(face), 1, Precision::Confusion());
    // The first try is the middle of the u, v bounds; the other 24 lie on a 5 by 5 grid. For k = 7
    // the fractions are 2.5 / 5 = 0.5 in u and 1.5 / 5 = 0.3 in v. Several tries are needed
    // because a hole or a curved boundary can leave the middle outside the piece.
    for (int k = 0; k < 25; ++k) {
        const double fu = (k == 0) ? 0.5 : (k % 5 + 0.5) / 5.0, fv = (k == 0) ? 0.5 : (k / 5 + 0.5) / 5.0;
        const gp_Pnt2d uv(u0 + fu * (u1 - u0), v0 + fv * (v1 - v0));
        BRepClass_FaceClassifier cls(face, uv, Precision::Confusion());
        if (cls.State() != TopAbs_IN) continue;
        props.SetParameters(uv.X(), uv.Y());
        if (!props.IsNormalDefined()) continue;
        gp_Dir n = props.Normal();
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        // One inner point decides for the whole piece, which relies on the face having been split
        // along its isoclines first. The result is the number 0 or 1, not a digit character.
        return n.Dot(dir) > std::sin(angle) ? 0 : 1;
    }
    // No sample was both inside the piece and had a normal, so the piece counts as not on the
    // draft side.
    return 1;
}

// True when the edge's middle lies on one of the isocline curves.
bool onIsocline(const TopoDS_Shape& edge, const TopoDS_Shape& cut, double tol) {
    // The middle is tested because an edge that just crosses or touches an isocline may have its
    // ends on it. The tolerance has a floor of 1e-6, so a caller's 0 still allows for rounding.
    BRepAdaptor_Curve c(TopoDS::Edge(edge));
    const gp_Pnt mid = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(mid).Vertex(), cut);
    return d.IsDone() && d.Value() <= std::max(tol, 1e-6);
}

}  // namespace

extern "C" {

// The isoclines of all given faces are collected into one compound, the whole body is split by it,
// and seam cuts nobody asked for are joined again. New edges and faces are then read from the
// merged history. The result is committed only if there is a new edge; up to that point the work
// is done on a separate result shape.
PK_ERROR_code_t PK_FACE_imprint_curves_isocline(int n_faces, const PK_ENTITY_t* faces, const double direction[3],
                                                double angle, double tolerance, int* n_new_faces,
                                                PK_ENTITY_t** new_faces, char** face_flags, int* n_new_edges,
                                                PK_ENTITY_t** new_edges) {
    return guarded("PK_FACE_imprint_curves_isocline", true, [&] {
        if (faces == nullptr || direction == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Both counts are required, while the three array outputs may be null.
        int& nFaces = needArg(n_new_faces);
        int& nEdges = needArg(n_new_edges);
        // The angle must stay strictly between -90 and 90 degrees, given in radians. The negated
        // tolerance test also refuses NaN.
        if (n_faces <= 0 || !(tolerance >= 0.0) || !std::isfinite(angle) || std::fabs(angle) >= M_PI / 2)
            fail(FAULT_BAD_VALUE);
        const gp_Vec dv(direction[0], direction[1], direction[2]);
        // gp_Dir normalises the vector and cannot do so for one of zero length, so this check has
        // to come first.
        if (!(dv.Magnitude() > 1e-12) || !std::isfinite(dv.Magnitude())) fail(FAULT_BAD_VALUE);
        const gp_Dir dir(dv);
        int body = 0;
        std::vector<TopoDS_Face> inputs;
        for (int i = 0; i < n_faces; ++i) {
            Entity& f = needKind(faces[i], Kind::Face);
            // The first face fixes the body and the others must belong to it, since a single body
            // shape is split and committed.
            if (body == 0) body = f.body;
            if (f.body != body) fail(FAULT_BAD_VALUE);  // one body at a time
            inputs.push_back(TopoDS::Face(f.shape));
        }
        const BodyData& b = needBody(body);
        BRep_Builder bb;
        TopoDS_Compound cut;
        bb.MakeCompound(cut);
        bool any = false;
        for (const TopoDS_Face& f : inputs) isoclineEdges(f, gp_Vec(dir), angle, bb, cut, any);
        // Finding nothing is a success with zero counts. The optional outputs are set to null so
        // that the caller is not left with stale pointers.
        auto none = [&] {
            nFaces = 0;
            nEdges = 0;
            if (new_faces) *new_faces = nullptr;
            if (face_flags) *face_flags = nullptr;
            if (new_edges) *new_edges = nullptr;
        };
        if (!any) return none();
        Handle(BRepTools_History) h;
        TopoDS_Shape result = splitByEdges(b.shape, cut, tolerance, h);
        // The splitter also cuts a periodic face along its seam: pieces that meet only across
        // an image of a seam are joined again, every other edge is kept as it stands.
        TopTools_MapOfShape seamImages;
        // The original seam is entered along with its images, as it may come through the split
        // unchanged and then has no entry in the history.
        for (const TopoDS_Face& f : inputs)
            for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next())
                if (BRep_Tool::IsClosed(TopoDS::Edge(ex.Current()), f)) {
                    seamImages.Add(ex.Current());
                    for (const TopoDS_Shape& s : h->Modified(ex.Current())) seamImages.Add(s);
                }
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        TopTools_MapOfShape keep;
        bool rejoin = false;
        for (int i = 1; i <= edgeFaces.Extent(); ++i) {
            const TopoDS_Shape& e = edgeFaces.FindKey(i);
            // An edge is given up for joining if it comes from a seam, separates two different
            // faces and is not an isocline. A seam that still closes a single face has just one
            // unique face in the map, so it is kept.
            if (seamImages.Contains(e) && edgeFaces(i).Extent() == 2 && !onIsocline(e, cut, tolerance)) rejoin = true;
            else keep.Add(e);
        }
        if (rejoin) {
            // The flags ask for faces to be merged but not edges, and for no joining of splines.
            // Everything in keep survives even between faces on the same surface.
            ShapeUpgrade_UnifySameDomain unify(result, false, true, false);
            unify.KeepShapes(keep);
            unify.Build();
            // The merge has to come before the history is read again below; otherwise Modified
            // would give the pieces as they were before joining, which are no longer in the
            // result.
            h->Merge(unify.History());
            result = unify.Shape();
        }
        // An isocline along a seam takes the seam itself, which the history does not list as
        // its image: the edges of the split faces that lie on an isocline are the new edges,
        // except edges the faces showed before.
        TopTools_MapOfShape shownBefore;
        // Seams are left out on purpose, so that one lying on an isocline can still count as a new
        // edge.
        for (const TopoDS_Face& f : inputs)
            for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next())
                if (!BRep_Tool::IsClosed(TopoDS::Edge(ex.Current()), f)) shownBefore.Add(ex.Current());
        std::vector<TopoDS_Shape> madeEdges, madeFaces;
        TopTools_MapOfShape seen;
        // Modified lists images for changed faces, so a face that was not split adds nothing here.
        for (const TopoDS_Face& f : inputs)
            for (const TopoDS_Shape& s : h->Modified(f)) madeFaces.push_back(s);
        for (const TopoDS_Shape& f : madeFaces)
            for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopoDS_Shape& e = ex.Current();
                // An edge between two pieces is met from both sides; the map compares shapes
                // without regard to orientation, so it is taken once.
                if (seen.Contains(e) || shownBefore.Contains(e) || BRep_Tool::Degenerated(TopoDS::Edge(e))) continue;
                seen.Add(e);
                if (onIsocline(e, cut, tolerance)) madeEdges.push_back(e);
            }
        // This happens, for instance, when the isocline runs along edges the faces already had.
        // Returning before the commit leaves the body as it was.
        if (madeEdges.empty()) return none();
        // The commit must come before the tag lookups below, which ask for the tags of shapes in
        // the new result.
        commitSplit(body, b.type, result, h);
        std::vector<int> edgeTags, faceTags;
        std::vector<char> flags;
        for (const TopoDS_Shape& s : madeEdges) {
            const int t = tagOfShape(body, s);
            if (t != 0 && std::find(edgeTags.begin(), edgeTags.end(), t) == edgeTags.end()) edgeTags.push_back(t);
        }
        // Tag and flag are pushed together, and skipped together for a repeated or missing tag, so
        // flag i always describes face i.
        for (const TopoDS_Shape& s : madeFaces) {
            const int t = tagOfShape(body, s);
            if (t == 0 || std::find(faceTags.begin(), faceTags.end(), t) != faceTags.end()) continue;
            faceTags.push_back(t);
            flags.push_back(sideFlag(TopoDS::Face(s), dir, angle));
        }
        nFaces = int(faceTags.size());
        nEdges = int(edgeTags.size());
        // An array handed out passes to the caller. One the caller did not ask for is freed here,
        // as nothing else would hold it.
        auto hand = [](auto* arr, auto** out) {
            if (out) *out = arr;
            else if (arr) kernelFree(arr);
        };
        hand(callerArray(faceTags), new_faces);
        hand(callerArray(flags), face_flags);
        hand(callerArray(edgeTags), new_edges);
    });
}

}  // extern "C"
