// Sewing sheets into bodies: the kernel's sewing closes gaps up to a width between the sheets'
// boundaries. makeSolidBySewing sews fresh copies with a growing width, iterateSolidBySewing
// starts from the user's gap setting and re-sews its own results, and canSheetBeSewn keeps
// slivers out. The given sheets are never changed: sewing works on copies.
#include "brep/gcSheetInternal.h"
#include "brep/gcEdge.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kDefaultPasses = 2;
constexpr double kIterateStartWidth = 2.5e-5;
constexpr double kIterateWidthLow = 1e-8;
constexpr double kIterateWidthHigh = 0.1;
constexpr int kIteratePasses = 3;
constexpr double kIterateGrowth = 5.0;
// Sliver factors of the gap bound width t.
constexpr double kLongEdge = 1.0;
constexpr double kTwoEdgePerimeter = 4.0;
constexpr double kShortRatio = 5.0;
constexpr double kTwoEdgeArea = 20.0;
constexpr double kFewEdgeArea = 30.0;

utStatus_c sewFailed() { return utStatus_c(gcMsgKnitFailed, utSeverityWarning); }

double gapBoundWidth() {
    gcEnvironment_c* env = gcEnvironment_c::get();
    return env ? env->getUserTolerances().getInitGapBoundWidth() : 0.0;
}

// One call of the kernel's sewing and what it handed back.
struct SewResults {
    int rc = 0;
    int nSewn = 0, nUnsewn = 0, nProblems = 0;
    PK_ENTITY_t* sewn = nullptr;
    PK_ENTITY_t* unsewn = nullptr;
    PK_ENTITY_t* problems = nullptr;

    void freeArrays() {
        gc_kernelCall([&] {
            PK_MEMORY_free(sewn);
            PK_MEMORY_free(unsewn);
            PK_MEMORY_free(problems);
            return 0;
        });
        sewn = unsewn = problems = nullptr;
    }
};

SewResults sew(const std::vector<gcBody_w*>& bodies, double width, int wantSolid) {
    SewResults r;
    std::vector<PK_ENTITY_t> tags;
    for (gcBody_w* b : bodies) tags.push_back(gc_tagOf(b));
    // Version 3, the three logical fields false, true, true, the result kind, the treatment.
    const PK_BODY_sew_bodies_o_t options = {3, 0, 1, 1, wantSolid ? edsps::SEW_RESULT_SOLID : edsps::SEW_RESULT_SHEET,
                                            edsps::SEW_TREATMENT};
    r.rc = gc_kernelCall([&] {
        return PK_BODY_sew_bodies(int(tags.size()), tags.data(), width, &options, &r.nSewn, &r.sewn, &r.nUnsewn,
                                  &r.unsewn, &r.nProblems, &r.problems);
    });
    return r;
}

// Codes that end sewing at once.
bool endsSewing(int rc) { return rc == edsps::FAULT_SEW_NOT_SHEET || rc == edsps::FAULT_KNIT_ORIENTATION; }

void destroyAll(std::vector<gcBody_w*>& bodies) {
    for (gcBody_w*& b : bodies)
        if (b) b->destroy(0), b = nullptr;
}

// Copies of the listed sheets; false (and none left) when a copy fails.
bool copySheets(gcEntityList_c& sheets, std::vector<gcBody_w*>& copies) {
    copies.assign(size_t(sheets.count()), nullptr);
    if (gcSheet_w::CopySheetListToArray(sheets, copies.data()) != 0) {
        destroyAll(copies);
        copies.clear();
        return false;
    }
    return true;
}

// The result array receives the sewn bodies, then the unsewn ones, at most capacity entries (a
// body beyond the capacity could never reach the caller, so it is destroyed); sewnOut and
// unsewnOut the numbers stored. solids and others count the stored sewn bodies by kind.
void fillResults(const SewResults& r, gcBody_w** result, int capacity, int& sewnOut, int& unsewnOut, int& solids,
                 int& others) {
    sewnOut = unsewnOut = solids = others = 0;
    int at = 0;
    for (int i = 0; i < r.nSewn; ++i) {
        gcBody_w* body = gc_wrap<gcBody_w>(r.sewn[i]);
        if (at >= capacity || result == nullptr) {
            body->destroy(0);
            continue;
        }
        result[at++] = body;
        ++sewnOut;
        (body->isSolid() ? solids : others) += 1;
    }
    for (int i = 0; i < r.nUnsewn; ++i) {
        gcBody_w* body = gc_wrap<gcBody_w>(r.unsewn[i]);
        if (at >= capacity || result == nullptr) {
            body->destroy(0);
            continue;
        }
        result[at++] = body;
        ++unsewnOut;
    }
}

}  // namespace

void gc_freeSewResults(gcBody_w** given, int nGiven, gcBody_w** sewn, int nSewn, gcBody_w** unsewn, int nUnsewn,
                       PK_ENTITY_t* problems, int nProblems) {
    if (nSewn == 0 && nUnsewn == 0) {
        for (int i = 0; given && i < nGiven; ++i)
            if (given[i]) given[i]->destroy(0);
    } else {
        for (int i = 0; sewn && i < nSewn; ++i)
            if (sewn[i]) sewn[i]->destroy(0);
        for (int i = 0; unsewn && i < nUnsewn; ++i)
            if (unsewn[i]) unsewn[i]->destroy(0);
        for (int i = 0; problems && i < nProblems; ++i) {
            int t = problems[i], ifail = 0;
            gc_kernelCall([&] { DELENT(&t, &ifail); });
        }
    }
}

namespace {
// A pass's outcome released: its stored results (or, when it stored none, the bodies given to
// it), the result array and the counts cleared so that no dead body is left in them.
void freePass(std::vector<gcBody_w*>& given, gcBody_w** result, int& sewnCount, int& unsewnCount) {
    gc_freeSewResults(given.data(), int(given.size()), result, sewnCount, result ? result + sewnCount : nullptr,
                      unsewnCount, nullptr, 0);
    for (int i = 0; result && i < sewnCount + unsewnCount; ++i) result[i] = nullptr;
    given.clear();
    sewnCount = unsewnCount = 0;
}
}  // namespace

utStatus_c gcSheet_w::makeSolidBySewing(gcEntityList_c& sheets, int wantSolid, gcBody_w** result, int& unsewnCount,
                                        int& sewnCount, double gapWidth, double growth, int maxPasses) {
    const int passes = maxPasses != 0 ? maxPasses : kDefaultPasses;
    const int capacity = sewnCount;
    double width = gapWidth;
    if (result && capacity > 0) result[0] = nullptr;
    sewnCount = unsewnCount = 0;
    std::vector<gcBody_w*> copies;
    int solids = 0, others = 0, returned = 0;
    for (int pass = 0; pass < passes; ++pass) {
        solids = others = returned = 0;
        // The previous pass's results go (or its copies, when it returned nothing).
        if (pass > 0) freePass(copies, result, sewnCount, unsewnCount);
        if (!copySheets(sheets, copies)) return sewFailed();
        unsewnCount = 0;
        SewResults r = sew(copies, width, wantSolid);
        if (endsSewing(r.rc)) {
            destroyAll(copies);
            return sewFailed();
        }
        fillResults(r, result, capacity, sewnCount, unsewnCount, solids, others);
        r.freeArrays();
        if (r.rc != 0 && wantSolid) {
            destroyAll(copies);
            return sewFailed();
        }
        // The copies now live on as results (or died in the sewing).
        if (r.rc == 0) copies.clear();
        if (!wantSolid) returned = sewnCount + unsewnCount;
        if (solids > 0 || (!wantSolid && returned > 0)) break;
        width *= growth;
    }
    if (wantSolid) {
        if (solids == 0) {
            // A single pass leaves its sheets to the caller; after several they go.
            if (passes > 1) freePass(copies, result, sewnCount, unsewnCount);
            destroyAll(copies);
            return sewFailed();
        }
        utStatus_c status;
        for (int i = 0; i < sewnCount; ++i)
            if (result[i] && result[i]->isSolid()) status = finishSolid(&result[i], 0);
        return status;
    }
    if (returned == 0) {
        destroyAll(copies);
        return sewFailed();
    }
    utStatus_c status;
    for (int i = 0; i < sewnCount + unsewnCount; ++i)
        if (result[i] && result[i]->isSheet()) status = finishSolid(&result[i], 0);
    return status;
}

utStatus_c gcSheet_w::iterateSolidBySewing(gcEntityList_c& sheets, int wantSolid, int capacity, gcBody_w** result,
                                           int& sewnCount, int& unsewnCount, gcBody_w** firstPass, int& firstSewn,
                                           int& firstUnsewn) {
    double width = gapBoundWidth();
    if (width < kIterateWidthLow || width > kIterateWidthHigh) width = kIterateStartWidth;
    sewnCount = unsewnCount = firstSewn = firstUnsewn = 0;
    std::vector<gcBody_w*> input;
    if (!copySheets(sheets, input)) return sewFailed();
    if (result && capacity > 0) result[0] = nullptr;
    if (firstPass && capacity > 0) firstPass[0] = nullptr;
    int solids = 0, others = 0, returned = 0;
    for (int pass = 0; pass < kIteratePasses; ++pass) {
        solids = others = returned = 0;
        // From the second pass on the input is the previous pass's results (the input stays when
        // that pass returned nothing).
        if (pass > 0 && sewnCount + unsewnCount > 0) {
            input.assign(result, result + sewnCount + unsewnCount);
            sewnCount = unsewnCount = 0;
        }
        unsewnCount = 0;
        SewResults r = sew(input, width, wantSolid);
        if (endsSewing(r.rc)) {
            destroyAll(input);
            return sewFailed();
        }
        fillResults(r, result, capacity, sewnCount, unsewnCount, solids, others);
        r.freeArrays();
        if (r.rc == 0) input.clear();  // they live on as results, or died in the sewing
        if (pass == 0) {
            firstSewn = sewnCount;
            firstUnsewn = unsewnCount;
            for (int i = 0; i < sewnCount + unsewnCount && firstPass; ++i) {
                int t = gc_tagOf(result[i]), copied = 0, ifail = 0;
                gc_kernelCall([&] { COPYEN(&t, &copied, &ifail); });
                if (ifail != 0) return sewFailed();
                firstPass[i] = gc_wrap<gcBody_w>(copied);
            }
        }
        if (r.rc != 0 && wantSolid) {
            destroyAll(input);
            return sewFailed();
        }
        if (!wantSolid) returned = sewnCount + unsewnCount;
        if (solids > 0 || (!wantSolid && returned > 0)) break;
        width *= kIterateGrowth;
    }
    if (wantSolid) {
        if (solids == 0) {
            freePass(input, result, sewnCount, unsewnCount);
            destroyAll(input);
            return sewFailed();
        }
        // Finished with the edge tolerances restored; the finishing's own report is not passed on.
        for (int i = 0; i < sewnCount; ++i)
            if (result[i] && result[i]->isSolid()) finishSolid(&result[i], 1);
        return utStatus_c();
    }
    if (returned == 0) {
        destroyAll(input);
        return sewFailed();
    }
    utStatus_c status;
    for (int i = 0; i < sewnCount + unsewnCount; ++i)
        if (result[i] && result[i]->isSheet()) status = finishSolid(&result[i], 1);
    return status;
}

int gcSheet_w::canSheetBeSewn() {
    const double t = gapBoundWidth();
    if (getNumberFaces() != 1) return 1;
    int n = 0;
    gcEdge_w** edges = nullptr;
    getEdges(&n, &edges);
    std::vector<double> lengths;
    for (int i = 0; i < n; ++i) {
        double len = 0.0;
        if (!edges[i]->getLength(&len, -1.0, nullptr)) len = 0.0;
        lengths.push_back(len);
    }
    gc_MemoryFree(edges);
    auto area = [&](double& a) { return calcMprop(&a, -1.0, nullptr, nullptr, nullptr, nullptr, nullptr) != 0; };
    if (n == 2) {
        const double perimeter = lengths[0] + lengths[1];
        if (perimeter <= 0.0) return 1;
        if (perimeter < kTwoEdgePerimeter * t) return 0;
        double a = 0.0;
        if (!area(a)) return 1;
        if (a / (perimeter / 2.0) < kLongEdge * t) return 0;
        return a < kTwoEdgeArea * t * t ? 0 : 1;
    }
    if (n == 3 || n == 4) {
        int longEdges = 0;
        const double shortest = *std::min_element(lengths.begin(), lengths.end());
        const double longest = *std::max_element(lengths.begin(), lengths.end());
        for (double len : lengths) longEdges += len > kLongEdge * t ? 1 : 0;
        if (longEdges >= 3) return 1;
        if (n == 4 && longEdges == 2 && shortest > 0.0 && longest / shortest < kShortRatio) return 1;
        double a = 0.0;
        if (!area(a)) return 1;
        return a < kFewEdgeArea * t * t ? 0 : 1;
    }
    return 1;
}
