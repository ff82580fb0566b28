// Test support for domes: a block with an elliptical face on its top.
#pragma once
#include <cmath>
#include "tests/support/bodyFixtures.h"
#include "features/gcDome.h"
#include "geometry/gcEllipse.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/utStatus.h"

namespace zep {
namespace fixtures {

// The block 60 x 40 x 20 standing on z = 0 with the ellipse of semi-axes 20 (along x) and 10
// (along y) about (0, 0, 20) imprinted on its top; the face inside the ellipse into *face (null
// when the imprint made none). With angle, the ellipse's first axis is turned by it about z (on
// a block 60 x 60). Returns the block's tag.
inline int blockWithEllipticalFace(gcFace_w** face, double angle = 0.0) {
    const int blockTag = angle == 0.0 ? boxFromTo(-30, -20, 0, 30, 20, 20) : boxFromTo(-30, -30, 0, 30, 30, 20);
    gcCurve_w* ellipse = gcEllipse_w::make(mgPoint_c(0, 0, 20), 20.0, 10.0,
                                           mgUnitVector_c(std::cos(angle), std::sin(angle), 0),
                                           mgUnitVector_c(-std::sin(angle), std::cos(angle), 0));
    gcEntityList_c newEdges;
    int newFaces = 0;
    body(blockTag)->imprintCurve(ellipse, &newEdges, &newFaces, nullptr);
    ellipse->destroy();
    *face = nullptr;
    for (int tag : facesOf(blockTag)) {
        gcDomeFaceType_e kind = gcDomeUnclassified;
        if (velDomeIsGoodFace(as<gcFace_w>(tag), &kind).isOk() && kind == gcDomeEllipticalFace)
            *face = as<gcFace_w>(tag);
    }
    return blockTag;
}

}  // namespace fixtures
}  // namespace zep
