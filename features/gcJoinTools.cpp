#include "features/gcJoinTools.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <vector>

namespace {

// The tracking id an extrusion puts on the edge a marker union goes through.
constexpr unsigned int kMarkerTrackingId = 100;

// The last edge of the body in kernel order carrying the marker's tracking id; null when none.
gcEdge_w* lastMarkerEdge(gcBody_w* tool) {
    gcEdge_w* marker = nullptr;
    for (gcEdge_w* e = tool->getFirstEdge(); e != nullptr; e = e->getNextInBody())
        if (e->hasTrackingId(kMarkerTrackingId)) marker = e;
    return marker;
}

void deleteList(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&tag, &ifail); });
}

// Deletes the member lists of a list of lists, then the list itself.
void deleteListOfLists(int tag) {
    if (tag == 0) return;
    gcEntList_w* raw = gc_wrap<gcEntList_w>(tag);
    const int n = raw->count();
    for (int i = 0; i < n; ++i) deleteList(gc_tagOf(raw->getAt(i)));
    deleteList(tag);
}

// The items of a kernel tag list (of a list of lists: its member lists); none for tag 0.
std::vector<int> itemsOf(int list) {
    std::vector<int> items;
    if (list == 0) return items;
    gcEntList_w* raw = gc_wrap<gcEntList_w>(list);
    for (int i = 0, n = raw->count(); i < n; ++i) items.push_back(gc_tagOf(raw->getAt(i)));
    return items;
}

// What the merge deletes and knits along: the face sets of either body that go, and the
// bounding edges of each body, paired by position.
struct MergePlan {
    std::vector<std::vector<int>> targetSets, toolSets;
    std::vector<int> targetEdges, toolEdges;
};

// The entity of the copy with the identifier the entity has in its own body; 0 when none.
int counterpart(int entity, int copy, int cls) {
    int identifier = 0, found = 0;
    if (gc_kernelCall([&] { return PK_ENTITY_ask_identifier(entity, &identifier); }) != 0) return 0;
    if (gc_kernelCall([&] { return PK_PART_find_entity_by_ident(copy, cls, identifier, &found); }) != 0) return 0;
    return found;
}

std::vector<int> counterparts(const std::vector<int>& entities, int copy, int cls) {
    std::vector<int> out;
    for (int e : entities) out.push_back(counterpart(e, copy, cls));
    return out;
}

// Deletes the face sets (no healing), turns the tool inside out when cutting and knits the
// two along the paired edges. The first kernel fault, 0 when none; *kind the knit's result.
// Bodies the deletions split off go to pieces (the knit takes them in when it works).
int mergeByPlan(int target, int tool, const MergePlan& plan, int cut, int* kind, std::vector<int>& pieces) {
    *kind = 0;
    for (const auto* sets : {&plan.targetSets, &plan.toolSets})
        for (const std::vector<int>& set : *sets) {
            gcEntityList_c faces;
            for (int f : set) faces.add(gc_wrap<gcTopEnt_w>(f));
            int setTag = faces.getTag(), nopts = 1, opt = edsps::DELFAS_NO_HEAL, ifail = 0;
            gcEntityList_c bodies, states;
            gc_kernelCall([&] { DELFAS(&setTag, &nopts, &opt, bodies, states, &ifail); });
            if (ifail != 0) return ifail;
            for (int b : itemsOf(bodies.getTag()))
                if (b != target && b != tool) pieces.push_back(b);
        }
    int fault = 0;
    if (cut) gc_kernelCall([&] { NEGENT(&tool, &fault); });
    if (fault != 0) return fault;
    gcEntityList_c first, second, unknitted;
    for (int e : plan.targetEdges) first.add(gc_wrap<gcTopEnt_w>(e));
    for (int e : plan.toolEdges) second.add(gc_wrap<gcTopEnt_w>(e));
    int option = edsps::KNIT_SOLID_OPTION, flag = 1, nunknitted = 0;
    gc_kernelCall([&] { KNITEN(&option, &target, first, second, &flag, kind, unknitted, &nunknitted, &fault); });
    return fault;
}

void deleteBodies(const std::vector<int>& bodies) {
    for (int b : bodies) {
        gcBody_w* body = gc_wrap<gcBody_w>(b);
        if (body->isValid()) body->destroy(1);
    }
}

// The merge run first on copies of the two bodies: true when it knits them into a solid. The
// copies keep kernel order and identifiers, so the plan carries over entity by entity.
bool rehearse(int target, int tool, const MergePlan& plan, int cut) {
    int targetCopy = 0, toolCopy = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&target, &targetCopy, &ifail); });
    if (ifail == 0) gc_kernelCall([&] { COPYEN(&tool, &toolCopy, &ifail); });
    std::vector<int> made{targetCopy, toolCopy};
    if (ifail != 0) {
        deleteBodies(made);
        return false;
    }
    MergePlan onCopies;
    for (const auto& set : plan.targetSets) onCopies.targetSets.push_back(counterparts(set, targetCopy, edsps::CLASS_FACE));
    for (const auto& set : plan.toolSets) onCopies.toolSets.push_back(counterparts(set, toolCopy, edsps::CLASS_FACE));
    onCopies.targetEdges = counterparts(plan.targetEdges, targetCopy, edsps::CLASS_EDGE);
    onCopies.toolEdges = counterparts(plan.toolEdges, toolCopy, edsps::CLASS_EDGE);
    int kind = 0;
    const int fault = mergeByPlan(targetCopy, toolCopy, onCopies, cut, &kind, made);
    deleteBodies(made);
    return fault == 0 && kind == edsps::KNIT_RESULT_SOLID;
}

} // namespace

utStatus_c vel_UniteMany(int useMarker, gcBody_w* target, gcEntityList_c* tools, int* resultCount, int markerOption) {
    if (tools == nullptr || tools->count() == 0) return utStatus_c();
    if (target == nullptr) return utStatus_c(gcMsgBooleanFailed, utSeverityWarning);
    if (useMarker && tools->count() == 1) {
        auto* tool = reinterpret_cast<gcBody_w*>(tools->getAt(0));
        if (gcEdge_w* marker = tool != nullptr ? lastMarkerEdge(tool) : nullptr) {
            if (resultCount != nullptr) *resultCount = 1;
            marker->removeTrackingId(0);
            return target->uniteWithMarker(tool, marker, markerOption);
        }
    }
    return target->uniteMany(tools, resultCount, 1);
}

int vel_Extrude(gcBody_w* target, gcBody_w* tool, gcEndSpec_c* /*endSpec*/, int cut) {
    if (target == nullptr || tool == nullptr) return 0;
    int targetTag = target->tag(), toolTag = tool->tag();
    int imprint[4] = {0, 0, 0, 0};
    int nopts = 1, opt = edsps::IMPRINT_OPT_FACES_OF_TARGET, count = 0, ifail = 0;
    gc_kernelCall([&] {
        IMPRNT(&targetTag, &toolTag, &nopts, &opt, &imprint[0], &imprint[1], &imprint[2], &imprint[3], &count, &ifail);
    });
    if (ifail != 0 || count == 0) {
        for (int list : imprint) deleteList(list);
        return 1;
    }

    int sets[6] = {0, 0, 0, 0, 0, 0};
    int nbounds = 4, setOpt = cut ? edsps::FACE_SET_SUBTRACT : edsps::FACE_SET_UNITE, data = 0;
    gc_kernelCall([&] {
        IDFSEN(&targetTag, &toolTag, &nbounds, imprint, &nopts, &setOpt, &data, &sets[0], &sets[1], &sets[2],
               &sets[3], &sets[4], &sets[5], &ifail);
    });
    for (int list : imprint) deleteList(list);
    const int setsFault = ifail;
    MergePlan plan;
    for (int set : itemsOf(sets[4])) plan.targetSets.push_back(itemsOf(set));
    for (int set : itemsOf(sets[5])) plan.toolSets.push_back(itemsOf(set));
    plan.targetEdges = itemsOf(sets[2]);
    plan.toolEdges = itemsOf(sets[3]);
    for (int i : {0, 1, 4, 5}) deleteListOfLists(sets[i]);
    deleteList(sets[2]);
    deleteList(sets[3]);
    if (setsFault != 0) return 0;

    // Deleting the face sets opens both bodies: the merge is tried on copies first, so that a
    // merge that cannot be finished leaves the target whole (only the imprint's edges stay).
    if (!rehearse(targetTag, toolTag, plan, cut)) return 0;
    int kind = 0;
    std::vector<int> pieces;
    const int fault = mergeByPlan(targetTag, toolTag, plan, cut, &kind, pieces);
    return fault == 0 && kind == edsps::KNIT_RESULT_SOLID ? 1 : 0;
}

utStatus_c vel_SubtractIsland(gcBody_w* target, gcBody_w* island, mgPoint_c& point, mgUnitVector_c& direction,
                              gcBody_w** result) {
    if (result != nullptr) *result = nullptr;
    if (target == nullptr || island == nullptr) return utStatus_c(gcMsgIslandNoResult, utSeverityWarning);
    int targetTag = target->tag(), toolTag = island->tag();
    int nopts = 1, opt = edsps::BOOL_SUBTRACT, data = 0, n = 0, fault = 0;
    gcEntityList_c pieces;
    gc_kernelCall([&] { BOPBYS(&targetTag, &toolTag, &nopts, &opt, &data, pieces, &n, &fault); });
    const bool accepted = (fault == 0 && n >= 1) || fault == edsps::FAULT_NO_INTERACTION;
    gcBody_w* kept = nullptr;
    if (accepted) {
        kept = target;
        if (n > 1)
            for (int i = 0; i < pieces.count(); ++i) {
                auto* piece = reinterpret_cast<gcBody_w*>(pieces.getAt(i));
                if (piece->getPlanarFace(&point, &direction) != nullptr) kept = piece;
            }
        // A subtraction that removed nothing leaves the island alive: it is used up all the same.
        if (fault == edsps::FAULT_NO_INTERACTION && island->isValid()) island->destroy();
    }
    for (int i = 0; i < pieces.count(); ++i) {
        auto* piece = reinterpret_cast<gcBody_w*>(pieces.getAt(i));
        if (piece != kept) piece->destroy();
    }
    if (result != nullptr) *result = kept;
    return kept != nullptr ? utStatus_c() : utStatus_c(gcMsgIslandNoResult, utSeverityWarning);
}
