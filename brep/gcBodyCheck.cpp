// Kernel checks of a body and the process-wide IGES error record that checks and the sheet,
// curve and surface makers write and the host reads.
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mfc/CString.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>

namespace {
// Capacity of the record. The index clamp, the count limit and the write guard in check all rest
// on it.
constexpr int kMaxIgesCodes = 100;
constexpr int kCheckFaultLimit = 3;
// The order matters: check passes its level as the number of options, so level 1 takes only the
// geometry entry and level 3 takes geometry, edges and extra. The eleven entries match the upper
// limit of level there.
constexpr int kCheckOptions[] = {edsps::CHECK_OPT_GEOMETRY, edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_EXTRA,
                                 edsps::CHECK_OPT_VERTICES, edsps::CHECK_OPT_FACES, edsps::CHECK_OPT_SHELLS,
                                 edsps::CHECK_OPT_SELF_INTERSECTION, edsps::CHECK_OPT_FACE_FACE,
                                 edsps::CHECK_OPT_LOOPS, edsps::CHECK_OPT_SIZE_BOX, edsps::CHECK_OPT_CORRUPT};
// These are the faults whose table entry below has counted 0; the two places must be kept in step.
constexpr int kUncountedFaults[] = {edsps::CHECK_FAULT_SIZE_BOX, edsps::CHECK_FAULT_NON_G1};

// Unguarded module state, as the host reads it from one thread.
long g_igesCount = 0;
long g_igesCodes[kMaxIgesCodes] = {};

// The host's string resources (title, text) of each fault code; counted 0 for the faults
// check skips. Codes from 99901 are the host's own.
struct FaultMessage {
    int fault;
    unsigned int title, text;
    int counted;
};
constexpr FaultMessage kFaultMessages[] = {
    {edsps::CHECK_FAULT_CORRUPT, 11711, 11712, 1},
    {edsps::CHECK_FAULT_INVALID_GEOMETRY, 11641, 11642, 1},
    {edsps::CHECK_FAULT_SELF_INTERSECTING, 11679, 11684, 1},
    {edsps::CHECK_FAULT_EDGE_CURVE, 11705, 11706, 1},
    {edsps::CHECK_FAULT_EDGE_NOT_SAME_PARAMETER, 11647, 11648, 1},
    {edsps::CHECK_FAULT_SHELL_NOT_CLOSED, 11643, 11646, 1},
    {edsps::CHECK_FAULT_SIZE_BOX, 11719, 11720, 0},
    {edsps::CHECK_FAULT_FACE_SURFACE, 11709, 11710, 1},
    {13818, 11685, 11686, 1},
    {13819, 11687, 11688, 1},
    {13820, 11689, 11690, 1},
    {13821, 11691, 11692, 1},
    {edsps::CHECK_FAULT_WIRE_SELF_INTERSECTING, 11695, 11696, 1},
    {edsps::CHECK_FAULT_EDGE_FACE, 11697, 11698, 1},
    {13824, 11699, 11700, 1},
    {13825, 11701, 11702, 1},
    {13828, 11713, 11714, 1},
    {edsps::CHECK_FAULT_NON_G1, 11719, 11720, 0},
    {13832, 11693, 11694, 1},
    {13835, 11715, 11716, 1},
    {99901, 12106, 12106, 1},
    {99902, 12107, 12107, 1},
    {99903, 12108, 12108, 1},
    {99904, 12109, 12109, 1},
    {99905, 12111, 12111, 1},
    {99906, 12110, 12110, 1},
    {99999, 11723, 11721, 1},
};
// Used for a code the table lacks, so that the host still gets a title and a text.
constexpr FaultMessage kOtherFault = {0, 11703, 11704, 1};

// Pulls an index into 0..99, for instance -5 to 0 and 250 to 99, so no access leaves the array.
long clampIndex(long index) { return std::min<long>(std::max<long>(index, 0), kMaxIgesCodes - 1); }
} // namespace

long gcBody_w::getIgesErrorCount() { return g_igesCount; }
// The count is not consulted: slots at or above it can still hold codes of an earlier check, so
// read only below getIgesErrorCount.
long gcBody_w::getIgesErrorCode(long index) { return g_igesCodes[clampIndex(index)]; }
// A negative count would make the record claim nothing sensible: it reads as empty.
void gcBody_w::setIgesErrorCount(long count) { g_igesCount = std::min<long>(std::max<long>(count, 0), kMaxIgesCodes); }
// Leaves the count alone. An index past the end overwrites the last slot.
void gcBody_w::setIgesErrorCode(long index, long code) { g_igesCodes[clampIndex(index)] = code; }

// Runs the kernel check, appends the faults that matter to the caller's lists and rewrites the
// error record. The result can be lower than the recorded count, because of the level 1 exemption
// below.
int gcBody_w::check(gcIntList_c* faults, gcEntityList_c* faultEntities, int level) {
    // A level outside 1..11, such as 12, becomes 0 and hands the kernel no options, which also
    // keeps the count within kCheckOptions.
    const int nopts = (level >= 1 && level <= 11) ? level : 0;
    gcIntList_c tokens;
    gcEntityList_c entities, made;
    int t = tag(), maxFaults = kCheckFaultLimit, nfaults = 0, ifail = 0;
    gc_kernelCall([&] {
        CHCKEN(&t, &maxFaults, &nopts, kCheckOptions, tokens, entities, made, &nfaults, &ifail);
    });
    // Entities the check itself created are of no use to the caller and would otherwise stay in
    // the session.
    made.deleteAll();

    int counted = 0, exempt = 0;
    const int n = tokens.count();
    for (int i = 0; i < n; ++i) {
        const int token = tokens.getAt(i);
        if (std::find(std::begin(kUncountedFaults), std::end(kUncountedFaults), token) !=
            std::end(kUncountedFaults))
            continue;
        // Tokens and entities are parallel by index. A skipped fault is left out of both output
        // lists, so these stay paired too if they came in with equal lengths.
        if (faultEntities) faultEntities->add(entities.getAt(i));
        if (faults) faults->add(token);
        // Without this guard the clamp would fold the codes past the hundredth onto the last slot.
        if (counted < kMaxIgesCodes) setIgesErrorCode(counted, token);
        ++counted;
        // At level 1 a self-intersection is listed and recorded but not returned: one such fault
        // plus a corrupt one give a record of 2 and a result of 1.
        if (level == 1 && token == edsps::CHECK_FAULT_SELF_INTERSECTING) ++exempt;
    }
    setIgesErrorCount(counted);
    return counted - exempt;
}

int gcBody_w::check() { return check(nullptr, nullptr, 0); }

// Also replaces the error record, as it goes through check.
int gcBody_w::checkDataCorruption() { return check(nullptr, nullptr, 1); }

// Calls the kernel directly with a limit of one fault, so the error record stays as it was and no
// fault kinds are filtered out.
int gcBody_w::checkSelfIntersect() {
    const int options[] = {edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_SELF_INTERSECTION, edsps::CHECK_OPT_VERTICES};
    gcIntList_c tokens;
    gcEntityList_c entities, made;
    int t = tag(), maxFaults = 1, nopts = 3, nfaults = 0, ifail = 0;
    gc_kernelCall([&] {
        CHCKEN(&t, &maxFaults, &nopts, options, tokens, entities, made, &nfaults, &ifail);
    });
    made.deleteAll();
    return nfaults;
}

// Returns the counted flag, so a caller can tell faults that check skips (0) from the rest (1).
// Unknown codes give 1. Either string may be null.
int gcBody_w::getFaultMessage(int fault, CString* title, CString* text) {
    const FaultMessage* m = &kOtherFault;
    for (const FaultMessage& entry : kFaultMessages)
        if (entry.fault == fault) m = &entry;
    if (title != nullptr) title->LoadString(m->title);
    if (text != nullptr) text->LoadString(m->text);
    return m->counted;
}

void gcBody_w::dump(int) {}
