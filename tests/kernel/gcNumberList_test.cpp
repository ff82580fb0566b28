#include "tests/support/bodyFixtures.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "edsps/testSeam.h"

namespace fixtures = zep::fixtures;

using NumberListTest = fixtures::KernelSessionTest;

TEST_F(NumberListTest, IntegerLists) {
    int live = edsps_live_entity_count();
    gcIntList_c list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getAt(0), 0);
    gcIntList_c empty;
    EXPECT_EQ(list.append(&empty), 0);
    EXPECT_EQ(list.getTag(), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);

    list.add(5);
    list.add(7);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.getAt(1), 7);
    EXPECT_EQ(list.getAt(2), 0);
    EXPECT_EQ(list.getAt(-1), 0);
    gcIntList_c more;
    more.add(9);
    more.add(11);
    EXPECT_EQ(list.append(&more), 2);
    list.removeAt(0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.getAt(0), 7);
    EXPECT_EQ(list.getAt(2), 11);
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_NE(list.getTag(), 0);
    list.destroy();
    EXPECT_EQ(list.getTag(), 0);
}

TEST_F(NumberListTest, RealPointAndVectorLists) {
    gcRealList_c reals;
    double three[3] = {1.0, 2.0, 3.0};
    reals.add(3, three);
    double out[2] = {-1.0, -1.0};
    reals.getAt(1, 2, out);
    EXPECT_EQ(out[0], 2.0);
    EXPECT_EQ(out[1], 3.0);
    out[0] = out[1] = -1.0;
    reals.getAt(2, 2, out);
    EXPECT_EQ(out[0], -1.0);  // out of bounds: untouched
    reals.getAt(-1, 1, out);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(reals.getAt(2), 3.0);
    EXPECT_EQ(reals.getAt(3), 0.0);
    double repl[2] = {8.0, 9.0};
    reals.replaceAt(1, 2, repl);
    EXPECT_EQ(reals.getAt(2), 9.0);
    reals.replaceAt(2, 2, repl);
    EXPECT_EQ(reals.getAt(2), 9.0);

    gcPointList_c points;
    points.add(mgPoint_c(1, 2, 3));
    points.add(mgPoint_c(4, 5, 6));
    points.gcRealList_c::add(7.0);  // 7 reals: still 2 points
    EXPECT_EQ(points.count(), 2);
    gcRealList_c& asReals = points;
    EXPECT_EQ(asReals.count(), 2);  // virtual: counts points
    mgPoint_c p;
    points.getAt(1, &p);
    EXPECT_EQ(p.x, 4.0);
    EXPECT_EQ(p.z, 6.0);
    mgPoint_c untouched(-1, -1, -1);
    points.getAt(2, &untouched);
    EXPECT_EQ(untouched.x, -1.0);

    gcPointList_c two;
    two.add(mgPoint_c(1, 2, 3));
    two.add(mgPoint_c(4, 5, 6));
    gcRealList_c target;
    EXPECT_EQ(target.append(&two), 6);
    EXPECT_EQ(target.count(), 6);
    EXPECT_EQ(target.getAt(5), 6.0);

    gcVectorList_c vectors;
    vectors.add(mgVector_c(0, 0, 1));
    mgVector_c v;
    vectors.getAt(0, &v);
    EXPECT_EQ(v.z(), 1.0);
    EXPECT_EQ(vectors.count(), 1);
}

TEST_F(NumberListTest, KeepersReleaseUnlessToldOtherwise) {
    int kept = fixtures::block(), dropped = fixtures::block(1, 1, 1, 40);
    {
        gcEntKeeper_c a(fixtures::as<gcEnt_w>(kept));
        gcEntKeeper_c b(fixtures::as<gcEnt_w>(dropped));
        gcEntKeeper_c none;
        EXPECT_EQ(gc_tagOf(a.dontKeep()), kept);
    }
    EXPECT_TRUE(fixtures::alive(kept));
    EXPECT_FALSE(fixtures::alive(dropped));

    // Arrays come from the kernel and go back through it.
    unsigned before = gc_MemoryUsed();
    {
        int n = 0;
        PK_ENTITY_t* faces = nullptr;
        ASSERT_EQ(gc_kernelCall([&] { return PK_BODY_ask_faces(kept, &n, &faces); }), 0);
        gcArrayKeeper_c keeper(faces);
        gcEntityArray_c array;
        array.items = reinterpret_cast<gcTopEnt_w**>(gc_WidenTagArray(n, nullptr));
        EXPECT_EQ(array.items, nullptr);
        gcEntityArray_c never;
    }
    EXPECT_EQ(gc_MemoryUsed(), before);
    {
        int n = 0;
        PK_ENTITY_t* faces = nullptr;
        gc_kernelCall([&] { return PK_BODY_ask_faces(kept, &n, &faces); });
        gcEntityArray_c array;
        array.items = reinterpret_cast<gcTopEnt_w**>(gc_WidenTagArray(n, faces));
        ASSERT_NE(array.items, nullptr);
        EXPECT_EQ(gc_tagOf(array.items[5]), fixtures::facesOf(kept)[5]);
    }
    EXPECT_EQ(gc_MemoryUsed(), before);
}
