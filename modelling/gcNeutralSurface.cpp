// Neutral (mid) sheets of a thin-walled body: per pair of opposite face sets a sheet halfway
// between them, trimmed by the kernel to the body, each face of it related back to the faces it
// lies between.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "edsps/handleRegistry.h"
#include "edsps/pk.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxPairs = 100;
constexpr double kTrimTolerance = 1e-7;

// Entry i of a list of lists: the gcEntityList_c object whose handle it holds.
gcEntityList_c* listAt(gcEntityList_c* lists, int i) {
    // Reads back what addList stores: the entry's tag is a registry handle, not a kernel entity,
    // so the wrapper must not be used as a topological entity.
    return static_cast<gcEntityList_c*>(edsps_pointer_of(gc_tagOf(lists->getAt(i))));
}

// Stores the handle of the list object itself, not a copy of its entries, so the object has to
// outlive its use through listAt.
void addList(gcEntityList_c* lists, gcEntityList_c* list) {
    lists->add(gc_wrap<gcTopEnt_w>(edsps_handle_of(list)));
}

gcEntityList_c* newListOf(int n, const PK_ENTITY_t* tags) {
    auto* list = new gcEntityList_c;
    for (int i = 0; i < n; ++i) list->add(gc_wrap<gcTopEnt_w>(tags[i]));
    return list;
}

// A null list gives an empty vector, which the caller below treats like an empty face set.
std::vector<int> tagsOf(gcEntityList_c* list) {
    std::vector<int> out;
    for (int i = 0; list != nullptr && i < list->count(); ++i) out.push_back(gc_tagOf(list->getAt(i)));
    return out;
}

utStatus_c failed() { return utStatus_c(gcMsgNeutralSheetFailed, utSeverityWarning); }

}  // namespace

utStatus_c gcBody_w::makeNeutralSurface(double, gcEntityList_c*) { return utStatus_c(); }

// Works in three steps: build an untrimmed sheet per pair, have the kernel trim all of them in one
// call, then turn its records into the output lists. The output lists may be null one by one.
utStatus_c gcBody_w::generateNeutralSurface(gcEntityList_c* setsA, gcEntityList_c* setsB, double distance,
                                            gcEntityList_c* sheets, gcEntityList_c* faceLists,
                                            gcEntityList_c* sideLists1, gcEntityList_c* sideLists2) {
    if (setsA == nullptr || setsB == nullptr) return failed();
    // Pairs are counted by the first sets; a pair without its second set fails below.
    const int n = setsA->count();
    if (n < 1 || n > kMaxPairs) return failed();

    // The outer vectors get their full size here because the pair records below keep raw pointers
    // into the inner ones. Those must not be resized or moved before the trim call has returned.
    std::vector<std::vector<int>> facesA(n), facesB(n);
    std::vector<PK_BODY_neutral_pair_t> pairs(n);
    std::vector<int> untrimmed;
    // The untrimmed sheets belong to nobody until the kernel has trimmed them.
    auto dropSheets = [&] {
        for (int s : untrimmed) gc_wrap<gcBody_w>(s)->destroy(0);
    };
    for (int i = 0; i < n; ++i) {
        facesA[i] = tagsOf(listAt(setsA, i));
        facesB[i] = i < setsB->count() ? tagsOf(listAt(setsB, i)) : std::vector<int>();
        gcBody_w* sheet = nullptr;
        // The sheet is built from the first face of both sets; the remaining faces reach the
        // kernel through the pair record.
        if (!facesA[i].empty() && !facesB[i].empty())
            sheet = gc_wrap<gcFace_w>(facesA[i].front())->getNeutralSheet(gc_wrap<gcFace_w>(facesB[i].front()), distance, nullptr);
        if (sheet == nullptr) {
            dropSheets();
            return failed();
        }
        // Recorded at once, so that a failure at a later pair also destroys the sheets made for
        // the earlier ones.
        untrimmed.push_back(gc_tagOf(sheet));
        pairs[i] = {int(facesA[i].size()), facesA[i].data(), int(facesB[i].size()), facesB[i].data(), gc_tagOf(sheet), 0};
    }

    std::vector<PK_ENTITY_t> trimmed(n, 0);
    std::vector<int> states(n, 0), counts(n, 0);
    std::vector<PK_BODY_neutral_face_t*> records(n, nullptr);
    if (gc_kernelCall([&] {
            return PK_BODY_trim_neutral_sheets(tag(), n, pairs.data(), kTrimTolerance, trimmed.data(), states.data(),
                                               counts.data(), records.data());
        }) != 0) {
        dropSheets();
        return failed();
    }

    for (int i = 0; i < n; ++i) {
        // A pair without a trimmed sheet adds nothing to the outputs. Their positions therefore
        // count the sheets obtained: if the second of three pairs gives none, entry 1 belongs to
        // the third pair.
        if (trimmed[i] != 0) {
            gcBody_w* sheet = gc_wrap<gcBody_w>(trimmed[i]);
            if (sheets != nullptr) sheets->add(sheet);
            auto* faces = new gcEntityList_c;
            auto* side1 = new gcEntityList_c;
            auto* side2 = new gcEntityList_c;
            for (int r = 0; r < counts[i]; ++r) {
                const PK_BODY_neutral_face_t& rec = records[i][r];
                faces->add(gc_wrap<gcTopEnt_w>(rec.face));
                // The first side is filled from faces_b and the second from faces_a. One list goes
                // to both sides per face, empty or not, so index r means the same sheet face in
                // faces, side1 and side2.
                addList(side1, newListOf(rec.n_faces_b, rec.faces_b));
                addList(side2, newListOf(rec.n_faces_a, rec.faces_a));
            }
            // Faces between neither set are listed too, against nothing.
            for (int f : gc_askTags(PK_BODY_ask_faces, trimmed[i])) {
                // Faces already entered from the records are passed over, so a face is not listed
                // a second time with empty sides.
                if (faces->hasEntity(gc_wrap<gcTopEnt_w>(f))) continue;
                faces->add(gc_wrap<gcTopEnt_w>(f));
                addList(side1, new gcEntityList_c);
                addList(side2, new gcEntityList_c);
            }
            // A list goes over to the caller by handle when an output is given for it, and is
            // deleted here otherwise.
            if (faceLists != nullptr) addList(faceLists, faces); else delete faces;
            if (sideLists1 != nullptr) addList(sideLists1, side1); else delete side1;
            if (sideLists2 != nullptr) addList(sideLists2, side2); else delete side2;
        }
        // Runs for pairs without a sheet too, since freeing does not depend on trimmed[i]. The
        // inner arrays go first because their addresses are held in the record array.
        for (int r = 0; r < counts[i]; ++r) {
            gc_MemoryFree(records[i][r].faces_a);
            gc_MemoryFree(records[i][r].faces_b);
        }
        gc_MemoryFree(records[i]);
    }
    return utStatus_c();
}
