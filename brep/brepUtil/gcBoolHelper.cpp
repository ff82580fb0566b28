/*
 * Gathers the options and entity matches for a kernel boolean, runs it on bodies or faces, and
 * turns the kernel's fault into a status. Options and matches collect in the object first, because
 * both boolean calls read them at the moment they run. For a subtract, region groups recorded on
 * the tools beforehand are asked afterwards which part they belong to, which tells whether the
 * tools reached the target. The match array and the groups stay with the helper until its
 * destructor, which also ends the session setting it switched on.
 */
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcRegion.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/suDynArray.h"
#include "zepmfcu/suContainers.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// Indexed by kind - 1, so a kind must be checked to lie in 1 to 3 before the lookup; addMatch does
// this.
constexpr int kMatchTokens[3] = {edsps::BOOL_MATCH_KIND_1, edsps::BOOL_MATCH_KIND_2, edsps::BOOL_MATCH_KIND_3};
constexpr double kLeastMatchTolerance = 2e-6;
// Match array: capacity 8, growth step 16, linear growth.
constexpr int kMatchCapacity = 8, kMatchGrowBy = 16, kMatchGrowMode = 1;

// The slots hold integer tags, not addresses, so a value read here must never be dereferenced. The
// step through intptr_t makes the narrowing to int explicit.
int tagAt(const suPtrArray& a, INT_PTR i) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(a.GetAt(i)));
}

std::vector<int> tagsOf(const suPtrArray& a) {
    std::vector<int> tags;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) tags.push_back(tagAt(a, i));
    return tags;
}

// The larger of the floor and the entity's tolerance when it is an edge.
double withEdgeTolerance(double tol, gcTopEnt_w* ent) {
    // The type test has to come before the cast, since getTol is called on an edge only. A null
    // entity or one of another type leaves tol as it came in.
    if (ent != nullptr && ent->gcEnt_w::identity() == gcEnt_w::edgeType()) {
        double edgeTol = 0.0;
        reinterpret_cast<gcEdge_w*>(ent)->getTol(&edgeTol);
        tol = std::max(tol, edgeTol);
    }
    return tol;
}

// The kernel array of result tags widened into wrapper pointers.
void handOutBodies(int n, PK_ENTITY_t* tags, gcBody_w*** bodies) {
    // Widening happens even when the caller wants no bodies, because it is also what releases the
    // kernel's array; the wide array is then freed here instead of being handed over.
    void** wide = gc_WidenTagArray(n, tags);  // frees tags
    if (bodies != nullptr)
        *bodies = reinterpret_cast<gcBody_w**>(wide);
    else
        gc_MemoryFree(wide);
}

// The three integers of a "SOURCEEDGE_ID" attribute on the entity; false when it has none.
bool sourceEdgeValues(gcTopEnt_w* ent, int values[3]) {
    // Without the attribute, values is left untouched. With it, at least two integers are required
    // and a missing third becomes 0: a stored 17, 2 gives 17, 2, 0 and true, while a lone 17 gives
    // 0, 0, 0 and false.
    auto* attrib = static_cast<gcPointerAttrib_w*>(gcAttrib_w::getFromEntity(ent, gcFaceIdAttrib_w::edgeSource_ad));
    if (attrib == nullptr) return false;
    int* ints = nullptr;
    int n = attrib->getIntValues(&ints);
    bool ok = n >= 2 && ints != nullptr;
    for (int i = 0; i < 3; ++i) values[i] = (ok && i < n) ? ints[i] : 0;
    gc_MemoryFree(ints);
    return ok;
}
} // namespace

gcBoolHelper_c::gcBoolHelper_c() = default;

gcBoolHelper_c::~gcBoolHelper_c() {
    // Matches have two levels: a cell made with new and, inside it, an array from the dynamic
    // array functions. Each is released by its own counterpart, the inner one first because the
    // cell holds its only pointer.
    if (matches != nullptr) {
        if (*matches != nullptr) voDynamicArrayFree(*matches);
        delete matches;
    }
    if (subtractIds != nullptr) {
        for (INT_PTR i = 0; i < subtractIds->GetSize(); ++i) {
            int group = tagAt(*subtractIds, i);
            // A 0 marks a group that could not be created, so there is no entity to destroy.
            if (group != 0) gc_wrap<gcEnt_w>(group)->destroy();
        }
        delete subtractIds;
    }
    // The setting belongs to the session and not to one boolean, so it stays on for the helper's
    // whole life and is switched off here.
    if (generalTopology) gc_kernelCall([] { return PK_SESSION_set_general_topology(0); });
}

void gcBoolHelper_c::setBoolOptions(int option0Arg, gcFENCE_e fenceArg, int generalTopologyArg, int option2Arg,
                                    int option3Arg) {
    // Both booleans use option0. The fence, option2 and option3 reach the kernel only through
    // doBodyBoolean.
    option0 = option0Arg;
    fence = fenceArg;
    generalTopology = generalTopologyArg;
    option2 = option2Arg;
    option3 = option3Arg;
    if (generalTopology) gc_kernelCall([] { return PK_SESSION_set_general_topology(1); });
}

int gcBoolHelper_c::fenceToken(gcFENCE_e f) {
    switch (f) {
        case fenceFront: return edsps::BOOL_FENCE_FRONT;
        case fenceBack: return edsps::BOOL_FENCE_BACK;
        default: return edsps::BOOL_FENCE_NONE;
    }
}

// ---- Subtract ids ------------------------------------------------------------------------------

int gcBoolHelper_c::makeSubtractId(gcBody_w* tool) {
    // Must run before the boolean, while the tool still has its own regions to group. A solid tool
    // contributes only its solid regions; a tool that is not solid contributes all of them.
    if (subtractIds == nullptr) subtractIds = new suPtrArray;
    std::vector<PK_ENTITY_t> kept;
    gcEntityArray_c regions;
    int n = tool->getRegions(&regions);
    const int solidTool = tool->isSolid();
    for (int i = 0; i < n; ++i) {
        auto* region = reinterpret_cast<gcRegion_w*>(regions.items[i]);
        if (!solidTool || region->isSolid()) kept.push_back(region->tag());
    }
    PK_ENTITY_t group = 0;
    int fault = gc_kernelCall([&] {
        return PK_GROUP_create_from_entities(tool->tag(), edsps::GROUP_CLASS_REGION, int(kept.size()), kept.data(),
                                             &group);
    });
    // A failed creation is still recorded, as 0, so the list keeps one entry per call and
    // isSubtractReal counts that tool too.
    if (fault != 0) group = 0;
    subtractIds->Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(group)));
    return group;
}

utStatus_c gcBoolHelper_c::isSubtractReal(gcBody_w* target) {
    const INT_PTR groups = subtractIds != nullptr ? subtractIds->GetSize() : 0;
    INT_PTR elsewhere = 0;
    for (INT_PTR i = 0; i < groups; ++i) {
        PK_ENTITY_t part = 0;
        int group = tagAt(*subtractIds, i);
        // A group whose part cannot be found gets part 0 and so counts as lying outside the
        // target.
        if (gc_kernelCall([&] { return PK_GROUP_ask_part(group, &part); }) != 0) part = 0;
        if (part != target->tag()) ++elsewhere;
    }
    // The test for all groups must come before the test for some. Of three groups, three elsewhere
    // gives the warning, one elsewhere gives the information message, and none gives a plain
    // status. With no groups recorded, 0 equals 0 and the warning is returned.
    if (elsewhere == groups) return utStatus_c(gcMsgSubtractMissed, utSeverityWarning);
    if (elsewhere > 0) return utStatus_c(gcMsgSubtractPartlyMissed, utSeverityInfo);
    return utStatus_c();
}

// ---- Matches -----------------------------------------------------------------------------------

void gcBoolHelper_c::addMatch(gcTopEnt_w* first, gcTopEnt_w* second, int kind) {
    if (matches == nullptr) matches = new void*(nullptr);
    // The nested calls take the largest of the floor and both edge tolerances: edges of 1e-6 and
    // 5e-6 give 5e-6, and two faces give 2e-6.
    const double tol = withEdgeTolerance(withEdgeTolerance(kLeastMatchTolerance, first), second);
    // Other kinds are dropped silently, which also keeps the token lookup below within its three
    // entries.
    if (kind < 1 || kind > 3) return;
    gcBoolMatch_s record{1, gc_tagOf(first), gc_tagOf(second), kMatchTokens[kind - 1], tol};
    if (*matches == nullptr)
        *matches = suDynArrayAlloc(kMatchCapacity, kMatchGrowBy, kMatchGrowMode, int(sizeof(gcBoolMatch_s)));
    // The add returns the array to use from then on, so its result must be stored back. A pointer
    // taken from matchRecords earlier should not be kept across this call.
    if (*matches != nullptr) *matches = voDynamicArrayAdd(*matches, &record);
}

int gcBoolHelper_c::matchCount() const {
    return (matches != nullptr && *matches != nullptr) ? voDynamicArrayCount(*matches) : 0;
}

const gcBoolMatch_s* gcBoolHelper_c::matchRecords() const {
    return matchCount() > 0 ? static_cast<const gcBoolMatch_s*>(*matches) : nullptr;
}

int gcBoolHelper_c::matchEnts(suPtrArray& first, suPtrArray& second, suPtrArray& kinds) {
    // The length of first drives the loop, so second and kinds must be at least as long. The
    // returned count includes matches added earlier.
    for (INT_PTR i = 0; i < first.GetSize(); ++i)
        addMatch(gc_wrap<gcTopEnt_w>(tagAt(first, i)), gc_wrap<gcTopEnt_w>(tagAt(second, i)), tagAt(kinds, i));
    return matchCount();
}

int gcBoolHelper_c::makeMatchesFromAttribs(gcBody_w* target, gcBody_w** tools, int n, int orderFlag) {
    // A nonzero orderFlag puts the target's entity first in the record, zero puts the tool's
    // first.
    auto add = [&](gcTopEnt_w* targetEnt, gcTopEnt_w* toolEnt, int kind) {
        if (orderFlag)
            addMatch(targetEnt, toolEnt, kind);
        else
            addMatch(toolEnt, targetEnt, kind);
    };
    for (int t = 0; t < n && tools != nullptr; ++t) {
        gcBody_w* tool = tools[t];
        if (tool == nullptr) continue;
        int values[3];
        for (gcEdge_w* edge = tool->getFirstEdge(); edge != nullptr; edge = edge->getNextInBody()) {
            if (!sourceEdgeValues(edge, values)) continue;
            // The first stored integer is the id of an edge on the target and the second is the
            // match kind. A record whose edge is no longer found there is skipped.
            auto* found = reinterpret_cast<gcTopEnt_w*>(target->getEntFromId(values[0], gcEnt_w::edgeType()));
            if (found != nullptr && values[1] >= 1 && values[1] <= 3) add(found, edge, values[1]);
        }
        for (gcFace_w* face = tool->getFirstFace(); face != nullptr; face = face->getNextInBody()) {
            if (!sourceEdgeValues(face, values)) continue;
            // The face's record names an edge of the target, like the edge records.
            auto* found = reinterpret_cast<gcTopEnt_w*>(target->getEntFromId(values[0], gcEnt_w::edgeType()));
            // The kind is not checked here as it is for edges; addMatch discards one outside 1 to
            // 3.
            if (found != nullptr) add(found, face, values[1]);
        }
    }
    return matchCount();
}

void gcBoolHelper_c::destroyMatchAttrib(gcBody_w** const bodies, int n) {
    for (int i = 0; i < n && bodies != nullptr; ++i)
        if (bodies[i] != nullptr) gcAttrib_w::destroyAllOnBody(bodies[i], gcFaceIdAttrib_w::edgeSource_ad);
}

int gcBoolHelper_c::hasMatchAttrib(gcBody_w* body) {
    return gcAttrib_w::getFromEntity(body, gcFaceIdAttrib_w::edgeSource_ad) != nullptr ? 1 : 0;
}

// ---- Booleans ----------------------------------------------------------------------------------

utStatus_c gcBoolHelper_c::doBodyBoolean(int operation, gcBody_w* target, int nTools, gcBody_w** tools, int* count,
                                         gcBody_w*** bodies) {
    // Kept for mapKernelFault, which words an empty result differently for a subtract.
    opToken = operation;
    if (bodies != nullptr) *bodies = nullptr;
    const int nMatches = matchCount();
    // The records are passed by a cast, not converted, so gcBoolMatch_s must keep the same layout
    // as PK_boolean_match_t. The options point to this local and to the helper's array, so both
    // must stay alive and unchanged until the kernel call returns.
    PK_boolean_match_o_t matchOptions{2, nMatches, nMatches > 0 ? reinterpret_cast<const PK_boolean_match_t*>(matchRecords()) : nullptr, 0, 0, 0};
    PK_BODY_boolean_o_t options{3,
                                operation,
                                0,
                                nMatches > 0 ? &matchOptions : nullptr,
                                static_cast<unsigned char>(option0 != 0),
                                static_cast<unsigned char>(option2 != 0),
                                static_cast<unsigned char>(option3 != 0),
                                fenceToken(fence),
                                0};
    std::vector<PK_ENTITY_t> toolTags;
    for (int i = 0; i < nTools && tools != nullptr; ++i) toolTags.push_back(gc_tagOf(tools[i]));
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int fault = gc_kernelCall([&] {
        return PK_BODY_boolean(gc_tagOf(target), nTools, tools != nullptr ? toolTags.data() : nullptr, &options, &n,
                               &tags);
    });
    // After a fault the count is forced to 0 before it is reported or used to widen the tags, so
    // the caller sees no bodies from a failed boolean.
    if (fault != 0) n = 0;
    if (count != nullptr) *count = n;
    handOutBodies(n, tags, bodies);
    return mapKernelFault(fault, n);
}

utStatus_c gcBoolHelper_c::doFaceBoolean(int operation, suPtrArray& targetFaces, suPtrArray& toolFaces, int* count,
                                         gcBody_w*** bodies) {
    opToken = operation;
    if (bodies != nullptr) *bodies = nullptr;
    const int nMatches = matchCount();
    PK_boolean_match_o_t matchOptions{2, nMatches, nMatches > 0 ? reinterpret_cast<const PK_boolean_match_t*>(matchRecords()) : nullptr, 0, 0, 0};
    // The fence is fixed to none here, whatever setBoolOptions was given.
    PK_FACE_boolean_o_t options{4, operation, 0, 0, nMatches > 0 ? &matchOptions : nullptr,
                                0, 0, 0, static_cast<unsigned char>(option0 != 0), edsps::BOOL_FENCE_NONE, 0};
    std::vector<int> targets = tagsOf(targetFaces), toolTags = tagsOf(toolFaces);
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int fault = gc_kernelCall([&] {
        return PK_FACE_boolean(int(targets.size()), targets.data(), int(toolTags.size()), toolTags.data(), &options,
                               &n, &tags);
    });
    if (fault != 0) n = 0;
    if (count != nullptr) *count = n;
    handOutBodies(n, tags, bodies);
    return mapKernelFault(fault, n);
}

utStatus_c gcBoolHelper_c::mapKernelFault(int fault, int count) {
    switch (fault) {
        case 0:
            // Success without a body is still reported as a warning: fault 0 with count 0 does not
            // give a plain status.
            return count > 0 ? utStatus_c() : utStatus_c(gcMsgBooleanNoResult, utSeverityWarning);
        case edsps::FAULT_NO_INTERACTION: return utStatus_c(gcMsgBooleanNoInteraction, utSeverityError);
        case edsps::FAULT_BOOLEAN_FAILED:
        case edsps::FAULT_BAD_BOOLEAN_ARGS:
        case edsps::FAULT_BOOLEAN_SHEET:
        case edsps::FAULT_BOOLEAN_COINCIDENT: return utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
        case edsps::FAULT_BOOLEAN_NON_MANIFOLD:
        case edsps::FAULT_BOOLEAN_BAD_RESULT: return utStatus_c(gcMsgBooleanBadResult, utSeverityError);
        case edsps::FAULT_BOOLEAN_EMPTY:
        case edsps::FAULT_BOOLEAN_NOTHING:
            // For a subtract, an empty outcome gets the same message as isSubtractReal gives when
            // every tool missed.
            return utStatus_c(opToken == subtractType() ? gcMsgSubtractMissed : gcMsgBooleanEmpty, utSeverityWarning);
        default:
            // Only faults without a case of their own are reported with their number, since the
            // status returned below no longer carries it.
            gc_ReportKernelErrorAt(fault, "..\\BREP\\brepUtil\\boolHelper", 568);
            return utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
    }
}
