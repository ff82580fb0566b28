/*
 * Maps pointers to 16-bit values and lets a caller walk them. GetNextAssoc hands out the current
 * entry and advances the position in the same call, so a loop tests the position before each call.
 */
#include "mfc/CMapPtrToWord.h"

// A position is the address of the map entry it names.
namespace {
using Entry = std::map<void*, WORD>::value_type;
POSITION toPos(const Entry& e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&e)); }
const Entry* fromPos(POSITION p) { return reinterpret_cast<const Entry*>(p); }
} // namespace

CMapPtrToWord::CMapPtrToWord(INT_PTR) {}
CMapPtrToWord::~CMapPtrToWord() = default;

BOOL CMapPtrToWord::Lookup(void* key, WORD& value) const {
    auto it = m_map.find(key);
    // On a miss value keeps its old contents, so callers must check the result.
    if (it == m_map.end()) return FALSE;
    value = it->second;
    return TRUE;
}

POSITION CMapPtrToWord::GetStartPosition() const {
    return m_map.empty() ? nullptr : toPos(*m_map.begin());
}

void CMapPtrToWord::GetNextAssoc(POSITION& pos, void*& key, WORD& value) const {
    // Removing this entry before the call would leave the position dangling.
    const Entry* e = fromPos(pos);
    if (!e) return;
    key = e->first;
    value = e->second;
    auto it = m_map.upper_bound(e->first);
    pos = (it == m_map.end()) ? nullptr : toPos(*it);
}
