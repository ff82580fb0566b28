// Face boxes and sheets on surfaces: PK_FACE_find_uvbox, PK_SURF_make_sheet_body,
// PK_FACE_attach_surf_fitting, and DEHOSH (hole loops of a sheet's faces removed in place).
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <map>

namespace edsps {
namespace {

// Allows for rounding in the caller's box, such as a full turn whose ends differ by slightly more
// than the period.
constexpr double kParamSlack = 1e-9;

// Faces rebuilt without some of their wires: each old face's image is its new face.
class RebuiltFacesHistory : public ShapeHistory {
public:
    void add(const TopoDS_Shape& oldFace, const TopoDS_Shape& newFace) { pairs_.emplace_back(oldFace, newFace); }
    // IsSame ignores orientation, so a face is matched even when it is asked for reversed. A shape
    // that was never added yields no image.
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        for (const auto& p : pairs_)
            if (old.IsSame(p.first)) out.push_back(p.second);
    }

private:
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> pairs_;
};

}  // namespace
}  // namespace edsps

using namespace edsps;

// The box bounds the trimmed face, not the whole surface. The output is written only after the
// bounds pass, so a failure leaves the caller's box as it was.
PK_ERROR_code_t PK_FACE_find_uvbox(PK_ENTITY_t face, PK_UVBOX_t* uvbox) {
    return guarded("PK_FACE_find_uvbox", true, [&] {
        const TopoDS_Face& f = needFaceShape(face);
        PK_UVBOX_t& out = needArg(uvbox);
        double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        // Written as negations so that NaN bounds fail too.
        if (!(u1 >= u0) || !(v1 >= v0)) fail(FAULT_ALGORITHM);
        // The low corner comes first, then the high one: u from 0 to 2 and v from 1 to 3 are
        // stored as 0, 1, 2, 3. PK_SURF_make_sheet_body reads the same order.
        out.param[0] = u0, out.param[1] = v0, out.param[2] = u1, out.param[3] = v1;
    });
}

PK_ERROR_code_t PK_SURF_make_sheet_body(PK_ENTITY_t surf, PK_UVBOX_t uvbox, PK_ENTITY_t* body) {
    return guarded("PK_SURF_make_sheet_body", true, [&] {
        Handle(Geom_Surface) s = needSurface(surf);
        PK_ENTITY_t& out = needArg(body);
        const double u0 = uvbox.param[0], v0 = uvbox.param[1], u1 = uvbox.param[2], v1 = uvbox.param[3];
        // Open CASCADE stands for infinity with very large finite numbers, so isfinite alone would
        // let an unbounded box through.
        for (double x : uvbox.param)
            if (!std::isfinite(x) || Precision::IsInfinite(x)) fail(FAULT_BAD_VALUE);
        if (!(u1 > u0) || !(v1 > v0)) fail(FAULT_BAD_VALUE);
        double su0, su1, sv0, sv1;
        // On a cylinder with u period 6.28, a box from 3 to 8 is accepted although it crosses the
        // seam, because it spans only 5; 0 to 7 is refused.
        s->Bounds(su0, su1, sv0, sv1);
        // A periodic direction may start anywhere but spans at most one period; a bounded
        // one stays inside the surface's range.
        if (s->IsUPeriodic() ? u1 - u0 > s->UPeriod() + kParamSlack : (u0 < su0 - kParamSlack || u1 > su1 + kParamSlack))
            fail(FAULT_BAD_VALUE);
        if (s->IsVPeriodic() ? v1 - v0 > s->VPeriod() + kParamSlack : (v0 < sv0 - kParamSlack || v1 > sv1 + kParamSlack))
            fail(FAULT_BAD_VALUE);
        // The sheet gets its own copy, so its geometry is not shared with the surface entity
        // passed in.
        Handle(Geom_Surface) copy = Handle(Geom_Surface)::DownCast(s->Copy());
        BRepBuilderAPI_MakeFace mf(copy, u0, u1, v0, v1, Precision::Confusion());
        if (!mf.IsDone()) fail(FAULT_ALGORITHM);
        needShapeInBox(mf.Face());
        BRep_Builder bb;
        TopoDS_Shell shell;
        bb.MakeShell(shell);
        bb.Add(shell, mf.Face());
        // The body is made from an open shell of one face, even where the face wraps a full
        // period.
        shell.Closed(false);
        out = makeBody(shell);
    });
}

PK_ERROR_code_t PK_FACE_attach_surf_fitting(PK_ENTITY_t face, PK_LOGICAL_t local_check, int* result) {
    return guarded("PK_FACE_attach_surf_fitting", true, [&] {
        Entity& fe = needKind(face, Kind::Face);
        int& out = needArg(result);
        if (local_check != 0 && local_check != 1) fail(FAULT_BAD_VALUE);
        const TopoDS_Face& f = TopoDS::Face(fe.shape);
        // A surface still stored on a face that is marked as detached does not count, so such a
        // face is fitted again.
        if (!BRep_Tool::Surface(f).IsNull() && !geometryDetached(face)) {
            out = FIT_SURF_KEPT;  // the face has its surface: nothing to fit
            return;
        }
        // The two flags restrict the search to planes and to closed boundaries. A face whose edges
        // do not lie in one plane within 1e-7 therefore ends as FIT_SURF_FAILED, with nothing
        // changed.
        BRepLib_FindSurface fit(f, 1e-7, true, true);
        if (!fit.Found()) {
            out = FIT_SURF_FAILED;
            return;
        }
        // Writes into the face's shared data, so the body that holds the face sees the new surface
        // without a commit.
        BRep_Builder().UpdateFace(f, fit.Surface(), TopLoc_Location(), 1e-7);
        BRepLib::BuildCurves3d(f);
        // Clearing the mark makes a second call return FIT_SURF_KEPT.
        setGeometryDetached(face, false);
        faceSurfaceTag(fe);
        out = FIT_SURF_FITTED;
    });
}

// Works in two passes: the first checks each loop and collects the wires to drop, the second
// rebuilds the faces. A bad loop anywhere in the list therefore fails before the body is touched.
void DEHOSH(const int* body, const int* loopList, int* ifail) {
    kiCall("DEHOSH", ifail, [&] {
        int bodyTag = needArg(body);
        const BodyData& b = needBody(bodyTag);
        if (b.type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);
        const ListData& loops = needList(needArg(loopList), LIST_TYPE_TAG);
        ensureDerived(bodyTag);
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        // Unique ancestors count a face once even if it uses an edge twice, so more than one entry
        // means that a second face meets there.
        TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);

        // The wires to drop, by face.
        std::map<int, std::vector<TopoDS_Shape>> dropped;
        for (int loopTag : loops.ints) {
            Entity& le = needKind(loopTag, Kind::Loop);
            if (le.body != bodyTag || le.links == nullptr) fail(FAULT_BAD_VALUE);
            if (le.links->type != LOOP_TYPE_HOLE || le.links->members.empty()) fail(FAULT_BAD_VALUE);
            const TopoDS_Face& f = TopoDS::Face(need(le.links->face).shape);
            // A loop is matched to its wire through the edge of its first member, as the wire is
            // found by walking the face's shape.
            const TopoDS_Shape& firstEdge = need(need(le.links->members.front()).links->edge).shape;
            TopoDS_Shape wire;
            for (TopoDS_Iterator w(f); w.More() && wire.IsNull(); w.Next())
                for (TopExp_Explorer ex(w.Value(), TopAbs_EDGE); ex.More(); ex.Next())
                    if (ex.Current().IsSame(firstEdge)) {
                        wire = w.Value();
                        break;
                    }
            if (wire.IsNull()) fail(FAULT_ALGORITHM);
            // Only a hole at which the sheet ends can go: its edges bound this face alone.
            for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
                const TopTools_ListOfShape* faces = edgeFaces.Seek(ex.Current());
                if (faces != nullptr && faces->Extent() > 1) fail(FAULT_BAD_VALUE);
            }
            // Grouping by face means that a face with several holes to remove is rebuilt once.
            std::vector<TopoDS_Shape>& list = dropped[le.links->face];
            // A loop listed twice must not add its wire twice.
            bool seen = false;
            for (const TopoDS_Shape& s : list) seen = seen || s.IsSame(wire);
            if (!seen) list.push_back(wire);
        }
        if (dropped.empty()) return;

        BRep_Builder bb;
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
        RebuiltFacesHistory history;
        for (const auto& [faceTag, wires] : dropped) {
            const TopoDS_Face& f = TopoDS::Face(need(faceTag).shape);
            // The empty copy keeps the surface, tolerance and orientation but no wires; those that
            // stay are added back. A face with an outer wire and holes A and B, told to drop A,
            // gets the outer wire and B.
            TopoDS_Face nf = TopoDS::Face(f.EmptyCopied());
            for (TopoDS_Iterator w(f); w.More(); w.Next()) {
                bool drop = false;
                for (const TopoDS_Shape& s : wires) drop = drop || s.IsSame(w.Value());
                if (!drop) bb.Add(nf, w.Value());
            }
            // The same pair goes to both: reshape puts the new face into the body, and history
            // lets the commit follow the old face to it.
            reshape->Replace(f, nf);
            history.add(f, nf);
        }
        // All replacements are applied in one pass, which rebuilds the shapes that contain the
        // changed faces.
        TopoDS_Shape result = reshape->Apply(b.shape);
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        commitInPlace(bodyTag, {result}, &history, b.type);
    });
}
