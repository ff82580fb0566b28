// Assemblies and instances: nesting, the walks down them, what deletion takes along, the refusal
// of an assembly that would hold itself; and the clash of two placed bodies.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <gtest/gtest.h>

#include <vector>

using namespace edspstest;
using namespace edsps;

namespace {

// Calls report through an ifail argument. Most helpers below expect it to be zero, while place and
// single hand it back so that a test can check a refusal. Where ifail starts at -1, a call that
// never wrote it would not pass for a success.
class AssemblyTest : public RecordedSessionTest {};

int newAssembly() {
    int type = ASSEMBLY_TYPE, a = 0, ifail = -1;
    CREASS(&type, &a, &ifail);
    EXPECT_EQ(ifail, 0);
    return a;
}

// The matrix is laid out row by row, so the shifts sit at indices 3, 7 and 11; matrixOf reads the
// same layout back.
int translation(double x, double y, double z) {
    double m[16] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
    int t = 0, ifail = -1;
    CRETFM(m, &t, &ifail);
    EXPECT_EQ(ifail, 0);
    return t;
}

// Instances the part; the fault of CREINS (0 on success) and the instance in *instance.
int place(int assembly, int part, int transform, int* instance = nullptr) {
    int type = INSTANCE_TYPE, out = 0, ifail = -1;
    CREINS(&assembly, &part, &transform, &type, &out, &ifail);
    if (instance != nullptr) *instance = out;
    return ifail;
}

// Nothing is expected of the fault here: a caller that passes no fault pointer sees a failure only
// through the returned value. A result of 0 with no fault means there is no such entity.
int single(int entity, int cls, int* fault = nullptr) {
    int out = -1, ifail = -1;
    IDSCEN(&entity, &cls, &out, &ifail);
    if (fault != nullptr) *fault = ifail;
    return out;
}

int count(int entity, int cls) {
    int n = -1, ifail = -1;
    IDNCEN(&entity, &cls, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    return n;
}

// The list is itself an entity, so its items are copied out before it is deleted; otherwise each
// query would leave one behind.
std::vector<int> connected(int entity, int cls) {
    int list = 0, ifail = -1;
    IDCOEN(&entity, &cls, &list, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<int> items = listItems(list);
    DELENT(&list, &ifail);
    return items;
}

std::vector<double> matrixOf(int transform) {
    std::vector<double> m(16, 0.0);
    int ifail = -1;
    OUTRAN(&transform, m.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return m;
}

TEST_F(AssemblyTest, NestedAssembliesPlaceBodiesThatKeepTheirTags) {
    const int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(0, 0, 0, 5, 5, 5);
    const std::vector<int> facesOfA = faces(a);
    const int inner = newAssembly(), outer = newAssembly();
    // The transform t serves two instances, one in inner and one in outer, and is deleted only
    // after both are made.
    int t = translation(20, 0, 0), i1 = 0, i2 = 0, i3 = 0, ifail = 0;
    ASSERT_EQ(place(inner, a, t, &i1), 0);
    ASSERT_EQ(place(inner, a, 0, &i2), 0);  // one part placed twice
    ASSERT_EQ(place(outer, inner, t, &i3), 0);
    ASSERT_EQ(place(outer, b, 0), 0);
    // The instance copied the transform: the caller's may go at once.
    DELENT(&t, &ifail);
    ASSERT_EQ(ifail, 0);

    EXPECT_EQ(connected(inner, CLASS_INSTANCE), (std::vector<int>{i1, i2}));
    // The body comes back once although two instances in inner place it.
    EXPECT_EQ(connected(inner, CLASS_BODY), (std::vector<int>{a}));
    EXPECT_EQ(count(outer, CLASS_INSTANCE), 2);
    EXPECT_EQ(count(outer, CLASS_ASSEMBLY), 1);
    EXPECT_EQ(count(i3, CLASS_ASSEMBLY), 1);
    // The walk from an instance stops at its own part: i3 places inner, and the body held inside
    // inner is not counted.
    EXPECT_EQ(count(i3, CLASS_BODY), 0);
    EXPECT_EQ(count(i1, CLASS_ASSEMBLY), 0);
    EXPECT_EQ(single(i3, CLASS_ASSEMBLY), inner);
    EXPECT_EQ(single(i1, CLASS_BODY), a);
    EXPECT_EQ(single(i1, CLASS_ASSEMBLY), 0);
    // This is read after t was deleted, so the 20 can only come from the instance's own transform.
    // Index 3 is the x shift.
    EXPECT_NEAR(matrixOf(single(i1, CLASS_TRANSFORM))[3], 20.0, 1e-12);
    EXPECT_NEAR(matrixOf(single(i2, CLASS_TRANSFORM))[3], 0.0, 1e-12);  // none given: the identity
    // Being placed twice leaves the body's face tags as they were.
    EXPECT_EQ(faces(a), facesOfA);
    // The topological forms still answer.
    EXPECT_EQ(single(facesOfA[0], CLASS_BODY), a);
    EXPECT_EQ(count(a, CLASS_FACE), 6);
}

TEST_F(AssemblyTest, AnAssemblyMayNotHoldItself) {
    const int a = newAssembly(), b = newAssembly(), c = newAssembly();
    ASSERT_EQ(place(a, b, 0), 0);
    ASSERT_EQ(place(b, c, 0), 0);
    // The count is taken once the legal chain a, b, c stands, so the refusals below can be shown
    // to leave no entity behind.
    const int live = edsps_live_entity_count();
    int instance = -1;
    // The shortest cycle: the assembly is its own part.
    EXPECT_EQ(place(a, a, 0, &instance), FAULT_ASSEMBLY_CYCLE);
    EXPECT_EQ(place(c, a, 0), FAULT_ASSEMBLY_CYCLE);  // a holds c two levels down
    EXPECT_EQ(place(b, a, 0), FAULT_ASSEMBLY_CYCLE);
    EXPECT_EQ(edsps_live_entity_count(), live);
    EXPECT_EQ(count(c, CLASS_INSTANCE), 0);
    EXPECT_EQ(place(c, newAssembly(), 0), 0);  // a fresh one is fine
}

TEST_F(AssemblyTest, BadArgumentsAreRefusedWithoutMakingAnything) {
    const int body = makeBox(0, 0, 0, 1, 1, 1), a = newAssembly();
    int dead = makeBox(5, 5, 5, 1, 1, 1), ifail = 0;
    DELENT(&dead, &ifail);
    const int face = faces(body)[0];
    // Taken after the dead box is deleted and the face is fetched, so that only the refused calls
    // lie between this count and the one at the end.
    const int live = edsps_live_entity_count();
    EXPECT_EQ(place(a, 0, 0), FAULT_NOT_AN_ENTITY);
    EXPECT_EQ(place(a, dead, 0), FAULT_NOT_AN_ENTITY);
    EXPECT_EQ(place(a, face, 0), FAULT_WRONG_CLASS);
    EXPECT_EQ(place(body, body, 0), FAULT_WRONG_CLASS);
    EXPECT_EQ(place(a, body, face), FAULT_WRONG_CLASS);
    int wrongType = 5072, out = 0;
    // Here out is still 0, which as a transform means none, so the type is the only bad argument.
    CREINS(&a, &body, &out, &wrongType, &out, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    int assemblyType = 5052;
    CREASS(&assemblyType, &out, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
    int fault = 0;
    single(dead, CLASS_BODY, &fault);
    EXPECT_EQ(fault, FAULT_NOT_AN_ENTITY);
    // An instance answers this class, as the nesting test shows, but an assembly does not: the
    // fault is a bad value, not a zero result.
    single(a, CLASS_TRANSFORM, &fault);
    EXPECT_EQ(fault, FAULT_BAD_VALUE);
    EXPECT_EQ(edsps_live_entity_count(), live);
}

TEST_F(AssemblyTest, DeletionTakesInstancesButNeverParts) {
    const int body = makeBox(0, 0, 0, 1, 1, 1), other = makeBox(3, 0, 0, 1, 1, 1);
    const int sub = newAssembly(), top = newAssembly();
    int i1 = 0, i2 = 0, i3 = 0, ifail = 0;
    ASSERT_EQ(place(sub, body, translation(1, 0, 0), &i1), 0);
    ASSERT_EQ(place(top, sub, 0, &i2), 0);
    ASSERT_EQ(place(top, other, 0, &i3), 0);
    // The transform's tag has to be fetched while the instance is alive, as there is no way to ask
    // for it afterwards.
    const int t1 = single(i1, CLASS_TRANSFORM);

    // An instance goes alone; its transform goes with it.
    DELENT(&i1, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(i1));
    EXPECT_FALSE(alive(t1));
    EXPECT_TRUE(alive(body));
    EXPECT_EQ(count(sub, CLASS_INSTANCE), 0);

    // A deleted assembly takes its instances in other assemblies along.
    int s = sub;
    DELENT(&s, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(i2));
    EXPECT_EQ(connected(top, CLASS_INSTANCE), (std::vector<int>{i3}));

    // A part consumed by a boolean loses its instances; a deleted body too.
    int tool = makeBox(3, 0, 0.5, 1, 1, 1), i4 = 0;
    ASSERT_EQ(place(top, tool, 0, &i4), 0);
    int nopts = 1, opts[1] = {BOOL_UNITE}, data[1] = {0}, results = 0, nresults = 0;
    int target = other;
    BOPBYS(&target, &tool, &nopts, opts, data, &results, &nresults, &ifail);
    ASSERT_EQ(ifail, 0);
    // The target keeps its tag through the boolean and so keeps its instance i3; only the tool's
    // instance i4 goes.
    EXPECT_EQ(connected(top, CLASS_INSTANCE), (std::vector<int>{i3}));
    EXPECT_FALSE(alive(i4));
    int o = other;
    DELENT(&o, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FALSE(alive(i3));
    EXPECT_EQ(count(top, CLASS_INSTANCE), 0);
    int t = top;
    DELENT(&t, &ifail);
    EXPECT_EQ(ifail, 0);
}

// Returns the number of clashes, with one kind for each in kinds if asked. A transform of 0 leaves
// that body where it is.
int clash(int target, int targetTransform, int tool, int toolTransform, std::vector<int>* kinds = nullptr) {
    int limit = 0, kindList = 0, entityList = 0, n = -1, ifail = -1;
    CLABYS(&target, &targetTransform, &tool, &toolTransform, &limit, &kindList, &entityList, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    if (kinds != nullptr) {
        *kinds = {};
        int one = 1;
        // List positions count from 1, so the loop runs from 1 to n inclusive.
        for (int i = 1; i <= n; ++i) {
            int k = 0;
            GTINLI(&kindList, &i, &one, &k, &ifail);
            kinds->push_back(k);
        }
    }
    // Each clash adds a pair to the entity list, so it holds twice as many items as there are
    // clashes. It must be read before the deletions below.
    EXPECT_EQ(int(listItems(entityList).size()), 2 * n);
    DELENT(&kindList, &ifail);
    DELENT(&entityList, &ifail);
    return n;
}

TEST_F(AssemblyTest, ClashOfPlacedBodies) {
    const int a = makeBox(0, 0, 0, 10, 10, 10), b = makeBox(0, 0, 0, 10, 10, 10);
    std::vector<int> kinds;
    // Both boxes span -5 to 5 in x. Moved by 5, the first spans 0 to 10 and shares a slab 5 thick
    // with the second.
    EXPECT_EQ(clash(a, translation(5, 0, 0), b, 0, &kinds), 1);
    EXPECT_EQ(kinds, (std::vector<int>{CLASH_INTERFERE}));
    EXPECT_EQ(clash(a, translation(10, 0, 0), b, 0, &kinds), 1);  // faces meet
    EXPECT_EQ(kinds, (std::vector<int>{CLASH_ABUT}));
    // Moved by 10.5 the first box starts at 5.5, which leaves a gap of 0.5 to the face at 5.
    EXPECT_EQ(clash(a, translation(10.5, 0, 0), b, 0), 0);
    // Coplanar sheets: one inside the other clashes; apart they do not.
    const int outer = sheetFromBoxFace(makeBox(0, 0, 0, 10, 10, 10), 2, 5.0);
    const int inner = sheetFromBoxFace(makeBox(0, 0, 0, 4, 4, 10), 2, 5.0);
    const int far = sheetFromBoxFace(makeBox(20, 0, 0, 4, 4, 10), 2, 5.0);
    // Only a lower bound is checked, as the number of clashes reported for overlapping sheets is
    // not fixed here.
    EXPECT_GE(clash(outer, 0, inner, 0), 1);
    EXPECT_EQ(clash(outer, 0, far, 0), 0);
    // A sheet wholly inside a solid touches it.
    EXPECT_EQ(clash(makeBox(0, 0, 5, 20, 20, 20), 0, inner, 0, &kinds), 1);
    EXPECT_EQ(kinds, (std::vector<int>{CLASH_TOUCH}));
    // Bad arguments.
    int limit = 0, n = 0, ifail = 0, zero = 0, face = faces(a)[0];
    // A face is not accepted as a tool, even one of the target body; the lists may be null in
    // these refused calls.
    CLABYS(&a, &zero, &face, &zero, &limit, nullptr, nullptr, &n, &ifail);
    EXPECT_EQ(ifail, FAULT_WRONG_CLASS);
    // A body cannot be clashed with itself.
    CLABYS(&a, &zero, &a, &zero, &limit, nullptr, nullptr, &n, &ifail);
    EXPECT_EQ(ifail, FAULT_BAD_VALUE);
}

TEST_F(AssemblyTest, DensityDefinitionIsMadeOnFirstDemandAndWeighsTheMass) {
    int def = 0;
    ASSERT_EQ(PK_ATTDEF_find(DENSITY_ATTDEF, &def), 0);
    ASSERT_NE(def, 0);
    // A second search has to find the definition that the first one made, not make another.
    int again = 0;
    PK_ATTDEF_find(DENSITY_ATTDEF, &again);
    EXPECT_EQ(again, def);
    const int body = makeBox(0, 0, 0, 2, 3, 4);
    int attrib = 0;
    ASSERT_EQ(PK_ATTRIB_create_empty(body, def, &attrib), 0);
    double density = 2.5;
    ASSERT_EQ(PK_ATTRIB_set_doubles(attrib, 0, 1, &density), 0);
    // The second option switches the periphery off, which is why its list is expected to be empty
    // below.
    int opts[2] = {MASS_MASS, MASS_NO_PERIPHERY}, nopts = 2, ifail = -1, b = body;
    int per = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
    double accuracy = 0.995;
    MASSPR(&b, &nopts, opts, &accuracy, &per, &amount, &mass, &centre, &inertia, &ifail);
    ASSERT_EQ(ifail, 0);
    // The amount is the volume, 2 x 3 x 4 = 24, and the density of 2.5 makes the mass 60.
    EXPECT_NEAR(realsOf(amount)[0], 24.0, 1e-9);
    EXPECT_NEAR(realsOf(mass)[0], 60.0, 1e-9);
    EXPECT_TRUE(realsOf(per).empty());
    // A level alone measures the periphery too.
    int level = MASS_MASS, one = 1, per2 = 0, amount2 = 0;
    MASSPR(&b, &one, &level, &accuracy, &per2, &amount2, nullptr, nullptr, nullptr, &ifail);
    ASSERT_EQ(ifail, 0);
    // The periphery of a solid is its surface area: the faces measure 6, 8 and 12, two of each,
    // which gives 52.
    EXPECT_NEAR(realsOf(per2)[0], 2 * (6 + 8 + 12), 1e-9);
}

}  // namespace
