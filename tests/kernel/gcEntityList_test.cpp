/*
 * Checks gcEntityList_c, a host object over a kernel list, and the raw gcEntList_w it holds. The
 * kernel list comes into being with the first item, and a tag of 0 means none is held. Much of the
 * file follows ownership: which calls destroy the items, which consume a list passed in, and which
 * leave it with the caller. Live entity counts and tag checks show that no list is left over.
 */
#include "tests/support/bodyFixtures.h"
#include "kernel/gcEntityList.h"
#include "edsps/testSeam.h"

namespace fixtures = zep::fixtures;

namespace {
gcTopEnt_w* t(int tag) { return gc_wrap<gcTopEnt_w>(tag); }

// Reading back through count and getAt lets one comparison cover order, duplicates and length.
std::vector<int> items(gcEntityList_c& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(gc_tagOf(list.getAt(i)));
    return out;
}
} // namespace

using EntityListTest = fixtures::KernelSessionTest;

TEST_F(EntityListTest, AddFindAndIndexBoundsOnFaces) {
    std::vector<int> f = fixtures::facesOf(fixtures::block());
    int live = edsps_live_entity_count();
    gcEntityList_c list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getAt(0), nullptr);
    EXPECT_EQ(list.find(t(f[0])), -1);
    gcEntListPos_c pos;
    EXPECT_EQ(list.initPos(pos), 0);
    EXPECT_EQ(edsps_live_entity_count(), live);  // no kernel list yet

    list.add(t(f[0]));
    list.add(t(f[1]));
    // add allows duplicates; addUnique is the form that refuses them, returning 0 when the item is
    // already present and 1 when it was appended.
    list.add(t(f[0]));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.getAt(2), t(f[0]));
    // With the same face at 0 and 2, find gives the first index.
    EXPECT_EQ(list.find(t(f[0])), 0);
    EXPECT_EQ(list.addUnique(t(f[0])), 0);
    EXPECT_EQ(list.addUnique(t(f[2])), 1);
    EXPECT_EQ(items(list), (std::vector<int>{f[0], f[1], f[0], f[2]}));
    EXPECT_EQ(list.getAt(-1), nullptr);
    EXPECT_EQ(list.getAt(4), nullptr);
    list.setAt(9, t(f[5]));  // out of range: unchanged
    list.removeAt(-1);
    list.removeAt(4);
    EXPECT_EQ(items(list), (std::vector<int>{f[0], f[1], f[0], f[2]}));
    // The list becomes f0, f3, f0, f2; removing index 0 then shifts the rest down to f3, f0, f2.
    list.setAt(1, t(f[3]));
    list.removeAt(0);
    EXPECT_EQ(items(list), (std::vector<int>{f[3], f[0], f[2]}));
    EXPECT_EQ(list.hasEntity(t(f[2])), 1);
    EXPECT_EQ(list.hasEntity(t(f[4])), 0);

    gcEntityList_c other;
    // An empty list shares nothing, and one shared item, f2, is enough for a 1 further down.
    EXPECT_EQ(list.isIntersect(&other), 0);
    other.add(t(f[4]));
    EXPECT_EQ(list.isIntersect(&other), 0);
    other.add(t(f[2]));
    EXPECT_EQ(list.isIntersect(&other), 1);

    // The object stays usable after being emptied, as the next add shows.
    list.removeAll();
    EXPECT_EQ(list.count(), 0);
    list.add(t(f[5]));
    EXPECT_EQ(items(list), (std::vector<int>{f[5]}));
    gcTopEnt_w* arr[2] = {t(f[1]), t(f[2])};
    list.addArray(2, arr);
    list.addArray(0, nullptr);
    // The length has to be fixed before copying starts; an append that followed its own growing
    // count would not end at six items.
    list.append(&list);  // doubles
    EXPECT_EQ(items(list), (std::vector<int>{f[5], f[1], f[2], f[5], f[1], f[2]}));
}

TEST_F(EntityListTest, WalksSeeTheItemsOfTheirStart) {
    std::vector<int> f = fixtures::facesOf(fixtures::block());
    gcEntityList_c list;
    for (int i = 0; i < 3; ++i) list.add(t(f[i]));
    gcEntListPos_c pos;
    EXPECT_EQ(list.initPos(pos), 3);
    std::vector<int> seen;
    while (gcTopEnt_w* e = list.next(pos)) {
        seen.push_back(gc_tagOf(e));
        // initPos fixes the walk at three items, so f5 joins the list at index 3 while the walk
        // still ends after f2.
        if (seen.size() == 1) list.add(t(f[5]));  // not visited
    }
    EXPECT_EQ(seen, (std::vector<int>{f[0], f[1], f[2]}));
    EXPECT_EQ(list.next(pos), nullptr);
}

TEST_F(EntityListTest, DeletingFormsDestroyTheItemsTheyShould) {
    int a = fixtures::block(), b = fixtures::block(1, 1, 1, 50), c = fixtures::block(1, 1, 1, 100);
    gcEntityList_c bodies;
    for (int body : {a, b, c}) bodies.add(t(body));
    // Destroys the bodies other than b, not just their entries, and then gives up the kernel list
    // as well.
    bodies.deleteIfNotEqual(t(b));
    EXPECT_FALSE(fixtures::alive(a));
    EXPECT_TRUE(fixtures::alive(b));
    EXPECT_FALSE(fixtures::alive(c));
    EXPECT_EQ(bodies.getTag(), 0);
    EXPECT_EQ(bodies.count(), 0);

    // A list of lists: the extracted one survives the outer delete.
    int live = edsps_live_entity_count();
    gcEntList_w* inner1 = gcEntList_w::make();
    gcEntList_w* inner2 = gcEntList_w::make();
    inner1->add(t(b));
    gcEntityList_c outer;
    // Items are typed as gcTopEnt_w, so a list must be cast to be stored as an item.
    outer.add(reinterpret_cast<gcTopEnt_w*>(inner1));
    outer.add(reinterpret_cast<gcTopEnt_w*>(inner2));
    gcEntityList_c taken;
    taken.add(t(b));  // held before: released, not leaked
    // Moves inner1 out of outer into taken, which now owns it. Had it stayed in outer, the next
    // call would have destroyed it along with inner2.
    outer.extractList(0, &taken);
    EXPECT_EQ(taken.getTag(), gc_tagOf(inner1));
    EXPECT_EQ(gc_tagOf(taken.getAt(0)), b);
    outer.deleteListsInEntityList();
    EXPECT_TRUE(fixtures::alive(gc_tagOf(inner1)));
    EXPECT_FALSE(fixtures::alive(gc_tagOf(inner2)));
    EXPECT_TRUE(fixtures::alive(b));
    taken.destroy();
    EXPECT_FALSE(fixtures::alive(gc_tagOf(inner1)));
    // For the count to match, four lists must be gone: inner1, inner2, the one outer held, and the
    // one taken held at first.
    EXPECT_EQ(edsps_live_entity_count(), live);

    // extractList of a non-list item or out of range gives no list and changes nothing.
    gcEntityList_c faces;
    faces.add(t(fixtures::facesOf(b)[0]));
    gcEntityList_c none;
    // A face is no list, and index 5 lies past the single item; in both cases the face stays where
    // it was.
    faces.extractList(0, &none);
    faces.extractList(5, &none);
    EXPECT_EQ(none.getTag(), 0);
    EXPECT_EQ(faces.count(), 1);
    EXPECT_NE(faces.getAt(0), nullptr);
}

TEST_F(EntityListTest, RawListsAndOwnershipHandOver) {
    std::vector<int> f = fixtures::facesOf(fixtures::block());
    gcEntList_w* raw = gcEntList_w::make();
    raw->add(t(f[0]));
    gcTopEnt_w* two[2] = {t(f[1]), t(f[2])};
    raw->addArray(2, two);
    EXPECT_EQ(raw->count(), 3);
    EXPECT_EQ(raw->search(t(f[2])), 2);
    EXPECT_EQ(raw->search(t(f[4])), -1);
    EXPECT_EQ(raw->getAt(3), nullptr);

    gcEntityList_c copy(raw);  // raw stays the caller's
    EXPECT_EQ(items(copy), (std::vector<int>{f[0], f[1], f[2]}));
    EXPECT_TRUE(fixtures::alive(gc_tagOf(raw)));
    // Appends the three items of raw to the three already copied, then destroys raw, so the caller
    // must not use raw again.
    copy.catenate(raw);  // raw is consumed
    EXPECT_EQ(copy.count(), 6);
    EXPECT_FALSE(fixtures::alive(gc_tagOf(raw)));

    gcEntList_w* other = gcEntList_w::make();
    other->add(t(f[5]));
    int previous = copy.getTag();
    // The object adopts this very list instead of copying it, which is why the tags agree.
    copy.setInternalList(other);
    EXPECT_EQ(copy.getTag(), gc_tagOf(other));
    EXPECT_FALSE(fixtures::alive(previous));  // the list held before is not orphaned
    EXPECT_EQ(items(copy), (std::vector<int>{f[5]}));
}
