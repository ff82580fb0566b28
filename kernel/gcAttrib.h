// Attribute wrappers: the system's data hung on kernel entities so that it travels with
// faces, edges and bodies through modelling. Pointer (integer) attributes, string attributes
// and the entity tolerance, with the attribute definitions made at session start.
#pragma once
#include "kernel/gcEnt.h"

// A kernel attribute definition; the pointer is its tag.
class ZEPGCU_API gcAttribDef_w : public gcEnt_w {};

class ZEPGCU_API gcAttrib_w : public gcEnt_w {
public:
    // The first attribute of def on ent, null when none.
    static gcAttrib_w* getFromEntity(gcTopEnt_w* ent, gcAttribDef_w* def);
    // Every attribute of def on ent: the count, and when out is given a kernel-allocated
    // array in *out (freed with freeAttribList).
    static int getAllFromEntity(gcTopEnt_w* ent, gcAttribDef_w* def, gcAttrib_w*** out);
    // Every attribute of def anywhere in the body.
    static int getAllFromBody(gcBody_w* body, gcAttribDef_w* def, gcAttrib_w*** out);
    static int freeAttribList(gcAttrib_w** list);
    // Deletes the attributes of def on ent; how many.
    static int destroyAllOnEntity(gcTopEnt_w* ent, gcAttribDef_w* def);
    // Deletes every attribute of def in the body, or with a null def of every definition of
    // the name map; how many.
    static int destroyAllOnBody(gcBody_w* body, gcAttribDef_w* def);
    static int destroyAllOnBodyByName(gcBody_w* body, char* name);

    gcTopEnt_w* getEntity() const;
    gcAttribDef_w* getAttribDef();
    void destroy();

protected:
    static gcAttrib_w* makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def);
};

class ZEPGCU_API gcPointerAttrib_w : public gcAttrib_w {
public:
    // Makes a definition of nInts integer fields (at most 3) for ownerType (-1: face, loop,
    // edge and vertex), class 5806 when classFlag is set else 5801, and enters it in the map.
    static gcAttribDef_w* defineAttribute(unsigned short* name, int ownerType, int classFlag, int nInts);
    // A new attribute holding p. Host pointers are stored as handles of the kernel's
    // registry, so no pointer is ever cut to 32 bits.
    static gcPointerAttrib_w* makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, void* p);
    static gcPointerAttrib_w* makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, int n, int* values);

    // All integers of field 0 and a kernel-allocated array of them in *out.
    int getIntValues(int** out) const;
    void setIntValues(int* values, int n, int field);
    void* getPointer() const;
    void resetPointer(void* p);

    static gcAttribDef_w* bodyRecipe_ad;
    static gcAttribDef_w* loopRefWraper_ad;
    static gcAttribDef_w* entTimeStamp_ad;
    static gcAttribDef_w* trackEdge_ad;
    static gcAttribDef_w* trackFace_ad;
    static gcAttribDef_w* trackFace2_ad;
    static gcAttribDef_w* trackBody_ad;
    static gcAttribDef_w* flipSheetFromWire_ad;
    static gcAttribDef_w* parentSketEnt_ad;
    static gcAttribDef_w* silhData_ad;
    static gcAttribDef_w* xFormData_ad;
    static gcAttribDef_w* surfaceAutomation_ad;
    static gcAttribDef_w* bodyAutomation_ad;
    static gcAttribDef_w* faceAutomation_ad;
    static gcAttribDef_w* edgeAutomation_ad;
    static gcAttribDef_w* vertexAutomation_ad;
    static gcAttribDef_w* loopAutomation_ad;
    static gcAttribDef_w* shellAutomation_ad;
    static gcAttribDef_w* attribAutomation_ad;
    static gcAttribDef_w* faceHatchPtr_ad;
    static gcAttribDef_w* surfaceCutBody_ad;
    static gcAttribDef_w* invisibleFace_ad;
    static gcAttribDef_w* CurvatureFlag_ad;
};

class ZEPGCU_API gcStringAttrib_w : public gcAttrib_w {
public:
    static gcAttribDef_w* defineAttribute(const CString& name);
    static gcStringAttrib_w* makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, const CString& text);
    int resetString(const CString& text);
    int getString(CString* out) const;
};

class ZEPGCU_API gcTolerAttrib_w : public gcAttrib_w {
public:
    static gcAttribDef_w* defineAttribute();
    // Keeps the entity's tolerance at least tol; 1.
    static int setTolerance(gcTopEnt_w* ent, double tol);
    // Overwrites the value of an existing tolerance attribute; 1.
    static int resetTolerance(gcTopEnt_w* ent, double tol);
    // 1 when the entity carries the attribute (its value, 0.0 when empty, to out).
    static int getTolerance(gcTopEnt_w* ent, double* out);
    static int clearTolerance(gcTopEnt_w* ent);

    static gcAttribDef_w* entToleranced_ad;
};
