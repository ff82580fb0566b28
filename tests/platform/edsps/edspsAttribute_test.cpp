// Attribute definitions and attributes: owners, fields, order, owner queries.
#include "tests/support/kernelCalls.h"
#include "tests/support/recordingSession.h"

#include <cstring>

using namespace edspstest;
using namespace edsps;

// Checks attribute definitions and the attributes made from them: which classes may own them, how
// their typed fields are written and read, and how they are listed for one entity or a whole part.
// The first test hangs attributes of two definitions on one face, then removes them by definition
// and by deleting the body. The second spreads attributes over several faces to pin the order and
// repeats of the owner query. Both end by requiring that no handed-out memory block is still live.
class AttributeTest : public RecordedSessionTest {};

TEST_F(AttributeTest, DefinitionsFieldsAndOwners) {
    int def = defineAttdef("FACE_ID", ATTDEF_CLASS_FOLLOW, {CLASS_FACE}, {FIELD_TYPE_INT});
    EXPECT_EQ(defineAttdef("FACE_ID", ATTDEF_CLASS_FOLLOW, {CLASS_FACE}, {FIELD_TYPE_INT}), def)
        << "the same definition again is the same one";
    int found = 0;
    EXPECT_EQ(PK_ATTDEF_find("FACE_ID", &found), 0);
    EXPECT_EQ(found, def);
    EXPECT_EQ(PK_ATTDEF_find("NO_SUCH", &found), 0);
    EXPECT_EQ(found, 0);
    int owners[5] = {CLASS_BODY, CLASS_FACE, CLASS_LOOP, CLASS_EDGE, CLASS_SURFACE};
    int fields[2] = {FIELD_TYPE_STRING, FIELD_TYPE_STRING};
    PK_ATTDEF_sf_t sf{"TEXT", ATTDEF_CLASS_FOLLOW, 5, owners, 2, fields};
    int text = 0;
    ASSERT_EQ(PK_ATTDEF_create(&sf, &text), 0);

    int body = makeBox(0, 0, 0, 1, 1, 1);
    int face = faces(body)[0], edge = edges(body)[0];
    int a = 0;
    EXPECT_EQ(PK_ATTRIB_create_empty(edge, def, &a), FAULT_WRONG_CLASS) << "edges may not own FACE_ID";
    int a1 = addIntAttrib(face, def, {100, 7});
    int a2 = addIntAttrib(face, def, {200, 3});
    EXPECT_EQ(attribs(face, def), (std::vector<int>{a1, a2})) << "several per owner, creation order";
    int first = 0, owner = 0, adef = 0, v = 0;
    EXPECT_EQ(PK_ENTITY_ask_first_attrib(face, def, &first), 0);
    EXPECT_EQ(first, a1);
    EXPECT_EQ(PK_ATTRIB_ask_owner(a2, &owner), 0);
    EXPECT_EQ(owner, face);
    EXPECT_EQ(PK_ATTRIB_ask_attdef(a2, &adef), 0);
    EXPECT_EQ(adef, def);
    // The single int field of a2 holds {200, 3}, so index 1 gives 3 and index 2 is one past the
    // end.
    EXPECT_EQ(PK_ATTRIB_ask_nth_int(a2, 0, 1, &v), 0);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(PK_ATTRIB_ask_nth_int(a2, 0, 2, &v), FAULT_BAD_INDEX);
    EXPECT_EQ(PK_ATTRIB_set_doubles(a2, 0, 1, nullptr), FAULT_WRONG_CLASS) << "field 0 holds ints";

    int s = 0;
    ASSERT_EQ(PK_ATTRIB_create_empty(face, text, &s), 0);
    ASSERT_EQ(PK_ATTRIB_set_string(s, 1, "grün"), 0);
    char* got = nullptr;
    ASSERT_EQ(PK_ATTRIB_ask_string(s, 1, &got), 0);
    EXPECT_STREQ(got, "grün");
    EXPECT_EQ(recorder().liveBlocks.count(got), 1u) << "the text comes from FMALLO";
    PK_MEMORY_free(got);

    int deleted = 0;
    // Only attributes of def go, hence two deleted. The TEXT attribute s on the same face stays,
    // which leaves something for the body's deletion to take with it.
    EXPECT_EQ(PK_ENTITY_delete_attribs(face, def, &deleted), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(alive(a1));
    EXPECT_TRUE(alive(s));
    int dl = body, ifail = 0;
    DELENT(&dl, &ifail);
    EXPECT_FALSE(alive(s)) << "attributes die with their owner";
    EXPECT_TRUE(recorder().liveBlocks.empty());
}

namespace {
// Filter for the owner query: counts its calls through context and accepts an attribute whose
// second int is 7. It reads values[1] unchecked, so the queried definition must carry at least two
// ints per attribute.
int acceptSeven(int* values, void* context) {
    ++*static_cast<int*>(context);
    return values[1] == 7;
}
}  // namespace

TEST_F(AttributeTest, PartQueriesListOwnersInKernelOrderWithDuplicates) {
    int def = defineAttdef("FACE_ID", ATTDEF_CLASS_FOLLOW, {CLASS_FACE}, {FIELD_TYPE_INT});
    int other = defineAttdef("OTHER", ATTDEF_CLASS_PLAIN, {CLASS_FACE, CLASS_BODY}, {FIELD_TYPE_INT});
    int body = makeBox(0, 0, 0, 1, 1, 1);
    std::vector<int> f = faces(body);
    // The faces are marked out of order, f[3] before f[1], so that creation order and face order
    // give different answers.
    addIntAttrib(f[3], def, {1, 7});
    addIntAttrib(f[1], def, {1, 7});
    addIntAttrib(f[1], def, {2, 7});
    addIntAttrib(f[2], def, {3, 8});
    // This attribute has another definition and must not show up in the count of four below.
    addIntAttrib(body, other, {0});
    int n = 0, *all = nullptr;
    ASSERT_EQ(PK_PART_ask_all_attribs(body, def, &n, &all), 0);
    EXPECT_EQ(n, 4);
    PK_MEMORY_free(all);
    int calls = 0, rejected = -1, examined = -1, count = 0, *owners = nullptr;
    int zero1 = 0, zero2 = 0;
    (void)zero1, (void)zero2;
    // The filter sees all four attributes and turns down {3, 8} on f[2], which leaves three owners
    // and one rejection.
    ASSERT_EQ(PK_PART_ask_attrib_owners(body, def, 1, &rejected, &examined, 0, acceptSeven, &calls, &count, &owners), 0);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(rejected, 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(owners, owners + 3), (std::vector<int>{f[1], f[1], f[3]})) << "face order, duplicates";
    PK_MEMORY_free(owners);
    EXPECT_TRUE(recorder().liveBlocks.empty());
}
