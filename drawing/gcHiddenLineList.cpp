// Hidden-line lists: the groups of one view gathered from the lookups, walked as one list.
#include "drawing/gcHiddenLineList.h"

// No drawing code of this system stores lines per entity, so no entity has groups.
const CPtrArray* gc_lookupHiddenLines(gcEdge_w*) { return nullptr; }
const CPtrArray* gc_lookupSilhouetteLines(gcFace_w*) { return nullptr; }
const CPtrArray* gc_lookupXhatchLines(gcFace_w*) { return nullptr; }

void gcHiddenLineList_w::appendGroups(const CPtrArray* groups, uiModelView_c* view) {
    if (groups == nullptr) return;
    for (INT_PTR i = 0; i < groups->GetSize(); ++i) {
        auto* group = static_cast<gcHiddenLineGroup_s*>(groups->GetAt(i));
        if (group == nullptr || group->view != view) continue;
        m_groups.Add(group);
        m_total += group->count;
    }
}

void gcHiddenLineList_w::findHidden(gcEdge_w* edge, uiModelView_c* view) {
    appendGroups(gc_lookupHiddenLines(edge), view);
}

void gcHiddenLineList_w::findSilhouette(gcFace_w* face, uiModelView_c* view) {
    appendGroups(gc_lookupSilhouetteLines(face), view);
}

void gcHiddenLineList_w::findXHatch(gcFace_w* face, uiModelView_c* view) {
    appendGroups(gc_lookupXhatchLines(face), view);
}

gcHiddenLine_w* gcHiddenLineList_w::operator[](int i) const {
    if (i < 0) return nullptr;
    for (INT_PTR g = 0; g < m_groups.GetSize(); ++g) {
        const auto* group = static_cast<const gcHiddenLineGroup_s*>(m_groups.GetAt(g));
        if (i < group->count) return group->lines[i];
        i -= group->count;
    }
    return nullptr;
}
