// Assemblies of real bodies: placing bodies and copies, occurrence records, taking nested
// assemblies apart, and interference of placed bodies with the volume of their overlap.
#include "tests/support/bodyFixtures.h"
#include "brep/gcAssembly.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mfc/CMapPtrToPtr.h"
#include "mfc/CPtrArray.h"
#include "zepmfcu/gcOccurenceNum.h"
#include "zepmfcu/suContainers.h"
#include "edsps/testSeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace zep::fixtures;

namespace {

// These tests build assemblies from fixture bodies, call the static gcAssembly_w functions on them
// and read the outcome back from the kernel, through instancesOf and partOf, instead of trusting
// the wrapper objects. The occurrence record map is shared by all the tests, so TearDown empties
// it before the base fixture ends. Placed holds the parallel body and transform arrays that the
// interference tests pass in, and freePairs releases the arrays that come back. Where leftovers
// matter, a test takes a tag mark or an entity count just before the call and compares afterwards.
class AssemblyTest : public KernelSessionTest {
protected:
    // Runs after failed tests too, so records left by an aborted test do not reach the next one.
    void TearDown() override {
        // The records are the host's, and this test is the host: it deletes every one.
        CMapPtrToPtr& map = gc_OccurenceNumMap();
        // GetNextAssoc moves pos on before the record is deleted, and the map itself is not
        // changed during the walk.
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr) {
            void* key = nullptr;
            void* record = nullptr;
            map.GetNextAssoc(pos, key, record);
            delete static_cast<gcOccurenceNum_c*>(record);
        }
        // The map outlives the test: entries left here would point at deleted records, and the
        // next TearDown would delete them again.
        map.RemoveAll();
        KernelSessionTest::TearDown();
    }
    // Collects the instances of an assembly in a kernel list, then reads their tags out one at a
    // time. The tests index the result in placing order, so instances[i] is taken to be the i-th
    // part placed. An assembly without instances gives an empty vector.
    std::vector<int> instancesOf(gcAssembly_w* assembly) {
        int entity = gc_tagOf(assembly), cls = edsps::CLASS_INSTANCE, list = 0, ifail = 0;
        IDCOEN(&entity, &cls, &list, &ifail);
        std::vector<int> out;
        int n = 0;
        COLIST(&list, &n, &ifail);
        // Positions in a kernel list count from 1, hence the inclusive upper bound.
        for (int i = 1; i <= n; ++i) {
            int t = 0, one = 1;
            GTTGLI(&list, &i, &one, &t, &ifail);
            out.push_back(t);
        }
        // The list is a kernel object of its own and would stay in the session after this helper
        // returns.
        DELIST(&list, &ifail);
        return out;
    }
    // Finds the part an instance refers to. cls selects whether a body or an assembly is looked
    // for; out starts at 0, so 0 comes back if the call writes nothing.
    int partOf(int instance, int cls) {
        int out = 0, ifail = 0;
        IDSCEN(&instance, &cls, &out, &ifail);
        return out;
    }
};

mgXform_c shift(double x, double y = 0.0, double z = 0.0) { return mg_TranslateXform(mgVector_c(x, y, z)); }

// Bodies and transforms at equal index belong together. The transforms are owned here, each in its
// own heap block, so the raw pointers in xformArray stay valid when the vector grows; the object
// must therefore outlive the call that uses the arrays. The bodies are not owned.
struct Placed {
    std::vector<gcBody_w*> bodies;
    std::vector<std::unique_ptr<mgXform_c>> xforms;
    CPtrArray bodyArray, xformArray;
    void add(gcBody_w* body, const mgXform_c& xform) {
        bodies.push_back(body);
        xforms.push_back(std::make_unique<mgXform_c>(xform));
        bodyArray.Add(body);
        xformArray.Add(xforms.back().get());
    }
};

// The values are arrays the caller has to delete; the keys are the overlap bodies and are left
// alone.
void freePairs(CMapPtrToPtr& pairs) {
    POSITION pos = pairs.GetStartPosition();
    while (pos != nullptr) {
        void* key = nullptr;
        void* value = nullptr;
        pairs.GetNextAssoc(pos, key, value);
        delete static_cast<CPtrArray*>(value);
    }
    pairs.RemoveAll();
}

TEST_F(AssemblyTest, MakeAssemblyPlacesTheBodiesThemselvesWithRecords) {
    gcBody_w* a = body(block(10, 10, 10));
    gcBody_w* b = body(cylinder());
    const std::vector<int> facesOfA = facesOf(a->tag());
    mgXform_c xa = shift(20), xb = shift(0, 30);
    gcBody_w* bodies[2] = {a, b};
    mgXform_c* xforms[2] = {&xa, &xb};
    gcAssembly_w* assembly = gcAssembly_w::makeAssembly(2, bodies, xforms);
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(assembly->identity(), gcTopEnt_w::assemblyType());
    std::vector<int> instances = instancesOf(assembly);
    ASSERT_EQ(instances.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(partOf(instances[size_t(i)], edsps::CLASS_BODY), bodies[i]->tag());
        void* record = nullptr;
        // Records are keyed by the instance's tag widened to a pointer, not by the address of an
        // object.
        ASSERT_TRUE(gc_OccurenceNumMap().Lookup(reinterpret_cast<void*>(static_cast<intptr_t>(instances[size_t(i)])), record));
        EXPECT_EQ(static_cast<gcOccurenceNum_c*>(record)->bodyIndex, i);
        EXPECT_EQ(static_cast<gcOccurenceNum_c*>(record)->instanceNumber, -1);
    }
    EXPECT_EQ(facesOf(a->tag()), facesOfA);  // the body keeps its tags
    // Destroying the assembly takes its instances but not the bodies they refer to.
    assembly->destroy();
    EXPECT_FALSE(alive(assembly->tag()));
    EXPECT_TRUE(alive(a->tag()));
    EXPECT_TRUE(alive(b->tag()));

    gcAssembly_w* empty = gcAssembly_w::makeAssembly(0, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(instancesOf(empty).empty());
}

// Listing a at positions 0 and 2 gives three instances but only two copies: the third instance
// refers to the copy made for the first.
TEST_F(AssemblyTest, BuildAssemblyCopiesEachBodyOnceAndStopsAtASheet) {
    gcBody_w* a = body(block());
    gcBody_w* b = body(cylinder());
    mgXform_c x0 = shift(0), x1 = shift(50), x2 = shift(100);
    gcBody_w* bodies[3] = {a, b, a};
    mgXform_c* xforms[3] = {&x0, &x1, &x2};
    gcBody_w* copies[3] = {nullptr, nullptr, nullptr};
    int noSheet = -1;
    gcAssembly_w* assembly = gcAssembly_w::buildAssembly(3, bodies, xforms, copies, &noSheet);
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(noSheet, 1);
    ASSERT_TRUE(copies[0] && copies[1]);
    EXPECT_NE(copies[0], a);
    EXPECT_NE(copies[1], b);
    EXPECT_EQ(copies[2], copies[0]);
    EXPECT_EQ(copies[0]->getState(), edsps::PART_STATE_INSTANCED);
    std::vector<int> instances = instancesOf(assembly);
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(partOf(instances[2], edsps::CLASS_BODY), copies[0]->tag());

    gcBody_w* sheet = body(planarSheet());
    gcBody_w* withSheet[3] = {a, sheet, b};
    gcBody_w* out[3] = {nullptr, nullptr, nullptr};
    // Position 0 is placed, the sheet at 1 ends the run and b at 2 is never reached, which leaves
    // one instance. noSheet still holds 1 from the call above, so the 0 must come from this one.
    gcAssembly_w* partial = gcAssembly_w::buildAssembly(3, withSheet, xforms, out, &noSheet);
    EXPECT_EQ(noSheet, 0);
    EXPECT_EQ(instancesOf(partial).size(), 1u);
    EXPECT_NE(out[0], nullptr);
    EXPECT_EQ(out[1], nullptr);
}

TEST_F(AssemblyTest, AddBodyInstanceReusesCopiesOfListedSources) {
    gcAssembly_w* assembly = gcAssembly_w::makeAssembly(0, nullptr, nullptr);
    gcBody_w* a = body(block());
    mgXform_c x = shift(5);
    suPtrArray sources, copies;
    gcBody_w* copy = gcAssembly_w::addBodyInstance(assembly, a, &x, sources, copies);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    // The caller keeps the two lists in step; addBodyInstance only reads them, as the final size
    // of 1 confirms.
    sources.Add(a);
    copies.Add(copy);
    // Null here means that no new copy was made, not that placing failed: the second instance is
    // there and refers to the earlier copy.
    EXPECT_EQ(gcAssembly_w::addBodyInstance(assembly, a, &x, sources, copies), nullptr);
    std::vector<int> instances = instancesOf(assembly);
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(partOf(instances[1], edsps::CLASS_BODY), copy->tag());
    EXPECT_EQ(sources.GetSize(), 1);
}

TEST_F(AssemblyTest, NestedAssembliesAreTakenApartDepthFirst) {
    gcBody_w* a = body(block());
    gcBody_w* b = body(cylinder());
    mgXform_c xa = shift(1), xb = shift(2), xsub = shift(0, 0, 7);
    gcBody_w* inner[1] = {a};
    mgXform_c* innerX[1] = {&xa};
    gcAssembly_w* sub = gcAssembly_w::makeAssembly(1, inner, innerX);
    gcAssembly_w* top = gcAssembly_w::createAssemblyInstance(sub, &xsub);
    ASSERT_NE(top, nullptr);
    instancesOf(sub);
    std::vector<int> topInstances = instancesOf(top);
    ASSERT_EQ(topInstances.size(), 1u);
    EXPECT_EQ(partOf(topInstances[0], edsps::CLASS_ASSEMBLY), sub->tag());
    suPtrArray bodies, owners;
    mgXform_c* xbp = &xb;
    gcBody_w* more[1] = {b};
    // This assembly is not placed under top, so b must not turn up in the lists below.
    gcAssembly_w* other = gcAssembly_w::makeAssembly(1, more, &xbp);
    (void)other;

    suPtrArray parts, xforms;
    int count = 0;
    // The three lists run in parallel: part, its transform and the assembly that held it.
    // Sub-assemblies are listed as well as bodies, so sub comes first, then a from inside it, and
    // the count is 2.
    gcAssembly_w::makeBodyListFromParazepAssem(reinterpret_cast<gcBody_w*>(top), parts, xforms, owners, &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(parts.GetSize(), 2);
    EXPECT_EQ(parts.GetAt(0), static_cast<void*>(sub));
    EXPECT_EQ(parts.GetAt(1), static_cast<void*>(a));
    EXPECT_EQ(owners.GetAt(0), static_cast<void*>(top));
    EXPECT_EQ(owners.GetAt(1), static_cast<void*>(sub));
    mgPoint_c origin;
    mgPoint_c moved = origin;
    moved *= *static_cast<mgXform_c*>(xforms.GetAt(0));
    EXPECT_NEAR(moved.z, 7.0, 1e-12);
    moved = origin;
    moved *= *static_cast<mgXform_c*>(xforms.GetAt(1));
    EXPECT_NEAR(moved.x, 1.0, 1e-12);
    // The transforms in the list are handed over to the caller, who deletes them.
    for (INT_PTR i = 0; i < xforms.GetSize(); ++i) delete static_cast<mgXform_c*>(xforms.GetAt(i));
    // The instances are gone, the parts stay.
    EXPECT_TRUE(instancesOf(top).empty());
    EXPECT_TRUE(instancesOf(sub).empty());
    EXPECT_TRUE(alive(a->tag()));
    EXPECT_TRUE(alive(sub->tag()));
}

TEST_F(AssemblyTest, InterferenceOfOverlappingBlocksIsTheirOverlap) {
    // Two 10 x 20 x 30 blocks, the second placed 4 along x and 5 along y: overlap 6 x 15 x 30.
    Placed p;
    // Blocks are centred on the origin in x and y. The first spans x -5 to 5 and y -10 to 10, the
    // second x -1 to 9 and y -5 to 15, so they share x -1 to 5 and y -5 to 10.
    p.add(body(block()), shift(0));
    p.add(body(block()), shift(4, 5));
    p.add(body(block()), shift(100));  // far away: its box clashes with nothing
    // Taken after the sources exist, so only bodies made by the call itself are counted.
    const int mark = tagMark();
    gcEntityList_c results;
    CMapPtrToPtr pairs;
    utStatus_c status;
    int touching = -1;
    EXPECT_EQ(gcAssembly_w::interferes(p.bodyArray, p.xformArray, &results, &pairs, 1, &status, &touching), 1);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(touching, 0);
    ASSERT_EQ(results.count(), 1);
    gcBody_w* overlap = static_cast<gcBody_w*>(results.getAt(0));
    EXPECT_NEAR(volumeOf(overlap), 6.0 * 15 * 30, 1e-6);
    void* pair = nullptr;
    // The overlap body is the key, and its value names the two source bodies in input order, not
    // the working copies.
    ASSERT_TRUE(pairs.Lookup(overlap, pair));
    EXPECT_EQ(static_cast<CPtrArray*>(pair)->GetAt(0), static_cast<void*>(p.bodies[0]));
    EXPECT_EQ(static_cast<CPtrArray*>(pair)->GetAt(1), static_cast<void*>(p.bodies[1]));
    freePairs(pairs);
    // Nothing but the listed result is left of the copies; parameter 18 is back at 0.
    EXPECT_EQ(liveBodiesSince(mark), (std::vector<int>{overlap->tag()}));
    EXPECT_EQ(interfaceParameter(edsps::INTP_SCRIBE_MODE), 0);
    // The sources are as they were.
    EXPECT_NEAR(volumeOf(p.bodies[1]), 6000.0, 1e-6);

    // Without a list: found at once, nothing left behind.
    const int mark2 = tagMark();
    // All the optional outputs may be null; the return value alone then tells that the bodies
    // interfere.
    EXPECT_EQ(gcAssembly_w::interferes(p.bodyArray, p.xformArray, nullptr, nullptr, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(liveBodiesSince(mark2).empty());
}

TEST_F(AssemblyTest, BlocksApartOrTouchingDoNotInterfere) {
    // At 10 the blocks share the plane x = 5, so the pair is tested and reported as touching, with
    // no overlap body. At 30 there is a gap of 20 and touching keeps its starting value of -1.
    for (double dx : {10.0, 30.0}) {
        SCOPED_TRACE(dx);
        Placed p;
        p.add(body(block()), shift(0));
        p.add(body(block()), shift(dx));
        const int mark = tagMark();
        gcEntityList_c results;
        CMapPtrToPtr pairs;
        utStatus_c status;
        int touching = -1;
        EXPECT_EQ(gcAssembly_w::interferes(p.bodyArray, p.xformArray, &results, &pairs, 1, &status, &touching), 0);
        EXPECT_EQ(results.count(), 0);
        EXPECT_EQ(pairs.GetCount(), 0);
        EXPECT_EQ(touching, dx == 10.0 ? 1 : -1);  // boxes apart: no pair reached the clash test
        EXPECT_TRUE(liveBodiesSince(mark).empty());
    }
}

TEST_F(AssemblyTest, BadInputGivesNothingAndLeaksNothing) {
    const std::vector<int> bad = nullDeadAndFaceTags();
    gcBody_w* good = body(block());
    // Loops, fins, shells and regions of the face's body are derived on first demand: before
    // the count, so that only what the calls make is counted.
    as<gcFace_w>(bad[2])->getPeripheralLoop();
    // Covers the whole loop: whatever a call makes, or wrongly deletes, for one of the bad tags
    // shows up as a changed count at the end.
    const int live = edsps_live_entity_count();
    for (int t : bad) {
        SCOPED_TRACE(t);
        // One body against a bad tag: no interference, nothing made.
        Placed p;
        p.add(good, shift(0));
        p.add(body(t), shift(1));
        gcEntityList_c results;
        EXPECT_EQ(gcAssembly_w::interferes(p.bodyArray, p.xformArray, &results, nullptr, 1, nullptr, nullptr), 0);
        suPtrArray sources, copies;
        mgXform_c x;
        EXPECT_EQ(gcAssembly_w::addBodyInstance(as<gcAssembly_w>(t), good, &x, sources, copies), nullptr);
        suPtrArray parts, xforms, owners;
        int count = 0;
        gcAssembly_w::makeBodyListFromParazepAssem(body(t), parts, xforms, owners, &count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(parts.GetSize(), 0);
        as<gcAssembly_w>(t)->destroy();
    }
    EXPECT_EQ(edsps_live_entity_count(), live);

    // An assembly may not hold itself: placing it in itself places nothing.
    gcAssembly_w* assembly = gcAssembly_w::makeAssembly(0, nullptr, nullptr);
    // Passed off as a body so that the assembly can be offered as its own part.
    gcBody_w* asBody = reinterpret_cast<gcBody_w*>(assembly);
    mgXform_c x;
    mgXform_c* xs[1] = {&x};
    suPtrArray sources, copies;
    EXPECT_EQ(gcAssembly_w::addBodyInstance(assembly, asBody, &x, sources, copies), nullptr);
    int ifail = 0, type = edsps::INSTANCE_TYPE, instance = 0, a = assembly->tag(), none = 0;
    // Asks the kernel directly, to show that the refusal is its own cycle fault.
    CREINS(&a, &a, &none, &type, &instance, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_ASSEMBLY_CYCLE);
    // The same rule one level down: outer already holds assembly, so placing outer in assembly
    // would close a loop of two.
    gcAssembly_w* outer = gcAssembly_w::createAssemblyInstance(assembly, &x);
    int o = outer->tag();
    CREINS(&a, &o, &none, &type, &instance, &ifail);
    EXPECT_EQ(ifail, edsps::FAULT_ASSEMBLY_CYCLE);
    EXPECT_TRUE(instancesOf(assembly).empty());
    // A transform of zero scale places nothing.
    mgXform_c flat = mg_ScaleXform(0.0);
    gcBody_w* bodies[1] = {good};
    mgXform_c* flats[1] = {&flat};
    EXPECT_TRUE(instancesOf(gcAssembly_w::makeAssembly(1, bodies, flats)).empty());
    (void)xs;
}

}  // namespace
