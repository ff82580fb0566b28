// A linear sweep leaves nothing behind: once the swept solid is deleted, what is left is the
// profile's own geometry, tagged once by the sweep's enquiries and deleted with the profile;
// sweeping again adds nothing. A lateral face given a reference face's surface leaves no free
// surface either.
#include "tests/support/bodyFixtures.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcFaceId.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcSweep.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/testSeam.h"

#include <cmath>

using namespace zep::fixtures;

namespace {
class SweepLeakTest : public KernelSessionTest {};

// The next tag the kernel will give out (tags count up and are never reused).
int nextTag() {
    PK_ENTITY_t probe = 0;
    PK_POINT_sf_t sf{{0, 0, 0}};
    gc_kernelCall([&] { return PK_POINT_create(&sf, &probe); });
    gc_kernelCall([&] { return PK_ENTITY_delete(1, &probe); });
    return probe + 1;
}

// Live entities among the tags from `from` on, with their classes.
std::vector<std::pair<int, int>> liveFrom(int from) {
    std::vector<std::pair<int, int>> out;
    int to = nextTag();
    for (int t = from; t < to; ++t) {
        PK_LOGICAL_t is = 0;
        gc_kernelCall([&] { return PK_ENTITY_is(t, &is); });
        if (!is) continue;
        PK_CLASS_t c = 0;
        gc_kernelCall([&] { return PK_ENTITY_ask_class(t, &c); });
        out.emplace_back(t, c);
    }
    return out;
}

bool isGeometry(int cls) { return cls == 2001 || (cls > 3000 && cls < 5000); }
}  // namespace

// Three sweeps of one square (the last reversed, so the profile sheet is turned over), each
// swept solid deleted: only the profile's plane, four lines and four vertex points remain,
// all the profile's (deleting one is refused), and they go with the profile.
TEST_F(SweepLeakTest, SweptSolidsDeletedLeaveOnlyTheProfilesOwnGeometry) {
    const int first = nextTag();
    const int before = edsps_live_entity_count();
    int profile = planarSheet(10.0);
    const int withProfile = edsps_live_entity_count();
    int afterFirst = -1;
    for (double dz : {5.0, 7.0, -5.0}) {
        SCOPED_TRACE(dz);
        mgVector_c v(0, 0, dz);
        {
            gcEntityList_c lateral, ends;
            gcBody_w* swept = gc_GenericSweep(as<gcBody_w>(profile), &v, &lateral, &ends, nullptr);
            ASSERT_NE(swept, nullptr);
            deleteEntity(swept->tag());
        }
        if (afterFirst < 0) afterFirst = edsps_live_entity_count();
        EXPECT_EQ(edsps_live_entity_count(), afterFirst) << "a sweep left entities behind";
    }
    EXPECT_LE(afterFirst - withProfile, 9);
    for (auto [tag, cls] : liveFrom(first)) {
        if (!isGeometry(cls)) continue;
        int t = tag, ifail = 0;
        gc_kernelCall([&] { DELENT(&t, &ifail); });
        EXPECT_EQ(ifail, 9014) << "free geometry left: tag " << tag << " class " << cls;
    }
    deleteEntity(profile);
    EXPECT_EQ(edsps_live_entity_count(), before);
    EXPECT_TRUE(liveFrom(first).empty());
}

// A lateral face that takes a copy of a reference face's surface, the reference exactly on
// the swept face or 5e-7 off it (the edge then stays tolerant): once the swept solid, the
// profile and the reference are deleted, nothing is left (the face's own surface is not left
// free).
TEST_F(SweepLeakTest, ReferenceSurfaceSwapLeavesNoFreeSurface) {
    gcEnvironment_c::get()->setMatchBodies(1);
    for (double off : {0.0, 5e-7}) {
        SCOPED_TRACE(off);
        const int first = nextTag();
        const int before = edsps_live_entity_count();
        int reference = block(4.0 + 2 * off, 4.0, 4.0, 0.0, 0.0, -2.0);
        int refFace = flatFaceAt(reference, 0, 2.0 + off), refId = 0;
        ASSERT_NE(refFace, 0);
        gc_kernelCall([&] { return PK_ENTITY_ask_identifier(refFace, &refId); });
        int profile = planarSheet(4.0);
        gcEdge_w* marked = nullptr;
        for (int e : edgesOf(profile))
            if (std::fabs(boxOf(e).lo[0] - 2.0) < 1e-9 && std::fabs(boxOf(e).hi[0] - 2.0) < 1e-9)
                marked = as<gcEdge_w>(e);
        ASSERT_NE(marked, nullptr);
        int values[3] = {refId, 7, 0};
        gcPointerAttrib_w::makeAttribute(marked, gcFaceIdAttrib_w::edgeSource_ad, 3, values);
        {
            mgVector_c v(0, 0, 3);
            gcEntityList_c lateral, ends;
            gcBody_w* swept = gc_GenericSweep(as<gcBody_w>(profile), &v, &lateral, &ends, as<gcBody_w>(reference));
            ASSERT_NE(swept, nullptr);
            deleteEntity(swept->tag());
        }
        deleteEntity(profile);
        deleteEntity(reference);
        for (auto [tag, cls] : liveFrom(first)) ADD_FAILURE() << "left: tag " << tag << " class " << cls;
        EXPECT_EQ(edsps_live_entity_count(), before);
    }
    gcEnvironment_c::get()->setMatchBodies(0);
}
