/*
 * Builds small test bodies by calling the kernel inside gc_kernelCall, and finds or measures parts
 * of them. Several sheet and wire makers copy geometry off a temporary solid and delete that solid
 * once the copy exists. Faces and edges are picked by position: facesOf or edgesOf lists the tags,
 * boxOf gives the extents, and a match within a small tolerance selects one. Makers and finders
 * hand on plain int tags with 0 for none, so one helper's result can be tested and passed to the
 * next. The calls need the kernel session that KernelSessionTest::SetUp starts.
 */
#include "tests/support/bodyFixtures.h"
#include "edsps/tokens.h"
#include <gtest/gtest.h>

namespace zep {
namespace fixtures {

int block(double xsize, double ysize, double zsize, double cx,
          double cy, double cz) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0.0, 0.0, 1.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &xsize, &ysize, &zsize, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

int cylinder(double radius, double height, double bx, double by,
             double bz) {
    double base[3] = {bx, by, bz}, axis[3] = {0.0, 0.0, 1.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

int booleanInPlace(int target, int tool, int operation) {
    // The operation token is the call's only option. The result stays under the target's tag, so
    // callers go on using the tag they passed in.
    int opts[1] = {operation}, data[1] = {0}, nopts = 1, results = 0, nresults = 0, ifail = 0;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, opts, data, &results, &nresults, &ifail); });
    // The result list is dropped after a failed boolean too. Its deletion reports into dummy, so
    // ifail still holds the boolean's own outcome for the return below.
    if (results != 0) {
        int dummy = 0;
        gc_kernelCall([&] { DELIST(&results, &dummy); });
    }
    return ifail == 0 ? 1 : 0;
}

int subtract(int target, int tool) { return booleanInPlace(target, tool, edsps::BOOL_SUBTRACT); }

int blockWithHole(double xsize, double ysize, double zsize,
                  double radius) {
    int body = block(xsize, ysize, zsize);
    // The tool is three times as tall as the block and centred on it, so no end face of the tool
    // coincides with a face of the block. With zsize 10 it runs from z = -15 to 15 through a block
    // from -5 to 5.
    int tool = cylinder(radius, 3.0 * zsize, 0.0, 0.0, -1.5 * zsize);
    if (body == 0 || tool == 0 || !subtract(body, tool)) return 0;
    return body;
}

namespace {
// The tags of one of the kernel's array enquiries on a body, under the kernel lock; empty on
// failure.
std::vector<int> tagsOf(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int body) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return ask(body, &n, &tags); }) == 0 && tags != nullptr) out.assign(tags, tags + n);
    // The tags are already copied into out, so the kernel's array can go. This line is reached
    // after a failed enquiry as well.
    gc_MemoryFree(tags);
    return out;
}
} // namespace

std::vector<int> facesOf(int body) { return tagsOf(PK_BODY_ask_faces, body); }
std::vector<int> edgesOf(int body) { return tagsOf(PK_BODY_ask_edges, body); }
std::vector<int> verticesOf(int body) { return tagsOf(PK_BODY_ask_vertices, body); }

Box boxOf(int entity) {
    double b[6] = {0, 0, 0, 0, 0, 0};
    int ifail = 0;
    gc_kernelCall([&] { ENBXEN(&entity, b, &ifail); });
    Box out;
    // The kernel writes the three low coordinates first, then the three high ones, so b[i + 3] is
    // the high partner of b[i].
    if (ifail == 0)
        for (int i = 0; i < 3; ++i) out.lo[i] = b[i], out.hi[i] = b[i + 3];
    return out;
}

int flatFaceAt(int body, int axis, double value) {
    for (int f : facesOf(body)) {
        Box b = boxOf(f);
        // Low and high must both sit at the value, which rules out faces that merely reach it. On
        // a block from z = -5 to 5, the top has low and high 5 and matches value 5, while a side
        // wall spans -5 to 5 and does not.
        if (std::fabs(b.lo[axis] - value) < 1e-7 && std::fabs(b.hi[axis] - value) < 1e-7) return f;
    }
    return 0;
}

std::vector<int> blockFaceSheets(double x, int* solid) {
    int b = block(10.0, 20.0, 30.0, x);
    std::vector<int> sheets;
    // The sheets hold copies of the faces, so they outlive the block when it is deleted below.
    // They follow the order of facesOf, and a refused sheet leaves a 0 in its place.
    for (int f : facesOf(b)) sheets.push_back(sheetOfFaces({f}));
    if (solid)
        *solid = b;
    else
        deleteEntity(b);
    return sheets;
}

int edgeAlongZAt(int body, double x, double y) {
    for (int e : edgesOf(body)) {
        Box b = boxOf(e);
        // An edge along z has no extent in x or y, so its box shrinks to the point (x, y) in those
        // two coordinates. The z range is not compared: of several edges on the same line, the
        // first in kernel order is returned.
        if (std::fabs(b.lo[0] - x) < 1e-6 && std::fabs(b.hi[0] - x) < 1e-6 && std::fabs(b.lo[1] - y) < 1e-6 &&
            std::fabs(b.hi[1] - y) < 1e-6)
            return e;
    }
    return 0;
}

int filletEdge(int body, int edge, double radius) {
    int list = 0, f = 0, type = edsps::LIST_TYPE_TAG, one = 1, at = 0;
    int kind = edsps::BLEND_KIND_FILLET, nopts = 0, blends = 0, count = 0, ifail = 0;
    // The blend is only attached to the edge here; BLEFIX below turns it into faces. The list
    // calls report into f, so ifail carries the verdict of BLECRB alone past the deletion of the
    // list.
    gc_kernelCall([&] {
        CRLIST(&type, &list, &f);
        PTTGLI(&list, &at, &one, &edge, &f);
        BLECRB(&list, &kind, &radius, &radius, &nopts, nullptr, nullptr, &blends, &count, &ifail);
        DELENT(&list, &f);
    });
    if (ifail != 0) return -1;
    int nfaces = 0, faceList = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
    gc_kernelCall([&] { BLEFIX(&body, &nfaces, &faceList, &lists, &ints, &fault, &e1, &e2, &ifail); });
    // BLEFIX can return without an error and still report a fault in the blend, so both values
    // must be 0 before the face count is trusted.
    return ifail == 0 && fault == 0 ? nfaces : -1;
}

int sheetOfFaces(const std::vector<int>& faces) {
    int n = static_cast<int>(faces.size()), sheet = 0, ifail = 0;
    gc_kernelCall([&] { CRSHFA(&n, faces.data(), &sheet, &ifail); });
    return ifail == 0 ? sheet : 0;
}

int sheetOfFaceAt(int body, int axis, double value) { return sheetOfFaces({flatFaceAt(body, axis, value)}); }

void deleteEntity(int tag) {
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

int planarSheet(double size) {
    // The centre is lowered by half the size to bring the top face to z = 0: size 10 gives a block
    // from z = -10 to 0.
    int solid = block(size, size, size, 0.0, 0.0, -size / 2.0);
    int sheet = solid != 0 ? sheetOfFaceAt(solid, 2, 0.0) : 0;
    if (solid != 0) deleteEntity(solid);
    return sheet;
}

int lBracketSheet() {
    int solid = block(10.0, 10.0, 10.0, 0.0, 0.0, -5.0);
    int sheet = 0;
    if (solid != 0) {
        int top = flatFaceAt(solid, 2, 0.0), side = flatFaceAt(solid, 0, 5.0);
        // Both faces go into one call so that the sheet keeps their common edge; two separate
        // calls would give two unconnected sheets.
        if (top != 0 && side != 0) sheet = sheetOfFaces({top, side});
        deleteEntity(solid);
    }
    return sheet;
}

int wireFromEdgeCurve(int edge, bool bounded) {
    PK_ENTITY_t curve = 0;
    if (gc_kernelCall([&] { return PK_EDGE_ask_curve(edge, &curve); }) != 0 || curve == 0) return 0;
    int copy = 0, ifail = 0;
    // The wire is built on a copy because the original curve belongs to the edge's body, which
    // callers such as lineWire delete afterwards.
    gc_kernelCall([&] { COPYEN(&curve, &copy, &ifail); });
    if (ifail != 0 || copy == 0) return 0;
    int nbounds = 0, boundTypes[1] = {edsps::BOUND_PARAM_U}, boundLists[1] = {0}, body = 0;
    if (bounded) {
        int option = 1, edgeCurve = 0, type = 0, sense = 0, listType = edsps::LIST_TYPE_REAL, pos = 0, two = 2;
        double start[3], end[3], t[2] = {0, 0};
        // Reads the edge's start and end parameters into t, which then become the two entries of
        // one real list, the data of the single bound. Each later step runs only while ifail is 0.
        // Unbounded wires skip this and pass nbounds 0.
        gc_kernelCall([&] { OUGEEF(&edge, &option, &edgeCurve, &type, start, end, &t[0], &t[1], &sense, &ifail); });
        if (ifail == 0) gc_kernelCall([&] { CRLIST(&listType, &boundLists[0], &ifail); });
        if (ifail == 0) gc_kernelCall([&] { PTRLLI(&boundLists[0], &pos, &two, t, &ifail); });
        nbounds = 1;
    }
    if (ifail == 0) gc_kernelCall([&] { CRBYGE(&copy, &nbounds, boundTypes, boundLists, &body, &ifail); });
    int dummy = 0;
    // The bound list is needed only during CRBYGE. Deleting it reports into dummy, so the check
    // below still sees the failure of the earlier steps.
    if (boundLists[0] != 0) gc_kernelCall([&] { DELIST(&boundLists[0], &dummy); });
    if (ifail != 0 || body == 0) {
        // No body took over the copied curve, so it is deleted here instead of being left loose in
        // the session.
        gc_kernelCall([&] { DELENT(&copy, &dummy); });
        return 0;
    }
    return body;
}

int lineWire(double length) {
    // The centre puts one corner of the block at the origin: length 10 gives x from 0 to 10, and y
    // and z from 0 to 2. The wanted edge is then the one whose box is flat at y = 0 and z = 0.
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

int circleWire(double radius) {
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

int planarSheetWithHole(double xsize, double ysize, double radius) {
    // The block spans z = -2 to 0 and the tool z = -3 to 3, so the cut passes right through and
    // the top face at z = 0 gets the hole.
    int solid = block(xsize, ysize, 2.0, 0.0, 0.0, -1.0);
    int tool = cylinder(radius, 6.0, 0.0, 0.0, -3.0);
    int sheet = 0;
    if (solid != 0 && tool != 0 && subtract(solid, tool)) sheet = sheetOfFaceAt(solid, 2, 0.0);
    if (solid != 0) deleteEntity(solid);
    return sheet;
}

int minimumBody(double x, double y, double z) {
    double p[3] = {x, y, z};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(p, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

int bodyType(int body) {
    int type = 0, ifail = 0;
    gc_kernelCall([&] { ENBYTY(&body, &type, &ifail); });
    return ifail == 0 ? type : 0;
}

bool alive(int tag) {
    PK_LOGICAL_t is = 0;
    // A failed enquiry leaves is at 0, so the tag counts as dead.
    gc_kernelCall([&] { return PK_ENTITY_is(tag, &is); });
    return is != 0;
}

int boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1) {
    // Sizes are differences and the centre is the midpoint, so the first corner must be the low
    // one. Corners (-30, -20, 0) and (30, 20, 20) give 60 x 40 x 20 about (0, 0, 10).
    return block(x1 - x0, y1 - y0, z1 - z0, (x0 + x1) / 2.0, (y0 + y1) / 2.0, (z0 + z1) / 2.0);
}

int cylinderAlong(double radius, double height, const double base[3], const double axis[3]) {
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &height, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

int planeSurface(double px, double py, double pz, double nx, double ny, double nz) {
    double point[3] = {px, py, pz}, normal[3] = {nx, ny, nz};
    int plane = 0, ifail = 0;
    gc_kernelCall([&] { CRPLSU(point, normal, &plane, &ifail); });
    return ifail == 0 ? plane : 0;
}

int tagMark() {
    int marker = minimumBody();
    deleteEntity(marker);
    return marker;
}

std::vector<int> liveBodiesSince(int mark, int keep) {
    std::vector<int> out;
    // The closing mark is taken once, before the scan, and is itself excluded: mark 40 and end 57
    // test tags 41 to 56. Tags of faces, edges and other entities drop out because bodyType gives
    // 0 for them.
    for (int t = mark + 1, end = tagMark(); t < end; ++t)
        if (t != keep && alive(t) && bodyType(t) != 0) out.push_back(t);
    return out;
}

int unite(int target, int tool) { return booleanInPlace(target, tool, edsps::BOOL_UNITE); }

double measuredVolume(int body) {
    double v = -1.0;
    EXPECT_EQ(as<gcBody_w>(body)->getVolume(&v, -1.0), 1);
    return v;
}

std::vector<int> pointerAttribInts(gcTopEnt_w* ent, gcAttribDef_w* def) {
    // The cast is unchecked, so def must be a definition whose attributes are gcPointerAttrib_w.
    auto* a = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(ent, def));
    if (a == nullptr) return {};
    int* v = nullptr;
    int n = a->getIntValues(&v);
    std::vector<int> out(v, v + n);
    gc_MemoryFree(v);
    return out;
}

std::vector<int> nullDeadAndFaceTags() {
    int body = block();
    int dead = block();
    deleteEntity(dead);
    return {0, dead, facesOf(body)[0]};
}

int deadFaceTag() {
    int body = block();
    // The face's tag has to be read while the block is alive; deleting the block then kills the
    // face with it.
    int face = facesOf(body).front();
    deleteEntity(body);
    return face;
}

double volumeOf(gcBody_w* body) {
    double v = -1.0;
    body->getVolume(&v, -1.0);
    return v;
}

double volumeOf(int body) { return volumeOf(as<gcBody_w>(body)); }

double amountOf(gcBody_w* body) {
    double a = -1.0;
    body->calcMprop(&a, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr);
    return a;
}

int surfaceOf(int face) {
    PK_ENTITY_t surf = 0;
    gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surf); });
    return surf;
}

int copyOf(int entity) {
    int copy = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&entity, &copy, &ifail); });
    return ifail == 0 ? copy : 0;
}

int interfaceParameter(int param) {
    int value = -1, ifail = 0;
    double real = 0.0;
    gc_kernelCall([&] { OUINTP(&param, &value, &real, &ifail); });
    return ifail == 0 ? value : -1;
}

gcSurfaceIdRep_c* tempIdOf(gcTopEnt_w* face) {
    gcFaceIdAttrib_w* a = gcFaceIdAttrib_w::getTempFromEntity(face);
    return a ? a->getGcSurfaceIdRep() : nullptr;
}

void KernelSessionTest::SetUp() {
    zep::TempDirTest::SetUp();
    gc_StartEngine(0, 0, 0);
}

void KernelSessionTest::TearDown() {
    // Reverse order of SetUp: the engine stops while the test's directory is still in place.
    gc_StopEngine();
    zep::TempDirTest::TearDown();
}

void HoledBlockTest::SetUp() {
    KernelSessionTest::SetUp();
    body = blockWithHole();
    ASSERT_NE(body, 0);
    top = as<gcFace_w>(flatFaceAt(body, 2, 5.0));
    bottom = as<gcFace_w>(flatFaceAt(body, 2, -5.0));
    side = as<gcFace_w>(flatFaceAt(body, 0, 20.0));
    // The hole is found by its surface type, since its box spans z = -5 to 5 and is flat in no
    // coordinate, which puts it out of reach of flatFaceAt.
    for (int f : facesOf(body))
        if (as<gcFace_w>(f)->isCylindrical()) hole = as<gcFace_w>(f);
    ASSERT_TRUE(top && bottom && side && hole);
}

} // namespace fixtures
} // namespace zep
