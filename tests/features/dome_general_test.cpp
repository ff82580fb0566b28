// Domes over faces that take no single dome surface (a triangle, a pentagon, a rectangle with
// one rounded corner): the dome body rises from every edge to the apex, carries the identities
// of the walls it rises from, and closes onto the target as a bump or a dimple whose volume is
// the dome's. Bad input gives its status with nothing left behind and the target as it was.
#include "tests/support/bodyFixtures.h"
#include "features/gcDome.h"
#include "features/gcDomeGeneral.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "brep/gcSheet.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcCurve.h"
#include "geometry/gcLine.h"
#include "geometry/gcSurface.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcSweep.h"
#include "zepmfcu/utStatus.h"
#include "edsps/testSeam.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

using namespace zep::fixtures;

constexpr double kPi = 3.14159265358979323846;
constexpr double kOnTolerance = 1e-6;

// The outlines the tests dome: each the top face of a solid 6 high standing on z = 0.
enum class Outline { triangle, pentagon, roundedRectangle };

struct Target {
    int body = 0;
    gcFace_w* top = nullptr;
    double topArea = 0.0;
};

class DomeGeneralTest : public KernelSessionTest {
protected:
    static constexpr double kHeight = 6.0;
    static constexpr double kCornerRadius = 3.0;

    // A prism over the polygon of (x, y) corners, counter-clockwise.
    static int prism(const std::vector<std::pair<double, double>>& corners) {
        std::vector<double> pts;
        for (const auto& c : corners) pts.insert(pts.end(), {c.first, c.second, 0.0});
        int ok = 0;
        gcBody_w* profile = gcBody_w::createPlanarTrimSurface(long(corners.size()), pts.data(), nullptr, &ok);
        if (!ok || profile == nullptr) return 0;
        mgVector_c up(0, 0, kHeight);
        gcBody_w* solid = gc_GenericSweep(profile, &up, nullptr, nullptr, nullptr);
        profile->destroy();
        return solid != nullptr ? solid->tag() : 0;
    }

    static Target make(Outline outline) {
        Target t;
        if (outline == Outline::triangle) {
            t.body = prism({{0, 0}, {12, 0}, {0, 9}});
            t.topArea = 54.0;
        } else if (outline == Outline::pentagon) {
            std::vector<std::pair<double, double>> corners;
            for (int i = 0; i < 5; ++i)
                corners.emplace_back(10 * std::cos(2 * kPi * i / 5), 10 * std::sin(2 * kPi * i / 5));
            t.body = prism(corners);
            t.topArea = 2.5 * 100 * std::sin(2 * kPi / 5);
        } else {
            // 20 x 10, the corner at (10, 5) rounded: four lines and a tangent arc, three corners.
            t.body = block(20.0, 10.0, kHeight, 0.0, 0.0, kHeight / 2);
            if (filletEdge(t.body, edgeAlongZAt(t.body, 10.0, 5.0), kCornerRadius) < 1) t.body = 0;
            t.topArea = 200.0 - (1.0 - kPi / 4) * kCornerRadius * kCornerRadius;
        }
        const int top = t.body != 0 ? flatFaceAt(t.body, 2, kHeight) : 0;
        t.top = top != 0 ? as<gcFace_w>(top) : nullptr;
        return t;
    }

    // The face's fins: edges and the walls across them.
    static void finsOf(gcFace_w* face, std::vector<gcEdge_w*>* edges, std::vector<gcFace_w*>* walls) {
        int n = 0;
        gcEdge_w** e = nullptr;
        gcFace_w** p = nullptr;
        int* d = nullptr;
        ASSERT_TRUE(face->getEdgesWithDirPartner(&n, &e, &p, &d));
        edges->assign(e, e + n);
        walls->assign(p, p + n);
        delete[] e;
        delete[] p;
        delete[] d;
    }

    // Wall i gets the face identity stamped 100 + i; the top's edges carry identities of their
    // own (900 + i), as a host's sketch edges do.
    static void stampWallsAndEdges(gcFace_w* top) {
        std::vector<gcEdge_w*> edges;
        std::vector<gcFace_w*> walls;
        finsOf(top, &edges, &walls);
        for (size_t i = 0; i < walls.size(); ++i) {
            ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(walls[i], nullptr, 100 + i), nullptr);
            edges[i]->assignId(900 + i);
        }
    }

    // Every edge identity on the edge, oldest first.
    static std::vector<int> edgeIdsOf(gcEdge_w* edge) {
        std::vector<int> out;
        gcAttrib_w** attribs = nullptr;
        const int n = gcAttrib_w::getAllFromEntity(edge, gcFaceIdAttrib_w::edgeId_ad, &attribs);
        for (int i = 0; i < n; ++i) {
            int* values = nullptr;
            const int count = static_cast<gcPointerAttrib_w*>(attribs[i])->getIntValues(&values);
            out.push_back(count > 0 && values != nullptr ? values[0] : 0);
            gc_MemoryFree(values);
        }
        gcAttrib_w::freeAttribList(attribs);
        return out;
    }

    // A one-face sheet on the triangle (0, 0), (12, 0), (0, 9) in the plane z = 0.
    static int triangleSheet() {
        double pts[] = {0, 0, 0, 12, 0, 0, 0, 9, 0};
        int ok = 0;
        gcBody_w* sheet = gcBody_w::createPlanarTrimSurface(3, pts, nullptr, &ok);
        return ok && sheet != nullptr ? sheet->tag() : 0;
    }

    static std::vector<unsigned long> stampsOf(gcFace_w* face) {
        std::vector<unsigned long> out;
        gcFaceIdAttrib_w** attribs = nullptr;
        const int n = gcFaceIdAttrib_w::getAllFromEntity(face, &attribs);
        for (int i = 0; i < n; ++i) out.push_back(attribs[i]->getTimeStamp());
        gcAttrib_w::freeAttribList(reinterpret_cast<gcAttrib_w**>(attribs));
        return out;
    }

    static double distance(gcTopEnt_w* ent, const mgPoint_c& p) {
        mgPoint_c nearest;
        double d = 1e9;
        if (!ent->closestPointOn(p, &nearest, nullptr, &d, nullptr)) return 1e9;
        return std::fabs(d);
    }

    static std::vector<gcFace_w*> facesOfBody(gcBody_w* b) {
        std::vector<gcFace_w*> out;
        for (gcFace_w* f = b->getFirstFace(); f != nullptr; f = f->getNextInBody()) out.push_back(f);
        return out;
    }

    static utStatus_c dome(gcFace_w* face, double height, int reversed, int loft, int noIdentityCopy,
                           gcBody_w** domeBody, mgPoint_c* apex = nullptr) {
        gcDomeFaceType_e kind = gcDomeUnclassified;
        mgPoint_c base, top;
        utStatus_c status = velDomeFace(face, &kind, height, reversed, 0, &base, apex ? apex : &top, loft,
                                        noIdentityCopy, domeBody);
        EXPECT_EQ(kind, gcDomeGeneralFace);
        return status;
    }
};

// Both makers over all three outlines: one face per edge, every face through the apex and along
// the edge it rises from, carrying that edge's wall's identity (none with the no-copy flag); the
// target and its edges' own identities untouched.
TEST_F(DomeGeneralTest, DomeBodyRisesFromEveryEdgeToTheApex) {
    for (Outline outline : {Outline::triangle, Outline::pentagon, Outline::roundedRectangle})
        for (int loft : {0, 1})
            for (int noCopy : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "outline " << int(outline) << " loft " << loft << " noCopy "
                                                << noCopy);
                Target t = make(outline);
                ASSERT_NE(t.top, nullptr);
                stampWallsAndEdges(t.top);
                std::vector<gcEdge_w*> edges;
                std::vector<gcFace_w*> walls;
                finsOf(t.top, &edges, &walls);
                const double volumeBefore = volumeOf(t.body);
                const int facesBefore = int(facesOf(t.body).size());

                gcBody_w* domeBody = nullptr;
                mgPoint_c apex;
                utStatus_c status = dome(t.top, 5.0, 0, loft, noCopy, &domeBody, &apex);
                if (loft && outline == Outline::roundedRectangle) {
                    // The loft joins the sheets across the arc's smooth ends: fewer faces than edges.
                    EXPECT_EQ(status.getMessageId(), gcMsgDomeFailed);
                    EXPECT_EQ(domeBody, nullptr);
                    continue;
                }
                ASSERT_TRUE(status.isOk()) << status.getMessageId();
                ASSERT_NE(domeBody, nullptr);
                EXPECT_TRUE(domeBody->isSheet());
                EXPECT_NEAR(apex.z, kHeight + 5.0, 1e-9);

                const std::vector<gcFace_w*> domeFaces = facesOfBody(domeBody);
                ASSERT_EQ(domeFaces.size(), edges.size());
                for (gcFace_w* f : domeFaces) EXPECT_LT(distance(f, apex), kOnTolerance);
                for (size_t i = 0; i < edges.size(); ++i) {
                    mgPoint_c mid;
                    edges[i]->getMidData(&mid, nullptr, nullptr);
                    int holding = 0;
                    for (gcFace_w* f : domeFaces) {
                        if (distance(f, mid) > kOnTolerance) continue;
                        ++holding;
                        EXPECT_EQ(stampsOf(f), noCopy ? std::vector<unsigned long>{}
                                                      : std::vector<unsigned long>{100 + i}) << "edge " << i;
                        EXPECT_EQ(f->getId(), 0u);  // the temporary index is gone
                    }
                    EXPECT_EQ(holding, 1) << "edge " << i;
                    // The host's edge keeps exactly its own identity.
                    EXPECT_EQ(edgeIdsOf(edges[i]), std::vector<int>{int(900 + i)});
                }
                EXPECT_NEAR(volumeOf(t.body), volumeBefore, 1e-9);
                EXPECT_EQ(int(facesOf(t.body).size()), facesBefore);
                domeBody->destroy();
                body(t.body)->destroy();
            }
}

// A dome body holds references of its own to the walls' surface-identity objects it copied:
// deleting it, or a sewing that fails, never frees an object the target still uses.
TEST_F(DomeGeneralTest, DomeBodyHoldsReferencesOfTheIdentitiesItCopies) {
    Target t = make(Outline::triangle);
    ASSERT_NE(t.top, nullptr);
    std::vector<gcEdge_w*> edges;
    std::vector<gcFace_w*> walls;
    finsOf(t.top, &edges, &walls);
    int deleted = 0;
    for (size_t i = 0; i < walls.size(); ++i)
        ASSERT_NE(gcFaceIdAttrib_w::makeFaceIdAttribute(walls[i], new CountedSurfaceId(&deleted), 100 + i), nullptr);
    gc_addFaceIdRefs(body(t.body));  // the target's own references
    for (int loft : {0, 1}) {
        gcBody_w* domeBody = nullptr;
        ASSERT_TRUE(dome(t.top, 4.0, 0, loft, 0, &domeBody).isOk());
        domeBody->destroy();
        EXPECT_EQ(deleted, 0) << loft;
    }
    gcBody_w* domeBody = nullptr;
    edsps_seam_arm("KNITEN", edsps::FAULT_BAD_BOOLEAN_ARGS);
    EXPECT_EQ(dome(t.top, 4.0, 0, 0, 0, &domeBody).getMessageId(), gcMsgDomeCheckFailed);
    edsps_seam_clear();
    EXPECT_EQ(deleted, 0);
    body(t.body)->destroy();
    EXPECT_EQ(deleted, int(walls.size()));
}

// The patch over every edge leaves the plane vertically and meets the apex, so over a face that
// is star-shaped from its centroid the dome encloses (11/15) A h: the bump adds it, the dimple
// takes it away, and the body checks clean. The loft's dome lies between the pyramid (A h / 3)
// and the prism (A h).
TEST_F(DomeGeneralTest, ReplaceShellAddsOrRemovesTheDomeVolume) {
    const double h = 4.0;
    for (Outline outline : {Outline::triangle, Outline::pentagon, Outline::roundedRectangle})
        for (int loft : {0, 1})
            for (int subtract : {0, 1}) {
                if (loft && outline == Outline::roundedRectangle) continue;
                SCOPED_TRACE(testing::Message() << "outline " << int(outline) << " loft " << loft << " subtract "
                                                << subtract);
                Target t = make(outline);
                ASSERT_NE(t.top, nullptr);
                const double before = volumeOf(t.body);
                gcBody_w* domeBody = nullptr;
                ASSERT_TRUE(dome(t.top, h, subtract, loft, 0, &domeBody).isOk());
                const int mark = tagMark();
                gcBody_w* result = nullptr;
                utStatus_c status = velDomeReplaceShell(t.top, domeBody, subtract, &result);
                ASSERT_TRUE(status.isOk()) << status.getMessageId();
                EXPECT_EQ(result, body(t.body));
                EXPECT_FALSE(domeBody->isValid());
                EXPECT_TRUE(liveBodiesSince(mark, t.body).empty());
                EXPECT_EQ(result->check(), 0);
                const double change = (volumeOf(t.body) - before) * (subtract ? -1.0 : 1.0);
                if (!loft) {
                    EXPECT_NEAR(change, 11.0 / 15.0 * t.topArea * h, 1e-4 * t.topArea * h);
                } else {
                    EXPECT_GT(change, t.topArea * h / 3.0);
                    EXPECT_LT(change, t.topArea * h);
                }
                body(t.body)->destroy();
            }
}

// The scaled net: rows are the curve, its copy scaled about the first centre and moved to the
// second, and a collapsed row; a rational curve's weights carry into every row.
TEST_F(DomeGeneralTest, ScaledNetRowsFollowTheCurve) {
    // A rational quadratic quarter circle of radius 2 about the origin.
    const double w = std::sqrt(0.5);
    double data[] = {2, 0, 0, 1, 2, 2, 0, w, 0, 2, 0, 1};
    double knots[] = {0, 0, 0, 1, 1, 1};
    gcBcurve_w* arc = gcBcurve_w::make(4, 3, 3, 0, knots, data);
    ASSERT_NE(arc, nullptr);
    mgPoint_c centres[3] = {mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 3), mgPoint_c(1, 1, 5)};
    double scales[3] = {1.0, 0.5, 0.0};
    double vKnots[6] = {0, 0, 0, 1, 1, 1};
    double rowWeights[3] = {1.0, 1.0, 1.0};
    gcBsurface_w* s = gcBsurface_w::createScaledCntrlPtsSurf(arc, centres, scales, 4, 3, 3, vKnots, rowWeights, 0);
    ASSERT_NE(s, nullptr);
    for (double u : {0.0, 0.3, 0.7, 1.0}) {
        mgPoint_c onArc, row0, row2;
        arc->getParamPnt(u, &onArc, nullptr, nullptr, nullptr);
        ASSERT_TRUE(s->evaluatePoint(u, 0.0, &row0));
        ASSERT_TRUE(s->evaluatePoint(u, 1.0, &row2));
        EXPECT_LT((row0 - onArc).len(), 1e-9) << u;
        EXPECT_LT((row2 - centres[2]).len(), 1e-9) << u;
        // Every v line starts along row 1 - row 0, the scaled and moved circle of radius 1.
        mgPoint_c a;
        ASSERT_TRUE(s->evaluatePoint(u, 0.5, &a));
        const mgPoint_c lifted = centres[1] + 0.5 * (onArc - centres[0]);
        const mgPoint_c expected(0.25 * onArc.x + 0.5 * lifted.x + 0.25 * centres[2].x,
                                 0.25 * onArc.y + 0.5 * lifted.y + 0.25 * centres[2].y,
                                 0.25 * onArc.z + 0.5 * lifted.z + 0.25 * centres[2].z);
        EXPECT_LT((a - expected).len(), 1e-9) << u;
    }
    s->destroy();
    arc->destroy();
    // A curve that is no B-curve gives no surface.
    gcCurve_w* line = gcLine_w::make(mgPoint_c(0, 0, 0), mgUnitVector_c(1, 0, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(gcBsurface_w::createScaledCntrlPtsSurf(reinterpret_cast<gcBcurve_w*>(line), centres, scales, 4, 3, 3,
                                                     vKnots, rowWeights, 0),
              nullptr);
    line->destroy();
}

// Unreadable neighbours (a face of a sheet has none) give 11925; a dome that cannot be closed
// over the face 11927; a dimple that would cut the target in two 11929. Nothing is left behind
// and the target is as it was.
TEST_F(DomeGeneralTest, BadInputLeavesNothingAndTheTargetAsItWas) {
    {
        SCOPED_TRACE("a sheet's face has no neighbours");
        const int sheet = triangleSheet();
        ASSERT_NE(sheet, 0);
        gcFace_w* face = as<gcFace_w>(facesOf(sheet).front());
        mgPoint_c base(4, 3, 0), apex(4, 3, 5);
        const int mark = tagMark();
        for (int loft : {0, 1}) {
            gcBody_w* domeBody = nullptr;
            utStatus_c status = loft ? velDomeLoftToApex(face, &base, &apex, 1, 0, &domeBody)
                                     : velDomePatchesToApex(face, &base, &apex, 0, &domeBody);
            EXPECT_EQ(status.getMessageId(), gcMsgDomeFailed);
            EXPECT_EQ(domeBody, nullptr);
        }
        EXPECT_TRUE(liveBodiesSince(mark).empty());
    }
    {
        SCOPED_TRACE("a dome over another face does not close");
        Target t = make(Outline::triangle), other = make(Outline::pentagon);
        gcBody_w* domeBody = nullptr;
        ASSERT_TRUE(dome(other.top, 4.0, 0, 0, 0, &domeBody).isOk());
        const double before = volumeOf(t.body);
        const int mark = tagMark();
        gcBody_w* result = nullptr;
        EXPECT_EQ(velDomeReplaceShell(t.top, domeBody, 0, &result).getMessageId(), gcMsgDomeReplaceFailed);
        EXPECT_EQ(result, nullptr);
        EXPECT_FALSE(domeBody->isValid());
        EXPECT_TRUE(liveBodiesSince(mark, t.body).empty());
        EXPECT_NEAR(volumeOf(t.body), before, 1e-9);
    }
    {
        SCOPED_TRACE("a dimple that cuts a post off the plate");
        // A triangular plate 1 thick (z 5 .. 6) standing on a post under its centroid: a dimple
        // 4 deep cuts through the plate round the post and leaves the post's foot apart.
        Target t = make(Outline::triangle);
        const int cut = boxFromTo(-1, -1, -1, 13, 10, 5);
        ASSERT_TRUE(subtract(t.body, cut));
        ASSERT_TRUE(unite(t.body, boxFromTo(3.5, 2.5, 0, 4.5, 3.5, 5.0)));
        t.top = as<gcFace_w>(flatFaceAt(t.body, 2, kHeight));
        const double before = volumeOf(t.body);
        const int facesBefore = int(facesOf(t.body).size());
        gcBody_w* domeBody = nullptr;
        ASSERT_TRUE(dome(t.top, 4.0, 1, 0, 0, &domeBody).isOk());
        const int mark = tagMark();
        gcBody_w* result = nullptr;
        EXPECT_EQ(velDomeReplaceShell(t.top, domeBody, 1, &result).getMessageId(), gcMsgDomeCheckFailed);
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(liveBodiesSince(mark, t.body).empty());
        EXPECT_NEAR(volumeOf(t.body), before, 1e-9);
        EXPECT_EQ(int(facesOf(t.body).size()), facesBefore);
        EXPECT_EQ(body(t.body)->check(), 0);
    }
}

// Kernel refusals on the way: a patch, its sheet, the sewing, the loft (both its tries), the
// closing knit and the boolean each give their status; the target is as it was, and once it is
// deleted nothing made on the way is left (an edge's curve tags belong to its body).
TEST_F(DomeGeneralTest, KernelRefusalsGiveTheirStatusAndLeaveNothing) {
    {
        // Lazily made tags (attribute definitions, the kernel's lists) come into being here.
        Target warm = make(Outline::triangle);
        gcBody_w* domeBody = nullptr;
        ASSERT_TRUE(dome(warm.top, 4.0, 0, 1, 0, &domeBody).isOk());
        domeBody->destroy();
        ASSERT_TRUE(dome(warm.top, 4.0, 0, 0, 0, &domeBody).isOk());
        gcBody_w* result = nullptr;
        ASSERT_TRUE(velDomeReplaceShell(warm.top, domeBody, 0, &result).isOk());
        body(warm.body)->destroy();
    }
    const struct {
        const char* routine;
        int arms;
        int loft;
        bool closing;  // the refusal comes in velDomeReplaceShell
        int expected;
    } rows[] = {
        {"CRBSPS", 1, 0, false, gcMsgDomeCheckFailed},    // a patch
        {"CRBYGE", 1, 0, false, gcMsgDomeCheckFailed},    // a patch's sheet
        {"KNITEN", 1, 0, false, gcMsgDomeCheckFailed},    // sewing the patches
        {"CRLFPS", 2, 1, false, gcMsgLoftSideFailed},     // the loft's own status
        {"KNITEN", 1, 0, true, gcMsgDomeReplaceFailed},   // closing the dome with the face's copy
        {"PK_FACE_boolean", 1, 0, true, gcMsgDomeCheckFailed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.routine);
        const int entities = edsps_live_entity_count();
        Target t = make(Outline::triangle);
        ASSERT_NE(t.top, nullptr);
        const double before = volumeOf(t.body);
        gcBody_w* domeBody = nullptr;
        if (row.closing) ASSERT_TRUE(dome(t.top, 4.0, 0, row.loft, 0, &domeBody).isOk());
        const int mark = tagMark();
        for (int k = 0; k < row.arms; ++k) edsps_seam_arm(row.routine, edsps::FAULT_BAD_BOOLEAN_ARGS);
        utStatus_c status;
        gcBody_w* result = nullptr;
        if (row.closing)
            status = velDomeReplaceShell(t.top, domeBody, 0, &result);
        else
            status = dome(t.top, 4.0, 0, row.loft, 0, &domeBody);
        EXPECT_EQ(edsps_seam_pending(), 0);
        edsps_seam_clear();
        EXPECT_EQ(status.getMessageId(), row.expected);
        EXPECT_EQ(result, nullptr);
        if (row.closing)
            EXPECT_FALSE(domeBody->isValid());
        else
            EXPECT_EQ(domeBody, nullptr);
        EXPECT_TRUE(liveBodiesSince(mark, t.body).empty());
        EXPECT_NEAR(volumeOf(t.body), before, 1e-9);
        EXPECT_EQ(body(t.body)->check(), 0);
        body(t.body)->destroy();
        EXPECT_EQ(edsps_live_entity_count(), entities);
    }
}

}  // namespace
