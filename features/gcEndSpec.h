// The host's description of how an extrusion ends: two ends (end 0 along the extrusion
// direction, end 1 along the reversed one), each with its end condition, distance, end
// entities and draft settings. The host builds and fills it; the extrusion only reads it.
#pragma once
#include "kernel/gcExport.h"
#include "kernel/gcEntityList.h"
#include "mathgeom/mgBBox.h"
#include "zepmfcu/utStatus.h"

class gcTopEnt_w;

// End conditions of one end of an extrusion.
enum gcEndSpecType_e : int {
    gcEndBlind = 0,             // sweep the end's distance
    gcEndThroughAll = 1,        // through the whole target (or the model box)
    gcEndUpToNext = 2,          // up to the next face of the target
    gcEndBlindToEntity = 3,     // blind; the end list may hold the entity the distance reaches
    gcEndUpToEntity = 4,        // up to the first face or surface of the end list
    gcEndOffsetFromEntity = 5,  // as 4, the end moved back towards the profile by the distance
    gcEndMidPlane = 6,          // end 0 only: symmetric about the profile plane
};

class ZEPGCU_API gcEndSpec_c {
public:
    gcEndSpec_c();
    // Deletes the entities of the ends that own them (end 1 only when both ends are used):
    // surfaces, and the sheet bodies of sheet faces; faces of solids are never deleted.
    ~gcEndSpec_c();

    // Every pointer addresses two values, one per end (lists: two consecutive lists). Stores
    // the single-end flag, both types and distances and appends the listed entities; fails
    // with 10177 when a used end of type 4 or 5 has no entity, and then keeps the previous
    // draft settings. useAdjacentFaces is not read (see setUseAdjacentFaces).
    utStatus_c set(int singleEnd, gcEndSpecType_e* types, double* distances, gcEntityList_c* lists,
                   int* draftChecks, int* draftDirs, double* angles, int* useAdjacentFaces);

    // The first entity of end i's list (a face or a surface); null when empty or i not 0/1.
    gcTopEnt_w* getFace(int i);

    gcEndSpecType_e getType(int i) { return type[i]; }
    double getDistance(int i) { return distance[i]; }
    void setDistance(double d, int i) { distance[i] = d; }
    int getSingleEnd() { return singleEnd; }
    void setModelBBox(mgBBox_c& box) { modelBBox = box; }
    mgBBox_c& getModelBBox() { return modelBBox; }
    double getAngle(int i) { return angle[i]; }
    void setAngle(double a, int i) { angle[i] = a; }
    int getDraftCheck(int i) { return draftCheck[i]; }
    int getDraftDir(int i) { return draftDir[i]; }
    void setDraftDir(int v, int i) { draftDir[i] = v; }
    int getUseAdjacentFaces(int i) { return useAdjacentFaces[i]; }
    void setUseAdjacentFaces(int v, int i) { useAdjacentFaces[i] = v; }

    int singleEnd;
    gcEndSpecType_e type[2];
    double distance[2];
    gcEntityList_c endEntities[2];
    int draftCheck[2];
    int draftDir[2];
    double angle[2];
    mgBBox_c modelBBox;
    int useAdjacentFaces[2];
    int ownsEntities[2];

private:
    gcEndSpec_c(const gcEndSpec_c&) = delete;
    gcEndSpec_c& operator=(const gcEndSpec_c&);
};
