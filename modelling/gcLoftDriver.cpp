// The loft driver: section preparation, the choice of builder and the capping of the result.
#include "modelling/gcLoftDriver.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcWire.h"
#include "geometry/gcCurve.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcGuideCheck.h"
#include "modelling/gcGuidedLoft.h"
#include "modelling/gcLoftKnit.h"
#include "modelling/gcLoftSideSheets.h"
#include "modelling/gcSectionCounts.h"
#include "modelling/gcSectionGuides.h"
#include "modelling/gcSectionOrder.h"
#include "modelling/gcSectionSplit.h"
#include "modelling/gcSectionVertices.h"
#include "modelling/gcSingleEdgeLoft.h"
#include "modelling/gcWireXWire.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

#include <climits>
#include <utility>
#include <vector>

namespace {
// The value serves two tests: the length above which an end tangent counts, and the distance
// within which crossesFace takes an edge's two end points as one, so changing it moves both.
constexpr double kTangentPresent = 1e-6;
// Steps along a section's normal no longer than this count as lying in its plane, so rounding
// noise between points in one plane is not read as a fold.
constexpr double kFolded = 1e-8;
// The mean is an integer division, so the fraction is dropped: two sections with 51 edges together
// give 25 and pass, 52 give 26 and are refused. The limit applies only when the counts differ.
constexpr int kMaxMeanEdges = 25;
constexpr double kFirstGuideTolerance = 0.005;
constexpr double kLastGuideTolerance = 0.05;

void setStatus(utStatus_c* status, const utStatus_c& value) {
    if (status != nullptr) *status = value;
}

void fail(utStatus_c* status, int id) { setStatus(status, utStatus_c(id, utSeverityWarning)); }

// The driver's per-section arrays and refitted guides; freed on every way out.
struct BlendWork {
    // Every slot starts null and every count zero, so the destructor can run after a return at
    // which only some of the arrays have been filled.
    explicit BlendWork(int n, int g)
        : counts(size_t(n), 0), edges(size_t(n), nullptr), senses(size_t(n), nullptr),
          positions(size_t(n), nullptr), guides(size_t(g), nullptr) {}
    // Only the arrays of edge pointers are freed, not the edges in them. The guide curves, in
    // contrast, are destroyed as objects.
    ~BlendWork() {
        for (size_t s = 0; s < edges.size(); ++s) {
            delete[] edges[s];
            delete[] senses[s];
            delete[] positions[s];
        }
        for (gcCurve_w* c : guides)
            if (c != nullptr) c->destroy();
    }
    // A copy would hold the same raw arrays and curves, and the two destructors would free them
    // twice.
    BlendWork(const BlendWork&) = delete;
    BlendWork& operator=(const BlendWork&) = delete;

    // counts[s] is the number of entries in use in edges[s] and senses[s]. The arrays themselves
    // can be longer, because they are padded before any edge is split.
    std::vector<int> counts;
    std::vector<gcEdge_w**> edges;
    // senses[s][k] belongs to edges[s][k], so whatever moves, adds or removes an edge must do the
    // same to its sense.
    std::vector<int*> senses;
    // Filled on the guided path only, once the guides are in order, and left null for a section
    // without edges.
    std::vector<int*> positions;
    std::vector<gcCurve_w*> guides;
};

// The sections' first-face normals as the caller gave them, so that a failure can turn back
// what orientation and ordering turned over.
struct SectionSenses {
    // The caller's array is kept by pointer, not copied, so it must outlive this object. The
    // normals have to be read before the first call that can negate a section.
    SectionSenses(int n, gcBody_w** sections) : sections(sections), normals(size_t(n)) {
        for (int s = 0; s < n; ++s) normals[size_t(s)] = normalOf(sections[s]);
    }
    // A negative product of the present and the stored normal means that the section was turned
    // over, and a second negate puts it back. A repeated call changes nothing more. Only the
    // direction is restored: edges split and vertices moved in the meantime stay as they are.
    void restore() const {
        for (size_t s = 0; s < normals.size(); ++s)
            if (sections[s] != nullptr && (normalOf(sections[s]) % normals[s]) < 0.0) sections[s]->negate();
    }
    static mgVector_c normalOf(gcBody_w* section) {
        gcFace_w* face = section != nullptr ? section->getFirstFace() : nullptr;
        return face != nullptr ? face->normal() : mgVector_c();
    }
    gcBody_w** sections;
    std::vector<mgVector_c> normals;
};

// The end tangent at one end turned to the side of its section's face normal; a vector of
// 1e-6 or less, or an end without a real section, is left alone.
void orientEndTangent(mgVector_c& tangent, gcBody_w* section) {
    if (tangent.len() <= kTangentPresent || section == nullptr) return;
    // A tangent lying in the section's plane gives a product of zero and keeps its direction. The
    // vector is the caller's own, so the turn is visible to the caller after the loft.
    if ((SectionSenses::normalOf(section) % tangent) < 0.0) tangent = -tangent;
}

// The array handed out by getEdges is copied and released here, so callers have nothing to free.
std::vector<gcEdge_w*> edgesOfSection(gcBody_w* section) {
    int n = 0;
    gcEdge_w** all = nullptr;
    section->getEdges(&n, &all);
    // A null array is read as empty whatever the count says, which keeps the pointer range valid.
    std::vector<gcEdge_w*> edges(all, all + (all != nullptr ? n : 0));
    gc_MemoryFree(all);
    return edges;
}

// True when an edge of a crosses the inside of b's face (meeting its boundary is touching).
bool crossesFace(gcBody_w* a, gcBody_w* b) {
    gcFace_w* face = b->getFirstFace();
    if (face == nullptr) return false;
    for (gcEdge_w* edge : edgesOfSection(a)) {
        gcCurve_w* curve = edge->getCurve();
        if (curve == nullptr) continue;
        mgPoint_c ends[2];
        edge->getEndPts(&ends[0], &ends[1]);
        const bool closed = ends[0].isSame(ends[1], kTangentPresent);
        // The two points bound the stretch of curve to be searched, so they are put in the curve's
        // own direction when the edge walks against it. A closed edge has no such stretch: it
        // passes null bounds and the whole curve is searched.
        if (!closed && !gc_walksWithCurve(edge, 1)) std::swap(ends[0], ends[1]);
        gcEntityList_c hits;
        const int n = curve->curveXface(face, closed ? nullptr : &ends[0], closed ? nullptr : &ends[1], nullptr,
                                        nullptr, nullptr, nullptr, &hits);
        // A hit counts only when the entity reported is the face itself. Hits reported on another
        // entity are contact with the boundary and are passed over.
        for (int i = 0; i < n && i < hits.count(); ++i)
            if (hits.getAt(i) == static_cast<gcTopEnt_w*>(face)) return true;
    }
    return false;
}

// A loft through these sections folds or cuts through itself: two neighbouring real sections
// cross each other, or an inner section is entered and left on the same side.
bool sectionsFoldOrCross(int n, gcBody_w** sections, const mgPoint_c* points) {
    // The index of the last real section, so that neighbours are compared across a null entry.
    int previous = -1;
    for (int s = 0; s < n; ++s) {
        if (sections[s] == nullptr) continue;
        if (previous >= 0 && (crossesFace(sections[previous], sections[s]) ||
                              crossesFace(sections[s], sections[previous])))
            return true;
        previous = s;
        // An end section has a neighbour on one side only, and the fold test below needs the
        // points on both sides.
        if (s == 0 || s == n - 1) continue;
        const mgVector_c normal = SectionSenses::normalOf(sections[s]);
        // The steps into and out of the section are measured along its normal. With the normal
        // along z and points at z = 0, 5 and 2, in is 5 and out is -3: the signs differ and the
        // loft folds back. Points at 0, 5 and 9 give 5 and 4 and pass. Turning the normal over
        // changes both signs, so the result does not depend on its side.
        const double in = normal % (points[s] - points[s - 1]), out = normal % (points[s + 1] - points[s]);
        if ((in < -kFolded && out > kFolded) || (in > kFolded && out < -kFolded)) return true;
    }
    return false;
}

gcWire_w* guideWireOf(gcWireXWire_w* record) {
    gcWire_w* guide = nullptr;
    if (record != nullptr) record->getWires(&guide, nullptr);
    return guide;
}

// Only a record with a section wire is asked for its crossing point; for the others the refit uses
// a fallback point.
bool hasSectionWire(gcWireXWire_w* record) {
    gcWire_w* section = nullptr;
    if (record != nullptr) record->getWires(nullptr, &section);
    return section != nullptr;
}

// The refit of the guides through their start, end, middle and crossing points.
utStatus_c refitBlendGuides(int n, int g, gcWireXWire_w*** records, mgPoint_c* points, int closed,
                            double tolerance, gcCurve_w** refitted) {
    // With a single guide there are no edge counts to compare, and both values go to the refit as
    // 0.
    int maxEdges = 0, flag = 0;
    if (g > 1) flag = gc_checkGuideEdgeCounts(g, 0, records, &maxEdges);
    const size_t guides = static_cast<size_t>(g);
    std::vector<gcWire_w*> wires(guides, nullptr);
    std::vector<mgPoint_c> starts(guides), ends(guides), middles(guides);
    std::vector<std::vector<mgPoint_c>> crossings(guides, std::vector<mgPoint_c>(static_cast<size_t>(n)));
    std::vector<mgPoint_c*> rows(guides, nullptr);
    // The fallback depends on the use: the section point for a guide's start and end, the guide's
    // own start for its middle and its crossings.
    auto meeting = [&](int i, int s, const mgPoint_c& otherwise) {
        gcWireXWire_w* r = records[i][s];
        return hasSectionWire(r) ? r->getXPoint() : otherwise;
    };
    for (int i = 0; i < g; ++i) {
        wires[size_t(i)] = guideWireOf(records[i][0]);
        starts[size_t(i)] = meeting(i, 0, points[0]);
        ends[size_t(i)] = meeting(i, n - 1, points[n - 1]);
        // Two sections have no inner one to give a middle point, so the midpoint is used: a start
        // at z = 0 and an end at z = 10 give z = 5. With more sections the crossing with section 1
        // is taken, whichever section lies halfway.
        if (n == 2)
            middles[size_t(i)] = starts[size_t(i)] + (ends[size_t(i)] - starts[size_t(i)]) * 0.5;
        else if (n > 2)
            middles[size_t(i)] = meeting(i, 1, starts[size_t(i)]);
        for (int s = 0; s < n; ++s) crossings[size_t(i)][size_t(s)] = meeting(i, s, starts[size_t(i)]);
        // The rows point into the crossing vectors, so those must not be resized before the refit
        // has run.
        rows[size_t(i)] = crossings[size_t(i)].data();
    }
    // A closed loft passes neither end nor middle points; the refit then has the starts and the
    // crossings to go by.
    const bool withMiddles = !closed && n > 1;
    utStatus_c status;
    gcCurve_w** curves = nullptr;
    gc_refitGuideCurves(&status, n, g, wires.data(), starts.data(), closed ? nullptr : ends.data(),
                        withMiddles ? middles.data() : nullptr, flag, tolerance, maxEdges, 0, 0, rows.data(),
                        &curves);
    // No curves with a good status would look like success to the caller, so that case gets a
    // status of its own.
    if (curves == nullptr) return status.isOk() ? utStatus_c(gcMsgGuideNotFitted, utSeverityWarning) : status;
    // The curves pass to the caller's slots, where BlendWork destroys them later, and only the
    // array that carried them is deleted. They are handed over even when the status is bad, so
    // they are still released.
    for (int i = 0; i < g; ++i) refitted[i] = curves[i];
    delete[] curves;
    return status;
}

// max sizes the padding and gives the first value of the column count m, total feeds the mean edge
// count, and reference is the index of the section the builders take as their model. The values
// describe the lists at one moment and must be taken again after a split.
struct EdgeSummary {
    int max = 0, total = 0, reference = 0, equal = 0;
};

EdgeSummary summarise(int n, BlendWork& work) {
    EdgeSummary e;
    e.equal = gc_getSectionEdgeCountSummary(n, work.counts.data(), work.edges.data(), &e.max, &e.total,
                                            &e.reference);
    return e;
}

// The loft as made, or null (the body deleted, 11948) when it fails the kernel's check, as a
// twisted correspondence between the sections makes it.
gcBody_w* checkedResult(gcBody_w* body, gcFace_w** endFaceSlots, utStatus_c* status) {
    // A check result of 0 means that the kernel found no fault.
    if (body->check() == 0) return body;
    body->destroy();
    // The slots may already hold cap faces of the body just destroyed, so they are cleared before
    // the caller can read them.
    if (endFaceSlots != nullptr) endFaceSlots[0] = endFaceSlots[1] = nullptr;
    fail(status, gcMsgLoftNoCorrespondence);
    return nullptr;
}

// One guided try at each working tolerance up to the last, until a body results.
gcBody_w* blendAlongGuidesWithRetries(int n, int m, BlendWork& work, gcEdge_w** startEdges, int g, int* positions,
                                      int r, mgPoint_c* points, int closed, int* join, int approximate,
                                      gcBodyType bodyType, mgVector_c* endTangents, suObList& startFaces,
                                      suObList& endFaces, int identityOption, utStatus_c* status) {
    gcBody_w* body = nullptr;
    // The tolerance doubles from 0.005 through 0.01 and 0.02 to 0.04. The next value, 0.08, lies
    // beyond the limit, so there are at most four tries. After the last failure the status of that
    // try is what the caller sees.
    for (double tol = kFirstGuideTolerance; body == nullptr && tol <= kLastGuideTolerance; tol *= 2.0) {
        // Without the reset, the status of a failed try could still stand beside the body made by
        // a later one.
        if (status != nullptr) status->resetToOk();
        body = gc_makeBlendAlongGuides(n, m, work.edges.data(), startEdges, g, work.guides.data(), positions, r,
                                    work.senses.data(), points, closed, join, approximate, bodyType, tol,
                                    endTangents, &startFaces, &endFaces, identityOption, status);
    }
    return body;
}
}  // namespace

void gc_removeStartEdges(int count, gcEdge_w** startEdges, int* counts, gcEdge_w*** edges, int** senses) {
    if (startEdges == nullptr || counts == nullptr || edges == nullptr || senses == nullptr) return;
    for (int s = 0; s < count; ++s) {
        gcEdge_w* start = startEdges[s];
        gcEdge_w** list = edges[s];
        if (start == nullptr || list == nullptr || senses[s] == nullptr) continue;
        const int n = counts[s];
        for (int k = 0; k < n; ++k) {
            if (list[k] != start) continue;
            // The lists [A, S, B] with start edge S become [A, B, null] and the count falls from 3
            // to 2. The array keeps its length, and the search stops at the first match.
            for (int j = k; j + 1 < n; ++j) {
                list[j] = list[j + 1];
                senses[s][j] = senses[s][j + 1];
            }
            list[n - 1] = nullptr;
            senses[s][n - 1] = 1;
            counts[s] = n - 1;
            break;
        }
    }
}

void gc_spreadDegenerateGuidePositions(int count, int guideCount, int* counts, int** positions) {
    if (guideCount < 2 || counts == nullptr || positions == nullptr) return;
    // A section without positions counts as not distinct, so it cannot be chosen as a model.
    auto distinct = [&](int s) {
        if (positions[s] == nullptr) return false;
        for (int i = 1; i < guideCount; ++i)
            if (positions[s][i] != positions[s][0]) return true;
        return false;
    };
    int last = -1;
    for (int s = 0; s < count; ++s) {
        if (positions[s] == nullptr) continue;
        if (distinct(s)) {
            // Only sections found distinct become the model. One that has just been spread does
            // not, so a spread is not derived from another spread.
            last = s;
            continue;
        }
        int model = last;
        for (int t = s + 1; model < 0 && t < count; ++t)
            if (distinct(t)) model = t;
        // When no section tells the guides apart there is nothing to copy from, and the positions
        // stay equal.
        if (model < 0) continue;
        const int* p = positions[model];
        int widest = 0;
        // For the last guide this reads the extra entry p[guideCount], the model's edge count, so
        // the gap back to the start of the loop is compared too. The strict comparison keeps the
        // first of equal gaps.
        for (int i = 1; i < guideCount; ++i)
            if (p[i + 1] - p[i] > p[widest + 1] - p[widest]) widest = i;
        // Model positions {0, 1, 4} with 6 edges have gaps 1, 3 and 2, so widest is 1. A section
        // of one edge with {0, 0, 0} then becomes {0, 0, 1}. When the widest gap is the last one,
        // nothing is changed.
        for (int i = widest + 1; i < guideCount; ++i) positions[s][i] = counts[s];
    }
}

void gc_splitEdgeIdRuns(int m, gcEdge_w** edges) {
    if (m <= 0 || edges == nullptr) return;
    // The ids are read before any is changed, so that runs are found by the original ids and not
    // by those assigned during the walk.
    std::vector<unsigned long> ids(size_t(m), 0);
    std::vector<int> live;
    for (int k = 0; k < m; ++k)
        if (edges[k] != nullptr) {
            ids[size_t(k)] = edges[k]->getId();
            live.push_back(k);
        }
    if (live.empty()) return;
    // Start the walk where a run begins, so that no run is cut by the section's start.
    const size_t n = live.size();
    // For ids 7, 7, 3, 7 the first entry that differs from the one before it, cyclically, is the
    // 3, so the walk starts there. The last 7 then leads a run that goes on over the start: it
    // keeps 7, and the next two get 7001 and 7002. If all ids agree, the walk starts at the first
    // entry.
    size_t first = 0;
    for (size_t j = 0; j < n; ++j)
        if (ids[size_t(live[j])] != ids[size_t(live[(j + n - 1) % n])]) {
            first = j;
            break;
        }
    unsigned long runId = 0;
    unsigned long k = 0;
    for (size_t step = 0; step < n; ++step) {
        const int at = live[(first + step) % n];
        const unsigned long id = ids[size_t(at)];
        if (step == 0 || id != runId) {
            runId = id;
            k = 0;
            continue;
        }
        ++k;
        // Dividing the limit avoids overflow in the test itself. For k = 1 the largest id accepted
        // is 2147483, which gives 2147483001; 2147484 would pass INT_MAX and is kept. An edge
        // skipped here still uses up its k.
        if (id == 0 || id > (unsigned long)(INT_MAX - k) / 1000UL) continue;
        gcEdge_w* edge = edges[at];
        // An edge can carry several ids, so they are removed until getId gives 0. The test inside
        // ends the loop if a removal has no effect, which would otherwise repeat for ever.
        for (unsigned long old = edge->getId(); old != 0; old = edge->getId()) {
            edge->removeId(old);
            if (edge->getId() == old) break;
        }
        edge->assignCompId(id, k);
    }
}

// The preparation steps build on each other: orientation before the edge lists, padding before
// splitting, and splitting before the counts that choose the builder. Once the normals are stored,
// each failure goes through given.restore(), directly or by a lambda, and the working arrays are
// freed by the destructor of work. A new early return must keep to this.
gcBody_w* gc_makeBlendBody(int n, gcBody_w** sections, int g, gcWireXWire_w*** records, mgPoint_c* points,
                           gcEdge_w** startEdges, int closed, int join, int approximate, gcBodyType bodyType,
                           gcSheetEndCappingType& cappingType, double guideTolerance,
                           mgVector_c* const endTangents, suObList& startFaces, suObList& endFaces,
                           int identityOption, gcFace_w** const endFaceSlots, utStatus_c* status, int* seamFlags) {
    if (n < 2 || sections == nullptr || points == nullptr || (g > 0 && records == nullptr)) {
        fail(status, gcMsgSectionDegenerate);
        return nullptr;
    }
    // This has to come before BlendWork is sized, since a negative count converted to size_t would
    // ask for an enormous array.
    if (g < 0) g = 0;
    // Taken before orientSections, the first step that can turn a section over. The argument test
    // above can use plain fail because nothing has been touched there.
    const SectionSenses given(n, sections);
    // The return type is written out because a bare nullptr would give the lambda the type
    // nullptr_t, which cannot be returned as a body pointer through refuseWith.
    auto refuse = [&](const utStatus_c& why) -> gcBody_w* {
        given.restore();
        setStatus(status, why);
        return nullptr;
    };
    auto refuseWith = [&](int id) { return refuse(utStatus_c(id, utSeverityWarning)); };
    auto checked = [&](gcBody_w* body) {
        gcBody_w* result = checkedResult(body, endFaceSlots, status);
        if (result == nullptr) given.restore();
        return result;
    };

    // 1. Orientation along the loft.
    utStatus_c step = gcWire_w::orientSections(n, sections, points, 1);
    if (!step.isOk()) return refuse(step);
    if (sectionsFoldOrCross(n, sections, points)) return refuseWith(gcMsgSectionDegenerate);

    // 2. End tangents to the side of their sections' normals.
    if (endTangents != nullptr) {
        // A point end has no normal, so the neighbouring section gives the side. With two point
        // ends and nothing between, that one is null too, and the tangent is left as given.
        orientEndTangent(endTangents[0], sections[0] != nullptr ? sections[0] : sections[1]);
        orientEndTangent(endTangents[1], sections[n - 1] != nullptr ? sections[n - 1] : sections[n - 2]);
    }

    // 3. Edge lists from the section points.
    BlendWork work(n, g);
    gc_getSectionEdgeLists(&step, n, sections, points, startEdges, work.counts.data(), work.edges.data(),
                           work.senses.data());
    if (!step.isOk()) return refuse(step);

    // 4, 5. Counts, and room for one vertex per guide.
    EdgeSummary e = summarise(n, work);
    if (e.max == 0) return refuseWith(gcMsgLoftNoCorrespondence);
    // A guide that crosses inside an edge adds one entry to a list, so a largest count of 4 with 2
    // guides asks for 6 entries. The splitting below works in these arrays.
    gc_padSectionEdgeLists(n, e.max + g, work.counts.data(), work.edges.data(), work.senses.data());

    // 6. Guides refitted through their crossings.
    if (g > 0) {
        step = refitBlendGuides(n, g, records, points, closed, guideTolerance, work.guides.data());
        if (!step.isOk()) return refuse(step);
    }

    // 7. Unequal counts can be matched only when the sections are not too rich.
    if (!e.equal && e.total / n > kMaxMeanEdges) return refuseWith(gcMsgLoftTooManyEdges);

    // 8. A single closed edge starts at its section point.
    if (g > 0 || e.equal)
        for (int s = 0; s < n; ++s)
            if (work.counts[size_t(s)] == 1 && !work.edges[size_t(s)][0]->moveVertex(points[s]))
                return refuseWith(gcMsgLoftNoCorrespondence);

    // 9. Vertices where guides cross between them.
    if (g > 0) {
        if (!gc_splitSectionEdgesAtGuides(n, 0, g, records, work.counts.data(), work.senses.data(), work.edges.data(),
                                       points))
            return refuseWith(gcMsgLoftNoCorrespondence);
        // The splits change the counts, so the largest count, the equality and the reference
        // section found earlier no longer hold.
        e = summarise(n, work);
    }

    // 10.
    if (endFaceSlots != nullptr) endFaceSlots[0] = endFaceSlots[1] = nullptr;

    gcBody_w* body = nullptr;
    // The builders take the join flag by address, so they get a local copy.
    int joinFlag = join;
    // A point at either end sends even single-edge sections to the general builders below.
    if (e.max == 1 && sections[0] != nullptr && sections[n - 1] != nullptr) {
        // 11. Sections of one closed edge each: the single-edge loft, capped by its builder.
        if (g > 1) return refuseWith(gcMsgLoftNoCorrespondence);
        if (g == 1) {
            gcCurve_w** guides = work.guides.data();
            step = gc_fitGuidesToSections(n, work.counts.data(), g, points, work.edges.data(), records, &guides);
            if (!step.isOk()) return refuseWith(gcMsgLoftNoCorrespondence);
        }
        body = gc_makeBlendFromSingleEdgeLoops(n, sections, work.edges.data(), g, work.guides.data(), work.senses.data(),
                                            points, closed, approximate, bodyType, endTangents, &startFaces,
                                            &endFaces, endFaceSlots, status);
        // This body gets its caps from its own builder and returns without the capping step below,
        // so the face lists are emptied whether or not the build succeeded.
        startFaces.RemoveAll();
        endFaces.RemoveAll();
        if (body == nullptr) {
            given.restore();
            // A status set by the builder is kept; the general one is used only where a null body
            // would otherwise come with a good status.
            if (status != nullptr && status->isOk()) fail(status, gcMsgLoftNoCorrespondence);
            return nullptr;
        }
        return checked(body);
    }

    int m = e.max;
    if (g == 0) {
        // 12. Without guides: matched counts, then side sheets column by column.
        if (startEdges != nullptr) {
            gc_removeStartEdges(n, startEdges, work.counts.data(), work.edges.data(), work.senses.data());
            // The column count follows the removal of the start edges: a largest count of 5 leaves
            // 4 columns for the builder.
            --m;
        }
        if (!e.equal &&
            !gc_equaliseSectionEdgeCounts(n, work.counts.data(), points, work.edges.data(), work.senses.data()))
            return refuseWith(gcMsgLoftNoCorrespondence);
        body = gc_makeBlendFromSectionEdges(n, m, work.edges.data(), e.reference, work.senses.data(), points, closed,
                                         &joinFlag, approximate, bodyType, endTangents, &startFaces, &endFaces,
                                         identityOption, status, seamFlags);
    } else {
        // 13. With guides: guides fitted, ordered and placed on every section's vertices.
        gcCurve_w** guides = work.guides.data();
        step = gc_fitGuidesToSections(n, work.counts.data(), g, points, work.edges.data(), records, &guides);
        if (!step.isOk()) return refuse(step);
        // The sections are asked in turn until one returns zero, which settles the order; a
        // nonzero return hands the question on to the next. Sections without edges, such as
        // points, are skipped. The order must be settled before the positions are read, because
        // these are stored by guide index.
        for (int s = 0; s < n; ++s) {
            if (work.counts[size_t(s)] == 0) continue;
            utStatus_c ordered;
            const int shared = gc_orderGuidesBySection(s, 0, g, guides, work.counts[size_t(s)], work.edges[size_t(s)],
                                                    work.senses[size_t(s)], &points[s], records, &ordered);
            if (!ordered.isOk()) return refuse(ordered);
            if (!shared) break;
        }
        for (int s = 0; s < n; ++s) {
            if (work.counts[size_t(s)] == 0) continue;
            work.positions[size_t(s)] = gc_getGuidePositions(s, &points[s], g, nullptr, work.counts[size_t(s)],
                                                          work.edges[size_t(s)], work.senses[size_t(s)], records);
            if (work.positions[size_t(s)] == nullptr) return refuseWith(gcMsgLoftGuidePositions);
        }
        // The spread comes before equalising, which takes the stretches between neighbouring guide
        // positions as the segments to match.
        gc_spreadDegenerateGuidePositions(n, g, work.counts.data(), work.positions.data());
        if (!gc_equaliseSectionEdgesBySegments(n, g, work.counts.data(), work.edges.data(), work.senses.data(),
                                               work.positions.data(), points, &m))
            return refuseWith(gcMsgLoftNoCorrespondence);
        // Section 0 has no edges when the loft starts at a point, and the builder's guide
        // positions are then read from section 1. They are asked for again because equalising can
        // add vertices and so shift the indices found earlier.
        const int f = work.counts[0] > 0 ? 0 : 1;
        int* positions = gc_getGuidePositions(f, &points[f], g, nullptr, m, work.edges[size_t(f)], work.senses[size_t(f)],
                                           records);
        if (positions == nullptr) return refuseWith(gcMsgLoftGuidePositions);
        // The section treated here is the one whose index goes to the builder as the reference, so
        // its ids must be told apart before the build.
        gc_splitEdgeIdRuns(m, work.edges[size_t(e.reference)]);
        body = blendAlongGuidesWithRetries(n, m, work, startEdges, g, positions, e.reference, points, closed,
                                           &joinFlag, approximate, bodyType, endTangents, startFaces, endFaces,
                                           identityOption, status);
        // This array is not held by work, so it is deleted here whether or not a body was made.
        delete[] positions;
    }
    // 14. The working arrays go with `work`.
    if (body == nullptr) {
        given.restore();
        if (status != nullptr && status->isOk()) fail(status, gcMsgLoftNoCorrespondence);
        return nullptr;
    }

    // 15. Caps from copies of the end sections.
    const bool capped = (sections[0] != nullptr || sections[n - 1] != nullptr) && bodyType != gcSheetBody && !closed;
    // Sheets, closed lofts and lofts between two points end here. One real end section is enough
    // to go on, and the other is then passed as null.
    if (!capped) return checked(body);
    // The capping writes an int through a pointer, while the caller holds an enum. The local also
    // keeps the caller's value unchanged until the capped body has passed its check.
    int capping = cappingType;
    // The capping works on copies of the end sections and takes over the loft body, which may be
    // used up or destroyed by it, so only the returned pointer may be used afterwards.
    gcBody_w* result = gc_capBlendBody(sections[0], sections[n - 1], body, &capping, nullptr, endFaceSlots);
    if (result == nullptr) return refuseWith(gcMsgLoftNotClosed);
    result = checked(result);
    if (result != nullptr) cappingType = static_cast<gcSheetEndCappingType>(capping);
    return result;
}
