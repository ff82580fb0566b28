// Containers passed between the geometry core and the host: arrays of pointers and of
// objects, an object list, a pointer map and a double-word array.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mfc/CObject.h"
#include "mfc/CDWordArray.h"
#include "mfc/mfcTypes.h"
#include <unordered_map>
#include <vector>

// An array of untyped pointers in insertion order.
class ZEPMFCU_API suPtrArray : public CObject {
public:
    suPtrArray() = default;
    suPtrArray(const suPtrArray& o) : CObject(), m_items(o.m_items) {}
    suPtrArray& operator=(const suPtrArray& o) { m_items = o.m_items; return *this; }
    ~suPtrArray() override;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    // Out of range reads give null.
    void* GetAt(INT_PTR i) const { return inRange(i) ? m_items[static_cast<size_t>(i)] : nullptr; }
    void* operator[](INT_PTR i) const { return GetAt(i); }
    void SetAt(INT_PTR i, void* p) { if (inRange(i)) m_items[static_cast<size_t>(i)] = p; }
    void SetSize(INT_PTR n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n), nullptr); }
    void** GetData() { return m_items.data(); }
    INT_PTR Add(void* p) { m_items.push_back(p); return GetSize() - 1; }
    void InsertAt(INT_PTR i, void* p);
    void RemoveAt(INT_PTR i, INT_PTR count = 1);
    void RemoveAll() { m_items.clear(); }
    INT_PTR Append(const suPtrArray& src);

    // Index of the first occurrence, -1 when absent.
    INT_PTR find(const void* p) const;
    int isIn(const void* p) const { return find(p) >= 0 ? 1 : 0; }
    // Appends p unless present; 1 when appended.
    int addUnique(void* p);
    // Removes the first occurrence; 1 when one was removed.
    int findAndRemove(const void* p);

private:
    bool inRange(INT_PTR i) const { return i >= 0 && static_cast<size_t>(i) < m_items.size(); }
    std::vector<void*> m_items;
};

// A typed view of a pointer array.
template <class T>
class suTypedPtrArray : public suPtrArray {
public:
    T* GetAt(INT_PTR i) const { return static_cast<T*>(suPtrArray::GetAt(i)); }
    T* operator[](INT_PTR i) const { return GetAt(i); }
    INT_PTR Add(T* p) { return suPtrArray::Add(p); }
};

// An array of objects; it does not own them.
class ZEPMFCU_API suObArray : public CObject {
public:
    ~suObArray() override;
    INT_PTR GetSize() const { return m_items.GetSize(); }
    INT_PTR GetCount() const { return GetSize(); }
    CObject* GetAt(INT_PTR i) const { return static_cast<CObject*>(m_items.GetAt(i)); }
    CObject* operator[](INT_PTR i) const { return GetAt(i); }
    void SetAt(INT_PTR i, CObject* p) { m_items.SetAt(i, p); }
    INT_PTR Add(CObject* p) { return m_items.Add(p); }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) { m_items.RemoveAt(i, count); }
    void RemoveAll() { m_items.RemoveAll(); }
    int isIn(const CObject* p) const { return m_items.isIn(p); }
    int addUnique(CObject* p) { return m_items.addUnique(p); }

private:
    suPtrArray m_items;
};

// A list of objects in insertion order; it does not own them.
class ZEPMFCU_API suObList : public CObject {
public:
    ~suObList() override;
    INT_PTR GetCount() const { return m_items.GetSize(); }
    bool IsEmpty() const { return m_items.IsEmpty(); }
    CObject* GetAt(INT_PTR i) const { return static_cast<CObject*>(m_items.GetAt(i)); }
    void AddTail(CObject* p) { m_items.Add(p); }
    void AddHead(CObject* p) { m_items.InsertAt(0, p); }
    void RemoveAll() { m_items.RemoveAll(); }
    int isIn(const CObject* p) const { return m_items.isIn(p); }
    // Appends p unless it is already listed; 1 when appended.
    int addUnique(CObject* p) { return m_items.addUnique(p); }

private:
    suPtrArray m_items;
};

// A map from pointers to pointers; also used as a pointer set.
class ZEPMFCU_API suPtrMap : public CObject {
public:
    explicit suPtrMap(INT_PTR blockSize = 10);
    ~suPtrMap() override;
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    BOOL Lookup(const void* key, void*& value) const;
    void SetAt(const void* key, void* value) { m_map[key] = value; }
    BOOL RemoveKey(const void* key) { return m_map.erase(key) ? TRUE : FALSE; }
    void RemoveAll() { m_map.clear(); }

private:
    std::unordered_map<const void*, void*> m_map;
};

// A double-word array as the host passes them.
class ZEPMFCU_API suDWordArray : public CDWordArray {
public:
    ~suDWordArray() override;
    int isIn(DWORD v) const;
    int addUnique(DWORD v);
};
