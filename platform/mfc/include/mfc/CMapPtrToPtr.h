// A map from untyped pointers to untyped pointers. The map owns neither the keys nor the
// values. Iteration runs in ascending key order, so walks are deterministic.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <map>

struct mfcPosition_s;
typedef mfcPosition_s* POSITION;

class MFC_API CMapPtrToPtr : public CObject {
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10);
    ~CMapPtrToPtr() override;
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(void* key, void*& value) const;
    void SetAt(void* key, void* value) { m_map[key] = value; }
    void*& operator[](void* key) { return m_map[key]; }
    BOOL RemoveKey(void* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    // Iteration: null when the map is empty; GetNextAssoc sets pos to null after the last.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, void*& key, void*& value) const;

private:
    std::map<void*, void*> m_map;
};
