// Test support: real bodies made through the kernel (a block, a block with a through hole, a
// cylinder, open sheets, wires, a minimum body) and a base fixture that runs each test in its
// own directory with the kernel session started. Every maker returns the new body's tag, 0 on failure; the
// body belongs to the test (the session's stop deletes whatever is left).
#pragma once
#include "tests/support/TempDir.h"
#include "brep/gcBody.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEnt.h"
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

// A block solid of the given sizes centred at (cx, cy, cz), its faces axis-aligned: xsize and
// ysize are the extents across the z axis, zsize the extent along z (see blockBox below).
inline int block(double xsize = 10.0, double ysize = 20.0, double zsize = 30.0, double cx = 0.0,
                 double cy = 0.0, double cz = 0.0) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0.0, 0.0, 1.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &xsize, &ysize, &zsize, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

// A solid cylinder of the radius standing on (bx, by, bz), its axis along +z.
inline int cylinder(double radius = 5.0, double height = 20.0, double bx = 0.0, double by = 0.0,
                    double bz = 0.0) {
    double base[3] = {bx, by, bz}, axis[3] = {0.0, 0.0, 1.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

// The boolean of the kernel's operation token on the target in place (the tool dies), its
// result list dropped; 1 on success.
inline int booleanInPlace(int target, int tool, int operation) {
    int opts[1] = {operation}, data[1] = {0}, nopts = 1, results = 0, nresults = 0, ifail = 0;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, &results, &nresults, &ifail); });
    if (results != 0) {
        int dummy = 0;
        gc_kernelCall([&] { DELIST(&results, &dummy); });
    }
    return ifail == 0 ? 1 : 0;
}

// Subtracts the tool from the target in place (the tool dies); 1 on success.
inline int subtract(int target, int tool) { return booleanInPlace(target, tool, 15902); }

// A block xsize x ysize x zsize centred at the origin with a cylindrical hole of the radius
// through it along z, on the z axis: 7 faces (6 planes, 1 cylinder), 14 edges (12 lines and
// the 2 ring edges of the hole), 8 vertices.
inline int blockWithHole(double xsize = 40.0, double ysize = 30.0, double zsize = 10.0,
                         double radius = 5.0) {
    int body = block(xsize, ysize, zsize);
    int tool = cylinder(radius, 3.0 * zsize, 0.0, 0.0, -1.5 * zsize);
    if (body == 0 || tool == 0 || !subtract(body, tool)) return 0;
    return body;
}

// The faces of a body in kernel order.
inline std::vector<int> facesOf(int body) {
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(body, &n, &faces); }) == 0 && faces != nullptr)
        out.assign(faces, faces + n);
    gc_MemoryFree(faces);
    return out;
}

inline std::vector<int> edgesOf(int body) {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_edges(body, &n, &edges); }) == 0 && edges != nullptr)
        out.assign(edges, edges + n);
    gc_MemoryFree(edges);
    return out;
}

inline std::vector<int> verticesOf(int body) {
    int n = 0;
    PK_ENTITY_t* vertices = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_vertices(body, &n, &vertices); }) == 0 && vertices != nullptr)
        out.assign(vertices, vertices + n);
    gc_MemoryFree(vertices);
    return out;
}

// The kernel box of an entity: low corner then high corner; all zeros on failure.
struct Box {
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
};
inline Box boxOf(int entity) {
    double b[6] = {0, 0, 0, 0, 0, 0};
    int ifail = 0;
    gc_kernelCall([&] { ENBXEN(&entity, b, &ifail); });
    Box out;
    if (ifail == 0)
        for (int i = 0; i < 3; ++i) out.lo[i] = b[i], out.hi[i] = b[i + 3];
    return out;
}

// The first face of the body whose box is flat in coordinate `axis` (0, 1, 2) at `value`
// (a planar face perpendicular to that axis); 0 when none.
inline int flatFaceAt(int body, int axis, double value) {
    for (int f : facesOf(body)) {
        Box b = boxOf(f);
        if (std::fabs(b.lo[axis] - value) < 1e-7 && std::fabs(b.hi[axis] - value) < 1e-7) return f;
    }
    return 0;
}

// A sheet body of copies of the given faces; 0 on failure.
inline int sheetOfFaces(const std::vector<int>& faces) {
    int n = static_cast<int>(faces.size()), sheet = 0, ifail = 0;
    gc_kernelCall([&] { CRSHFA(&n, faces.data(), &sheet, &ifail); });
    return ifail == 0 ? sheet : 0;
}

inline void deleteEntity(int tag) {
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// An open sheet of one planar face: the square size x size in the plane z = 0, centred at the
// origin, 4 edges, 4 vertices.
inline int planarSheet(double size = 10.0) {
    int solid = block(size, size, size, 0.0, 0.0, -size / 2.0);
    int sheet = solid != 0 ? sheetOfFaces({flatFaceAt(solid, 2, 0.0)}) : 0;
    if (solid != 0) deleteEntity(solid);
    return sheet;
}

// An open L-bracket sheet: two planar faces meeting at a right angle along one shared edge,
// the face z = 0 over [-5, 5] x [-5, 5] and the face x = 5 over z in [-10, 0]: 2 faces, 7 edges
// (one shared), 6 vertices.
inline int lBracketSheet() {
    int solid = block(10.0, 10.0, 10.0, 0.0, 0.0, -5.0);
    int sheet = 0;
    if (solid != 0) {
        int top = flatFaceAt(solid, 2, 0.0), side = flatFaceAt(solid, 0, 5.0);
        if (top != 0 && side != 0) sheet = sheetOfFaces({top, side});
        deleteEntity(solid);
    }
    return sheet;
}

// A wire body of one edge on a copy of the curve of the given edge: over the edge's own
// parameter range when bounded, else over the whole curve; 0 on failure.
inline int wireFromEdgeCurve(int edge, bool bounded) {
    PK_ENTITY_t curve = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_curve(edge, &curve); }) != 0 || curve == 0) return 0;
    int copy = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&curve, &copy, &ifail); });
    if (ifail != 0 || copy == 0) return 0;
    int nbounds = 0, boundTypes[1] = {15801}, boundLists[1] = {0}, body = 0;
    if (bounded) {
        int option = 1, edgeCurve = 0, type = 0, sense = 0, listType = 10002, pos = 0, two = 2;
        double start[3], end[3], t[2] = {0, 0};
        gc_kernelCall([&] { OUGEEF(&edge, &option, &edgeCurve, &type, start, end, &t[0], &t[1], &sense, &ifail); });
        if (ifail == 0) gc_kernelCall([&] { CRLIST(&listType, &boundLists[0], &ifail); });
        if (ifail == 0) gc_kernelCall([&] { PTRLLI(&boundLists[0], &pos, &two, t, &ifail); });
        nbounds = 1;
    }
    if (ifail == 0) gc_kernelCall([&] { CRBYGE(&copy, &nbounds, boundTypes, boundLists, &body, &ifail); });
    int dummy = 0;
    if (boundLists[0] != 0) gc_kernelCall([&] { DELIST(&boundLists[0], &dummy); });
    if (ifail != 0 || body == 0) {
        gc_kernelCall([&] { DELENT(&copy, &dummy); });
        return 0;
    }
    return body;
}

// A straight wire of one edge from (0, 0, 0) to (length, 0, 0): 1 edge, 2 vertices, no face.
inline int lineWire(double length = 10.0) {
    int solid = block(length, 2.0, 2.0, length / 2.0, 1.0, 1.0);
    int wire = 0;
    for (int e : edgesOf(solid)) {
        Box b = boxOf(e);
        if (std::fabs(b.lo[1]) < 1e-7 && std::fabs(b.hi[1]) < 1e-7 && std::fabs(b.lo[2]) < 1e-7 &&
            std::fabs(b.hi[2]) < 1e-7) {
            wire = wireFromEdgeCurve(e, true);
            break;
        }
    }
    if (solid != 0) deleteEntity(solid);
    return wire;
}

// A wire of one full circle of the radius about the z axis in the plane z = 0: a ring edge,
// no vertex, no face.
inline int circleWire(double radius = 5.0) {
    int solid = cylinder(radius, 1.0);
    int wire = 0;
    for (int e : edgesOf(solid)) {
        Box b = boxOf(e);
        if (std::fabs(b.lo[2]) < 1e-7 && std::fabs(b.hi[2]) < 1e-7) {
            wire = wireFromEdgeCurve(e, false);
            break;
        }
    }
    if (solid != 0) deleteEntity(solid);
    return wire;
}

// A planar sheet with a hole (extrusion profiles): the rectangle xsize x ysize in the plane
// z = 0, centred at the origin, less the disc of the radius about the z axis: 1 face, 2 loops.
inline int planarSheetWithHole(double xsize = 20.0, double ysize = 10.0, double radius = 2.0) {
    int solid = block(xsize, ysize, 2.0, 0.0, 0.0, -1.0);
    int tool = cylinder(radius, 6.0, 0.0, 0.0, -3.0);
    int sheet = 0;
    if (solid != 0 && tool != 0 && subtract(solid, tool)) sheet = sheetOfFaces({flatFaceAt(solid, 2, 0.0)});
    if (solid != 0) deleteEntity(solid);
    return sheet;
}

// A minimum body: one vertex at the point.
inline int minimumBody(double x = 0.0, double y = 0.0, double z = 0.0) {
    double p[3] = {x, y, z};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(p, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

// The body type the kernel reports (5601 solid, 5602 sheet, 5603 minimum, 5604 wire,
// 5605 general); 0 on failure.
inline int bodyType(int body) {
    int type = 0, ifail = 0;
    gc_kernelCall([&] { ENBYTY(&body, &type, &ifail); });
    return ifail == 0 ? type : 0;
}

inline bool alive(int tag) {
    PK_LOGICAL_t is = 0;
    gc_kernelCall([&] { return PK_ENTITY_is(tag, &is); });
    return is != 0;
}

// ---- Extrusion end conditions (up to a face, up to next) -----------------------------------
// An axis-aligned block from corner (x0, y0, z0) to corner (x1, y1, z1).
inline int boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1) {
    return block(x1 - x0, y1 - y0, z1 - z0, (x0 + x1) / 2.0, (y0 + y1) / 2.0, (z0 + z1) / 2.0);
}

// A solid cylinder of the radius and height on the base point along the axis.
inline int cylinderAlong(double radius, double height, const double base[3], const double axis[3]) {
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

// A free plane surface through the point with the normal; 0 on failure.
inline int planeSurface(double px, double py, double pz, double nx, double ny, double nz) {
    double point[3] = {px, py, pz}, normal[3] = {nx, ny, nz};
    int plane = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(point, normal, &plane, &ifail); });
    return ifail == 0 ? plane : 0;
}

// The next tag the session hands out is above this mark (tags count up, never reused).
inline int tagMark() {
    int marker = minimumBody();
    deleteEntity(marker);
    return marker;
}

// The bodies made after the mark that are still alive, other than keep.
inline std::vector<int> liveBodiesSince(int mark, int keep = 0) {
    std::vector<int> out;
    for (int t = mark + 1, end = tagMark(); t < end; ++t)
        if (t != keep && alive(t) && bodyType(t) != 0) out.push_back(t);
    return out;
}

// Unites the tool into the target in place (the tool dies); 1 on success.
inline int unite(int target, int tool) { return booleanInPlace(target, tool, 15903); }

// The volume of a solid, expecting the kernel to measure it.
inline double measuredVolume(int body) {
    double v = -1.0;
    EXPECT_EQ(as<gcBody_w>(body)->getVolume(&v, -1.0), 1);
    return v;
}

// The integer values of the entity's pointer attribute of the definition; empty without one.
inline std::vector<int> pointerAttribInts(gcTopEnt_w* ent, gcAttribDef_w* def) {
    auto* a = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(ent, def));
    if (a == nullptr) return {};
    int* v = nullptr;
    int n = a->getIntValues(&v);
    std::vector<int> out(v, v + n);
    gc_MemoryFree(v);
    return out;
}

// Bad tags for a wrapper of any class but faces: none, a deleted body, and a face of a live
// block.
inline std::vector<int> nullDeadAndFaceTags() {
    int body = block();
    int dead = block();
    deleteEntity(dead);
    return {0, dead, facesOf(body)[0]};
}

// A dead tag of the right class for a face wrapper: a face of a deleted block.
inline int deadFaceTag() {
    int body = block();
    int face = facesOf(body).front();
    deleteEntity(body);
    return face;
}

// Each test in its own directory, with the kernel session running.
class BodyTest : public zep::TempDirTest {
protected:
    void SetUp() override {
        zep::TempDirTest::SetUp();
        gc_StartEngine(0, 0, 0);
    }
    void TearDown() override {
        gc_StopEngine();
        zep::TempDirTest::TearDown();
    }
};

} // namespace fixtures
} // namespace zep
