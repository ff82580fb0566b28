// RRFCET: facets of a body's faces from BRepMesh_IncrementalMesh (parallel off), one face
// segment per face in kernel order, one facet segment per triangle (points, normals out of the
// body, parameters). The triangulation is taken off the body again when the render ends.
#include "edspsRender.h"

#include "edsps/graphicsTokens.h"
#include "edsps/ki.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <cmath>

using namespace edsps;

namespace {

// Unit normal of the face at (u, v), the face's sense applied; the facet's own normal where the
// surface has none (a pole).
gp_Dir facetNormal(const BRepAdaptor_Surface& s, const gp_Pnt2d& uv, bool reversed,
                   const gp_Dir& fallback) {
    gp_Pnt p;
    gp_Vec du, dv;
    s.D1(uv.X(), uv.Y(), p, du, dv);
    const gp_Vec c = du.Crossed(dv);
    if (c.Magnitude() < 1e-12) return fallback;
    gp_Dir n(c);
    return reversed ? n.Reversed() : n;
}

// Takes the mesher's triangulation off a shape when the render ends, however it ends: the
// facets go out through the graphics callbacks and never stay on the body, where the next
// save would write them.
class TriangulationClearer {
public:
    explicit TriangulationClearer(const TopoDS_Shape& s) : shape_(s) {}
    ~TriangulationClearer() { BRepTools::Clean(shape_); }
    TriangulationClearer(const TriangulationClearer&) = delete;
    TriangulationClearer& operator=(const TriangulationClearer&) = delete;

private:
    TopoDS_Shape shape_;
};

}  // namespace

extern "C" {

void RRFCET(const int* nopts, const int* opts, const int* optData, const int* entity,
            const int* transform, int* ifail) {
    kiCall("RRFCET", ifail, [&] {
        const RenderOptions o = readRenderOptions(
            nopts, opts, optData,
            {RROPT_FACET_MAX_SIDES, RROPT_FACET_CONVEX, RROPT_FACET_SURFACE_CHORD,
             RROPT_CURVE_CHORD, RROPT_FACET_PARAMS, RROPT_FACET_STRIPS});
        const std::vector<RenderItem> items = renderItems(entity, transform, false);
        for (const RenderItem& item : items) {
            if (need(item.entity).kind == Kind::Edge) fail(FAULT_WRONG_CLASS);
            if (needBody(item.body).type == BODY_TYPE_GENERAL) fail(FAULT_WRONG_CLASS);
        }
        SegmentSink sink;
        for (const RenderItem& item : items) {
            const ItemTopology t = itemTopology(item);
            if (t.faces.empty()) continue;
            // Deflection: the finer of the two chords; without either, a thousandth of the box.
            double chord = 0;
            if (o.surfaceChord > 0) chord = o.surfaceChord;
            if (o.chord > 0) chord = chord > 0 ? std::min(chord, o.chord) : o.chord;
            if (chord <= 0) chord = effectiveChord(o, t.shape);
            double angle = o.surfaceAngle > 0 ? o.surfaceAngle : 0.5;
            // Mesh the body (or face) as it is in the kernel, fresh each time so that the
            // tolerance asked for is the one used.
            const TopoDS_Shape meshed = need(item.entity).kind == Kind::Body
                                            ? needBody(item.body).shape
                                            : need(item.entity).shape;
            BRepTools::Clean(meshed);
            const TriangulationClearer clearer(meshed);
            IMeshTools_Parameters p;
            p.Deflection = chord;
            p.Angle = std::max(angle, 0.01);
            p.Relative = false;
            p.InParallel = false;
            BRepMesh_IncrementalMesh mesher(meshed, p);
            if (session().abortRequested) fail(FAULT_NO_MEMORY);
            for (size_t f = 0; f < t.faces.size(); ++f) {
                const int faceTag = t.faceTags[f];
                const TopoDS_Face& face = t.faces[f];  // located by the instance
                TopLoc_Location loc;
                const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
                sink.open(SEGTYPE_FACE, faceTag, item.instance);
                if (tri.IsNull() || tri->NbTriangles() == 0) {
                    // The mesher could not make this face.
                    sink.geometry(SEGTYPE_MANGLED_FACET, faceTag, 0, nullptr, nullptr, 0);
                    sink.close(SEGTYPE_FACE, faceTag);
                    continue;
                }
                const gp_Trsf tr = loc.Transformation();
                const bool reversed = face.Orientation() == TopAbs_REVERSED;
                // Normals from the surface as the face lies in the body (located by the instance).
                BRepAdaptor_Surface s(face, false);
                const bool uv = tri->HasUVNodes();
                for (int i = 1; i <= tri->NbTriangles(); ++i) {
                    int n[3];
                    tri->Triangle(i).Get(n[0], n[1], n[2]);
                    if (reversed) std::swap(n[1], n[2]);
                    gp_Pnt pt[3];
                    for (int k = 0; k < 3; ++k) pt[k] = tri->Node(n[k]).Transformed(tr);
                    gp_Vec cross = gp_Vec(pt[0], pt[1]).Crossed(gp_Vec(pt[0], pt[2]));
                    const gp_Dir own = cross.Magnitude() > 1e-300 ? gp_Dir(cross) : gp_Dir(0, 0, 1);
                    double g[27];
                    for (int k = 0; k < 3; ++k) {
                        g[3 * k] = pt[k].X();
                        g[3 * k + 1] = pt[k].Y();
                        g[3 * k + 2] = pt[k].Z();
                        const gp_Pnt2d q = uv ? tri->UVNode(n[k]) : gp_Pnt2d(0, 0);
                        const gp_Dir nn = uv ? facetNormal(s, q, reversed, own) : own;
                        g[9 + 3 * k] = nn.X();
                        g[9 + 3 * k + 1] = nn.Y();
                        g[9 + 3 * k + 2] = nn.Z();
                        g[18 + 3 * k] = q.X();
                        g[18 + 3 * k + 1] = q.Y();
                        g[18 + 3 * k + 2] = 0;
                    }
                    const int lt[2] = {0, FACET_POINTS_NORMALS_PARAMS};
                    sink.geometry(SEGTYPE_FACET, faceTag, 9, g, lt, 2);
                }
                sink.close(SEGTYPE_FACE, faceTag);
            }
        }
    });
}

}  // extern "C"
