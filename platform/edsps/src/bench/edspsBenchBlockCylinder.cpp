// The bare Open CASCADE half of zep_bench's BM_GcBodySubtractCylinder: the same block and
// cylinder made and cut with the settings the stand-in uses, so the two times give the cost of
// the wrapper and the kernel interface together.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

namespace {

void BM_BareOcctSubtractCylinder(benchmark::State& state) {
    for (auto _ : state) {
        TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-5, -10, -15), 10, 20, 30).Solid();
        TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 2, 40).Solid();
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args, tools;
        args.Append(block);
        tools.Append(cylinder);
        cut.SetArguments(args);
        cut.SetTools(tools);
        cut.SetRunParallel(false);
        cut.SetNonDestructive(true);
        cut.SetToFillHistory(true);
        cut.Build();
        if (!cut.IsDone()) state.SkipWithError("cut failed");
        benchmark::DoNotOptimize(cut.Shape());
    }
}

}  // namespace

BENCHMARK(BM_BareOcctSubtractCylinder)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
