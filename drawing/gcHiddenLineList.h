// Stored hidden lines of an edge, and silhouette and hatch lines of a face, for one view of
// the host, walked as one list. The stores behind the lookups hold nothing in this system, so
// every lookup finds no groups and the lists stay empty.
#pragma once
#include "kernel/gcExport.h"
#include "mfc/CPtrArray.h"

class gcEdge_w;
class gcFace_w;
class mgPoint_c;
class uiModelView_c;  // the host's view, compared by pointer only

// One stored line: its visibility state (1 visible) and its two end points.
class ZEPGCU_API gcHiddenLine_w {
public:
    gcHiddenLine_w(int state = 0, mgPoint_c* first = nullptr, mgPoint_c* second = nullptr)
        : m_state(state), m_point1(first), m_point2(second) {}
    int visible() const { return m_state == 1 ? 1 : 0; }
    mgPoint_c* point1() const { return m_point1; }
    mgPoint_c* point2() const { return m_point2; }

private:
    int m_state;
    mgPoint_c* m_point1;
    mgPoint_c* m_point2;
};

// The lines of one entity for one view.
struct gcHiddenLineGroup_s {
    uiModelView_c* view;
    gcHiddenLine_w** lines;
    int count;
};

// The groups of the asked views in the order found (the stores own them), and their lines'
// total.
class ZEPGCU_API gcHiddenLineList_w {
public:
    int count() const { return m_total; }
    // Appends the entity's groups for the view from its store.
    void findHidden(gcEdge_w* edge, uiModelView_c* view);
    void findSilhouette(gcFace_w* face, uiModelView_c* view);
    void findXHatch(gcFace_w* face, uiModelView_c* view);
    // Line i over all groups in order; null when i is negative or not below the total.
    gcHiddenLine_w* operator[](int i) const;

private:
    void appendGroups(const CPtrArray* groups, uiModelView_c* view);
    CPtrArray m_groups;
    int m_total = 0;
};

// The stored line groups of an entity (gcHiddenLineGroup_s*); null when it has none.
ZEPGCU_API const CPtrArray* gc_lookupHiddenLines(gcEdge_w* edge);
ZEPGCU_API const CPtrArray* gc_lookupSilhouetteLines(gcFace_w* face);
ZEPGCU_API const CPtrArray* gc_lookupXhatchLines(gcFace_w* face);
