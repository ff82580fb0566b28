// Bodies made from faces and the cone primitive: CRSOFA (solids from copies of faces, open planar
// holes capped on request), PK_TOPOL_make_general_body (a general body of face copies) and CRCOSO.
#include "edspsCore.h"
#include "edspsFaceShells.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace edsps {
namespace {

// Faces all of one body: 9004 otherwise, and for none or a face given twice.
void needFacesOfOneBody(const std::vector<int>& faces) {
    // An empty list has to stop here, because copyAttributesInto later takes tags.front() to find
    // the source body.
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    int body = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        const Entity& f = needKind(faces[i], Kind::Face);
        // The first face fixes the body that the others are held against. For {12, 15, 12} the
        // count of 12 is 2, so the call already fails on the first face.
        if (body == 0) body = f.body;
        if (f.body != body || std::count(faces.begin(), faces.end(), faces[i]) > 1) fail(FAULT_BAD_VALUE);
    }
}

// Copies of the faces, sharing their edges as the originals do.
struct FaceCopies {
    BRepBuilderAPI_Copy copier;
    std::vector<TopoDS_Face> faces;  // in the order given, each facing the way of its face
    // The faces go through the copier in one compound: copied one by one, two neighbours would
    // each get an edge of their own and connectedSets would no longer find them joined. Geometry
    // is copied too, the mesh is not.
    explicit FaceCopies(const std::vector<int>& tags) {
        BRep_Builder bb;
        TopoDS_Compound all;
        bb.MakeCompound(all);
        for (int t : tags) bb.Add(all, need(t).shape);
        copier.Perform(all, true, false);
        for (int t : tags) {
            TopoDS_Shape c = copier.ModifiedShape(need(t).shape);
            c.Orientation(need(t).shape.Orientation());
            faces.push_back(TopoDS::Face(c));
        }
    }
    // The copies carry the attributes of the faces and of their edges and vertices.
    void copyAttributesInto(int body, const std::vector<int>& tags) {
        const BodyData& b = needBody(body);
        const BodyData& src = needBody(need(tags.front()).body);
        TopTools_IndexedMapOfShape used;
        for (int t : tags) TopExp::MapShapes(need(t).shape, used);
        for (const std::vector<int>* list : {&src.faces, &src.edges, &src.vertices})
            for (int old : *list) {
                // The source body may hold faces, edges and vertices outside the chosen faces; the
                // copier was not given those and has no image of them.
                if (!used.Contains(need(old).shape)) continue;
                const int* t = b.tagOf.Seek(copier.ModifiedShape(need(old).shape));
                // A null here is normal in CRSOFA, where one set of copies is spread over several
                // bodies: a copy that went into another body is not in this one's tagOf.
                if (t != nullptr) copyAttributes(old, *t, false);
            }
    }
};

// A solid of the closed shell, facing outwards; null when Open CASCADE makes none valid.
TopoDS_Shape solidOf(const TopoDS_Shell& shell) {
    // Copies of a TopoDS_Shell share the data that holds the closed flag, so setting it here also
    // marks the caller's shell.
    TopoDS_Shell closed = shell;
    closed.Closed(true);
    ShapeFix_Solid fix;
    TopoDS_Solid solid = fix.SolidFromShell(closed);
    if (solid.IsNull() || !BRepCheck_Analyzer(solid).IsValid()) return TopoDS_Shape();
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props);
    // A solid whose faces point inwards has a negative volume; the negated test turns away that, a
    // zero volume and NaN alike.
    if (!(props.Mass() > 0.0)) return TopoDS_Shape();
    return solid;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRCOSO(const double* base, const double* axis, const double* radiusA, const double* radiusB,
            const double* height, int* body, int* ifail) {
    kiCall("CRCOSO", ifail, [&] {
        gp_Pnt p = boxPoint(base);
        gp_Dir z = toDir(axis);
        const double r1 = needArg(const_cast<double*>(radiusA)), r2 = needArg(const_cast<double*>(radiusB));
        const double h = needArg(const_cast<double*>(height));
        int& out = needArg(body);
        needSize(h);
        // A zero radius skips the size check, as the cone then ends in a point on that side.
        for (double r : {r1, r2})
            if (r != 0.0) needSize(r);
        // Equal radii make a cylinder (CRCYSO), both zero nothing.
        if (std::fabs(r1 - r2) <= 1e-8) fail(FAULT_BAD_VALUE);
        // r1 is the radius at p and r2 the one at distance h along z: r1 = 2, r2 = 0.5 and h = 3
        // narrow from 2 to 0.5 over a length of 3.
        BRepPrimAPI_MakeCone cone(gp_Ax2(p, z), r1, r2, h);
        needShapeInBox(cone.Solid());
        out = makeBody(cone.Solid());
    });
}

// Makes one body per connected set of the copied faces. A set that gives no solid does not fail
// the call, it only gets its own state: for three sets with the second left open, count is 3 and
// the states are OK, FAILED, OK.
void CRSOFA(const int* faces, const int* option, int* bodyList, int* count, int* stateList, int* ifail) {
    kiCall("CRSOFA", ifail, [&] {
        const int facesArg = needArg(faces);
        std::vector<int> tags;
        if (need(facesArg).kind == Kind::List) tags = needList(facesArg, LIST_TYPE_TAG).ints;
        else tags.push_back(facesArg);
        needFacesOfOneBody(tags);
        const int opt = needArg(option);
        if (opt != SOLID_FROM_FACES_CAP && opt != SOLID_FROM_FACES_CLOSED) fail(FAULT_BAD_VALUE);
        int& n = needArg(count);
        if (needArg(bodyList) != 0) needList(*bodyList, LIST_TYPE_TAG);
        if (needArg(stateList) != 0) needList(*stateList, LIST_TYPE_INT);

        FaceCopies copies(tags);
        std::vector<TopoDS_Shape> made;
        std::vector<int> states;
        for (std::vector<TopoDS_Face>& set : connectedSets(copies.faces)) {
            // Capping works on set itself, so the shell is built again afterwards from the faces
            // the set then holds.
            if (opt == SOLID_FROM_FACES_CAP && !isClosed(shellOf(set))) capPlanarHoles(set);
            const TopoDS_Shell shell = shellOf(set);
            TopoDS_Shape solid = isClosed(shell) ? solidOf(shell) : TopoDS_Shape();
            if (solid.IsNull()) {  // the set stays an open sheet, marked failed
                TopoDS_Shell open = shell;
                // solidOf may have set the closed flag on this same shell before giving up, so it
                // has to be cleared for a sheet.
                open.Closed(false);
                made.push_back(open);
                states.push_back(SOLID_FROM_FACES_FAILED);
            } else {
                made.push_back(solid);
                states.push_back(SOLID_FROM_FACES_OK);
            }
        }
        // The whole result is checked before the first makeBody, so one set outside the size box
        // stops the call before a body is made or an output list filled.
        for (const TopoDS_Shape& s : made) needShapeInBox(s);
        ListData& bl = outputList(bodyList, LIST_TYPE_TAG);
        ListData& sl = outputList(stateList, LIST_TYPE_INT);
        for (size_t i = 0; i < made.size(); ++i) {
            const int tag = makeBody(made[i]);
            copies.copyAttributesInto(tag, tags);
            bl.ints.push_back(tag);
            sl.ints.push_back(states[i]);
        }
        n = int(made.size());
    });
}

}  // extern "C"

// Unlike CRSOFA, this asks for neither closed nor connected faces: the copies go loose into one
// compound, which becomes a single body.
PK_ERROR_code_t PK_TOPOL_make_general_body(int n_topols, const PK_ENTITY_t* topols, PK_ENTITY_t* body) {
    return guarded("PK_TOPOL_make_general_body", true, [&] {
        if (n_topols < 1) fail(FAULT_BAD_VALUE);
        if (topols == nullptr) fail(FAULT_NULL_ARGUMENT);
        PK_ENTITY_t& out = needArg(body);
        const std::vector<int> tags(topols, topols + n_topols);
        needFacesOfOneBody(tags);
        FaceCopies copies(tags);
        BRep_Builder bb;
        TopoDS_Compound all;
        bb.MakeCompound(all);
        for (const TopoDS_Face& f : copies.faces) bb.Add(all, f);
        needShapeInBox(all);
        const int tag = makeBody(all);
        // makeBody is given no type here, so the general type is set on the finished body.
        needBody(tag).type = BODY_TYPE_GENERAL;
        copies.copyAttributesInto(tag, tags);
        out = tag;
    });
}
