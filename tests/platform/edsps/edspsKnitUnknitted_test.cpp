// Knitting reports every edge it leaves without a partner: the edges of the result that bound
// one face only, whether or not the pattern had paired them.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <algorithm>
#include <cmath>

using namespace edspstest;
using namespace edsps;

namespace {

// A face of the 2 x 3 x 4 box centred at the origin, named by the coordinate it lies on.
struct Side {
    int coord;
    double value;
};
const Side kBottom{2, -2.0}, kTop{2, 2.0}, kLeft{0, -1.0}, kRight{0, 1.0}, kFront{1, -1.5}, kBack{1, 1.5};

int faceOn(int body, Side side) {
    for (int f : faces(body)) {
        std::vector<double> b = box(f);
        if (std::fabs(b[size_t(side.coord)] - side.value) < 1e-9 &&
            std::fabs(b[size_t(side.coord + 3)] - side.value) < 1e-9)
            return f;
    }
    ADD_FAILURE() << "no face on " << side.coord << " = " << side.value;
    return 0;
}

// One sheet per group, each a copy of those faces of a fresh box.
std::vector<int> sheetsOf(const std::vector<std::vector<Side>>& groups) {
    int solid = makeBox(0, 0, 0, 2, 3, 4);
    std::vector<int> sheets;
    for (const std::vector<Side>& group : groups) {
        std::vector<int> fs;
        for (Side s : group) fs.push_back(faceOn(solid, s));
        int n = int(fs.size()), sheet = 0, ifail = 0;
        CRSHFA(&n, fs.data(), &sheet, &ifail);
        EXPECT_EQ(ifail, 0);
        sheets.push_back(sheet);
    }
    int ifail = 0;
    DELENT(&solid, &ifail);
    return sheets;
}

// Number of faces the edge bounds.
int facesAt(int edge) {
    int n = 0;
    PK_ENTITY_t* fs = nullptr;
    EXPECT_EQ(PK_EDGE_ask_faces(edge, &n, &fs), 0);
    PK_MEMORY_free(fs);
    return n;
}

class KnitUnknittedTest : public RecordedSessionTest {};

TEST_F(KnitUnknittedTest, FreeEdgesOfTheResultAreReportedUnknitted) {
    struct Case {
        const char* what;
        std::vector<std::vector<Side>> groups;
        int kind;
        size_t unknitted;     // free edges the result keeps
        double freeEdgeZ;     // where they lie (the missing top)
    };
    const Case cases[] = {
        // A U of three faces and the two walls it lacks: an open box, its rim never paired.
        {"two sheets, open box", {{kBottom, kLeft, kRight}, {kFront, kBack}}, KNIT_RESULT_SHEET, 4, 2.0},
        {"five one-face sheets", {{kBottom}, {kLeft}, {kRight}, {kFront}, {kBack}}, KNIT_RESULT_SHEET, 4, 2.0},
        {"the closed box", {{kBottom, kLeft, kRight}, {kFront, kBack}, {kTop}}, KNIT_RESULT_SOLID, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> sheets = sheetsOf(c.groups);
        int bodies = tagList(sheets);
        int first = 0, second = 0, npairs = 0, reverse = 0, nreverse = 0, isolated = 0, nisolated = 0, ifail = 0;
        CRKNPA(&bodies, &first, &second, &npairs, &reverse, &nreverse, &isolated, &nisolated, &ifail);
        ASSERT_EQ(ifail, 0);
        for (int b : listItems(reverse)) NEGENT(&b, &ifail);

        int option = KNIT_SOLID_OPTION, one = 1, kind = 0, unknitted = 0, n = -1;
        KNITEN(&option, &sheets[0], &first, &second, &one, &kind, &unknitted, &n, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(kind, c.kind);
        std::vector<int> loose = listItems(unknitted);
        EXPECT_EQ(size_t(n), c.unknitted);
        ASSERT_EQ(loose.size(), c.unknitted);
        std::vector<int> bodyEdges = edges(sheets[0]);
        for (int e : loose) {
            EXPECT_NE(std::find(bodyEdges.begin(), bodyEdges.end(), e), bodyEdges.end());
            EXPECT_EQ(facesAt(e), 1);
            std::vector<double> b = box(e);
            EXPECT_NEAR(b[2], c.freeEdgeZ, 1e-9);
            EXPECT_NEAR(b[5], c.freeEdgeZ, 1e-9);
            EXPECT_EQ(std::count(loose.begin(), loose.end(), e), 1);
        }
        // The reported edges are every edge of the result with one face, in kernel order.
        std::vector<int> oneFaced;
        for (int e : bodyEdges)
            if (facesAt(e) == 1) oneFaced.push_back(e);
        EXPECT_EQ(loose, oneFaced);
    }
}

TEST_F(KnitUnknittedTest, AnUnknittedSlotOfTheWrongTypeFailsBeforeAnythingChanges) {
    std::vector<int> sheets = sheetsOf({{kBottom, kLeft, kRight}, {kFront, kBack}});
    int bodies = tagList(sheets);
    int first = 0, second = 0, npairs = 0, reverse = 0, nreverse = 0, isolated = 0, nisolated = 0, ifail = 0;
    CRKNPA(&bodies, &first, &second, &npairs, &reverse, &nreverse, &isolated, &nisolated, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<int> before = faces(sheets[0]);
    int option = KNIT_SOLID_OPTION, one = 1, kind = 0, unknitted = intList({7}), n = -1;
    KNITEN(&option, &sheets[0], &first, &second, &one, &kind, &unknitted, &n, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    EXPECT_TRUE(alive(sheets[1]));
    EXPECT_EQ(faces(sheets[0]), before);
    EXPECT_EQ(n, -1);
}

}  // namespace
