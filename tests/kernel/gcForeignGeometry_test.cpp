/*
 * Checks the foreign-geometry callbacks the kernel calls for curves and surfaces it does not know
 * itself. A creation callback matches a key, checks the real data and returns a handle; the
 * evaluation and range callbacks then take that handle together with the same data. Failures come
 * back as codes in the ifail argument. A last test covers the memory callbacks. No kernel session
 * is needed, so these are plain tests.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcForeignGeometry.h"
#include "kernel/gcFrustrumMemory.h"
#include <cmath>
#include <cstring>
#include <string>

namespace {
const double kPi = 3.14159265358979323846;

struct Made {
    void* handle;
    int ifail;
};

// The callbacks take their arguments by address, so lengths and flags need local variables. The
// key travels with its length.
Made curve(const std::string& key, std::vector<double> reals) {
    int len = static_cast<int>(key.size()), n = static_cast<int>(reals.size()), zero = 0, flags = 0;
    // The handle and code start at values that no expected result uses, so a refusal has to write
    // a null handle and its own code.
    Made m{reinterpret_cast<void*>(1), -1};
    FGCRCU(key.data(), &len, &zero, nullptr, &n, reals.data(), &flags, &m.handle, &m.ifail);
    return m;
}

Made surface(const std::string& key, std::vector<double> reals) {
    int len = static_cast<int>(key.size()), n = static_cast<int>(reals.size()), zero = 0, flags = 0;
    Made m{reinterpret_cast<void*>(1), -1};
    FGCRSU(key.data(), &len, &zero, nullptr, &n, reals.data(), &flags, &m.handle, &m.ifail);
    return m;
}
} // namespace

TEST(ForeignGeometry, CreationKeysAndData) {
    struct Case {
        bool isCurve;
        const char* key;
        std::vector<double> reals;
        void* handle;
        int ifail;
    };
    // A handle is the address of the built-in evaluator, not of an instance. It carries no data of
    // its own, which is why the reals are passed again on later calls.
    void* sine = reinterpret_cast<void*>(&gc_fgSineCurve);
    void* helix = reinterpret_cast<void*>(&gc_fgHelixCurve);
    void* incline = reinterpret_cast<void*>(&gc_fgInclineSurface);
    void* corrugated = reinterpret_cast<void*>(&gc_fgCorrugatedSurface);
    void* franke = reinterpret_cast<void*>(&gc_fgFrankeSurface);
    // Keys match without regard to case and may be shortened, as "SDL/incl" shows, but a longer
    // name such as "SDL/sinewave" is not taken for sine. An unknown key gives 4; a wrong count of
    // reals, or a second real of 0 for sine, gives 7.
    const Case cases[] = {
        {true, "sdl/sine", {1.5, 10.0}, sine, 0},
        {true, "SDL/sine", {1.5, 0.0}, nullptr, 7},
        {true, "SDL/sine", {1.5, 1.0, 2.0}, nullptr, 7},
        {true, "SDL/helix", {}, helix, 0},
        {true, "SDL/cosine", {}, nullptr, 4},
        {true, "SDL/sinewave", {1.5, 10.0}, nullptr, 4},
        {false, "SDL/incl", {}, incline, 0},
        {false, "SDL/FRANKE", {}, franke, 0},
        {false, "SDL/corrugated", {1.0, 2.0, 3.0}, corrugated, 0},
        {false, "SDL/corrugated", {1.0, 2.0}, nullptr, 7},
        {false, "SDL/plane", {}, nullptr, 4},
    };
    for (const Case& c : cases) {
        Made m = c.isCurve ? curve(c.key, c.reals) : surface(c.key, c.reals);
        EXPECT_EQ(m.ifail, c.ifail) << c.key;
        EXPECT_EQ(m.handle, c.handle) << c.key;
    }
}

TEST(ForeignGeometry, SineCurveEvaluationAndRange) {
    std::vector<double> reals = {1.5, 10.0};
    Made m = curve("SDL/sine", reals);
    double t = 0.25, out[9] = {};
    int order = 2, fail = -1;
    // Position, first and second derivative follow each other, three numbers apiece. At t = 0.25
    // the height is 1.5 * sin(2 * pi * 0.25) = 1.5, the slope is 0, and the second derivative is
    // -4 * pi^2 * 1.5, about -59.2.
    FGEVCU(nullptr, reals.data(), &m.handle, &t, &order, out, &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_NEAR(out[0], 0.25, 1e-12);
    EXPECT_NEAR(out[1], 1.5, 1e-12);
    EXPECT_NEAR(out[3], 1.0, 1e-12);
    EXPECT_NEAR(out[4], 0.0, 1e-12);
    EXPECT_NEAR(out[7], -4.0 * kPi * kPi * 1.5, 1e-9);
    // Derivatives beyond the second are not offered, which is reported as 2.
    order = 3;
    FGEVCU(nullptr, reals.data(), &m.handle, &t, &order, out, &fail);
    EXPECT_EQ(fail, 2);
    double range[2] = {};
    int flag = 0;
    FGPRCU(nullptr, reals.data(), &m.handle, range, &flag, &fail);
    EXPECT_EQ(fail, 0);
    EXPECT_EQ(range[0], 0.0);
    // The upper end of the range is the second real of the curve's data.
    EXPECT_EQ(range[1], 10.0);
    EXPECT_EQ(flag, 1);
    // No handle, or a surface's handle, is refused rather than called.
    void* none = nullptr;
    // The order is still 3 here, yet the code is 1 and not 2, so the handle is checked before the
    // order.
    FGEVCU(nullptr, reals.data(), &none, &t, &order, out, &fail);
    EXPECT_EQ(fail, 1);
    Made inc = surface("SDL/incline", {});
    FGEVCU(nullptr, reals.data(), &inc.handle, &t, &order, out, &fail);
    EXPECT_EQ(fail, 1);
    double u = 0, v = 0;
    int one = 1, shape = 2;
    FGEVSU(nullptr, nullptr, &none, &u, &v, &one, &one, &shape, out, &fail);
    EXPECT_EQ(fail, 1);
}

TEST(ForeignGeometry, SurfaceDerivativeLayout) {
    Made inc = surface("SDL/incline", {});
    double u = 0.5, v = 0.25, out[30];
    int fail = -1, shape = 2;
    int nu = 1, nv = 1;
    std::fill(std::begin(out), std::end(out), 99.0);
    // The derivatives in u run fastest, with three numbers each: S at 0, Su at 3, Sv at 6, Suv at
    // 9. The incline is the surface (u, v, u), which gives the values below.
    FGEVSU(nullptr, nullptr, &inc.handle, &u, &v, &nu, &nv, &shape, out, &fail);
    EXPECT_EQ(fail, 0);
    const double S[3] = {0.5, 0.25, 0.5}, Su[3] = {1, 0, 1}, Sv[3] = {0, 1, 0}, Z[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out[k], S[k]);
        EXPECT_EQ(out[3 + k], Su[k]);
        EXPECT_EQ(out[6 + k], Sv[k]);
        EXPECT_EQ(out[9 + k], Z[k]);  // Suv
    }
    // With one more u derivative the row grows to S, Su, Suu, so Sv moves to 9 and Suv to 12. The
    // call reports 2 but still fills these.
    nu = 2;
    // The marker 99.0 shows which places the call leaves unwritten.
    std::fill(std::begin(out), std::end(out), 99.0);
    FGEVSU(nullptr, nullptr, &inc.handle, &u, &v, &nu, &nv, &shape, out, &fail);
    EXPECT_EQ(fail, 2);
    EXPECT_EQ(out[6], 0.0);   // Suu at 2
    EXPECT_EQ(out[10], 1.0);  // Sv at 3
    EXPECT_EQ(out[12], 0.0);  // Suv at 4
    EXPECT_EQ(out[15], 99.0); // nothing beyond

    Made fr = surface("SDL/franke", {});
    u = v = 0.0;
    nu = nv = 0;
    FGEVSU(nullptr, nullptr, &fr.handle, &u, &v, &nu, &nv, &shape, out, &fail);
    EXPECT_EQ(fail, 0);
    // The four terms of Franke's function at u = v = 0: for example, the first exponent is -(2^2 +
    // 2^2) / 4 = -2 and the last is -(4^2 + 7^2) = -65.
    double height = 0.75 * std::exp(-2.0) + 0.75 * std::exp(-(1.0 / 49 + 1.0 / 10)) + 0.5 * std::exp(-58.0 / 4) -
                    0.2 * std::exp(-65.0);
    EXPECT_NEAR(out[2], height, 1e-12);
    double box[4];
    int flags[2];
    FGPRSU(nullptr, nullptr, &fr.handle, box, flags, &fail);
    // Franke's surface has no parameter range to give, which is reported as 3.
    EXPECT_EQ(fail, 3);
    std::vector<double> data = {0.5, 2.0, 3.0};
    Made cor = surface("SDL/corrugated", data);
    FGPRSU(nullptr, data.data(), &cor.handle, box, flags, &fail);
    EXPECT_EQ(fail, 0);
    // The upper limits in u and v come from the second and third reals.
    EXPECT_EQ(box[1], 2.0);
    EXPECT_EQ(box[3], 3.0);
}

TEST(ForeignGeometry, MemoryCallbacks) {
    int bytes = 64, fail = -1;
    void* block = nullptr;
    FMALLO(&bytes, &block, &fail);
    ASSERT_EQ(fail, 0);
    ASSERT_NE(block, nullptr);
    // Writing all 64 bytes shows that the whole block can be used, not just that a pointer came
    // back.
    std::memset(block, 0x5A, 64);
    FMFREE(&bytes, &block, &fail);
    EXPECT_EQ(fail, 0);
}
