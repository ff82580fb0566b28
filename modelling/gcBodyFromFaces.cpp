// Bodies made from existing faces (solids, general bodies, sheets grouped by connection), the
// primitive solids and a planar sheet bounded by a polygon. Attributes that must not travel to
// the new body are stripped from it.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "brep/gcKernelTags.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// Builds bodies from the faces of existing ones, makes primitive solids, and imprints the sides of
// a polygon one by one on a one-point body. The makers from faces follow one path: the faces go to
// the kernel, a fault or missing body leads to null, and attributes are stripped before the result
// is returned. The primitives need one kernel call each, and bodyOrNull turns its outcome into a
// wrapper or null.
constexpr double kIncidentTolerance = 10.0;  // not read with smooth mode off

// A definition that is not set is skipped, because null is a different request:
// createBodyFromFaces and createTopoBodyFromFaces pass it to destroyAllOnBody when they clear a
// body without naming a definition.
void stripAutomation(gcBody_w* body) {
    for (gcAttribDef_w* def : {gcPointerAttrib_w::surfaceAutomation_ad, gcPointerAttrib_w::bodyAutomation_ad,
                               gcPointerAttrib_w::faceAutomation_ad, gcPointerAttrib_w::edgeAutomation_ad,
                               gcPointerAttrib_w::vertexAutomation_ad, gcPointerAttrib_w::loopAutomation_ad,
                               gcPointerAttrib_w::shellAutomation_ad})
        if (def != nullptr) gcAttrib_w::destroyAllOnBody(body, def);
}

// Tag 0 stands for no list, so both output tags of CRSOFA can be passed here untested.
void deleteKernelList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// A body a failed maker made: deleted without touching identity references it never took.
void dropBody(int body) {
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&body, &ifail); });
}

gcBody_w* bodyOrNull(int fault, int body) { return fault == 0 && body != 0 ? gc_wrap<gcBody_w>(body) : nullptr; }

}  // namespace

// Besides the automation attributes the new body loses its face identities, unlike the bodies
// createBodyFromFaces makes with automationOnly set.
gcBody_w* gcBody_w::createGeneralBodyFromFaces(gcEntityList_c* faces) {
    if (faces == nullptr || faces->count() == 0) return nullptr;
    std::vector<int> tags;
    for (int i = 0; i < faces->count(); ++i) tags.push_back(gc_tagOf(faces->getAt(i)));
    PK_ENTITY_t made = 0;
    const int fault =
        gc_kernelCall([&] { return PK_TOPOL_make_general_body(int(tags.size()), tags.data(), &made); });
    gcBody_w* body = bodyOrNull(fault, made);
    if (body == nullptr) return nullptr;
    stripAutomation(body);
    if (gcFaceIdAttrib_w::faceId_ad != nullptr) gcAttrib_w::destroyAllOnBody(body, gcFaceIdAttrib_w::faceId_ad);
    return body;
}

// Returns the first body made; bodiesOut receives all of them, the first included. The outcome is
// all or nothing: a fault, one failed state, or several bodies with no bodiesOut to take them
// deletes everything made and gives null.
gcBody_w* gcBody_w::createBodyFromFaces(gcEntityList_c* faces, gcEntityList_c* bodiesOut, int automationOnly,
                                        int mode) {
    if (faces == nullptr) return nullptr;
    int list = faces->getTag(), option = mode != 0 ? edsps::SOLID_FROM_FACES_CAP : edsps::SOLID_FROM_FACES_CLOSED;
    int bodyList = 0, count = 0, stateList = 0, ifail = 0;
    gc_kernelCall([&] { CRSOFA(&list, &option, &bodyList, &count, &stateList, &ifail); });
    // Tags and states are copied out before their lists are deleted, since the checks and the
    // clean-up below still need them.
    const std::vector<int> bodies = gc_listTags(bodyList);
    const std::vector<int> states = gc_listValues(GTINLI, stateList);
    deleteKernelList(bodyList), deleteKernelList(stateList);
    bool ok = ifail == 0 && (bodies.size() <= 1 || bodiesOut != nullptr);
    for (int s : states)
        if (s == edsps::SOLID_FROM_FACES_FAILED) ok = false;
    if (!ok) {
        for (int b : bodies) dropBody(b);
        return nullptr;
    }
    if (bodies.empty()) return nullptr;
    for (int b : bodies) {
        gcBody_w* body = gc_wrap<gcBody_w>(b);
        if (bodiesOut != nullptr) bodiesOut->add(body);
        if (automationOnly) {
            stripAutomation(body);
            // The face identities stay on the copies: the new body holds its own reference.
            gc_addFaceIdRefs(body);
        } else {
            gcAttrib_w::destroyAllOnBody(body, nullptr);
        }
    }
    return gc_wrap<gcBody_w>(bodies.front());
}

// Empties the caller's list: each face is removed as it joins a group, and that ends the outer
// loop. A group that gives no sheet is passed over, so the result may cover fewer faces than were
// given.
gcBody_w* gcBody_w::createTopoBodyFromFaces(gcEntityList_c* faces) {
    if (faces == nullptr) return nullptr;
    gcBody_w* result = nullptr;
    while (faces->count() > 0) {
        // A group grows from the first face by the faces across its members' edges.
        std::vector<int> group{gc_tagOf(faces->getAt(0))};
        faces->removeAt(0);
        gcEntityList_c incident;
        gc_wrap<gcFace_w>(group.front())->getIncidentFaces(&incident, 0, kIncidentTolerance, nullptr, 0);
        // The scan restarts at index 0 after each face taken, because a neighbour of the new
        // member may stand earlier in the list. Example: A is grouped, C and B remain, and B
        // touches both. The first pass skips C and takes B, the second takes C.
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < faces->count() && !moved; ++i) {
                gcTopEnt_w* f = faces->getAt(i);
                if (!incident.hasEntity(f)) continue;
                group.push_back(gc_tagOf(f));
                faces->removeAt(i);
                static_cast<gcFace_w*>(f)->getIncidentFaces(&incident, 0, kIncidentTolerance, nullptr, 0);
                moved = true;
            }
        }
        int n = int(group.size()), sheet = 0, ifail = 0;
        gc_kernelCall([&] { CRSHFA(&n, group.data(), &sheet, &ifail); });
        if (ifail != 0 || sheet == 0) continue;
        gcBody_w* made = gc_wrap<gcBody_w>(sheet);
        if (result == nullptr) {
            result = made;
        } else if (!result->combine(made)) {
            // A sheet that cannot join the result is not left behind.
            dropBody(sheet);
        }
    }
    if (result != nullptr) gcAttrib_w::destroyAllOnBody(result, nullptr);
    return result;
}

// Radius and height are not checked here; a size the kernel refuses comes back as null.
gcBody_w* gcBody_w::createCylindricalSolid(mgPoint_c const& base, mgUnitVector_c const& axis, double radius,
                                           double height) {
    const double p[3] = {base.x, base.y, base.z}, a[3] = {axis.x(), axis.y(), axis.z()};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCYSO(p, a, &radius, &height, &body, &ifail); });
    return bodyOrNull(ifail, body);
}

gcBody_w* gcBody_w::createConicalSolid(mgPoint_c const& base, mgUnitVector_c const& axis, double a, double b,
                                       double h) {
    const double p[3] = {base.x, base.y, base.z}, d[3] = {axis.x(), axis.y(), axis.z()};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRCOSO(p, d, &a, &b, &h, &body, &ifail); });
    return bodyOrNull(ifail, body);
}

// values must hold at least nine doubles in fixed order: the kernel gets pointers to indexes 0, 3,
// 6, 7 and 8.
gcBody_w* gcBody_w::createBodyFromBox(double* values) {
    if (values == nullptr) return nullptr;
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(values, values + 3, values + 6, values + 7, values + 8, &body, &ifail); });
    return bodyOrNull(ifail, body);
}

// points holds n coordinate triples in order around the polygon, without repeating the first at
// the end. success can be 0 although a body is returned, so a caller has to look at both.
gcBody_w* gcBody_w::createPlanarTrimSurface(long int n, double* points, double*, int* success) {
    if (success != nullptr) *success = 1;
    auto failed = [&]() -> gcBody_w* {
        if (success != nullptr) *success = 0;
        return nullptr;
    };
    if (n < 1 || points == nullptr) return failed();
    PK_POINT_sf_t first{{points[0], points[1], points[2]}};
    PK_ENTITY_t point = 0, body = 0;
    if (gc_kernelCall([&] { return PK_POINT_create(&first, &point); }) != 0) return failed();
    const int made = gc_kernelCall([&] { return PK_POINT_make_minimum_body(point, &body); });
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&point, &ifail); });  // the vertex holds its own position
    if (made != 0 || body == 0) return failed();
    const std::vector<int> regions = gc_askTags(PK_BODY_ask_regions, body);

    int lastFault = 0;
    std::vector<int> lastFaces;
    for (long int i = 0; i < n; ++i) {
        const double* p = points + 3 * i;
        // The modulo closes the polygon: with n = 4 the last side, i = 3, runs from points[9..11]
        // back to points[0..2].
        const double* q = points + 3 * ((i + 1) % n);
        const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        PK_LINE_sf_t sf{{p[0], p[1], p[2]}, {d[0], d[1], d[2]}};
        PK_ENTITY_t line = 0;
        lastFault = gc_kernelCall([&] { return PK_LINE_create(&sf, &line); });
        // Cleared for each side, so that after the loop it holds just the faces made by the
        // closing side.
        lastFaces.clear();
        if (lastFault == 0) {
            PK_INTERVAL_t range{{0.0, length}};
            int nEdges = 0, nFaces = 0;
            PK_ENTITY_t *edges = nullptr, *newFaces = nullptr;
            lastFault = regions.empty() ? edsps::FAULT_WRONG_CLASS : gc_kernelCall([&] {
                return PK_REGION_imprint_curve(regions.front(), line, range, &nEdges, &edges, &nFaces, &newFaces);
            });
            gc_MemoryFree(edges);
            lastFaces = gc_takeTags(nFaces, newFaces);
            // The edge holds its own copy of the line.
            gc_kernelCall([&] { DELENT(&line, &ifail); });
        }
    }
    if (lastFault != 0) {
        if (success != nullptr) *success = 0;
    } else if (!lastFaces.empty()) {
        int fitted = 0;
        gc_kernelCall([&] { return PK_FACE_attach_surf_fitting(lastFaces.front(), 0, &fitted); });
    }
    return gc_wrap<gcBody_w>(body);
}
