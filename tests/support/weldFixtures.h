// Test support for welds: two plates of a T joint, the upright made about its own origin and
// placed onto the base plate by a translation, as an assembly hands parts to the weld features.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

namespace zep {
namespace fixtures {

inline mgXform_c translation(double x, double y, double z) { return mg_TranslateXform(mgVector_c(x, y, z)); }

// Base plate x in [-50, 50], y in [0, length], z in [-10, 0] (placed where it is made); upright
// x in [-5, 5], y in [0, length], z in [-20, 20] about its own origin, standing on the base's
// top face z = 0 once placed by `placeUpright` (up by 20).
struct TJoint {
    double length = 60.0;
    int base = 0;
    int upright = 0;
    mgXform_c placeBase;
    mgXform_c placeUpright = translation(0.0, 0.0, 20.0);

    explicit TJoint(double length = 60.0) : length(length) {
        base = boxFromTo(-50.0, 0.0, -10.0, 50.0, length, 0.0);
        upright = boxFromTo(-5.0, 0.0, -20.0, 5.0, length, 20.0);
    }
    gcFace_w* baseTop() const { return as<gcFace_w>(flatFaceAt(base, 2, 0.0)); }
    // The upright's side x = 5, along which the weld runs on the base's top.
    gcFace_w* uprightSide() const { return as<gcFace_w>(flatFaceAt(upright, 0, 5.0)); }
    gcFace_w* uprightTop() const { return as<gcFace_w>(flatFaceAt(upright, 2, 20.0)); }
};

} // namespace fixtures
} // namespace zep
