// The bare Open CASCADE halves of zep_bench's drawing benchmarks: hidden lines (HLRBRep_Algo)
// and tessellation (BRepMesh_IncrementalMesh, parallel off) of a plate 200 x 100 x 5 with 50
// through holes of radius 3 (a 10 x 5 grid at 20 apart), seen along (1, 1, 1). The stand-in's
// renderers run the same algorithms with the same settings, so the two times give the cost of
// the kernel interface, the segment stream and the drawing code on top.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <IMeshTools_Parameters.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const TopoDS_Shape& plateWithHoles() {
    static const TopoDS_Shape plate = [] {
        TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-100, -50, -2.5), 200, 100, 5).Solid();
        TopTools_ListOfShape args, tools;
        args.Append(block);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 5; ++j)
                tools.Append(BRepPrimAPI_MakeCylinder(
                                 gp_Ax2(gp_Pnt(-90 + 20 * i, -40 + 20 * j, -10), gp::DZ()), 3, 20)
                                 .Solid());
        BRepAlgoAPI_Cut cut;
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.SetRunParallel(false);
        cut.Build();
        return cut.Shape();
    }();
    return plate;
}

void BM_BareOcctPlateHiddenLines(benchmark::State& state) {
    const TopoDS_Shape& plate = plateWithHoles();
    for (auto _ : state) {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(plate);
        algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1))));
        algo->Update();
        algo->Hide();
        benchmark::DoNotOptimize(algo->DataStructure());
    }
}

// The chord and angle the drawing code asks for this plate at quality 22: chord = diagonal x
// 0.05 / quality (about 0.508), angle = (pi/2) / 6 for a flat body.
void BM_BareOcctPlateFacets(benchmark::State& state) {
    const TopoDS_Shape& plate = plateWithHoles();
    for (auto _ : state) {
        BRepTools::Clean(plate);
        IMeshTools_Parameters p;
        p.Deflection = std::sqrt(200.0 * 200.0 + 100.0 * 100.0 + 5.0 * 5.0) * 0.05 / 22;
        p.Angle = 1.5707963267949 / 6;
        p.Relative = false;
        p.InParallel = false;
        BRepMesh_IncrementalMesh mesh(plate, p);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
}

}  // namespace

BENCHMARK(BM_BareOcctPlateHiddenLines)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareOcctPlateFacets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
