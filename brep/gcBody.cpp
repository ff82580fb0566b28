/*
 * Copies, changes, measures and walks kernel bodies by handing the wrapper's tag to the kernel
 * inside gc_kernelCall. Kernel errors come back as 0, null or an empty result, or are dropped
 * where a method returns nothing, so a count of 0 can also mean a failed query. Walks over faces
 * run on a list of tags taken beforehand, not on the live body. Face ids are reference counted:
 * copy can add references and destroy releases them, so the flags given to the two have to agree
 * over a body's life.
 */
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcEntInternal.h"
#include <cmath>
#include <algorithm>
#include <vector>

namespace {
constexpr int kSelfIntersectChecks = 0x242;

// The automation definitions in the order in which they are removed.
std::vector<gcAttribDef_w*> automationDefs() {
    return {gcPointerAttrib_w::surfaceAutomation_ad, gcPointerAttrib_w::bodyAutomation_ad,
            gcPointerAttrib_w::faceAutomation_ad,    gcPointerAttrib_w::edgeAutomation_ad,
            gcPointerAttrib_w::vertexAutomation_ad,  gcPointerAttrib_w::loopAutomation_ad,
            gcPointerAttrib_w::shellAutomation_ad};
}

// A failed query gives type 0, so isSolid, isSheet, isWire and isGeneral do not tell an error from
// a body of another type.
int bodyTypeOf(int body) {
    int type = 0, ifail = 0;
    gc_kernelCall([&] { ENBYTY(&body, &type, &ifail); });
    return ifail == 0 ? type : 0;
}

// A PK_BODY_ask_* array widened into the holder; the count (0 on error).
template <class Ask>
int fillArray(gcEntityArray_c* holder, Ask ask) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    // On an error the holder keeps its earlier array although 0 is returned, so callers must go by
    // the count and not by items.
    if (gc_kernelCall([&] { return ask(&n, &tags); }) != 0) return 0;
    void** wide = gc_WidenTagArray(n, tags);
    if (holder != nullptr) {
        // The earlier array is freed before the new one is stored, which lets one holder serve
        // several calls. Its items must therefore be null or come from the kernel's allocator.
        gc_MemoryFree(holder->items);
        holder->items = reinterpret_cast<gcTopEnt_w**>(wide);
    } else {
        gc_MemoryFree(wide);
    }
    return n > 0 ? n : 0;
}

// The tags are copied out and the kernel's array is freed before anyone uses them, so callers may
// return early or run callbacks without a leak. The list is not refreshed: a face deleted during a
// walk is still in it.
std::vector<int> facesOf(int body) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(body, &n, &tags); }) == 0 && tags != nullptr)
        out.assign(tags, tags + n);
    gc_MemoryFree(tags);
    return out;
}
} // namespace

// The full destroy of a body, which the entity core calls for every body it deletes.
void gc_DestroyBody(gcEnt_w* body) { reinterpret_cast<gcBody_w*>(body)->destroy(0); }

// ---- Life and changes ------------------------------------------------------------------------

void gcBody_w::destroy(int keepFaceIds) {
    if (!isValid()) return;
    // References and tessellation belong to the body and have to be released while it still
    // exists, hence before DELENT. A nonzero keepFaceIds leaves the reference counts as they are.
    if (!keepFaceIds) gc_releaseFaceIdRefs(this);
    deleteTessellation();
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

gcBody_w* gcBody_w::copy(int keepFaceIds, int addNoRefs) const {
    if (isNull()) return nullptr;
    int source = tag(), made = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&source, &made, &ifail); });
    if (ifail != 0 || made == 0) return nullptr;
    gcBody_w* result = gc_wrap<gcBody_w>(made);
    result->destroyAutomationAttribs();
    // There are three outcomes: keepFaceIds 0 strips the face ids; keepFaceIds 1 with addNoRefs 0
    // keeps them and counts the copy as a further user; 1 with 1 keeps them uncounted, and the
    // caller must keep the counts balanced.
    if (!keepFaceIds) gcAttrib_w::destroyAllOnBody(result, gcFaceIdAttrib_w::faceId_ad);
    else if (!addNoRefs) gc_addFaceIdRefs(result);
    // Silhouette curves belong to the drawing of the source: the copy does without them.
    result->destroyTempSilhouetteData();
    return result;
}

int gcBody_w::destroyTempSilhouetteData() {
    gcAttrib_w** silhouettes = nullptr;
    int n = gcAttrib_w::getAllFromBody(this, gcPointerAttrib_w::silhData_ad, &silhouettes);
    std::vector<gcEnt_w*> curves;
    for (int i = 0; i < n && silhouettes != nullptr; ++i) {
        gcPointerAttrib_w* a = static_cast<gcPointerAttrib_w*>(silhouettes[i]);
        gcTopEnt_w* owner = a->getEntity();
        // A curve may carry several of these attributes but must be destroyed once, so each owner
        // is collected once. Attributes with a null pointer or an owner that is no curve are
        // passed over.
        if (a->getPointer() != nullptr && owner != nullptr && owner->gcEnt_w::identity(1) == curveType() &&
            std::find(curves.begin(), curves.end(), owner) == curves.end())
            curves.push_back(owner);
    }
    gcAttrib_w::freeAttribList(silhouettes);
    // Deletion waits until the attribute list has been read and freed, because destroying a curve
    // also takes away the attributes on it.
    for (gcEnt_w* c : curves) c->destroy();
    return static_cast<int>(curves.size());
}

int gcBody_w::negate() {
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { NEGENT(&t, &ifail); });
    return ifail == 0 ? 1 : 0;
}

// Merging can remove edges and vertices, so tags of them fetched earlier may no longer be valid. A
// failure is not reported.
void gcBody_w::eraseSeams() {
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { MERGEN(&t, &ifail); });
}

void gcBody_w::simplify() {
    int t = tag(), nopts = 1, opts[1] = {edsps::SIMPLIFY_GEOMETRY}, ifail = 0;
    // The kernel call needs a list for its results, but neither the list nor the error is passed
    // on: the caller cannot see whether anything changed.
    gcEntityList_c results;
    gc_kernelCall([&] { SIMPEN(&t, &nopts, opts, results, &ifail); });
}

void gcBody_w::destroyAutomationAttribs() {
    for (gcAttribDef_w* def : automationDefs())
        if (def != nullptr) gcAttrib_w::destroyAllOnBody(this, def);
}

int gcBody_w::isSelfIntersecting() const {
    return const_cast<gcBody_w*>(this)->genericCheck(kSelfIntersectChecks, nullptr);
}

int gcBody_w::applyXform(const mgXform_c& xform) { return gc_transformEntity(tag(), xform); }

gcBody_w* gcBody_w::createMinBody() {
    double origin[3] = {0.0, 0.0, 0.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    return gc_wrap<gcBody_w>(body);
}

// ---- Classification and measure -----------------------------------------------------------

int gcBody_w::isSolid() const { return bodyTypeOf(tag()) == solidBodyType() ? 1 : 0; }
int gcBody_w::isSheet() const { return bodyTypeOf(tag()) == sheetBodyType() ? 1 : 0; }
int gcBody_w::isWire() const { return bodyTypeOf(tag()) == wireBodyType() ? 1 : 0; }
int gcBody_w::isGeneral() const { return bodyTypeOf(tag()) == generalBodyType() ? 1 : 0; }

int gcBody_w::getBBox(mgBBox_c* box) {
    int t = tag(), ifail = 0;
    double corners[6] = {0, 0, 0, 0, 0, 0};
    gc_kernelCall([&] { ENBXEN(&t, corners, &ifail); });
    if (ifail != 0) return 0;
    if (box != nullptr) box->set(corners);
    return 1;
}

// The length of the box diagonal, not the longest side: a block of 2 by 3 by 6 along the axes
// gives the square root of 4 + 9 + 36, which is 7.
double gcBody_w::maxExtent() {
    mgBBox_c box;
    getBBox(&box);
    return box.diagonalLength();
}

unsigned int gcBody_w::getSize() {
    int bytes = 0;
    int fault = gc_kernelCall([&] { return PK_BODY_ask_memory_usage(tag(), &bytes); });
    return (fault == 0 && bytes > 0) ? static_cast<unsigned int>(bytes) : 0u;
}

int gcBody_w::getState() {
    int t = tag(), keyLength = 128, state = 0, ifail = 0;
    // One byte longer than the length given to the kernel and zero filled, so a key of the full
    // 128 characters still ends in a zero. The key itself is not used.
    char key[129] = {};
    gc_kernelCall([&] { OUPART(&t, &keyLength, key, &state, &ifail); });
    return ifail == 0 ? state : 0;
}

// ---- Walks and lookups ----------------------------------------------------------------------

gcFace_w* gcBody_w::getFirstFace() {
    PK_ENTITY_t face = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_face(tag(), &face); }) != 0) return nullptr;
    return gc_wrap<gcFace_w>(face);
}

gcEdge_w* gcBody_w::getFirstEdge() {
    PK_ENTITY_t edge = 0;
    if (gc_kernelCall([&] { return PK_BODY_ask_first_edge(tag(), &edge); }) != 0) return nullptr;
    return gc_wrap<gcEdge_w>(edge);
}

int gcBody_w::getVertices(gcEntityArray_c* vertices) const {
    return fillArray(vertices, [&](int* n, PK_ENTITY_t** a) { return PK_BODY_ask_vertices(tag(), n, a); });
}

int gcBody_w::getShells(gcEntityArray_c* shells) const {
    return fillArray(shells, [&](int* n, PK_ENTITY_t** a) { return PK_BODY_ask_shells(tag(), n, a); });
}

int gcBody_w::getFaces(gcEntityArray_c* faces) const {
    return fillArray(faces, [&](int* n, PK_ENTITY_t** a) { return PK_BODY_ask_faces(tag(), n, a); });
}

int gcBody_w::getRegions(gcEntityArray_c* regions) const {
    return fillArray(regions, [&](int* n, PK_ENTITY_t** a) { return PK_BODY_ask_regions(tag(), n, a); });
}

int gcBody_w::getNumberFaces() const {
    int n = 0;
    // With a null array pointer the kernel returns only the count, so there is nothing to free.
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(tag(), &n, nullptr); }) != 0) return 0;
    return n;
}

int gcBody_w::getFaces(gcEntityList_c* faces) const {
    std::vector<int> tags = facesOf(tag());
    if (faces != nullptr)
        for (int f : tags) faces->add(gc_wrap<gcTopEnt_w>(f));
    return static_cast<int>(tags.size());
}

// Both outputs are written on every path, as 0 and null on an error or for a body without edges. A
// caller that passes edges owns the array and frees it with gc_MemoryFree; without it only the
// count is delivered.
void gcBody_w::getEdges(int* count, gcEdge_w*** edges) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int fault = gc_kernelCall([&] { return PK_BODY_ask_edges(tag(), &n, &tags); });
    if (fault != 0 || n <= 0) {
        gc_MemoryFree(tags);
        if (count != nullptr) *count = 0;
        if (edges != nullptr) *edges = nullptr;
        return;
    }
    void** wide = gc_WidenTagArray(n, tags);
    if (count != nullptr) *count = wide != nullptr ? n : 0;
    if (edges != nullptr) *edges = reinterpret_cast<gcEdge_w**>(wide);
    else gc_MemoryFree(wide);
}

gcEnt_w* gcBody_w::getEntFromId(int identifier, int classCode) {
    PK_ENTITY_t found = 0;
    int fault =
        gc_kernelCall([&] { return PK_PART_find_entity_by_ident(tag(), classCode, identifier, &found); });
    return fault == 0 ? gc_wrap<gcEnt_w>(found) : nullptr;
}

void gcBody_w::doForAllFacesIf(void (*action)(gcFace_w*, void*), void* actionData,
                               int (*predicate)(gcFace_w*, void*, void*), void* predicateData) {
    if (action == nullptr) return;
    for (int t : facesOf(tag())) {
        gcFace_w* face = gc_wrap<gcFace_w>(t);
        // The predicate gets its own data first and the action's data second, so it can look at
        // what the action has gathered so far. A null predicate accepts every face.
        if (predicate == nullptr || predicate(face, predicateData, actionData)) action(face, actionData);
    }
}

void gcBody_w::doForAllCoEdgesIf(void (*action)(gcCoEdge_w*, void*, int), void* actionData,
                                 int (*predicate)(gcCoEdge_w*, void*, void*, int), void* predicateData) {
    if (action == nullptr) return;
    // The callbacks travel with the call, so the walk is safe to nest.
    for (int t : facesOf(tag()))
        gc_wrap<gcFace_w>(t)->doForAllCoEdgesIf(action, actionData, 0, predicate, predicateData);
    // The fins of a wire body belong to no face and are missed by the walk above, so they are
    // asked of the body directly. A general body stops here, with only the fins of its faces
    // visited.
    if (bodyTypeOf(tag()) != wireBodyType()) return;
    int n = 0;
    PK_FIN_t* fins = nullptr;
    if (gc_kernelCall([&] { return PK_BODY_ask_fins(tag(), &n, &fins); }) != 0) return;
    std::vector<int> all(fins, fins + (fins != nullptr ? n : 0));
    gc_MemoryFree(fins);
    for (int f : all) {
        gcCoEdge_w* fin = gc_wrap<gcCoEdge_w>(f);
        // Fins reached without a face are passed to both callbacks with -1 as the last argument.
        if (predicate == nullptr || predicate(fin, predicateData, actionData, -1)) action(fin, actionData, -1);
    }
}

gcFace_w* gcBody_w::getFaceWithAxis(mgPoint_c& point, mgUnitVector_c& axis) {
    if (isNull()) return nullptr;
    for (int t : facesOf(tag()))
        if (gc_wrap<gcFace_w>(t)->faceWithAxis(point, axis)) return gc_wrap<gcFace_w>(t);
    return nullptr;
}

gcFace_w* gcBody_w::getPlanarFace(mgPoint_c* point, mgUnitVector_c* dir) {
    for (int t : facesOf(tag()))
        if (gc_wrap<gcFace_w>(t)->checkPointOnPlanarFace(point, dir)) return gc_wrap<gcFace_w>(t);
    return nullptr;
}

int gcBody_w::getPlanarFaceList(mgPoint_c* point, gcEntityList_c* faces, mgUnitVector_c* dir) {
    int added = 0;
    for (int t : facesOf(tag()))
        if (gc_wrap<gcFace_w>(t)->checkPointOnPlanarFace(point, dir)) {
            if (faces != nullptr) faces->add(gc_wrap<gcTopEnt_w>(t));
            ++added;
        }
    return added;
}

gcFace_w* gcBody_w::getAPlanarFaceWithNormal(mgUnitVector_c* v) {
    if (v == nullptr) return nullptr;
    for (int t : facesOf(tag())) {
        gcFace_w* face = gc_wrap<gcFace_w>(t);
        if (!face->isPlanar()) continue;
        mgUnitVector_c n(face->normal());
        // The dot product must be 1, so a face pointing the opposite way, at -1, does not match.
        // The tolerance 1e-7 on the cosine allows an angle of about 4.5e-4 radians, or 0.026
        // degrees.
        if (std::fabs(n % *v - 1.0) < 1e-7) return face;
    }
    return nullptr;
}

int gcBody_w::identifyFaceSet(gcFace_w* seed, gcEntityList_c* bounding, gcEntityList_c* faces,
                              gcEntityList_c* boundary, gcEntityList_c* extra) {
    if (isNull() || seed == nullptr || faces == nullptr) return 0;
    gcEntityList_c scratch;
    gcEntityList_c& boundaryList = boundary != nullptr ? *boundary : scratch;
    gcEntityList_c faceSets, third;
    int body = tag(), body2 = 0, nbounds = 0, boundLists[1] = {0};
    // An absent bounding list, or one without a kernel list behind it, is passed as no bounds at
    // all.
    if (bounding != nullptr && bounding->getTag() != 0) {
        nbounds = 1;
        boundLists[0] = bounding->getTag();
    }
    int nopts = 1, opts[1] = {edsps::FACE_SET_SEED}, optData[1] = {gc_tagOf(seed)}, ifail = 0;
    gc_kernelCall([&] {
        IDFSEN(&body, &body2, &nbounds, boundLists, &nopts, opts, optData, faceSets, boundaryList, third,
               nullptr, nullptr, nullptr, &ifail);
    });
    if (ifail != 0 || faceSets.count() == 0) {
        faceSets.deleteAll();
        third.deleteAll();
        return 0;
    }
    // The result is a list of lists, of which the first is the set wanted. It is taken out before
    // deleteAll disposes of the lists inside; the third result is handed on only when it holds
    // exactly one list.
    faceSets.extractList(0, faces);
    if (extra != nullptr && third.count() == 1) third.extractList(0, extra);
    faceSets.deleteAll();
    third.deleteAll();
    return 1;
}

int gcBody_w::addGeomsToPart(const void* geoms, int n) {
    if (geoms == nullptr || n <= 0) return 0;
    const gcEnt_w* const* items = static_cast<const gcEnt_w* const*>(geoms);
    std::vector<PK_ENTITY_t> tags;
    // The kernel takes tags, not wrappers, so they are gathered into one array of n entries and
    // added in a single call.
    for (int i = 0; i < n; ++i) tags.push_back(gc_tagOf(items[i]));
    int fault = gc_kernelCall([&] { return PK_PART_add_geoms(tag(), n, tags.data()); });
    return fault == 0 ? 1 : 0;
}

// makeInstanceCopy calls this before its copy is placed. A kernel error is not reported; the state
// can be read back with getState.
void gcBody_w::setInstancePartState() {
    int t = tag(), state = edsps::PART_STATE_INSTANCED, ifail = 0;
    gc_kernelCall([&] { SESTPA(&t, &state, &ifail); });
}
