// Face identity: the host's surface-identity objects tied to kernel faces by "FACE_ID"
// (permanent, stamped by the host) and "TEMP_SURFID" (stamped from the library's counter)
// attributes, and the searches that find faces by identity.
#pragma once
#include "kernel/gcAttrib.h"

class gcEntityList_c;
class suPtrArray;

// The host's surface-identity object: reference counted, deleted by the system through its
// virtual destructor when the count reaches 0, and able to tell whether another object
// identifies the same surface.
class ZEPGCU_API gcSurfaceIdRep_c {
public:
    // Every object is entered in the set of live identity objects while it exists, so that a
    // pointer read back from a part file can be checked before it is used.
    gcSurfaceIdRep_c();
    gcSurfaceIdRep_c(const gcSurfaceIdRep_c& other);
    gcSurfaceIdRep_c& operator=(const gcSurfaceIdRep_c& other) = default;
    virtual ~gcSurfaceIdRep_c();
    // 1 when rep is an identity object that exists now (not deleted); 0 for null.
    static int isLive(const gcSurfaceIdRep_c* rep);
    // Non-zero when other identifies the same surface.
    virtual int isSameSurface(const gcSurfaceIdRep_c* other) const = 0;

    int refCount = 0;
};
typedef gcSurfaceIdRep_c moSurfaceIdRep_c;

// The host's handle of a surface identity: a reserved word, then the object.
class ZEPGCU_API gcSurfaceId_c {
public:
    gcSurfaceId_c() = default;
    explicit gcSurfaceId_c(gcSurfaceIdRep_c* rep) : m_rep(rep) {}
    gcSurfaceIdRep_c* getRep() const { return m_rep; }

private:
    const void* m_reserved = nullptr;
    gcSurfaceIdRep_c* m_rep = nullptr;
};

// Host predicate of getAllFacesThat: receives the address of the attribute's values
// (value 0 the surface-identity object, value 1 the stamp) and the host's context.
typedef unsigned char (*gcFaceIdPredicate_f)(moSurfaceIdRep_c** values, void* context);

class ZEPGCU_API gcFaceIdAttrib_w : public gcPointerAttrib_w {
public:
    using gcAttrib_w::getAllFromBody;
    using gcAttrib_w::getAllFromEntity;
    using gcAttrib_w::getFromEntity;

    static gcFaceIdAttrib_w* makeFaceIdAttribute(gcFace_w* face, gcSurfaceIdRep_c* rep, unsigned long stamp);
    static gcFaceIdAttrib_w* makeTempIdAttribute(gcFace_w* face, gcSurfaceIdRep_c* rep);
    static gcFaceIdAttrib_w* getFromEntity(gcTopEnt_w* ent);
    static gcFaceIdAttrib_w* getTempFromEntity(gcTopEnt_w* ent);
    static int getAllFromEntity(gcTopEnt_w* ent, gcFaceIdAttrib_w*** out);
    static int getAllTempFromEntity(gcTopEnt_w* ent, gcFaceIdAttrib_w*** out);
    static int getAllFromBody(gcBody_w* body, gcFaceIdAttrib_w*** out);
    static int getAllTempFromBody(gcBody_w* body, gcFaceIdAttrib_w*** out);
    // The face's "FACE_ID" with the smallest stamp (stamps compared as signed 32-bit
    // numbers; the first of equal stamps wins); null when none.
    static gcFaceIdAttrib_w* getOldestFromEntity(gcFace_w* face);

    unsigned long getTimeStamp() const;
    moSurfaceIdRep_c* getSurfaceIdRep() const;
    gcSurfaceIdRep_c* getGcSurfaceIdRep() const;
    // Replaces value 0 with rep, keeping the stamp; no reference count changes.
    void resetAll(gcSurfaceIdRep_c* rep);
    gcFace_w* getFace() const;

    // Faces of the body whose "FACE_ID" matches id, each put once into out; returns the
    // number of matching attributes.
    static int getMatchingFaces(gcBody_w* body, const gcSurfaceId_c& id, suPtrArray* out);
    // Faces of the body whose "FACE_ID" the predicate accepts, appended once each to list in
    // kernel order; returns how many were appended.
    static int getAllFacesThat(gcBody_w* body, gcEntityList_c* list, gcFaceIdPredicate_f pred, void* ctx);

    static gcAttribDef_w* faceId_ad;
    static gcAttribDef_w* edgeId_ad;
    static gcAttribDef_w* tempSurfId_ad;
    static gcAttribDef_w* derivedEdgeId_ad;
    static gcAttribDef_w* thinClosingEdgeId_ad;
    static gcAttribDef_w* edgeSource_ad;
    static gcAttribDef_w* fromEdgeId_ad;
    static gcAttribDef_w* reversedFromEdgeId_ad;
    static gcAttribDef_w* fromEdgeId2_ad;
    static gcAttribDef_w* fromDerivedEdgeId_ad;
    static gcAttribDef_w* fromThinClosingEdgeId_ad;
    static gcAttribDef_w* fromSketchEntPtr_ad;
};

ZEPGCU_API gcFaceIdAttrib_w* gc_AssignSurfId(gcFace_w* face, gcSurfaceIdRep_c* rep, int incRef, unsigned long stamp);
ZEPGCU_API gcFaceIdAttrib_w* gc_AssignTempId(gcFace_w* face, gcSurfaceIdRep_c* rep, int incRef);
ZEPGCU_API void gc_ResetMaxTimeStamp(unsigned long s);
ZEPGCU_API void setTraceSurfId(int on);
ZEPGCU_API int dbg_gcTraceSurfId();
