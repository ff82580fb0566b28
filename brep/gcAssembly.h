// The assembly wrapper: a kernel assembly placing bodies (or other assemblies) by transforms,
// for drawings of assembly views and for interference detection. Like every topology wrapper
// it has no data: the object pointer is the kernel assembly tag.
#pragma once
#include "brep/gcTopEnt.h"

class gcBody_w;
class gcEntityList_c;
class mgXform_c;
class suPtrArray;
class CPtrArray;
class CMapPtrToPtr;
class utStatus_c;
class gcBucket_c;
class mgModelPerspInfo_c;

class ZEPGCU_API gcAssembly_w : public gcTopEnt_w {
public:
    // A new assembly with one instance of each body itself under its transform (null: the
    // identity), and for each instance an occurrence record {i, -1} in gc_OccurenceNumMap.
    // A transform the kernel cannot take (zero scale) places nothing. A count of 0 or less
    // gives an empty assembly; null when the kernel makes none.
    static gcAssembly_w* makeAssembly(int count, gcBody_w** const bodies, mgXform_c** const xforms);
    // Deletes the assembly and its instances; the placed bodies and the records stay.
    void destroy();
    // A new assembly of instance copies of the bodies (a body listed twice is copied once):
    // instanceBodies[i] receives the copy placed for bodies[i]. A sheet body stops the build
    // with *noSheet 0 (else 1); the assembly made so far is returned.
    static gcAssembly_w* buildAssembly(int count, gcBody_w** const bodies, mgXform_c** const xforms,
                                       gcBody_w** const instanceBodies, int* noSheet);
    // A new assembly holding one instance of sub under the transform; empty for a null sub.
    static gcAssembly_w* createAssemblyInstance(gcAssembly_w* sub, mgXform_c* xform);
    // Places the body in the assembly: the copy that sources/copies pair with it when listed,
    // else a new instance copy, which is returned (the arrays are not changed). Null when an
    // existing copy was used or nothing could be placed.
    static gcBody_w* addBodyInstance(gcAssembly_w* assembly, gcBody_w* body, mgXform_c* xform,
                                     suPtrArray& sources, suPtrArray& copies);
    // Takes the assembly apart, depth first: each instance's part (a body, or a sub-assembly
    // taken apart in turn) to parts, its transform as a new mgXform_c to xforms, its assembly to
    // owners; the instance is deleted, the part stays. Adds the number of instances to *count.
    // The arrays and the transforms belong to the caller.
    static void makeBodyListFromParazepAssem(gcBody_w* assembly, suPtrArray& parts, suPtrArray& xforms,
                                             suPtrArray& owners, int* count);
    // Interference of the placed bodies (bodies[i] under xforms[i], an mgXform_c* or null),
    // pairs i < j whose placed boxes clash. Without an intersection list: 1 at the first pair
    // that clashes. With one: the intersection of the placed copies; each result with more
    // regions than the limit (0 strict, else 1) is listed and, with a pair map, mapped to a new
    // CPtrArray of the two source bodies; the caller owns both. 1 when a result had at least
    // the limit's regions. Strict and no intersection although the clash found interference:
    // status 11980, severity 2. touching: that of the last pair tested.
    static int interferes(const CPtrArray& bodies, const CPtrArray& xforms, gcEntityList_c* intersections,
                          CMapPtrToPtr* pairs, int strict, utStatus_c* status, int* touching);

    // ---- Hidden lines of assemblies (drawing/gcDrawAssembly.cpp) --------------------------
    // Hidden lines of every instance in one picture, each instance hiding the others; each
    // instance's lines go to the bucket's instance record of its body (its list position set
    // from the occurrence records), the others to the bucket. size: the drawing's size for the
    // chord tolerance.
    void generateHiddenLines(gcBucket_c* bucket, mgXform_c* view, double size, mgModelPerspInfo_c* perspective);
    // Hidden lines of the bodies at their placements (mgXform_c*) through a temporary assembly,
    // then each body's hatch at its placement (instances and their transforms, mgXform_c*, give
    // the hatch's context). A scene with a body cut by a section surface draws no hidden lines:
    // each body its hatch, a cut body also the wireframe of its visible faces. The bodies end
    // where they started. 1 when done (also for no bodies), 0 when the arrays differ in length.
    static int CreateAssemblyHiddenLines(const CPtrArray& bodies, const CPtrArray& placements,
                                         const CPtrArray& instances, const CPtrArray& instanceXforms,
                                         gcBucket_c* bucket, mgXform_c* view, double size,
                                         mgModelPerspInfo_c* perspective);
};
