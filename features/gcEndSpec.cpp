// The record of how an extrusion ends, at either end.
#include "features/gcEndSpec.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcSurface.h"
#include "kernel/gcMessageIds.h"

namespace {

// Type 3 is left out on purpose: its list may stay empty, so it must not trigger the
// missing-entity failure in set.
bool needsEntity(gcEndSpecType_e t) { return t == gcEndUpToEntity || t == gcEndOffsetFromEntity; }
}  // namespace

gcEndSpec_c::gcEndSpec_c()
    : singleEnd(1),
      type{gcEndBlind, gcEndBlind},
      distance{0.0, 0.0},
      draftCheck{0, 0},
      draftDir{1, 1},
      angle{0.0, 0.0},
      useAdjacentFaces{0, 0},
      ownsEntities{0, 0} {}

gcEndSpec_c::~gcEndSpec_c() {
    int ends = singleEnd != 0 ? 1 : 2;
    for (int i = 0; i < ends; ++i) {
        if (ownsEntities[i] == 0) continue;
        for (int k = 0; k < endEntities[i].count(); ++k) {
            gcTopEnt_w* ent = endEntities[i].getAt(k);
            // Entities that have gone or lost their validity in the meantime are skipped, so
            // nothing is destroyed twice.
            if (ent == nullptr || !ent->isValid()) continue;
            if (ent->isType(gcEnt_w::surfaceType())) {
                reinterpret_cast<gcSurface_w*>(ent)->destroy();
            } else if (ent->isFace()) {
                // A face is released through its body, and only when that body is a sheet; the
                // validity test above then skips later faces of the same sheet.
                gcBody_w* body = static_cast<gcFace_w*>(ent)->getBody();
                if (body != nullptr && body->isSheet()) body->destroy(0);
            }
        }
        endEntities[i].removeAll();
    }
}

utStatus_c gcEndSpec_c::set(int singleEndFlag, gcEndSpecType_e* types, double* distances,
                            gcEntityList_c* lists, int* draftChecks, int* draftDirs, double* angles,
                            int* /*useAdjacentFaces: set through setUseAdjacentFaces*/) {
    singleEnd = singleEndFlag;
    for (int i = 0; i < 2; ++i) {
        type[i] = types[i];
        distance[i] = distances[i];
        // Appends rather than replaces: after a second call the list still begins with the earlier
        // entities, and getFace keeps returning the oldest one.
        if (lists != nullptr && lists[i].count() > 0) endEntities[i].append(&lists[i]);
    }
    // Runs after the append, so entities from an earlier call count too. End 1 is tested only when
    // both ends are used. On failure the flag, types, distances and lists are already changed.
    if ((needsEntity(type[0]) && endEntities[0].count() == 0) ||
        (singleEnd == 0 && needsEntity(type[1]) && endEntities[1].count() == 0))
        return utStatus_c(gcMsgEndEntityMissing, utSeverityWarning);
    for (int i = 0; i < 2; ++i) {
        draftCheck[i] = draftChecks[i];
        draftDir[i] = draftDirs[i];
        angle[i] = angles[i];
    }
    return utStatus_c();
}

gcTopEnt_w* gcEndSpec_c::getFace(int i) {
    if (i != 0 && i != 1) return nullptr;
    return endEntities[i].getAt(0);
}
