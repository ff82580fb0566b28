// Selection-type sets: what a pick or a filter of the host's user interface may select,
// as an ordered set of the host's selection codes, with the library's ready-made sets.
#pragma once
#include "mathgeom/mgExport.h"
#include "mfc/CDWordArray.h"
#include <cstdint>

// A selection code: the host's automation selection-type number. 0 means no type.
enum uoSelTypes_e : int32_t {};
// The host's automation selection type; the same numbers as uoSelTypes_e.
enum kqSelectType_e : int32_t {};

class ZEPMGU_API uoSelectType_e {
public:
    uoSelectType_e();
    // The empty set for 0 or -1, else the set holding code.
    uoSelectType_e(uoSelTypes_e const& code);
    uoSelectType_e(uoSelectType_e const& other);
    ~uoSelectType_e();

    uoSelectType_e& operator=(uoSelectType_e const& other);

    // Appends code unless present (0 and -1 included).
    void add(uoSelTypes_e const& code);
    // Removes the first occurrence of code.
    void unset(uoSelTypes_e const& code);
    // Removes the first occurrence of each code of other.
    void unset(uoSelectType_e const& other);
    int getNumOfTypes() const;

    // Union in order of first appearance.
    uoSelectType_e operator|(uoSelectType_e const& other) const;
    uoSelectType_e operator|(uoSelTypes_e code) const;
    // Membership; 0 asks whether the set is empty.
    int operator&(uoSelTypes_e const& code) const;
    // 1 when the sets share a code (or other holds 0 and this set is empty).
    int operator&(uoSelectType_e const& other) const;
    // Containment: 1 when every code of other is in this set (two empty sets included).
    int operator==(uoSelectType_e const& other) const;

    static kqSelectType_e uoTypeToAuType(uoSelTypes_e const& code);

    // The member codes in the order they were added.
    const CDWordArray& getTypes() const { return m_types; }

private:
    int indexOf(uoSelTypes_e code) const;

    CDWordArray m_types;
};

// A set holding a, then b unless it equals a.
ZEPMGU_API uoSelectType_e operator|(uoSelTypes_e a, uoSelTypes_e b);

// The predefined sets, built when the library is loaded.
extern ZEPMGU_API uoSelectType_e uo_GenSelNOTHING;
extern ZEPMGU_API uoSelectType_e uo_GenSelLOCATIONS;
extern ZEPMGU_API uoSelectType_e uo_GenSelOBJHANDLES;
extern ZEPMGU_API uoSelectType_e uo_GenSelBODYENTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEDGES;
extern ZEPMGU_API uoSelectType_e uo_GenSelFACES;
extern ZEPMGU_API uoSelectType_e uo_GenSelVERTICES;
extern ZEPMGU_API uoSelectType_e uo_GenSelSILHOUETTES;
extern ZEPMGU_API uoSelectType_e uo_GenSelDATUMGEOM;
extern ZEPMGU_API uoSelectType_e uo_GenSelDATUMPLANES;
extern ZEPMGU_API uoSelectType_e uo_GenSelDATUMAXES;
extern ZEPMGU_API uoSelectType_e uo_GenSelDATUMPOINTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFGEOMENTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFEDGES;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFFACES;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFSILHOUETS;
extern ZEPMGU_API uoSelectType_e uo_GenSelOLEITEMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelATTRIBUTES;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHES;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHITEMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHSEGS;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHPOINTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHTEXT;
extern ZEPMGU_API uoSelectType_e uo_GenSelSKETCHHATCH;
extern ZEPMGU_API uoSelectType_e uo_GenSelDRAWINGVIEWS;
extern ZEPMGU_API uoSelectType_e uo_GenSelDIMITEMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelDETAILFEATS;
extern ZEPMGU_API uoSelectType_e uo_GenSelGTOLS;
extern ZEPMGU_API uoSelectType_e uo_GenSelDIMENSIONS;
extern ZEPMGU_API uoSelectType_e uo_GenSelNOTES;
extern ZEPMGU_API uoSelectType_e uo_GenSelSFSYMBOLS;
extern ZEPMGU_API uoSelectType_e uo_GenSelSECTIONLINES;
extern ZEPMGU_API uoSelectType_e uo_GenSelDETAILCIRCLES;
extern ZEPMGU_API uoSelectType_e uo_GenSelCENTERMARKS;
extern ZEPMGU_API uoSelectType_e uo_GenSelBREAKLINES;
extern ZEPMGU_API uoSelectType_e uo_GenSelDATUMTAGS;
extern ZEPMGU_API uoSelectType_e uo_GenSelWELDS;
extern ZEPMGU_API uoSelectType_e uo_GenSelDTMTARGS;
extern ZEPMGU_API uoSelectType_e uo_GenSelARROWS;
extern ZEPMGU_API uoSelectType_e uo_GenSelSECTIONTEXT;
extern ZEPMGU_API uoSelectType_e uo_GenSelSHEETS;
extern ZEPMGU_API uoSelectType_e uo_GenSelASSEMITEMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelCOMPONENTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelMATES;
extern ZEPMGU_API uoSelectType_e uo_GenSelINCONTEXTFEATS;
extern ZEPMGU_API uoSelectType_e uo_GenSelMATEGROUPS;
extern ZEPMGU_API uoSelectType_e uo_GenSelCONFIGURATIONS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXPLVIEWS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXPLSTEPS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXPLLINES;
extern ZEPMGU_API uoSelectType_e uo_GenSelBODYFEATURES;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFCURVES;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXTSKETCHITEMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXTSKETCHPOINTS;
extern ZEPMGU_API uoSelectType_e uo_GenSelEXTSKETCHSEGS;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFERENCECURVES;
extern ZEPMGU_API uoSelectType_e uo_GenSelREFSURFACES;
extern ZEPMGU_API uoSelectType_e uo_GenSelCTHREADS;
extern ZEPMGU_API uoSelectType_e uo_GenSelBOMS;
extern ZEPMGU_API uoSelectType_e uo_GenSelUNSUPPORTED;
