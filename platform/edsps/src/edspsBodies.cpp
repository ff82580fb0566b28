// Body family: primitive solids, sheets from faces and copies of bodies and geometry.
#include "edspsCore.h"
#include "edspsSpcurve.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cmath>

namespace edsps {

namespace {

// A size argument: above the linear precision and within the size box.
double boxSize(const double* v) {
    double x = needArg(const_cast<double*>(v));
    needSize(x);
    return x;
}

// A new body over copy whose entities follow the source's kernel order, identifiers and
// attributes; imageOf maps a source sub-shape to its copy.
template <class ImageOf>
int bodyFromCopy(int source, const TopoDS_Shape& copy, ImageOf imageOf, bool keepIdentifiers) {
    int tag = makeBody(copy);
    Session& s = session();
    Entity& src = need(source);
    Entity& nb = *s.table[size_t(tag)];
    BodyData& b = *nb.bodyData;
    const BodyData& sb = *src.bodyData;
    // Reorder the new lists to follow the source's order; entities without a source go last.
    auto reorder = [&](const std::vector<int>& from, std::vector<int>& to) {
        std::vector<int> ordered;
        std::vector<char> taken(to.size(), 0);
        for (int old : from) {
            TopoDS_Shape img = imageOf(need(old).shape);
            if (img.IsNull()) continue;
            const int* t = b.tagOf.Seek(img);
            if (t == nullptr) continue;
            for (size_t i = 0; i < to.size(); ++i)
                if (to[i] == *t && !taken[i]) {
                    taken[i] = 1;
                    ordered.push_back(*t);
                    if (keepIdentifiers) need(*t).identifier = need(old).identifier;
                    copyAttributes(old, *t, false);
                }
        }
        for (size_t i = 0; i < to.size(); ++i)
            if (!taken[i]) ordered.push_back(to[i]);
        to.swap(ordered);
    };
    reorder(sb.faces, b.faces);
    reorder(sb.edges, b.edges);
    reorder(sb.vertices, b.vertices);
    if (keepIdentifiers) {
        nb.identifier = src.identifier;
        b.nextIdentifier = std::max(b.nextIdentifier, sb.nextIdentifier);
        copyAttributes(source, tag, false);
    }
    return tag;
}

// The free geometry of the source's part (PK_PART_add_geoms) copied into the copy's part,
// with identifiers and attributes: a copy is the whole part.
void copyPartGeometry(int source, int copy) {
    std::vector<int> members;
    for (int g : needBody(source).geometry) {
        const Entity* ge = find(g);
        if (ge != nullptr && ge->partMember) members.push_back(g);
    }
    for (int g : members) {
        const Entity& ge = need(g);
        int t = 0;
        if (ge.kind == Kind::Curve && !ge.foreign) {
            t = geometryTagFor(Handle(Geom_Curve)::DownCast(ge.curve->Copy()), copy, false);
        } else if (ge.kind == Kind::Surface && !ge.foreign) {
            t = geometryTagFor(Handle(Geom_Surface)::DownCast(ge.surface->Copy()), copy, true);
        } else if (ge.kind == Kind::Point) {
            t = newEntity(Kind::Point, CLASS_POINT);
            Entity& pe = *session().table[size_t(t)];
            pe.point = ge.point;
            pe.body = copy;
            needBody(copy).geometry.push_back(t);
        } else {
            continue;  // foreign geometry stays with its own part
        }
        Entity& made = need(t);
        made.partMember = true;
        made.identifier = need(g).identifier;
        copyAttributes(g, t, false);
    }
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRBXSO(const double* centre, const double* axis, const double* xsize, const double* ysize,
            const double* zsize, int* body, int* ifail) {
    kiCall("CRBXSO", ifail, [&] {
        gp_Pnt c = boxPoint(centre);
        gp_Dir z = toDir(axis);
        double dx = boxSize(xsize), dy = boxSize(ysize), dz = boxSize(zsize);
        int& out = needArg(body);
        gp_Ax2 frame(c, z);
        gp_Pnt corner = c.XYZ() - frame.XDirection().XYZ() * (dx / 2) - frame.YDirection().XYZ() * (dy / 2) -
                        z.XYZ() * (dz / 2);
        BRepPrimAPI_MakeBox box(gp_Ax2(corner, z, frame.XDirection()), dx, dy, dz);
        needShapeInBox(box.Solid());
        out = makeBody(box.Solid());
    });
}

void CRCYSO(const double* base, const double* axis, const double* radius, const double* height, int* body,
            int* ifail) {
    kiCall("CRCYSO", ifail, [&] {
        gp_Pnt p = boxPoint(base);
        gp_Dir z = toDir(axis);
        double r = boxSize(radius), h = boxSize(height);
        int& out = needArg(body);
        BRepPrimAPI_MakeCylinder cyl(gp_Ax2(p, z), r, h);
        needShapeInBox(cyl.Solid());
        out = makeBody(cyl.Solid());
    });
}

void CRSHFA(const int* nfaces, const int* faces, int* sheet, int* ifail) {
    kiCall("CRSHFA", ifail, [&] {
        int n = needArg(nfaces);
        if (n <= 0) fail(FAULT_BAD_VALUE);
        if (faces == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(sheet);
        BRep_Builder bb;
        TopoDS_Compound all;
        bb.MakeCompound(all);
        for (int i = 0; i < n; ++i) bb.Add(all, needKind(faces[i], Kind::Face).shape);
        BRepBuilderAPI_Copy copier(all, true, false);
        TopoDS_Shell shell;
        bb.MakeShell(shell);
        for (int i = 0; i < n; ++i) {
            // The copy keeps the face's orientation, so that its normal is the face's.
            const TopoDS_Shape& face = need(faces[i]).shape;
            TopoDS_Shape copied = copier.ModifiedShape(face);
            copied.Orientation(face.Orientation());
            bb.Add(shell, copied);
        }
        shell.Closed(false);
        // A shell of faces only: a sheet.
        int tag = makeBody(shell, BODY_TYPE_SHEET);
        // Copies carry the attributes of the faces and of their edges and vertices.
        const BodyData& b = needBody(tag);
        for (int i = 0; i < n; ++i) {
            const Entity& f = need(faces[i]);
            const BodyData& src = needBody(f.body);
            // Only entities with attributes have anything to hand over: without any, no walk.
            bool anyAttributes = false;
            for (const std::vector<int>* list : {&src.faces, &src.edges, &src.vertices})
                for (int old : *list) anyAttributes = anyAttributes || !need(old).attribs.empty();
            if (!anyAttributes) continue;
            TopTools_IndexedMapOfShape sub;
            TopExp::MapShapes(f.shape, sub);
            for (const std::vector<int>* list : {&src.faces, &src.edges, &src.vertices})
                for (int old : *list) {
                    if (!sub.Contains(need(old).shape)) continue;
                    const int* t = b.tagOf.Seek(copier.ModifiedShape(need(old).shape));
                    if (t != nullptr && need(*t).attribs.empty()) copyAttributes(old, *t, false);
                }
        }
        out = tag;
    });
}

void COPYEN(const int* entity, int* copy, int* ifail) {
    kiCall("COPYEN", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        int& out = needArg(copy);
        int result = 0;
        switch (e.kind) {
            case Kind::Body: {
                BRepBuilderAPI_Copy copier(e.bodyData->shape, true, false);
                result = bodyFromCopy(tag, copier.Shape(), [&](const TopoDS_Shape& s) { return copier.ModifiedShape(s); },
                                      true);
                needBody(result).type = e.bodyData->type;
                needBody(result).partState = e.bodyData->partState;
                copyPartGeometry(tag, result);
                break;
            }
            case Kind::Curve:
            case Kind::Surface: {
                if (e.foreign) {
                    result = newEntity(e.kind, e.cls);
                    session().table[size_t(result)]->foreign = std::make_unique<ForeignData>(*e.foreign);
                } else if (e.kind == Kind::Curve) {
                    Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(e.curve->Copy());
                    const SpcurveData sp = e.cls == CLASS_SPCURVE ? spcurveData(tag) : SpcurveData{};
                    if (!sp.uv.IsNull()) {
                        // An SP-curve's copy is an SP-curve on the same surface.
                        result = makeSpcurveEntity(Handle(Geom2d_BSplineCurve)::DownCast(sp.uv->Copy()), sp.surface);
                    } else if (e.cls == CLASS_TRIMMED_CURVE) {
                        // A trimmed curve's copy is trimmed too (geometryTagFor would give it
                        // the class of its basis, and the copy would lose its bounds).
                        result = newEntity(Kind::Curve, CLASS_TRIMMED_CURVE);
                        session().table[size_t(result)]->curve = c;
                        session().geometryTag[c.get()] = result;
                    } else {
                        result = geometryTagFor(c, 0, false);
                    }
                    copyTrimmedSpcurveData(tag, result);  // a piece of an SP-curve stays one
                } else {
                    Handle(Geom_Surface) s = Handle(Geom_Surface)::DownCast(e.surface->Copy());
                    result = geometryTagFor(s, 0, true);
                }
                copyAttributes(tag, result, false);
                break;
            }
            case Kind::Point:
                result = newEntity(Kind::Point, CLASS_POINT);
                session().table[size_t(result)]->point = e.point;
                copyAttributes(tag, result, false);
                break;
            default: fail(FAULT_WRONG_CLASS);
        }
        out = result;
    });
}

}  // extern "C"
