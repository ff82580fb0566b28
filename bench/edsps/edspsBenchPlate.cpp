// Plates with holes through the kernel's routines against the bare Open CASCADE calls,
// interleaved:
//  - n holes cut one at a time (n = 10, 50, 200): CRBXSO, then CRCYSO and BOPBYS subtract per
//    hole, against BRepPrimAPI_MakeBox, then BRepPrimAPI_MakeCylinder and BRepAlgoAPI_Cut per
//    hole; the ratio should not grow with n;
//  - binary save and restore of the 50-hole plate: SAVMOD and GETMOD through the frustrum's
//    files (held in memory) against BinTools::Write and BinTools::Read on a string stream. The
//    counter "size_ratio" is the part file's size over BinTools' data.
#include "bareJobs.h"
#include "benchSupport.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace benchjobs;

// The plate of n holes, each cut by its own boolean; 0 when a step failed.
int routineHolePlate(int n) {
    double x = 0, y = 0, z = kPlateThickness, centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    plateSize(n, &x, &y);
    int plate = 0, ifail = 0;
    CRBXSO(centre, axis, &x, &y, &z, &plate, &ifail);
    for (int k = 0; k < n && ifail == 0; ++k) {
        double c[2];
        holeCentre(n, k, c);
        double base[3] = {c[0], c[1], -10}, r = kHoleRadius, h = 20;
        int tool = 0;
        CRCYSO(base, axis, &r, &h, &tool, &ifail);
        int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, count = 0;
        if (ifail == 0) BOPBYS(&plate, &tool, &one, opts, data, &results, &count, &ifail);
        int ignored = 0;
        if (results) DELIST(&results, &ignored);
    }
    if (ifail != 0) {
        int ignored = 0;
        DELENT(&plate, &ignored);
        return 0;
    }
    return plate;
}

void BM_PairHolesOneByOne(benchmark::State& state) {
    edspsbench::ensureSession();
    const int n = int(state.range(0));
    zepbench::interleave(
        state,
        [n] {
            int plate = routineHolePlate(n), ifail = 0;
            if (plate) DELENT(&plate, &ifail);
            return plate != 0;
        },
        [n] { return bareHolesOneByOne(n); });
}

void BM_PairBinarySaveRestore(benchmark::State& state) {
    edspsbench::ensureSession();
    // Interface parameter 6 at 0: the binary form.
    int form = 6, binary = 0, ifail = 0;
    double noReal = 0;
    SEINTP(&form, &binary, &noReal, &ifail);
    int plate = routineHolePlate(50);
    if (plate == 0) return state.SkipWithError("no plate");
    const char key[] = "bench-plate";
    const int keylen = int(std::strlen(key));
    std::size_t bareBytes = 0;
    zepbench::interleave(
        state,
        [&] {
            int f = 0, back = 0;
            SAVMOD(&plate, &keylen, key, &f);
            if (f != 0) return false;
            GETMOD(&keylen, key, &back, &f);
            if (f != 0 || back == 0) return false;
            DELENT(&back, &f);
            return true;
        },
        [&] { return barePlateBinarySaveRestore(&bareBytes); });
    const auto file = edspsbench::memoryFiles().files.find(key);
    if (file != edspsbench::memoryFiles().files.end() && bareBytes > 0)
        state.counters["size_ratio"] = double(file->second.size()) / double(bareBytes);
    DELENT(&plate, &ifail);
}

}  // namespace

BENCHMARK(BM_PairHolesOneByOne)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PairBinarySaveRestore)->Unit(benchmark::kMillisecond)->MinTime(2.0);
