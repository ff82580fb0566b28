/*
 * Records line output as a list of calls in the order they arrive. The add methods pack their
 * arguments into a gcBucketCall_s through addLine, addPoints or addBuilt and append it to m_calls,
 * which callCount and linesOf read back by kind. Scratch lines also go to collectedLines, and
 * hatch lines to polyArray. Instances are child buckets: addInstance stores a gcBucketInstance_s
 * record and a child at the same index, and getInstanceBucket finds the child through the list
 * position in that record.
 */
#include "zepmfcu/gcBucket.h"
#include <algorithm>
#include <cmath>

// Tests whether p lies within tol of the segment p1 to p2, ends included. For p1 (0,0,0), p2
// (10,0,0) and p (12,0,0) the raw parameter is 120 / 100 = 1.2, clamped to 1, so the distance is
// 2: the result is 1 for tol 2 and 0 for tol 1.
int gcBucketLine_c::brackets(const mgPoint_c& p, double tol) const {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    const double px = p.x - p1.x, py = p.y - p1.y, pz = p.z - p1.z;
    double t = 0.0;
    // A zero-length line keeps t at 0, which avoids the division by zero and measures the distance
    // to p1.
    if (len2 > 0.0) t = std::clamp((px * dx + py * dy + pz * dz) / len2, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy, ez = pz - t * dz;
    return std::sqrt(ex * ex + ey * ey + ez * ez) <= tol ? 1 : 0;
}

gcBucketPoly_c::gcBucketPoly_c(const mgPoint_c* points, int n, polyTypes_e type, int entity, int lineCode)
    : m_type(type), m_entity(entity), m_lineCode(lineCode) {
    // A null points pointer leaves the polygon empty whatever n says.
    for (int i = 0; points && i < n; ++i) m_points.Add(points[i]);
}

gcBucket_c::gcBucket_c()
    : collectedLines(new suDynamicArray<gcBucketLine_c>()),
      instanceRecords(new suDynamicArray<gcBucketInstance_s>()) {}

// The two arrays are raw owning pointers; the child buckets are freed by their unique_ptr after
// this body.
gcBucket_c::~gcBucket_c() {
    delete collectedLines;
    delete instanceRecords;
}

// Falls back to this bucket when no record has the position, so the result is never null.
gcBucket_c* gcBucket_c::getInstanceBucket(int value) {
    const int n = instanceRecords ? instanceRecords->getSize() : 0;
    // The value >= 0 test keeps -1 from matching the records that addInstance leaves at -1.
    for (int i = 0; i < n && i < static_cast<int>(m_instances.size()); ++i)
        if ((*instanceRecords)[i].listPosition == value && value >= 0) return m_instances[i].get();
    return this;
}

// The new child cannot be found by getInstanceBucket until its record's listPosition is set to 0
// or more. The returned pointer survives later additions, since the vector holds unique_ptr and
// not the buckets themselves.
gcBucket_c* gcBucket_c::addInstance(int bodyIndex) {
    instanceRecords->Add(gcBucketInstance_s{bodyIndex, -1});
    m_instances.push_back(std::make_unique<gcBucket_c>());
    // The settings are copied once, here; a later change in the parent does not reach the child.
    m_instances.back()->quality = quality;
    m_instances.back()->extraOptions = extraOptions;
    m_instances.back()->hatchScale = hatchScale;
    return m_instances.back().get();
}

gcBucket_c* gcBucket_c::getInstanceAt(int i) const {
    return i >= 0 && i < static_cast<int>(m_instances.size()) ? m_instances[i].get() : nullptr;
}

void gcBucket_c::addLine(gcBucketCallKind_e kind, const mgPoint_c& p1, const mgPoint_c& p2, int entity,
                         int lineCode, int a, int b) {
    gcBucketCall_s call;
    call.kind = kind;
    call.points = {p1, p2};
    call.count = 2;
    call.entity = entity;
    call.lineCode = lineCode;
    call.a = a;
    call.b = b;
    m_calls.push_back(std::move(call));
}

// The fields every ...Lines call records, whichever form its lines came in.
static gcBucketCall_s polylineCall(gcBucketCallKind_e kind, int count, int entity, int lineCode,
                                   polyTypes_e type, const suDynamicArray<double>* arcData, int tangentKind) {
    gcBucketCall_s call;
    call.kind = kind;
    call.polyline = true;
    // The count is kept as the caller gave it, even when no points or lines are stored with it.
    call.count = count;
    call.entity = entity;
    call.lineCode = lineCode;
    call.polyType = type;
    // The flag tells an empty arc array from none at all, which arcData alone could not.
    if (arcData) {
        call.hasArcData = true;
        for (int i = 0; i < arcData->getSize(); ++i) call.arcData.push_back((*arcData)[i]);
    }
    call.tangentKind = tangentKind;
    return call;
}

void gcBucket_c::addPoints(gcBucketCallKind_e kind, int count, const mgPoint_c* points, int entity,
                           int lineCode, polyTypes_e type, const suDynamicArray<double>* arcData,
                           int tangentKind) {
    gcBucketCall_s call = polylineCall(kind, count, entity, lineCode, type, arcData, tangentKind);
    // With null points or a count of 0 or less the call is still recorded, only without points, so
    // callCount includes it.
    if (points && count > 0) call.points.assign(points, points + count);
    m_calls.push_back(std::move(call));
}

void gcBucket_c::addBuilt(gcBucketCallKind_e kind, int count, const gcBucketLine_c* lines, int entity,
                          int lineCode, polyTypes_e type, const suDynamicArray<double>* arcData,
                          int tangentKind) {
    gcBucketCall_s call = polylineCall(kind, count, entity, lineCode, type, arcData, tangentKind);
    // Tells linesOf to take the finished lines and not to join points.
    call.builtLines = true;
    if (lines && count > 0) call.lines.assign(lines, lines + count);
    m_calls.push_back(std::move(call));
}

// The single-line forms differ only in the kind they record; a and b pass through unchanged.
void gcBucket_c::addWireLine(const mgPoint_c& p1, const mgPoint_c& p2, int e, int c, int a, int b) {
    addLine(gcCallWire, p1, p2, e, c, a, b);
}
void gcBucket_c::addSilhLine(const mgPoint_c& p1, const mgPoint_c& p2, int e, int c, int a, int b) {
    addLine(gcCallSilh, p1, p2, e, c, a, b);
}
void gcBucket_c::addTanVLine(const mgPoint_c& p1, const mgPoint_c& p2, int e, int c, int a, int b) {
    addLine(gcCallTanV, p1, p2, e, c, a, b);
}
void gcBucket_c::addHiddenLine(const mgPoint_c& p1, const mgPoint_c& p2, int e, int c, int a, int b) {
    addLine(gcCallHidden, p1, p2, e, c, a, b);
}
void gcBucket_c::addTanHLine(const mgPoint_c& p1, const mgPoint_c& p2, int e, int c, int a, int b) {
    addLine(gcCallTanH, p1, p2, e, c, a, b);
}

// The point forms record one polyline call for the whole run of points.
void gcBucket_c::addWireLines(int n, const mgPoint_c* pts, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addPoints(gcCallWire, n, pts, e, c, t, arc, tk);
}
void gcBucket_c::addSilhLines(int n, const mgPoint_c* pts, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addPoints(gcCallSilh, n, pts, e, c, t, arc, tk);
}
void gcBucket_c::addTanVLines(int n, const mgPoint_c* pts, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addPoints(gcCallTanV, n, pts, e, c, t, arc, tk);
}

// The forms for finished lines go through addBuilt, so each line keeps its own entity and line
// code beside those of the call.
void gcBucket_c::addWireLines(int n, const gcBucketLine_c* l, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addBuilt(gcCallWire, n, l, e, c, t, arc, tk);
}
void gcBucket_c::addSilhLines(int n, const gcBucketLine_c* l, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addBuilt(gcCallSilh, n, l, e, c, t, arc, tk);
}
void gcBucket_c::addTanVLines(int n, const gcBucketLine_c* l, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addBuilt(gcCallTanV, n, l, e, c, t, arc, tk);
}
void gcBucket_c::addTanHLines(int n, const gcBucketLine_c* l, int e, int c, polyTypes_e t,
                              const suDynamicArray<double>* arc, int tk) {
    addBuilt(gcCallTanH, n, l, e, c, t, arc, tk);
}
void gcBucket_c::addHiddenLines(int n, const gcBucketLine_c* l, int e, int c, polyTypes_e t,
                                const suDynamicArray<double>* arc, int tk) {
    addBuilt(gcCallHidden, n, l, e, c, t, arc, tk);
}

// The line is stored twice, as an object in collectedLines and as a call whose a holds the code.
// clear empties both stores together.
void gcBucket_c::addScratchLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int code) {
    gcBucketLine_c line(p1, p2, code, -1);
    line.entity = entity;
    line.lineCode = lineCode;
    collectedLines->Add(line);
    addLine(gcCallScratch, p1, p2, entity, lineCode, code, 0);
}

void gcBucket_c::addHatchLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int a, int b) {
    const mgPoint_c pts[2] = {p1, p2};
    // The segment becomes a two-point polygon; it has no line code, so -1 stands in both the
    // polygon and the call.
    polyArray.emplace_back(pts, 2, polyPlain, entity, -1);
    addLine(gcCallHatch, p1, p2, entity, -1, a, b);
}

// Counts calls and not lines: one addWireLines call with five points counts as 1.
int gcBucket_c::callCount(gcBucketCallKind_e kind) const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [kind](const gcBucketCall_s& c) { return c.kind == kind; }));
}

// Returns the lines in call order; arc data and tangent kinds are not carried over.
std::vector<gcBucketLine_c> gcBucket_c::linesOf(gcBucketCallKind_e kind) const {
    std::vector<gcBucketLine_c> out;
    for (const gcBucketCall_s& c : m_calls) {
        if (c.kind != kind) continue;
        if (c.builtLines) {
            out.insert(out.end(), c.lines.begin(), c.lines.end());
        } else {
            // Joins neighbouring points, so 4 points give 3 lines. Writing i + 1 < size keeps the
            // unsigned arithmetic from wrapping when there are no points.
            for (size_t i = 0; i + 1 < c.points.size(); ++i) {
                gcBucketLine_c line(c.points[i], c.points[i + 1]);
                line.entity = c.entity;
                line.lineCode = c.lineCode;
                out.push_back(line);
            }
        }
    }
    return out;
}

// The child buckets, their records and the settings stay; only this bucket's own output goes.
void gcBucket_c::clear() {
    m_calls.clear();
    polyArray.clear();
    collectedLines->free();
}
