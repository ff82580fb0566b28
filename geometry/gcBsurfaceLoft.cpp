/*
 * Builds lofted B-surfaces through section curves, which are either given directly or read off
 * existing surfaces as iso-curves. The entry points gather sections, apex rows, end tangents and
 * parameters into a gcLoftOptions_c, whose loft call makes the surface, and a fit may then pull it
 * onto guides or outer boundaries. The general loft hands over to the two-section maker when no
 * end condition is set, and otherwise to the conditioned one. Working curves sit in OwnedCurves
 * until the loft has read them, so every replacement of a curve has to be reported there. A fit
 * may return the surface it was given, so pointers are compared before the old one is destroyed.
 */
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcLoftOptions.h"
#include "geometry/gcCurve.h"
#include "brep/gcFace.h"
#include "mathgeom/mgPoint.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <vector>

namespace {
constexpr double kAbsentVector = 1e-6;  // an end tangent vector this short is none
constexpr double kGuideMeets = 1e-4;    // a guide passing a section end this close meets it
// Tolerance for matching the start of a boundary curve with a corner of the loft.
constexpr double kCornerTol = 1e-6;
constexpr double kFromFacesScale = 1.0;   // face tolerance scale of the section loft
constexpr double kIsoFacesScale = 50.0;   // and of the iso-curve loft

// A null array means no vector at either end, and a zero vector switches off the condition at its
// end alone.
bool hasVector(const mgVector_c* v, int end) { return v && v[end].len() > kAbsentVector; }
bool hasFaces(const suObList* faces) { return faces && faces->GetCount() > 0; }
bool flagSet(const int* flags, int end) { return flags && flags[end]; }

// The cast does not test the kind of curve, so passing a B-curve is up to the caller. Null stays
// null, which lets an absent second guide through.
gcBcurve_w* asBcurve(gcCurve_w* c) { return static_cast<gcBcurve_w*>(c); }

// Tag 0 stands for no list, so callers can pass a list that was not made. The error code is
// dropped.
void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// Curves this call made, destroyed with it.
class OwnedCurves {
public:
    // Runs on the early null returns too. A curve may be held once only, and one that is handed to
    // the caller must not be in here.
    ~OwnedCurves() {
        for (gcCurve_w* c : curves_) c->destroy();
    }
    // Null passes through without being stored, so a maker's result can be kept first and tested
    // afterwards.
    gcCurve_w* keep(gcCurve_w* c) {
        if (c) curves_.push_back(c);
        return c;
    }
    // Replaces old by its rebuild (the rebuild convention: a new curve or the same one).
    gcCurve_w* replace(gcCurve_w* old, gcCurve_w* rebuilt) {
        // A null rebuild leaves the old curve in use, so a failed rebuild is not an error here.
        if (!rebuilt || rebuilt == old) return old;
        // The old curve is destroyed only if it is held here. One that belongs to somebody else is
        // left alone, and just its rebuild is taken over.
        auto it = std::find(curves_.begin(), curves_.end(), old);
        if (it != curves_.end()) {
            old->destroy();
            *it = rebuilt;
        } else {
            curves_.push_back(rebuilt);
        }
        return rebuilt;
    }

    // Takes over now in the place of old, which its maker already destroyed.
    gcCurve_w* adopt(gcCurve_w* old, gcCurve_w* now) {
        // Only the pointer value is compared, so the search works although the old curve is
        // already gone. Calling it with the same curve twice changes nothing if that curve is
        // held.
        auto it = std::find(curves_.begin(), curves_.end(), old);
        if (it != curves_.end())
            *it = now;
        else
            curves_.push_back(now);
        return now;
    }

private:
    std::vector<gcCurve_w*> curves_;
};

// 1 when the guide passes the start or the end point of the section.
bool guideMeets(gcCurve_w* guide, gcCurve_w* section) {
    // Only the two ends of the section count: a guide that crosses it midway does not meet it. A
    // failed nearest-point search counts as a miss for that end.
    mgPoint_c ends[2];
    section->getEndPts(&ends[0], &ends[1]);
    for (const mgPoint_c& p : ends) {
        double t = 0.0, d = 0.0;
        if (guide->getNearestPt(p, &t, nullptr, &d) && d <= kGuideMeets) return true;
    }
    return false;
}

// Null guides and null sections are skipped, so the test passes when there is no guide at all. One
// section that misses one guide fails the whole set.
bool guidesMeet(gcCurve_w* guide1, gcCurve_w* guide2, const std::vector<gcCurve_w*>& sections) {
    for (gcCurve_w* g : {guide1, guide2})
        if (g)
            for (gcCurve_w* s : sections)
                if (s && !guideMeets(g, s)) return false;
    return true;
}

// The fit of a loft onto its guides: the fitted surface replaces the loft (destroyed) when it
// differs from it.
gcSurface_w* fitOntoGuides(gcSurface_w* loft, gcCurve_w* guide1, gcCurve_w* guide2, int detectPoles, int* keep) {
    gcSurface_w* fitted =
        static_cast<gcBsurface_w*>(loft)->fitToBoundaryCurves(asBcurve(guide1), asBcurve(guide2), detectPoles, keep);
    // A null fit also destroys the loft, so the caller then gets null and has nothing left to
    // free.
    if (fitted != loft) loft->destroy();
    return fitted;
}

// Returns the tag of a new kernel list, which the callers here hand on through addOwned. The
// values are written only if the list was created and there are some.
int newRealList(const std::vector<double>& values) {
    int type = edsps::LIST_TYPE_REAL, list = 0, ifail = 0, pos = 0, n = int(values.size());
    gc_kernelCall([&] {
        CRLIST(&type, &list, &ifail);
        if (ifail == 0 && n > 0) PTRLLI(&list, &pos, &n, values.data(), &ifail);
    });
    return list;
}

bool isConicOrBcurve(gcCurve_w* c) {
    const int kind = c->identity();
    return kind == gcCurve_w::circleType() || kind == gcCurve_w::ellipseType() || kind == gcCurve_w::splineCurveType();
}
}  // namespace

// Checks the input, picks the maker and fits the result onto the guides. The checks come before
// any surface exists, so their null returns have nothing to free.
gcSurface_w* gc_makeLoftSurface(int count, gcCurve_w** sections, gcCurve_w* guide1, gcCurve_w* guide2, int parameterList,
                                int closed, int* pointSections, mgVector_c* endTangents, suObList* startFaces,
                                suObList* endFaces) {
    if (count < 1 || !sections) return nullptr;
    const bool point0 = flagSet(pointSections, 0), point1 = flagSet(pointSections, 1);
    const bool vector0 = hasVector(endTangents, 0), vector1 = hasVector(endTangents, 1);
    const bool faces0 = hasFaces(startFaces), faces1 = hasFaces(endFaces);
    // One section, or two in a closed loft, with no condition at either end goes to the boundary
    // maker. That one needs guide1, judges closure by the guide's ends and takes its parameters
    // from the guide, so closed and parameterList play no part there.
    if ((count == 1 || (count == 2 && closed)) && !point0 && !point1 && !vector0 && !vector1 && !faces0 && !faces1)
        return gc_makeSurfaceFromBoundaryCurves(sections[0], count == 1 ? nullptr : sections[1], guide1, guide2);
    if ((point0 || point1) && !guide1) return nullptr;  // the apexes are the guide's ends
    if (!guidesMeet(guide1, guide2, std::vector<gcCurve_w*>(sections, sections + count))) return nullptr;
    mgPoint_c apexes[2];
    // The start of guide1 belongs to pointSections[0] and its end to pointSections[1], so the
    // guide's direction has to agree with the order of the sections.
    if (point0 || point1) guide1->getEndPts(&apexes[0], &apexes[1]);
    gcSurface_w* surface = gc_makeConditionedLoftSurface(count, sections, apexes, parameterList, pointSections, closed,
                                                         guide1 != nullptr, 0, endTangents, startFaces, endFaces);
    if (!surface || !guide1) return surface;
    // An end is marked when it is a real section with a vector or face condition. With a vector at
    // both ends and an apex at the second, this gives {1, 0}.
    int keep[2] = {!point0 && (vector0 || faces0), !point1 && (vector1 || faces1)};
    return fitOntoGuides(surface, guide1, guide2, 1, keep);
}

// Lofts one or two sections along guide1, placing them at parameters of the guide's own knots, and
// then fits the result onto the guides.
gcSurface_w* gc_makeSurfaceFromBoundaryCurves(gcCurve_w* section1, gcCurve_w* section2, gcCurve_w* guide1,
                                              gcCurve_w* guide2) {
    if (!section1 || !guide1) return nullptr;
    if (!guidesMeet(guide1, guide2, {section1, section2})) return nullptr;
    mgPoint_c gs, ge;
    guide1->getEndPts(&gs, &ge);
    const bool closedGuide = gs == ge;
    // A missing section2 is replaced by section1, so a single section is carried along the guide.
    // On a closed guide the first section is repeated at the end: section1, section2, section1.
    std::vector<gcCurve_w*> sections{section1, section2 ? section2 : section1};
    if (closedGuide) sections.push_back(section1);

    mgPoint_c* pts = nullptr;
    double* d = nullptr;
    // Both arrays are freed here, on the failure path as well as after the parameters have been
    // copied out.
    const int n = asBcurve(guide1)->getKnotPoints(&pts, &d);
    if (n < 2) {
        delete[] pts;
        delete[] d;
        return nullptr;  // a guide is a B-curve with knots to place the sections at
    }
    // This holds when there is no section2: the repeated section goes to the last knot of an open
    // guide, or to the second knot of a closed one.
    double p1 = closedGuide ? d[1] : d[n - 1];
    if (section2) {
        mgPoint_c start, end;
        section2->getEndPts(&start, &end);
        double best = -1.0;
        // section2 goes to the knot whose point is nearest its start point. The -1 marks that
        // nothing has been measured yet, and a tie keeps the earlier knot: distances 5, 2, 2, 7
        // choose index 1.
        for (int k = 0; k < n; ++k) {
            const double dist = (pts[k] - start).len();
            if (best < 0.0 || dist < best) best = dist, p1 = d[k];
        }
    }
    // With knots 0, 1, 2, 3 and no section2, an open guide keeps {0, 3} and a closed one keeps {0,
    // 1, 2, 3}.
    std::vector<double> params{d[0], p1, d[std::max(0, n - 2)], d[n - 1]};
    params.resize(closedGuide ? 4 : 2);
    delete[] pts;
    delete[] d;

    gcLoftOptions_c options;
    options.add(edsps::LOFT_OPT_MATCH_SECTIONS);
    options.addOwned(edsps::LOFT_OPT_PARAMETERS, newRealList(params));
    options.add(edsps::LOFT_OPT_CUBIC);
    if (closedGuide) options.add(edsps::LOFT_OPT_PERIODIC);
    gcSurface_w* surface = options.loft(sections);
    if (!surface) return nullptr;
    // Pole detection is asked for only when a second section was given, and no end is marked to be
    // kept.
    return fitOntoGuides(surface, guide1, guide2, section2 != nullptr, nullptr);
}

// Works in a fixed order: sections to B-curves, face lists, apex and vector lists, then the loft.
// Each step reads the curves the step before left in work. The unnamed int is ignored.
gcSurface_w* gc_makeConditionedLoftSurface(int count, gcCurve_w** sections, mgPoint_c* endPoints, int parameterList,
                                           int* pointSections, int closed, int withGuide, int, mgVector_c* endTangents,
                                           suObList* startFaces, suObList* endFaces) {
    if (count < 1 || !sections) return nullptr;
    for (int i = 0; i < count; ++i)
        if (!sections[i]) return nullptr;
    const bool point0 = flagSet(pointSections, 0), point1 = flagSet(pointSections, 1);
    if ((point0 || point1) && !endPoints) return nullptr;
    const bool vector0 = hasVector(endTangents, 0), vector1 = hasVector(endTangents, 1);
    const bool faces = hasFaces(startFaces) || hasFaces(endFaces);
    // Both apexes are set whenever endPoints is given, flagged or not, because a one-section loft
    // aims the tangents of one end at the point of the other.
    const mgPoint_c* startApex = endPoints ? &endPoints[0] : nullptr;
    const mgPoint_c* endApex = endPoints ? &endPoints[1] : nullptr;

    // The caller's sections are never changed: a list made from a section reads its B-curve
    // data, so those sections are worked on in B-curve form, and the compatible forms are
    // copies.
    OwnedCurves owned;
    std::vector<gcCurve_w*> work(sections, sections + count);
    // A closed loft has no end tangents, so there only an apex calls for B-curve data. When both
    // flags are false the caller's curves go to the loft as they are.
    const bool lists = point0 || point1 || (!closed && (vector0 || vector1 || faces));
    const bool compatible = !closed && faces;
    if (lists || compatible)
        for (gcCurve_w*& c : work) {
            gcCurve_w* b = c->identity() == gcCurve_w::splineCurveType() ? c->copy() : c->makeBsplineCurve(1.0, 0, 0, 0, 0, 0);
            if (!b) return nullptr;
            // The conversion may hand back the caller's own curve. That one is copied, since owned
            // would otherwise destroy a curve that belongs to the caller.
            c = b == c ? owned.keep(c->copy()) : owned.keep(b);
            if (!c) return nullptr;
        }

    gcLoftOptions_c options;
    if (withGuide) options.add(edsps::LOFT_OPT_CUBIC);
    if (closed) options.add(edsps::LOFT_OPT_PERIODIC);
    if (parameterList != 0) options.add(edsps::LOFT_OPT_PARAMETERS, parameterList);
    int startList = 0, endList = 0;
    // The sections are matched in one of two ways: by the loft itself through this option, or here
    // beforehand when face lists are to be made from them.
    if (!compatible) {
        options.add(edsps::LOFT_OPT_MATCH_SECTIONS);
    } else {
        std::vector<gcCurve_w*> matched;
        // The call below changes its array, so it gets a copy. work keeps the old pointers, by
        // which adopt finds the entries to replace.
        for (gcCurve_w* c : work) matched.push_back(c);
        if (!gc_makeBcurvesCompatible(count, matched.data(), 0)) return nullptr;
        for (int i = 0; i < count; ++i) work[size_t(i)] = owned.adopt(work[size_t(i)], matched[size_t(i)]);
        // The caller's sections are tested, not the working ones: those are all B-curves by now
        // and would pass every time.
        const bool refine = (hasFaces(startFaces) && !point0 && isConicOrBcurve(sections[0])) ||
                            (hasFaces(endFaces) && !point1 && isConicOrBcurve(sections[count - 1]));
        if (refine) gc_refineSectionsForFaces(work);
        // Tangents at an end lean on the neighbouring section, or on the opposite apex when there
        // is just one section. With three sections, the start uses work[0] with work[1] and the
        // end uses work[2] with work[1].
        if (hasFaces(startFaces) && !point0)
            startList = count == 1 ? asBcurve(work[0])->makeTangentListToPoint(startFaces, endApex, 1)
                                   : asBcurve(work[0])->makeTangentListFromFaces(startFaces, work[1], 1, kFromFacesScale);
        if (hasFaces(endFaces) && !point1)
            endList = count == 1 ? asBcurve(work[0])->makeTangentListToPoint(endFaces, startApex, 0)
                                 : asBcurve(work[size_t(count - 1)])
                                       ->makeTangentListFromFaces(endFaces, work[size_t(count - 2)], 0, kFromFacesScale);
    }
    // A list from a vector takes the place of one from faces at the same end.
    auto replaceList = [](int& list, int made) {
        // A vector list that could not be made leaves the face list in force.
        if (made == 0) return;
        deleteEntity(list);
        list = made;
    };
    // Taken only now, because matching the sections may have replaced the curves in work.
    gcBcurve_w* first = asBcurve(work.front());
    gcBcurve_w* last = asBcurve(work.back());
    // In the calls of makeTangentListAlongVector, the third argument is 1 when the point given
    // lies at the end being conditioned, and the fourth is 0 for the start point and 1 for the end
    // point. A start condition aimed at the end apex thus passes 0, 1.
    if (point0) {
        options.addOwned(edsps::LOFT_OPT_START_APEX, first->makeCollapsedCtrlPtList(startApex));
        if (!closed && vector0)
            replaceList(startList, first->makeTangentListAlongVector(startApex, &endTangents[0], 1, 0));
    } else if (vector0) {
        replaceList(startList, count == 1 ? first->makeTangentListAlongVector(endApex, &endTangents[0], 0, 1)
                                          : first->makeTangentListToCurve(work[1], &endTangents[0], 1));
    }
    if (point1) {
        options.addOwned(edsps::LOFT_OPT_END_APEX, last->makeCollapsedCtrlPtList(endApex));
        if (!closed && vector1)
            replaceList(endList, last->makeTangentListAlongVector(endApex, &endTangents[1], 1, 1));
    } else if (!closed && vector1) {
        replaceList(endList, count == 1 ? first->makeTangentListAlongVector(startApex, &endTangents[1], 0, 0)
                                        : last->makeTangentListToCurve(work[size_t(count - 2)], &endTangents[1], 0));
    }
    if (!closed) {
        options.addOwned(edsps::LOFT_OPT_START_TANGENTS, startList);
        options.addOwned(edsps::LOFT_OPT_END_TANGENTS, endList);
    } else {
        // A closed loft takes no end tangents, so a list that was made above is deleted instead of
        // being handed over.
        deleteEntity(startList);
        deleteEntity(endList);
    }
    // The working curves are destroyed after this call has returned, so they last as long as the
    // loft needs them.
    return options.loft(work);
}

// Rebuilds a row of surfaces as one loft. At each distinct knot of the first surface the
// iso-curves of all surfaces are joined into one section. The knots come from surfaces[0] alone,
// so the others must share its parameters in the loft direction.
gcSurface_w* gc_makeLoftedSurfaceFromIsoCurves(int count, gcSurface_w** surfaces, int alongV, int checkEnds,
                                               gcFace_w** endPlaneFaces, mgVector_c* endTangents, suObList* startFaces,
                                               suObList* endFaces) {
    if (count < 1 || !surfaces || !surfaces[0]) return nullptr;
    for (int i = 0; i < count; ++i)
        if (!surfaces[i]) return nullptr;
    gcBsurface_w* base = static_cast<gcBsurface_w*>(surfaces[0]);
    int nuKnots = 0, nvKnots = 0, periodic[2] = {0, 0}, uOrder = 0, vOrder = 0;
    double *uKnots = nullptr, *vKnots = nullptr;
    base->getKnotVectors(&nuKnots, &nvKnots, &uKnots, &vKnots, periodic, &uOrder, &vOrder);
    std::vector<double> uk, vk;
    if (uKnots) uk.assign(uKnots, uKnots + nuKnots);
    if (vKnots) vk.assign(vKnots, vKnots + nvKnots);
    delete[] uKnots;
    delete[] vKnots;
    std::vector<double>& loftKnots = alongV ? vk : uk;
    const std::vector<double>& otherKnots = alongV ? uk : vk;
    if (loftKnots.empty() || otherKnots.empty()) return nullptr;  // not a B-surface
    const int q = alongV ? vOrder : uOrder;
    const bool loftPeriodic = periodic[alongV ? 1 : 0] != 0;
    const double otherLast = otherKnots.back();
    double* distinct = nullptr;
    // Repeated knots give one section: 0, 0, 0, 1, 2, 2, 2 becomes 0, 1, 2.
    const int n = gc_getDistinctKnots(int(loftKnots.size()), loftKnots.data(), &distinct, nullptr);
    const std::vector<double> d(distinct, distinct + n);
    delete[] distinct;
    if (n < 2) return nullptr;

    // An end whose iso-curve is missing, or collapses to a point, is a pole (an apex row).
    auto surfacePoint = [&](double t) {
        // The cross parameter is fixed at its last knot. At a pole that choice does not matter,
        // since the whole iso-curve is one point.
        mgPoint_c p;
        if (alongV)
            base->evaluatePoint(otherLast, t, &p);
        else
            base->evaluatePoint(t, otherLast, &p);
        return p;
    };
    auto isPole = [&](double t) {
        gcCurve_w* trial = base->getConstantParamCurve(alongV, t);
        if (!trial) return true;
        mgPoint_c s, e, m;
        double range[2] = {0.0, 0.0};
        trial->getEndParams(range, nullptr);
        trial->getEndPts(&s, &e);
        // Equal ends alone would also fit a closed curve such as a circle, so the middle point has
        // to coincide too.
        trial->getParamPnt(0.5 * (range[0] + range[1]), &m, nullptr, nullptr, nullptr);
        const bool collapsed = s == e && s == m;
        trial->destroy();
        return collapsed;
    };
    const bool pole0 = isPole(d.front()), pole1 = isPole(d.back());
    mgPoint_c polePoints[2] = {surfacePoint(d.front()), surfacePoint(d.back())};

    OwnedCurves owned;
    std::vector<gcCurve_w*> sections;
    for (int k = 0; k < n; ++k) {
        // Poles enter the loft as apex rows, and the last knot of a periodic direction would
        // repeat the first section. Five knots with two poles leave three sections, while the
        // parameter list still holds all five values.
        if ((k == 0 && pole0) || (k == n - 1 && (pole1 || loftPeriodic))) continue;
        OwnedCurves pieces;
        std::vector<gcCurve_w*> iso;
        for (int i = 0; i < count; ++i) {
            gcCurve_w* c = pieces.keep(surfaces[i]->getConstantParamCurve(alongV, d[size_t(k)]));
            // A surface with no curve at this parameter is passed over, and the call fails only if
            // none has one.
            if (!c) continue;
            iso.push_back(pieces.replace(c, c->makeBsplineCurve(1.0, 0, 0, 0, 0, 1)));
        }
        if (iso.empty()) return nullptr;
        if (iso.size() == 1) {
            // pieces destroys its curves at the end of this pass, so the section has to be a copy.
            sections.push_back(owned.keep(iso[0]->copy()));
        } else {
            // The join replaces (and destroys) entries of the array: the pieces are what it holds.
            const std::vector<gcCurve_w*> given = iso;
            gcCurve_w* joined = gc_joinCurvesToBcurve(int(iso.size()), iso.data(), 1, 0, 0, 0, nullptr, nullptr);
            // This comes before the test of joined, so that pieces does not destroy an already
            // destroyed curve on the failure path either.
            for (size_t i = 0; i < iso.size(); ++i)
                if (iso[i] != given[i]) pieces.adopt(given[i], iso[i]);
            if (!joined) return nullptr;
            owned.keep(joined);
            const int firstOrLast = k == 0 || k == n - 1;
            sections.push_back(owned.replace(joined, asBcurve(joined)->processC0Knots(0, 4, 0.05, firstOrLast)));
        }
        if (!sections.back()) return nullptr;
    }
    // Two distinct knots that are both poles leave nothing to loft.
    if (sections.empty()) return nullptr;
    if (endPlaneFaces && endPlaneFaces[0] && !pole0)
        sections.front() = owned.replace(sections.front(), asBcurve(sections.front())->snapCtrlPointsToPlane(endPlaneFaces[0]));
    if (endPlaneFaces && endPlaneFaces[1] && !pole1)
        sections.back() = owned.replace(sections.back(), asBcurve(sections.back())->snapCtrlPointsToPlane(endPlaneFaces[1]));

    gcLoftOptions_c options;
    options.add(edsps::LOFT_OPT_MATCH_SECTIONS);
    options.addOwned(edsps::LOFT_OPT_PARAMETERS, newRealList(d));
    if (loftPeriodic) options.add(edsps::LOFT_OPT_PERIODIC);
    // Taken after the snapping, which may have put new curves at either end.
    gcBcurve_w* first = asBcurve(sections.front());
    gcBcurve_w* last = asBcurve(sections.back());
    const bool several = sections.size() > 1;
    if (pole0) options.addOwned(edsps::LOFT_OPT_START_APEX, first->makeCollapsedCtrlPtList(&polePoints[0]));
    if (pole1) options.addOwned(edsps::LOFT_OPT_END_APEX, last->makeCollapsedCtrlPtList(&polePoints[1]));
    int startList = 0, endList = 0;
    // A periodic loft has no ends, so vector and face conditions are both ignored.
    if (!loftPeriodic) {
        // The tangents start from the pole if there is one, else they lean on the next section. A
        // single section with no pole at this end uses the point at the other end.
        if (hasVector(endTangents, 0))
            startList = pole0     ? first->makeTangentListAlongVector(&polePoints[0], &endTangents[0], 1, 0)
                        : several ? first->makeTangentListToCurve(sections[1], &endTangents[0], 1)
                                  : first->makeTangentListAlongVector(&polePoints[1], &endTangents[0], 0, 1);
        if (hasVector(endTangents, 1))
            endList = pole1     ? last->makeTangentListAlongVector(&polePoints[1], &endTangents[1], 1, 1)
                      : several ? last->makeTangentListToCurve(sections[sections.size() - 2], &endTangents[1], 0)
                                : first->makeTangentListAlongVector(&polePoints[0], &endTangents[1], 0, 0);
        // A face condition takes the place of a vector condition at the same end.
        if (hasFaces(startFaces) && !pole0) {
            // Here faces win over vectors, the reverse of the conditioned loft. The result is
            // taken even when it is 0, so the vector's list does not come back.
            const int made = several ? first->makeTangentListFromFaces(startFaces, sections[1], 1, kIsoFacesScale)
                                     : first->makeTangentListToPoint(startFaces, &polePoints[1], 1);
            deleteEntity(startList);
            startList = made;
        }
        if (hasFaces(endFaces) && !pole1) {
            const int made = several ? last->makeTangentListFromFaces(endFaces, sections[sections.size() - 2], 0,
                                                                      kIsoFacesScale)
                                     : first->makeTangentListToPoint(endFaces, &polePoints[0], 0);
            deleteEntity(endList);
            endList = made;
        }
        options.addOwned(edsps::LOFT_OPT_START_TANGENTS, startList);
        options.addOwned(edsps::LOFT_OPT_END_TANGENTS, endList);
    }
    // Order 2 means the first surface is linear along the loft, and the cubic option is then left
    // out to keep it so.
    if (q != 2) options.add(edsps::LOFT_OPT_CUBIC);
    mgPoint_c s, e;
    first->getEndPts(&s, &e);
    const bool firstOpen = !(s == e);
    gcSurface_w* loft = options.loft(sections);
    if (!loft) return nullptr;
    // A closed first section has no side boundaries to fit to. An open one is fitted when end
    // tangents were set, even at order 2, or when checkEnds is on and the order is not 2.
    if (firstOpen && ((q != 2 && checkEnds) || startList != 0 || endList != 0)) {
        gcSurface_w* fitted = gc_fitLoftToOuterBoundaries(loft, alongV, surfaces[0], surfaces[count - 1]);
        // A null or unchanged result leaves the loft as it is.
        if (fitted && fitted != loft) {
            loft->destroy();
            loft = fitted;
        }
    }
    return loft;
}

// Returns the loft itself when there is nothing to fit to. It does not destroy the loft, so the
// caller has to compare the pointers and free the one it drops.
gcSurface_w* gc_fitLoftToOuterBoundaries(gcSurface_w* loft, int alongV, gcSurface_w* first, gcSurface_w* last) {
    if (!loft || !first || !last) return loft;
    mgPoint_c corners[4];
    loft->getCornerPoints(&corners[0], &corners[1], &corners[2], &corners[3]);
    double range[2][2][2] = {};  // [surface][u, v][low, high]
    first->parameterization(range[0][0], range[0][1], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    last->parameterization(range[1][0], range[1][1], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The curves are of constant u when lofting along v (and the other way): their values come
    // from the range of that parameter (the same as the loft direction's on a unit square).
    const int crossDir = alongV ? 0 : 1;
    // Only the start point of the curve is compared with the four corners.
    auto touchesCorner = [&](gcCurve_w* c) {
        mgPoint_c s, e;
        c->getEndPts(&s, &e);
        for (const mgPoint_c& p : corners)
            if (s.isSame(p, kCornerTol)) return true;
        return false;
    };
    // The boundary curve of surface at one end of its range, else at the other.
    auto boundary = [&](gcSurface_w* surface, int which, int end) {
        // The curve at the preferred end is taken if it touches a corner. Otherwise it is
        // destroyed and the one at the opposite end is used without a test.
        gcCurve_w* c = surface->getConstantParamCurve(!alongV, range[which][crossDir][end]);
        if (c && touchesCorner(c)) return c;
        if (c) c->destroy();
        return surface->getConstantParamCurve(!alongV, range[which][crossDir][1 - end]);
    };
    // The first surface is tried at its low end and the last at its high end, so a single surface
    // passed as both supplies its two opposite sides.
    gcCurve_w* c1 = boundary(first, 0, 0);
    gcCurve_w* c2 = boundary(last, 1, 1);
    gcSurface_w* result = loft;
    // The fit needs both boundaries, and with one missing the loft goes back unchanged.
    if (c1 && c2) result = static_cast<gcBsurface_w*>(loft)->fitToBoundaryCurves(asBcurve(c1), asBcurve(c2), 1, nullptr);
    if (c1) c1->destroy();
    if (c2) c2->destroy();
    return result;
}
