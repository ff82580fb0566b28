// Helpers of the routines that cut a body into pieces (sections, face deletion, trims): each
// piece gets topology of its own, the piece holding most of the body's faces keeps its tag,
// and pieces are told apart by side.
#pragma once
#include "edspsHistory.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <functional>

namespace edsps {

// A history seen through the copies made to give pieces their own topology.
class CopiedPieceHistory : public ShapeHistory {
public:
    CopiedPieceHistory(const ShapeHistory& inner, const TopTools_DataMapOfShapeShape& copies)
        : inner_(inner), copies_(copies) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        std::vector<TopoDS_Shape> raw;
        inner_.images(old, raw);
        if (raw.empty()) raw.push_back(old);  // unchanged: itself, perhaps copied
        for (const TopoDS_Shape& s : raw) {
            const TopoDS_Shape* c = copies_.Seek(s);
            out.push_back(c == nullptr ? s : *c);
        }
    }
    TopoDS_Shape copied(const TopoDS_Shape& s) const {
        const TopoDS_Shape* c = copies_.Seek(s);
        return c == nullptr ? s : *c;
    }

private:
    const ShapeHistory& inner_;
    const TopTools_DataMapOfShapeShape& copies_;
};

// A history given by a function: the images of an old shape.
class FunctionHistory : public ShapeHistory {
public:
    explicit FunctionHistory(std::function<void(const TopoDS_Shape&, std::vector<TopoDS_Shape>&)> f)
        : f_(std::move(f)) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override { f_(old, out); }

private:
    std::function<void(const TopoDS_Shape&, std::vector<TopoDS_Shape>&)> f_;
};

// Pieces that share sub-shapes with an earlier piece are copied, so that each owns its own.
inline void separatePieceShapes(std::vector<TopoDS_Shape>& pieces, TopTools_DataMapOfShapeShape& copies) {
    TopTools_IndexedMapOfShape seen;
    for (TopoDS_Shape& piece : pieces) {
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(piece, sub);
        bool shares = false;
        for (int i = 1; i <= sub.Extent() && !shares; ++i) shares = seen.Contains(sub(i));
        if (shares) {
            BRepBuilderAPI_Copy copier(piece, true, false);
            for (int i = 1; i <= sub.Extent(); ++i) copies.Bind(sub(i), copier.ModifiedShape(sub(i)));
            piece = copier.Shape();
            sub.Clear();
            TopExp::MapShapes(piece, sub);
        }
        for (int i = 1; i <= sub.Extent(); ++i) seen.Add(sub(i));
    }
}

// The size that decides between pieces: volume of a solid piece, else area.
inline double pieceSize(const TopoDS_Shape& piece) {
    GProp_GProps props;
    TopExp_Explorer solids(piece, TopAbs_SOLID);
    if (solids.More())
        BRepGProp::VolumeProperties(piece, props);
    else
        BRepGProp::SurfaceProperties(piece, props);
    return props.Mass();
}

// Moves to the front the piece holding most images of the body's faces (ties: the first, or
// with largerOnTie the largest within 1e-9 relative, then the first).
inline void pieceWithMostFacesFirst(std::vector<TopoDS_Shape>& pieces, const BodyData& body,
                                    const ShapeHistory& history, bool largerOnTie = false) {
    size_t best = 0;
    int bestCount = -1;
    double bestSize = 0.0;
    for (size_t l = 0; l < pieces.size(); ++l) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(pieces[l], TopAbs_FACE, faces);
        int c = 0;
        for (int f : body.faces) {
            std::vector<TopoDS_Shape> imgs;
            history.images(need(f).shape, imgs);
            for (const TopoDS_Shape& img : imgs)
                if (faces.Contains(img)) ++c;
        }
        if (c > bestCount) {
            bestCount = c, best = l;
            if (largerOnTie) bestSize = pieceSize(pieces[l]);
        } else if (largerOnTie && c == bestCount) {
            double size = pieceSize(pieces[l]);
            if (size > bestSize * (1.0 + 1e-9)) best = l, bestSize = size;
        }
    }
    std::rotate(pieces.begin(), pieces.begin() + long(best), pieces.begin() + long(best) + 1);
}

// A point inside a solid piece: its centre when that lies inside, else a point just behind
// the middle of one of its faces.
inline gp_Pnt interiorPoint(const TopoDS_Shape& piece) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(piece, props);
    gp_Pnt probe = props.CentreOfMass();
    BRepClass3d_SolidClassifier inside(piece, probe, 1e-7);
    if (inside.State() == TopAbs_IN) return probe;
    for (TopExp_Explorer ex(piece, TopAbs_FACE); ex.More(); ex.Next()) {
        BRepGProp_Face gf(TopoDS::Face(ex.Current()));
        double u0, u1, v0, v1;
        gf.Bounds(u0, u1, v0, v1);
        gp_Pnt p;
        gp_Vec n;
        gf.Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
        if (n.Magnitude() < 1e-12) continue;
        gp_Pnt q = p.Translated(-n.Normalized() * 1e-4);
        BRepClass3d_SolidClassifier c(piece, q, 1e-7);
        if (c.State() == TopAbs_IN) return q;
    }
    return probe;
}

}  // namespace edsps
