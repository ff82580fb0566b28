/*
 * Implements the queries shared by topological entities: what kind an entity is, how near or how
 * clashing two entities are, mass properties, containment, extreme points and attached pointers.
 * Kind checks rest on classPath, which lists an entity's class codes from general to specific;
 * topologyCode takes the second code, and the branches on edge, vertex or face depend on it.
 * Kernel queries collect their results in local variables and copy them to the caller's optional
 * outputs after testing for failure. Temporary transforms and moved bodies are deleted before
 * their method returns.
 */
#include "brep/gcTopEnt.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcVertex.h"
#include "geometry/gcKernelXformInternal.h"
#include "geometry/gcPoint.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {
constexpr int kClassRoom = 10;

// Wide copy of a narrow literal for the trace hook.
void trace(const char* text) {
    std::vector<unsigned short> wide;
    // Going through unsigned char keeps codes above 127 from being sign-extended into large 16-bit
    // values where char is signed.
    for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<unsigned char>(*c));
    wide.push_back(0);
    gc_traceMethod(wide.data());
}

// The class path of the tag (at most kClassRoom codes); empty on a kernel fault.
std::vector<int> classPath(int tag) {
    int maxn = kClassRoom, classes[kClassRoom] = {}, count = 0, ifail = 0;
    gc_kernelCall([&] { ENENTY(&tag, &maxn, classes, &count, &ifail); });
    if (ifail != 0 || count < 0) return {};
    // The cap keeps the end of the copy inside the array should the reported count exceed the
    // room.
    return std::vector<int>(classes, classes + std::min(count, kClassRoom));
}

// The topology type code of a tag, -1 for anything else (no trace).
int topologyCode(int tag) {
    std::vector<int> path = classPath(tag);
    // An edge's path is the topology code followed by 5002, which gives 5002; a curve's path
    // starts with the geometry code and gives -1.
    return (path.size() >= 2 && path[0] == gcEnt_w::topologyType()) ? path[1] : -1;
}

bool listHolds(const gcIntList_c& list, int value) {
    for (int i = 0; i < list.count(); ++i)
        if (list.getAt(i) == value) return true;
    return false;
}
} // namespace

void gc_traceMethod(const unsigned short*) {}

// Only the pointer value says which entity is meant, so *a = *b changes neither side; to refer to
// another entity, assign the pointers.
gcTopEnt_w& gcTopEnt_w::operator=(const gcTopEnt_w&) { return *this; }

int gcTopEnt_w::identity() const {
    int code = isNull() ? -1 : topologyCode(tag());
    if (code == -1) trace("Method:\tgcTopEnt_w::identity(). Returned wrong type\n");
    return code;
}

int gcTopEnt_w::curveIdentity() const {
    std::vector<int> path = isNull() ? std::vector<int>() : classPath(tag());
    // This test decides only about the trace, not about the result. A face's path of two codes is
    // traced and still returns the face code, a curve's path returns its third code, such as 3001,
    // and a path shorter than two codes gives -1.
    bool accepted = (path.size() == 2 && path[0] == topologyType() && path[1] == edgeType()) ||
                    (path.size() >= 3 && path[0] == goemetryType() && path[1] == curveType());
    if (!accepted) trace("Method:\tgcTopEnt_w::curveIdentity(). Returned wrong type\n");
    if (path.size() == 2) return path[1];
    if (path.size() >= 3) return path[2];
    return -1;
}

int gcTopEnt_w::closestPointOn(const mgPoint_c& point, mgPoint_c* nearest, double* params, double* distance,
                               gcTopEnt_w** nearestEnt) {
    // nearest is the one output that must be given; without it nothing is measured.
    if (isNull() || nearest == nullptr) return 0;
    int entity = tag(), nopts = 0, ifail = 0;
    double xyz[3] = {point.x, point.y, point.z}, closest[3] = {0, 0, 0}, uv[2] = {0, 0}, d = 0.0;
    gcEntityList_c ents;
    gcIntList_c tokens;
    gc_kernelCall([&] { CLPTEN(xyz, &entity, &nopts, nullptr, closest, uv, &d, ents, tokens, &ifail); });
    if (ifail != 0) return 0;
    *nearest = mgPoint_c(closest);
    if (distance != nullptr) {
        // The inside token decides the sign: a d of 2.5 becomes -2.5, and taking fabs first keeps
        // a value that is already negative from turning positive.
        if (listHolds(tokens, edsps::CLOSEST_INSIDE)) d = -std::fabs(d);
        *distance = d;
    }
    if (nearestEnt != nullptr) *nearestEnt = ents.getAt(1);
    if (params != nullptr) {
        std::vector<int> path = classPath(entity);
        // The second parameter is written only for entities that have two, so a caller asking
        // about a curve, edge or loop may pass room for a single double.
        bool oneParam = false;
        for (int code : path)
            if (code == curveType() || code == edgeType() || code == loopType()) oneParam = true;
        params[0] = uv[0];
        if (!oneParam) params[1] = uv[1];
    }
    return 1;
}

int gcTopEnt_w::closestApproach(gcTopEnt_w* other, mgPoint_c* onThis, mgPoint_c* onOther, double* distance,
                                double* const paramsThis, double* const paramsOther) {
    int a = tag(), b = gc_tagOf(other), nopts = 0, ifail = 0;
    double d = 0.0, p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, t1[2] = {0, 0}, t2[2] = {0, 0};
    gcIntList_c tokens1, tokens2;
    gc_kernelCall([&] { CLENEN(&a, &b, &nopts, nullptr, &d, p1, p2, t1, t2, tokens1, tokens2, &ifail); });
    // A failed measurement is reported, not passed off as a distance the caller never got.
    if (ifail != 0) return 0;
    // An inside token from either entity is enough to make the distance negative.
    if (listHolds(tokens1, edsps::CLOSEST_INSIDE) || listHolds(tokens2, edsps::CLOSEST_INSIDE)) d = -std::fabs(d);
    if (distance != nullptr) *distance = d;
    // Both values are copied whatever the entity's kind, so these arrays need room for two doubles
    // even for an edge, unlike params in closestPointOn.
    if (paramsThis != nullptr) paramsThis[0] = t1[0], paramsThis[1] = t1[1];
    if (paramsOther != nullptr) paramsOther[0] = t2[0], paramsOther[1] = t2[1];
    if (onThis != nullptr) *onThis = mgPoint_c(p1);
    if (onOther != nullptr) *onOther = mgPoint_c(p2);
    return 1;
}

// The transform is applied to a copy of the whole body, so the other entity itself stays where it
// is. An edge or face is looked up in the copy by its node id and kind, and closestApproach then
// measures against that counterpart, which means onOther comes out in the placed position. Another
// kind, a null transform, or a failed copy, move or lookup gives 0.
int gcTopEnt_w::closestApproach_Asm(gcTopEnt_w* other, mgPoint_c* onThis, mgPoint_c* onOther, double* distance,
                                    mgXform_c* placing) {
    int kind = other->identity();
    int id = other->getNodeId();
    gcBody_w* body = nullptr;
    if (kind == bodyType()) body = reinterpret_cast<gcBody_w*>(other);
    else if (kind == edgeType()) body = reinterpret_cast<gcEdge_w*>(other)->getBody();
    else if (kind == faceType()) body = reinterpret_cast<gcFace_w*>(other)->getBody();
    if (body == nullptr || placing == nullptr) return 0;
    gcBody_w* moved = body->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (moved == nullptr) return 0;
    if (!moved->applyXform(*placing)) {
        moved->destroy(0);
        return 0;
    }
    gcTopEnt_w* counterpart = kind == bodyType() ? static_cast<gcTopEnt_w*>(moved)
                                                 : static_cast<gcTopEnt_w*>(moved->getEntFromId(id, kind));
    int result = counterpart != nullptr ? closestApproach(counterpart, onThis, onOther, distance, nullptr, nullptr) : 0;
    // The outputs are plain coordinates and a number, so they stay valid after the copy is gone.
    moved->destroy(0);
    return result;
}

int gcTopEnt_w::topolClash(gcTopEnt_w* first, gcTopEnt_w* second, mgXform_c* firstXform, mgXform_c* secondXform,
                           int option, int& interferes, int* touching) {
    interferes = 0;
    PK_TOPOL_clash_o_t options = {1, 0, 0, 0, 0, 0, 0, 0};
    if (option != 0) options.want_topols = options.want_touching = 1;
    // Zero means no transform to the clash call and also tells the cleanup loop below that there
    // is nothing to delete.
    int xf1 = 0, xf2 = 0;
    if (firstXform != nullptr) gc_makeKernelXform(firstXform, &xf1);
    if (secondXform != nullptr) gc_makeKernelXform(secondXform, &xf2);
    PK_ENTITY_t target = gc_tagOf(first), tool = gc_tagOf(second);
    int n = 0;
    PK_TOPOL_clash_t* clashes = nullptr;
    int fault = gc_kernelCall(
        [&] { return PK_TOPOL_clash(1, &target, &xf1, 1, &tool, &xf2, &options, &n, &clashes); });
    // The transforms are deleted before the fault is examined, so a failed clash call does not
    // leave them in the kernel session.
    PK_ENTITY_t made[2] = {xf1, xf2};
    for (PK_ENTITY_t t : made)
        if (t != 0) gc_kernelCall([&] { return PK_ENTITY_delete(1, &t); });
    if (touching != nullptr) *touching = 0;
    // A failed call therefore returns 0 with both outputs cleared, the same answer as no clash.
    if (fault != 0) n = 0;
    // The scan stops at the first interference, so touching reflects only the records before it:
    // kinds 1, 5 set both outputs, while kinds 5, 1 set interferes alone. The returned n still
    // counts all records.
    for (int i = 0; i < n; ++i) {
        int kind = clashes[i].clash_type;
        if (kind == 4 || kind == 5 || kind == 6) {
            interferes = 1;
            break;
        }
        if ((kind == 1 || kind == 7) && touching != nullptr) *touching = 1;
    }
    if (clashes != nullptr) gc_MemoryFree(clashes);
    return n;
}

int gcTopEnt_w::calcMprop(double* amount, double accuracy, double* periphery, mgPoint_c* centre, double* mass,
                          double* inertia, int* fault) const {
    if (accuracy <= 0.0) accuracy = 0.995;
    // Later tests override earlier ones, so a request for both amount and inertia ends with
    // MASS_INERTIA as the single level passed to the kernel.
    int level = edsps::MASS_AMOUNT;
    if (amount != nullptr) level = edsps::MASS_MASS;
    if (centre != nullptr) level = edsps::MASS_CENTRE;
    if (inertia != nullptr) level = edsps::MASS_INERTIA;
    const int peripheryLevel = periphery != nullptr ? edsps::MASS_PERIPHERY : edsps::MASS_NO_PERIPHERY;
    int opts[2] = {level, peripheryLevel}, nopts = 2, entity = tag(), ifail = 0;
    gcRealList_c peri, amt, mas, cen, ine;
    gc_kernelCall([&] { MASSPR(&entity, &nopts, opts, &accuracy, peri, amt, mas, cen, ine, &ifail); });
    // This failure is answered with zeros instead of an error report. Neither fault, centre nor
    // inertia is written here, so callers must test the return value before using them.
    if (ifail == edsps::FAULT_MASS_FAILED) {
        if (amount != nullptr) *amount = 0.0;
        if (mass != nullptr) *mass = 0.0;
        if (periphery != nullptr) *periphery = 0.0;
        return 0;
    }
    if (ifail != 0) {
        // A caller that passes fault takes over the handling of the error; otherwise it goes to
        // the general report.
        if (fault != nullptr) *fault = ifail;
        else gc_ReportKernelError(ifail);
        return 0;
    }
    if (amount != nullptr) *amount = amt.getAt(0);
    if (centre != nullptr) {
        double c[3] = {0, 0, 0};
        cen.getAt(0, 3, c);
        *centre = mgPoint_c(c);
    }
    if (inertia != nullptr) ine.getAt(0, 9, inertia);
    if (mass != nullptr) *mass = mas.getAt(0);
    if (periphery != nullptr) *periphery = peri.getAt(0);
    return 1;
}

int gcTopEnt_w::isPointOn(const mgPoint_c& point) const {
    // ENCONT compares two entities by tag, so the coordinates must first become a kernel point.
    gcPoint_w* made = gcPoint_w::make(point);
    gcEntKeeper_c keeper(made);
    int pt = gc_tagOf(made);
    if (pt == 0 || isNull()) return 3;
    int entity = tag(), result = 0, ifail = 0;
    gc_kernelCall([&] { ENCONT(&pt, &entity, &result, &ifail); });
    if (ifail != 0) return 3;
    if (result == edsps::CONTAINMENT_INSIDE) return 1;
    if (result == edsps::CONTAINMENT_OUTSIDE) return 2;
    return 3;
}

// Gathers the faces around the edge or vertex, drops those through the excluded point, and keeps
// the best-scoring one. If the exclusion removes them all, the result is null.
gcFace_w* gcTopEnt_w::getExtremeAngleFace(const mgPoint_c& point, const mgUnitVector_c& dir, mgPoint_c* exclude) {
    int kind = topologyCode(tag());
    std::vector<gcFace_w*> faces;
    if (kind == edgeType()) {
        gcEntityArray_c holder;
        int n = reinterpret_cast<gcEdge_w*>(this)->getFaces(&holder);
        for (int i = 0; i < n && holder.items != nullptr; ++i)
            faces.push_back(reinterpret_cast<gcFace_w*>(holder.items[i]));
    } else if (kind == vertexType()) {
        gcEntityList_c list;
        reinterpret_cast<gcVertex_w*>(this)->getFaces(&list);
        for (int i = 0; i < list.count(); ++i) faces.push_back(reinterpret_cast<gcFace_w*>(list.getAt(i)));
    } else {
        return nullptr;
    }
    if (exclude != nullptr) {
        std::vector<gcFace_w*> kept;
        for (gcFace_w* f : faces)
            if (!f->isPointOn(*exclude, 1e-6)) kept.push_back(f);
        faces.swap(kept);
    }
    gcFace_w* best = nullptr;
    double bestScore = -1.0;
    for (gcFace_w* f : faces) {
        mgVector_c n;
        // A planar face has the same normal everywhere; on other faces it varies, so it is
        // evaluated at the given point.
        if (f->isPlanar()) {
            n = f->normal();
        } else {
            mgUnitVector_c un;
            f->getSurfNormal(point, &un, nullptr);
            n = un;
        }
        // The absolute value makes the sense of the normal irrelevant: for unit vectors, a normal
        // opposite to dir scores 1 and beats one at 60 degrees, which scores 0.5. A tie keeps the
        // earlier face.
        double score = std::fabs(n % dir);
        if (best == nullptr || score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

gcTopEnt_w* gcTopEnt_w::findExtremePoint(const mgVector_c& dir1, mgPoint_c* point, const mgVector_c* dir2,
                                         const mgVector_c* dir3) const {
    int kind = topologyCode(tag());
    if (kind != faceType() && kind != edgeType()) return nullptr;
    // Missing directions are derived from the ones given. The third is built from dir1 and the
    // second, so passing dir2 alone changes the third as well.
    mgVector_c second = dir2 != nullptr ? *dir2 : mgVector_c(dir1.anyUnitNormal(0));
    mgVector_c third = dir3 != nullptr ? *dir3 : dir1 * second;
    double d1[3] = {dir1.x(), dir1.y(), dir1.z()}, d2[3] = {second.x(), second.y(), second.z()},
           d3[3] = {third.x(), third.y(), third.z()}, at[3] = {0, 0, 0};
    PK_ENTITY_t on = 0;
    int fault = gc_kernelCall([&] {
        // The kind check above lets only faces and edges through, so whatever is not a face here
        // is an edge.
        return kind == faceType() ? PK_FACE_find_extreme(tag(), d1, d2, d3, at, &on)
                                  : PK_EDGE_find_extreme(tag(), d1, d2, d3, at, &on);
    });
    if (fault != 0) return nullptr;
    if (point != nullptr) *point = mgPoint_c(at);
    return gc_wrap<gcTopEnt_w>(on);
}

gcPointerAttrib_w* gcTopEnt_w::getAttribPointer(gcAttribDef_w* def, void* p, int pos) {
    gcAttrib_w** attribs = nullptr;
    int n = gcAttrib_w::getAllFromEntity(this, def, &attribs);
    gcArrayKeeper_c keeper(attribs);
    for (int i = 0; i < n && attribs != nullptr; ++i) {
        // The position counts all attributes of def on the entity, not just those holding p: with
        // pos 2 only the third attribute is examined, and the result is null if it holds another
        // pointer.
        if (pos != -1 && pos != i) continue;
        gcPointerAttrib_w* a = static_cast<gcPointerAttrib_w*>(attribs[i]);
        if (a->getPointer() == p) return a;
    }
    return nullptr;
}

void gcTopEnt_w::dumpAllAttrib() {}
