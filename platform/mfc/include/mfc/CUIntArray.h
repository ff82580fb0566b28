// A growable array of unsigned integers in insertion order.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <cstddef>
#include <vector>

// Stores its values in one vector and reaches every element through a bounds check; a negative
// index turns into a huge unsigned value, so the same check rejects it. The non-const index
// operator returns a reference, which a later growth of the array can leave dangling.
class CUIntArray : public CObject {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }
    // A negative size empties the array; growth fills the new slots with zero.
    void SetSize(INT_PTR size) { m_data.resize(size < 0 ? 0 : static_cast<std::size_t>(size), 0); }
    // Out of range: std::out_of_range.
    UINT GetAt(INT_PTR i) const { return m_data.at(static_cast<std::size_t>(i)); }
    void SetAt(INT_PTR i, UINT v) { m_data.at(static_cast<std::size_t>(i)) = v; }
    UINT operator[](INT_PTR i) const { return GetAt(i); }
    UINT& operator[](INT_PTR i) { return m_data.at(static_cast<std::size_t>(i)); }
    INT_PTR Add(UINT v) { m_data.push_back(v); return GetSize() - 1; }
    void RemoveAll() { m_data.clear(); }

private:
    std::vector<UINT> m_data;
};
