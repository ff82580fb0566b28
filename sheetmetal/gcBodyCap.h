// Joining two capped bodies through middle bodies: a body cap pairs a body with the cap faces
// at which it is to be joined. The caps are united locally, by face booleans restricted to the
// cap faces, the faces that mate with them and their neighbours; when that fails and both end
// bodies are sound, all bodies are united in one operation instead.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcFace_w;
class gcEntityList_c;

class ZEPGCU_API gcBodyCap_c {
public:
    gcBodyCap_c() = default;
    // The body (not owned) and a list of its own holding the given faces (none when null).
    gcBodyCap_c(gcBody_w* body, gcEntityList_c* faces);
    ~gcBodyCap_c();
    gcBodyCap_c(const gcBodyCap_c&) = delete;
    gcBodyCap_c& operator=(const gcBodyCap_c&) = delete;

    void setBody(gcBody_w* body) { m_body = body; }
    gcBody_w* getBody() const { return m_body; }
    // The cap faces; an empty list for a cap that has none yet.
    const gcEntityList_c& getFaceList() const;
    // Appends the face, making the list on first use.
    void addFace(gcFace_w* face);

private:
    gcBody_w* m_body = nullptr;
    gcEntityList_c* m_faceList = nullptr;
};

// Unites the bodies of the caps through the middle bodies: locally first, then, when that fails
// and the first cap body of each array is valid and checks clean, globally. Both arrays must
// hold a cap, else 20018 (severity 2). On success *result is the united body, one of the cap
// bodies; the bodies united into it die.
ZEPGCU_API utStatus_c gc_uniteThreeBodies(suTypedPtrArray<gcBodyCap_c>* firstCaps, const gcEntityList_c& middle,
                                          suTypedPtrArray<gcBodyCap_c>* secondCaps, gcBody_w** result);
// Unites the middle bodies, then the second body, into the first in one kernel operation; ok
// only when exactly one body results, which is the first and goes to *result; else 20018
// (severity 2).
ZEPGCU_API utStatus_c gc_uniteThreeBodiesGlobal(gcBody_w* first, const gcEntityList_c& middle, gcBody_w* second,
                                                gcBody_w** result);
