// Face sets of two imprinted bodies: which sets a union, an intersection and a subtraction keep,
// the bounding edges of each body, and the faults that leave no list behind.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"
#include "edsps/testSeam.h"

#include "gtest/gtest.h"

#include <algorithm>
#include <vector>

using namespace edsps;
using namespace edspstest;

namespace {

// Block A: [-5, 5]^3; block B: [0, 10] x [-3, 3] x [-3 + lift, 3 + lift] pokes through A's face
// x = 5, both imprinted: A's face splits off the 6 x 6 square inside B, B's faces split at x = 5.
// Lifted by 2, B's top lies in A's top: the 5 x 6 piece they share is on both boundaries.
class FaceSetsTest : public RecordedSessionTest {
protected:
    void imprintBlocks(double lift) {
        a = makeBox(0, 0, 0, 10, 10, 10);
        b = makeBox(5, 0, lift, 10, 6, 6);
        for (int& list : imprint) list = 0;  // new lists, not appended to the last ones
        int n = 1, opt = IMPRINT_OPT_FACES_OF_TARGET, count = 0, ifail = 0;
        IMPRNT(&a, &b, &n, &opt, &imprint[0], &imprint[1], &imprint[2], &imprint[3], &count, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_GT(count, 0);
    }

    struct Sets {
        std::vector<int> out[6];
    };
    // IDFSEN of A with B under the operation: the six outputs (the set lists' items are lists).
    Sets identify(int operation, int* fault = nullptr) {
        Sets s;
        int lists[6] = {0, 0, 0, 0, 0, 0}, nb = 4, no = 1, data = 0, ifail = 0;
        IDFSEN(&a, &b, &nb, imprint, &no, &operation, &data, &lists[0], &lists[1], &lists[2], &lists[3],
               &lists[4], &lists[5], &ifail);
        if (fault) *fault = ifail;
        if (ifail == 0)
            for (int i = 0; i < 6; ++i) s.out[i] = listItems(lists[i]);
        return s;
    }

    // The total area of the faces of the set lists.
    static double area(const std::vector<int>& sets) {
        std::vector<int> faces;
        for (int set : sets)
            for (int f : listItems(set)) faces.push_back(f);
        if (faces.empty()) return 0.0;
        int list = tagList(faces), none = 0, per = 0, amount = 0, mass = 0, centre = 0, inertia = 0, ifail = 0;
        double acc = 0.99;
        MASSPR(&list, &none, nullptr, &acc, &per, &amount, &mass, &centre, &inertia, &ifail);
        EXPECT_EQ(ifail, 0);
        std::vector<double> value = realsOf(amount);
        return value.empty() ? 0.0 : value[0];
    }

    // The faces of the set lists, sorted.
    static std::vector<int> facesOf(const std::vector<int>& sets) {
        std::vector<int> out;
        for (int set : sets)
            for (int f : listItems(set)) out.push_back(f);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<int> sorted(std::vector<int> x, const std::vector<int>& y) {
        x.insert(x.end(), y.begin(), y.end());
        std::sort(x.begin(), x.end());
        return x;
    }

    template <class Case, size_t N>
    void checkCases(const Case (&cases)[N]) {
        // Every bounding edge of each body has faces: all of them are met.
        const std::vector<int> boundA = sorted(listItems(imprint[0]), listItems(imprint[2]));
        const std::vector<int> boundB = sorted(listItems(imprint[1]), listItems(imprint[3]));
        const std::vector<int> bInside = facesOf(identify(FACE_SET_INTERSECT).out[1]);
        ASSERT_FALSE(bInside.empty());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.operation);
            Sets s = identify(c.operation);
            EXPECT_NEAR(area(s.out[0]), c.kept1, 1e-6);
            EXPECT_NEAR(area(s.out[1]), c.kept2, 1e-6);
            EXPECT_NEAR(area(s.out[4]), c.dropped1, 1e-6);
            EXPECT_NEAR(area(s.out[5]), c.dropped2, 1e-6);
            EXPECT_EQ(sorted(s.out[2], {}), boundA);
            EXPECT_EQ(sorted(s.out[3], {}), boundB);
            // Every face is in one set: kept or not.
            EXPECT_EQ(sorted(facesOf(s.out[0]), facesOf(s.out[4])), sorted(faces(a), {}));
            EXPECT_EQ(sorted(facesOf(s.out[1]), facesOf(s.out[5])), sorted(faces(b), {}));
            // A subtraction keeps of B what the intersection keeps: its part inside A.
            if (c.operation == FACE_SET_SUBTRACT) EXPECT_EQ(facesOf(s.out[1]), bInside);
        }
    }

    int a = 0, b = 0;
    int imprint[4] = {0, 0, 0, 0};
};

TEST_F(FaceSetsTest, EachOperationKeepsItsSides) {
    // Areas of A outside B, A's square inside B, B inside A, B outside A, the shared piece.
    struct Areas {
        double lift, outA, inA, inB, outB, shared;
    };
    struct Case {
        int operation;
        double kept1, kept2, dropped1, dropped2;
    };
    for (const Areas& g : {Areas{0, 564, 36, 156, 156, 0}, Areas{2, 534, 36, 126, 156, 30}}) {
        SCOPED_TRACE(g.lift);
        imprintBlocks(g.lift);
        // Unite and intersect keep A's shared piece (same outward normal as B's), subtract drops
        // it; B's copy of it always goes.
        const Case cases[] = {
            {FACE_SET_UNITE, g.outA + g.shared, g.outB, g.inA, g.inB + g.shared},
            {FACE_SET_INTERSECT, g.inA + g.shared, g.inB, g.outA, g.outB + g.shared},
            {FACE_SET_SUBTRACT, g.outA, g.inB, g.inA + g.shared, g.outB + g.shared},
        };
        checkCases(cases);
    }
}

TEST_F(FaceSetsTest, RefusalsLeaveNoListBehind) {
    imprintBlocks(0);
    const int live = edsps_live_entity_count();
    int fault = 0;
    identify(FACE_SET_SEED, &fault);  // the seed option is for one body
    EXPECT_EQ(fault, FAULT_BAD_VALUE);
    int lists[6] = {0, 0, 0, 0, 0, 0}, nb = 4, no = 1, op = FACE_SET_UNITE, data = 0, ifail = 0;
    IDFSEN(&a, &a, &nb, imprint, &no, &op, &data, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4],
           &lists[5], &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    int dead = makeBox(50, 0, 0, 1, 1, 1);
    int deleteFault = 0;
    DELENT(&dead, &deleteFault);
    IDFSEN(&a, &dead, &nb, imprint, &no, &op, &data, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4],
           &lists[5], &ifail);
    EXPECT_EQ(ifail, FAULT_NOT_AN_ENTITY);
    EXPECT_EQ(edsps_live_entity_count(), live);

    // Unasked outputs: their set lists are not left in the session.
    int kept1 = 0, kept2 = 0;
    IDFSEN(&a, &b, &nb, imprint, &no, &op, &data, &kept1, &kept2, nullptr, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    const int made = int(listItems(kept1).size() + listItems(kept2).size()) + 2;
    EXPECT_EQ(edsps_live_entity_count(), live + made);
}

TEST_F(FaceSetsTest, BoundingEdgesPairUpAsTheImprintPairedThem) {
    // Lifted by 2, B's top lies in A's top: pieces of the intersection along edges either body
    // already had as well as new ones.
    imprintBlocks(2);
    Sets s = identify(FACE_SET_UNITE);
    ASSERT_EQ(s.out[2].size(), s.out[3].size());
    ASSERT_FALSE(s.out[2].empty());
    for (size_t i = 0; i < s.out[2].size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<double> mine = box(s.out[2][i]), theirs = box(s.out[3][i]);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(mine[size_t(k)], theirs[size_t(k)], 1e-7);
    }
}

} // namespace
