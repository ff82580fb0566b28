// The host's crosshatch table: named hatch patterns, each a set of line families (angle,
// spacing, offset between neighbouring lines, start location and a dash pattern), and the
// hatch a face carries (pattern name, angle, scale).
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"
#include "mfc/CString.h"
#include <memory>
#include <vector>

// One family of parallel hatch lines.
class ZEPMFCU_API gcXhatchDef_c {
public:
    // Draw lengths: dashes positive, gaps negative, used cyclically; an empty list is a solid
    // line. The pattern length is the sum of their magnitudes.
    gcXhatchDef_c(double drawAngle, double increment, double offset, const mgVector_c& startLoc,
                  const std::vector<double>& drawLengths);

    double getDrawAngle() const { return m_angle; }
    double getIncrement() const { return m_increment; }
    double getOffset() const { return m_offset; }
    double getPatternLength() const { return m_patternLength; }
    mgVector_c getStartLoc() const { return m_startLoc; }
    const suDynamicArray<double>& getDrawLengthArray() const { return m_drawLengths; }
    // Overrides the pattern length worked out from the draw lengths (a host's table may
    // carry its own figure).
    void setPatternLength(double length) { m_patternLength = length; }

private:
    double m_angle;
    double m_increment;
    double m_offset;
    double m_patternLength = 0.0;
    mgVector_c m_startLoc;
    suDynamicArray<double> m_drawLengths;
};

// A named pattern: its line families in order.
class ZEPMFCU_API gcXhatchEntry_c {
public:
    explicit gcXhatchEntry_c(const CString& name) : m_name(name) {}
    const CString& getName() const { return m_name; }
    int getDefinitionCount() const { return static_cast<int>(m_defs.size()); }
    // Null outside the range.
    gcXhatchDef_c* getDefinition(int i) const;
    gcXhatchDef_c* addDefinition(const gcXhatchDef_c& def);

private:
    CString m_name;
    std::vector<std::unique_ptr<gcXhatchDef_c>> m_defs;
};

// The host's table of patterns.
class ZEPMFCU_API gcXhatchTable_c {
public:
    // The entry of that name (exact match), null when none.
    gcXhatchEntry_c* getHatchByName(const CString& name) const;
    // Null outside the range.
    gcXhatchEntry_c* getHatchAt(int i) const;
    int getHatchCount() const { return static_cast<int>(m_entries.size()); }
    gcXhatchEntry_c* addHatch(const CString& name);

private:
    std::vector<std::unique_ptr<gcXhatchEntry_c>> m_entries;
};

// The hatch a face carries: the pattern's name, its angle (radians) and scale.
class ZEPMFCU_API gcXhatch_c {
public:
    gcXhatch_c(const CString& name, double angle, double scale)
        : m_name(name), angle(angle), scale(scale) {}
    const CString& getHatchName() const { return m_name; }

private:
    CString m_name;

public:
    double angle;
    double scale;
};
