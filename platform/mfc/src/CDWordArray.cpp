/*
 * Edits runs of double words in a vector, rejecting negative arguments before anything changes.
 */
#include "mfc/CDWordArray.h"
#include <stdexcept>

CDWordArray::~CDWordArray() = default;

void CDWordArray::InsertAt(INT_PTR i, DWORD v, INT_PTR count) {
    if (i < 0 || count < 0) throw std::out_of_range("CDWordArray::InsertAt");
    // An index past the end first pads with zeros: inserting at 5 into 3 elements adds two zeros,
    // then the values.
    if (static_cast<size_t>(i) > m_data.size()) m_data.resize(static_cast<size_t>(i), 0);
    m_data.insert(m_data.begin() + i, static_cast<size_t>(count), v);
}

void CDWordArray::RemoveAt(INT_PTR i, INT_PTR count) {
    if (i < 0 || count < 0 || static_cast<size_t>(i + count) > m_data.size())
        throw std::out_of_range("CDWordArray::RemoveAt");
    m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
}

// Returns the old size, which is the index of the first appended element.
INT_PTR CDWordArray::Append(const CDWordArray& src) {
    INT_PTR first = GetSize();
    std::vector<DWORD> copy(src.m_data);  // src may be this array
    m_data.insert(m_data.end(), copy.begin(), copy.end());
    return first;
}
