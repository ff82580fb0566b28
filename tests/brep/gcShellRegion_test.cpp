// Shells and regions of real bodies, and their neutral answers to bad tags.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcRegion.h"
#include "brep/gcShell.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include <algorithm>

using namespace zep::fixtures;

namespace {
// Builds solids, sheets, wires and a minimum body, walks their shells or regions, and checks sign,
// closure, material, faces and edges. Two helpers turn the entity array a body fills into a vector
// of typed pointers for the tests to loop over. Tests on solids also count the shells or regions
// that hold material, so a body offering none fails instead of passing unchecked. The last test
// puts tags that are no shell or region through the same members.
class ShellRegionTest : public KernelSessionTest {};

// The count returned by getShells bounds the copy, so a count of 0 gives an empty vector. Only
// pointers are copied, and the callers use them after holder has gone.
std::vector<gcShell_w*> shellsOf(gcBody_w* body) {
    gcEntityArray_c holder;
    int n = body->getShells(&holder);
    std::vector<gcShell_w*> out;
    for (int i = 0; i < n; ++i) out.push_back(reinterpret_cast<gcShell_w*>(holder.items[i]));
    return out;
}

std::vector<gcRegion_w*> regionsOf(gcBody_w* body) {
    gcEntityArray_c holder;
    int n = body->getRegions(&holder);
    std::vector<gcRegion_w*> out;
    for (int i = 0; i < n; ++i) out.push_back(reinterpret_cast<gcRegion_w*>(holder.items[i]));
    return out;
}
} // namespace

TEST_F(ShellRegionTest, BlockShellEnclosesMaterialAndHoldsItsFacesAndEdges) {
    gcBody_w* body = as<gcBody_w>(block());
    std::vector<gcShell_w*> shells = shellsOf(body);
    ASSERT_FALSE(shells.empty());
    int outer = 0;
    for (gcShell_w* shell : shells) {
        EXPECT_EQ(shell->identity(), gcTopEnt_w::shellType());
        EXPECT_EQ(shell->getBody(), body);
        EXPECT_EQ(shell->isClosed(), 1);
        int sign = shell->getSign();
        // Either orientation is allowed for a shell of the solid, but only sign 1 goes with
        // enclosed material; a shell of sign -1 is left out of the counts below.
        EXPECT_TRUE(sign == 1 || sign == -1) << sign;
        EXPECT_EQ(shell->enclosesMaterial(), sign == 1 ? 1 : 0);
        if (sign != 1) continue;
        ++outer;
        gcEntityArray_c faces;
        EXPECT_EQ(shell->getOrientedFaces(&faces), 6);
        gcEntityList_c edges;
        // Six faces of four edges each, every edge shared by two faces, make 6 * 4 / 2 = 12.
        EXPECT_EQ(shell->getEdges(edges), 12);
        EXPECT_EQ(edges.count(), 12);
        std::vector<int> bodyEdges = edgesOf(body->tag());
        for (int i = 0; i < edges.count(); ++i)
            EXPECT_NE(std::find(bodyEdges.begin(), bodyEdges.end(), edges.getAt(i)->tag()), bodyEdges.end());
    }
    EXPECT_EQ(outer, 1);
}

TEST_F(ShellRegionTest, HoleDoesNotAddAShellAndTheFacesCountSeven) {
    gcBody_w* body = as<gcBody_w>(blockWithHole());
    int outer = 0;
    for (gcShell_w* shell : shellsOf(body)) {
        if (!shell->enclosesMaterial()) continue;
        ++outer;
        gcEntityArray_c faces;
        // The hole adds one wall face to the block's six and two rim edges to its twelve, hence 7
        // and 14.
        EXPECT_EQ(shell->getOrientedFaces(&faces), 7);
        gcEntityList_c edges;
        EXPECT_EQ(shell->getEdges(edges), 14);
    }
    EXPECT_EQ(outer, 1);
}

TEST_F(ShellRegionTest, SheetShellIsOpen) {
    for (int tag : {planarSheet(), lBracketSheet()}) {
        gcBody_w* sheet = as<gcBody_w>(tag);
        std::vector<gcShell_w*> shells = shellsOf(sheet);
        ASSERT_FALSE(shells.empty());
        for (gcShell_w* shell : shells) {
            EXPECT_EQ(shell->getSign(), 0);
            EXPECT_EQ(shell->isClosed(), 0);
            EXPECT_EQ(shell->enclosesMaterial(), 0);
        }
    }
}

TEST_F(ShellRegionTest, SolidHasOneSolidRegionBesideItsVoid) {
    gcBody_w* body = as<gcBody_w>(cylinder());
    std::vector<gcRegion_w*> regions = regionsOf(body);
    ASSERT_GE(regions.size(), 2u);
    int solid = 0;
    for (gcRegion_w* r : regions) {
        EXPECT_EQ(r->getBody(), body);
        // The answers are summed, so the void has to add 0 for the total to be 1.
        solid += r->isSolid();
    }
    EXPECT_EQ(solid, 1);
}

TEST_F(ShellRegionTest, BadTagsGiveNeutralAnswers) {
    int body = block();
    int face = facesOf(body).at(0);
    int dead = block();
    deleteEntity(dead);
    // Null, deleted, and live but of the wrong class. The sign -2 lies outside the 1, -1 and 0
    // that real shells give above, while isClosed answers 1 here too, so closure alone does not
    // prove a shell.
    for (int tag : {0, dead, face, body}) {
        gcShell_w* shell = as<gcShell_w>(tag);
        EXPECT_EQ(shell->getSign(), -2) << tag;
        EXPECT_EQ(shell->isClosed(), 1) << tag;
        EXPECT_EQ(shell->enclosesMaterial(), 0) << tag;
        EXPECT_EQ(shell->getBody(), nullptr) << tag;
        gcEntityArray_c faces;
        EXPECT_EQ(shell->getOrientedFaces(&faces), 0) << tag;
        gcEntityList_c edges;
        EXPECT_EQ(shell->getEdges(edges), 0) << tag;
        gcRegion_w* region = as<gcRegion_w>(tag);
        EXPECT_EQ(region->getBody(), nullptr) << tag;
        EXPECT_EQ(region->isSolid(), 0) << tag;
    }
    // A wire or minimum body has no region that is solid.
    for (int tag : {lineWire(), minimumBody()}) {
        ASSERT_NE(tag, 0);
        for (gcRegion_w* r : regionsOf(as<gcBody_w>(tag))) EXPECT_EQ(r->isSolid(), 0);
    }
}
