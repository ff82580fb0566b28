// A map from wide strings to untyped pointers; keys are exact (case matters).
// The map owns neither the pointers nor what they point at.
#pragma once
#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "mfc/mfcTypes.h"
#include <map>

struct mfcPosition_s;
typedef mfcPosition_s* POSITION;

class MFC_API CMapStringToPtr : public CObject {
public:
    explicit CMapStringToPtr(INT_PTR blockSize = 10);
    ~CMapStringToPtr() override;
    CMapStringToPtr(const CMapStringToPtr&) = delete;
    CMapStringToPtr& operator=(const CMapStringToPtr&) = delete;

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_map.empty(); }

    BOOL Lookup(const CString& key, void*& value) const;
    void SetAt(const CString& key, void* value) { m_map[key.units()] = value; }
    void*& operator[](const CString& key) { return m_map[key.units()]; }
    BOOL RemoveKey(const CString& key) { return m_map.erase(key.units()) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

    // Iteration: null when the map is empty; GetNextAssoc sets pos to null after the last.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, CString& key, void*& value) const;

private:
    std::map<std::u16string, void*> m_map;
};
