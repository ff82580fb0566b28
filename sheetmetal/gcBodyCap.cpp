// Body caps and the unite of two capped bodies through middle bodies.
#include "sheetmetal/gcBodyCap.h"
#include "sheetmetal/gcBodyCapSteps.h"

#include "brep/brepUtil/gcBoolHelper.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTouching = 1e-8;

utStatus_c uniteFailed() { return utStatus_c(gcMsgSheetCutFailed, utSeverityWarning); }

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    // Nulls and repeats are dropped, and the order of first appearance is kept.
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

suPtrArray asPtrArray(const std::vector<gcFace_w*>& faces) {
    suPtrArray out;
    for (gcFace_w* f : faces) out.Add(f);
    return out;
}

// A cap's body when the slot holds a cap with one.
gcBody_w* capBody(const gcBodyCap_c* cap) { return cap != nullptr ? cap->getBody() : nullptr; }

}  // namespace

// ---- Caps ---------------------------------------------------------------------------------

gcBodyCap_c::gcBodyCap_c(gcBody_w* body, gcEntityList_c* faces) : m_body(body) {
    // The cap keeps a list of its own, filled from the caller's. The destructor deletes that list
    // only; the body is not the cap's to delete.
    m_faceList = new gcEntityList_c;
    if (faces != nullptr) m_faceList->append(faces);
}

gcBodyCap_c::~gcBodyCap_c() { delete m_faceList; }

const gcEntityList_c& gcBodyCap_c::getFaceList() const {
    // One shared empty list lets the function return a reference that stays valid when the cap has
    // no list.
    static const gcEntityList_c none;
    return m_faceList != nullptr ? *m_faceList : none;
}

void gcBodyCap_c::addFace(gcFace_w* face) {
    if (m_faceList == nullptr) m_faceList = new gcEntityList_c;
    m_faceList->add(face);
}

// ---- Local steps --------------------------------------------------------------------------

std::vector<gcFace_w*> gc_collectFacesAndNeighbours(const std::vector<gcFace_w*>& faces) {
    suPtrArray neighbours;
    for (gcFace_w* f : faces)
        if (f != nullptr) f->getNeighbors(0, &neighbours, nullptr, 1);
    std::vector<gcFace_w*> out;
    // The given faces come first, then their neighbours, each once. If A borders B and C, and B
    // borders A and C, the input A, B gives A, B, C.
    for (gcFace_w* f : faces) addOnce(out, f);
    for (INT_PTR i = 0; i < neighbours.GetSize(); ++i) addOnce(out, static_cast<gcFace_w*>(neighbours.GetAt(i)));
    return out;
}

int gc_findMatingFaces(gcBody_w* body, gcFace_w* face, std::vector<gcFace_w*>* out) {
    // Mates are appended to what out already holds, so two cap faces that meet the same face enter
    // it twice; gc_collectFacesAndNeighbours later removes the repeat. On a result of 0 the list
    // is unchanged.
    if (out == nullptr || body == nullptr || face == nullptr || !face->isPlanar()) return 0;
    gcPlane_w* plane = static_cast<gcPlane_w*>(face->getSurface());
    mgPoint_c root = plane->rootPoint();
    mgUnitVector_c normal = plane->normal();
    gcEntityList_c candidates;
    if (body->getPlanarFaceList(&root, &candidates, &normal) == 0) return 0;
    // A single candidate is accepted without the direction and contact tests that sort out
    // several.
    if (candidates.count() == 1) {
        out->push_back(static_cast<gcFace_w*>(candidates.getAt(0)));
        return 1;
    }
    const mgVector_c faceNormal = face->normal();
    std::vector<gcFace_w*> kept;
    for (int i = 0; i < candidates.count(); ++i) {
        gcFace_w* c = static_cast<gcFace_w*>(candidates.getAt(i));
        if (c->normal().isSameDirection(faceNormal)) continue;  // faces the same way: no mate
        const double apart =
            gc_calcDistanceBetweenParallelPlanes(plane, static_cast<gcPlane_w*>(c->getSurface()));
        if (std::fabs(apart) > kTouching) {
            kept.push_back(c);
            continue;
        }
        // Faces in one plane can still lie side by side, so contact is measured: two that are 5
        // apart are dropped. The start value of -1 stays if no distance is delivered, and the test
        // below then rejects the face.
        double distance = -1.0;
        face->closestApproach(c, nullptr, nullptr, &distance, nullptr, nullptr);
        if (distance >= 0.0 && distance <= kTouching) kept.push_back(c);
    }
    if (kept.empty()) return 0;
    out->insert(out->end(), kept.begin(), kept.end());
    return 1;
}

utStatus_c gc_uniteCapFacesWithBody(const std::vector<gcFace_w*>& capFaces, gcBody_w* other,
                                    std::vector<gcBody_w*>* results) {
    const std::vector<gcFace_w*> own = gc_collectFacesAndNeighbours(capFaces);
    std::vector<gcFace_w*> mates;
    for (gcFace_w* f : capFaces) gc_findMatingFaces(other, f, &mates);
    // A body that the cap does not touch is no failure: the default status is returned and the
    // body stays as it was.
    if (mates.empty()) return utStatus_c();
    const std::vector<gcFace_w*> theirs = gc_collectFacesAndNeighbours(mates);
    gcBoolHelper_c helper;
    helper.setBoolOptions(0, gcBoolHelper_c::fenceNone, 0, 0, 0);
    suPtrArray first = asPtrArray(own), second = asPtrArray(theirs);
    int n = 0;
    gcBody_w** bodies = nullptr;
    utStatus_c status = helper.doFaceBoolean(gcBoolHelper_c::uniteType(), first, second, &n, &bodies);
    // The boolean-empty message also lets the bodies through to the results, though the status
    // goes back to the caller unchanged.
    if ((status.isOk() || status.getMessageId() == gcMsgBooleanEmpty) && results != nullptr)
        for (int i = 0; i < n && bodies != nullptr; ++i) addOnce(*results, bodies[i]);
    // Only the array is freed here; the bodies in it live on.
    gc_MemoryFree(bodies);
    return status;
}

utStatus_c gc_uniteCapWithBodies(gcBody_w* body, const std::vector<gcFace_w*>& capFaces,
                                 const std::vector<gcBody_w*>& others, std::vector<gcBody_w*>& gathered) {
    // A working copy, because faces leave the list as the unites use them up while the caller's
    // list must stay whole.
    std::vector<gcFace_w*> faces = capFaces;
    utStatus_c status;
    for (gcBody_w* other : others) {
        if (faces.empty()) break;
        if (other == nullptr || !other->isValid() || other == body) continue;
        utStatus_c pair = gc_uniteCapFacesWithBody(faces, other, nullptr);
        // A later pair that unites must not hide an earlier one that failed.
        if (!pair.isOk() && status.isOk()) status = pair;
        // A unite can consume cap faces. Dead ones are removed before the next body is tried,
        // since the next call would ask them for neighbours and planes; once none is left, the
        // loop ends.
        faces.erase(std::remove_if(faces.begin(), faces.end(), [](gcFace_w* f) { return !f->isValid(); }),
                    faces.end());
    }
    // The cap's body leads the list, followed by the others that are still valid. Bodies merged
    // away in the loop drop out here, which is how the next cap is kept from meeting them.
    addOnce(gathered, body);
    for (gcBody_w* other : others)
        if (other != nullptr && other->isValid()) addOnce(gathered, other);
    return status;
}

utStatus_c gc_uniteCapsLocally(suTypedPtrArray<gcBodyCap_c>* firstCaps, const gcEntityList_c& middle,
                               suTypedPtrArray<gcBodyCap_c>* secondCaps, gcBody_w** result) {
    std::vector<gcBody_w*> working;
    for (int i = 0; i < middle.count(); ++i) addOnce(working, static_cast<gcBody_w*>(middle.getAt(i)));
    std::vector<gcBodyCap_c*> caps;
    // The second caps are worked through before the first ones, so the body handed back at the end
    // is that of the last first cap that has one.
    for (suTypedPtrArray<gcBodyCap_c>* array : {secondCaps, firstCaps})
        for (INT_PTR i = 0; array != nullptr && i < array->GetSize(); ++i) caps.push_back(array->GetAt(i));

    utStatus_c status;
    gcBody_w* last = nullptr;
    for (gcBodyCap_c* cap : caps) {
        gcBody_w* body = capBody(cap);
        if (body == nullptr) continue;
        std::vector<gcFace_w*> faces;
        const gcEntityList_c& list = cap->getFaceList();
        for (int i = 0; i < list.count(); ++i) faces.push_back(static_cast<gcFace_w*>(list.getAt(i)));
        std::vector<gcBody_w*> gathered;
        // Each cap meets what the caps before it left over. With middle M, second cap S and first
        // cap F, S takes in M and leaves {S}; F then takes in S and leaves {F}, and F is the
        // result.
        status = gc_uniteCapWithBodies(body, faces, working, gathered);
        // Leaves at the first failure without writing to result. Unites already made are not
        // undone.
        if (!status.isOk()) return status;
        working.swap(gathered);
        last = body;
    }
    if (result != nullptr) *result = nullptr;
    // Reached with a null last when no cap had a body.
    if (last == nullptr || !last->isValid()) return uniteFailed();
    if (result != nullptr) *result = last;
    return status;
}

// ---- Entry points -------------------------------------------------------------------------

utStatus_c gc_uniteThreeBodiesGlobal(gcBody_w* first, const gcEntityList_c& middle, gcBody_w* second,
                                     gcBody_w** result) {
    if (first == nullptr || !first->isValid()) return uniteFailed();
    gcEntityList_c tools;
    tools.append(const_cast<gcEntityList_c*>(&middle));
    if (second != nullptr) tools.add(second);
    int count = 0;
    utStatus_c status = first->uniteMany(&tools, &count, 0);
    // Anything but one resulting body counts as failed, even with a good status, as the pieces did
    // not all join. The result is written only after this test.
    if (!status.isOk() || count != 1) return uniteFailed();
    if (result != nullptr) *result = first;
    return status;
}

utStatus_c gc_uniteThreeBodies(suTypedPtrArray<gcBodyCap_c>* firstCaps, const gcEntityList_c& middle,
                               suTypedPtrArray<gcBodyCap_c>* secondCaps, gcBody_w** result) {
    if (firstCaps == nullptr || secondCaps == nullptr || firstCaps->IsEmpty() || secondCaps->IsEmpty())
        return uniteFailed();
    // The local unite works on the cap faces and their neighbours alone and is tried first; the
    // global one, on whole bodies, is the fallback.
    utStatus_c status = gc_uniteCapsLocally(firstCaps, middle, secondCaps, result);
    if (status.isOk()) return status;
    gcBody_w* a = capBody(firstCaps->GetAt(0));
    gcBody_w* b = capBody(secondCaps->GetAt(0));
    // The failed local attempt may have changed or used up the bodies, so both must still be valid
    // and pass the check before the global unite. Otherwise the local failure is what the caller
    // gets.
    auto sound = [](gcBody_w* body) { return body != nullptr && body->isValid() && body->check() == 0; };
    if (sound(a) && sound(b)) return gc_uniteThreeBodiesGlobal(a, middle, b, result);
    return status;
}
