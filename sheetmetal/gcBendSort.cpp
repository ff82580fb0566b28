// Adjacent bends and faces sorted along a bend.
#include "sheetmetal/gcBendSort.h"
#include "sheetmetal/gcBendData.h"
#include "brep/gcCoEdge.h"
#include "brep/gcFace.h"
#include "mathgeom/mgPoint.h"
#include <cstdlib>

namespace {

// Set by each sort before it runs and read by the comparisons; the sorts run on the host's
// one modelling thread.
mgPoint_c referencePoint;

bool fixedStart(const gcBendData_c* bend, mgPoint_c* start) {
    gcCoEdge_w* c = bend->getFixedCoedge();
    mgPoint_c end;
    return c != nullptr && c->getEndPts(start, &end) == 2;
}

// Nulls last; then ascending keys, those within 1e-16 equal, so that the order is consistent
// whichever way round the pair comes.
template <class T, class Key>
int compareByKey(const void* pa, const void* pb, Key key) {
    const T* a = *static_cast<T* const*>(pa);
    const T* b = *static_cast<T* const*>(pb);
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? 1 : -1);
    double ka = 0.0, kb = 0.0;
    if (!key(a, &ka) || !key(b, &kb)) return 0;
    const double c = ka - kb;
    return c < -1e-16 ? -1 : (c > 1e-16 ? 1 : 0);
}

}  // namespace

int gc_compareBendsByStart(const void* a, const void* b) {
    return compareByKey<gcBendData_c>(a, b, [](const gcBendData_c* bend, double* key) {
        mgPoint_c start;
        if (!fixedStart(bend, &start)) return false;
        *key = (start - referencePoint).sqlen();
        return true;
    });
}

int gc_compareFacesByDistance(const void* a, const void* b) {
    return compareByKey<gcFace_w>(a, b, [](const gcFace_w* face, double* key) {
        *key = (face->anyPointOn() - referencePoint).sqlen();
        return true;
    });
}

int gcBendData_c::sortAdjBends(gcBendData_c*** out) const {
    const INT_PTR n = adjacentBends.GetSize();
    if (n == 0 || out == nullptr) return 0;
    *out = new gcBendData_c*[n];
    for (INT_PTR i = 0; i < n; ++i) (*out)[i] = adjacentAt(i);
    if (n == 1) return 1;
    if (!fixedStart(this, &referencePoint)) {
        // A result of 0 tells the caller there is no array to free.
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    std::qsort(*out, static_cast<size_t>(n), sizeof(gcBendData_c*), gc_compareBendsByStart);
    return static_cast<int>(n);
}

void gcBendData_c::sortFacesFromBendLine(int count, gcFace_w** faces) const {
    if (count <= 1 || faces == nullptr) return;
    referencePoint = getExtendedBendLineStart();
    std::qsort(faces, static_cast<size_t>(count), sizeof(gcFace_w*), gc_compareFacesByDistance);
}
