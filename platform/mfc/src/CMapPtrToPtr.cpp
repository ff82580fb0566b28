/*
 * Looks up pointer keys in an ordered map and lists its entries through positions, with null
 * marking the end. A walk starts at GetStartPosition and calls GetNextAssoc until the position
 * becomes null.
 */
#include "mfc/CMapPtrToPtr.h"

// A position is the address of the map entry it names.
namespace {
using Entry = std::map<void*, void*>::value_type;
POSITION toPos(const Entry& e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&e)); }
const Entry* fromPos(POSITION p) { return reinterpret_cast<const Entry*>(p); }
} // namespace

CMapPtrToPtr::CMapPtrToPtr(INT_PTR) {}
CMapPtrToPtr::~CMapPtrToPtr() = default;

BOOL CMapPtrToPtr::Lookup(void* key, void*& value) const {
    auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    value = it->second;
    return TRUE;
}

POSITION CMapPtrToPtr::GetStartPosition() const {
    return m_map.empty() ? nullptr : toPos(*m_map.begin());
}

void CMapPtrToPtr::GetNextAssoc(POSITION& pos, void*& key, void*& value) const {
    // The entry is read through its address, so it must still be in the map.
    const Entry* e = fromPos(pos);
    if (!e) return;
    key = e->first;
    value = e->second;
    // Finds the first greater key, which is the next entry in map order.
    auto it = m_map.upper_bound(e->first);
    pos = (it == m_map.end()) ? nullptr : toPos(*it);
}
