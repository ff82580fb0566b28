// Test support: real bodies made through the kernel (a block, a block with a through hole, a
// cylinder, open sheets, wires, a minimum body), what tests measure on them, and a base fixture
// that runs each test in its own directory with the kernel session started. Every maker returns
// the new body's tag, 0 on failure; the body belongs to the test (the session's stop deletes
// whatever is left).
#pragma once
#include "tests/support/TempDir.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEnt.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"
#include <cmath>
#include <vector>

namespace zep {
namespace fixtures {

// The wrapper of a tag: fixtures::as<gcBody_w>(fixtures::block()).
template <class W>
inline W* as(int tag) { return gc_wrap<W>(tag); }
inline gcBody_w* body(int tag) { return as<gcBody_w>(tag); }

// A block solid of the given sizes centred at (cx, cy, cz), its faces axis-aligned: xsize and
// ysize are the extents across the z axis, zsize the extent along z (boxFromTo below takes corners instead).
int block(double xsize = 10.0, double ysize = 20.0, double zsize = 30.0, double cx = 0.0,
          double cy = 0.0, double cz = 0.0);

// A solid cylinder of the radius standing on (bx, by, bz), its axis along +z.
int cylinder(double radius = 5.0, double height = 20.0, double bx = 0.0, double by = 0.0,
             double bz = 0.0);

// The boolean of the kernel's operation token on the target in place (the tool dies), its
// result list dropped; 1 on success.
int booleanInPlace(int target, int tool, int operation);

// Subtracts the tool from the target in place (the tool dies); 1 on success.
int subtract(int target, int tool);

// A block xsize x ysize x zsize centred at the origin with a cylindrical hole of the radius
// through it along z, on the z axis: 7 faces (6 planes, 1 cylinder), 14 edges (12 lines and
// the 2 ring edges of the hole), 8 vertices.
int blockWithHole(double xsize = 40.0, double ysize = 30.0, double zsize = 10.0,
                  double radius = 5.0);

// The faces of a body in kernel order.
std::vector<int> facesOf(int body);

std::vector<int> edgesOf(int body);

std::vector<int> verticesOf(int body);

// The kernel box of an entity: low corner then high corner; all zeros on failure.
struct Box {
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
};
Box boxOf(int entity);

// The first face of the body whose box is flat in coordinate `axis` (0, 1, 2) at `value`
// (a planar face perpendicular to that axis); 0 when none.
int flatFaceAt(int body, int axis, double value);

// A sheet body of copies of the given faces; 0 on failure.
int sheetOfFaces(const std::vector<int>& faces);
// Six one-face sheets, copies of the faces of a 10 x 20 x 30 block centred at (x, 0, 0); the
// block into *solid when asked, else deleted.
std::vector<int> blockFaceSheets(double x = 0.0, int* solid = nullptr);
// The body's edge running along z at (x, y); 0 when none.
int edgeAlongZAt(int body, double x, double y);
// Rounds the edge with the radius in place (BLECRB, BLEFIX): the number of blend faces made, -1
// when the kernel refuses.
int filletEdge(int body, int edge, double radius);
// A one-face sheet, a copy of the body's face flat at coordinate `axis` = `value` (see
// flatFaceAt); 0 on failure.
int sheetOfFaceAt(int body, int axis, double value);

void deleteEntity(int tag);

// An open sheet of one planar face: the square size x size in the plane z = 0, centred at the
// origin, 4 edges, 4 vertices.
int planarSheet(double size = 10.0);

// An open L-bracket sheet: two planar faces meeting at a right angle along one shared edge,
// the face z = 0 over [-5, 5] x [-5, 5] and the face x = 5 over z in [-10, 0]: 2 faces, 7 edges
// (one shared), 6 vertices.
int lBracketSheet();

// A wire body of one edge on a copy of the curve of the given edge: over the edge's own
// parameter range when bounded, else over the whole curve; 0 on failure.
int wireFromEdgeCurve(int edge, bool bounded);

// A straight wire of one edge from (0, 0, 0) to (length, 0, 0): 1 edge, 2 vertices, no face.
int lineWire(double length = 10.0);

// A wire of one full circle of the radius about the z axis in the plane z = 0: a ring edge,
// no vertex, no face.
int circleWire(double radius = 5.0);

// A planar sheet with a hole (extrusion profiles): the rectangle xsize x ysize in the plane
// z = 0, centred at the origin, less the disc of the radius about the z axis: 1 face, 2 loops.
int planarSheetWithHole(double xsize = 20.0, double ysize = 10.0, double radius = 2.0);

// A minimum body: one vertex at the point.
int minimumBody(double x = 0.0, double y = 0.0, double z = 0.0);

// The body type the kernel reports (5601 solid, 5602 sheet, 5603 minimum, 5604 wire,
// 5605 general); 0 on failure.
int bodyType(int body);

bool alive(int tag);

// ---- Extrusion end conditions (up to a face, up to next) -----------------------------------
// An axis-aligned block from corner (x0, y0, z0) to corner (x1, y1, z1).
int boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1);

// A solid cylinder of the radius and height on the base point along the axis.
int cylinderAlong(double radius, double height, const double base[3], const double axis[3]);

// A free plane surface through the point with the normal; 0 on failure.
int planeSurface(double px, double py, double pz, double nx, double ny, double nz);

// The next tag the session hands out is above this mark (tags count up, never reused).
int tagMark();

// The bodies made after the mark that are still alive, other than keep, in tag order (mark 0:
// every live body of the session).
std::vector<int> liveBodiesSince(int mark, int keep = 0);

// Unites the tool into the target in place (the tool dies); 1 on success.
int unite(int target, int tool);

// The volume of a solid, expecting the kernel to measure it.
double measuredVolume(int body);
// The volume of a solid as the wrapper gives it; -1 when the kernel does not measure it.
double volumeOf(gcBody_w* body);
double volumeOf(int body);
// The mass-property amount of a body (the area of a sheet, the volume of a solid); -1 when the
// kernel does not measure it.
double amountOf(gcBody_w* body);

// The surface of a face; 0 on failure.
int surfaceOf(int face);
// A free copy of a curve, surface or body (owned by the test); 0 on failure.
int copyOf(int entity);
// The value of the kernel's interface parameter; -1 on failure.
int interfaceParameter(int param);
// A host surface-identity object that is the same surface as itself only.
struct FakeSurfaceId : gcSurfaceIdRep_c {
    int isSameSurface(const gcSurfaceIdRep_c* other) const override { return other == this; }
};
// A fake identity that counts its own deletion in *deleted, to show who releases it.
struct CountedSurfaceId : FakeSurfaceId {
    explicit CountedSurfaceId(int* deleted) : deleted(deleted) {}
    ~CountedSurfaceId() override { ++*deleted; }
    int* deleted;
};

// The surface identity of the face's temporary identity attribute; null without one.
gcSurfaceIdRep_c* tempIdOf(gcTopEnt_w* face);

// The integer values of the entity's pointer attribute of the definition; empty without one.
std::vector<int> pointerAttribInts(gcTopEnt_w* ent, gcAttribDef_w* def);

// Bad tags for a wrapper of any class but faces: none, a deleted body, and a face of a live
// block.
std::vector<int> nullDeadAndFaceTags();

// A dead tag of the right class for a face wrapper: a face of a deleted block.
int deadFaceTag();

// Each test in its own directory, with the engine's kernel session started.
class KernelSessionTest : public zep::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The block 40 x 30 x 10 centred at the origin with a hole of radius 5 along z, and four of its
// faces: the planes z = 5 (top), z = -5 (bottom) and x = 20 (side), and the hole's cylinder.
class HoledBlockTest : public KernelSessionTest {
protected:
    void SetUp() override;
    int body = 0;
    gcFace_w* top = nullptr;
    gcFace_w* bottom = nullptr;
    gcFace_w* side = nullptr;
    gcFace_w* hole = nullptr;
};

} // namespace fixtures
} // namespace zep
