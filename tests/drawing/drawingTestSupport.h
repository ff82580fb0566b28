// Helpers of the drawing tests: a bucket made current for the test, and short forms of the
// kernel's graphics-output calls so that a test can replay a segment stream.
#pragma once
#include "drawing/gcDrawingState.h"
#include "drawing/gcGraphicsOutput.h"
#include "drawing/gcSegmentState.h"
#include "edsps/graphicsTokens.h"
#include "tests/support/pointChecks.h"
#include "zepmfcu/gcBucket.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace zep::drawing {

// One call of the stream: which callback, and its arguments.
enum class Call { Open, Segment, Close };
struct SegmentCall {
    Call call;
    int type;
    std::vector<int> tags;
    std::vector<double> geom;
    std::vector<int> lntp;
    int ngeom = -1; // -1: the number of reals (points for polylines, facets, strips)
    int nlntp = -1; // -1: the number of line-type values
};

inline int send(const SegmentCall& c) {
    const int ntags = static_cast<int>(c.tags.size());
    int ngeom = c.ngeom;
    if (ngeom < 0) ngeom = static_cast<int>(c.geom.size());
    const int nlntp = c.nlntp >= 0 ? c.nlntp : static_cast<int>(c.lntp.size());
    int ifail = 12345;
    const int* tags = c.tags.empty() ? nullptr : c.tags.data();
    const double* geom = c.geom.empty() ? nullptr : c.geom.data();
    const int* lntp = c.lntp.empty() ? nullptr : c.lntp.data();
    switch (c.call) {
    case Call::Open: GOOPSG(&c.type, &ntags, tags, &ngeom, geom, &nlntp, lntp, &ifail); break;
    case Call::Segment: GOSGMT(&c.type, &ntags, tags, &ngeom, geom, &nlntp, lntp, &ifail); break;
    case Call::Close: GOCLSG(&c.type, &ntags, tags, &ngeom, geom, &nlntp, lntp, &ifail); break;
    }
    return ifail;
}

// Replays a stream; returns the answers.
inline std::vector<int> replay(const std::vector<SegmentCall>& stream) {
    std::vector<int> answers;
    for (const SegmentCall& c : stream) answers.push_back(send(c));
    return answers;
}

inline SegmentCall openSeg(int type, int tag, std::vector<int> lntp = {}) {
    return {Call::Open, type, tag ? std::vector<int>{tag} : std::vector<int>{}, {}, std::move(lntp)};
}
inline SegmentCall closeSeg(int type) { return {Call::Close, type, {}, {}, {}}; }
inline SegmentCall line(int tag, mgPoint_c a, mgPoint_c b, int smooth = edsps::SMOOTH_SHARP,
                        int type = edsps::SEGTYPE_EDGE) {
    return {Call::Segment, type, {tag}, {a.x, a.y, a.z, b.x, b.y, b.z},
            {edsps::LINE_CODE_MODEL, edsps::GEOM_LINE, 0, 0, smooth}};
}
inline SegmentCall circle(int tag, mgPoint_c c, mgVector_c axis, double r) {
    return {Call::Segment, edsps::SEGTYPE_EDGE, {tag}, {c.x, c.y, c.z, axis.x(), axis.y(), axis.z(), r},
            {edsps::LINE_CODE_MODEL, edsps::GEOM_CIRCLE, 0, 0, edsps::SMOOTH_SHARP}};
}
inline SegmentCall polyline(int tag, const std::vector<mgPoint_c>& pts) {
    SegmentCall c{Call::Segment, edsps::SEGTYPE_EDGE, {tag}, {},
                  {edsps::LINE_CODE_MODEL, edsps::GEOM_POLYLINE, 0, 0, edsps::SMOOTH_SHARP}};
    for (const mgPoint_c& p : pts) c.geom.insert(c.geom.end(), {p.x, p.y, p.z});
    c.ngeom = static_cast<int>(pts.size());
    return c;
}
// A visibility segment: pieces with their visibility, kinds, and the m + 1 boundary points.
inline SegmentCall visibility(int tag, std::vector<int> vis, std::vector<int> kinds,
                              const std::vector<mgPoint_c>& bounds) {
    SegmentCall c{Call::Segment, edsps::SEGTYPE_VISIBILITY, {tag}, {}, vis};
    c.lntp.insert(c.lntp.end(), kinds.begin(), kinds.end());
    c.nlntp = static_cast<int>(vis.size());
    for (const mgPoint_c& p : bounds) c.geom.insert(c.geom.end(), {p.x, p.y, p.z});
    return c;
}

// A fresh bucket made current for the test on top of the fixture Base, in hidden-line mode;
// everything reset after.
template <class Base>
class CurrentBucketTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        gc_resetSegmentState();
        gc_clearXhatchOnly();
        gc_setWireframeMode(0);
        gc_setCurrentBucket(&bucket);
    }
    void TearDown() override {
        gc_setCurrentBucket(nullptr);
        gc_setWireframeMode(0);
        gc_clearXhatchOnly();
        gc_resetSegmentState();
        Base::TearDown();
    }
    gcBucket_c bucket;
};

// A current bucket without a kernel session.
using DrawingTest = CurrentBucketTest<::testing::Test>;

// Points equal within tol (points only, so that a braced {x, y, z} is a point).
inline ::testing::AssertionResult same(const mgPoint_c& a, const mgPoint_c& b, double tol = 1e-12) {
    return zep::checks::near(a, b, tol);
}

} // namespace zep::drawing
