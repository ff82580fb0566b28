// The bare Open CASCADE half of zep_bench's BM_GcGenericSweep20: the same planar 20-gon face
// copied and swept by BRepPrimAPI_MakePrism with the settings the stand-in uses, so the two
// times give the cost of the wrapper and the kernel interface together.
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_BareOcctPrism20(benchmark::State& state) {
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < 20; ++i) {
        double a = 2.0 * M_PI * i / 20;
        polygon.Add(gp_Pnt(10.0 * std::cos(a), 10.0 * std::sin(a), 0));
    }
    polygon.Close();
    TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    for (auto _ : state) {
        TopoDS_Shape copy = BRepBuilderAPI_Copy(face).Shape();
        BRepPrimAPI_MakePrism prism(copy, gp_Vec(0, 0, 15), false, true);
        if (!prism.IsDone()) state.SkipWithError("prism failed");
        benchmark::DoNotOptimize(prism.Shape());
    }
}

}  // namespace

BENCHMARK(BM_BareOcctPrism20)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
