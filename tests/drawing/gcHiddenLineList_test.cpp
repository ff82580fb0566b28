// Hidden-line lists: every lookup of an edge or face finds no stored lines in this system, so
// the list stays empty and no index reaches a line; a line record answers its visibility.
#include "drawing/gcHiddenLineList.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "mathgeom/mgPoint.h"
#include "tests/support/bodyFixtures.h"
#include <gtest/gtest.h>

using namespace zep::fixtures;

// The host's view; this test is the host.
class uiModelView_c {};

namespace {

class HiddenLineListTest : public KernelSessionTest {};

TEST_F(HiddenLineListTest, LookupsFindNothingAndNoIndexReachesALine) {
    const int body = block();
    ASSERT_NE(body, 0);
    gcEdge_w* edge = as<gcEdge_w>(edgesOf(body).at(0));
    gcFace_w* face = as<gcFace_w>(facesOf(body).at(0));
    uiModelView_c host;
    uiModelView_c* view = &host;

    EXPECT_EQ(gc_lookupHiddenLines(edge), nullptr);
    EXPECT_EQ(gc_lookupSilhouetteLines(face), nullptr);
    EXPECT_EQ(gc_lookupXhatchLines(face), nullptr);

    gcHiddenLineList_w list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list[0], nullptr);
    list.findHidden(edge, view);
    list.findSilhouette(face, view);
    list.findXHatch(face, nullptr);
    EXPECT_EQ(list.count(), 0);
    for (int i : {-1, 0, 1}) EXPECT_EQ(list[i], nullptr) << i;
}

TEST(HiddenLine, VisibleOnlyInStateOne) {
    mgPoint_c a(1, 2, 3), b(4, 5, 6);
    for (int state : {0, 1, 2, -1}) {
        const gcHiddenLine_w line(state, &a, &b);
        EXPECT_EQ(line.visible(), state == 1 ? 1 : 0) << state;
        EXPECT_EQ(line.point1(), &a);
        EXPECT_EQ(line.point2(), &b);
    }
}

} // namespace
