/*
 * Implements the pointer and number containers on standard ones. Removal and lookup accept indices
 * or keys that are not there and simply report or do nothing.
 */
#include "zepmfcu/suContainers.h"
#include <algorithm>

suPtrArray::~suPtrArray() = default;

void suPtrArray::InsertAt(INT_PTR i, void* p) {
    if (i < 0) return;
    // Inserting past the end pads with nulls: index 5 in an array of 3 gives 5 slots, then the new
    // item, 6 in all.
    if (static_cast<size_t>(i) > m_items.size()) m_items.resize(static_cast<size_t>(i), nullptr);
    m_items.insert(m_items.begin() + i, p);
}

void suPtrArray::RemoveAt(INT_PTR i, INT_PTR count) {
    if (i < 0 || count <= 0 || static_cast<size_t>(i) >= m_items.size()) return;
    // The end is cut to the size: 4 items, i 2 and count 9 remove the last two.
    size_t last = std::min(m_items.size(), static_cast<size_t>(i + count));
    m_items.erase(m_items.begin() + i, m_items.begin() + static_cast<std::ptrdiff_t>(last));
}

// Returns the index where the first appended item lands.
INT_PTR suPtrArray::Append(const suPtrArray& src) {
    INT_PTR first = GetSize();
    std::vector<void*> copy(src.m_items);  // src may be this array
    m_items.insert(m_items.end(), copy.begin(), copy.end());
    return first;
}

INT_PTR suPtrArray::find(const void* p) const {
    auto it = std::find(m_items.begin(), m_items.end(), p);
    return it == m_items.end() ? -1 : static_cast<INT_PTR>(it - m_items.begin());
}

int suPtrArray::addUnique(void* p) {
    if (find(p) >= 0) return 0;
    m_items.push_back(p);
    return 1;
}

// Removes the first occurrence only.
int suPtrArray::findAndRemove(const void* p) {
    INT_PTR i = find(p);
    if (i < 0) return 0;
    m_items.erase(m_items.begin() + i);
    return 1;
}

suObArray::~suObArray() = default;
suObList::~suObList() = default;

// The size argument is ignored.
suPtrMap::suPtrMap(INT_PTR) {}
suPtrMap::~suPtrMap() = default;

// On a miss value is left untouched, so callers must test the result.
BOOL suPtrMap::Lookup(const void* key, void*& value) const {
    auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    value = it->second;
    return TRUE;
}

suDWordArray::~suDWordArray() = default;

int suDWordArray::isIn(DWORD v) const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) == v) return 1;
    return 0;
}

int suDWordArray::addUnique(DWORD v) {
    if (isIn(v)) return 0;
    Add(v);
    return 1;
}
