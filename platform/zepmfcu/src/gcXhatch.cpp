/*
 * Keeps hatch patterns as a table of named entries, each owning its line definitions. Both levels
 * hold unique_ptr, so pointers handed out stay valid while more are added.
 */
#include "zepmfcu/gcXhatch.h"
#include <cmath>

gcXhatchDef_c::gcXhatchDef_c(double drawAngle, double increment, double offset, const mgVector_c& startLoc,
                             const std::vector<double>& drawLengths)
    : m_angle(drawAngle), m_increment(increment), m_offset(offset), m_startLoc(startLoc) {
    for (double d : drawLengths) {
        m_drawLengths.Add(d);
        // Signs are dropped for the total: lengths 5 and -2 give a pattern length of 7.
        m_patternLength += std::fabs(d);
    }
}

gcXhatchDef_c* gcXhatchEntry_c::getDefinition(int i) const {
    return i >= 0 && i < getDefinitionCount() ? m_defs[i].get() : nullptr;
}

gcXhatchDef_c* gcXhatchEntry_c::addDefinition(const gcXhatchDef_c& def) {
    m_defs.push_back(std::make_unique<gcXhatchDef_c>(def));
    return m_defs.back().get();
}

// The first match wins; addHatch does not check for duplicates, so a later entry of the same name
// is reached only by index.
gcXhatchEntry_c* gcXhatchTable_c::getHatchByName(const CString& name) const {
    for (const auto& e : m_entries)
        if (e->getName() == name) return e.get();
    return nullptr;
}

gcXhatchEntry_c* gcXhatchTable_c::getHatchAt(int i) const {
    return i >= 0 && i < getHatchCount() ? m_entries[i].get() : nullptr;
}

gcXhatchEntry_c* gcXhatchTable_c::addHatch(const CString& name) {
    m_entries.push_back(std::make_unique<gcXhatchEntry_c>(name));
    return m_entries.back().get();
}
