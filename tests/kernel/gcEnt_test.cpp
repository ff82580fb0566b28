/*
 * Checks how a kernel entity describes itself: its class path, its type name, whether its tag is
 * alive, and what the generic check reports. A real block supplies entities of several kinds, and
 * a table covers type codes directly. Dead, null and never-issued tags must give neutral answers,
 * because a handle can outlive the entity it names.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcFaceId.h"
#include "edsps/testSeam.h"

namespace fixtures = zep::fixtures;

using EntityTest = fixtures::KernelSessionTest;

TEST_F(EntityTest, ClassPathAndNamesOnARealBlock) {
    int block = fixtures::block();
    ASSERT_NE(block, 0);
    std::vector<int> faces = fixtures::facesOf(block);
    std::vector<int> edges = fixtures::edgesOf(block);
    std::vector<int> vertices = fixtures::verticesOf(block);
    ASSERT_EQ(faces.size(), 6u);
    ASSERT_EQ(edges.size(), 12u);
    ASSERT_EQ(vertices.size(), 8u);

    gcEnt_w* plane = fixtures::as<gcEnt_w>(fixtures::surfaceOf(faces[0]));
    // The path of a plane runs 1001, 2003, 4001 from the root down. Level -1 asks for the most
    // specific class, and a level past either end gives -1.
    EXPECT_EQ(plane->identity(-1), 4001);
    EXPECT_EQ(plane->identity(0), 1001);
    EXPECT_EQ(plane->identity(1), 2003);
    EXPECT_EQ(plane->identity(2), 4001);
    EXPECT_EQ(plane->identity(3), -1);
    EXPECT_EQ(plane->identity(-2), -1);
    // isType accepts a class from the middle of the path, so 2003 matches a plane although its own
    // code is 4001.
    EXPECT_EQ(plane->isType(2003), 1);
    EXPECT_EQ(plane->isType(2002), 0);
    EXPECT_EQ(plane->getName().toUtf8(), "plane");

    EXPECT_EQ(fixtures::as<gcEnt_w>(block)->isBody(), 1);
    EXPECT_EQ(fixtures::as<gcEnt_w>(faces[0])->isFace(), 1);
    EXPECT_EQ(fixtures::as<gcEnt_w>(edges[0])->isEdge(), 1);
    EXPECT_EQ(fixtures::as<gcEnt_w>(faces[0])->isBody(), 0);
    EXPECT_EQ(fixtures::as<gcEnt_w>(block)->getName().toUtf8(), "body");
    EXPECT_EQ(fixtures::as<gcEnt_w>(faces[0])->getName().toUtf8(), "face");
    EXPECT_EQ(fixtures::as<gcEnt_w>(edges[0])->getName().toUtf8(), "edge");
    EXPECT_EQ(fixtures::as<gcEnt_w>(vertices[0])->getName().toUtf8(), "vertex");
    // An attribute definition is an entity too, so its pointer can be viewed as gcEnt_w and asked
    // for its name.
    EXPECT_EQ(reinterpret_cast<gcEnt_w*>(gcFaceIdAttrib_w::faceId_ad)->getName().toUtf8(), "attribute definition");
    EXPECT_NE(fixtures::as<gcEnt_w>(faces[0])->getNodeId(), fixtures::as<gcEnt_w>(faces[1])->getNodeId());
}

TEST_F(EntityTest, NamesOfEveryCode) {
    struct Case {
        int code;
        const char* name;
    };
    // Codes for intermediate classes have no name of their own: 2003 lies on a plane's path yet
    // reads as "Unknown Type", as do 2002, 5007 and -1.
    const Case cases[] = {{2001, "point"}, {2004, "xform"}, {3004, "intersection-curve"}, {3005, "Bspline"},
                          {3006, "SP-curve"}, {3009, "trimmed-curve"}, {4006, "Bsurface"},
                          {4007, "blend-surface"}, {4011, "foreign-geometry"}, {5008, "assembly"},
                          {5010, "coEdge"}, {6001, "attribute"}, {6002, "list"}, {5007, "Unknown Type"},
                          {2002, "Unknown Type"}, {2003, "Unknown Type"}, {-1, "Unknown Type"}};
    for (const Case& c : cases) EXPECT_EQ(gcEnt_w::nameOfType(c.code).toUtf8(), c.name) << c.code;
    EXPECT_EQ(gcEnt_w::goemetryType(), 1001);
    EXPECT_EQ(gcEnt_w::coedgeType(), 5010);
    EXPECT_EQ(gcEnt_w::foreignType(), 4011);
}

TEST_F(EntityTest, DeadAndNullTagsGiveNeutralResults) {
    int block = fixtures::block();
    int face = fixtures::facesOf(block)[0];
    gcEnt_w* body = fixtures::as<gcEnt_w>(block);
    // Destroying the body takes its faces with it, so the face tag is dead without having been
    // destroyed itself.
    body->destroy();
    EXPECT_FALSE(fixtures::alive(block));
    EXPECT_FALSE(fixtures::alive(face));
    // Wrapping a dead tag is allowed; the handle then answers 0, -1 or "Unknown Type".
    gcEnt_w* dead = fixtures::as<gcEnt_w>(face);
    EXPECT_EQ(dead->isValid(), 0);
    EXPECT_EQ(dead->identity(-1), -1);
    EXPECT_EQ(dead->identity(0), -1);
    EXPECT_EQ(dead->isType(5004), 0);
    EXPECT_EQ(dead->getName().toUtf8(), "Unknown Type");
    dead->destroy();  // nothing
    body->destroy();
    gcEnt_w* null = fixtures::as<gcEnt_w>(0);
    EXPECT_EQ(null->isNull(), 1);
    EXPECT_EQ(null->isValid(), 0);
    null->destroy();
    EXPECT_EQ(fixtures::as<gcEnt_w>(123456789)->isValid(), 0);  // never a tag
}

TEST_F(EntityTest, GenericCheckOfASoundBodyReportsNothingAndLeaksNothing) {
    int block = fixtures::block();
    gcEnt_w* body = fixtures::as<gcEnt_w>(block);
    // The 77 is a marker, which lets the test see whether the check writes to its output.
    gcEnt_w* fault = fixtures::as<gcEnt_w>(77);
    EXPECT_EQ(body->genericCheck(4095, &fault), 0);
    // The output may be null when the caller needs just the result.
    EXPECT_EQ(body->genericCheck(0x242, nullptr), 0);
    EXPECT_EQ(gc_tagOf(fault), 77);  // untouched when nothing is wrong
    // Counted right before the call, so that any kernel list left behind by the check would raise
    // the number.
    int live = edsps_live_entity_count();
    // 0xFFF is the same mask as 4095 above; clearing the bit of value 4 leaves 0xFFB.
    body->genericCheck(0xFFF & ~4, &fault);
    EXPECT_EQ(edsps_live_entity_count(), live);  // its lists are released
}
