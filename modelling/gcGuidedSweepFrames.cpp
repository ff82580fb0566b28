// Guided-sweep frames: path and guide curves sharing knots, the profile carried sample by
// sample along the path (a provisional step, then the frame step from the side vectors), and
// where each guide crosses every placement.
#include "modelling/gcGuidedSweepFrames.h"
#include "modelling/gcWireXWire.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcEnt.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgXformBuild.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kShort = 1e-6;        // side vectors, tangent crosses, parameter ranges
constexpr double kOnPlane = 1e-6;      // guide ends on the profile plane
constexpr double kSnapToGuideEnd = 5e-6;
constexpr double kKnotRelTol = 0.05;
constexpr double kFarEnd = 10.0;       // an end this many times farther from the start is the far end

void setStatus(utStatus_c* status, const utStatus_c& value) {
    if (status != nullptr) *status = value;
}

// Guides are counted from 0 in the code and from 1 in the message, so index 0 is reported as guide
// 1.
utStatus_c guideStatus(int messageId, int guide) {
    return utStatus_c(suString::formatString1(messageId, guide + 1), utSeverityWarning);
}

gcBcurve_w* asBcurve(gcCurve_w* curve) { return static_cast<gcBcurve_w*>(curve); }

// Replaces *curve by next when the step made a new curve; a null next leaves *curve alone.
void takeCurve(gcCurve_w** curve, gcCurve_w* next) {
    if (next != nullptr && next != *curve) {
        (*curve)->destroy();
        *curve = next;
    }
}

void destroyCurves(std::vector<gcCurve_w*>& curves) {
    for (gcCurve_w* c : curves)
        if (c != nullptr) c->destroy();
    curves.clear();
}

// True when a is more than ten times as far from the point as b.
bool farther(const mgPoint_c& a, const mgPoint_c& b, const mgPoint_c& point) {
    // Comparing with a product avoids dividing by a zero distance. Distances 25 and 2 give true
    // (25 > 20), 15 and 2 give false, and two ends both lying on the point give false.
    return (a - point).len() > kFarEnd * (b - point).len();
}

// Every knot of from inserted into into where it is not too close to a knot there.
void insertKnotsOf(gcCurve_w* from, gcCurve_w* into) {
    double* knots = nullptr;
    int order = 0;
    // getKnots hands over a new[] array, which is freed after the insertions.
    const int n = asBcurve(from)->getKnots(&knots, &order);
    double relTol = kKnotRelTol;
    for (int k = 0; k < n; ++k) asBcurve(into)->insertKnot(knots[k], &relTol);
    delete[] knots;
}

// A guide as the open B-curve of the joined edges, second option as given.
gcCurve_w* guideBcurve(gcBody_w* guide, double tol, int option2) {
    // A null guide gives a null curve, which the caller reports with the guide's number. The body
    // is cast without a check, so it must be a wire.
    if (guide == nullptr) return nullptr;
    return static_cast<gcWire_w*>(guide)->makeBsplineCurve(tol, 0, option2, 0, 1, 0, 0, nullptr, nullptr, nullptr);
}

// A closed path has no end of its own, so its curve is made to start at the given point; an open
// one keeps its ends and may be reversed later.
gcCurve_w* pathBcurve(gcWire_w* path, bool closed, const mgPoint_c& start, double tol, int option2) {
    return closed ? path->makeClosedBsplineCurve(start, tol, 0, option2, 0, 1, 0)
                  : path->makeBsplineCurve(tol, 0, option2, 0, 1, 0, 0, nullptr, nullptr, nullptr);
}

mgXform_c turnOrTranslate(const mgPoint_c& p0, const mgUnitVector_c& t0, const mgPoint_c& p1,
                          const mgUnitVector_c& t1) {
    // Between vectors * is the cross product and % the dot product. Both tangents have unit
    // length, so the cross length is the sine of their angle. Near zero, which includes opposite
    // tangents, there is no usable turning axis and the frame is only moved.
    if ((t0 * t1).len() >= kShort) return mg_PointVectorXform(p0, p1, t0, t1, 0);
    return mg_TranslateXform(p1 - p0);
}

void deleteTransforms(const std::vector<int>& tags) {
    for (int t : tags) gc_wrap<gcEnt_w>(t)->destroy();
}

}  // namespace

// Gives the path as a B-curve carrying the knots of the guides, and the guides themselves as
// B-curves in guideCurves; both then belong to the caller. On failure it returns null with the
// status set, and guideCurves stays null because it is filled only after the last guide has
// succeeded.
gcCurve_w* gc_makeGuidedSweepCurves(gcWire_w* path, const mgPoint_c& startPoint, gcFace_w* profileFace,
                                    int guideCount, gcBody_w** guides, double tolerance,
                                    gcCurve_w*** guideCurves, utStatus_c* status) {
    if (guideCurves != nullptr) *guideCurves = nullptr;
    const double tol = tolerance * 0.1;
    const bool closed = path != nullptr && path->isClosed();
    // The path is made twice with different joiner options. The first curve is the one returned;
    // the second only lends its knots and is destroyed once they are copied.
    gcCurve_w* curve = path != nullptr ? pathBcurve(path, closed, startPoint, tol, 0) : nullptr;
    gcCurve_w* knotted = path != nullptr ? pathBcurve(path, closed, startPoint, tol, 1) : nullptr;
    if (curve == nullptr || knotted == nullptr || profileFace == nullptr) {
        if (curve != nullptr) curve->destroy();
        if (knotted != nullptr) knotted->destroy();
        setStatus(status, utStatus_c(gcMsgGuidedSweepNoPathCurve, utSeverityWarning));
        return nullptr;
    }
    mgPoint_c ends[2];
    curve->getEndPts(&ends[0], &ends[1]);
    // Both curves are turned together, since knots are copied between them by parameter value.
    if (!closed && farther(ends[0], ends[1], startPoint)) {
        curve->reverse();
        knotted->reverse();
    }
    double relTol = kKnotRelTol, t = 0.0;
    // A knot is placed at the start point's own parameter before the other knots go in.
    if (curve->getNearestPt(startPoint, &t, nullptr, nullptr)) asBcurve(curve)->insertKnot(t, &relTol);
    insertKnotsOf(knotted, curve);
    knotted->destroy();

    mgUnitVector_c tangent;
    curve->getNearestPt(startPoint, &t, nullptr, nullptr);
    curve->getParamPnt(t, nullptr, nullptr, nullptr, &tangent);
    // A path tangent parallel to the face normal means the profile stands square to the path,
    // which decides below whether the path is trimmed.
    const bool perpendicular = tangent.isParallelTo(profileFace->normal()) != 0;

    std::vector<gcCurve_w*> G;
    double lo = 1.0, hi = 0.0;
    for (int i = 0; i < guideCount; ++i) {
        gcBody_w* guide = guides != nullptr ? guides[i] : nullptr;
        // As with the path, g is kept as the guide's curve and h only carries knots to the path.
        // Whatever turns one must turn the other.
        gcCurve_w* g = guideBcurve(guide, tol, 0);
        gcCurve_w* h = guideBcurve(guide, tol, 1);
        if (h != nullptr) {
            gcCurve_w* smooth = asBcurve(h)->processC0Knots(1, 1, kKnotRelTol, 1);
            if (smooth == nullptr) h->destroy(), h = nullptr;
            else takeCurve(&h, smooth);
        }
        if (g == nullptr || h == nullptr) {
            if (g != nullptr) g->destroy();
            if (h != nullptr) h->destroy();
            destroyCurves(G);
            curve->destroy();
            setStatus(status, guideStatus(gcMsgGuideNoCurve, i));
            return nullptr;
        }
        // From here G owns g, so the failure exits below destroy h and G but not g again.
        G.push_back(g);
        // Guides run away from the profile's plane.
        g->getEndPts(&ends[0], &ends[1]);
        const bool startOn = profileFace->isPointOnPlane(ends[0], kOnPlane) != 0;
        const bool endOn = profileFace->isPointOnPlane(ends[1], kOnPlane) != 0;
        const bool guideClosed = ends[0] == ends[1];
        // A guide is turned when only its end lies on the profile plane, or when its start is more
        // than ten times as far from the start point as its end.
        if ((endOn && !startOn) || (!guideClosed && farther(ends[0], ends[1], startPoint))) {
            g->reverse();
            h->reverse();
            // The ends are read again because the range test further down needs them in the new
            // order.
            g->getEndPts(&ends[0], &ends[1]);
        }
        gcRealList_c points, params;
        const int hits = g->intersectFace(profileFace, nullptr, nullptr, &points, &params, nullptr, nullptr, nullptr);
        if (hits <= 0) {
            h->destroy();
            destroyCurves(G);
            curve->destroy();
            setStatus(status, guideStatus(gcMsgGuideMissesProfile, i));
            return nullptr;
        }
        // Knots at the guide's crossings with the profile go into h first, so that they reach the
        // path along with its other knots.
        for (int k = 0; k < params.count(); ++k) {
            relTol = kKnotRelTol;
            asBcurve(h)->insertKnot(params.getAt(k), &relTol);
        }
        double loI = 0.0, hiI = 1.0;
        relTol = kKnotRelTol;
        // loI and hiI come back as the part of the path this guide covers; they are used as path
        // parameters when trimming.
        asBcurve(curve)->insertKnotsFromCurve(h, &relTol, &loI, &hiI);
        h->destroy();
        if (hiI - loI > kShort) {
            if (i == 0) {
                lo = loI, hi = hiI;
            } else {
                // Later guides can only narrow the range, and only at an end that is off the
                // profile plane. If guide 0 gives 0 to 0.9 and guide 1 starts on the plane and
                // gives 0.1 to 0.7, the range becomes 0 to 0.7.
                if (!profileFace->isPointOnPlane(ends[0], kOnPlane) && loI > lo) lo = loI;
                if (!profileFace->isPointOnPlane(ends[1], kOnPlane) && hiI < hi) hi = hiI;
            }
        }
    }
    if (guideCount == 0) curve->getEndPts(&ends[0], &ends[1]);
    // The curves pass to the caller's array; when the caller gave nowhere to put them they are
    // destroyed instead.
    if (guideCurves != nullptr && guideCount > 0) {
        *guideCurves = new gcCurve_w*[size_t(guideCount)];
        for (int i = 0; i < guideCount; ++i) (*guideCurves)[i] = G[size_t(i)];
    } else {
        destroyCurves(G);
    }
    // A profile square to the path is swept only where the guides run.
    if (perpendicular && ends[0] != ends[1] && std::fabs(lo - hi) > kShort) {
        mgPoint_c from, to;
        curve->getParamPnt(lo, &from, nullptr, nullptr, nullptr);
        curve->getParamPnt(hi, &to, nullptr, nullptr, nullptr);
        // If trimming gives no curve, the whole path is kept.
        takeCurve(&curve, curve->makeTrimmedBsplineCurve(from, to, nullptr));
    }
    return curve;
}

// Gives the step that carries the frame (point, tangent, side vector) at p0 to the one at p1. It
// falls back to a plain turn or move where the side vectors cannot define a reliable frame.
mgXform_c gc_makeSectionFrameXform(mgPoint_c p0, mgUnitVector_c t0, mgVector_c s0, mgPoint_c p1, mgUnitVector_c t1,
                                   mgVector_c s1) {
    const bool use0 = s0.len() > kShort, use1 = s1.len() > kShort;
    if (!use0 && !use1) return turnOrTranslate(p0, t0, p1, t1);
    // A missing side vector is replaced by the other one. The placement loop relies on this for
    // its first step, where it clears s0 on purpose.
    const mgVector_c a = use0 ? s0 : s1, b = use1 ? s1 : s0;
    // Side vectors more than 45 degrees apart are not followed: (1,0,0) and (0,1,0) have dot
    // product 0, below 0.707, and take the fallback. A side vector parallel to its tangent spans
    // no plane and does the same.
    if (a % b < std::cos(0.78539816339745) * a.len() * b.len() || (t0 * a).len() < kShort ||
        (t1 * b).len() < kShort)
        return turnOrTranslate(p0, t0, p1, t1);
    // The left factor acts first: out of the frame at p0 into local coordinates, then into the
    // frame at p1. The placement loop multiplies its steps in the same order.
    return mg_CoordinateXform(p0, t0, mgUnitVector_c(a)).inverse() * mg_CoordinateXform(p1, t1, mgUnitVector_c(b));
}

namespace {

// The working state of one placement run; releases whatever is not handed out.
struct GuidedSweepRun {
    gcCurve_w* path = nullptr;
    gcCurve_w** guideCurves = nullptr;
    // Must match the length of guideCurves, because the destructor walks the array by it.
    int guideCount = 0;
    // Kernel transform tags, one for each row. They are deleted with the run unless the list is
    // cleared after they are handed out.
    std::vector<int> transforms;
    // rows[i][0] is the path point of sample i and rows[i][j + 1] the crossing of guide j.
    std::vector<std::vector<mgPoint_c>> rows;

    ~GuidedSweepRun() {
        if (path != nullptr) path->destroy();
        for (int i = 0; guideCurves != nullptr && i < guideCount; ++i) guideCurves[i]->destroy();
        delete[] guideCurves;
        deleteTransforms(transforms);
    }
};

// The profile copy placed for one sample, destroyed with the scope.
struct PlacedProfile {
    gcBody_w* body = nullptr;
    PlacedProfile(gcBody_w* profile, const mgXform_c& xform) {
        // A copy is moved, so the caller's profile stays where it is. If copying or moving fails,
        // body is null and face() returns null, which is how the loop notices.
        body = profile->copy(gcCopyKeepFaceIds, gcCopyAddRefs);
        if (body != nullptr && !body->applyXform(xform)) body->destroy(), body = nullptr;
    }
    ~PlacedProfile() {
        if (body != nullptr) body->destroy();
    }
    gcFace_w* face() const { return body != nullptr ? body->getFirstFace() : nullptr; }
};

}  // namespace

// Places the profile at samples along the path and returns how many placements were made. Each is
// built on the one before, so a failure at sample i > 0 keeps samples 0 to i - 1 and drops the
// rest. The two arrays, when asked for, become the caller's along with the transforms.
int gcWire_w::getXformsForGuidedSweep(const mgPoint_c& startPoint, mgUnitVector_c* direction, gcBody_w* profile,
                                      int guideCount, gcBody_w** guides, double tolerance, int frameType,
                                      int** transforms, mgPoint_c*** samplePoints, utStatus_c* status) {
    if (transforms != nullptr) *transforms = nullptr;
    if (samplePoints != nullptr) *samplePoints = nullptr;
    const utStatus_c tooFew(gcMsgGuidedSweepTooFew, utSeverityWarning);
    gcFace_w* profileFace = profile != nullptr ? profile->getFirstFace() : nullptr;
    // Side vectors from guide points need as many guides as they read.
    if (guideCount < 0 || (frameType == 2 && guideCount < 1) || (frameType == 3 && guideCount < 2) ||
        profileFace == nullptr) {
        setStatus(status, tooFew);
        return 0;
    }
    GuidedSweepRun run;
    run.guideCount = guideCount;
    utStatus_c curveStatus;
    run.path = gc_makeGuidedSweepCurves(this, startPoint, profileFace, guideCount, guides, tolerance,
                                        &run.guideCurves, &curveStatus);
    if (run.path == nullptr || !curveStatus.isOk()) {
        setStatus(status, curveStatus.isOk() ? utStatus_c(gcMsgGuidedSweepNoPathCurve, utSeverityWarning) : curveStatus);
        return 0;
    }
    mgPoint_c ends[2];
    run.path->getEndPts(&ends[0], &ends[1]);
    // The samples must start at the start point, so a path that ends there is replaced by a
    // reversed copy.
    if (ends[1] == startPoint && ends[0] != startPoint) {
        gcCurve_w* reversed = run.path->copy();
        if (reversed != nullptr) {
            reversed->reverse();
            takeCurve(&run.path, reversed);
            run.path->getEndPts(&ends[0], &ends[1]);
        }
    }
    // The step scales with the path: length 200 and tolerance 0.5 give 200 x 0.5 x 0.001 = 0.1.
    const double step = run.path->getLength(nullptr) * tolerance * 0.001;
    int allAtEnd = 1;
    for (int j = 0; j < guideCount; ++j) {
        mgPoint_c g0, g1;
        run.guideCurves[j]->getEndPts(&g0, &g1);
        if (!g0.isSame(ends[1], 1e-6) && !g1.isSame(ends[1], 1e-6)) allAtEnd = 0;
    }

    // frameType chooses the side vector: 0 takes the sampled curvature direction, 2 points from
    // the path to the first guide, 3 from the first guide to the second. Type 1 only translates
    // the profile and needs no tangents.
    const bool withTangents = frameType != 1;
    mgPoint_c* sampled = nullptr;
    mgUnitVector_c* tangentArray = nullptr;
    mgUnitVector_c* curvatureArray = nullptr;
    const int n = asBcurve(run.path)->getSamplePoints(step, allAtEnd, &sampled, withTangents ? &tangentArray : nullptr,
                                                      frameType == 0 ? &curvatureArray : nullptr);
    // The sampler's arrays are held here so that each return frees them. The loop works on copies,
    // since it may move the last sample.
    std::unique_ptr<mgPoint_c[]> ownPoints(sampled);
    std::unique_ptr<mgUnitVector_c[]> ownTangents(tangentArray), ownCurvatures(curvatureArray);
    std::vector<mgPoint_c> P(sampled, sampled + std::max(n, 0));
    std::vector<mgUnitVector_c> T(size_t(std::max(n, 0)));
    std::vector<mgVector_c> S(size_t(std::max(n, 0)));
    for (int k = 0; k < n; ++k) {
        if (tangentArray != nullptr) T[size_t(k)] = tangentArray[k];
        if (curvatureArray != nullptr) S[size_t(k)] = curvatureArray[k];
    }

    std::vector<mgXform_c> X;
    int count = n;
    int ended = -1;            // the guide that ended; its last crossing stands in at the last sample
    mgPoint_c lastCrossing;
    for (int i = 0; i < count; ++i) {
        mgXform_c provisional;
        if (i > 0) {
            // The provisional step leaves out the side vectors, because types 2 and 3 can compute
            // theirs only after the guides have been cut with the placed profile.
            const mgXform_c stepXform = withTangents
                ? mg_PointVectorXform(P[size_t(i - 1)], P[size_t(i)], T[size_t(i - 1)], T[size_t(i)], 0)
                : mg_TranslateXform(P[size_t(i)] - P[size_t(i - 1)]);
            provisional = X[size_t(i - 1)] * stepXform;
        }
        PlacedProfile placed(profile, provisional);
        gcFace_w* F = placed.face();
        if (F == nullptr) {
            count = i;
            break;
        }
        std::vector<mgPoint_c> row{P[size_t(i)]};
        int missing = -1;
        for (int j = 0; j < guideCount && missing < 0; ++j) {
            mgPoint_c hit;
            // The first sample intersects the original wires and falls back to curve against face.
            // A guide that misses here fails the whole run, whereas a later miss only ends the
            // sweep.
            if (i == 0) {
                gcWireXWire_w record;
                record.setWires(static_cast<gcWire_w*>(guides[j]), static_cast<gcWire_w*>(profile));
                int found = 0;
                if (record.doWireIntersection(&found) && found) {
                    hit = record.getXPoint();
                } else if (!run.guideCurves[j]->getFaceIntersections(F, nullptr, &hit, nullptr)) {
                    setStatus(status, guideStatus(gcMsgGuideMissesProfile, j));
                    return 0;
                }
            } else if (!run.guideCurves[j]->getFaceIntersections(F, &run.rows[size_t(i - 1)][size_t(j + 1)], &hit,
                                                                  nullptr)) {
                // A guide that has already ended may fail to meet the profile at its own end, so
                // the crossing found there is used again.
                if (j != ended) {
                    missing = j;
                    continue;
                }
                hit = lastCrossing;
            }
            row.push_back(hit);
        }
        if (missing >= 0) {
            // The guide leaves the profile between samples i - 1 and i: end at that crossing.
            if (ended >= 0) {
                // One guide has already fixed the end of the sweep; if another is missing too, the
                // samples so far are the result.
                count = i;
                break;
            }
            mgUnitVector_c tangentOut = withTangents ? T[size_t(i)] : (direction != nullptr ? *direction : T[size_t(i)]);
            mgPoint_c pathPoint = P[size_t(i)];
            // Reading row i - 1 is valid because a miss at sample 0 has already returned.
            lastCrossing = run.rows[size_t(i - 1)][size_t(missing + 1)];
            const int crossed = run.path->findGuideCrossingOnPath(
                placed.body, run.guideCurves[missing], &run.rows[size_t(i - 1)][size_t(missing + 1)],
                &P[size_t(i - 1)], &P[size_t(i)], &pathPoint, &tangentOut, &lastCrossing);
            if (!crossed) {
                count = i;
                break;
            }
            // Sample i moves back to where the guide ends and becomes the last one. If a guide is
            // lost at sample 7 of 20, count drops to 8 and sample 7 is redone at its new place.
            // The loop cannot repeat this endlessly, as a second loss breaks out.
            P[size_t(i)] = pathPoint;
            if (withTangents) T[size_t(i)] = tangentOut;
            ended = missing;
            count = i + 1;
            --i;  // sample i again from the frame of sample i - 1
            continue;
        }
        if (frameType == 2 || frameType == 3) {
            // row[0] is the path point, so row[1] and row[2] are the crossings of guides 0 and 1.
            // A difference too short to normalise is left as it is and later counts as no side
            // vector.
            S[size_t(i)] = frameType == 2 ? row[1] - P[size_t(i)] : row[2] - row[1];
            if (S[size_t(i)].len() > kShort) S[size_t(i)] = mgUnitVector_c(S[size_t(i)]);
            if (i == 0) S[0] = mgVector_c();  // the first frame borrows the next side vector
        }
        // The first sample and type 1 keep the provisional placement. The others replace it by a
        // step from the previous final placement, so the provisional one never accumulates.
        mgXform_c placedXform = provisional;
        if (frameType != 1 && i > 0)
            placedXform = X[size_t(i - 1)] * gc_makeSectionFrameXform(P[size_t(i - 1)], T[size_t(i - 1)],
                                                                      S[size_t(i - 1)], P[size_t(i)], T[size_t(i)],
                                                                      S[size_t(i)]);
        int kernelXform = 0;
        if (!gc_makeKernelXform(&placedXform, &kernelXform)) {
            count = i;
            break;
        }
        // The three lists grow together at the very end of the pass, so an early exit leaves no
        // sample half recorded.
        X.push_back(placedXform);
        run.transforms.push_back(kernelXform);
        run.rows.push_back(row);
    }
    count = int(run.rows.size());

    if (count > 0) {
        // The first placement lies exactly on the profile: guide points snapped to their guide's
        // end and pressed onto the profile's plane.
        run.rows[0][0] = startPoint;
        const mgUnitVector_c normal(profileFace->normal());
        for (int j = 0; j < guideCount; ++j) {
            mgPoint_c& q = run.rows[0][size_t(j + 1)];
            mgPoint_c g0, g1;
            if (static_cast<gcWire_w*>(guides[j])->getEndData(&g0, &g1, nullptr, nullptr)) {
                // The snap comes before the projection, so the final point lies in the plane even
                // if the guide's end is slightly off it.
                if (q.isSame(g0, kSnapToGuideEnd)) q = g0;
                else if (q.isSame(g1, kSnapToGuideEnd)) q = g1;
            }
            // Removes the part of the offset from startPoint that runs along the normal: a point
            // 0.002 above the plane moves down by 0.002 and keeps its place within it. This takes
            // startPoint to lie in the profile's plane.
            q = q - ((q - startPoint) % normal) * normal;
        }
    }
    // A single placement sets the status but is still handed out and counted; with none, both
    // arrays stay null.
    if (count < 2) setStatus(status, tooFew);
    if (count == 0) return 0;
    if (transforms != nullptr) {
        *transforms = new int[size_t(count)];
        for (int i = 0; i < count; ++i) (*transforms)[i] = run.transforms[size_t(i)];
        // Clearing the list passes the tags to the caller; otherwise the run's destructor would
        // delete them on return.
        run.transforms.clear();
    }
    // Each row is a separate new[] array of guideCount + 1 points inside a new[] array of rows,
    // and both levels are the caller's to free.
    if (samplePoints != nullptr) {
        *samplePoints = new mgPoint_c*[size_t(count)];
        for (int i = 0; i < count; ++i) {
            (*samplePoints)[i] = new mgPoint_c[size_t(guideCount + 1)];
            for (int j = 0; j <= guideCount; ++j) (*samplePoints)[i][j] = run.rows[size_t(i)][size_t(j)];
        }
    }
    return count;
}
