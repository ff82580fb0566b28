// Rib regenerators: from an open profile wire drawn across a target body, the rib body (a disc
// in the wire's plane split by the wire, the side away from the material pierced away and the
// rest thickened, drafted and marked) and its unite with the target through a marker edge. The
// host gets one from makeRegenObj, calls doRibBody and then mergeRibBody, and deletes it.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CObject.h"

class gcBody_w;
class gcEdge_w;
class gcWire_w;
class gcRibSpec_c;
class utStatus_c;

class ZEPGCU_API gcRibRegen_c : public CObject {
public:
    // A gcRibRegenNoBody_c when the rib description has gcRibNoBody, else a gcRibRegenThicken_c; owned by
    // the caller. The target, wire and spec are kept by pointer and must outlive it.
    static gcRibRegen_c* makeRegenObj(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal,
                                      mgUnitVector_c& secondDir, int notRead, gcRibSpec_c* spec);

    gcRibRegen_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal, mgUnitVector_c& secondDir,
                 int notRead, gcRibSpec_c* spec);
    ~gcRibRegen_c() override;

    // The body of the rib (kept by the subclasses): null here.
    virtual gcBody_w* makeRibBody(gcWire_w* wire, utStatus_c* status);

    // The wire's ends extended, then the rib body (makeRibBody), owned by the caller, with the
    // result edge set; null on failure with 11371 (also for a reference edge not on the wire),
    // 11372, 11373, 11392 or 11423 (severity 2), and for a regenerator that makes no body (the
    // status then only tells of the extension). The wire stays extended.
    gcBody_w* doRibBody(utStatus_c* status);
    // Unites the rib body (consumed) with the target through the result edge. The target, or
    // null with 11371 (the unite failed), 11391 (the disc's boundary would stay) or 11638 (a
    // depth-cut edge would stay), severity 2; the target is then as it was.
    gcBody_w* mergeRibBody(gcBody_w* ribBody, utStatus_c* status, int flag);

    // The wire's free ends extended out of the work box; the wire, or null with 11372 when it
    // has no two free ends. The end points are not filled.
    gcWire_w* extendWireEnds(gcWire_w* wire, mgPoint_c* ends, utStatus_c* status);
    // One end (0 start, 1 end of endEdge) extended along its outward tangent past the work
    // box's bounding cube; *newEdge the extension when the kernel keeps it an edge of its own.
    void extendWireEnd(gcWire_w* wire, gcEdge_w* endEdge, int endIndex, mgPoint_c* endPoint, gcEdge_w** newEdge,
                       utStatus_c* status);
    // A drafted rib's disc trimmed at the depth where its tapered walls meet.
    void cutRibDepth(gcBody_w* disc, utStatus_c* status);
    // The walls (TRACK_FACE 11, 10, 1, 2) tapered by the draft angle about the root; the body,
    // or null with 11392 (the body deleted).
    gcBody_w* draftRibBody(gcBody_w* body, utStatus_c* status);
    // Walls marked TRACK_FACE 1 (normal along the wire normal) or 2; side faces take the
    // identities of the wire edges they came from.
    void markRibFaces(gcBody_w* body);
    // The marker edge of the rib body: an edge with a free end, else a short line scribed on the
    // wall through the root, 4e-6 into the material. Null when none.
    gcEdge_w* findResultEdge(gcBody_w* body);

    mgPoint_c& getRootPt() { return m_rootPoint; }
    mgUnitVector_c& getMaterialVec() { return m_materialDir; }
    mgUnitVector_c& getWireNormal() { return m_wireNormal; }
    const mgBBox_c& getBodyBox() const { return m_bodyBox; }
    const mgBBox_c& getWorkBox() const { return m_workBox; }
    const mgPoint_c& getMaterialPt() const { return m_materialPoint; }
    gcEdge_w* getResultEdge() const { return m_resultEdge; }

protected:
    gcBody_w* m_target = nullptr;
    gcWire_w* m_wire = nullptr;
    mgUnitVector_c m_wireNormal;
    mgUnitVector_c m_secondDir;
    gcRibSpec_c* m_spec = nullptr;
    mgBBox_c m_bodyBox;
    mgBBox_c m_workBox;
    mgPoint_c m_rootPoint;
    mgPoint_c m_materialPoint;
    mgUnitVector_c m_materialDir;
    gcEdge_w* m_resultEdge = nullptr;
};

// The regenerator of a rib that has no body.
class ZEPGCU_API gcRibRegenNoBody_c : public gcRibRegen_c {
public:
    gcRibRegenNoBody_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal, mgUnitVector_c& secondDir,
                       int notRead, gcRibSpec_c* spec);
    ~gcRibRegenNoBody_c() override;
    gcBody_w* makeRibBody(gcWire_w* wire, utStatus_c* status) override;
};

// The regenerator of a thickened rib: its root at the middle of the reference edge, its
// material across that edge (tangent x wire normal, reversed by gcRibFlipMaterial).
class ZEPGCU_API gcRibRegenThicken_c : public gcRibRegen_c {
public:
    gcRibRegenThicken_c(gcBody_w* target, gcWire_w* wire, mgUnitVector_c& wireNormal, mgUnitVector_c& secondDir,
                        int notRead, gcRibSpec_c* spec);
    ~gcRibRegenThicken_c() override;
    // The disc of the work box's sphere in the wire's plane, split by the wire, the face without
    // the material point pierced, marked, depth-cut when drafted and thickened. Null on failure
    // (11371, 11373, 11392), the disc deleted.
    gcBody_w* makeRibBody(gcWire_w* wire, utStatus_c* status) override;
};
