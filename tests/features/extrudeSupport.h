// Shared pieces of the extrusion tests: the host's surface-identity objects and pairs, filling
// an end record, the profiles and edges they start from, running the extrusion, and measuring
// its bodies.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "features/gcEndSpec.h"
#include "features/gcExtrude.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcFaceId.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include <cmath>
#include <vector>

namespace zep {
namespace extrude {

using namespace zep::fixtures;

inline gcBody_w* bodyAt(gcEntityList_c& list, int i) { return static_cast<gcBody_w*>(list.getAt(i)); }

// The 10 x 10 profile square at z = 0.
inline int squareProfile() {
    int b = boxFromTo(-5, -5, -1, 5, 5, 0);
    int p = sheetOfFaceAt(b, 2, 0.0);
    deleteEntity(b);
    return p;
}

// The edge of a sheet with both ends at z = 0 (the last in body order when more have), where a
// sweep along +z starts; null when none.
inline gcEdge_w* edgeAtZ0(gcBody_w* sheet) {
    gcEdge_w* found = nullptr;
    for (gcEdge_w* e = sheet->getFirstEdge(); e != nullptr; e = e->getNextInBody()) {
        mgPoint_c s, t;
        e->getEndPts(&s, &t);
        if (std::fabs(s.z) < 1e-9 && std::fabs(t.z) < 1e-9) found = e;
    }
    return found;
}

// A single-ended record with end 0 of the type up to the entity (none when null), end 1 blind.
inline utStatus_c fillEnd(gcEndSpec_c& spec, gcEndSpecType_e type, gcTopEnt_w* entity, double distance = 0.0) {
    gcEndSpecType_e types[2] = {type, gcEndBlind};
    double distances[2] = {distance, 0.0}, angles[2] = {0.0, 0.0};
    int checks[2] = {0, 0}, dirs[2] = {1, 1}, adjacent[2] = {0, 0};
    gcEntityList_c lists[2];
    if (entity != nullptr) lists[0].add(entity);
    return spec.set(1, types, distances, lists, checks, dirs, angles, adjacent);
}

// An extrusion as the host runs it: up to four profiles, their identity pairs, the nesting
// matrix and the end record.
class ExtrudeTest : public KernelSessionTest {
protected:
    void SetUp() override {
        KernelSessionTest::SetUp();
        for (int i = 0; i < 8; ++i) ids[i] = gcSurfaceId_c(&reps[i]);
        for (int i = 0; i < 4; ++i) pairs.Add(reinterpret_cast<CObject*>(&ids[2 * i]));
        for (int& e : nesting) e = 99;
    }

    // Fills the record through set, without draft.
    static utStatus_c fill(gcEndSpec_c& ends, int singleEnd, gcEndSpecType_e t0, double d0,
                           gcEndSpecType_e t1 = gcEndBlind, double d1 = 0.0, int draft = 0,
                           double angle = 0.0, int draftDir0 = 1, int draftDir1 = 1) {
        gcEndSpecType_e types[2] = {t0, t1};
        double distances[2] = {d0, d1}, angles[2] = {angle, angle};
        int checks[2] = {draft, draft}, dirs[2] = {draftDir0, draftDir1}, adjacent[2] = {0, 0};
        gcEntityList_c lists[2];
        return ends.set(singleEnd, types, distances, lists, checks, dirs, angles, adjacent);
    }

    utStatus_c run(gcBody_w* target, const std::vector<int>& profileTags, const mgUnitVector_c& direction,
                   gcEndSpec_c& ends, gcEntityList_c& results, gcBodyType kind = gcSolidBody, int cut = 0,
                   double* depth = nullptr) {
        for (int t : profileTags) profiles.add(body(t));
        mgUnitVector_c dir = direction;
        return vel_MakeExtrudedBody(target, &profiles, &dir, &ends, cut, depth, &results, nesting, pairs, kind);
    }

    FakeSurfaceId reps[8];
    gcSurfaceId_c ids[8];
    suObArray pairs;
    int nesting[16];
    gcEntityList_c profiles;
};

inline mgBBox_c boxOfBody(gcBody_w* b) {
    mgBBox_c box;
    b->getBBox(&box);
    return box;
}

}  // namespace extrude
}  // namespace zep
