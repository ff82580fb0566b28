// The host's line bucket that drawing output fills, with its line and polyline records.
// This stand-in records every call it receives, in order, so that a host (or a test) can
// read back exactly what the drawing code delivered.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include <memory>
#include <type_traits>
#include <vector>

// How a polyline was made: 0 a plain polyline, 1 a polyline tessellated from an arc.
enum polyTypes_e {
    polyPlain = 0,
    polyFromArc = 1,
};

// One straight line with its visibility code and kind code and two further integers
// (the entity and line code a scratch line was collected for).
class ZEPMFCU_API gcBucketLine_c {
public:
    mgPoint_c p1;
    mgPoint_c p2;
    int code = -1; // visibility code: 1006 visible, 1009 hidden, 1 scratch, -1 gap
    int kind = -1; // kind code: 1014 smooth (tangent) edge
    int entity = -1;
    int lineCode = -1;

    gcBucketLine_c() = default;
    gcBucketLine_c(const mgPoint_c& a, const mgPoint_c& b, int visibility = -1, int kindCode = -1)
        : p1(a), p2(b), code(visibility), kind(kindCode) {}

    void setEndPoint(const mgPoint_c& p) { p2 = p; }
    // 1 when p lies on the segment p1-p2 within tol, ends included.
    int brackets(const mgPoint_c& p, double tol) const;
};

// Collected lines are kept in an untyped dynamic array, copied by their bytes.
static_assert(std::is_trivially_copyable<gcBucketLine_c>::value, "bucket lines are plain data");

// A polyline of the bucket (hatch lines are stored as two-point polylines).
class ZEPMFCU_API gcBucketPoly_c {
public:
    gcBucketPoly_c() = default;
    gcBucketPoly_c(const mgPoint_c* points, int n, polyTypes_e type, int entity, int lineCode);

    suDynamicArray<mgPoint_c>& getPointList() { return m_points; }
    const suDynamicArray<mgPoint_c>& getPointList() const { return m_points; }
    polyTypes_e getPolyType() const { return m_type; }
    int getEntity() const { return m_entity; }
    int getLineCode() const { return m_lineCode; }

private:
    suDynamicArray<mgPoint_c> m_points;
    polyTypes_e m_type = polyPlain;
    int m_entity = -1;
    int m_lineCode = -1;
};

// The host's record of one instance of an assembly drawing: the body's index in the host's
// arrays and the instance's position in the kernel's list (-1 when none).
struct gcBucketInstance_s {
    int bodyIndex;
    int listPosition;
};

// Which add operation of the bucket a recorded call was.
enum gcBucketCallKind_e {
    gcCallWire = 0,   // addWireLine(s)
    gcCallSilh = 1,   // addSilhLine(s)
    gcCallTanV = 2,   // addTanVLine(s): visible tangent (smooth) edge
    gcCallHidden = 3, // addHiddenLine(s)
    gcCallTanH = 4,   // addTanHLine(s): hidden tangent edge
    gcCallHatch = 5,  // addHatchLine
    gcCallScratch = 6 // addScratchLine
};

// One call received by the bucket, as it was made. A single-line call has two points and
// a = the fifth argument, b = the sixth; a polyline call has its points (count of the call)
// and the poly type, arc data and tangent kind; a call with built lines keeps the lines.
struct ZEPMFCU_API gcBucketCall_s {
    gcBucketCallKind_e kind = gcCallWire;
    bool polyline = false;      // a call of the ...Lines form
    bool builtLines = false;    // ...Lines with a gcBucketLine_c array
    std::vector<mgPoint_c> points;
    std::vector<gcBucketLine_c> lines;
    int count = 0;              // count argument of a ...Lines call
    int entity = -1;
    int lineCode = -1;
    int a = 0;                  // single line: fifth argument; scratch: the code
    int b = 0;                  // single line: sixth argument
    int polyType = 0;
    bool hasArcData = false;
    std::vector<double> arcData;
    int tangentKind = 0;
};

class ZEPMFCU_API gcBucket_c {
public:
    gcBucket_c();
    ~gcBucket_c();
    gcBucket_c(const gcBucket_c&) = delete;
    gcBucket_c& operator=(const gcBucket_c&) = delete;

    // Fields the drawing code reads and writes.
    int quality = 25;
    int extraOptions = 0;
    int perspective = 0;
    double hatchScale = 1.0;
    std::vector<gcBucketPoly_c> polyArray;              // hatch lines
    suDynamicArray<gcBucketLine_c>* collectedLines;     // scratch lines; callers empty it
    suDynamicArray<gcBucketInstance_s>* instanceRecords; // assembly instances

    // The sub-bucket of the instance record whose list position equals value; this bucket
    // itself when no record has that position.
    gcBucket_c* getInstanceBucket(int value);
    // Adds an instance record (list position -1) with its own sub-bucket; returns it.
    gcBucket_c* addInstance(int bodyIndex);
    int getInstanceCount() const { return static_cast<int>(m_instances.size()); }
    gcBucket_c* getInstanceAt(int i) const;

    void addWireLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int a, int b);
    void addSilhLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int a, int b);
    void addTanVLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int a, int b);
    void addHiddenLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int a, int b);
    void addTanHLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int a, int b);

    void addWireLines(int count, const mgPoint_c* points, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addSilhLines(int count, const mgPoint_c* points, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addTanVLines(int count, const mgPoint_c* points, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);

    void addWireLines(int count, const gcBucketLine_c* lines, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addSilhLines(int count, const gcBucketLine_c* lines, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addTanVLines(int count, const gcBucketLine_c* lines, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addTanHLines(int count, const gcBucketLine_c* lines, int entity, int lineCode, polyTypes_e type,
                      const suDynamicArray<double>* arcData, int tangentKind);
    void addHiddenLines(int count, const gcBucketLine_c* lines, int entity, int lineCode, polyTypes_e type,
                        const suDynamicArray<double>* arcData, int tangentKind);

    // Appends a line with the given code to the collected lines.
    void addScratchLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int lineCode, int code);
    // Adds a hatch line, kept as one two-point polyline of the poly array.
    void addHatchLine(const mgPoint_c& p1, const mgPoint_c& p2, int entity, int a, int b);

    // Read-back of what was received.
    const std::vector<gcBucketCall_s>& calls() const { return m_calls; }
    // Number of calls of one kind.
    int callCount(gcBucketCallKind_e kind) const;
    // Every straight piece delivered with calls of that kind: single lines as they came,
    // polylines as consecutive pairs of points, built lines as they came.
    std::vector<gcBucketLine_c> linesOf(gcBucketCallKind_e kind) const;
    int collectedCount() const { return collectedLines ? collectedLines->getSize() : 0; }
    // Forgets every recorded call, collected line and hatch line (instances stay).
    void clear();

private:
    void addLine(gcBucketCallKind_e kind, const mgPoint_c& p1, const mgPoint_c& p2, int entity,
                 int lineCode, int a, int b);
    void addPoints(gcBucketCallKind_e kind, int count, const mgPoint_c* points, int entity, int lineCode,
                   polyTypes_e type, const suDynamicArray<double>* arcData, int tangentKind);
    void addBuilt(gcBucketCallKind_e kind, int count, const gcBucketLine_c* lines, int entity, int lineCode,
                  polyTypes_e type, const suDynamicArray<double>* arcData, int tangentKind);

    std::vector<gcBucketCall_s> m_calls;
    std::vector<std::unique_ptr<gcBucket_c>> m_instances;
};
