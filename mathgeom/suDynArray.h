// Untyped dynamic arrays: a heap block holding a small header followed by the elements.
// The handle is the address of element 0, so the elements index like a plain array; every
// call that may move the block returns the handle to use from then on.
#pragma once
#include "mathgeom/mgExport.h"
#include <cstdint>
#include <utility>

class CArchive;

// The header in front of element 0. The self pointer holds the block's handle; it is set
// whenever the block is made or moved and cleared when the block is freed.
struct suDynArrayHeader {
    int32_t count;    // elements in use
    int32_t capacity; // elements the block has room for
    int16_t elemSize; // bytes per element, at least 1
    int16_t growBy;   // growth step in elements, at least 0
    int16_t growMode; // 1 linear, 2 doubling
    void* self;       // the handle of this block
};

// Element 0 follows the header directly, so the header's size keeps elements of any plain
// type (doubles included) aligned.
static_assert(sizeof(suDynArrayHeader) % alignof(double) == 0, "header must keep elements aligned");

extern "C" {

ZEPMGU_API void* suDynArrayAlloc(int capacity, int growBy, int growMode, int elemSize);
ZEPMGU_API void* suDynArrayAlloc1(int capacity, const void* templateHandle);
ZEPMGU_API void* voDynArrayRealloc(void* handle, int n);
ZEPMGU_API int voDynamicArrayCount(const void* handle);
ZEPMGU_API int suDynamicGetStats(const void* handle, int* growBy, int* growMode, int* elemSize);
ZEPMGU_API void* voDynamicArrayFreeExtra(void* handle, double fraction);
ZEPMGU_API void* voDynamicArrayAdd(void* handle, const void* element);
ZEPMGU_API void voDynamicArrayFree(void* handle);
ZEPMGU_API void* voDynamicArrayResize(void* handle, int n);
ZEPMGU_API void* voDynamicArrayInsertAt(void* handle, int index, const void* element);
ZEPMGU_API void* voDynamicArraySetAt(void* handle, const void* source, int index, int n);
ZEPMGU_API int voDynamicArrayRemoveAt(void* handle, int index, int n);
ZEPMGU_API void* voDynamicArrayAppend(void* handle, const void* sourceHandle);
ZEPMGU_API void* voDynamicArrayCopy(const void* handle, int trim);
ZEPMGU_API void voDynamicArrayRangeError(void);
ZEPMGU_API void su_saveArray(const void* handle, CArchive& ar);
ZEPMGU_API void* su_loadArray(CArchive& ar);

} // extern "C"

// A typed handle over an untyped dynamic array of plain-data elements (copied by their
// bytes). The handle is null while the array has no block. Copies are deep: each object
// owns its own block.
template <class T>
class suDynamicArray {
public:
    suDynamicArray() : m_data(nullptr) {}
    ~suDynamicArray() { free(); }

    suDynamicArray(const suDynamicArray& other)
        : m_data(static_cast<T*>(voDynamicArrayCopy(other.m_data, 0))) {}
    suDynamicArray(suDynamicArray&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
    suDynamicArray& operator=(const suDynamicArray& other) {
        if (this != &other) {
            T* copy = static_cast<T*>(voDynamicArrayCopy(other.m_data, 0));
            free();
            m_data = copy;
        }
        return *this;
    }
    suDynamicArray& operator=(suDynamicArray&& other) noexcept {
        if (this != &other) {
            free();
            m_data = other.m_data;
            other.m_data = nullptr;
        }
        return *this;
    }

    // Appends a copy of value, making the block (room for 8, growing by 16) on first use.
    // Returns the new element's index, or -1 when the array cannot grow.
    int Add(const T& value) {
        if (!m_data) {
            m_data = static_cast<T*>(suDynArrayAlloc(8, 16, 1, static_cast<int>(sizeof(T))));
            if (!m_data) return -1;
        }
        void* grown = voDynamicArrayAdd(m_data, &value);
        if (!grown) return -1;
        m_data = static_cast<T*>(grown);
        return voDynamicArrayCount(m_data) - 1;
    }

    // Replaces any block by a new empty one; 1 when it was made, else 0.
    int alloc(int capacity, int growBy, int growMode) {
        free();
        m_data = static_cast<T*>(suDynArrayAlloc(capacity, growBy, growMode, static_cast<int>(sizeof(T))));
        return m_data ? 1 : 0;
    }

    void free() {
        if (m_data) {
            voDynamicArrayFree(m_data);
            m_data = nullptr;
        }
    }

    // Shrinks the count only; asking an array without a block for elements is a range error.
    void setSize(int n) {
        if (m_data)
            voDynamicArrayResize(m_data, n);
        else if (n != 0)
            voDynamicArrayRangeError();
    }

    int getSize() const { return m_data ? voDynamicArrayCount(m_data) : 0; }

    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }

    // The untyped handle, for the voDynamicArray family and the archive functions.
    T* getHandle() const { return m_data; }

private:
    T* m_data;
};
