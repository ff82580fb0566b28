/*
 * Builds the B-surfaces and side sheets of a loft, either through placed copies of one curve or
 * through a column of section edges. The lofts work on curve copies that a local holder destroys
 * on return. The sheet maker tries a two-section surface where the column is open and without
 * conditions, falls back on the general column loft, then fits the guides and makes the sheet. End
 * conditions reach the kernel as tangent lists; in these lofts a list made from a vector wins over
 * one made from faces.
 */
#include "modelling/gcLoftSurfaces.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBcurve.h"
#include "geometry/gcBcurveInternal.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcLoftOptions.h"
#include "geometry/gcSurface.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcBlendSideSurface.h"
#include "modelling/gcSectionEndConditions.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <vector>

namespace {
constexpr double kAbsentVector = 1e-6;   // an end vector this short is none
constexpr double kCopyTol = 1.0;         // tolerance factor of the edges' B-curve copies
constexpr double kApproxFactor = 0.1;    // factor of the approximated section curves
constexpr double kFacesScale = 1.0;      // face tolerance scale of the face tangent lists

bool hasVector(const mgVector_c* v, int end) { return v && v[end].len() > kAbsentVector; }
bool hasFaces(const suObList* faces) { return faces && !faces->IsEmpty(); }
// The cast is unchecked, so a curve passed here must already be a B-curve.
gcBcurve_w* asBcurve(gcCurve_w* c) { return static_cast<gcBcurve_w*>(c); }

void deleteTag(int tag) {
    if (tag == 0) return;
    int t = tag, ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// The section curves of one loft, destroyed with the holder.
class SectionCurves {
public:
    SectionCurves() = default;
    SectionCurves(const SectionCurves&) = delete;
    SectionCurves& operator=(const SectionCurves&) = delete;
    // Null entries are skipped because the guided loft stores one for each point section.
    ~SectionCurves() {
        for (gcCurve_w* c : curves)
            if (c) c->destroy();
    }
    // Puts rebuilt (the rebuild convention: a new curve, the same one or null) in the place of
    // entry i; false when there is no rebuild.
    bool rebuild(size_t i, gcCurve_w* rebuilt) {
        // On null the old curve stays in entry i, so the holder still destroys it when the caller
        // gives up.
        if (!rebuilt) return false;
        // A rebuild may hand back the same curve; destroying it then would leave entry i pointing
        // at a dead object.
        if (rebuilt != curves[i]) {
            curves[i]->destroy();
            curves[i] = rebuilt;
        }
        return true;
    }
    std::vector<gcCurve_w*> curves;
};

// A list from a vector takes the place of a list from faces at the same end.
void replaceList(int& list, int made) {
    if (made == 0) return;
    deleteTag(list);
    list = made;
}

bool isAllArcs(int count, gcEdge_w** edges) {
    for (int i = 0; i < count; ++i) {
        const int type = edges[i] ? edges[i]->curveType() : 0;
        if (type != gcCurve_w::circleType() && type != gcCurve_w::ellipseType()) return false;
    }
    return true;
}

// Tells whether the end section's curve is of a kind (circle, ellipse or spline) that gets the
// extra refinement before tangents are taken from faces; a point section does not.
bool conditionableEnd(gcEdge_w* edge) {
    if (!edge) return false;
    const int type = edge->curveType();
    return type == gcCurve_w::circleType() || type == gcCurve_w::ellipseType() ||
           type == gcCurve_w::splineCurveType();
}

// The distinct knots of a B-curve, less the last of a periodic one; empty when it is no B-curve.
std::vector<double> tangentKnots(gcCurve_w* curve) {
    gcBcurveData_c data;
    if (!gc_readBcurve(curve->tag(), &data)) return {};
    std::vector<double> distinct;
    // Equal neighbours collapse to one: 0, 0, 0, 1, 2, 2, 2 becomes 0, 1, 2, and for a periodic
    // curve 0, 1.
    for (double t : data.knots)
        if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
    if (data.nProps == 1 && !distinct.empty()) distinct.pop_back();
    return distinct;
}
}  // namespace

void gc_makeScaledTangentList(mgUnitVector_c direction, int knotCount, double* knots, gcCurve_w* a, gcCurve_w* b,
                              int* list) {
    if (!list) return;
    std::vector<double> values;
    for (int k = 0; k < knotCount && knots && a && b; ++k) {
        mgPoint_c pa, pb;
        a->getParamPnt(knots[k], &pa, nullptr, nullptr, nullptr);
        b->getParamPnt(knots[k], &pb, nullptr, nullptr, nullptr);
        // The gap between the curves sets the length: with direction (0, 0, 1) and points 5 apart,
        // the three reals are 0, 0, 5.
        const mgVector_c v = (pb - pa).len() * direction;
        values.insert(values.end(), {v.x(), v.y(), v.z()});
    }
    int type = edsps::LIST_TYPE_REAL, tag = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &tag, &ifail); });
    if (ifail != 0) {
        *list = 0;
        return;
    }
    for (size_t k = 0; k < values.size() / 3; ++k) {
        // List positions count from 1, so knot k fills 3k + 1 to 3k + 3; the third knot (k = 2)
        // starts at 7.
        int pos = int(3 * k + 1), n = 3;
        gc_kernelCall([&] { PTRLLI(&tag, &pos, &n, &values[3 * k], &ifail); });
    }
    *list = tag;
}

gcSurface_w* gc_makeLoftThroughPlacedCopies(gcCurve_w* section, mgVector_c* endTangents, mgPoint_c* points,
                                            mgVector_c* conditionVectors, int* nearConditions, int count,
                                            int* transforms, int parameterList, suObList* startFaces,
                                            suObList* endFaces) {
    if (!section || !points || !transforms || count < 2) return nullptr;
    SectionCurves copies;
    for (int k = 0; k < count; ++k) {
        int source = section->tag(), copy = 0, ifail = 0;
        gc_kernelCall([&] { COPYEN(&source, &copy, &ifail); });
        if (ifail != 0 || copy == 0) return nullptr;
        // The holder takes the copy before it is moved, so a failed transform still gets it
        // destroyed.
        copies.curves.push_back(gc_wrap<gcCurve_w>(copy));
        int transform = transforms[k];
        gc_kernelCall([&] { APPTRA(&copy, &transform, &ifail); });
        if (ifail != 0) return nullptr;
    }
    std::vector<gcCurve_w*>& c = copies.curves;

    if (hasVector(conditionVectors, 0) || hasVector(conditionVectors, 1)) {
        int flags[2] = {hasVector(conditionVectors, 0), hasVector(conditionVectors, 1)};
        std::vector<gcBcurve_w*> b;
        for (gcCurve_w* x : c) b.push_back(asBcurve(x));
        const int ok = gc_applySectionEndConditions(count, b.data(), points, conditionVectors, flags, nearConditions);
        // The array is written back before the result is tested, so that on failure too the holder
        // destroys the current curves.
        for (int k = 0; k < count; ++k) c[size_t(k)] = b[size_t(k)];
        if (!ok) return nullptr;
    }

    // Only a null endTangents array opens this route; an array of two vectors too short to count
    // still goes through the general loft below.
    if (count == 2 && !endTangents && !hasFaces(startFaces) && !hasFaces(endFaces)) {
        int* pair = new int[2]{c[0]->tag(), c[1]->tag()};
        c.clear();  // the ruled maker deletes both copies and the array
        return gc_makeRuledBsurface(pair);
    }

    const bool closed = points[0] == points[count - 1];
    bool wanted = hasVector(endTangents, 0) || hasVector(endTangents, 1);
    // Between two copies, tangents along the chord are dropped: with points (0, 0, 0) and (0, 0,
    // 10) and both vectors (0, 0, 1), wanted ends false. If one end departs from the chord, both
    // vectors are used again.
    if (wanted && count == 2) {
        const mgVector_c chord = points[1] - points[0];
        wanted = false;
        for (int end = 0; end < 2; ++end)
            if (hasVector(endTangents, end) && !endTangents[end].isParallelTo(chord)) wanted = true;
    }
    int startList = 0, endList = 0;
    if (!closed && wanted) {
        std::vector<double> knots = tangentKnots(c[0]);
        const int n = int(knots.size());
        if (hasVector(endTangents, 0))
            gc_makeScaledTangentList(mgUnitVector_c(endTangents[0]), n, knots.data(), c[0], c[1], &startList);
        if (hasVector(endTangents, 1))
            gc_makeScaledTangentList(mgUnitVector_c(endTangents[1]), n, knots.data(), c[size_t(count - 2)],
                                     c[size_t(count - 1)], &endList);
    }
    // A list still at 0 means that no vector took this end, so the faces may supply the tangents.
    if (!closed && startList == 0 && hasFaces(startFaces))
        startList = asBcurve(c[0])->makeTangentListFromFaces(startFaces, c[1], 1, kFacesScale);
    if (!closed && endList == 0 && hasFaces(endFaces))
        endList = asBcurve(c[size_t(count - 1)])->makeTangentListFromFaces(endFaces, c[size_t(count - 2)], 0, kFacesScale);

    // The tangent lists go with the call, like every option value made here.
    gcLoftOptions_c options;
    // The loft gets its own array, so that dropping the last copy for a closed loft leaves it in
    // the holder to be destroyed.
    std::vector<gcCurve_w*> lofted(c.begin(), c.end());
    if (!closed) {
        options.addOwned(edsps::LOFT_OPT_START_TANGENTS, startList);
        options.addOwned(edsps::LOFT_OPT_END_TANGENTS, endList);
    } else {
        options.add(edsps::LOFT_OPT_PERIODIC);
        lofted.pop_back();  // the last copy repeats the first
    }
    if (parameterList != 0) options.add(edsps::LOFT_OPT_PARAMETERS, parameterList);
    return options.loft(lofted);
}

gcBody_w* gc_makeLoftSheetThroughEdges(int count, gcEdge_w** edges, int* senses, gcCurve_w* guide1,
                                       gcCurve_w* guide2, mgPoint_c* points, int bodyType, int parameterList,
                                       int closed, int withGuide, int approximate, mgVector_c* endTangents,
                                       suObList* startFaces, suObList* endFaces) {
    if (count < 1 || !edges || !points) return nullptr;
    const bool conditions =
        hasVector(endTangents, 0) || hasVector(endTangents, 1) || hasFaces(startFaces) || hasFaces(endFaces);
    gcSurface_w* surface = nullptr;
    // The two-section maker is given neither end conditions nor the closed flag, so columns with
    // these, or with more sections, go straight to the general loft.
    if (count == 2 && !closed && !conditions) {
        gcSurface_w* made = nullptr;
        gcBody_w* body = nullptr;
        const int kind = gc_makeTwoSectionSideSurface(edges[0], edges[1], points, guide1, guide2, senses, bodyType,
                                                      &made, &body);
        if (kind <= 0) {
            surface = made;
        } else if (kind == gcSurface_w::splineSurfType()) {
            if (body) {
                const int faces = body->getNumberFaces();
                // A body of several faces cannot be reduced to one surface, so it is returned as
                // it is and the guide fit below is passed over.
                if (faces > 1) return body;
                gcFace_w* face = faces == 1 ? body->getFirstFace() : nullptr;
                gcSurface_w* own = face ? face->getSurface() : nullptr;
                // The surface belongs to the face, so it is copied before the body is destroyed.
                surface = own ? own->copy() : nullptr;
                body->destroy(0);
                if (!surface) return nullptr;
            } else if (made) {
                surface = made->copy();
                made->destroy();
            }
        } else {
            return body;
        }
    }
    if (!surface) {
        surface = gc_makeLoftSurfaceThroughEdges(count, edges, senses, points, parameterList, closed, withGuide,
                                                 approximate, endTangents, startFaces, endFaces);
        if (!surface) return nullptr;
    }
    if (guide1 || guide2) {
        // An end is marked only when it has both an edge and a tangent condition; a point section
        // is left unmarked.
        int keep[2] = {edges[0] && (hasVector(endTangents, 0) || hasFaces(startFaces)),
                       edges[count - 1] && (hasVector(endTangents, 1) || hasFaces(endFaces))};
        gcSurface_w* fitted = static_cast<gcBsurface_w*>(surface)->fitToBoundaryCurves(asBcurve(guide1),
                                                                                       asBcurve(guide2), 1, keep);
        // The fit may give the same surface, a new one or null; dropping the old one before the
        // null test covers the failure as well.
        if (fitted != surface) surface->destroy();
        if (!fitted) return nullptr;
        surface = fitted;
    }
    gcBody_w* sheet = surface->makeSheet(1, 0, 1);
    // The surface is destroyed only after both tries have failed, since the second try still needs
    // it.
    if (!sheet) sheet = surface->makeSheet(1, 1, 1);
    if (!sheet) surface->destroy();
    return sheet;
}

gcSurface_w* gc_makeLoftSurfaceThroughEdges(int count, gcEdge_w** edges, int* senses, mgPoint_c* points,
                                            int parameterList, int closed, int withGuide, int approximate,
                                            mgVector_c* endTangents, suObList* startFaces, suObList* endFaces) {
    if (count < 1 || !edges || !points) return nullptr;
    const bool allArcs = isAllArcs(count, edges);
    const bool faces = hasFaces(startFaces) || hasFaces(endFaces);
    SectionCurves sections;
    for (int i = 0; i < count; ++i) {
        // Point sections are skipped, so c can be shorter than count: edges null, A, B give s = 2
        // with A at index 0. Below, c is indexed by its own length s, but points by count.
        if (!edges[i]) continue;
        gcCurve_w* c = edges[i]->makeCurveCopy(senses ? senses[i] : 1, !allArcs, kCopyTol);
        if (!c) return nullptr;
        sections.curves.push_back(c);
        const size_t k = sections.curves.size() - 1;
        if ((approximate || faces) && !sections.rebuild(k, c->makeBsplineCurve(kApproxFactor, 0, 0, 0, approximate, 0)))
            return nullptr;
        // The curve is read again from the holder, because the rebuild above may have destroyed
        // the one in c.
        if (!sections.rebuild(k, asBcurve(sections.curves[k])->normalizeRationalWeights())) return nullptr;
    }
    std::vector<gcCurve_w*>& c = sections.curves;
    const int s = int(c.size());
    if (s < 1) return nullptr;
    const bool apex0 = !edges[0], apex1 = !edges[count - 1];
    gcBcurve_w* first = asBcurve(c.front());
    gcBcurve_w* last = asBcurve(c.back());

    gcLoftOptions_c options;
    if (withGuide) options.add(edsps::LOFT_OPT_CUBIC);
    if (closed) options.add(edsps::LOFT_OPT_PERIODIC);
    if (parameterList != 0) options.add(edsps::LOFT_OPT_PARAMETERS, parameterList);
    int startList = 0, endList = 0;
    if (closed || !faces) {
        options.add(edsps::LOFT_OPT_MATCH_SECTIONS);
    } else {
        // The compatible forms replace the curves (the old ones destroyed by the match).
        std::vector<gcCurve_w*> matched(c.begin(), c.end());
        // The face tangents are built from the section curves, so the sections are matched here
        // beforehand instead of by the loft option.
        if (!gc_makeBcurvesCompatible(s, matched.data(), 0)) return nullptr;
        c = matched;
        // first and last still point at curves that the match has replaced, so they are read
        // again.
        first = asBcurve(c.front());
        last = asBcurve(c.back());
        if ((hasFaces(startFaces) && conditionableEnd(edges[0])) ||
            (hasFaces(endFaces) && conditionableEnd(edges[count - 1])))
            gc_refineSectionsForFaces(c);
        // With a single curve the other section is a point: for edges A and null the start list is
        // made with points[1], for null and A the end list with points[0].
        if (hasFaces(startFaces) && edges[0])
            startList = s == 1 ? first->makeTangentListToPoint(startFaces, &points[1], 1)
                               : first->makeTangentListFromFaces(startFaces, c[1], 1, kFacesScale);
        if (hasFaces(endFaces) && edges[count - 1])
            endList = s == 1 ? first->makeTangentListToPoint(endFaces, &points[0], 0)
                             : last->makeTangentListFromFaces(endFaces, c[size_t(s - 2)], 0, kFacesScale);
    }
    // Vectors come after faces, so that replaceList can free a face list when a vector list is
    // made, and keep it when the vector gives none.
    if (apex0) {
        options.addOwned(edsps::LOFT_OPT_START_APEX, first->makeCollapsedCtrlPtList(&points[0]));
        if (!closed && hasVector(endTangents, 0))
            replaceList(startList, first->makeTangentListAlongVector(&points[0], &endTangents[0], 1, 0));
    } else if (!closed && hasVector(endTangents, 0)) {
        replaceList(startList, s == 1 ? first->makeTangentListAlongVector(&points[1], &endTangents[0], 0, 1)
                                      : first->makeTangentListToCurve(c[1], &endTangents[0], 1));
    }
    if (!apex1) {
        if (!closed && hasVector(endTangents, 1))
            replaceList(endList, s == 1 ? first->makeTangentListAlongVector(&points[0], &endTangents[1], 0, 0)
                                        : last->makeTangentListToCurve(c[size_t(s - 2)], &endTangents[1], 0));
    } else {
        options.addOwned(edsps::LOFT_OPT_END_APEX, last->makeCollapsedCtrlPtList(&points[count - 1]));
        if (hasVector(endTangents, 1))
            replaceList(endList, last->makeTangentListAlongVector(&points[count - 1], &endTangents[1], 1, 1));
    }
    if (!closed) {
        options.addOwned(edsps::LOFT_OPT_START_TANGENTS, startList);
        options.addOwned(edsps::LOFT_OPT_END_TANGENTS, endList);
    } else {
        // A closed loft takes no tangents, so a list already made, such as the one at an end apex,
        // has no owner and is freed here.
        deleteTag(startList);
        deleteTag(endList);
    }
    gcSurface_w* surface = options.loft(c);
    // An approximated surface is returned before the weight repair; otherwise a failed repair
    // costs the surface and gives null.
    if (!surface || approximate) return surface;
    if (static_cast<gcBsurface_w*>(surface)->fixSmallWeights()) return surface;
    surface->destroy();
    return nullptr;
}

gcSurface_w* gc_makeGuidedLoftSurfaceThroughEdges(int count, gcEdge_w** edges, int* senses, gcCurve_w* guide1,
                                                  gcCurve_w* guide2, int parameterList, int closed, int,
                                                  int approximate) {
    if (count < 1 || !edges) return nullptr;
    const bool allArcs = isAllArcs(count, edges);
    SectionCurves sections;
    for (int i = 0; i < count; ++i) {
        gcCurve_w* c = edges[i] ? edges[i]->makeCurveCopy(senses ? senses[i] : 1, !allArcs, kCopyTol) : nullptr;
        // Null is stored for a point section, so that curve i stays section i and agrees with
        // count and pointSections in the call below.
        sections.curves.push_back(c);
        if (c && approximate && !sections.rebuild(size_t(i), c->makeBsplineCurve(kApproxFactor, 0, 0, 0, approximate, 0)))
            return nullptr;
    }
    int pointSections[2] = {!edges[0], !edges[count - 1]};
    // Two empty lists tell the core loft that no faces constrain the ends.
    suObList noFaces[2];
    gcSurface_w* surface = gc_makeLoftSurface(count, sections.curves.data(), guide1, guide2, parameterList, closed,
                                              pointSections, nullptr, &noFaces[0], &noFaces[1]);
    if (!surface || approximate) return surface;
    if (static_cast<gcBsurface_w*>(surface)->fixSmallWeights()) return surface;
    surface->destroy();
    return nullptr;
}
