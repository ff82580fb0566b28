// Knitting sheets along coincident edges into one sheet or a closed solid: the iterative knit
// with its progress guard, the one-shot knits, the finishing of a result, the grouping of
// sheets into connected sets, and the edge tolerances raised before and reset after knitting.
#include "brep/gcSheetInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "edsps/handleRegistry.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"

#include <algorithm>
#include <vector>

int gc_lastUnknittedCount = 32768;
int gc_knitIterationCount = 0;

namespace {
constexpr int kFinishCheckLevel = 6;
// Faults that finishSolid does not count against a solid. The tolerance fault is among them, but
// it still causes a split.
constexpr int kFinishAccepted[] = {edsps::CHECK_FAULT_SELF_INTERSECTING, edsps::CHECK_FAULT_EDGE_CURVE,
                                 edsps::CHECK_FAULT_VERTEX_NOT_ON_CURVE, edsps::CHECK_FAULT_SHELL_NOT_CLOSED,
                                 edsps::CHECK_FAULT_TOLERANCE};
// Either of these after a reset makes restoreTolerances report failure.
constexpr int kRestoreFaults[] = {edsps::CHECK_FAULT_EDGE_FACE, edsps::CHECK_FAULT_SHELL_NOT_CLOSED};
// Limits a tolerance to a share of an edge's length, so that it stays small against the edge.
constexpr double kEdgeShare = 0.2;
constexpr double kFaceShare = 0.5;
constexpr double kSmallestTol = 1e-8;
constexpr double kSmallestUnknitTol = 2e-8;
// The length shortestEdge gives when no edge has a usable one. It is larger than any real length,
// so in SetTol the caller's edge tolerance then becomes the limit.
constexpr double kNoEdge = 1e32;

utStatus_c failure(int id) { return utStatus_c(id, utSeverityWarning); }

// Keeps the counts of one run out of the next. makeSolid calls it at iteration 1, after a solid,
// and after a failure that ends the run; an unclosed result leaves the guard as it is, for the
// next iteration to compare with.
void resetGuard() {
    gc_lastUnknittedCount = 32768;
    gc_knitIterationCount = 0;
}

void recordIgesCode(int code) {
    gcBody_w::setIgesErrorCode(0, code);
    gcBody_w::setIgesErrorCount(1);
}

gcBody_w* bodyAt(const gcEntityList_c& list, int i) { return reinterpret_cast<gcBody_w*>(list.getAt(i)); }

// The kernel's knitting pattern of the bodies of a tag list.
struct Pattern {
    // The lists first and second run in parallel: edge i of one is to be joined to edge i of the
    // other. The bodies in reverse must be turned over before the knit, and those in isolated pair
    // with nothing.
    gcEntityList_c first, second, reverse, isolated;
    int pairs = 0, reversed = 0, isolatedCount = 0, ifail = 0;

    // With isolatedOut given, the isolated bodies go to that list and the member isolated stays
    // empty. The fault is left in ifail, which callers must test before using the lists.
    void compute(int bodyList, gcEntityList_c* isolatedOut = nullptr) {
        int list = bodyList;
        gcEntityList_c& iso = isolatedOut ? *isolatedOut : isolated;
        gc_kernelCall([&] {
            CRKNPA(&list, first, second, &pairs, reverse, &reversed, iso, &isolatedCount, &ifail);
        });
    }
    // Belongs between compute and knit, because the pairs are worked out for these bodies in their
    // reversed orientation.
    void reverseBodies() {
        for (int i = 0; i < reverse.count(); ++i) {
            int t = gc_tagOf(reverse.getAt(i)), fault = 0;
            gc_kernelCall([&] { NEGENT(&t, &fault); });
        }
    }
    // KNITEN into target; kind, unknitted edges and their number as the kernel gives them.
    int knit(int option, gcBody_w* target, int* kind, int* unknittedSlot, int* unknitted) {
        int opt = option, t = gc_tagOf(target), one = 1, k = 0, n = 0, fault = 0, scratch = 0;
        // KNITEN is given a slot in any case. When the caller wants no unknitted edges, the
        // scratch slot takes what comes back and it is deleted below.
        int* slot = unknittedSlot ? unknittedSlot : &scratch;
        gc_kernelCall([&] { KNITEN(&opt, &t, first, second, &one, &k, slot, &n, &fault); });
        if (scratch != 0) {
            int dummy = 0;
            gc_kernelCall([&] { DELENT(&scratch, &dummy); });
        }
        // Both are written even when KNITEN reports a fault, so look at the returned fault first.
        if (kind) *kind = k;
        if (unknitted) *unknitted = n;
        return fault;
    }
};

// Destroys the bodies but leaves the list filled, so its entries must not be used as bodies
// afterwards.
void destroyAll(const gcEntityList_c& list) {
    for (int i = 0; i < list.count(); ++i)
        if (gcBody_w* b = bodyAt(list, i)) b->destroy(0);
}

double shortestEdge(gcBody_w* sheet) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    sheet->getEdges(&n, &edges);
    double s = kNoEdge;
    for (int i = 0; i < n; ++i) {
        double length = 0.0;
        int fault = 0;
        // Edges of zero or unreadable length are passed over; otherwise a degenerate edge would
        // pull the tolerances in SetTol down to their floor.
        if (edges[i] && edges[i]->getLength(&length, 0.0, &fault) && length > 0.0) s = std::min(s, length);
    }
    gc_MemoryFree(edges);
    return s;
}

// Raises the entity's tolerance to tol when it reads lower; 0 when the raise fails.
int raiseTolerance(int entity, double tol) {
    double current = 0.0;
    int ifail = 0;
    gc_kernelCall([&] { OUTLEN(&entity, &current, &ifail); });
    // Gives 1 when there is nothing to do: the tolerance cannot be read or is already high enough.
    // An entity at 1e-6 asked for 1e-7 keeps 1e-6.
    if (ifail != 0 || !(tol > current)) return 1;
    gcEntityList_c changed;
    gc_kernelCall([&] { SETLEN(&entity, &tol, changed, &ifail); });
    return ifail == 0 ? 1 : 0;
}

// Follows the chain of pairs from face through the two face lists, adding bodies to group.
void followChain(gcFace_w* face, gcEntityList_c& a, gcEntityList_c& b, gcEntityList_c* group) {
    // Removing the matched pair from both lists keeps them aligned and guarantees an end. With a =
    // {F1, F2}, b = {F2, F3} and start F1, the first step reaches F2, the second finds F2 in a and
    // reaches F3, and the third finds no match and returns.
    gcTopEnt_w* current = face;
    for (;;) {
        int i = a.find(current);
        gcTopEnt_w* partner = nullptr;
        if (i >= 0) {
            partner = b.getAt(i);
        } else if ((i = b.find(current)) >= 0) {
            partner = a.getAt(i);
        } else {
            return;
        }
        a.removeAt(i);
        b.removeAt(i);
        if (partner) group->addUnique(reinterpret_cast<gcFace_w*>(partner)->getBody());
        current = partner;
    }
}

// One face stands for the edge in the pair lists of findDisjointSheets; null when the edge has
// none.
gcFace_w* firstFaceOfEdge(gcTopEnt_w* edge) {
    gcEntityArray_c faces;
    int n = reinterpret_cast<gcEdge_w*>(edge)->getFaces(&faces);
    return (n > 0 && faces.items) ? reinterpret_cast<gcFace_w*>(faces.items[0]) : nullptr;
}
} // namespace

// Reverses what addGroup does in findDisjointSheets. An entry is not a kernel entity, so read
// groups through this function and not through getAt alone.
gcEntityList_c* gc_sheetGroupAt(gcEntityList_c& groups, int i) {
    return static_cast<gcEntityList_c*>(edsps_pointer_of(gc_tagOf(groups.getAt(i))));
}

// Runs one iteration: pattern, reversal, knit, progress test, then the outcome by kind. The body
// pointer is written only when the knit gives a solid or a sheet, so a caller that sets it to null
// beforehand can tell an unclosed sheet that is still alive from a failure that destroyed the
// sheets, although both can return gcMsgKnitNotClosed.
utStatus_c gcSheet_w::makeSolid(int, int firstOnly, gcEntityList_c& sheets, gcBody_w** body, int& unknittedCount,
                                gcEntityList_c* unknittedEdges, int iteration) {
    if (iteration <= 1) resetGuard();
    Pattern pattern;
    gcEntityList_c only;
    // With firstOnly the pattern is sought within the first sheet alone, but a failure still
    // destroys all the sheets.
    if (firstOnly && sheets.count() > 0) only.add(sheets.getAt(0));
    pattern.compute(firstOnly ? only.getTag() : sheets.getTag());
    // Clean-up of a failed iteration: the lists go (not their entities), the bodies die.
    auto cleanUp = [&] {
        pattern.first.destroy();
        pattern.second.destroy();
        if (unknittedEdges) unknittedEdges->destroy();
        destroyAll(pattern.reverse);
        destroyAll(pattern.isolated);
        destroyAll(sheets);
    };
    if (pattern.ifail != 0) {
        cleanUp();
        // An orientation fault is reported as an unclosed result: no code is recorded and the
        // guard keeps its counts.
        if (pattern.ifail == edsps::FAULT_KNIT_ORIENTATION) return failure(gcMsgKnitNotClosed);
        recordIgesCode(pattern.ifail);
        resetGuard();
        return failure(gcMsgKnitPatternFailed);
    }
    pattern.reverseBodies();
    // The target is the body of the first paired edge and not simply the first sheet, which may be
    // isolated and take no part in the knit.
    PK_ENTITY_t target = 0;
    gc_kernelCall([&] { return PK_EDGE_ask_body(gc_tagOf(pattern.first.getAt(0)), &target); });
    int kind = 0, count = 0;
    int ifail = pattern.knit(edsps::KNIT_SOLID_OPTION, gc_wrap<gcBody_w>(target), &kind,
                             unknittedEdges ? static_cast<int*>(*unknittedEdges) : nullptr, &count);
    if (ifail != 0) {
        recordIgesCode(ifail);
        resetGuard();
        cleanUp();
        return failure(gcMsgKnitFailed);
    }
    // Set only once KNITEN has succeeded; earlier failures leave the caller's value alone.
    unknittedCount = count;
    // Gives up only on a rise after at least three counted iterations; an equal count passes.
    // Counts of 12, 8, 6 and then 7 stop at the fourth, since 7 > 6 with three counted. A rise
    // from 12 to 15 at the second passes, and 15 becomes the new mark.
    if (count > gc_lastUnknittedCount && gc_knitIterationCount > 2) {
        resetGuard();
        cleanUp();
        return failure(gcMsgKnitNoProgress);
    }
    gc_lastUnknittedCount = count;
    ++gc_knitIterationCount;
    if (kind == edsps::KNIT_RESULT_SOLID) {
        if (body) *body = gc_wrap<gcBody_w>(target);
        gcBody_w* result = gc_wrap<gcBody_w>(target);
        utStatus_c status = finishSolid(&result, 0);
        // Written again because finishSolid may have destroyed the target and put its backup in
        // place. The body is handed over even when the status is a failure.
        if (body) *body = result;
        resetGuard();
        return status;
    }
    if (kind == edsps::KNIT_RESULT_SHEET) {
        if (body) *body = gc_wrap<gcBody_w>(target);
        return failure(gcMsgKnitNotClosed);
    }
    cleanUp();
    return failure(gcMsgKnitNotClosed);
}

// The backup is copied before anything is changed. Whichever of the two bodies is not chosen is
// destroyed at the end or at the swap, so one survives and the caller must read *body again.
utStatus_c gcSheet_w::finishSolid(gcBody_w** body, int restore) {
    if (body == nullptr || *body == nullptr) return failure(gcMsgSheetFailed);
    gcBody_w* given = *body;
    gcBody_w* backup = given->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    gcBody_w* result = given;
    // A return of 1 means that the reset failed or left a fault. Without a backup the given body
    // is kept and finished all the same.
    if (restore && gc_wrap<gcSheet_w>(given->tag())->restoreTolerances() == 1 && backup) {
        given->destroy(0);
        result = backup;
    }
    result->simplify();
    result->eraseSeams();
    int counted = 0;
    // Only solids are checked; any other body is simplified and returned with a success status.
    if (result->isSolid()) {
        gcIntList_c faults;
        result->check(&faults, nullptr, kFinishCheckLevel);
        bool split = false;
        for (int i = 0; i < faults.count(); ++i) {
            const int code = faults.getAt(i);
            if (code == edsps::CHECK_FAULT_TOLERANCE) split = true;
            if (std::find(std::begin(kFinishAccepted), std::end(kFinishAccepted), code) !=
                std::end(kFinishAccepted))
                continue;
            if (code == edsps::CHECK_FAULT_FACE_SURFACE) {
                // The backup dates from before simplify and eraseSeams, so the body put in place
                // here has had neither. The loop goes on through the fault list of the body it
                // replaces.
                if (backup && result != backup) {
                    result->destroy(0);
                    result = backup;
                }
                continue;
            }
            // Each counted fault overwrites the one before, so after several the record shows the
            // last.
            recordIgesCode(code);
            ++counted;
        }
        // Done after the loop so that it applies to the body finally chosen, which may be the
        // backup.
        if (split) {
            int t = result->tag(), pieces = 0, n = 0, ifail = 0;
            gc_kernelCall([&] { SPLTEN(&t, &pieces, &n, &ifail); });
            if (pieces != 0) {
                int dummy = 0;
                gc_kernelCall([&] { DELENT(&pieces, &dummy); });
            }
        }
    }
    if (backup && backup != result) backup->destroy(0);
    *body = result;
    return counted > 0 ? failure(gcMsgSheetFailed) : utStatus_c();
}

// The first sheet is the target and is the one that survives success. The status is written only
// on failure, so the caller should set it beforehand.
gcSheet_w* gcSheet_w::knit(gcEntityList_c& sheets, utStatus_c* status) {
    const int n = sheets.count();
    if (n == 0) {
        if (status) *status = failure(gcMsgKnitPatternFailed);
        return nullptr;
    }
    gcBody_w* target = bodyAt(sheets, 0);
    Pattern pattern;
    pattern.compute(sheets.getTag());
    auto destroyOthers = [&] {
        for (int i = 0; i < n; ++i)
            if (bodyAt(sheets, i) != target) bodyAt(sheets, i)->destroy(0);
    };
    // Not a failure: when nothing knits, or the first sheet pairs with none, that sheet is
    // returned unchanged. The others are destroyed even if they would knit among themselves.
    if (pattern.ifail == edsps::FAULT_KNIT_NOTHING || (pattern.ifail == 0 && pattern.isolated.hasEntity(target))) {
        destroyOthers();
        return gc_wrap<gcSheet_w>(target->tag());
    }
    if (pattern.ifail != 0) {
        if (status) *status = failure(gcMsgKnitPatternFailed);
        destroyAll(sheets);
        return nullptr;
    }
    pattern.reverseBodies();
    if (pattern.knit(edsps::KNIT_SHEET_OPTION, target, nullptr, nullptr, nullptr) != 0) {
        if (status) *status = failure(gcMsgKnitFailed);
        destroyAll(sheets);
        return nullptr;
    }
    destroyOthers();
    target->simplify();
    target->eraseSeams();
    return gc_wrap<gcSheet_w>(target->tag());
}

gcBody_w* gcSheet_w::knit0(gcEntityList_c& sheets, gcEntityList_c& isolated, int& index, utStatus_c* status,
                           int& code) {
    code = 0;
    const int n = sheets.count();
    Pattern pattern;
    pattern.compute(sheets.getTag(), &isolated);
    index = n;
    // Finds the first sheet that is not isolated. For sheets A, B, C with A isolated, index
    // becomes 1 and B is the target; if all are isolated, index stays at n.
    for (int i = 0; i < n; ++i)
        if (!isolated.hasEntity(sheets.getAt(i))) {
            index = i;
            break;
        }
    // An index of n would be out of range, so the last sheet is taken instead.
    gcBody_w* target = n == 0 ? nullptr : bodyAt(sheets, index < n ? index : n - 1);
    // Only code tells of this case; the status is not written.
    if (pattern.ifail == edsps::FAULT_KNIT_NOTHING) {
        code = edsps::FAULT_KNIT_NOTHING;
        destroyAll(sheets);
        return nullptr;
    }
    if (pattern.ifail != 0 || target == nullptr) {
        code = gcMsgKnitPatternFailed;
        if (status) *status = failure(gcMsgKnitPatternFailed);
        destroyAll(sheets);
        return nullptr;
    }
    pattern.reverseBodies();
    // Unlike the two failures above, this one does not destroy the sheets.
    if (pattern.knit(edsps::KNIT_SHEET_OPTION, target, nullptr, nullptr, nullptr) != 0) {
        code = gcMsgKnitFailed;
        if (status) *status = failure(gcMsgKnitFailed);
        return nullptr;
    }
    // Returned as knitted, without the simplify and eraseSeams that knit applies.
    return target;
}

int gcSheet_w::findDisjointSheets(gcEntityList_c& sheets, gcEntityList_c& groups) {
    const int n = sheets.count();
    if (n == 0) return 0;
    Pattern pattern;
    pattern.compute(sheets.getTag());
    auto addGroup = [&](gcEntityList_c* group) {
        groups.add(gc_wrap<gcTopEnt_w>(edsps_handle_of(group)));
    };
    if (pattern.ifail == 0 && pattern.pairs > 0) {
        // Holds faces in place of the paired edges, in the same positions, so that followChain can
        // step from one pair to the next.
        gcEntityList_c a, b;
        for (int i = 0; i < pattern.first.count(); ++i) {
            a.add(firstFaceOfEdge(pattern.first.getAt(i)));
            b.add(firstFaceOfEdge(pattern.second.getAt(i)));
        }
        // The start is the first entry of a, so the first followChain call removes at least one
        // pair and each round shortens the list.
        while (a.count() > 0) {
            gcEntityList_c* group = new gcEntityList_c();
            gcFace_w* start = reinterpret_cast<gcFace_w*>(a.getAt(0));
            group->addUnique(start->getBody());
            // Two calls are needed because the start may have a neighbour on either side. With a =
            // {F2, F2} and b = {F1, F3}, the first call reaches F1 and ends there; the second
            // starts again from F2 and reaches F3.
            followChain(start, a, b, group);
            followChain(start, a, b, group);
            addGroup(group);
        }
    }
    if (pattern.ifail == 0)
        for (int i = 0; i < pattern.isolated.count(); ++i) {
            gcEntityList_c* group = new gcEntityList_c();
            group->add(pattern.isolated.getAt(i));
            addGroup(group);
        }
    // With no usable pattern, each sheet becomes a group of its own, so no sheet is lost.
    if (pattern.ifail != 0 || (pattern.pairs == 0 && pattern.isolatedCount == 0))
        for (int i = 0; i < n; ++i) {
            gcEntityList_c* group = new gcEntityList_c();
            group->add(sheets.getAt(i));
            addGroup(group);
        }
    // Counts entries that were there before the call too, so pass an empty list to get the number
    // of groups found.
    return groups.count();
}

int gcSheet_w::SetTol(gcEntityList_c& sheets, double edgeTol, double) {
    for (int i = 0; i < sheets.count(); ++i) {
        gcBody_w* sheet = bodyAt(sheets, i);
        if (sheet == nullptr) continue;
        // One value from the shortest edge serves the whole sheet. With edgeTol 1e-3 and a
        // shortest edge of 2e-3, m is 4e-4: the edges are raised to 4e-4 and the first face to
        // 2e-4.
        const double m = std::min(edgeTol, kEdgeShare * shortestEdge(sheet));
        const double edgeApplied = std::max(m, kSmallestTol);
        const double faceApplied = std::max(kFaceShare * m, kSmallestTol);
        // A failure here or at an edge returns at once; tolerances already raised stay raised.
        if (gcFace_w* face = sheet->getFirstFace())
            if (!raiseTolerance(face->tag(), faceApplied)) return 0;
        int n = 0;
        gcEdge_w** edges = nullptr;
        sheet->getEdges(&n, &edges);
        for (int k = 0; k < n; ++k)
            if (edges[k] && !raiseTolerance(edges[k]->tag(), edgeApplied)) {
                gc_MemoryFree(edges);
                return 0;
            }
        gc_MemoryFree(edges);
    }
    return 1;
}

// Each edge is limited by its own length, not by the shortest of the sheet. With tol 1e-3, a
// length of 1e-3 gives 2e-4, while a length of 5e-8 gives 1e-8 and is lifted to the floor of 2e-8.
int gcSheet_w::setUnknitEdgeTol(gcEntityList_c* edges, double tol) {
    if (edges == nullptr) return 1;
    for (int i = 0; i < edges->count(); ++i) {
        gcEdge_w* edge = reinterpret_cast<gcEdge_w*>(edges->getAt(i));
        double length = 0.0;
        int fault = 0;
        if (edge == nullptr || !edge->getLength(&length, 0.0, &fault)) continue;
        raiseTolerance(edge->tag(), std::max(std::min(tol, kEdgeShare * length), kSmallestUnknitTol));
    }
    return 1;
}

int gcSheet_w::restoreTolerances() {
    int failed = 0, n = 0;
    gcEdge_w** edges = nullptr;
    getEdges(&n, &edges);
    // A failed reset is noted but the loop goes on, so every edge is tried before the check below
    // looks at the body.
    for (int i = 0; i < n; ++i) {
        int t = gc_tagOf(edges[i]), result = 0, ifail = 0;
        gc_kernelCall([&] { RETLEN(&t, &result, &ifail); });
        if (ifail != 0) failed = 1;
    }
    gc_MemoryFree(edges);
    gcIntList_c faults;
    check(&faults, nullptr, kFinishCheckLevel);
    for (int i = 0; i < faults.count(); ++i)
        if (std::find(std::begin(kRestoreFaults), std::end(kRestoreFaults), faults.getAt(i)) !=
            std::end(kRestoreFaults))
            failed = 1;
    return failed;
}
