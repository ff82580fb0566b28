#include "features/gcJoinTools.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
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

// Deletes every face set of a list of face sets (no healing), then the set lists; the fault of
// the first deletion that failed, 0 when none did.
int deleteFaceSets(int sets) {
    if (sets == 0) return 0;
    gcEntList_w* raw = gc_wrap<gcEntList_w>(sets);
    const int n = raw->count();
    int firstFault = 0;
    for (int i = 0; i < n; ++i) {
        int set = gc_tagOf(raw->getAt(i));
        int nopts = 1, opt = edsps::DELFAS_NO_HEAL, bodies = 0, states = 0, ifail = 0;
        gc_kernelCall([&] { DELFAS(&set, &nopts, &opt, &bodies, &states, &ifail); });
        if (firstFault == 0) firstFault = ifail;
        deleteList(bodies);
        deleteList(states);
        deleteList(set);
    }
    deleteList(sets);
    return firstFault;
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
    int fault = ifail;
    if (fault == 0) {
        deleteListOfLists(sets[0]);
        deleteListOfLists(sets[1]);
        int fifth = deleteFaceSets(sets[4]);
        int sixth = deleteFaceSets(sets[5]);
        fault = fifth != 0 ? fifth : sixth;
    }
    if (fault == 0 && cut) gc_kernelCall([&] { NEGENT(&toolTag, &fault); });
    int kind = 0;
    if (fault == 0) {
        int option = edsps::KNIT_SOLID_OPTION, flag = 1, unknitted = 0, nunknitted = 0;
        gc_kernelCall([&] {
            KNITEN(&option, &targetTag, &sets[2], &sets[3], &flag, &kind, &unknitted, &nunknitted, &fault);
        });
        deleteList(unknitted);
    }
    deleteList(sets[2]);
    deleteList(sets[3]);
    // A kernel fault, or a knit that leaves the target open, is a failure the caller must see.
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
