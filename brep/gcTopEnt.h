// The common base of the topology wrappers (bodies, shells, regions, faces, loops, coedges,
// edges, vertices): the topology type codes and the queries every topological entity offers.
// Like gcEnt_w it has no data: the object pointer is the kernel tag (null = none).
#pragma once
#include "kernel/gcEnt.h"
#include "edsps/tokens.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgXform_c;
class gcFace_w;
class gcAttribDef_w;
class gcPointerAttrib_w;

// Receives the wrong-type messages of the topology wrappers; does nothing.
ZEPGCU_API void gc_traceMethod(const unsigned short* text);

class ZEPGCU_API gcTopEnt_w : public gcEnt_w {
public:
    static int vertexType() { return edsps::CLASS_VERTEX; }
    static int edgeType() { return edsps::CLASS_EDGE; }
    static int loopType() { return edsps::CLASS_LOOP; }
    static int faceType() { return edsps::CLASS_FACE; }
    static int shellType() { return edsps::CLASS_SHELL; }
    static int bodyType() { return edsps::CLASS_BODY; }
    static int assemblyType() { return edsps::CLASS_ASSEMBLY; }
    static int coedgeType() { return edsps::CLASS_FIN; }
    static int noEntType() { return -1; }

    // A wrapper is its tag: assigning copies nothing of its own.
    gcTopEnt_w& operator=(const gcTopEnt_w&);

    // The topology type code of the entity, -1 (traced) for anything that is not topology.
    int identity() const;
    // An edge's type code (5002) or a curve's (3001..3009); the deepest code otherwise.
    int curveIdentity() const;

    // Nearest point of the entity to the point; parameters (one for a curve, edge or loop,
    // else two), the distance (negative inside a solid) and the entity it lies on, each when
    // asked. 1 on success, 0 on a kernel failure (nothing written).
    int closestPointOn(const mgPoint_c& point, mgPoint_c* nearest, double* params, double* distance,
                       gcTopEnt_w** nearestEnt);
    // Closest approach of this and the other entity; every output may be null. Always 1.
    int closestApproach(gcTopEnt_w* other, mgPoint_c* onThis, mgPoint_c* onOther, double* distance,
                        double* const paramsThis, double* const paramsOther);
    // The same with the other entity (a body, edge or face) placed by the transform.
    int closestApproach_Asm(gcTopEnt_w* other, mgPoint_c* onThis, mgPoint_c* onOther, double* distance,
                            mgXform_c* placing);
    // Clash of two placed entities: interference out (kinds 4-6), touching out (kinds 1, 7;
    // may be null). Returns the number of clash records.
    static int topolClash(gcTopEnt_w* first, gcTopEnt_w* second, mgXform_c* firstXform,
                          mgXform_c* secondXform, int option, int& interferes, int* touching);
    // Mass properties: amount, periphery, centre, mass, inertia (nine doubles); every output
    // may be null; accuracy <= 0 means 0.995. 1 on success, 0 on a kernel failure.
    int calcMprop(double* amount, double accuracy, double* periphery, mgPoint_c* centre, double* mass,
                  double* inertia, int* fault) const;
    // Containment of the point: 1 inside, 2 outside, 3 on the boundary (also on failure).
    int isPointOn(const mgPoint_c& point) const;
    // For an edge or a vertex: the adjacent face whose normal is most nearly parallel to the
    // direction, skipping faces through the excluded point; null when none.
    gcFace_w* getExtremeAngleFace(const mgPoint_c& point, const mgUnitVector_c& dir, mgPoint_c* exclude);
    // For a face or an edge: the extreme point along the directions and the entity it lies on;
    // null (point untouched) otherwise.
    gcTopEnt_w* findExtremePoint(const mgVector_c& dir1, mgPoint_c* point, const mgVector_c* dir2,
                                 const mgVector_c* dir3) const;
    // The entity's pointer attribute of def holding p, at position pos (-1: any); null when none.
    gcPointerAttrib_w* getAttribPointer(gcAttribDef_w* def, void* p, int pos);
    void dumpAllAttrib();
};
