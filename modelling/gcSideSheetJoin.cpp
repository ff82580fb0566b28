/*
 * Finds the seams between neighbouring side sheets that run smoothly, merges the surfaces across
 * them and rebuilds the sheets. The join asks the seam test for two flag arrays, hands them with
 * the sheets' surfaces to the surface merge, then turns each merged surface that has no sheet yet
 * into one. Everything is indexed by loop position modulo the count, so a run of positions may go
 * on over the closing seam. Until the merge succeeds the old sheets stay untouched, since they own
 * the surfaces being merged; only afterwards are they kept or destroyed.
 */
#include "modelling/gcSideSheetJoin.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "geometry/gcBsurface.h"
#include "geometry/gcBsurfaceLoft.h"
#include "geometry/gcSurface.h"
#include "geometry/gcWireBody.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"

#include <algorithm>
#include <vector>

namespace {
constexpr double kAbsentVector = 1e-6;  // an end tangent this short is none

// Null counts as not a B-surface. The cast in asB checks nothing, so this test has to come first.
bool isBsurface(gcSurface_w* s) { return s && s->identity() == gcSurface_w::splineSurfType(); }
gcBsurface_w* asB(gcSurface_w* s) { return static_cast<gcBsurface_w*>(s); }

// The tangents of a and b at the end point they share (a's end before its start, against b's
// start before its end); false when they share none.
bool tangentsAtSharedEnd(gcEdge_w* a, gcEdge_w* b, mgVector_c* ta, mgVector_c* tb) {
    // The order of the tests matters when two edges share both ends, as in a loop of two edges:
    // a's end against b's start is tried first, so seam 0 is measured at the end of edge 0 and
    // seam 1 at the end of edge 1, not both at the same point.
    mgPoint_c a0, a1, b0, b1;
    mgVector_c da0, da1, db0, db1;
    a->getEndTangents(&a0, &a1, &da0, &da1);
    b->getEndTangents(&b0, &b1, &db0, &db1);
    const mgPoint_c* aEnds[2] = {&a1, &a0};
    const mgVector_c* aTangents[2] = {&da1, &da0};
    const mgPoint_c* bEnds[2] = {&b0, &b1};
    const mgVector_c* bTangents[2] = {&db0, &db1};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (*aEnds[i] == *bEnds[j]) {
                *ta = *aTangents[i];
                *tb = *bTangents[j];
                return true;
            }
    // The caller takes false as a break in the loop: the seam is then neither smooth nor of one
    // direction.
    return false;
}

// A vector of length zero has no direction and is parallel to nothing, so an edge with a vanishing
// end tangent makes its seam not smooth.
bool parallel(const mgVector_c& a, const mgVector_c& b) {
    return a.len() > 0.0 && b.len() > 0.0 && a.isParallelTo(b);
}

// Surfaces made while merging, apart from the caller's: destroyed unless handed out.
class MadeSurfaces {
public:
    // Runs on every way out of the merge, so a failure return needs no cleanup of its own for the
    // surfaces recorded here.
    ~MadeSurfaces() {
        for (gcSurface_w* s : made_) s->destroy();
    }
    // rebuilt (null or the same: nothing new) takes old's place; an old one made here goes.
    gcSurface_w* replace(gcSurface_w* old, gcSurface_w* rebuilt) {
        // A rebuild that gives null is no error: the old surface stays in use and the merge goes
        // on with it.
        if (!rebuilt || rebuilt == old) return old;
        // Destroys old only if it was recorded here. A surface given by the caller is left alone,
        // as it may still be the geometry of a face.
        drop(old);
        made_.push_back(rebuilt);
        return rebuilt;
    }
    void drop(gcSurface_w* s) {
        auto it = std::find(made_.begin(), made_.end(), s);
        if (it == made_.end()) return;
        s->destroy();
        made_.erase(it);
    }
    // Takes the surfaces off the record without destroying them; from then on they are the
    // caller's. Surfaces that were not recorded are passed over.
    void release(const std::vector<gcSurface_w*>& kept) {
        for (gcSurface_w* s : kept) made_.erase(std::remove(made_.begin(), made_.end(), s), made_.end());
    }
    bool isMade(gcSurface_w* s) const { return std::find(made_.begin(), made_.end(), s) != made_.end(); }

private:
    std::vector<gcSurface_w*> made_;
};

struct Run {
    int first = 0, last = 0;  // positions; last may pass k for a run over the closing seam
};
}  // namespace

// Both arrays start as zeros, so a seam skipped by the continue below stays not smooth. At least
// one entry is allocated even for m = 0, and the caller can delete[] the result in every case.
int* gc_findSmoothSeams(int n, int m, gcEdge_w*** edges, gcBody_w** sheets, int* seamFlags, int** sameOut) {
    int* smooth = new int[size_t(std::max(m, 1))]();
    int* same = new int[size_t(std::max(m, 1))]();
    for (int i = 0; i < m && edges && sheets; ++i) {
        const int j = (i + 1) % m;
        // A seam next to a position without a sheet, or a sheet of several faces, is not smooth.
        if (!sheets[i] || !sheets[j] || sheets[i]->getNumberFaces() != 1 || sheets[j]->getNumberFaces() != 1)
            continue;
        // Both flags start at 1 and sections can only clear them. A section with no edge array
        // changes neither; one that is flagged out or lacks an edge clears only isSame, so the
        // seam can still be smooth.
        int isSmooth = 1, isSame = 1;
        mgVector_c reference;
        for (int s = 0; s < n && isSmooth; ++s) {
            if (!edges[s]) continue;
            gcEdge_w* a = edges[s][i];
            gcEdge_w* b = edges[s][j];
            if ((seamFlags && !seamFlags[s]) || !a || !b) {
                isSame = 0;
                continue;
            }
            mgVector_c ta, tb;
            if (!tangentsAtSharedEnd(a, b, &ta, &tb)) {
                isSmooth = isSame = 0;
                break;
            }
            isSmooth = parallel(ta, tb);
            // Section 0 sets the direction and later sections are held against it. Comparing b's
            // tangent is enough: where a's is not parallel to it, isSmooth is already 0 and isSame
            // no longer counts.
            if (s == 0)
                reference = ta;
            else if (!parallel(reference, tb))
                isSame = 0;
        }
        smooth[i] = isSmooth;
        same[i] = isSmooth && isSame && n > 1;
    }
    if (sameOut)
        *sameOut = same;
    else
        delete[] same;
    return smooth;
}

// Works in three steps: adjust or mark each smooth seam, gather marked seams into runs of
// positions, then loft each run into one surface. The caller's array is written only after all the
// lofts have succeeded, so a failure leaves it as it was.
int gc_mergeSideSurfaces(int k, gcSurface_w** surfaces, int alongV, int guided, int* smooth, int* same,
                         gcFace_w** endFaces, mgVector_c* endTangents, suObList* startFaces, suObList* endFaceList,
                         int** firsts, int** lasts) {
    if (firsts) *firsts = nullptr;
    if (lasts) *lasts = nullptr;
    if (k < 1 || !surfaces || !smooth) return 0;
    MadeSurfaces made;
    std::vector<gcSurface_w*> s(surfaces, surfaces + k);
    bool rebuildSingles = false;
    for (gcSurface_w* x : s)
        if (isBsurface(x)) {
            // The first B-surface found decides for all: if it has multiple inner knots along the
            // direction, runs of a single B-surface are also rebuilt through the iso-curve loft
            // below.
            rebuildSingles = asB(x)->hasMultipleInnerKnots(alongV) != 0;
            break;
        }
    // One flag per end, 1 where no end plane is given.
    int unconstrained[2] = {!endFaces || !endFaces[0], !endFaces || !endFaces[1]};
    std::vector<int> merged(size_t(k), 0);
    // Each seam works on the current surfaces, not the given ones. With seams 0 and 1 both smooth,
    // surface 1 is first rebuilt for seam 0, and that result is rebuilt again for seam 1; replace
    // destroys the one in between. Two neighbours that are both not B-surfaces are left as they
    // are.
    for (int i = 0; i < k; ++i) {
        if (!smooth[i]) continue;
        const int j = (i + 1) % k;
        const bool bi = isBsurface(s[size_t(i)]), bj = isBsurface(s[size_t(j)]);
        if (bi && !bj) {
            s[size_t(i)] = made.replace(s[size_t(i)], asB(s[size_t(i)])->makeTangentToSurface(s[size_t(j)], 1, 0));
        } else if (!bi && bj) {
            s[size_t(j)] = made.replace(s[size_t(j)], asB(s[size_t(j)])->makeTangentToSurface(s[size_t(i)], 1, 1));
        } else if (bi && bj && same && same[i]) {
            // Seam i lies at the end of surface i and the start of surface j, so each surface is
            // changed on that side only.
            int endOnly[2] = {0, 1}, startOnly[2] = {1, 0};
            s[size_t(i)] = made.replace(s[size_t(i)], asB(s[size_t(i)])->setBoundaryTangents(endOnly, unconstrained));
            s[size_t(j)] = made.replace(s[size_t(j)], asB(s[size_t(j)])->setBoundaryTangents(startOnly, unconstrained));
        } else if (bi && bj) {
            // Only marked here: the loft has to see the whole run at once, and later seams may
            // still rebuild its members.
            merged[size_t(i)] = 1;
        }
    }

    std::vector<Run> runs;
    if (std::all_of(merged.begin(), merged.end(), [](int x) { return x != 0; })) {
        runs.push_back({0, k - 1});
    } else {
        for (int i = 0; i < k;) {
            Run run{i, i};
            while (run.last < k - 1 && merged[size_t(run.last)]) ++run.last;
            runs.push_back(run);
            i = run.last + 1;
        }
        // The closing seam merged: the last run goes on into the first.
        if (merged[size_t(k - 1)] && runs.size() > 1) {
            // Example with k = 4 and seams 0 and 3 merged: the runs 0-1, 2-2 and 3-3 become 3-5
            // and 2-2. Positions 3, 4, 5 taken modulo 4 are 3, 0, 1, so the members stay in loop
            // order.
            runs.front().first = runs.back().first;
            runs.front().last += k;
            runs.pop_back();
        }
    }

    std::vector<gcSurface_w*> out;
    for (const Run& run : runs) {
        std::vector<gcSurface_w*> members;
        for (int p = run.first; p <= run.last; ++p) members.push_back(s[size_t(p % k)]);
        gcSurface_w* result = members[0];
        if (members.size() > 1 || (rebuildSingles && isBsurface(members[0]))) {
            result = gc_makeLoftedSurfaceFromIsoCurves(int(members.size()), members.data(), alongV, guided, endFaces,
                                                       endTangents, startFaces, endFaceList);
            if (!result) {
                // Lofts of earlier runs are not recorded in made, so they are destroyed here by
                // hand. Those in made go with its destructor, and those found in s are the
                // caller's or already dealt with.
                for (gcSurface_w* x : out)
                    if (!made.isMade(x) && std::find(s.begin(), s.end(), x) == s.end()) x->destroy();
                return 0;
            }
            // The members now live on only as part of the loft; the ones made here are no longer
            // needed.
            for (gcSurface_w* x : members) made.drop(x);
        }
        out.push_back(result);
    }
    // Without this the destructor would destroy surfaces that are about to be handed out.
    made.release(out);
    int* f = new int[out.size()];
    int* l = new int[out.size()];
    for (size_t i = 0; i < out.size(); ++i) {
        surfaces[i] = out[i];
        f[i] = runs[i].first;
        l[i] = runs[i].last;
    }
    for (int i = int(out.size()); i < k; ++i) surfaces[i] = nullptr;
    if (firsts) *firsts = f; else delete[] f;
    if (lasts) *lasts = l; else delete[] l;
    return int(out.size());
}

// Up to the merge every early return is -1 with the sheets unchanged. Once the merge has been
// tried, the outcome is either the new set of sheets or 0 with all of them deleted.
int gc_joinSmoothSideSheets(int n, int m, gcEdge_w*** edges, int k, gcBody_w** sheets, int r, int idOption,
                            int guided, mgVector_c* endTangents, suObList* startFaces, suObList* endFaces,
                            gcBody_w*** sheetArray, int* seamFlags) {
    gcBody_w** array = sheetArray && *sheetArray ? *sheetArray : sheets;
    // Sheets are told apart by position only when every position has one.
    if (n < 1 || m < 2 || k != m || !edges || !array) return -1;
    int* same = nullptr;
    int* smooth = gc_findSmoothSeams(n, m, edges, array, seamFlags, &same);
    if (std::none_of(smooth, smooth + m, [](int x) { return x != 0; })) {
        delete[] smooth;
        delete[] same;
        return -1;
    }
    // An end section without an edge array is not a real section: it gets no end plane, and its
    // end tangent is ignored.
    const bool startReal = edges[0] != nullptr, endReal = edges[n - 1] != nullptr;
    const bool conditions = (startReal && endTangents && endTangents[0].len() > kAbsentVector) ||
                            (endReal && endTangents && endTangents[1].len() > kAbsentVector) ||
                            (startFaces && !startFaces->IsEmpty()) || (endFaces && !endFaces->IsEmpty());
    // With the same-direction flags cleared, two B-surfaces at a smooth seam go to the loft, which
    // is the step that receives the end tangents and face lists.
    if (conditions) std::fill(same, same + m, 0);

    std::vector<gcSurface_w*> own(size_t(k), nullptr);
    for (int i = 0; i < k; ++i) {
        gcFace_w* f = array[i] ? array[i]->getFirstFace() : nullptr;
        own[size_t(i)] = f ? f->getSurface() : nullptr;
        if (!own[size_t(i)]) {
            delete[] smooth;
            delete[] same;
            return -1;  // a sheet without a surface to merge
        }
    }
    // Temporary bodies from the end sections' edges, of which only the first face serves as end
    // plane. They have to live until the merge has returned.
    gcBody_w* planes[2] = {startReal ? gc_makeBodyFromEdges(m, edges[0], 0, 0, nullptr, 1) : nullptr,
                           endReal ? gc_makeBodyFromEdges(m, edges[n - 1], 0, 0, nullptr, 1) : nullptr};
    gcFace_w* planeFaces[2] = {planes[0] ? planes[0]->getFirstFace() : nullptr,
                               planes[1] ? planes[1]->getFirstFace() : nullptr};
    // The merge rewrites this copy; own keeps the old surfaces so that survivors can be recognised
    // afterwards.
    std::vector<gcSurface_w*> merged = own;
    int* firsts = nullptr;
    int* lasts = nullptr;
    const int count = gc_mergeSideSurfaces(k, merged.data(), 1, guided, smooth, same, planeFaces, endTangents,
                                           startFaces, endFaces, &firsts, &lasts);
    delete[] smooth;
    delete[] same;
    for (gcBody_w* p : planes)
        if (p) p->destroy(0);

    // Destroys the sheets gathered so far and those still in the array. A sheet moved into result
    // has had its array entry set to null, so none is destroyed twice.
    auto failAll = [&](std::vector<gcBody_w*>& made) {
        for (gcBody_w*& b : made)
            if (b) b->destroy(0);
        for (int i = 0; i < k; ++i)
            if (array[i]) array[i]->destroy(0), array[i] = nullptr;
        delete[] firsts;
        delete[] lasts;
        return 0;
    };
    std::vector<gcBody_w*> result(size_t(std::max(count, 0)), nullptr);
    if (count <= 0) return failAll(result);

    // A sheet whose surface survived the merge stays; the others go.
    for (int i = 0; i < k; ++i) {
        auto at = std::find(merged.begin(), merged.begin() + count, own[size_t(i)]);
        if (own[size_t(i)] && at != merged.begin() + count)
            result[size_t(at - merged.begin())] = array[i];
        else
            array[i]->destroy(0);
        // Ownership has passed to result or ended, and the entries beyond the new count are
        // thereby already null.
        array[i] = nullptr;
    }
    // With r out of range there is no reference section, and new sheets receive no identities.
    gcEdge_w** reference = r >= 0 && r < n ? edges[r] : nullptr;
    for (int j = 0; j < count; ++j) {
        if (result[size_t(j)]) continue;
        gcBody_w* sheet = merged[size_t(j)]->makeSheet(1, 0, 1);
        if (!sheet) {
            // Surfaces from j on that have no sheet belong to nobody yet and are destroyed here;
            // the others go with their sheets in failAll.
            for (int x = j; x < count; ++x)
                if (!result[size_t(x)]) merged[size_t(x)]->destroy();
            return failAll(result);
        }
        result[size_t(j)] = sheet;
        // A run of 3 to 5 with m = 4 takes the identities of edges 3, 0 and 1.
        for (int p = firsts[j]; reference && p <= lasts[j]; ++p)
            if (reference[p % m]) reference[p % m]->propagateEdgeIds(sheet, 0, nullptr, idOption, 1);
    }
    for (int j = 0; j < count; ++j) array[j] = result[size_t(j)];
    delete[] firsts;
    delete[] lasts;
    return count;
}
