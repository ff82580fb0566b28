/*
 * Lofts a skin one column of edges at a time and sews the resulting side sheets into one body. One
 * parameter list, measured over all positions, serves each column; columns that shrink to a single
 * shared edge give no sheet. The finishing step then takes over the sheets, optionally merges them
 * across smooth seams, simplifies and sews them. Ownership is the main thing to keep in step: a
 * body returned may be one of the side sheets itself, so it must be compared with them before they
 * are deleted.
 */
#include "modelling/gcLoftSideSheets.h"
#include "modelling/gcLoftSideSheetsInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcSheet.h"
#include "geometry/gcProjection.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "mathgeom/mgPoint.h"
#include "modelling/gcLoftSurfaces.h"
#include "modelling/gcSideSheetJoin.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <vector>

namespace {
constexpr double kSewWidth = 1e-7;    // the sewing's first gap width
constexpr double kSewGrowth = 10.0;   // and its growth from pass to pass

void report(utStatus_c* status, int id) {
    if (status) *status = utStatus_c(id, utSeverityWarning);
}

void deleteTag(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// Slots are set to null but the vector keeps its length, so a second call over it does nothing.
void deleteSheets(std::vector<gcBody_w*>& sheets) {
    for (gcBody_w*& s : sheets)
        if (s) s->destroy(0), s = nullptr;
}

// The coedge's start point and the edge's mid point; a missing edge is its section's point.
void startAndMid(gcEdge_w* edge, int sense, const mgPoint_c& sectionPoint, mgPoint_c* start, mgPoint_c* mid) {
    *start = *mid = sectionPoint;
    if (!edge) return;
    mgPoint_c a, b;
    edge->getEndPts(&a, &b);
    *start = sense ? a : b;
    edge->getMidData(mid, nullptr, nullptr);
}

// Compares three points only, not the curves between them. The mid point is what tells apart two
// arcs that share both end points.
bool sameEdgeShape(gcEdge_w* a, gcEdge_w* b) {
    mgPoint_c a0, a1, b0, b1, am, bm;
    a->getEndPts(&a0, &a1);
    b->getEndPts(&b0, &b1);
    if (!((a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0))) return false;
    a->getMidData(&am, nullptr, nullptr);
    b->getMidData(&bm, nullptr, nullptr);
    return am == bm;
}

}  // namespace

// A point section (null edge) or an empty candidate list leaves out as it was, so that end of the
// loft gets no neighbouring faces.
void gc_facesThroughColumnEnd(gcEdge_w* edge, suObList* candidates, suObList* out) {
    if (edge && candidates && !candidates->IsEmpty()) gc_getFacesThroughEdge(edge, candidates, 1, out);
}

// Example with m = 1 and three sections: if start and mid point both move by 2 and then both by 6,
// the gaps are 4 and 12, the sums 0, 4, 16 and the parameters 0, 0.25, 1. Closed, with a return
// gap of 16, the sums 0, 4, 16, 32 give 0, 0.125, 0.5, 1.
int gc_makeSectionParamList(int n, int m, gcEdge_w*** edges, int** senses, mgPoint_c* points, int closed) {
    if (n < 1 || m < 0 || !points) return 0;
    std::vector<std::vector<mgPoint_c>> starts(static_cast<size_t>(n)), mids(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) {
        starts[size_t(s)].resize(size_t(m));
        mids[size_t(s)].resize(size_t(m));
        for (int j = 0; j < m; ++j) {
            // A null section row, or a null edge in it, falls back to points[s] for both measured
            // points; a missing sense row counts as sense 1.
            gcEdge_w* e = edges && edges[s] ? edges[s][j] : nullptr;
            const int sense = senses && senses[s] ? senses[s][j] : 1;
            startAndMid(e, sense, points[s], &starts[size_t(s)][size_t(j)], &mids[size_t(s)][size_t(j)]);
        }
    }
    auto gap = [&](int a, int b) {
        double sum = 0.0;
        for (int j = 0; j < m; ++j)
            sum += (starts[size_t(b)][size_t(j)] - starts[size_t(a)][size_t(j)]).len() +
                   (mids[size_t(b)][size_t(j)] - mids[size_t(a)][size_t(j)]).len();
        return sum;
    };
    std::vector<double> values{0.0};
    for (int s = 1; s < n; ++s) values.push_back(values.back() + gap(s - 1, s));
    if (closed) values.push_back(values.back() + gap(n - 1, 0));
    // Sections that all coincide give no parameters (the division would make them NaN).
    if (!(values.back() > 0.0)) return 0;
    const double last = values.back();
    for (double& v : values) v /= last;

    int type = edsps::LIST_TYPE_REAL, list = 0, ifail = 0, pos = 0, count = int(values.size());
    gc_kernelCall([&] {
        CRLIST(&type, &list, &ifail);
        if (ifail == 0) PTRLLI(&list, &pos, &count, values.data(), &ifail);
    });
    // The list may exist although filling it failed, so it is deleted here; if it was not made,
    // its tag is still 0 and the delete does nothing.
    if (ifail != 0) {
        deleteTag(list);
        return 0;
    }
    return list;
}

// Example: the column null, A, A, B has one point end, first = 1 and last = 3. The second A is
// dropped, B moves to slot 2 and slot 3 becomes null; two edges and the point end give 3.
int gc_countDistinctColumnEdges(int n, gcEdge_w** column) {
    if (n < 1 || !column) return 0;
    int first = 0, last = n - 1;
    while (first < n && !column[first]) ++first;
    while (last >= 0 && !column[last]) --last;
    // Counted before the column is packed, because packing can null the last slot and make it look
    // like a point end. The n > 1 test keeps a one-entry column from counting twice.
    const int pointEnds = (column[0] == nullptr ? 1 : 0) + (n > 1 && column[n - 1] == nullptr ? 1 : 0);
    if (first > last) return pointEnds;
    int write = first + 1;
    for (int s = first + 1; s <= last; ++s) {
        gcEdge_w* e = column[s];
        // The comparison is with the last edge kept, so only neighbouring repeats go: A, A, A
        // leaves one edge, but A, B, A leaves three.
        if (e && column[write - 1] && sameEdgeShape(e, column[write - 1])) continue;
        column[write++] = e;
    }
    const int left = write - first;
    for (; write <= last; ++write) column[write] = nullptr;
    return left + pointEnds;
}

// With one distinct sheet the result is that very sheet, not a copy, so a caller must not delete
// its inputs before checking for this.
gcBody_w* gc_sewBlendSheets(int option, int k, gcBody_w** sheets) {
    if (k < 1 || !sheets) return nullptr;
    std::vector<gcBody_w*> distinct;
    for (int i = 0; i < k; ++i)
        if (sheets[i] && std::find(distinct.begin(), distinct.end(), sheets[i]) == distinct.end())
            distinct.push_back(sheets[i]);
    if (distinct.empty()) return nullptr;
    if (distinct.size() == 1) return distinct[0];
    gcEntityList_c list;
    for (gcBody_w* s : distinct) list.add(s);
    // The slot count goes into the call through sewn, which afterwards holds the number of bodies
    // sewn. The clean-up loop below is therefore bounded by the array size as well as by the two
    // counts.
    std::vector<gcBody_w*> results(distinct.size() + 1, nullptr);
    int unsewn = 0, sewn = int(results.size());
    utStatus_c st = gcSheet_w::makeSolidBySewing(list, option == edsps::KNIT_SOLID_OPTION, results.data(), unsewn, sewn,
                                                 kSewWidth, kSewGrowth, 0);
    list.destroy();
    // One body, and nothing left over, is the loft; anything else is a failed sewing.
    if (st.isOk() && sewn == 1 && unsewn == 0 && results[0]) return results[0];
    for (int i = 0; i < sewn + unsewn && i < int(results.size()); ++i)
        if (results[size_t(i)]) results[size_t(i)]->destroy(0);
    return nullptr;
}

gcBody_w* gc_makeBlendFromSectionEdges(int n, int m, gcEdge_w*** edges, int r, int** senses, mgPoint_c* points,
                                       int closed, int* join, int approx, gcBodyType bodyType, mgVector_c* endTangents,
                                       suObList* startFaces, suObList* endFaces, int idOption, utStatus_c* status,
                                       int* seamFlags) {
    if (n < 1 || m < 1 || !edges || !points) {
        report(status, gcMsgLoftSideFailed);
        return nullptr;
    }
    // With r out of range, or naming a point section, there is no reference row and the sheets get
    // no edge identities.
    gcEdge_w** reference = r >= 0 && r < n ? edges[r] : nullptr;
    std::vector<gcBody_w*> sheets;
    // One list for all positions gives the side sheets the same parameter at each section. It
    // belongs to this function, and each exit after this point has to delete it.
    const int params = gc_makeSectionParamList(n, m, edges, senses, points, closed);
    if (params == 0) {
        report(status, gcMsgLoftSideFailed);
        return nullptr;
    }
    for (int i = 0; i < m; ++i) {
        std::vector<gcEdge_w*> column(size_t(n), nullptr);
        std::vector<int> sense(size_t(n), 1);
        for (int s = 0; s < n; ++s) {
            column[size_t(s)] = edges[s] ? edges[s][i] : nullptr;
            if (senses && senses[s]) sense[size_t(s)] = senses[s][i];
        }
        // The count thins its column in place; the loft needs the column in step with the
        // senses and section points, so the count works on a copy.
        std::vector<gcEdge_w*> scratch = column;
        const int distinct = gc_countDistinctColumnEdges(n, scratch.data());
        // If this happens at each position, no sheet is made and the finishing step reports the
        // failure.
        if (distinct == 1) continue;  // one edge shared by every section
        if (distinct == 2 && closed) {
            deleteTag(params);
            deleteSheets(sheets);
            report(status, gcMsgLoftClosedTwoSections);
            return nullptr;
        }
        suObList localStart, localEnd;
        gc_facesThroughColumnEnd(column.front(), startFaces, &localStart);
        gc_facesThroughColumnEnd(column.back(), endFaces, &localEnd);
        gcBody_w* sheet = gc_makeLoftSheetThroughEdges(n, column.data(), sense.data(), nullptr, nullptr, points,
                                                       bodyType, params, closed, 0, approx, endTangents, &localStart,
                                                       &localEnd);
        // With two sections, a failed loft is tried once more with the first edge's sense turned
        // (1 becomes 0, 0 becomes 1). Only this column's local copy changes; the caller's senses
        // and the shared parameters stay as they are.
        if (!sheet && n == 2) {
            sense[0] = 1 - sense[0];
            sheet = gc_makeLoftSheetThroughEdges(n, column.data(), sense.data(), nullptr, nullptr, points, bodyType,
                                                 params, closed, 0, approx, endTangents, &localStart, &localEnd);
        }
        if (!sheet) {
            deleteTag(params);
            deleteSheets(sheets);
            report(status, gcMsgLoftSideFailed);
            return nullptr;
        }
        if (reference && reference[i]) reference[i]->propagateEdgeIds(sheet, 0, nullptr, idOption, 1);
        sheets.push_back(sheet);
    }
    deleteTag(params);

    return gc_finishBlendSheets(sheets, n, m, edges, r, closed, join, bodyType, endTangents, startFaces, endFaces,
                                idOption, 0, 0, seamFlags, status);
}

// Takes over the sheets: they are returned, used up or deleted on failure. The edges array and n
// >= 1 are preconditions, since the first and last rows are read without a test.
gcBody_w* gc_finishBlendSheets(std::vector<gcBody_w*>& sheets, int n, int m, gcEdge_w*** edges, int r, int closed,
                               int* join, gcBodyType bodyType, mgVector_c* endTangents, suObList* startFaces,
                               suObList* endFaces, int idOption, int joinIdOption, int guided, int* seamFlags,
                               utStatus_c* status) {
    const bool startPoint = edges[0] == nullptr, endPoint = edges[n - 1] == nullptr;
    gcEdge_w** reference = r >= 0 && r < n ? edges[r] : nullptr;
    if (sheets.empty()) {
        report(status, gcMsgLoftSideFailed);
        return nullptr;
    }
    if (m == 1) return sheets[0];
    // Fewer sheets than positions means that some columns were one shared edge and were left out.
    if (sheets.size() == 1) {
        if (bodyType != gcSolidBody || !startPoint || !endPoint) return sheets[0];
        // A solid between two point ends: the sheet's faces closed into a body.
        gcEntityList_c faces;
        sheets[0]->getFaces(&faces);
        gcBody_w* body = gcBody_w::createBodyFromFaces(&faces, nullptr, 0, 0);
        faces.destroy();
        // The face list refers to this sheet's faces, so the sheet may go only after the body has
        // been made from them.
        deleteSheets(sheets);
        if (!body) {
            report(status, gcMsgLoftSideFailed);
            return nullptr;
        }
        if (reference && reference[0])
            for (gcFace_w* f = body->getFirstFace(); f; f = f->getNextInBody())
                reference[0]->propagateEdgeIds(f, 0, nullptr, idOption);
        return body;
    }

    int k = int(sheets.size());
    // The result has three cases: negative means nothing was merged, so the flag is cleared and
    // the sheets are sewn as they are; 0 is a failure that ends the loft; a positive value is the
    // new number of sheets.
    if (join && *join) {
        gcBody_w** array = sheets.data();
        const int joined = gc_joinSmoothSideSheets(n, m, edges, k, array, r, joinIdOption, guided, endTangents,
                                                   startFaces, endFaces, &array, seamFlags);
        if (joined < 0) {
            *join = 0;
        } else if (joined == 0) {
            deleteSheets(sheets);
            report(status, gcMsgLoftSideFailed);
            return nullptr;
        } else {
            k = joined;
        }
    }
    sheets.resize(size_t(k));
    // The solid option is taken only when the sides leave no open end. A solid loft that is not
    // closed and has an edge section at either end is sewn as a sheet here.
    const int option =
        bodyType == gcSolidBody && (closed || (startPoint && endPoint)) ? edsps::KNIT_SOLID_OPTION : edsps::KNIT_SHEET_OPTION;
    for (gcBody_w* s : sheets) s->simplify();
    gcBody_w* body = k == 1 ? sheets[0] : gc_sewBlendSheets(option, k, sheets.data());
    // True when there was nothing to sew; deleting the sheets now would destroy the result.
    if (body == sheets[0]) return body;
    // Sewing works on copies: the side sheets go either way.
    deleteSheets(sheets);
    if (!body) report(status, gcMsgLoftSewFailed);
    return body;
}
