// Offset family: OFFABY (offset the faces of a body), THIKEN (sheet to solid) and HOLLBY
// (hollow a solid), in place through the commit step. A face that moves keeps its tag and
// attributes on its offset; faces made new (side walls, rims, the far side of a thickened
// sheet) get new tags.
#include "edspsDanglingEdges.h"
#include "edspsHistory.h"
#include "edspsSizeBox.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Geom_Plane.hxx>
#include <gp_Trsf.hxx>
#include <BRepGProp.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

namespace edsps {
namespace {

// Where an offset sent each old shape: what it generated (a face's offset face, an edge's
// offset edge) and what it modified.
class OffsetHistory : public ShapeHistory {
public:
    explicit OffsetHistory(BRepOffset_MakeOffset& mo, bool generated = true) : mo_(mo), generated_(generated) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        std::vector<const TopTools_ListOfShape*> lists{&mo_.Modified(old)};
        if (generated_) lists.push_back(&mo_.Generated(old));
        for (const TopTools_ListOfShape* l : lists)
            for (TopTools_ListOfShape::Iterator it(*l); it.More(); it.Next())
                if (it.Value().ShapeType() == old.ShapeType()) out.push_back(it.Value());
    }

private:
    BRepOffset_MakeOffset& mo_;
    bool generated_;
};

double volumeOf(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

const TopoDS_Face& faceShape(int tag, int body) {
    Entity* e = find(tag);
    if (e == nullptr || e->kind != Kind::Face || e->body != body) fail(FAULT_BAD_VALUE);
    return TopoDS::Face(e->shape);
}

std::vector<int> tagsOf(int listTag) {
    if (listTag == 0) return {};
    return needList(listTag, LIST_TYPE_TAG).ints;
}

// The faces of the body that the shape history sends into the result, by tag.
std::vector<int> facesNow(int body, const std::vector<int>& before, bool kept) {
    std::vector<int> out;
    for (int f : needBody(body).faces)
        if ((std::find(before.begin(), before.end(), f) != before.end()) == kept) out.push_back(f);
    return out;
}

// Smallest half-extent of the shape's box: an inward offset at least that deep leaves nothing.
double halfThickness(int body) {
    double box[6] = {};
    int ifail = 0;
    ENBXEN(&body, box, &ifail);
    if (ifail != 0) return 0.0;
    return 0.5 * std::min({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
}


// The sheet's entities through the back shift (a translated copy) into the bottom of the prism.
class PrismHistory : public ShapeHistory {
public:
    PrismHistory(BRepTools_ReShape& cleaned, const TopTools_MapOfShape& dropped, BRepBuilderAPI_Transform* shift,
                 BRepPrimAPI_MakePrism& prism)
        : cleaned_(cleaned), dropped_(dropped), shift_(shift), prism_(prism) {}
    TopoDS_Shape base(const TopoDS_Shape& old) const {
        TopoDS_Shape m = cleaned_.Value(old);
        return shift_ != nullptr ? shift_->ModifiedShape(m) : m;
    }
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        if (dropped_.Contains(old)) return;
        const TopoDS_Shape img = prism_.FirstShape(base(old));
        if (!img.IsNull()) out.push_back(img);
    }

private:
    BRepTools_ReShape& cleaned_;
    const TopTools_MapOfShape& dropped_;
    BRepBuilderAPI_Transform* shift_;
    BRepPrimAPI_MakePrism& prism_;
};

// A sheet of one planar face thickened as a prism along the face's normal: moved back by k, swept
// by f + k. False (nothing done) for any other sheet. finish commits and fills the outputs; each
// edge at the far side then gets a copy of its sheet edge's follow-class attributes, as the far
// face does of the sheet face's.
template <class Finish>
bool thickenPlanarFace(int body, const TopoDS_Shape& sheet, BRepTools_ReShape& cleaned,
                       const TopTools_MapOfShape& dropped, double f, double k, const std::vector<int>& sheetFaces,
                       Finish& finish) {
    TopExp_Explorer faces(sheet, TopAbs_FACE);
    if (!faces.More() || sheetFaces.size() != 1) return false;
    const TopoDS_Face face = TopoDS::Face(faces.Current());
    faces.Next();
    if (faces.More()) return false;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (plane.IsNull()) return false;
    gp_Vec n(plane->Position().Direction());
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    std::unique_ptr<BRepBuilderAPI_Transform> shift;
    TopoDS_Shape base = sheet;
    if (k > 0.0) {
        gp_Trsf move;
        move.SetTranslation(-k * n);
        shift = std::make_unique<BRepBuilderAPI_Transform>(sheet, move, true);
        if (!shift->IsDone()) return false;
        base = shift->Shape();
    }
    BRepPrimAPI_MakePrism prism(base, (f + k) * n, Standard_False, Standard_True);
    if (!prism.IsDone()) return false;
    TopoDS_Shape solid;
    for (TopExp_Explorer ex(prism.Shape(), TopAbs_SOLID); ex.More() && solid.IsNull(); ex.Next()) solid = ex.Current();
    if (solid.IsNull() || !BRepCheck_Analyzer(solid).IsValid() || !(std::abs(volumeOf(solid)) > 0.0)) return false;
    PrismHistory history(cleaned, dropped, shift.get(), prism);
    std::vector<std::vector<TopoDS_Shape>> far(1);
    const TopoDS_Shape top = prism.LastShape(history.base(need(sheetFaces[0]).shape));
    if (!top.IsNull()) far[0].push_back(top);
    std::vector<std::pair<int, TopoDS_Shape>> farEdges;
    for (int e : needBody(body).edges)
        if (!dropped.Contains(need(e).shape)) {
            const TopoDS_Shape farEdge = prism.LastShape(history.base(need(e).shape));
            if (!farEdge.IsNull()) farEdges.emplace_back(e, farEdge);
        }
    finish(solid, history, far);
    for (const auto& [e, farEdge] : farEdges)
        if (const int t = tagOfShape(body, farEdge); t != 0 && t != e && find(e) != nullptr) copyAttributes(e, t, true);
    return true;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void OFFABY(const int* body, const double* distance, const int* option, const int* heldFaces, const int* offsetFaces,
            const int* offsetValues, const double* tolerance, const int* option2, int* extra, int* result,
            int* ifail) {
    kiCall("OFFABY", ifail, [&] {
        int b = needArg(body);
        BodyData& bd = needBody(b);
        double d = needArg(distance), tol = needArg(tolerance);
        (void)option;
        (void)option2;
        int& res = needArg(result);
        if (bd.type != BODY_TYPE_SOLID && bd.type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);
        if (!std::isfinite(d) || !(tol >= 0.0)) fail(FAULT_BAD_VALUE);
        needLength(d);
        std::vector<int> held = tagsOf(heldFaces ? *heldFaces : 0);
        std::vector<int> own = tagsOf(offsetFaces ? *offsetFaces : 0);
        std::vector<double> values;
        if (offsetValues != nullptr && *offsetValues != 0) values = needList(*offsetValues, LIST_TYPE_REAL).reals;
        for (double v : values) needLength(v);
        for (int f : held) faceShape(f, b);
        for (int f : own) faceShape(f, b);
        if (extra != nullptr) *extra = 0;
        // Offset of each face: with a face list only those move.
        std::vector<double> offsetOf(bd.faces.size(), own.empty() ? d : 0.0);
        for (size_t i = 0; i < own.size(); ++i) {
            size_t k = size_t(std::find(bd.faces.begin(), bd.faces.end(), own[i]) - bd.faces.begin());
            offsetOf[k] = i < values.size() ? values[i] : d;
        }
        for (int f : held) offsetOf[size_t(std::find(bd.faces.begin(), bd.faces.end(), f) - bd.faces.begin())] = 0.0;
        double widest = 0.0;
        for (double o : offsetOf) widest = std::max(widest, std::abs(o));
        if (widest < 1e-12) {  // nothing moves
            res = OFFSET_OK;
            return;
        }
        // Open CASCADE takes one offset for the body and a value per face that differs.
        double common = own.empty() ? d : 0.0;
        BRepOffset_MakeOffset mo;
        mo.Initialize(bd.shape, common, std::max(tol, 1e-7), BRepOffset_Skin, Standard_False, Standard_False,
                      GeomAbs_Intersection);
        for (size_t k = 0; k < bd.faces.size(); ++k)
            if (offsetOf[k] != common) mo.SetOffsetOnFace(TopoDS::Face(need(bd.faces[k]).shape), offsetOf[k]);
        mo.MakeOffsetShape();
        if (!mo.IsDone() || mo.Shape().IsNull()) {
            res = OFFSET_FAILED;
            return;
        }
        TopoDS_Shape shape = mo.Shape();
        if (shape.ShapeType() == TopAbs_COMPOUND) {  // one solid or shell expected inside
            TopoDS_Shape only;
            int n = 0;
            for (TopoDS_Iterator it(shape); it.More(); it.Next(), ++n) only = it.Value();
            if (n == 1) shape = only;
        }
        BRepCheck_Analyzer check(shape);
        if (!check.IsValid()) {
            res = d < 0.0 ? OFFSET_FACE_VANISHES : OFFSET_BAD_RESULT;
            return;
        }
        if (bd.type == BODY_TYPE_SOLID && !(volumeOf(shape) > 0.0)) {
            res = OFFSET_FACE_VANISHES;
            return;
        }
        needShapeInBox(shape);
        OffsetHistory history(mo);
        CommitRequest req;
        req.body = b;
        req.lumps.push_back(shape);
        req.history = &history;
        req.historyFirst = true;
        req.resultType = bd.type;
        commit(req);
        res = OFFSET_OK;
    });
}

void THIKEN(const int* body, const double* front, const double* back, const int* option, const double* tolerance,
            const int* passes, int* edgeList, int* wallList, int* extraList, int* result, int* ifail) {
    kiCall("THIKEN", ifail, [&] {
        int b = needArg(body);
        BodyData& bd = needBody(b);
        double f = needArg(front), k = needArg(back), tol = needArg(tolerance);
        (void)option;
        (void)passes;
        int& res = needArg(result);
        if (bd.type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);
        if (!std::isfinite(f) || !std::isfinite(k) || f < 0.0 || k < 0.0 || !(tol >= 0.0)) fail(FAULT_BAD_VALUE);
        needLength(f);
        needLength(k);
        if (needArg(edgeList) != 0) needList(*edgeList, LIST_TYPE_TAG);
        if (needArg(wallList) != 0) needList(*wallList, LIST_TYPE_TAG);
        if (needArg(extraList) != 0) needList(*extraList, LIST_TYPE_TAG);
        auto refuse = [&](int token) {
            for (int* l : {edgeList, wallList, extraList}) outputList(l, LIST_TYPE_TAG);
            res = token;
        };
        if (!(f + k > 1e-9)) {
            return refuse(OFFSET_FACE_VANISHES);
        }
        const double t = std::max(tol, 1e-7);
        // The boundary (laminar) edges of the sheet, in kernel order, before the change.
        const std::vector<int> boundary = laminarEdges(bd);
        const std::vector<int> sheetFaces = bd.faces;
        // Dangling edges of the sheet take no part: the offset cannot thicken them.
        BRepTools_ReShape cleaned;
        TopTools_MapOfShape dropped;
        const TopoDS_Shape sheet = withoutDanglingEdges(bd.shape, cleaned, dropped);
        // The commit and the output lists, from the solid, the history of the sheet's entities to it
        // and each sheet face's far face.
        auto finish = [&](const TopoDS_Shape& solid, const ShapeHistory& history,
                          const std::vector<std::vector<TopoDS_Shape>>& far) {
            needShapeInBox(solid);
            CommitRequest req;
            req.body = b;
            req.lumps.push_back(solid);
            req.history = &history;
            req.historyFirst = true;
            req.resultType = BODY_TYPE_SOLID;
            commit(req);

            ListData& edgesOut = outputList(edgeList, LIST_TYPE_TAG);
            ListData& walls = outputList(wallList, LIST_TYPE_TAG);
            ListData& farOut = outputList(extraList, LIST_TYPE_TAG);
            BodyData& now = needBody(b);
            std::vector<int> farTags;
            for (size_t i = 0; i < sheetFaces.size(); ++i)
                for (const TopoDS_Shape& s : far[i])
                    if (int tag = tagOfShape(b, s); tag != 0 &&
                        std::find(sheetFaces.begin(), sheetFaces.end(), tag) == sheetFaces.end() &&
                        std::find(farTags.begin(), farTags.end(), tag) == farTags.end()) {
                        if (find(sheetFaces[i]) != nullptr) copyAttributes(sheetFaces[i], tag, true);
                        farOut.ints.push_back(tag);
                        farTags.push_back(tag);
                    }
            // Each boundary edge's wall: the face beside it that is neither a sheet face nor a far face.
            TopTools_IndexedDataMapOfShapeListOfShape solidEdgeFaces;
            TopExp::MapShapesAndUniqueAncestors(now.shape, TopAbs_EDGE, TopAbs_FACE, solidEdgeFaces);
            for (int e : boundary) {
                int wall = 0;
                if (const Entity* ee = find(e); ee != nullptr && ee->body == b)
                    if (const TopTools_ListOfShape* fs = solidEdgeFaces.Seek(ee->shape))
                        for (TopTools_ListOfShape::Iterator it(*fs); it.More() && wall == 0; it.Next()) {
                            int ft = tagOfShape(b, it.Value());
                            bool sheet = std::find(sheetFaces.begin(), sheetFaces.end(), ft) != sheetFaces.end();
                            bool farFace = std::find(farTags.begin(), farTags.end(), ft) != farTags.end();
                            if (ft != 0 && !sheet && !farFace) wall = ft;
                        }
                edgesOut.ints.push_back(find(e) ? e : 0);
                walls.ints.push_back(wall);
            }
            res = OFFSET_OK;
        };
        // One planar face: a prism along its normal, exact, its walls and sides known by name.
        if (thickenPlanarFace(b, sheet, cleaned, dropped, f, k, sheetFaces, finish)) return;
        // Back first: the sheet moved back by k, then thickened by f + k along its normals.
        BRepOffset_MakeOffset shift;
        TopoDS_Shape start = sheet;
        bool shifted = k > 0.0 && f > 0.0;
        if (shifted) {
            shift.Initialize(sheet, -k, t, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection);
            shift.MakeOffsetShape();
            if (!shift.IsDone()) {
                return refuse(OFFSET_FAILED);
            }
            start = shift.Shape();
        }
        double amount = shifted ? f + k : (f > 0.0 ? f : -k);
        BRepOffset_MakeOffset thick;
        thick.Initialize(start, amount, t, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection,
                         Standard_True);
        thick.MakeOffsetShape();
        if (!thick.IsDone() || thick.Shape().IsNull()) {
            return refuse(OFFSET_FAILED);
        }
        TopoDS_Shape solid = thick.Shape();
        BRepCheck_Analyzer check(solid);
        if (!check.IsValid() || !(std::abs(volumeOf(solid)) > 0.0)) {
            return refuse(OFFSET_BAD_RESULT);
        }
        // The sheet's faces (and edges) stay where the thickening started: as they are, or
        // through the back shift; what the thickening generated from them is new.
        class StartHistory : public ShapeHistory {
        public:
            StartHistory(BRepOffset_MakeOffset* s, BRepOffset_MakeOffset& th, BRepTools_ReShape& c,
                         const TopTools_MapOfShape& d)
                : shift_(s), thick_(th), cleaned_(c), dropped_(d) {}
            void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
                if (dropped_.Contains(old)) return;
                std::vector<TopoDS_Shape> mid{cleaned_.Value(old)};
                if (shift_ != nullptr) {
                    mid.clear();
                    OffsetHistory(*shift_).images(cleaned_.Value(old), mid);
                }
                for (const TopoDS_Shape& m : mid) {
                    size_t before = out.size();
                    for (TopTools_ListOfShape::Iterator it(thick_.Modified(m)); it.More(); it.Next())
                        if (it.Value().ShapeType() == m.ShapeType()) out.push_back(it.Value());
                    if (out.size() == before) out.push_back(m);
                }
            }

        private:
            BRepOffset_MakeOffset* shift_;
            BRepOffset_MakeOffset& thick_;
            BRepTools_ReShape& cleaned_;
            const TopTools_MapOfShape& dropped_;
        } history(shifted ? &shift : nullptr, thick, cleaned, dropped);
        // The far face of each sheet face, found before the commit from the thickening.
        std::vector<std::vector<TopoDS_Shape>> far(sheetFaces.size());
        for (size_t i = 0; i < sheetFaces.size(); ++i) {
            const TopoDS_Shape face = cleaned.Value(need(sheetFaces[i]).shape);
            std::vector<TopoDS_Shape> mid{face};
            if (shifted) {
                mid.clear();
                OffsetHistory(shift).images(face, mid);
            }
            for (const TopoDS_Shape& m : mid)
                for (TopTools_ListOfShape::Iterator it(thick.Generated(m)); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_FACE) far[i].push_back(it.Value());
        }
        finish(solid, history, far);
    });
}

void HOLLBY(const int* body, const double* thickness, const int* flag, const int* removeFaces, const int* ownFaces,
            const int* ownThicknesses, const double* tolerance, const int* check, int* offsetList, int* keptList,
            int* rimList, int* result, int* ifail) {
    kiCall("HOLLBY", ifail, [&] {
        int b = needArg(body);
        BodyData& bd = needBody(b);
        double th = needArg(thickness), tol = needArg(tolerance);
        int arcs = flag != nullptr ? *flag : 0;
        int& res = needArg(result);
        if (bd.type != BODY_TYPE_SOLID) fail(FAULT_WRONG_CLASS);
        if (!std::isfinite(th) || !(tol >= 0.0)) fail(FAULT_BAD_VALUE);
        needLength(th);
        for (int* l : {offsetList, keptList, rimList})
            if (needArg(l) != 0) needList(*l, LIST_TYPE_TAG);
        std::vector<int> removed = tagsOf(needArg(removeFaces));
        std::vector<int> own = tagsOf(ownFaces ? *ownFaces : 0);
        std::vector<double> ownT;
        if (ownThicknesses != nullptr && *ownThicknesses != 0) ownT = needList(*ownThicknesses, LIST_TYPE_REAL).reals;
        if (ownT.size() < own.size()) fail(FAULT_BAD_VALUE);
        for (double v : ownT) needLength(v);
        if (removed.empty()) fail(FAULT_BAD_VALUE);
        // A result other than 17001 leaves the body as it was and the output lists empty.
        auto refuse = [&](int token) {
            for (int* l : {offsetList, keptList, rimList}) outputList(l, LIST_TYPE_TAG);
            res = token;
        };
        if (std::abs(th) < 1e-12) {
            return refuse(OFFSET_ZERO_THICKNESS);
        }
        for (int f : removed) {
            const Entity* e = find(f);
            if (e == nullptr || e->kind != Kind::Face || e->body != b) {
                return refuse(OFFSET_BAD_FACE);
            }
        }
        for (int f : own) faceShape(f, b);
        std::vector<int> uniqueRemoved = removed;
        std::sort(uniqueRemoved.begin(), uniqueRemoved.end());
        uniqueRemoved.erase(std::unique(uniqueRemoved.begin(), uniqueRemoved.end()), uniqueRemoved.end());
        if (uniqueRemoved.size() >= bd.faces.size()) {
            return refuse(OFFSET_NOTHING_LEFT);
        }
        // Positive thickness hollows inwards: the offset runs against the outward normals.
        double deepest = th;
        for (double v : ownT) deepest = std::max(deepest, v);
        if (deepest >= halfThickness(b) - 1e-9) {
            return refuse(OFFSET_FACE_VANISHES);
        }
        BRepOffset_MakeOffset mo;
        mo.Initialize(bd.shape, -th, std::max(tol, 1e-7), BRepOffset_Skin, Standard_False, Standard_False,
                      arcs != 0 ? GeomAbs_Arc : GeomAbs_Intersection);
        for (int f : uniqueRemoved) mo.AddFace(TopoDS::Face(need(f).shape));
        for (size_t i = 0; i < own.size(); ++i) mo.SetOffsetOnFace(TopoDS::Face(need(own[i]).shape), -ownT[i]);
        mo.MakeThickSolid();
        if (!mo.IsDone() || mo.Shape().IsNull()) {
            return refuse(OFFSET_FAILED);
        }
        TopoDS_Shape solid = mo.Shape();
        if (check != nullptr && *check != 0) {
            BRepCheck_Analyzer analyzer(solid);
            if (!analyzer.IsValid()) {
                return refuse(OFFSET_BAD_RESULT);
            }
        }
        double v = volumeOf(solid);
        if (!(v > 0.0) || (th > 0.0 && v >= volumeOf(bd.shape))) {
            return refuse(OFFSET_BAD_RESULT);
        }
        // The faces that stay keep their tags; the offset walls, rims and openings' faces are new.
        std::vector<TopoDS_Shape> offsetWalls;
        for (int f : bd.faces)
            if (!std::binary_search(uniqueRemoved.begin(), uniqueRemoved.end(), f))
                for (TopTools_ListOfShape::Iterator it(mo.Generated(need(f).shape)); it.More(); it.Next())
                    if (it.Value().ShapeType() == TopAbs_FACE) offsetWalls.push_back(it.Value());
        const std::vector<int> before = bd.faces;
        // Removed faces have no image, whatever the offset reports for them.
        class HollowHistory : public OffsetHistory {
        public:
            HollowHistory(BRepOffset_MakeOffset& m, const std::vector<TopoDS_Shape>& gone)
                : OffsetHistory(m, false), gone_(gone) {}
            void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
                for (const TopoDS_Shape& g : gone_)
                    if (g.IsSame(old)) return;
                OffsetHistory::images(old, out);
            }

        private:
            const std::vector<TopoDS_Shape>& gone_;
        };
        std::vector<TopoDS_Shape> gone;
        for (int f : uniqueRemoved) gone.push_back(need(f).shape);
        needShapeInBox(solid);
        HollowHistory history(mo, gone);
        CommitRequest req;
        req.body = b;
        req.lumps.push_back(solid);
        req.history = &history;
        req.resultType = BODY_TYPE_SOLID;
        commit(req);
        ListData& offs = outputList(offsetList, LIST_TYPE_TAG);
        ListData& kept = outputList(keptList, LIST_TYPE_TAG);
        ListData& rims = outputList(rimList, LIST_TYPE_TAG);
        for (int f : facesNow(b, before, true)) kept.ints.push_back(f);
        for (int f : facesNow(b, before, false)) {
            bool wall = false;
            for (const TopoDS_Shape& s : offsetWalls) wall = wall || s.IsSame(need(f).shape);
            (wall ? offs : rims).ints.push_back(f);
        }
        res = OFFSET_OK;
    });
}

}  // extern "C"
