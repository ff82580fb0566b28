// Knitting sheets and end caps, solids from the faces of an open loft, and loft capping.
#include "modelling/gcLoftKnit.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "brep/gcKernelTags.h"
#include "brep/gcSheet.h"
#include "edsps/tokens.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <vector>

namespace {
// This and the next value are given to sheets that the first knitting pattern could not connect to
// anything, before the pattern is computed a second time.
constexpr double kUnmatchedEdgeTol = 1e-6;
constexpr double kUnmatchedFaceTol = 1e-7;
// The distance within which a section's centre counts as lying on the plane of a face when cap
// faces are looked for.
constexpr double kOnCapPlane = 2e-6;
constexpr double kTolerantCapEdge = 1e-6;

// The kernel takes its arguments by address, hence the local tag. Calling this twice on one entity
// puts it back, which the undo of a failed knit relies on.
void negateEntity(gcTopEnt_w* ent) {
    int t = gc_tagOf(ent), ifail = 0;
    gc_kernelCall([&] { NEGENT(&t, &ifail); });
}

bool isListed(gcTopEnt_w* const* items, int n, gcTopEnt_w* ent) {
    return std::find(items, items + n, ent) != items + n;
}

// The kernel's knitting pattern of the bodies of a tag list.
struct KnitPattern {
    // first and second are parallel: entry i of one is to be joined to entry i of the other. A
    // swap must therefore exchange both entries at the same index.
    gcEntityList_c first, second, reverse, isolated;
    int pairs = 0, nreverse = 0, nisolated = 0;

    // The result is the kernel's fault code, with 0 for success; the lists and counts are to be
    // used only then.
    int compute(gcEntityList_c& bodies) {
        int list = bodies.getTag(), ifail = 0;
        gc_kernelCall([&] {
            CRKNPA(&list, first, second, &pairs, reverse, &nreverse, isolated, &nisolated, &ifail);
        });
        return ifail;
    }
    // Called between two computations, so that the lists and counts describe one pass only.
    void clear() {
        for (gcEntityList_c* l : {&first, &second, &reverse, &isolated}) l->removeAll();
        pairs = nreverse = nisolated = 0;
    }
};

// The paired edges the knit left free: each still alive and in the unknitted list.
int pairsLeftOpen(const KnitPattern& pattern, const gcEntityList_c& unknitted) {
    int open = 0;
    // Both sides are searched because either edge of a pair can be the one still present. A pair
    // can add two to the sum, which does no harm as the caller only asks whether it is above zero.
    for (const gcEntityList_c* side : {&pattern.first, &pattern.second})
        for (int i = 0; i < side->count(); ++i)
            if (unknitted.find(side->getAt(i)) >= 0) ++open;
    return open;
}

std::vector<gcTopEnt_w*> edgesOfFace(gcFace_w* face) {
    std::vector<gcTopEnt_w*> out;
    int n = 0;
    gcEdge_w** edges = nullptr;
    if (face != nullptr) face->getEdges(&n, &edges);
    for (int i = 0; i < n && edges != nullptr; ++i) out.push_back(edges[i]);
    gc_MemoryFree(edges);
    return out;
}

// A knit can use up a body while its pointer is still held, so the body is asked whether it is
// still valid before it is destroyed.
void destroyIfValid(gcBody_w* body) {
    if (body != nullptr && body->isValid()) body->destroy(0);
}

gcBody_w* copyWithIds(gcBody_w* body) { return body != nullptr ? body->copy(gcCopyKeepFaceIds, gcCopyAddRefs) : nullptr; }

// Every edge of the body made tolerant to tol.
void setEdgeTolerances(gcBody_w* body, double tol) {
    if (body == nullptr) return;
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    for (int i = 0; i < n; ++i) {
        int changed = 0;
        gcEdge_w** changedEdges = nullptr;
        if (edges[i] != nullptr) edges[i]->setTol(tol, &changed, &changedEdges);
        // Each setTol call can hand out an array of its own, so it is released inside the loop and
        // not once at the end.
        gc_MemoryFree(changedEdges);
    }
    gc_MemoryFree(edges);
}

void deleteKernelList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}
}  // namespace

// The bodies go through four stages: pattern, orientation, choice of the edges to keep, and the
// knit. The result is not always sheets[0]: with extras it is extras[0], so callers must go on
// with the returned pointer. A null can also come after the knit has joined something, and in that
// case the inputs are not put back.
gcBody_w* gc_knitSheets(int option, int n, gcBody_w** sheets, int* extraCount, gcTopEnt_w** extras, int* keptCount,
                        gcTopEnt_w** keptEdges) {
    if (n < 1 || sheets == nullptr) return nullptr;
    // A count is used only together with its array, and a negative one is read as zero.
    const int nExtras = extraCount != nullptr && extras != nullptr ? std::max(0, *extraCount) : 0;
    const int nKept = keptCount != nullptr && keptEdges != nullptr ? std::max(0, *keptCount) : 0;
    // One sheet with nothing to join is its own result, and the kernel is not called.
    if (n == 1 && nExtras == 0 && nKept == 0) return sheets[0];

    gcEntityList_c bodies;
    for (int i = 0; i < nExtras; ++i) bodies.add(extras[i]);
    for (int i = 0; i < n; ++i) bodies.add(sheets[i]);
    KnitPattern pattern;
    if (pattern.compute(bodies) != 0) return nullptr;
    // Isolated sheets found no partner edge at their present tolerance. They are loosened and the
    // whole pattern is computed afresh, once only; the new tolerances stay even if the knit fails
    // later.
    if (pattern.nisolated > 0) {
        gcSheet_w::SetTol(pattern.isolated, kUnmatchedEdgeTol, kUnmatchedFaceTol);
        pattern.clear();
        if (pattern.compute(bodies) != 0) return nullptr;
    }

    // Turning an extra over would turn the sheets with it: the extras the pattern leaves as
    // they are are turned instead.
    std::vector<gcTopEnt_w*> reversed;
    for (int i = 0; i < pattern.reverse.count(); ++i) reversed.push_back(pattern.reverse.getAt(i));
    bool extraReversed = false;
    for (gcTopEnt_w* r : reversed) extraReversed |= extraCount != nullptr && isListed(extras, nExtras, r);
    // Holds exactly what is turned over below, so that a failed knit can turn the same entities
    // back.
    std::vector<gcTopEnt_w*> negated;
    if (extraReversed) {
        for (int i = 0; i < nExtras; ++i)
            if (std::find(reversed.begin(), reversed.end(), extras[i]) == reversed.end()) negated.push_back(extras[i]);
    } else {
        negated = reversed;
    }
    for (gcTopEnt_w* e : negated) negateEntity(e);

    if (extraCount != nullptr)
        for (int k = nKept - 1; k >= 0; --k) {
            // With first {a, b}, second {x, y} and y to be kept, the lists become {a, y} and {x,
            // b}. The pairs are the same, but the kept edge now stands on the first side, as do
            // kept edges that were there already.
            const int at = pattern.second.find(keptEdges[k]);
            if (at < 0) continue;
            gcTopEnt_w* other = pattern.first.getAt(at);
            pattern.first.setAt(at, keptEdges[k]);
            pattern.second.setAt(at, other);
        }

    // The first extra is cast to a body, so callers passing extras must put a body there.
    gcBody_w* target = extraCount != nullptr && nExtras > 0 ? reinterpret_cast<gcBody_w*>(extras[0]) : sheets[0];
    int opt = option, t = gc_tagOf(target), one = 1, kind = 0, nunknitted = 0, ifail = 0;
    gcEntityList_c unknitted;
    gc_kernelCall(
        [&] { KNITEN(&opt, &t, pattern.first, pattern.second, &one, &kind, unknitted, &nunknitted, &ifail); });
    if (ifail != 0) {
        // The kernel refused the knit, so the turned entities are turned back and the caller finds
        // them facing as before.
        for (auto it = negated.rbegin(); it != negated.rend(); ++it) negateEntity(*it);
        return nullptr;
    }
    // The kernel can report success and still leave paired edges unjoined. Such a result is
    // refused, but the bodies may be partly merged by now, so a caller that wants another try
    // needs a copy made beforehand.
    if (pairsLeftOpen(pattern, unknitted) > 0) return nullptr;
    // With the solid option a result that closed only to a sheet is no answer, even if every pair
    // was joined.
    if (option == edsps::KNIT_SOLID_OPTION && kind != edsps::KNIT_RESULT_SOLID) return nullptr;
    return target;
}

// The caps are passed to gc_knitSheets as extras, so on success the returned body is the start
// cap, or the end cap when there is no start. The body argument is knitted into it and should not
// be used afterwards.
gcBody_w* gc_knitEndCaps(gcBody_w* startCap, gcBody_w* body, gcBody_w* endCap, gcFace_w** capFaces, int* option) {
    if (capFaces != nullptr) capFaces[0] = capFaces[1] = nullptr;
    if (body == nullptr) return nullptr;
    if (startCap == nullptr && endCap == nullptr) return body;
    std::vector<gcTopEnt_w*> extras, kept;
    gcFace_w* startFace = startCap != nullptr ? startCap->getFirstFace() : nullptr;
    gcFace_w* endFace = endCap != nullptr ? endCap->getFirstFace() : nullptr;
    if (startCap != nullptr) {
        // Both end sections face along the loft, so the start cap would face into the solid;
        // turning it makes it face outwards like the end cap.
        startCap->negate();
        extras.push_back(startCap);
    }
    if (endCap != nullptr) extras.push_back(endCap);
    if (capFaces != nullptr) {
        capFaces[0] = startFace;
        capFaces[1] = endFace;
    }
    // The boundary edges of the caps are the ones to keep, so they are collected before the knit.
    for (gcFace_w* face : {startFace, endFace})
        for (gcTopEnt_w* e : edgesOfFace(face)) kept.push_back(e);
    // Two caps can close the loft to a solid, while one by default gives a sheet. An option from
    // the caller overrides this, which a loft closing to a point needs: it becomes solid with a
    // single cap.
    int opt = startCap != nullptr && endCap != nullptr ? edsps::KNIT_SOLID_OPTION : edsps::KNIT_SHEET_OPTION;
    if (option != nullptr) opt = *option;
    int nExtras = static_cast<int>(extras.size()), nKept = static_cast<int>(kept.size());
    gcBody_w* sheets[1] = {body};
    gcBody_w* knitted = gc_knitSheets(opt, 1, sheets, &nExtras, extras.data(), &nKept, kept.data());
    // Refused before the knit (the body still stands apart): the start cap goes back the way it came.
    if (knitted == nullptr && startCap != nullptr && body->isValid() && startCap->isValid()) startCap->negate();
    return knitted;
}

// The search has two passes: the first places planar faces by the section centres, and the second
// runs only if a slot is still empty and goes by the face attributes. A null centre matches no
// face in the first pass.
void gc_findEndCapFaces(gcBody_w* body, mgPoint_c* startCentre, mgPoint_c* endCentre, gcEntityList_c* otherFaces,
                        gcFace_w** capFaces) {
    if (otherFaces != nullptr) otherFaces->removeAll();
    if (capFaces != nullptr) capFaces[0] = capFaces[1] = nullptr;
    if (body == nullptr) return;
    const std::vector<int> faces = gc_askTags(PK_BODY_ask_faces, body->tag());
    // The first face to claim a slot keeps it, and a later one for the same slot goes to the other
    // faces.
    auto place = [&](int slot, gcFace_w* face) {
        if (capFaces != nullptr && capFaces[slot] == nullptr)
            capFaces[slot] = face;
        else if (otherFaces != nullptr)
            otherFaces->add(face);
    };
    for (int f : faces) {
        gcFace_w* face = gc_wrap<gcFace_w>(f);
        const bool planar = face->isPlanar() != 0;
        const bool onStart = planar && startCentre != nullptr && face->isPointOnPlane(*startCentre, kOnCapPlane);
        const bool onEnd = planar && endCentre != nullptr && face->isPointOnPlane(*endCentre, kOnCapPlane);
        // Both centres can lie in the plane of one face, so a point on the face decides. At 1 from
        // the end centre and 4 from the start centre, the face goes to slot 1; equal distances
        // also go to the end.
        if (onStart && onEnd) {
            const mgPoint_c p = face->anyPointOn();
            place((p - *endCentre).len() <= (p - *startCentre).len() ? 1 : 0, face);
        } else if (onStart) {
            place(0, face);
        } else if (onEnd) {
            place(1, face);
        } else if (otherFaces != nullptr) {
            otherFaces->add(face);
        }
    }
    if (capFaces == nullptr || (capFaces[0] != nullptr && capFaces[1] != nullptr)) return;
    // The side faces of a loft carry the edge they were made from; the faces without are caps.
    for (int f : faces) {
        gcFace_w* face = gc_wrap<gcFace_w>(f);
        if (gcAttrib_w::getFromEntity(face, gcFaceIdAttrib_w::fromEdgeId_ad) != nullptr) continue;
        // The comparison with the other slot keeps one face from filling both.
        if (capFaces[0] == nullptr && face != capFaces[1]) {
            capFaces[0] = face;
        } else if (capFaces[1] == nullptr && face != capFaces[0]) {
            capFaces[1] = face;
        } else if (otherFaces != nullptr) {
            const int at = otherFaces->find(face);
            if (at >= 0)
                otherFaces->removeAt(at);
            else if (capFaces[0] == nullptr)
                capFaces[0] = face;
        }
    }
}

gcBody_w* gc_makeSolidFromFaces(gcBody_w* body, mgPoint_c* startCentre, mgPoint_c* endCentre,
                                gcEntityList_c* otherFaces, gcFace_w** capFaces) {
    if (body == nullptr) return nullptr;
    gcEntityList_c faces;
    body->getFaces(&faces);
    if (faces.count() == 0) return nullptr;
    int list = faces.getTag(), option = edsps::SOLID_FROM_FACES_CAP, bodyList = 0, count = 0, stateList = 0,
        ifail = 0;
    gc_kernelCall([&] { CRSOFA(&list, &option, &bodyList, &count, &stateList, &ifail); });
    // The tags and states are copied out before the kernel lists that hold them are deleted.
    const std::vector<int> made = gc_listTags(bodyList);
    const std::vector<int> states = gc_listValues(GTINLI, stateList);
    deleteKernelList(bodyList);
    deleteKernelList(stateList);
    // Only a solid is an answer; anything else the kernel made is dropped.
    const bool solid = ifail == 0 && !made.empty() && !states.empty() &&
                       states.front() != edsps::SOLID_FROM_FACES_FAILED;
    // When there is a solid the first body is the answer and the loop starts behind it; otherwise
    // it starts at 0 and every body made is deleted.
    for (size_t i = solid ? 1 : 0; i < made.size(); ++i) {
        int b = made[i], fault = 0;
        gc_kernelCall([&] { DELENT(&b, &fault); });
    }
    if (!solid) return nullptr;
    gcBody_w* result = gc_wrap<gcBody_w>(made.front());
    // The copies carry the face identities: the solid holds references of its own.
    gc_addFaceIdRefs(result);
    if (capFaces != nullptr || otherFaces != nullptr) {
        gc_findEndCapFaces(result, startCentre, endCentre, otherFaces, capFaces);
        result->simplify();
    }
    return result;
}

// Three ways are tried in turn: knitting copies of the end sections, letting the kernel make a
// solid from the loft's faces, and knitting again with tolerant cap edges. The first to succeed is
// reported through cappingType, which is left alone on failure. The end sections themselves are
// only copied.
gcBody_w* gc_capBlendBody(gcBody_w* firstSection, gcBody_w* lastSection, gcBody_w* loft, int* cappingType,
                          gcEntityList_c* otherFaces, gcFace_w** capFaces) {
    if (loft == nullptr) return nullptr;
    // The solid option is passed even when only one end has a section, in place of the sheet that
    // a single cap would otherwise ask for.
    int option = edsps::KNIT_SOLID_OPTION;
    auto report = [&](int type, gcBody_w* result) {
        if (cappingType != nullptr) *cappingType = type;
        return result;
    };
    // With no section at either end there is nothing to knit, so only the solid from faces is
    // tried. If that fails, the loft is not destroyed here and stays with the caller.
    if (firstSection == nullptr && lastSection == nullptr) {
        gcBody_w* solid = gc_makeSolidFromFaces(loft, nullptr, nullptr, otherFaces, capFaces);
        return solid != nullptr ? report(gcCapsSolidFromFaces, solid) : nullptr;
    }

    gcBody_w* startCopy = copyWithIds(firstSection);
    gcBody_w* endCopy = copyWithIds(lastSection);
    gcBody_w* body = loft;
    gcBody_w* spare = nullptr;
    if (startCopy != nullptr || endCopy != nullptr) {
        // The copy is taken before the knit, because a knit that fails late can leave the loft
        // partly merged.
        gcBody_w* firstSpare = copyWithIds(loft);
        if (gcBody_w* knitted = gc_knitEndCaps(startCopy, loft, endCopy, capFaces, &option)) {
            destroyIfValid(firstSpare);
            return report(gcCapsKnitted, knitted);
        }
        // The loft goes along with the cap copies, so after a failed first knit the caller's
        // pointer to it is no longer usable, even if a later way succeeds.
        for (gcBody_w* b : {startCopy, endCopy, loft}) destroyIfValid(b);
        startCopy = endCopy = nullptr;
        body = firstSpare;
        // A second copy is put aside for the last try, since the attempt in between works on the
        // first one.
        spare = copyWithIds(body);
    }

    mgPoint_c startCentre, endCentre;
    if (firstSection != nullptr) startCentre = firstSection->getCenter();
    if (lastSection != nullptr) endCentre = lastSection->getCenter();
    if (body != nullptr) {
        // An end without a section passes a null centre, and its slot can then be filled only by
        // the attribute search.
        if (gcBody_w* solid = gc_makeSolidFromFaces(body, firstSection != nullptr ? &startCentre : nullptr,
                                                    lastSection != nullptr ? &endCentre : nullptr, otherFaces,
                                                    capFaces)) {
            destroyIfValid(spare);
            // The spare stood in for the loft body, which is used up.
            if (body != loft) destroyIfValid(body);
            return report(gcCapsSolidFromFaces, solid);
        }
    }

    if (body != loft) destroyIfValid(body);
    // The first copies were destroyed after the failed knit, so new ones are made. Their edges get
    // a tolerance of 1e-6 so that they can match loft edges which do not meet them exactly.
    startCopy = copyWithIds(firstSection);
    endCopy = copyWithIds(lastSection);
    setEdgeTolerances(startCopy, kTolerantCapEdge);
    setEdgeTolerances(endCopy, kTolerantCapEdge);
    // This is the last way, so the spare itself is knitted without another copy being kept.
    if (spare != nullptr)
        if (gcBody_w* knitted = gc_knitEndCaps(startCopy, spare, endCopy, capFaces, &option))
            return report(gcCapsKnittedTolerant, knitted);
    for (gcBody_w* b : {startCopy, endCopy, spare}) destroyIfValid(b);
    // The failed knit had set these to faces of the cap copies, which have just been destroyed.
    if (capFaces != nullptr) capFaces[0] = capFaces[1] = nullptr;
    return nullptr;
}
