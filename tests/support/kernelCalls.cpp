/*
 * Wraps direct kernel calls so that a test can build bodies, query them and handle lists and
 * attributes in one line each. Arguments go to the kernel by address, and the outcome is checked
 * with EXPECT, which marks the test failed but lets the helper run on and return what it has.
 * Array answers pass through takeArray, which copies and frees them, while kernel lists are read
 * by count and then by items. Nothing here starts a session or takes a lock, so the calling test
 * must have the kernel running.
 */
#include "tests/support/kernelCalls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace edspstest {

int makeBox(double cx, double cy, double cz, double dx, double dy, double dz) {
    double c[3] = {cx, cy, cz}, z[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRBXSO(c, z, &dx, &dy, &dz, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

int makeCylinder(double bx, double by, double bz, double r, double h) {
    double b[3] = {bx, by, bz}, z[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRCYSO(b, z, &r, &h, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

namespace {
// The items of a kernel array answer, the array freed.
std::vector<int> takeArray(int rc, int n, int* items) {
    EXPECT_EQ(rc, 0);
    // After an error the count is not used, so the range is empty even if n was written. The array
    // is still freed below whenever the kernel supplied one.
    std::vector<int> out(items, items + (rc == 0 ? n : 0));
    if (items != nullptr) {
        EXPECT_EQ(PK_MEMORY_free(items), 0);
    }
    return out;
}
}  // namespace

std::vector<int> askTags(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int entity) {
    int n = 0;
    PK_ENTITY_t* items = nullptr;
    int rc = ask(entity, &n, &items);
    return takeArray(rc, n, items);
}

std::vector<int> faces(int body) { return askTags(PK_BODY_ask_faces, body); }
std::vector<int> edges(int body) { return askTags(PK_BODY_ask_edges, body); }
std::vector<int> vertices(int body) { return askTags(PK_BODY_ask_vertices, body); }

int surfaceOf(int face, int* sense) {
    // The flag starts at -1, so a caller can tell a sense the kernel never wrote from a real one.
    int s = 0, flag = -1, ifail = 0;
    IDSOFF(&face, &s, &flag, &ifail);
    EXPECT_EQ(ifail, 0);
    if (sense != nullptr) *sense = flag;
    return s;
}

int senseOf(int face, int* surface) {
    int sense = -1;
    int s = surfaceOf(face, &sense);
    if (surface != nullptr) *surface = s;
    return sense;
}

int faceOfSurfaceClass(int body, int surfaceClass) {
    int found = 0;
    for (int f : faces(body)) {
        int surf = 0, cls = 0;
        PK_FACE_ask_surf(f, &surf);
        PK_ENTITY_ask_class(surf, &cls);
        // The loop does not stop at a match, so a later face replaces an earlier one. On a plain
        // box asked for planes, the result is the last of the six faces.
        if (cls == surfaceClass) found = f;
    }
    return found;
}

std::vector<double> box(int entity) {
    std::vector<double> b(6, 0.0);
    int ifail = 0;
    ENBXEN(&entity, b.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return b;
}

int entityWithBox(const std::vector<int>& entities, const std::vector<double>& want) {
    for (int e : entities) {
        std::vector<double> b = box(e);
        bool same = true;
        // All six coordinates must agree, and want is indexed without a size check, so it must
        // hold six values.
        for (int i = 0; i < 6; ++i) same = same && std::fabs(b[size_t(i)] - want[size_t(i)]) < 1e-6;
        if (same) return e;
    }
    return 0;
}

int planeSurface(double px, double py, double pz, double nx, double ny, double nz) {
    double p[3] = {px, py, pz}, n[3] = {nx, ny, nz};
    int s = 0, ifail = 0;
    CRPLSU(p, n, &s, &ifail);
    EXPECT_EQ(ifail, 0);
    return s;
}

int checkFaults(int body) {
    // The search is capped at 20 faults, so a result of 20 may stand for more. The count starts at
    // -1, which keeps an unanswered check apart from a body with 0 faults.
    int max = 20, none = 0, tokens = 0, ents = 0, extra = 0, n = -1, ifail = 0;
    CHCKEN(&body, &max, &none, nullptr, &tokens, &ents, &extra, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    return n;
}

bool alive(int tag) {
    int is = -1;
    EXPECT_EQ(PK_ENTITY_is(tag, &is), 0);
    return is == 1;
}

int intList(const std::vector<int>& values) {
    // List positions count from 1, so the values fill the new list from its start. The list is the
    // caller's to delete, as defineAttdef does.
    int type = edsps::LIST_TYPE_INT, list = 0, ifail = 0, pos = 1, n = int(values.size());
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(ifail, 0);
    PTINLI(&list, &pos, &n, values.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return list;
}

int tagList(const std::vector<int>& tags) {
    int type = edsps::LIST_TYPE_TAG, list = 0, ifail = 0, pos = 1, n = int(tags.size());
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(ifail, 0);
    // With no tags the write is skipped and the new list is returned empty; ifail then still holds
    // the result of CRLIST.
    if (n > 0) PTTGLI(&list, &pos, &n, tags.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return list;
}

std::vector<double> realsOf(int list) {
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<double> out(size_t(n), 0.0);
    int one = 1;
    // The buffer is sized from COLIST first, and an empty list is not read at all.
    if (n > 0) GTRLLI(&list, &one, &n, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

std::vector<int> listItems(int list) {
    int n = 0, ifail = 0, pos = 1;
    COLIST(&list, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<int> out(static_cast<size_t>(n));
    if (n > 0) GTTGLI(&list, &pos, &n, out.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

int defineAttdef(const std::string& name, int cls, std::vector<int> owners, std::vector<int> fields) {
    // Entry i of lists is the data for entry i of opts, so the two arrays must keep the same
    // order: class, owners, fields.
    int lists[3] = {intList({cls}), intList(owners), intList(fields)};
    int opts[3] = {edsps::ATTDEF_OPT_CLASS, edsps::ATTDEF_OPT_OWNERS, edsps::ATTDEF_OPT_FIELDS};
    int len = int(name.size()), nopts = 3, def = 0, ifail = 0;
    CRATDF(&len, name.c_str(), &nopts, opts, lists, &def, &ifail);
    EXPECT_EQ(ifail, 0);
    // The lists only carry arguments into CRATDF, so they are deleted once the definition is made
    // and its result has been checked.
    for (int l : lists) DELENT(&l, &ifail);
    return def;
}

int addIntAttrib(int owner, int def, std::vector<int> values) {
    int a = 0;
    EXPECT_EQ(PK_ATTRIB_create_empty(owner, def, &a), 0);
    // The values go into field 0, the same field intsOf reads back, so the definition's first
    // field must hold integers.
    EXPECT_EQ(PK_ATTRIB_set_ints(a, 0, int(values.size()), values.data()), 0);
    return a;
}

std::vector<int> attribs(int owner, int def) {
    int n = 0, *items = nullptr;
    int rc = PK_ENTITY_ask_attribs(owner, def, &n, &items);
    return takeArray(rc, n, items);
}

std::vector<int> intsOf(int attrib) {
    int n = 0, *items = nullptr;
    int rc = PK_ATTRIB_ask_ints(attrib, 0, &n, &items);
    return takeArray(rc, n, items);
}

double volume(int body) {
    int opts[2] = {edsps::MASS_AMOUNT, edsps::MASS_NO_PERIPHERY}, n = 2, ifail = 0;
    int per = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
    double accuracy = 0.8;
    MASSPR(&body, &n, opts, &accuracy, &per, &amount, &mass, &centre, &inertia, &ifail);
    EXPECT_EQ(ifail, 0);
    double v = 0.0;
    int one = 1;
    // The amount comes back as a list of reals, and its first item is the volume.
    GTRLLI(&amount, &one, &one, &v, &ifail);
    EXPECT_EQ(ifail, 0);
    return v;
}

std::vector<int> boxFaceSheets(double x) {
    int solid = makeBox(x, 0, 0, 2, 3, 4);
    std::vector<int> out;
    for (int f : faces(solid)) {
        int n = 1, sheet = 0, ifail = 0;
        CRSHFA(&n, &f, &sheet, &ifail);
        EXPECT_EQ(ifail, 0);
        out.push_back(sheet);
    }
    // The box can go because each sheet has its own copy of a face. The sheets stay in the order
    // of faces(solid).
    int ifail = 0;
    DELENT(&solid, &ifail);
    return out;
}

int sheetFromBoxFace(int boxBody, int coord, double value) {
    for (int f : faces(boxBody)) {
        std::vector<double> b = box(f);
        // Entry coord is the low bound and coord + 3 the high one, so coord must be 0, 1 or 2. For
        // a box 4 high about the origin, coord 2 and value 2 pick the top, whose z bounds are both
        // 2; a side wall has -2 and 2.
        if (std::fabs(b[size_t(coord)] - value) < 1e-9 && std::fabs(b[size_t(coord + 3)] - value) < 1e-9) {
            int n = 1, sheet = 0, ifail = 0;
            CRSHFA(&n, &f, &sheet, &ifail);
            EXPECT_EQ(ifail, 0);
            return sheet;
        }
    }
    ADD_FAILURE() << "no such face";
    return 0;
}

}  // namespace edspstest
