// Inside the three-body unite: the local steps over cap faces. Not installed; exported for the
// tests.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include <vector>

class gcBody_w;
class gcFace_w;
class gcBodyCap_c;
class gcEntityList_c;

// Every cap of the second array, then of the first, united with the bodies gathered so far
// (the middle bodies at the start); the body of the last cap handled into *result.
ZEPGCU_API utStatus_c gc_uniteCapsLocally(suTypedPtrArray<gcBodyCap_c>* firstCaps, const gcEntityList_c& middle,
                                          suTypedPtrArray<gcBodyCap_c>* secondCaps, gcBody_w** result);
// The cap faces of body united with each body of others in turn (until no cap face is left);
// gathered then holds body and the others still alive, each once. The first failing pair's
// status, else ok.
ZEPGCU_API utStatus_c gc_uniteCapWithBodies(gcBody_w* body, const std::vector<gcFace_w*>& capFaces,
                                            const std::vector<gcBody_w*>& others, std::vector<gcBody_w*>& gathered);
// The face-set unite of the cap faces (with their neighbours) and the faces of other that mate
// with them (with theirs); ok and nothing done when none mates. The bodies the boolean gave go
// to results (when given) also when it reports an empty unite (10352).
ZEPGCU_API utStatus_c gc_uniteCapFacesWithBody(const std::vector<gcFace_w*>& capFaces, gcBody_w* other,
                                               std::vector<gcBody_w*>* results);
// Each face once, then each face across the edges of their peripheral loops once.
ZEPGCU_API std::vector<gcFace_w*> gc_collectFacesAndNeighbours(const std::vector<gcFace_w*>& faces);
// The faces of body lying in the plane of the planar face that mate with it, appended to out:
// a single candidate as it is; of several, those facing the face (the ones facing its way go)
// that touch it. 1 when some were appended.
ZEPGCU_API int gc_findMatingFaces(gcBody_w* body, gcFace_w* face, std::vector<gcFace_w*>* out);
