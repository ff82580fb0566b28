// Selection-type sets: order-keeping union, membership, containment and the predefined sets.
#include "mathgeom/uoSelectType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> codes(const uoSelectType_e& set) {
    std::vector<int> out;
    const CDWordArray& types = set.getTypes();
    // Codes are stored as DWORDs, so the cast through int32_t brings the negative ones back:
    // 0xFFFFFFFE reads as -2.
    for (INT_PTR i = 0; i < types.GetSize(); ++i) out.push_back(static_cast<int32_t>(types.GetAt(i)));
    return out;
}

// The enum type selects the set operators. With plain ints, 4 | 1 would be the arithmetic result 5
// and not the set {4, 1}.
uoSelTypes_e code(int c) { return uoSelTypes_e(c); }

} // namespace

TEST(SelectType, PredefinedSetsHoldTheirCodesInOrder) {
    struct Case { const uoSelectType_e* set; std::vector<int> expected; };
    // Vectors compare element by element, so a set with the right codes in another order fails.
    const Case cases[] = {
        {&uo_GenSelNOTHING, {}},
        {&uo_GenSelUNSUPPORTED, {}},
        {&uo_GenSelLOCATIONS, {-2}},
        {&uo_GenSelOBJHANDLES, {48}},
        {&uo_GenSelBODYENTS, {1, 2, 3, 46}},
        {&uo_GenSelDATUMGEOM, {4, 5, 6}},
        {&uo_GenSelREFGEOMENTS, {51, 52}},
        {&uo_GenSelSKETCHITEMS, {10, 11, 34, 56}},
        {&uo_GenSelDIMITEMS, {13, 14, 15, 35, 16, 17, 28, 31, 36, 38, 39, 40, 42, 49, 54}},
        {&uo_GenSelDETAILFEATS, {16, 17, 28, 31, 42, 39}},
        {&uo_GenSelASSEMITEMS, {20, 32, 33, 21}},
        {&uo_GenSelEXTSKETCHITEMS, {25, 24}},
        {&uo_GenSelEDGES, {1}},
        {&uo_GenSelFACES, {2}},
        {&uo_GenSelVERTICES, {3}},
        {&uo_GenSelSILHOUETTES, {46}},
        {&uo_GenSelREFSILHOUETS, {53}},
        {&uo_GenSelSKETCHHATCH, {56}},
        {&uo_GenSelCONFIGURATIONS, {47}},
        {&uo_GenSelCTHREADS, {39}},
        {&uo_GenSelBOMS, {54}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(*c.set), c.expected);
}

TEST(SelectType, ConstructionAddAndUnset) {
    // The constructor takes 0 and -1 to mean no code and leaves the set empty, whereas -2 is
    // stored as a code.
    EXPECT_EQ(uoSelectType_e(code(0)).getNumOfTypes(), 0);
    EXPECT_EQ(uoSelectType_e(code(-1)).getNumOfTypes(), 0);
    EXPECT_EQ(codes(uoSelectType_e(code(-2))), (std::vector<int>{-2}));

    uoSelectType_e s;
    s.add(code(5));
    // A code that is already present is not stored a second time.
    s.add(code(5));
    s.add(code(0)); // add stores 0 and -1 like any other code
    s.add(code(-1));
    EXPECT_EQ(codes(s), (std::vector<int>{5, 0, -1}));
    s.unset(code(7));
    EXPECT_EQ(codes(s), (std::vector<int>{5, 0, -1}));
    s.unset(code(0));
    EXPECT_EQ(codes(s), (std::vector<int>{5, -1}));

    uoSelectType_e dims = uo_GenSelDIMITEMS;
    // Six of the fifteen codes go (16, 17, 28, 31, 42 and 39), and the remaining nine keep their
    // order.
    dims.unset(uo_GenSelDETAILFEATS);
    EXPECT_EQ(codes(dims), (std::vector<int>{13, 14, 15, 35, 36, 38, 40, 49, 54}));
    // The argument is the very list being shortened, so a plain walk over it while removing would
    // skip codes.
    dims.unset(dims); // a set reduced by itself becomes empty
    EXPECT_EQ(dims.getNumOfTypes(), 0);
    EXPECT_EQ(codes(uo_GenSelDIMITEMS).size(), 15u); // the shared set is untouched
}

TEST(SelectType, AssignmentCopiesCodes) {
    uoSelectType_e s(code(9));
    s = uo_GenSelSKETCHITEMS;
    EXPECT_EQ(s.getNumOfTypes(), 4);
    uoSelectType_e& same = s;
    // Self-assignment must not clear the codes before copying them.
    s = same;
    EXPECT_EQ(codes(s), (std::vector<int>{10, 11, 34, 56}));
    // The added code must stay in s, as the predefined set is shared by other tests.
    s.add(code(99));
    EXPECT_EQ(uo_GenSelSKETCHITEMS.getNumOfTypes(), 4);
}

TEST(SelectType, UnionKeepsOrderOfFirstAppearance) {
    // Code 1 is already there from the left set, so the right one adds only 2, 3 and 46.
    EXPECT_EQ(codes(uo_GenSelEDGES | uo_GenSelBODYENTS), (std::vector<int>{1, 2, 3, 46}));
    EXPECT_EQ(codes(uo_GenSelFACES | uo_GenSelEDGES), (std::vector<int>{2, 1}));
    // The size stays at the six codes of the left set, so the right set brings nothing new.
    EXPECT_EQ(codes(uo_GenSelDETAILFEATS | uo_GenSelSECTIONLINES).size(), 6u);
    EXPECT_EQ(codes(uo_GenSelFACES | code(3) | code(2)), (std::vector<int>{2, 3}));
    EXPECT_EQ(codes(code(4) | code(4)), (std::vector<int>{4}));
    EXPECT_EQ(codes(code(4) | code(1)), (std::vector<int>{4, 1}));
}

TEST(SelectType, MembershipAndOverlap) {
    struct Case { const uoSelectType_e& a; uoSelTypes_e c; int expected; };
    // Code 0 acts as a test for emptiness: it matches the empty set and no set that holds other
    // codes.
    const Case single[] = {
        {uo_GenSelNOTHING, code(0), 1},
        {uo_GenSelFACES, code(0), 0},
        {uo_GenSelBODYENTS, code(46), 1},
        {uo_GenSelBODYENTS, code(4), 0},
    };
    for (const Case& c : single) EXPECT_EQ(c.a & c.c, c.expected) << c.c;

    uoSelectType_e holdsZero;
    holdsZero.add(code(0));
    struct Pair { const uoSelectType_e& a; const uoSelectType_e& b; int expected; };
    // Two sets overlap when a code of the second is a member of the first. An empty second set
    // offers no code and gives 0 even against another empty set, while a stored 0 in the second
    // matches an empty first.
    const Pair pairs[] = {
        {uo_GenSelFACES, uo_GenSelNOTHING, 0},
        {uo_GenSelNOTHING, uo_GenSelNOTHING, 0},
        {uo_GenSelBODYENTS, uo_GenSelFACES, 1},
        {uo_GenSelFACES, uo_GenSelBODYENTS, 1},
        {uo_GenSelFACES, uo_GenSelEDGES, 0},
        {uo_GenSelNOTHING, holdsZero, 1},
        {uo_GenSelFACES, holdsZero, 0},
    };
    for (const Pair& p : pairs) EXPECT_EQ(p.a & p.b, p.expected);
}

TEST(SelectType, EqualityIsContainment) {
    uoSelectType_e holdsZero(code(2));
    holdsZero.add(code(0));
    struct Pair { const uoSelectType_e& a; const uoSelectType_e& b; int expected; };
    // The comparison asks whether the left set contains the right one, so swapping the sides can
    // change the answer: {1, 2, 3, 46} equals {2}, but not the reverse. An empty right side equals
    // only an empty left side.
    const Pair pairs[] = {
        {uo_GenSelNOTHING, uo_GenSelUNSUPPORTED, 1},
        {uo_GenSelBODYENTS, uo_GenSelFACES, 1},
        {uo_GenSelFACES, uo_GenSelBODYENTS, 0},
        {uo_GenSelFACES, uo_GenSelNOTHING, 0},
        {uo_GenSelNOTHING, uo_GenSelFACES, 0},
        {uo_GenSelDIMITEMS, uo_GenSelDETAILFEATS, 1},
        {holdsZero, holdsZero, 0}, // a 0 code is never contained
    };
    for (const Pair& p : pairs) EXPECT_EQ(p.a == p.b, p.expected);
    EXPECT_EQ(uoSelectType_e::uoTypeToAuType(code(46)), 46);
}
