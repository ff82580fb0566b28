// A growable array of untyped pointers; the array owns none of them.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <cstddef>
#include <vector>

// Holds bare pointers in a vector, so copying an array leaves both referring to the same objects.
// An index outside the range is ignored or yields null instead of throwing.
class CPtrArray : public CObject {
public:
    CPtrArray() = default;
    CPtrArray(const CPtrArray& o) : CObject(), m_items(o.m_items) {}
    CPtrArray& operator=(const CPtrArray& o) { m_items = o.m_items; return *this; }

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    // Null outside the range.
    void* GetAt(INT_PTR i) const { return inRange(i) ? m_items[static_cast<size_t>(i)] : nullptr; }
    void* operator[](INT_PTR i) const { return GetAt(i); }
    void SetAt(INT_PTR i, void* p) { if (inRange(i)) m_items[static_cast<size_t>(i)] = p; }
    // Growing adds nulls; shrinking drops pointers without deleting their objects.
    void SetSize(INT_PTR n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n), nullptr); }
    INT_PTR Add(void* p) { m_items.push_back(p); return GetSize() - 1; }
    // Later items move down: after removing index 1, the old item 2 is at 1, so a forward loop
    // must not advance then.
    void RemoveAt(INT_PTR i) { if (inRange(i)) m_items.erase(m_items.begin() + i); }
    void RemoveAll() { m_items.clear(); }
    void** GetData() { return m_items.data(); }

private:
    bool inRange(INT_PTR i) const { return i >= 0 && static_cast<size_t>(i) < m_items.size(); }
    std::vector<void*> m_items;
};
