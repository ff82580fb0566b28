// Untyped dynamic arrays: allocation, growth, editing and the archive form.
#include "mathgeom/suDynArray.h"
#include "mfc/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

const int64_t kMaxField16 = std::numeric_limits<int16_t>::max();
const int64_t kMaxCount = std::numeric_limits<int32_t>::max();

suDynArrayHeader* headerOf(const void* handle) {
    return reinterpret_cast<suDynArrayHeader*>(const_cast<char*>(static_cast<const char*>(handle)) -
                                               sizeof(suDynArrayHeader));
}

char* elementAt(void* handle, int64_t index, int elemSize) {
    return static_cast<char*>(handle) + index * elemSize;
}

// Bytes of a block with room for capacity elements, or 0 when that does not fit a size_t.
size_t blockBytes(int64_t capacity, int elemSize) {
    if (capacity < 0 || elemSize <= 0) return 0;
    const uint64_t room = std::numeric_limits<size_t>::max() - sizeof(suDynArrayHeader);
    if (static_cast<uint64_t>(capacity) > room / static_cast<uint64_t>(elemSize)) return 0;
    return sizeof(suDynArrayHeader) + static_cast<size_t>(capacity) * static_cast<size_t>(elemSize);
}

bool validShape(int64_t capacity, int64_t growBy, int64_t growMode, int64_t elemSize) {
    return capacity >= 0 && capacity <= kMaxCount && elemSize >= 1 && elemSize <= kMaxField16 &&
           growBy >= 0 && growBy <= kMaxField16 && (growMode == 1 || growMode == 2);
}

void* makeBlock(int capacity, int growBy, int growMode, int elemSize) {
    size_t bytes = blockBytes(capacity, elemSize);
    if (bytes == 0) return nullptr;
    auto* header = static_cast<suDynArrayHeader*>(std::malloc(bytes));
    if (!header) return nullptr;
    header->count = 0;
    header->capacity = capacity;
    header->elemSize = static_cast<int16_t>(elemSize);
    header->growBy = static_cast<int16_t>(growBy);
    header->growMode = static_cast<int16_t>(growMode);
    header->self = header + 1;
    return header->self;
}

// A new block with room for newCapacity elements holding the header and the first
// copyCount elements of the old one. The old block stays valid until releaseBlock, so a
// caller may still read from it (an element being added may live in it).
void* moveBlock(void* handle, int64_t newCapacity, int copyCount) {
    suDynArrayHeader* old = headerOf(handle);
    if (newCapacity > kMaxCount) return nullptr;
    size_t bytes = blockBytes(newCapacity, old->elemSize);
    if (bytes == 0) return nullptr;
    auto* header = static_cast<suDynArrayHeader*>(std::malloc(bytes));
    if (!header) return nullptr;
    std::memcpy(header, old, sizeof(suDynArrayHeader) + static_cast<size_t>(copyCount) * old->elemSize);
    header->capacity = static_cast<int32_t>(newCapacity);
    header->self = header + 1;
    return header->self;
}

void releaseBlock(void* handle) {
    suDynArrayHeader* header = headerOf(handle);
    header->self = nullptr;
    std::free(header);
}

// The growth step for one more element of a full array; 0 or less means it cannot grow.
int64_t growthForOne(const suDynArrayHeader* header) {
    int64_t extra = header->growBy;
    if (header->growMode == 2 && header->count >= header->growBy) extra = header->count;
    return extra;
}

bool pointsIntoBlock(const void* handle, const void* p) {
    const suDynArrayHeader* header = headerOf(handle);
    const char* first = static_cast<const char*>(handle);
    const char* last = first + static_cast<size_t>(header->capacity) * header->elemSize;
    const char* q = static_cast<const char*>(p);
    return q >= first && q < last;
}

// Archive transfers go in pieces that fit CArchive's UINT counts.
const uint64_t kChunk = 1u << 20;

// Reads exactly bytes into dest; false when the archive delivers less.
bool readBytes(CArchive& ar, char* dest, uint64_t bytes) {
    while (bytes > 0) {
        UINT chunk = static_cast<UINT>(std::min(bytes, kChunk));
        UINT got = ar.Read(dest, chunk);
        if (got != chunk) return false;
        dest += chunk;
        bytes -= chunk;
    }
    return true;
}

// Consumes up to bytes from the archive so that what follows the record stays in step.
void skipBytes(CArchive& ar, uint64_t bytes) {
    std::vector<char> scratch(static_cast<size_t>(std::min(bytes, kChunk)));
    while (bytes > 0) {
        UINT chunk = static_cast<UINT>(std::min(bytes, kChunk));
        if (ar.Read(scratch.data(), chunk) != chunk) return;
        bytes -= chunk;
    }
}

// Records up to this size are read straight into their block; larger ones are staged as
// the bytes arrive, so a corrupt count cannot make us reserve memory the data never fills.
const uint64_t kDirectReadLimit = 64u << 20;

void* loadElements(CArchive& ar, int count, int growBy, int growMode, int elemSize) {
    const uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(elemSize);
    if (bytes <= kDirectReadLimit) {
        void* handle = makeBlock(count, growBy, growMode, elemSize);
        if (!handle) {
            skipBytes(ar, bytes);
            return nullptr;
        }
        if (!readBytes(ar, static_cast<char*>(handle), bytes)) {
            releaseBlock(handle);
            return nullptr;
        }
        headerOf(handle)->count = count;
        return handle;
    }
    std::vector<char> staged;
    uint64_t done = 0;
    try {
        while (done < bytes) {
            uint64_t chunk = std::min(bytes - done, kChunk);
            staged.resize(static_cast<size_t>(done + chunk));
            if (!readBytes(ar, staged.data() + done, chunk)) return nullptr;
            done += chunk;
        }
    } catch (const std::bad_alloc&) {
        std::vector<char>().swap(staged);
        skipBytes(ar, bytes - done);
        return nullptr;
    }
    void* handle = makeBlock(count, growBy, growMode, elemSize);
    if (!handle) return nullptr;
    std::memcpy(handle, staged.data(), static_cast<size_t>(bytes));
    headerOf(handle)->count = count;
    return handle;
}

} // namespace

extern "C" {

void* suDynArrayAlloc(int capacity, int growBy, int growMode, int elemSize) {
    if (!validShape(capacity, growBy, growMode, elemSize)) return nullptr;
    return makeBlock(capacity, growBy, growMode, elemSize);
}

void* suDynArrayAlloc1(int capacity, const void* templateHandle) {
    if (capacity < 0 || !templateHandle) return nullptr;
    const suDynArrayHeader* t = headerOf(templateHandle);
    return makeBlock(capacity, t->growBy, t->growMode, t->elemSize);
}

void* voDynArrayRealloc(void* handle, int n) {
    if (!handle) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if (header->capacity >= n) return handle;
    int64_t capacity = header->capacity;
    int64_t newCapacity = n;
    // Whole growth steps; a zero step cannot reach n by steps, so reserve exactly n.
    if (header->growBy > 0) {
        int64_t steps = (n - capacity + header->growBy - 1) / header->growBy;
        newCapacity = std::min(capacity + steps * header->growBy, kMaxCount);
    }
    void* moved = moveBlock(handle, newCapacity, header->capacity);
    if (!moved) return nullptr;
    releaseBlock(handle);
    return moved;
}

int voDynamicArrayCount(const void* handle) {
    return handle ? headerOf(handle)->count : 0;
}

int suDynamicGetStats(const void* handle, int* growBy, int* growMode, int* elemSize) {
    if (!handle) return 0;
    const suDynArrayHeader* header = headerOf(handle);
    if (growBy) *growBy = header->growBy;
    if (growMode) *growMode = header->growMode;
    if (elemSize) *elemSize = header->elemSize;
    return header->elemSize;
}

void* voDynamicArrayFreeExtra(void* handle, double fraction) {
    if (!handle) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if ((1.0 - fraction) * header->capacity <= header->count) return handle;
    void* moved = moveBlock(handle, header->count, header->count);
    if (!moved) return handle; // trimming is only an economy: keep the larger block
    releaseBlock(handle);
    return moved;
}

void* voDynamicArrayAdd(void* handle, const void* element) {
    if (!handle || !element) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    const int elemSize = header->elemSize;
    if (header->count < header->capacity) {
        std::memmove(elementAt(handle, header->count, elemSize), element, elemSize);
        ++header->count;
        return handle;
    }
    int64_t extra = growthForOne(header);
    if (extra <= 0) return nullptr;
    void* moved = moveBlock(handle, header->capacity + extra, header->capacity);
    if (!moved) return nullptr;
    suDynArrayHeader* grown = headerOf(moved);
    // The old block is still alive here, so element may point into it.
    std::memcpy(elementAt(moved, grown->count, elemSize), element, elemSize);
    ++grown->count;
    releaseBlock(handle);
    return moved;
}

void voDynamicArrayFree(void* handle) {
    if (!handle) return;
    if (headerOf(handle)->self == handle) releaseBlock(handle);
}

void* voDynamicArrayResize(void* handle, int n) {
    if (!handle) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if (n >= 0 && n < header->count) header->count = n;
    return handle;
}

void* voDynamicArrayInsertAt(void* handle, int index, const void* element) {
    if (!handle || !element) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if (index < 0 || index > header->count) return nullptr;
    const int elemSize = header->elemSize;

    // Moving the tail would shift an element of this array out from under the pointer.
    unsigned char local[256];
    unsigned char* heldCopy = nullptr;
    if (pointsIntoBlock(handle, element)) {
        heldCopy = elemSize <= static_cast<int>(sizeof(local)) ? local
                                                               : static_cast<unsigned char*>(std::malloc(elemSize));
        if (!heldCopy) return nullptr;
        std::memcpy(heldCopy, element, elemSize);
        element = heldCopy;
    }

    void* target = handle;
    if (header->count >= header->capacity) {
        int64_t extra = growthForOne(header);
        target = extra > 0 ? moveBlock(handle, header->capacity + extra, header->capacity) : nullptr;
    }
    if (target) {
        suDynArrayHeader* th = headerOf(target);
        char* slot = elementAt(target, index, elemSize);
        std::memmove(slot + elemSize, slot, static_cast<size_t>(th->count - index) * elemSize);
        std::memcpy(slot, element, elemSize);
        ++th->count;
        if (target != handle) releaseBlock(handle);
    }
    if (heldCopy && heldCopy != local) std::free(heldCopy);
    return target;
}

void* voDynamicArraySetAt(void* handle, const void* source, int index, int n) {
    if (!handle || !source) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if (index < 0 || n <= 0 || static_cast<int64_t>(index) + n > header->count) return nullptr;
    std::memmove(elementAt(handle, index, header->elemSize), source,
                 static_cast<size_t>(n) * header->elemSize);
    return handle;
}

int voDynamicArrayRemoveAt(void* handle, int index, int n) {
    if (!handle) return 0;
    suDynArrayHeader* header = headerOf(handle);
    if (n <= 0 || index < 0 || static_cast<int64_t>(index) + n > header->count) return header->count;
    const int elemSize = header->elemSize;
    std::memmove(elementAt(handle, index, elemSize), elementAt(handle, static_cast<int64_t>(index) + n, elemSize),
                 static_cast<size_t>(header->count - index - n) * elemSize);
    header->count -= n;
    return header->count;
}

void* voDynamicArrayAppend(void* handle, const void* sourceHandle) {
    if (!handle) return nullptr;
    suDynArrayHeader* header = headerOf(handle);
    if (!sourceHandle || headerOf(sourceHandle)->elemSize != header->elemSize) return handle;
    // Read the source count before any move: the source may be this very array.
    const int64_t m = headerOf(sourceHandle)->count;
    if (m == 0) return handle;
    const int elemSize = header->elemSize;
    if (header->count + m > kMaxCount) return nullptr;

    void* target = handle;
    if (header->capacity < header->count + m) {
        int64_t extra = std::max<int64_t>(header->growBy, m);
        if (header->growMode == 2 && header->count >= extra) extra = header->count;
        if (extra <= 0) return nullptr;
        target = moveBlock(handle, header->capacity + extra, header->capacity);
        if (!target) return nullptr;
    }
    suDynArrayHeader* th = headerOf(target);
    // The old block (and so a self source) stays alive until the copy is done.
    std::memmove(elementAt(target, th->count, elemSize), sourceHandle, static_cast<size_t>(m) * elemSize);
    th->count += static_cast<int32_t>(m);
    if (target != handle) releaseBlock(handle);
    return target;
}

void* voDynamicArrayCopy(const void* handle, int trim) {
    if (!handle) return nullptr;
    const suDynArrayHeader* header = headerOf(handle);
    int capacity = trim ? header->count : header->capacity;
    return moveBlock(const_cast<void*>(handle), capacity, header->count);
}

void voDynamicArrayRangeError(void) {}

void su_saveArray(const void* handle, CArchive& ar) {
    if (!handle) {
        ar << static_cast<LONG>(0);
        return;
    }
    const suDynArrayHeader* header = headerOf(handle);
    ar << static_cast<LONG>(header->elemSize) << static_cast<LONG>(header->growBy)
       << static_cast<LONG>(header->growMode) << static_cast<LONG>(header->count);
    uint64_t bytes = static_cast<uint64_t>(header->count) * header->elemSize;
    const char* data = static_cast<const char*>(handle);
    while (bytes > 0) {
        UINT chunk = static_cast<UINT>(std::min(bytes, kChunk));
        ar.Write(data, chunk);
        data += chunk;
        bytes -= chunk;
    }
}

void* su_loadArray(CArchive& ar) {
    try {
        LONG elemSize = 0;
        ar >> elemSize;
        if (elemSize == 0) return nullptr;
        LONG growBy = 0, growMode = 0, count = 0;
        ar >> growBy >> growMode >> count;
        // Stored values come from a document: refuse any the allocator would not accept.
        if (!validShape(count, growBy, growMode, elemSize)) return nullptr;
        return loadElements(ar, count, growBy, growMode, elemSize);
    } catch (...) {
        // A truncated record (or a failing archive) loads as no array.
        return nullptr;
    }
}

} // extern "C"
