/*
 * Finds pointers by a string's UTF-16 units and walks the entries by address. An empty map gives a
 * null start position, and GetNextAssoc returns on null without touching key or value.
 */
#include "mfc/CMapStringToPtr.h"

// A position is the address of the map entry it names.
namespace {
using Entry = std::map<std::u16string, void*>::value_type;
POSITION toPos(const Entry& e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&e)); }
const Entry* fromPos(POSITION p) { return reinterpret_cast<const Entry*>(p); }
} // namespace

CMapStringToPtr::CMapStringToPtr(INT_PTR) {}
CMapStringToPtr::~CMapStringToPtr() = default;

BOOL CMapStringToPtr::Lookup(const CString& key, void*& value) const {
    auto it = m_map.find(key.units());
    if (it == m_map.end()) return FALSE;
    value = it->second;
    return TRUE;
}

POSITION CMapStringToPtr::GetStartPosition() const {
    return m_map.empty() ? nullptr : toPos(*m_map.begin());
}

void CMapStringToPtr::GetNextAssoc(POSITION& pos, CString& key, void*& value) const {
    const Entry* e = fromPos(pos);
    if (!e) return;
    key = CString(e->first);
    value = e->second;
    // A position holds no iterator, so the current key is found again and the iterator moved one
    // step on.
    auto it = m_map.find(e->first);
    if (it != m_map.end()) ++it;
    pos = (it == m_map.end()) ? nullptr : toPos(*it);
}
