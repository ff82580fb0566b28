// Inside the core: the temporary stamp counter and the identity helpers of the modelling code
// (exported only so that the tests can drive them).
#pragma once
#include "kernel/gcFaceId.h"
#include <cstdint>

// The temporary stamp counter: 1 at load, grows by one per temporary identity.
extern ZEPGCU_API std::uint32_t gc_maxTimeStamp;

ZEPGCU_API gcSurfaceIdRep_c* gc_GetSurfaceIdRep(gcSurfaceId_c* id);
// A "TEMP_SURFID" for id's object unless the entity carries any face identity; 1 when added.
ZEPGCU_API int gc_AssignTempIdIfNone(gcTopEnt_w* ent, gcSurfaceId_c* id);
// The same for every face of the body in face order; 1 when any face received one.
ZEPGCU_API int gc_AssignTempIdsToBody(gcBody_w* body, gcSurfaceId_c* id);
