// Edge fillets and chamfers: blends attached to edges of one body and made on it in one kernel
// step, the new blend faces checked, per-face data and the kernel's blend fault reported back,
// kernel faults turned into the host's message identifiers.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/utStatus.h"

class gcEntityList_c;
class gcFace_w;

// The host's hook, called once after the blends are attached and before they are made, with
// the list of attached blends.
typedef void (*gcFilletCallback_t)(gcEntityList_c&);

// Constant-radius fillet of the edges (all of one body). firstFace (required) and lastFace
// receive the first and last new face; newFaces, when given, receives the new faces; faceData,
// when given, a new[] array of one int per new face (the caller deletes it). When the kernel
// reports a blend fault, its first entity goes to faultEnts and the code and second entity to
// blendFault and faultEnt2. The last argument is not read.
ZEPGCU_API utStatus_c velFilletEdge(gcEntityList_c* edges, double radius, int replace, int crossSection,
                                    gcFace_w** firstFace, gcFace_w** lastFace, gcEntityList_c* newFaces,
                                    int** faceData, gcFilletCallback_t callback, gcEntityList_c* faultEnts,
                                    int* blendFault, int* faultEnt2, int notRead);

// Variable-radius fillet: one coedge per edge; radii holds two values per coedge, the radius at
// its start point and at its end point (in the coedge's direction). Outputs as velFilletEdge,
// without face outputs or callback. tolMode 1 widens the blend tolerance tenfold.
ZEPGCU_API utStatus_c velVarFilletEdges(gcEntityList_c* coedges, double* radii, int noPropagate, int replace,
                                        int crossSection, int tolMode, gcEntityList_c* newFaces, int** faceData,
                                        gcEntityList_c* faultEnts, int* blendFault, int* faultEnt2, int notRead);

// Two-distance chamfer of the edges; blends on dropEdges are removed when the blend check
// reports them. Returns 0 on success, 1055 when a distance does not fit the faces, 1056 when
// the chamfer could not be made or checked, 1057 when it could not be attached, 1058 when a
// distance is not valid. firstFace and secondFace (both required) receive new faces 1 and 2.
ZEPGCU_API int velChamferEdge(gcEntityList_c* edges, gcEntityList_c* dropEdges, double distance1,
                              double distance2, gcFace_w** firstFace, gcFace_w** secondFace,
                              gcEntityList_c* newFaces, int** faceData, gcFilletCallback_t callback,
                              gcEntityList_c* faultEnts, int* blendFault, int* faultEnt2, int notRead);
