/*
 * Builds the benchmark shapes with direct Open CASCADE calls and supplies the layout arithmetic
 * that the other half of each pair uses too, so both make the same geometry. A failed cut travels
 * as a null shape, which the jobs turn into false, and interleave then ends the benchmark. Inputs
 * that are not part of the measured work, such as profiles and the 50-hole plates, are function
 * statics built at first use, so the first call of such a job costs more than later ones.
 */
#include "bareJobs.h"

#include "benchSupport.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <sstream>
#include <vector>

namespace benchjobs {
namespace {

// target minus tool, or a null shape when the cut fails.
TopoDS_Shape cut(const TopoDS_Shape& target, const TopoDS_Shape& tool) {
    // The null shape lets a chain of cuts carry failure along without a separate flag. The
    // returned shape shares ownership of its geometry, so it outlives the local cut object.
    BRepAlgoAPI_Cut c;
    return edspsbench::buildStandInCut(c, target, tool) ? c.Shape() : TopoDS_Shape();
}

TopoDS_Shape holePlate(int n) {
    double x = 0, y = 0;
    plateSize(n, &x, &y);
    // The box is given by its lowest corner, and half sizes centre it on the origin as holeCentre
    // assumes: n = 50 gives the corner (-100, -50, -2.5).
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-x / 2, -y / 2, -kPlateThickness / 2), x, y, kPlateThickness).Solid();
    // A failed cut leaves plate null, which stops the loop and is returned as it is.
    for (int k = 0; k < n && !plate.IsNull(); ++k) {
        double c[2];
        holeCentre(n, k, c);
        plate = cut(plate, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(c[0], c[1], -10), gp::DZ()), kHoleRadius, 20).Solid());
    }
    return plate;
}

// The profile of the boss: the 60 x 40 rectangle with its hole, a face in z = 10.
TopoDS_Face bossProfile() {
    // The corners lie at x = -45 and 15 and y = -20 and 20; the last argument closes the outline
    // back to the first.
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(kBossX - kBossW / 2, -kBossD / 2, 10),
                                       gp_Pnt(kBossX + kBossW / 2, -kBossD / 2, 10),
                                       gp_Pnt(kBossX + kBossW / 2, kBossD / 2, 10),
                                       gp_Pnt(kBossX - kBossW / 2, kBossD / 2, 10), Standard_True);
    BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
    // The axis points down so that the circle runs against the outline. An inner wire must have
    // the opposite sense to bound a hole, and adding it to the face does not turn it round.
    gp_Circ circle(gp_Ax2(gp_Pnt(kBossX, 0, 10), gp_Dir(0, 0, -1)), kBossHoleR);
    face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    return face.Face();
}

// The drawn plate and the saved plate are kept apart: meshing leaves triangles on a shape,
// and the binary writer stores them.
const TopoDS_Shape& drawnPlate() {
    // Built by the first call and kept for the whole run. A failed build would be kept as well, so
    // users test for null.
    static const TopoDS_Shape plate = holePlate(50);
    return plate;
}

const TopoDS_Shape& savedPlate() {
    // Built from scratch and not assigned from drawnPlate(), because copies of a TopoDS_Shape
    // share the underlying faces and so would share their triangles.
    static const TopoDS_Shape plate = holePlate(50);
    return plate;
}

}  // namespace

// The first line accepts only vertical edges longer than 1, in either direction. The second places
// them: |x + 15| = 30 means x = -45 or 15, and |y| = 20. The plate's own vertical edges, at x =
// ±50 and y = ±40, are thereby left out.
bool isBossCorner(const double* a, const double* b) {
    return std::fabs(a[0] - b[0]) < 1e-7 && std::fabs(a[1] - b[1]) < 1e-7 && std::fabs(a[2] - b[2]) > 1 &&
           std::fabs(std::fabs(a[0] - kBossX) - kBossW / 2) < 1e-7 && std::fabs(std::fabs(a[1]) - kBossD / 2) < 1e-7;
}

int holeColumns(int n) { return n <= 50 ? 10 : 20; }

void plateSize(int n, double* x, double* y) {
    // Rows are rounded up so that a part-filled last row still gets its space: n = 51 has 20
    // columns and (51 + 19) / 20 = 3 rows.
    const int columns = holeColumns(n), rows = (n + columns - 1) / columns;
    *x = kHolePitch * columns;
    *y = kHolePitch * rows;
}

// k counts from 0 along x first, and half a pitch keeps the holes off the border. For n = 50, k =
// 37 is column 7, row 3: x = -100 + 10 + 140 = 50, y = -50 + 10 + 60 = 20.
void holeCentre(int n, int k, double* xy) {
    double x = 0, y = 0;
    plateSize(n, &x, &y);
    const int columns = holeColumns(n);
    xy[0] = -x / 2 + kHolePitch / 2 + kHolePitch * (k % columns);
    xy[1] = -y / 2 + kHolePitch / 2 + kHolePitch * (k / columns);
}

void polygonCorner(int i, double* xyz) {
    // The modulo makes corner 20 equal corner 0 to the last bit, which the cosine and sine of a
    // full turn need not do.
    const double a = 2.0 * M_PI * (i % kSides) / kSides;
    xyz[0] = kPolygonRadius * std::cos(a);
    xyz[1] = kPolygonRadius * std::sin(a);
    xyz[2] = 0;
}

bool bareBoxFilletCut() {
    TopoDS_Shape block =
        BRepPrimAPI_MakeBox(gp_Pnt(-kBlockX / 2, -kBlockY / 2, -kBlockZ / 2), kBlockX, kBlockY, kBlockZ).Solid();
    BRepFilletAPI_MakeFillet fillet(block);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(block, TopAbs_EDGE, edges);
    // The map counts from 1 and holds an edge once although two faces share it, so the block gives
    // 12 fillets, not 24.
    for (int i = 1; i <= edges.Extent(); ++i) fillet.Add(kBlockFillet, TopoDS::Edge(edges(i)));
    fillet.Build();
    // This must come before Shape(), which throws when the fillet was not built.
    if (!fillet.IsDone()) return false;
    TopoDS_Shape cylinder =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, kCylinderBaseZ), gp::DZ()), kCylinderRadius, kCylinderHeight)
            .Solid();
    TopoDS_Shape result = cut(fillet.Shape(), cylinder);
    benchmark::DoNotOptimize(result);
    return !result.IsNull();
}

bool bareExtrudeUniteFillet() {
    static const TopoDS_Face profile = bossProfile();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-50, -40, 0), 100, 80, 10).Shape();
    // The prism copies the profile (as the routines sweep a copy of the sheet): the fuse adds
    // p-curves to the edges of its arguments, so a shared profile would gather more at every
    // round and slow every later one.
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(profile, gp_Vec(0, 0, kBossH), Standard_True).Shape();
    // This constructor carries out the fuse at once, so there is no separate Build call.
    BRepAlgoAPI_Fuse fuse(plate, boss);
    if (!fuse.IsDone()) return false;
    BRepFilletAPI_MakeFillet fillet(fuse.Shape());
    int corners = 0;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(fuse.Shape(), TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(e, v0, v1);
        // An edge may lack vertices, and reading a point from a null vertex would fail.
        if (v0.IsNull() || v1.IsNull()) continue;
        gp_Pnt p0 = BRep_Tool::Pnt(v0), p1 = BRep_Tool::Pnt(v1);
        double a[3] = {p0.X(), p0.Y(), p0.Z()}, b[3] = {p1.X(), p1.Y(), p1.Z()};
        if (isBossCorner(a, b)) {
            // Adding an edge only records it; the shape being walked stays as it is until Build().
            fillet.Add(kBossFillet, e);
            ++corners;
        }
    }
    fillet.Build();
    // Counting the corners catches a fuse that split or lost one of the four edges, which the
    // fillet alone might not report.
    return corners == 4 && fillet.IsDone();
}

bool bareHolesOneByOne(int n) {
    TopoDS_Shape plate = holePlate(n);
    benchmark::DoNotOptimize(plate);
    return !plate.IsNull();
}

bool bareSweep20() {
    static const TopoDS_Face face = [] {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < kSides; ++i) {
            double p[3];
            polygonCorner(i, p);
            polygon.Add(gp_Pnt(p[0], p[1], p[2]));
        }
        polygon.Close();
        return BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    }();
    // The copy is made in every round, because copying the profile is part of the sweep being
    // compared; it also leaves the static face untouched.
    TopoDS_Shape copy = BRepBuilderAPI_Copy(face).Shape();
    // The far cap as geometry of its own, as the routines' sweep makes it.
    BRepPrimAPI_MakePrism prism(copy, gp_Vec(0, 0, kSweep), true, true);
    if (!prism.IsDone()) return false;
    benchmark::DoNotOptimize(prism.Shape());
    return true;
}

bool barePlateHiddenLines(const double viewDir[3], const double viewX[3], double chord) {
    const TopoDS_Shape& plate = drawnPlate();
    if (plate.IsNull()) return false;
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(plate);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(viewDir[0], viewDir[1], viewDir[2]),
                                             gp_Dir(viewX[0], viewX[1], viewX[2]))));
    // Update must precede Hide: it prepares the projected edges and outlines whose visibility Hide
    // then works out.
    algo->Update();
    algo->Hide();
    // Visible and hidden, sharp and smooth edges and outlines, as straight pieces at the chord.
    HLRBRep_HLRToShape shapes(algo);
    const TopoDS_Shape parts[] = {shapes.VCompound(),        shapes.HCompound(),        shapes.OutLineVCompound(),
                                  shapes.OutLineHCompound(), shapes.Rg1LineVCompound(), shapes.Rg1LineHCompound()};
    std::vector<gp_Pnt> pieces;  // two ends a piece
    for (const TopoDS_Shape& part : parts) {
        // A kind of line that does not occur in the view comes back as a null compound.
        if (part.IsNull()) continue;
        for (TopExp_Explorer ex(part, TopAbs_EDGE); ex.More(); ex.Next()) {
            const BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
            // For a straight edge the two ends are exact, so only curves are sampled to the chord.
            if (c.GetType() == GeomAbs_Line) {
                pieces.push_back(c.Value(c.FirstParameter()));
                pieces.push_back(c.Value(c.LastParameter()));
                continue;
            }
            GCPnts_QuasiUniformDeflection points(c, chord);
            if (!points.IsDone()) return false;
            // Points count from 1, and inner ones are stored twice, as the end of one piece and
            // the start of the next: 5 points make 4 pieces and 8 entries.
            for (int i = 1; i < points.NbPoints(); ++i) {
                pieces.push_back(points.Value(i));
                pieces.push_back(points.Value(i + 1));
            }
        }
    }
    benchmark::DoNotOptimize(pieces.data());
    return !pieces.empty();
}

bool barePlateFacets(double chord, double angle) {
    const TopoDS_Shape& plate = drawnPlate();
    if (plate.IsNull()) return false;
    // Triangles of the previous round are removed first; otherwise the mesher could keep a mesh
    // that is already fine enough and the job would measure next to nothing.
    BRepTools::Clean(plate);
    IMeshTools_Parameters p;
    p.Deflection = chord;
    p.Angle = angle;
    // The deflection is then an absolute length in model units and is not scaled by the size of
    // each edge.
    p.Relative = false;
    p.InParallel = false;
    BRepMesh_IncrementalMesh mesh(plate, p);
    return mesh.IsDone();
}

bool barePlateBinarySaveRestore(std::size_t* bytes) {
    const TopoDS_Shape& plate = savedPlate();
    if (plate.IsNull()) return false;
    std::ostringstream out;
    BinTools::Write(plate, out);
    // The size is reported only after a good write, so *bytes keeps its old value when the plate
    // is null or the stream failed.
    if (!out) return false;
    const std::string data = out.str();
    *bytes = data.size();
    std::istringstream in(data);
    TopoDS_Shape back;
    BinTools::Read(back, in);
    // Only the presence of a shape is tested, not its equality with the saved plate.
    return !back.IsNull();
}

}  // namespace benchjobs
