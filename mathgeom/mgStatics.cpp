// The library's load-time objects, in the one order they must be built: the predefined
// selection sets, then the filling of the composite sets, then the shared unit axes and the
// null vector. Being in one translation unit fixes that order; destruction runs in reverse.
#include "mathgeom/mgPoint.h"
#include "mathgeom/uoSelectType.h"

#include <initializer_list>

// Single-code sets hold their code from construction; composite sets start empty and are
// filled below, once every set exists.
uoSelectType_e uo_GenSelNOTHING(uoSelTypes_e(0));
uoSelectType_e uo_GenSelLOCATIONS(uoSelTypes_e(-2));
uoSelectType_e uo_GenSelOBJHANDLES(uoSelTypes_e(48));
// The sets cannot be const, because composite ones like this are changed after their construction.
uoSelectType_e uo_GenSelBODYENTS;
uoSelectType_e uo_GenSelEDGES(uoSelTypes_e(1));
uoSelectType_e uo_GenSelFACES(uoSelTypes_e(2));
uoSelectType_e uo_GenSelVERTICES(uoSelTypes_e(3));
uoSelectType_e uo_GenSelSILHOUETTES(uoSelTypes_e(46));
uoSelectType_e uo_GenSelDATUMGEOM;
uoSelectType_e uo_GenSelDATUMPLANES(uoSelTypes_e(4));
uoSelectType_e uo_GenSelDATUMAXES(uoSelTypes_e(5));
uoSelectType_e uo_GenSelDATUMPOINTS(uoSelTypes_e(6));
uoSelectType_e uo_GenSelREFGEOMENTS;
uoSelectType_e uo_GenSelREFEDGES(uoSelTypes_e(51));
uoSelectType_e uo_GenSelREFFACES(uoSelTypes_e(52));
uoSelectType_e uo_GenSelREFSILHOUETS(uoSelTypes_e(53));
uoSelectType_e uo_GenSelOLEITEMS(uoSelTypes_e(7));
uoSelectType_e uo_GenSelATTRIBUTES(uoSelTypes_e(8));
uoSelectType_e uo_GenSelSKETCHES(uoSelTypes_e(9));
uoSelectType_e uo_GenSelSKETCHITEMS;
uoSelectType_e uo_GenSelSKETCHSEGS(uoSelTypes_e(10));
uoSelectType_e uo_GenSelSKETCHPOINTS(uoSelTypes_e(11));
uoSelectType_e uo_GenSelSKETCHTEXT(uoSelTypes_e(34));
uoSelectType_e uo_GenSelSKETCHHATCH(uoSelTypes_e(56));
uoSelectType_e uo_GenSelDRAWINGVIEWS(uoSelTypes_e(12));
uoSelectType_e uo_GenSelDIMITEMS;
uoSelectType_e uo_GenSelDETAILFEATS;
uoSelectType_e uo_GenSelGTOLS(uoSelTypes_e(13));
uoSelectType_e uo_GenSelDIMENSIONS(uoSelTypes_e(14));
uoSelectType_e uo_GenSelNOTES(uoSelTypes_e(15));
uoSelectType_e uo_GenSelSFSYMBOLS(uoSelTypes_e(35));
uoSelectType_e uo_GenSelSECTIONLINES(uoSelTypes_e(16));
uoSelectType_e uo_GenSelDETAILCIRCLES(uoSelTypes_e(17));
uoSelectType_e uo_GenSelCENTERMARKS(uoSelTypes_e(28));
uoSelectType_e uo_GenSelBREAKLINES(uoSelTypes_e(31));
uoSelectType_e uo_GenSelDATUMTAGS(uoSelTypes_e(36));
uoSelectType_e uo_GenSelWELDS(uoSelTypes_e(38));
uoSelectType_e uo_GenSelDTMTARGS(uoSelTypes_e(40));
uoSelectType_e uo_GenSelARROWS(uoSelTypes_e(49));
uoSelectType_e uo_GenSelSECTIONTEXT(uoSelTypes_e(18));
uoSelectType_e uo_GenSelSHEETS(uoSelTypes_e(19));
uoSelectType_e uo_GenSelASSEMITEMS;
uoSelectType_e uo_GenSelCOMPONENTS(uoSelTypes_e(20));
uoSelectType_e uo_GenSelMATES(uoSelTypes_e(21));
uoSelectType_e uo_GenSelINCONTEXTFEATS(uoSelTypes_e(32));
uoSelectType_e uo_GenSelMATEGROUPS(uoSelTypes_e(33));
uoSelectType_e uo_GenSelCONFIGURATIONS(uoSelTypes_e(47));
uoSelectType_e uo_GenSelEXPLVIEWS(uoSelTypes_e(43));
uoSelectType_e uo_GenSelEXPLSTEPS(uoSelTypes_e(44));
uoSelectType_e uo_GenSelEXPLLINES(uoSelTypes_e(45));
uoSelectType_e uo_GenSelBODYFEATURES(uoSelTypes_e(22));
uoSelectType_e uo_GenSelREFCURVES(uoSelTypes_e(23));
uoSelectType_e uo_GenSelEXTSKETCHITEMS;
uoSelectType_e uo_GenSelEXTSKETCHPOINTS(uoSelTypes_e(25));
uoSelectType_e uo_GenSelEXTSKETCHSEGS(uoSelTypes_e(24));
uoSelectType_e uo_GenSelREFERENCECURVES(uoSelTypes_e(26));
uoSelectType_e uo_GenSelREFSURFACES(uoSelTypes_e(27));
uoSelectType_e uo_GenSelCTHREADS(uoSelTypes_e(39));
uoSelectType_e uo_GenSelBOMS(uoSelTypes_e(54));
uoSelectType_e uo_GenSelUNSUPPORTED(uoSelTypes_e(-1));

namespace {

// Works on the global set itself through the reference, adding codes in list order.
void addCodes(uoSelectType_e& set, std::initializer_list<int> codes) {
    for (int code : codes) set.add(uoSelTypes_e(code));
}

// Holds no data; it exists so that its constructor runs the filling code during load, with no call
// needed from outside.
struct CompositeSelectionSets {
    CompositeSelectionSets() {
        // The codes repeat the literals given to the single-code sets above, here edges, faces,
        // vertices and silhouettes. Nothing links the two places, so a code changed there must be
        // changed here as well.
        addCodes(uo_GenSelBODYENTS, {1, 2, 3, 46});
        addCodes(uo_GenSelDATUMGEOM, {4, 5, 6});
        addCodes(uo_GenSelREFGEOMENTS, {51, 52});
        addCodes(uo_GenSelSKETCHITEMS, {10, 11, 34, 56});
        // Code 42 has no single-code set in this file; it appears only here and in the detail
        // feature list.
        addCodes(uo_GenSelDIMITEMS, {13, 14, 15, 35, 16, 17, 28, 31, 36, 38, 39, 40, 42, 49, 54});
        // Every code here is also in uo_GenSelDIMITEMS, so the two sets overlap and a code does
        // not identify one composite set.
        addCodes(uo_GenSelDETAILFEATS, {16, 17, 28, 31, 42, 39});
        addCodes(uo_GenSelASSEMITEMS, {20, 32, 33, 21});
        addCodes(uo_GenSelEXTSKETCHITEMS, {25, 24});
    }
};

// Objects in a translation unit are initialised from top to bottom, so this definition has to stay
// below every set it fills. Placed higher, it would call add on sets whose constructors had not
// run yet, and those constructors would run afterwards on the filled objects.
const CompositeSelectionSets compositeSelectionSets;

} // namespace

// A const object at namespace scope is local to its file by default. The extern declarations in
// mathgeom/mgPoint.h are what make these four visible to mgPoint.cpp, so that include must stay.
// The constructor normalises, which leaves a component of exactly 1.0 unchanged.
const mgUnitVector_c mg_xAxis(1.0, 0.0, 0.0);
const mgUnitVector_c mg_yAxis(0.0, 1.0, 0.0);
const mgUnitVector_c mg_zAxis(0.0, 0.0, 1.0);
// A plain vector, not a unit vector, matching the reference type that mgVector_c::nullVector()
// returns.
const mgVector_c mg_nullVector(0.0, 0.0, 0.0);
