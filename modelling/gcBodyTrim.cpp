// Body trims by surfaces and sheets, raw booleans, sections by sheets, face deletion with
// healing and the combining of bodies into a void region. Each member is a thin layer over one
// kernel routine: it picks the piece to keep, deletes the rest and releases face identities.
#include "modelling/gcBodyTrim.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcSheet.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <vector>

namespace {

// The body of the keep entity (a face or an edge); 0 for anything else.
int keepBody(gcTopEnt_w* keep) {
    if (keep->isFace()) return gc_tagOf(static_cast<gcFace_w*>(keep)->getBody());
    if (keep->isEdge()) return gc_tagOf(static_cast<gcEdge_w*>(keep)->getBody());
    return 0;
}

// Deletes a result body the caller does not get (face identities released, tessellation
// dropped); a dead or null tag is left alone.
void dropBody(int tag) { gc_wrap<gcBody_w>(tag)->destroy(0); }

void deleteKernelList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// BOPBYS of target (a body or a tag list) with tool and the options; the result bodies are
// appended to results (when given). Returns the fault; *count the number of result bodies.
int runBoolean(int target, int tool, const std::vector<int>& options, gcEntityList_c* results, int* count) {
    int nopts = int(options.size()), ifail = 0, n = 0, resultList = 0;
    std::vector<int> data(options.size(), 0);
    gc_kernelCall([&] { BOPBYS(&target, &tool, &nopts, options.data(), data.data(), &resultList, &n, &ifail); });
    *count = ifail == 0 ? n : 0;
    std::vector<int> bodies = gc_listTags(resultList);
    deleteKernelList(resultList);
    if (results != nullptr)
        for (int b : bodies) results->add(gc_wrap<gcTopEnt_w>(b));
    return ifail;
}
} // namespace

gcBody_w* gcBody_w::trimBySurf(gcSurface_w* surface, gcTopEnt_w* keep, mgXform_c* placement,
                               gcEntityList_c* newFaces) {
    if (keep == nullptr || this == nullptr || surface == nullptr) return nullptr;
    int cutter = gc_tagOf(surface), copy = 0, ifail = 0;
    if (placement != nullptr) {
        int xform = 0;
        if (!gc_makeKernelXform(placement, &xform)) return nullptr;
        gc_kernelCall([&] { COPYEN(&cutter, &copy, &ifail); });
        if (ifail == 0) gc_kernelCall([&] { APPTRA(&copy, &xform, &ifail); });
        int f = 0;
        gc_kernelCall([&] { DELENT(&xform, &f); });
        if (ifail != 0) {
            if (copy != 0) gc_kernelCall([&] { DELENT(&copy, &f); });
            return nullptr;
        }
        cutter = copy;
    }
    int body = tag(), front = 0, back = 0, faces = 0, kind = 0;
    gc_kernelCall([&] { SECTBY(&body, &cutter, &front, &back, &faces, &kind, &ifail); });
    if (copy != 0) {
        int f = 0;
        gc_kernelCall([&] { DELENT(&copy, &f); });
    }
    std::vector<int> pieces = gc_listTags(front), backs = gc_listTags(back), cut = gc_listTags(faces);
    deleteKernelList(front), deleteKernelList(back), deleteKernelList(faces);
    bool bothSides = !pieces.empty() && !backs.empty();
    pieces.insert(pieces.end(), backs.begin(), backs.end());
    if (ifail != 0) {
        for (int p : pieces)
            if (p != body) dropBody(p);
        return nullptr;
    }
    if (!bothSides) return nullptr;  // the surface missed: nothing was cut
    int kept = keepBody(keep);
    if (kept == 0) {
        // The keep entity is not a face or edge of the pieces: the body that was cut stays,
        // the other pieces go.
        for (int p : pieces)
            if (p != body) dropBody(p);
        return nullptr;
    }
    if (newFaces != nullptr)
        for (int f : cut) {
            auto* face = gc_wrap<gcFace_w>(f);
            if (gc_tagOf(face->getBody()) == kept) newFaces->add(face);
        }
    for (int p : pieces)
        if (p != kept) dropBody(p);
    return gc_wrap<gcBody_w>(kept);
}

gcBody_w* gcBody_w::trimBySurfs(gcEntityList_c* surfaces, gcTopEnt_w* keep, mgXform_c* placement) {
    if (keep == nullptr || this == nullptr || surfaces == nullptr || surfaces->count() == 0) return nullptr;
    // One sheet over each surface; the sheets are made on copies, so the caller's surfaces
    // stay the caller's.
    gcEntityList_c sheets;
    for (int i = 0; i < surfaces->count(); ++i) {
        int surf = gc_tagOf(surfaces->getAt(i)), copy = 0, ifail = 0;
        gc_kernelCall([&] { COPYEN(&surf, &copy, &ifail); });
        const int checkSelf = 1, simplify = 0, keepContinuity = 1;
        gcBody_w* sheet =
            ifail == 0 ? gc_wrap<gcSurface_w>(copy)->makeSheet(checkSelf, simplify, keepContinuity) : nullptr;
        if (sheet == nullptr) {
            if (ifail == 0) gc_wrap<gcSurface_w>(copy)->destroy();
            sheets.deleteAll();
            return nullptr;
        }
        sheets.add(sheet);
    }
    gcBody_w* sheet = nullptr;
    if (sheets.count() == 1) {
        sheet = static_cast<gcBody_w*>(sheets.getAt(0));
    } else {
        utStatus_c status;
        sheet = gcSheet_w::knit(sheets, &status);
        if (sheet == nullptr || !status.isOk()) return nullptr;
    }
    int sheetTag = gc_tagOf(sheet);
    if (placement != nullptr) {
        int xform = 0, ifail = 0;
        if (!gc_makeKernelXform(placement, &xform)) {
            dropBody(sheetTag);
            return nullptr;
        }
        gc_kernelCall([&] { APPTRA(&sheetTag, &xform, &ifail); });
        int f = 0;
        gc_kernelCall([&] { DELENT(&xform, &f); });
        if (ifail != 0) {
            dropBody(sheetTag);
            return nullptr;
        }
    }
    gcEntityList_c results;
    int n = 0;
    int fault = runBoolean(tag(), sheetTag, {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, &results, &n);
    if (fault != 0 || n < 2) {
        dropBody(sheetTag);  // alive after a fault; consumed otherwise
        for (int i = 0; i < results.count(); ++i)
            if (gc_tagOf(results.getAt(i)) != tag()) dropBody(gc_tagOf(results.getAt(i)));
        return nullptr;
    }
    int kept = keepBody(keep);
    for (int i = 0; i < results.count(); ++i) {
        int piece = gc_tagOf(results.getAt(i));
        // The keep entity on none of the pieces: the body that was cut stays.
        if (piece != kept && !(kept == 0 && piece == tag())) dropBody(piece);
    }
    return kept != 0 ? gc_wrap<gcBody_w>(kept) : nullptr;
}

int gcBody_w::trimBySheet(gcBody_w* sheet, gcEntityList_c* results, int* fault) {
    int n = 0;
    int f = runBoolean(tag(), gc_tagOf(sheet), {edsps::BOOL_SUBTRACT, edsps::BOOL_MERGE}, results, &n);
    if (fault != nullptr) *fault = f;
    return f == 0 && n > 1 ? 1 : 0;
}

int gcBody_w::performBoolean(int operation, gcBody_w* tool, gcEntityList_c* results, int* fault) {
    int n = 0;
    int f = runBoolean(tag(), gc_tagOf(tool), {operation, edsps::BOOL_MERGE}, results, &n);
    if (fault != nullptr) *fault = f;
    return f == 0 && n > 0 ? 1 : 0;
}

int gcBody_w::sectionBodyBySheet(gcBody_w* sheet, int sense, gcEntityList_c* results, int merge,
                                 gcEntityList_c* targets) {
    int target = targets != nullptr ? targets->getTag() : tag();
    int toolTag = gc_tagOf(sheet);
    if (sense == 0) {
        int ifail = 0;
        gc_kernelCall([&] { NEGENT(&toolTag, &ifail); });
        if (ifail != 0) return 0;
    }
    std::vector<int> options{edsps::BOOL_SECTION};
    if (merge) options.push_back(edsps::BOOL_MERGE);
    int n = 0;
    int f = runBoolean(target, toolTag, options, results, &n);
    return f == 0 && n > 0 ? 1 : 0;
}

int gcBody_w::deleteFaces(gcEntityList_c* faces, gcBody_w::gcBodyMendOption option, int* fault,
                          gcEntityList_c* results) {
    if (faces == nullptr || faces->count() == 0) return 0;
    std::vector<int> options;
    switch (option) {
        case gcMendGrowLocal: options = {edsps::DELFAS_HEAL_GROW_LOCAL, edsps::DELFAS_ALLOW_FAILURE}; break;
        case gcMendCap: options = {edsps::DELFAS_HEAL_CAP, edsps::DELFAS_ALLOW_FAILURE}; break;
        default: options = {edsps::DELFAS_HEAL_GROW}; break;
    }
    int list = faces->getTag(), nopts = int(options.size()), bodies = 0, states = 0, ifail = 0;
    gc_kernelCall([&] { DELFAS(&list, &nopts, options.data(), &bodies, &states, &ifail); });
    std::vector<int> out = gc_listTags(bodies);
    std::vector<int> stateValues = gc_listValues(GTINLI, states);
    deleteKernelList(bodies), deleteKernelList(states);
    if (ifail != 0) {
        if (fault != nullptr)
            *fault = ifail;
        else
            gc_ReportKernelError(ifail);
        return 0;
    }
    if (results != nullptr) {
        for (int b : out) results->add(gc_wrap<gcTopEnt_w>(b));
    } else {
        for (size_t i = 1; i < out.size(); ++i) dropBody(out[i]);
    }
    // Every body is checked, the first too: a failed heal of this body is a failure.
    for (int s : stateValues)
        if (s == edsps::DELFAS_BODY_FAILED) {
            if (fault != nullptr) *fault = edsps::FAULT_RESULT_FAILED;
            return 0;
        }
    return 1;
}

int gcBody_w::deleteFaces2(gcEntityList_c* faces, gcBody_w::gcBodyMendOption option) {
    if (option != gcMendGrow && option != gcMendGrowLocal) return 0;
    if (faces == nullptr || faces->count() == 0) return 0;
    std::vector<int> tags;
    for (int i = 0; i < faces->count(); ++i) tags.push_back(gc_tagOf(faces->getAt(i)));
    const int heal = option == gcMendGrow ? edsps::FACE_DELETE_HEAL_GROW : edsps::FACE_DELETE_HEAL_CAP;
    PK_FACE_delete_o_t o{1, heal, option == gcMendGrowLocal ? 1 : 0, 0};
    int n = 0;
    PK_ENTITY_t* bodies = nullptr;
    int* states = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_delete(int(tags.size()), tags.data(), &o, &n, &bodies, &states); }) != 0)
        return 0;
    gc_MemoryFree(bodies);
    gc_MemoryFree(states);
    return 1;
}

int gcBody_w::combine(gcBody_w* other) {
    for (int r : gc_askTags(PK_BODY_ask_regions, tag())) {
        PK_LOGICAL_t solid = 1;
        if (gc_kernelCall([&] { return PK_REGION_is_solid(r, &solid); }) != 0) continue;
        if (solid) continue;
        int body = gc_tagOf(other);
        return gc_kernelCall([&] { return PK_REGION_combine_bodies(r, 1, &body); }) == 0 ? 1 : 0;
    }
    return 0;
}

void gc_trimBody(gcBody_w* body, int edgeCount, gcEdge_w** edges, int faceCount, gcFace_w** faces, int keep) {
    std::vector<int> edgeTags, faceTags;
    for (int i = 0; i < edgeCount && edges != nullptr; ++i) edgeTags.push_back(gc_tagOf(edges[i]));
    for (int i = 0; i < faceCount && faces != nullptr; ++i) faceTags.push_back(gc_tagOf(faces[i]));
    gc_kernelCall([&] {
        return PK_BODY_trim(gc_tagOf(body), int(edgeTags.size()), edgeTags.data(), int(faceTags.size()),
                            faceTags.data(), keep);
    });
}
