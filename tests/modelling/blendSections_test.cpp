// Blend sections along a quarter arc: copies of the user's sections with intermediate sections
// between them and the parallel points, normals and flags; a point section's null entry; bodies
// already listed replaced; a closed sweep's gap back to the first section filled; an
// orientation failure leaving everything as it was.
#include "tests/support/loftBodies.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "brep/gcVertex.h"
#include "edsps/testSeam.h"
#include "kernel/gcMessageIds.h"
#include "modelling/gcBlendSections.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <vector>

using namespace zep::fixtures;

namespace {
constexpr double R = 50.0;

class BlendSectionsTest : public KernelSessionTest {
protected:
    // The arc wire of radius R in the x-z plane from (R, 0, 0) to (0, 0, R).
    gcBody_w* arcPath() {
        // About the normal (0, -1, 0) the quarter turn runs from +x to +z, so the path's tangent
        // is +z at its start and -x at its end.
        gcEdge_w* e = gcEdge_w::makeCirArc(mgPoint_c(0, 0, 0), mgPoint_c(R, 0, 0), mgPoint_c(0, 0, R),
                                           mgUnitVector_c(0, -1, 0));
        return e != nullptr ? e->getBody() : nullptr;
    }
    gcBody_w* startSquare() {
        // The square's normal is +z, the arc's tangent at this end, so the section stands across
        // the path.
        return gcSheet_w::makeRectangle(10, 10, mgPoint_c(R, 0, 0), mgUnitVector_c(0, 0, 1), mgUnitVector_c(1, 0, 0));
    }
    gcBody_w* endSquare() {
        // Here the normal is -x, the tangent at the arc's far end.
        return gcSheet_w::makeRectangle(6, 6, mgPoint_c(0, 0, R), mgUnitVector_c(-1, 0, 0), mgUnitVector_c(0, 1, 0));
    }
};

// The list holds bodies under the type CObject*, and this cast only undoes the one made when they
// were added. An entry can be null, for a point section.
gcBody_w* at(const suObList& list, int k) { return reinterpret_cast<gcBody_w*>(list.GetAt(k)); }

TEST_F(BlendSectionsTest, CopiesStandAtTheEndsWithIntermediateSectionsBetween) {
    // Taken before the first body is made, so that the comparison at the end counts the path, the
    // sections and what the call creates.
    const int live = edsps_live_entity_count();
    gcBody_w* path = arcPath();
    ASSERT_NE(path, nullptr);
    struct Case {
        const char* what;
        bool pointStart;
    } cases[] = {{"two squares", false}, {"a point, then a square", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gcBody_w* sections[2] = {c.pointStart ? nullptr : startSquare(), endSquare()};
        // Apart from the point section, these are corners of the squares: half of 10 gives the
        // offsets of 5, and half of 6 the offsets of 3.
        mgPoint_c points[2] = {c.pointStart ? mgPoint_c(R, 0, 0) : mgPoint_c(R + 5, 5, 0), mgPoint_c(0, 3, R + 3)};
        suObList list;
        // Nothing below destroys this body. The call has to do so when it replaces the list, or
        // the final entity count is off.
        list.AddTail(reinterpret_cast<CObject*>(squareSection(4, 100)));  // replaced by the call
        mgPoint_c* outPoints = nullptr;
        mgVector_c* normals = nullptr;
        int* flags = nullptr;
        utStatus_c status =
            gc_createBlendSections(2, sections, path, points, nullptr, 1.0, 0, &list, &outPoints, &normals, &flags);
        ASSERT_TRUE(status.isOk());
        const int n = int(list.GetCount());
        // With two user sections, more than three entries means at least two intermediate ones.
        ASSERT_GT(n, 3);
        ASSERT_NE(flags, nullptr);
        // A flag of 1 marks a user's section and 0 an intermediate one. With two sections the
        // user's stand first and last.
        for (int k = 0; k < n; ++k) EXPECT_EQ(flags[k], k == 0 || k == n - 1 ? 1 : 0) << k;
        if (c.pointStart) {
            EXPECT_EQ(at(list, 0), nullptr);
            // A point has no plane, so its normal is the zero vector, and its list entry is null
            // to match.
            EXPECT_EQ(normals[0].len(), 0.0);
        } else {
            ASSERT_NE(at(list, 0), nullptr);
            // The list receives a copy, so the caller's section and the listed one are destroyed
            // separately below.
            EXPECT_NE(at(list, 0), sections[0]);
            EXPECT_NEAR(normals[0].z(), 1.0, 1e-12);
        }
        EXPECT_NE(at(list, n - 1), sections[1]);
        EXPECT_NEAR(normals[n - 1].x(), -1.0, 1e-12);
        EXPECT_LT((outPoints[0] - points[0]).len(), 1e-12);
        EXPECT_LT((outPoints[n - 1] - points[1]).len(), 1e-12);
        for (int k = 1; k < n - 1; ++k) {
            // Each intermediate point lies in its section's plane, across the arc.
            gcBody_w* s = at(list, k);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(static_cast<int>(edgesOf(s->tag()).size()), 4) << k;
            // The absolute value accepts a face normal that points either way along the path; only
            // the direction of the line matters.
            EXPECT_NEAR(std::fabs(firstFaceNormal(s) % normals[k]), 1.0, 1e-9) << k;
        }
        for (int k = 0; k < n; ++k)
            if (at(list, k) != nullptr) at(list, k)->destroy();
        // The three output arrays belong to the caller once the call succeeds.
        delete[] outPoints;
        delete[] normals;
        delete[] flags;
        for (gcBody_w* s : sections)
            if (s != nullptr) s->destroy();
    }
    path->destroy();
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(BlendSectionsTest, AFailedOrientationLeavesTheListAndTheOutputsAlone) {
    gcBody_w* path = arcPath();
    // A wire has no face to supply a normal, so orienting the second section fails after the first
    // could be handled.
    gcBody_w* wire = body(lineWire(5.0));
    gcBody_w* sections[2] = {startSquare(), wire};
    mgPoint_c points[2] = {mgPoint_c(R + 5, 5, 0), mgPoint_c(0, 0, R)};
    suObList list;
    gcBody_w* listed = squareSection(4, 100);
    list.AddTail(reinterpret_cast<CObject*>(listed));
    int* flags = nullptr;
    utStatus_c status =
        gc_createBlendSections(2, sections, path, points, nullptr, 1.0, 0, &list, nullptr, nullptr, &flags);
    EXPECT_EQ(status.getMessageId(), gcMsgSectionNoSurface);
    EXPECT_EQ(flags, nullptr);
    ASSERT_EQ(list.GetCount(), 1);
    // The body listed beforehand must survive, so the call may not destroy the old entries until
    // orientation has succeeded.
    EXPECT_TRUE(listed->isValid());
    listed->destroy();
    for (gcBody_w* s : sections) s->destroy();
    path->destroy();
}

TEST_F(BlendSectionsTest, AClosedSweepFillsTheGapFromTheLastSectionBackToTheFirst) {
    // Three squares across the circle of radius R in the x-z plane, a third of a turn apart.
    gcEdge_w* ring = gcEdge_w::makeCircle(mgPoint_c(0, 0, 0), mgUnitVector_c(0, -1, 0), R);
    ASSERT_NE(ring, nullptr);
    const double pi = std::acos(-1.0);
    gcBody_w* sections[3];
    mgPoint_c points[3];
    for (int k = 0; k < 3; ++k) {
        // The angles are 0, 120 and 240 degrees. The normal (-sin a, 0, cos a) is the circle's
        // tangent there, so the squares stand across the path.
        const double a = 2 * pi * k / 3;
        sections[k] = gcSheet_w::makeRectangle(8, 8, mgPoint_c(R * std::cos(a), 0, R * std::sin(a)),
                                               mgUnitVector_c(-std::sin(a), 0, std::cos(a)), mgUnitVector_c(0, 1, 0));
        ASSERT_NE(sections[k], nullptr);
        // The first vertex of each square serves as its point, which keeps the point on the
        // section itself.
        points[k] = as<gcVertex_w>(verticesOf(sections[k]->tag())[0])->point();
    }
    suObList list;
    int* flags = nullptr;
    utStatus_c status =
        gc_createBlendSections(3, sections, ring->getBody(), points, nullptr, 1.0, 1, &list, nullptr, nullptr, &flags);
    ASSERT_TRUE(status.isOk());
    const int n = int(list.GetCount());
    std::vector<int> users;
    for (int k = 0; k < n; ++k)
        if (flags[k] == 1) users.push_back(k);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0], 0);
    // The second user section is not at index 1, so at least one intermediate section lies in the
    // first gap. The next check asks the same of the second gap.
    EXPECT_GT(users[1], 1);
    EXPECT_GT(users[2], users[1] + 1);
    EXPECT_GT(n, users[2] + 1);  // intermediates after the last section lead back to the first
    // No null check is needed here, since the three sections are real bodies and none is a point.
    for (int k = 0; k < n; ++k) at(list, k)->destroy();
    delete[] flags;
    for (gcBody_w* s : sections) s->destroy();
    ring->getBody()->destroy();
}

}  // namespace
