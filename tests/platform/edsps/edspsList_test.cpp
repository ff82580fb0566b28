// Kernel lists: positions, bounds, search, concatenation.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

using namespace edspstest;
using namespace edsps;

// Checks the list calls through their effects on small integer and tag lists. Positions count from
// 1, and position 0 in a put call means append. Most calls reuse the same pos, n and ifail
// variables, so a changed value carries over into the calls after it.
class ListTest : public RecordedSessionTest {};

TEST_F(ListTest, PutAppendsOverwritesAndExtends) {
    int list = intList({1, 2, 3});
    int ifail = 0, pos = 0, n = 1, v = 4;
    PTINLI(&list, &pos, &n, &v, &ifail);  // position 0 appends
    EXPECT_EQ(ifail, 0);
    // The list is now 1, 2, 3, 4, so three values from position 3 replace two items and add a
    // fifth.
    pos = 3, n = 3;
    int w[3] = {7, 8, 9};
    PTINLI(&list, &pos, &n, w, &ifail);  // overwrites 3, 4 and extends by one
    EXPECT_EQ(ifail, 0);
    int count = 0, out[5] = {};
    COLIST(&list, &count, &ifail);
    ASSERT_EQ(count, 5);
    pos = 1, n = 5;
    GTINLI(&list, &pos, &n, out, &ifail);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{1, 2, 7, 8, 9}));
    // With five items, reading two from position 5 runs past the end, while reading one there is
    // the last valid read.
    struct Case {
        int pos, n, want;
    } reads[] = {{0, 1, FAULT_BAD_INDEX}, {5, 2, FAULT_BAD_INDEX}, {6, 1, FAULT_BAD_INDEX}, {5, 1, 0}, {1, -1, FAULT_BAD_VALUE}};
    for (const Case& c : reads) {
        GTINLI(&list, &c.pos, &c.n, out, &ifail);
        EXPECT_EQ(ifail, c.want) << c.pos << "," << c.n;
    }
    pos = 7, n = 1;
    PTINLI(&list, &pos, &n, &v, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_INDEX) << "a gap is refused";
    // Position 7 is still out of range here, so the type fault takes precedence over the index
    // fault.
    double r = 1.0;
    PTRLLI(&list, &pos, &n, &r, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS) << "reals into an int list";
}

TEST_F(ListTest, TagListSearchRemoveAndConcatenate) {
    int type = LIST_TYPE_TAG, a = 0, b = 0, ifail = 0;
    CRLIST(&type, &a, &ifail);
    CRLIST(&type, &b, &ifail);
    int items[4] = {11, 12, 11, 13}, pos = 0, n = 4, found = -1, one = 1, start = 1, tag = 11;
    PTTGLI(&a, &pos, &n, items, &ifail);
    SRCHTG(&a, &start, &tag, &found, &ifail);
    EXPECT_EQ(found, 1);
    // The search includes its start position and returns a position in the whole list, hence 3 and
    // not 2.
    start = 2;
    SRCHTG(&a, &start, &tag, &found, &ifail);
    EXPECT_EQ(found, 3);
    tag = 99;
    SRCHTG(&a, &one, &tag, &found, &ifail);
    EXPECT_EQ(found, 0);
    pos = 1;
    DELIVL(&a, &pos, &one, &ifail);
    EXPECT_EQ(listItems(a), (std::vector<int>{12, 11, 13}));
    int more = 14;
    // pos is still 1, which on the empty list b is the next free place.
    PTTGLI(&b, &pos, &one, &more, &ifail);
    CCLIST(&a, &b, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(listItems(a), (std::vector<int>{12, 11, 13, 14}));
    EXPECT_FALSE(alive(b)) << "the second list is consumed";
    int ints = intList({1});
    CCLIST(&a, &ints, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    EXPECT_TRUE(alive(ints));
    DELIST(&a, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(a));
}
