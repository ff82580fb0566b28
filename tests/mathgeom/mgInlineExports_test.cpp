// The header's inline arithmetic stays exported from the library: callers that take an address
// (or were built before the bodies moved into the headers) reach the library's copy, and that
// copy gives the inline result bit for bit.
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

void* libraryHandle() {
    static void* handle = dlopen("libzepmgu.so", RTLD_NOW | RTLD_NOLOAD);
    return handle;
}

void* exported(const char* mangled) {
    return libraryHandle() ? dlsym(libraryHandle(), mangled) : nullptr;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

mgXform_c viewWithPerspective() {
    mgXform_c x = mg_RestoreXform(mg_RotationMatrix(0.7, mgVector_c(1.0, 2.0, 3.0)), mgVector_c(5.0, -4.0, 3.0), 2.5);
    x.addPerspectiveInfo(mgPerspInfo_c(1.0, 2.0, 50.0, 20.0));
    return x;
}

TEST(InlineExports, EveryInlineMemberAndOperatorIsExported) {
    ASSERT_NE(libraryHandle(), nullptr);
    const char* symbols[] = {
        "_ZN9mgPoint_cpLERK10mgVector_c",  // mgPoint_c::operator+=(mgVector_c const&)
        "_ZN9mgPoint_cmIERK10mgVector_c",  // mgPoint_c::operator-=(mgVector_c const&)
        "_ZN9mgPoint_cmLERK9mgXform_c",    // mgPoint_c::operator*=(mgXform_c const&)
        "_ZN10mgVector_cmLERK9mgXform_c",  // mgVector_c::operator*=(mgXform_c const&)
        "_ZNK10mgVector_c3lenEv",          // mgVector_c::len() const
        "_ZNK10mgVector_c6isNullEv",       // mgVector_c::isNull() const
        "_ZmiRK9mgPoint_cS1_",             // operator-(mgPoint_c const&, mgPoint_c const&)
        "_ZplRK9mgPoint_cRK10mgVector_c",  // operator+(mgPoint_c const&, mgVector_c const&)
        "_ZmlRK10mgVector_cS1_",           // operator*(mgVector_c const&, mgVector_c const&)
        "_ZdvRK10mgVector_cd",             // operator/(mgVector_c const&, double)
        "_ZeqRK9mgPoint_cS1_",             // operator==(mgPoint_c const&, mgPoint_c const&)
        "_Z11interpolatedRK9mgPoint_cS1_", // interpolate(double, mgPoint_c const&, mgPoint_c const&)
        "_ZmlRK9mgPoint_cRK10mgMatrix_c",  // operator*(mgPoint_c const&, mgMatrix_c const&)
        "_ZmlRK10mgVector_cRK10mgMatrix_c", // operator*(mgVector_c const&, mgMatrix_c const&)
        "_ZmlRK9mgPoint_cRK9mgXform_c",    // operator*(mgPoint_c const&, mgXform_c const&)
        "_ZmlRK10mgVector_cRK9mgXform_c",  // operator*(mgVector_c const&, mgXform_c const&)
        "_ZNK13mgPerspInfo_c11getEyePointEP9mgPoint_c", // mgPerspInfo_c::getEyePoint
        "_ZNK8mgBBox_c5isSetEv",           // mgBBox_c::isSet() const
        "_ZN8mgBBox_coRERK9mgPoint_c",     // mgBBox_c::operator|=(mgPoint_c const&)
    };
    for (const char* s : symbols) EXPECT_NE(exported(s), nullptr) << s;
}

TEST(InlineExports, ExportedMappingsGiveTheInlineResultBitForBit) {
    using MapPoint = mgPoint_c (*)(const mgPoint_c&, const mgXform_c&);
    using MapVector = mgVector_c (*)(const mgVector_c&, const mgXform_c&);
    auto mapPoint = reinterpret_cast<MapPoint>(exported("_ZmlRK9mgPoint_cRK9mgXform_c"));
    auto mapVector = reinterpret_cast<MapVector>(exported("_ZmlRK10mgVector_cRK9mgXform_c"));
    ASSERT_NE(mapPoint, nullptr);
    ASSERT_NE(mapVector, nullptr);
    const mgXform_c plain = mg_RestoreXform(mg_RotationMatrix(0.3, mgVector_c(0, 1, 1)), mgVector_c(1, 2, 3), 1.0);
    const mgXform_c views[] = {plain, viewWithPerspective()};
    const mgPoint_c points[] = {{0, 0, 0}, {1.5, -2.25, 7.125}, {1e6, 1e-9, -3}, {1.0, 2.0, 50.0 - 2.5}};
    for (const mgXform_c& x : views)
        for (const mgPoint_c& p : points) {
            EXPECT_TRUE(sameBits(mapPoint(p, x), p * x));
            const mgVector_c v(p);
            EXPECT_TRUE(sameBits(mapVector(v, x), v * x));
        }
}

TEST(InlineExports, ExportedBoxGrowthGivesTheInlineBox) {
    // The member as the library exports it: this first, then the point.
    using Grow = mgBBox_c& (*)(mgBBox_c*, const mgPoint_c&);
    auto grow = reinterpret_cast<Grow>(exported("_ZN8mgBBox_coRERK9mgPoint_c"));
    ASSERT_NE(grow, nullptr);
    mgBBox_c viaLibrary, inlined;
    const mgPoint_c points[] = {{1, 2, 3}, {1, 2, 3}, {-4, 0.5, 9}, {0, 0, 0}, {100, -7, 2}};
    for (const mgPoint_c& p : points) {
        grow(&viaLibrary, p);
        inlined |= p;
        ASSERT_TRUE(sameBits(viaLibrary, inlined));
    }
    EXPECT_TRUE(inlined.containsPoint(mgPoint_c(100, -7, 2)));
}

} // namespace
