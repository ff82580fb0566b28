// Regions: life, extra bodies, neighbour bends and regions; the matched-edge finder and the
// two-body intersect that the region and connecting-sheet code share.
#include "sheetmetal/smgRegion.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/smgRegionLink.h"
#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "edsps/pk.h"
#include <cstdint>
#include <vector>

// Keeps a region's sheet and extra bodies through their life, and finds the bends and regions next
// to it. The region owns one sheet at a time: setSheet swaps it, and the destructor deletes it
// along with any feature sheets left over. The extra bodies are moved with the region and later
// united into a body, which empties the list except for pieces that stayed apart. The two free
// functions at the end serve edge matching and outline intersection elsewhere.
smgRegion_c::smgRegion_c(gcFace_w* top, gcFace_w* bottom)
    : topFace(top), bottomFace(bottom), extraBodies(new gcEntityList_c) {}

smgRegion_c::~smgRegion_c() {
    destroySheet();
    delete extraBodies;
    // The feature sheets are the region's own until a sweep consumes them.
    for (gcBody_w* b : {extraBody1, extraBody2})
        if (b != nullptr && b->isValid()) b->destroy(1);
}

void smgRegion_c::destroySheet() {
    if (sheet != nullptr) sheet->destroy(1);
    sheet = nullptr;
}

void smgRegion_c::setSheet(gcSheet_w* newSheet) {
    // Without this test, setting the same sheet again would destroy it and leave the region
    // holding a dead pointer.
    if (newSheet == sheet) return;
    destroySheet();
    sheet = newSheet;
}

int smgRegion_c::numExtraBodies() const { return extraBodies->count(); }

void smgRegion_c::placeExtraBodies(const mgXform_c& xform) {
    if (extraBody1 != nullptr) extraBody1->applyXform(xform);
    if (extraBody2 != nullptr) extraBody2->applyXform(xform);
    for (int i = 0; i < extraBodies->count(); ++i)
        if (auto* b = static_cast<gcBody_w*>(extraBodies->getAt(i))) b->applyXform(xform);
}

utStatus_c smgRegion_c::spliceInExtraBodies(gcBody_w* body) {
    const int n = extraBodies->count();
    if (n == 0) return utStatus_c();
    std::vector<gcBody_w*> tools;
    for (int i = 0; i < n; ++i) tools.push_back(static_cast<gcBody_w*>(extraBodies->getAt(i)));
    gcBoolHelper_c helper;
    int count = 0;
    gcBody_w** results = nullptr;
    utStatus_c status = helper.doBodyBoolean(gcBoolHelper_c::uniteType(), body, n, tools.data(), &count, &results);
    gcArrayKeeper_c keeper(results);
    // A failed boolean returns before the list is emptied, so the extras stay listed.
    if (!status.isOk()) return status;
    // The tools now live in the result. Bodies that stayed apart from it remain listed, so that
    // they are not lost to the caller.
    extraBodies->removeAll();
    // With two extras, one touching the body and one apart, count is 2: the body is skipped, the
    // other piece is listed, and the caller gets the warning although the union was done.
    for (int i = 0; i < count && results != nullptr; ++i)
        if (results[i] != body) extraBodies->add(results[i]);
    if (count > 1) return utStatus_c(gcMsgRegionExtrasApart, utSeverityWarning);
    return status;
}

namespace {

gcBendData_c* bendAt(const suTypedPtrArray<gcBendData_c>& bends, INT_PTR i) { return bends.GetAt(i); }

}  // namespace

int smgRegion_c::findNbrBends(suPtrArray* out, const suTypedPtrArray<gcBendData_c>& bends) const {
    if (out == nullptr) return 0;
    int added = 0;
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) {
        gcBendData_c* b = bendAt(bends, i);
        if (b == nullptr || !b->isRegionUsed(this)) continue;
        out->Add(b);
        ++added;
    }
    return added;
}

// Regions are appended in the order of findNbrBends, nulls included, so the k-th one added belongs
// to the k-th bend found. A region reached over two bends appears twice.
int smgRegion_c::findNbrRegions(suPtrArray* out, const suTypedPtrArray<gcBendData_c>& bends) const {
    if (out == nullptr) return 0;
    suPtrArray nbrs;
    const int n = findNbrBends(&nbrs, bends);
    for (INT_PTR i = 0; i < nbrs.GetSize(); ++i)
        out->Add(static_cast<gcBendData_c*>(nbrs.GetAt(i))->getOtherRegion(this));
    return n;
}

// ---- Shared body functions ----------------------------------------------------------------

gcEdge_w* gc_findMatchedEdge(gcEdge_w* edge, gcBody_w* body, int* kind) {
    if (edge == nullptr || body == nullptr) return nullptr;
    suPtrArray mine, matched, codes;
    edge->getMatchedEdges(body, mine, matched, codes);
    auto codeAt = [&](INT_PTR i) { return static_cast<int>(reinterpret_cast<std::intptr_t>(codes.GetAt(i))); };
    if (matched.GetSize() == 1) {
        if (kind != nullptr) *kind = codeAt(0);
        return static_cast<gcEdge_w*>(matched.GetAt(0));
    }
    // With codes 3, 2, 2 the pass for 1 finds nothing and the pass for 2 returns the second match.
    // Several matches with no code from 1 to 3 give null, whereas a single match is taken whatever
    // its code.
    for (int wanted = 1; wanted <= 3; ++wanted)
        for (INT_PTR i = 0; i < matched.GetSize(); ++i)
            if (codeAt(i) == wanted) {
                if (kind != nullptr) *kind = wanted;
                return static_cast<gcEdge_w*>(matched.GetAt(i));
            }
    return nullptr;
}

gcBody_w* gc_intersectBodies(gcBody_w* target, gcBody_w* tool, suPtrArray* results) {
    if (target == nullptr || tool == nullptr) return nullptr;
    PK_BODY_boolean_o_t options{};
    options.o_t_version = 3;
    options.function = edsps::BOOL_INTERSECT;
    options.fence = edsps::BOOL_FENCE_NONE;
    PK_ENTITY_t toolTag = tool->tag();
    int n = 0;
    PK_ENTITY_t* bodies = nullptr;
    const int fault =
        gc_kernelCall([&] { return PK_BODY_boolean(target->tag(), 1, &toolTag, &options, &n, &bodies); });
    gcArrayKeeper_c keeper(bodies);
    if (fault != 0) return nullptr;
    // The first body appended is also the one returned, so a caller that starts with an empty
    // array and discards the surplus pieces must begin at index 1, as makeRegionSheet does.
    if (results != nullptr)
        for (int i = 0; i < n; ++i) results->Add(gc_wrap<gcBody_w>(bodies[i]));
    return n > 0 ? gc_wrap<gcBody_w>(bodies[0]) : nullptr;
}
