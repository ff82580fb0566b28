// A map from untyped pointers to 16-bit words. The map owns none of the keys. Iteration runs in
// ascending key order, so walks are deterministic.
#pragma once
#include "mfc/CMapPtrToPtr.h"
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <map>

class MFC_API CMapPtrToWord : public CObject {
public:
    explicit CMapPtrToWord(INT_PTR blockSize = 10);
    ~CMapPtrToWord() override;
    CMapPtrToWord(const CMapPtrToWord&) = delete;
    CMapPtrToWord& operator=(const CMapPtrToWord&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(void* key, WORD& value) const;
    void SetAt(void* key, WORD value) { m_map[key] = value; }
    WORD& operator[](void* key) { return m_map[key]; }
    BOOL RemoveKey(void* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    // Iteration: null when the map is empty; GetNextAssoc sets pos to null after the last.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, void*& key, WORD& value) const;

private:
    std::map<void*, WORD> m_map;
};
