// B-curves through the wrappers against bare Open CASCADE on the same data, interleaved in one
// loop so that machine load hits both alike; the counter "ratio" is the wrapper's time over the
// bare time.
//  - evaluation with first derivative at 1000 parameters: gcCurve_w::getParamPnt against
//    Geom_BSplineCurve::D1;
//  - 100 tangent arcs and lines joined: gc_joinCurvesToBcurve against
//    GeomConvert_CompCurveToBSplineCurve on the pieces' B-spline forms.
#include "geometry/gcBcurve.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"

#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GC_MakeSegment.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Vec.hxx>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Times a wrapper call and its bare Open CASCADE counterpart back to back in one loop and reports
// mean microseconds for both sides and their ratio. Two benchmarks feed that loop with a pair of
// callables that return false on failure. The evaluation pair builds one cubic twice from the same
// numbers before timing starts. The join pair shares a chain of Open CASCADE curves, which the
// wrapper side translates into kernel curves inside its timed call. The engine must be running
// before the first kernel call, so both benchmarks start it if needed.
constexpr double kPi = 3.14159265358979323846;

// Both callables run once per iteration, the wrapper first, with a single clock reading between
// them ending one interval and opening the next. A failed iteration stops the loop before its
// times are added to the sums.
template <class Wrapped, class Bare>
void interleave(benchmark::State& state, Wrapped wrapped, Bare bare) {
    using Clock = std::chrono::steady_clock;
    double wrappedUs = 0, bareUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const bool a = wrapped();
        auto t1 = Clock::now();
        const bool b = bare();
        auto t2 = Clock::now();
        if (!a || !b) {
            state.SkipWithError(!a ? "wrapper failed" : "bare call failed");
            break;
        }
        wrappedUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bareUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    // The guards keep the counters at 0 rather than dividing by zero when no iteration was
    // completed or no bare time was gathered.
    const double n = double(state.iterations());
    state.counters["wrapper_us"] = n > 0 ? wrappedUs / n : 0;
    state.counters["bare_us"] = n > 0 ? bareUs / n : 0;
    state.counters["ratio"] = bareUs > 0 ? wrappedUs / bareUs : 0;
}

void BM_BcurveEval1000Interleaved(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    // A clamped cubic of 20 control points on a wave.
    const int n = 20, order = 4;
    std::vector<double> ctrl, knots;
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i) {
        const gp_Pnt p(i, std::sin(i * 0.7), 0.1 * i * i);
        ctrl.insert(ctrl.end(), {p.X(), p.Y(), p.Z()});
        poles.SetValue(i + 1, p);
    }
    // With 20 control points of order 4 there are 17 spans, so 18 distinct knots from 0 to 1 in
    // steps of 1/17.
    const int spans = n - order + 1;
    TColStd_Array1OfReal k(1, spans + 1);
    TColStd_Array1OfInteger m(1, spans + 1);
    // This flat knot vector repeats the end knots 4 times around 16 interior ones, giving 24 = n +
    // order values.
    for (int i = 0; i < order; ++i) knots.push_back(0.0);
    for (int i = 1; i < spans; ++i) knots.push_back(double(i) / spans);
    for (int i = 0; i < order; ++i) knots.push_back(1.0);
    // Open CASCADE wants distinct knots with multiplicities: 4 at both ends and 1 inside, which
    // again sum to 24. Both forms must describe the same knots, or the two sides would evaluate
    // different curves.
    for (int i = 0; i <= spans; ++i) k.SetValue(i + 1, double(i) / spans), m.SetValue(i + 1, i == 0 || i == spans ? order : 1);
    gcBcurve_w* curve = gcBcurve_w::make(3, order, n, 0, knots.data(), ctrl.data());
    // The constructor takes the degree, 3, where the wrapper takes the order, 4.
    Handle(Geom_BSplineCurve) bare = new Geom_BSplineCurve(poles, k, m, order - 1);
    if (!curve) state.SkipWithError("no curve");
    double sink = 0.0;
    interleave(
        state,
        [&] {
            mgPoint_c p;
            mgVector_c d1;
            // Dividing by 999 makes the 1000 parameters include both ends, 0 and 1.
            for (int i = 0; i < 1000; ++i)
                if (!curve->getParamPnt(i / 999.0, &p, &d1, nullptr, nullptr)) return false;
            sink += p.x + d1.x();
            return true;
        },
        [&] {
            gp_Pnt p;
            gp_Vec d1;
            for (int i = 0; i < 1000; ++i) bare->D1(i / 999.0, p, d1);
            sink += p.X() + d1.X();
            return true;
        });
    // Both lambdas add their last point and derivative to sink; using it here keeps the compiler
    // from dropping the evaluations.
    benchmark::DoNotOptimize(sink);
    curve->destroy();
}

// Piece i of a chain of 50 quarter arcs and 50 lines, each tangent to the one before: the arcs
// turn alternately left and right, the lines run on along the arc's end tangent.
struct Chain {
    std::vector<Handle(Geom_Curve)> pieces;
    Chain() {
        gp_Pnt at(0, 0, 0);
        gp_Dir dir(1, 0, 0);
        for (int i = 0; i < 50; ++i) {
            const gp_Pnt end = at.Translated(gp_Vec(dir) * 2.0);
            pieces.push_back(GC_MakeSegment(at, end).Value());
            at = end;
            const double side = i % 2 == 0 ? 1.0 : -1.0;
            // With dir along x, Z crossed with dir is +y, and reversing it gives -y, the
            // right-hand side.
            const gp_Dir normal = gp_Dir(0, 0, 1).Crossed(dir).Reversed();  // right of dir
            const gp_Pnt centre = at.Translated(gp_Vec(normal) * (-side));
            const gp_Dir toStart(gp_Vec(centre, at));
            // The circle's x axis points at the arc's start, so parameter 0 is the current point,
            // and the sign of the z axis sets the turning sense. For i = 0 the line ends at
            // (2,0,0), the centre is (2,1,0), and the quarter turn ends at (3,1,0) heading along
            // +y.
            gp_Ax2 ax(centre, gp_Dir(0, 0, side), toStart);
            Handle(Geom_Circle) c = new Geom_Circle(ax, 1.0);
            pieces.push_back(new Geom_TrimmedCurve(c, 0.0, kPi / 2));
            at = c->Value(kPi / 2);
            gp_Pnt p;
            gp_Vec d;
            c->D1(kPi / 2, p, d);
            dir = gp_Dir(d);
        }
    }
};

// The same chain through the kernel interface: lines and trimmed circles.
std::vector<gcCurve_w*> kernelChain(const Chain& chain) {
    std::vector<gcCurve_w*> out;
    for (const Handle(Geom_Curve)& piece : chain.pieces) {
        const gp_Pnt s = piece->Value(piece->FirstParameter()), e = piece->Value(piece->LastParameter());
        auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(piece);
        // A segment is a trimmed curve as well, so the basis curve has to be examined: only arcs
        // yield a circle here, and lines leave the handle null.
        auto circle = trimmed.IsNull() ? Handle(Geom_Circle)() : Handle(Geom_Circle)::DownCast(trimmed->BasisCurve());
        int curve = 0, arc = 0, ifail = 0;
        if (circle.IsNull()) {
            // A line becomes a B-curve of order 2 with its two end points as control points and
            // knots 0, 0, 1, 1.
            double ctrl[] = {s.X(), s.Y(), s.Z(), e.X(), e.Y(), e.Z()}, knots[] = {0, 0, 1, 1};
            out.push_back(gcBcurve_w::make(3, 2, 2, 0, knots, ctrl));
            continue;
        }
        const gp_Ax2& ax = circle->Position();
        double centre[3] = {ax.Location().X(), ax.Location().Y(), ax.Location().Z()};
        double axis[3] = {ax.Direction().X(), ax.Direction().Y(), ax.Direction().Z()}, r = circle->Radius();
        gc_kernelCall([&] { CRCICU(centre, axis, &r, &curve, &ifail); });
        double t0 = 0.0, t1 = 0.0;
        double p0[3] = {s.X(), s.Y(), s.Z()}, p1[3] = {e.X(), e.Y(), e.Z()};
        gc_kernelCall([&] { ENPAPC(&curve, p0, &t0, &ifail); });
        gc_kernelCall([&] { ENPAPC(&curve, p1, &t1, &ifail); });
        // The end parameter must follow the start; an arc from 3π/2 to 0 becomes 3π/2 to 2π, still
        // a quarter turn.
        if (t1 < t0) t1 += 2 * kPi;
        gc_kernelCall([&] { CRTRCU(&curve, &t0, &t1, &arc, &ifail); });
        gc_kernelCall([&] { DELENT(&curve, &ifail); });
        out.push_back(gc_wrap<gcCurve_w>(arc));
    }
    return out;
}

void BM_BcurveJoin100Interleaved(benchmark::State& state) {
    if (!gc_IsEngineStarted()) gc_StartEngine(0, 0, 0);
    const Chain chain;
    interleave(
        state,
        [&] {
            // The pieces are rebuilt and destroyed within the timed call, so the wrapper's time
            // covers these steps as well as the join.
            std::vector<gcCurve_w*> pieces = kernelChain(chain);
            gcCurve_w* joined = gc_joinCurvesToBcurve(int(pieces.size()), pieces.data(), 0, 0, 0, 0, nullptr,
                                                      nullptr);
            for (gcCurve_w* c : pieces) c->destroy();
            if (!joined) return false;
            joined->destroy();
            return true;
        },
        [&] {
            GeomConvert_CompCurveToBSplineCurve join(GeomConvert::CurveToBSplineCurve(chain.pieces.front()));
            // Standard_True appends the piece after the curve built so far. Add returns false if
            // the ends do not meet within 1e-6, so the pieces must be taken in chain order.
            for (size_t i = 1; i < chain.pieces.size(); ++i)
                if (!join.Add(GeomConvert::CurveToBSplineCurve(chain.pieces[i]), 1e-6, Standard_True)) return false;
            return !join.BSplineCurve().IsNull();
        });
}

} // namespace

// The time the library itself reports per iteration covers both sides together; the counters hold
// them apart.
BENCHMARK(BM_BcurveEval1000Interleaved)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BcurveJoin100Interleaved)->Unit(benchmark::kMillisecond)->MinTime(1.0);
