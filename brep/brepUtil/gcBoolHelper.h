// The boolean helper: carries the options of the kernel's body and face booleans, the matched
// entity pairs that tell the kernel which entities of target and tool coincide, and kernel
// groups on the tools' regions by which the outcome of a subtract is judged afterwards. An
// ordinary object on the caller's stack, living for one operation.
#pragma once
#include "kernel/gcExport.h"
#include "edsps/tokens.h"
#include "zepmfcu/utStatus.h"

class gcBody_w;
class gcTopEnt_w;
class suPtrArray;

// The kernel's entity-match record, 24 bytes: 1, first tag, second tag, match token, tolerance.
struct gcBoolMatch_s {
    int version;
    int first;
    int second;
    int matchToken;
    double tolerance;
};
static_assert(sizeof(gcBoolMatch_s) == 24, "the kernel reads 24-byte match records");

class ZEPGCU_API gcBoolHelper_c {
public:
    // Fence of a boolean with sheet tools: none (18212), front (18210), back (18211).
    enum gcFENCE_e { fenceNone = 0, fenceFront = 1, fenceBack = 2 };

    gcBoolHelper_c();
    // Frees the matches, deletes the subtract-id groups and switches general topology off
    // again when this helper switched it on.
    ~gcBoolHelper_c();
    gcBoolHelper_c(const gcBoolHelper_c&) = delete;
    gcBoolHelper_c& operator=(const gcBoolHelper_c&) = delete;

    static int uniteType() { return edsps::BOOL_UNITE; }
    static int subtractType() { return edsps::BOOL_SUBTRACT; }
    static int intersectType() { return edsps::BOOL_INTERSECT; }

    // option0, fence, general topology (switched on in the kernel when not 0), option2, option3.
    void setBoolOptions(int option0, gcFENCE_e fence, int generalTopology, int option2, int option3);

    // A kernel group of the tool's regions (solid regions only for a solid); its tag, 0 when
    // the kernel made none (kept in the list all the same).
    int makeSubtractId(gcBody_w* tool);
    // After a subtract: 11836 (severity 2) when no group ended in the target, 11837
    // (severity 1) when some did not, ok when all did.
    utStatus_c isSubtractReal(gcBody_w* target);
    suPtrArray* getSubtractIds() { return subtractIds; }

    // addMatch(first[i], second[i], kind[i]) for each i of the first array; the number of
    // match records held.
    int matchEnts(suPtrArray& first, suPtrArray& second, suPtrArray& kinds);
    // Matches from the "SOURCEEDGE_ID" attributes of the tools' edges and faces; pairs are
    // (target entity, tool entity) when orderFlag is set. The number of records held.
    int makeMatchesFromAttribs(gcBody_w* target, gcBody_w** tools, int n, int orderFlag);
    // Records a match of kind 1, 2 or 3 (others are refused) at the largest of 2e-6 and the
    // tolerances of whichever entities are edges.
    void addMatch(gcTopEnt_w* first, gcTopEnt_w* second, int kind);
    // The number of match records held.
    int matchCount() const;
    // The records (null when none).
    const gcBoolMatch_s* matchRecords() const;

    // The body boolean; the result array is the kernel's and belongs to the caller (free it
    // with gc_MemoryFree, or hold it in a gcArrayKeeper_c).
    utStatus_c doBodyBoolean(int operation, gcBody_w* target, int nTools, gcBody_w** tools, int* count,
                             gcBody_w*** bodies);
    // The face boolean of the target faces with the tool faces; results as doBodyBoolean.
    utStatus_c doFaceBoolean(int operation, suPtrArray& targetFaces, suPtrArray& toolFaces, int* count,
                             gcBody_w*** bodies);

    static void destroyMatchAttrib(gcBody_w** const bodies, int n);
    // 1 when the body itself carries a "SOURCEEDGE_ID" attribute.
    static int hasMatchAttrib(gcBody_w* body);
    // The status of a kernel fault after the last boolean of this helper.
    utStatus_c mapKernelFault(int fault, int count);

    // Kernel tokens of the fence.
    static int fenceToken(gcFENCE_e fence);

private:
    int option0 = 1;
    int generalTopology = 0;
    int option2 = 0;
    int option3 = 0;
    int opToken = edsps::BOOL_UNITE;
    gcFENCE_e fence = fenceNone;
    void** matches = nullptr;
    suPtrArray* subtractIds = nullptr;
};
