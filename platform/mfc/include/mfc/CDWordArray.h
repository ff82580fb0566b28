// A growable array of 32-bit unsigned values in insertion order.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <cstddef>
#include <vector>

// Keeps the values in a vector and offers signed indices over it. Element access by index goes
// through at(), so a bad index throws std::out_of_range; -1 becomes a huge unsigned number and
// throws too. References and data pointers handed out go stale once the array reallocates.
class MFC_API CDWordArray : public CObject {
public:
    CDWordArray() = default;
    CDWordArray(const CDWordArray& other) : CObject(), m_data(other.m_data) {}
    CDWordArray& operator=(const CDWordArray& other) { m_data = other.m_data; return *this; }
    ~CDWordArray() override;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Gives -1 when empty, so a loop running up to and including it does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // A negative size counts as 0; growing appends zeros and shrinking drops the tail.
    void SetSize(INT_PTR size) { m_data.resize(size < 0 ? 0 : static_cast<std::size_t>(size), 0); }
    DWORD GetAt(INT_PTR i) const { return m_data.at(static_cast<std::size_t>(i)); }
    void SetAt(INT_PTR i, DWORD v) { m_data.at(static_cast<std::size_t>(i)) = v; }
    DWORD& ElementAt(INT_PTR i) { return m_data.at(static_cast<std::size_t>(i)); }
    DWORD operator[](INT_PTR i) const { return GetAt(i); }
    DWORD& operator[](INT_PTR i) { return ElementAt(i); }
    const DWORD* GetData() const { return m_data.data(); }
    DWORD* GetData() { return m_data.data(); }
    INT_PTR Add(DWORD v) { m_data.push_back(v); return GetSize() - 1; }
    void InsertAt(INT_PTR i, DWORD v, INT_PTR count = 1);
    void RemoveAt(INT_PTR i, INT_PTR count = 1);
    void RemoveAll() { m_data.clear(); }
    void Copy(const CDWordArray& src) { m_data = src.m_data; }
    INT_PTR Append(const CDWordArray& src);

private:
    std::vector<DWORD> m_data;
};
