// Test support for lofts: sections as the loft takes them (planar one-face sheets at a height,
// facing up or down), the corner a walk round a square starts from, straight guide wires, and
// the kernel's reading of a face's normal and of a body's face and edge counts.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcWire.h"
#include "mathgeom/mgPoint.h"

namespace zep {
namespace fixtures {

// The square size x size in the plane z = height, centred on the z axis, its sides along x and
// y; its face's normal is +z (up) or -z. 4 edges, 4 vertices.
inline gcBody_w* squareSection(double size, double height, bool up = true) {
    return gcSheet_w::makeRectangle(size, size, mgPoint_c(0.0, 0.0, height),
                                    mgUnitVector_c(0.0, 0.0, up ? 1.0 : -1.0), mgUnitVector_c(1.0, 0.0, 0.0));
}

// The corner (size / 2, size / 2, height) of that square.
inline mgPoint_c squareCorner(double size, double height) { return mgPoint_c(size / 2, size / 2, height); }

// The disc of the radius in the plane z = height about the z axis: one ring edge, no vertex.
inline gcBody_w* discSection(double radius, double height, bool up = true) {
    return gcSheet_w::makeCircle(radius, mgPoint_c(0.0, 0.0, height), mgUnitVector_c(0.0, 0.0, up ? 1.0 : -1.0));
}

// A wire of one straight edge from a to b.
inline gcWire_w* lineGuide(const mgPoint_c& a, const mgPoint_c& b) {
    gcEdge_w* edge = gcEdge_w::make(a, b);
    return edge != nullptr ? as<gcWire_w>(edge->getBody()->tag()) : nullptr;
}

// The unit normal of the body's first face (zero for a face that is not planar).
inline mgVector_c firstFaceNormal(gcBody_w* body) {
    gcFace_w* face = body->getFirstFace();
    return face != nullptr ? face->normal() : mgVector_c();
}

inline int faceCountOf(gcBody_w* body) { return static_cast<int>(facesOf(body->tag()).size()); }

} // namespace fixtures
} // namespace zep
