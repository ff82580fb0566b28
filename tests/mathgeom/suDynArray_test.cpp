// Untyped dynamic arrays and their typed handle: growth rules, editing, and the archive
// record checked byte for byte.
#include "mathgeom/suDynArray.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The header lies directly before the first element, so stepping back one whole suDynArrayHeader
// from the handle reaches it. The handle must be non-null and name a live block, and the reference
// is stale once the block moves or is freed.
const suDynArrayHeader& header(const void* handle) {
    return *(static_cast<const suDynArrayHeader*>(handle) - 1);
}

int capacityOf(const void* handle) { return header(handle).capacity; }

// An int array holding values, made with the given shape.
int* makeInts(std::initializer_list<int> values, int capacity = 8, int growBy = 16, int growMode = 1) {
    void* h = suDynArrayAlloc(capacity, growBy, growMode, sizeof(int));
    // An add may move the block, so the handle is replaced after each one. Callers with a zero
    // step must ask for enough capacity up front: a refused add returns null, and the old handle
    // would be lost here.
    for (int v : values) h = voDynamicArrayAdd(h, &v);
    return static_cast<int*>(h);
}

std::vector<int> contents(const void* handle) {
    const int* p = static_cast<const int*>(handle);
    // Copying into a vector lets one comparison check both length and values. Only the counted
    // elements are read, not the spare capacity behind them.
    return std::vector<int>(p, p + voDynamicArrayCount(handle));
}

std::vector<BYTE> le32(std::initializer_list<int32_t> values) {
    std::vector<BYTE> out;
    // Bytes are taken by shifting, lowest first, so the result does not depend on the host's byte
    // order: 0x01020304 becomes 04 03 02 01 and -2 becomes FE FF FF FF.
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

std::vector<BYTE> saved(const void* handle) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    su_saveArray(handle, ar);
    // The archive buffers its output, so the bytes must be flushed before they are read from the
    // file.
    ar.Flush();
    return file.data();
}

} // namespace

TEST(DynArrayAlloc, RejectsShapesTheHeaderCannotHold) {
    struct Case { int capacity, growBy, growMode, elemSize; bool made; };
    // Zero is a valid capacity and a valid step, but not a valid element size or growth mode.
    // 40000 is refused as a step and as an element size, yet capacity has more range:
    // LargeRecordLoadsWhole allocates 71680 elements.
    const Case cases[] = {
        {8, 16, 1, 24, true},      {0, 16, 1, 24, true},     {8, 0, 2, 1, true},
        {8, 16, 3, 24, false},     {8, -1, 1, 24, false},    {8, 16, 0, 24, false},
        {8, 16, 1, 0, false},      {8, 16, 1, -4, false},    {-1, 16, 1, 24, false},
        {8, 40000, 1, 24, false},  {8, 16, 1, 40000, false},
    };
    for (const Case& c : cases) {
        void* h = suDynArrayAlloc(c.capacity, c.growBy, c.growMode, c.elemSize);
        EXPECT_EQ(h != nullptr, c.made) << c.capacity << " " << c.growBy << " " << c.growMode << " " << c.elemSize;
        if (h) {
            EXPECT_EQ(voDynamicArrayCount(h), 0);
            EXPECT_EQ(capacityOf(h), c.capacity);
            EXPECT_EQ(header(h).self, h);
            // No row of the table contains -9, so an output that is left unwritten fails the
            // checks below.
            int growBy = -9, growMode = -9, elemSize = -9;
            // The element size comes back twice, as the return value and through the last pointer.
            EXPECT_EQ(suDynamicGetStats(h, &growBy, &growMode, &elemSize), c.elemSize);
            EXPECT_EQ(growBy, c.growBy);
            EXPECT_EQ(growMode, c.growMode);
            EXPECT_EQ(elemSize, c.elemSize);
        }
        // Rejected rows reach this call with a null handle, which the free must ignore.
        voDynamicArrayFree(h);
    }
}

TEST(DynArrayAlloc, FromTemplateTakesItsShape) {
    void* t = suDynArrayAlloc(8, 5, 2, 12);
    // Only the capacity comes from the argument, 3 instead of the template's 8; step, mode and
    // element size are taken from the template's header.
    void* h = suDynArrayAlloc1(3, t);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(capacityOf(h), 3);
    EXPECT_EQ(header(h).growBy, 5);
    EXPECT_EQ(header(h).growMode, 2);
    EXPECT_EQ(header(h).elemSize, 12);
    EXPECT_EQ(suDynArrayAlloc1(-1, t), nullptr);
    EXPECT_EQ(suDynArrayAlloc1(3, nullptr), nullptr);
    voDynamicArrayFree(h);
    voDynamicArrayFree(t);
}

TEST(DynArrayGrowth, CapacitySequencesOfBothModes) {
    struct Case { int capacity, growBy, growMode; std::vector<int> expected; };
    // Mode 1 adds the step each time the array is full, as in 8, 24, 40, 56. Mode 2 doubles, as in
    // 4, 8, 16, 32. An array of capacity 0 gets its first room from the step, so its sequence
    // starts at 16.
    const Case cases[] = {
        {8, 16, 1, {8, 24, 40, 56}},
        {0, 16, 1, {16, 32}},
        {4, 4, 2, {4, 8, 16, 32}},
        {16, 16, 2, {16, 32, 64, 128}},
    };
    for (const Case& c : cases) {
        void* h = suDynArrayAlloc(c.capacity, c.growBy, c.growMode, sizeof(int));
        std::vector<int> seen;
        // The loop runs until enough distinct capacities were seen. In the first row 56 appears
        // with the 41st add, since 8, 24 and 40 elements must be filled first. An add that returns
        // null ends the test through the assertion.
        for (int i = 0; static_cast<int>(seen.size()) < static_cast<int>(c.expected.size()); ++i) {
            h = voDynamicArrayAdd(h, &i);
            ASSERT_NE(h, nullptr);
            if (seen.empty() || seen.back() != capacityOf(h)) seen.push_back(capacityOf(h));
        }
        EXPECT_EQ(seen, c.expected);
        for (int i = 0; i < voDynamicArrayCount(h); ++i) EXPECT_EQ(static_cast<int*>(h)[i], i);
        // The header's own address must be rewritten when the block moves; with a stale one the
        // free below would ignore the array.
        EXPECT_EQ(header(h).self, h);
        voDynamicArrayFree(h);
    }
}

TEST(DynArrayGrowth, ZeroStepArrayThatIsFullRefusesAndKeepsItsElements) {
    int* h = makeInts({7, 8}, 2, 0, 1);
    int v = 9;
    // The result is not assigned to h: a refused add returns null but leaves the old block alive,
    // and the caller still owns it.
    EXPECT_EQ(voDynamicArrayAdd(h, &v), nullptr);
    EXPECT_EQ(voDynamicArrayInsertAt(h, 0, &v), nullptr);
    EXPECT_EQ(contents(h), (std::vector<int>{7, 8}));
    voDynamicArrayFree(h);
}

TEST(DynArrayGrowth, AddingAnElementOfTheArrayItself) {
    int* h = makeInts({1, 2}, 2, 2, 1);
    h = static_cast<int*>(voDynamicArrayAdd(h, &h[0])); // full: the block moves
    ASSERT_NE(h, nullptr);
    // At this point the array is {1, 2, 1} with room for four. Shifting the tail puts the old
    // first element, 1, where the source 2 was, so a copy made from that address after the shift
    // would insert the wrong value.
    h = static_cast<int*>(voDynamicArrayInsertAt(h, 0, &h[1])); // the source shifts with the tail
    h = static_cast<int*>(voDynamicArrayInsertAt(h, 4, &h[0])); // full: the block moves
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(contents(h), (std::vector<int>{2, 1, 2, 1, 2}));
    voDynamicArrayFree(h);
}

TEST(DynArrayReserve, WholeStepsOrExactlyNForAZeroStep) {
    int* h = makeInts({1, 2, 3}, 4, 16, 2);
    EXPECT_EQ(voDynArrayRealloc(h, 4), h); // room already
    h = static_cast<int*>(voDynArrayRealloc(h, 37));
    // The request lacks 33 slots, which takes three steps of 16 and gives 52. Doubling from 4
    // would have given 64, so mode 2 plays no part in an explicit reserve.
    EXPECT_EQ(capacityOf(h), 4 + 3 * 16); // ceil(33 / 16) steps, whatever the mode
    EXPECT_EQ(contents(h), (std::vector<int>{1, 2, 3}));
    voDynamicArrayFree(h);

    int* z = makeInts({5}, 1, 0, 1);
    z = static_cast<int*>(voDynArrayRealloc(z, 10));
    ASSERT_NE(z, nullptr);
    // A zero step blocks growth by adding, but an explicit reserve still succeeds and allocates
    // just what was asked for.
    EXPECT_EQ(capacityOf(z), 10);
    EXPECT_EQ(contents(z), (std::vector<int>{5}));
    voDynamicArrayFree(z);
}

TEST(DynArrayEdit, ResizeOnlyShrinks) {
    int* h = makeInts({1, 2, 3, 4});
    // A size above the count or below zero changes nothing and still returns the handle, so the
    // return value does not tell a refusal from success.
    EXPECT_EQ(voDynamicArrayResize(h, 9), h);
    EXPECT_EQ(voDynamicArrayCount(h), 4);
    EXPECT_EQ(voDynamicArrayResize(h, -1), h);
    EXPECT_EQ(voDynamicArrayCount(h), 4);
    EXPECT_EQ(voDynamicArrayResize(h, 2), h);
    EXPECT_EQ(contents(h), (std::vector<int>{1, 2}));
    // Shrinking lowers the count only; the block keeps its eight slots.
    EXPECT_EQ(capacityOf(h), 8);
    EXPECT_EQ(voDynamicArrayResize(nullptr, 0), nullptr);
    voDynamicArrayFree(h);
}

TEST(DynArrayEdit, TrimOnlyWhenMoreThanTheFractionIsUnused) {
    // With 40 slots, 29 elements leave 11 unused, or 0.275, which is above the 0.25 limit and
    // trims the block to 29. With 30 elements exactly 0.25 is unused, and the block stays as it
    // is.
    for (int count : {29, 30}) {
        void* h = suDynArrayAlloc(40, 16, 1, sizeof(int));
        for (int i = 0; i < count; ++i) h = voDynamicArrayAdd(h, &i);
        h = voDynamicArrayFreeExtra(h, 0.25);
        EXPECT_EQ(capacityOf(h), count == 29 ? 29 : 40) << count;
        EXPECT_EQ(voDynamicArrayCount(h), count);
        EXPECT_EQ(static_cast<int*>(h)[count - 1], count - 1);
        voDynamicArrayFree(h);
    }
}

TEST(DynArrayEdit, InsertSetAndRemoveWithTheirRangeChecks) {
    int* h = makeInts({1, 2, 3});
    int v = 9;
    EXPECT_EQ(voDynamicArrayInsertAt(h, -1, &v), nullptr);
    EXPECT_EQ(voDynamicArrayInsertAt(h, 4, &v), nullptr);
    // An index equal to the count is valid and appends; one beyond it, as above, is refused.
    h = static_cast<int*>(voDynamicArrayInsertAt(h, 3, &v));
    h = static_cast<int*>(voDynamicArrayInsertAt(h, 0, &v));
    EXPECT_EQ(contents(h), (std::vector<int>{9, 1, 2, 3, 9}));

    const int src[] = {5, 6};
    // Writing two elements from index 4 needs slots 4 and 5, but the count is 5. The spare
    // capacity does not make slot 5 writable.
    EXPECT_EQ(voDynamicArraySetAt(h, src, 4, 2), nullptr); // past the count
    EXPECT_EQ(voDynamicArraySetAt(h, src, -1, 1), nullptr);
    EXPECT_EQ(voDynamicArraySetAt(h, src, 1, 0), nullptr);
    EXPECT_EQ(voDynamicArraySetAt(h, src, 1, 2), h);
    EXPECT_EQ(contents(h), (std::vector<int>{9, 5, 6, 3, 9}));

    // The return value is the count after the call, so a refused removal shows as an unchanged 5.
    EXPECT_EQ(voDynamicArrayRemoveAt(h, 3, 3), 5); // past the end: nothing
    EXPECT_EQ(voDynamicArrayRemoveAt(h, -1, 1), 5);
    EXPECT_EQ(voDynamicArrayRemoveAt(h, 1, 0), 5);
    EXPECT_EQ(voDynamicArrayRemoveAt(h, 1, 2), 3);
    EXPECT_EQ(contents(h), (std::vector<int>{9, 3, 9}));
    voDynamicArrayFree(h);
}

TEST(DynArrayEdit, AppendGrowsByTheLargerOfStepAndSource) {
    int* a = makeInts({1, 2}, 2, 2, 1);
    int* b = makeInts({3, 4, 5});
    a = static_cast<int*>(voDynamicArrayAppend(a, b));
    // The array is full and its step is 2, but the source brings 3 elements, so the capacity grows
    // by 3 to 5.
    EXPECT_EQ(capacityOf(a), 2 + 3);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 4, 5}));

    void* doubles = suDynArrayAlloc(4, 4, 1, sizeof(double));
    double d = 1.5;
    doubles = voDynamicArrayAdd(doubles, &d);
    EXPECT_EQ(voDynamicArrayAppend(a, doubles), a); // another element size: unchanged
    EXPECT_EQ(voDynamicArrayAppend(a, nullptr), a);
    EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 4, 5}));
    voDynamicArrayFree(doubles);
    voDynamicArrayFree(b);
    voDynamicArrayFree(a);
}

TEST(DynArrayEdit, AppendToItselfDoublesTheContent) {
    for (int capacity : {3, 8}) { // the block moves, or has room
        int* a = makeInts({1, 2, 3}, capacity, 1, 1);
        // Source and destination are one block here. When it moves, the source handle goes stale,
        // and the count rises during the call, so neither may be relied on after the change.
        a = static_cast<int*>(voDynamicArrayAppend(a, a));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 1, 2, 3})) << capacity;
        voDynamicArrayFree(a);
    }
}

TEST(DynArrayEdit, CopyKeepsShapeAndOwnsItsBlock) {
    int* a = makeInts({4, 5, 6}, 10, 3, 2);
    for (int trim : {0, 1}) {
        int* c = static_cast<int*>(voDynamicArrayCopy(a, trim));
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c, a);
        // A header copied as it stands would still name the source block, and voDynamicArrayFree
        // would then ignore the copy.
        EXPECT_EQ(header(c).self, c);
        EXPECT_EQ(capacityOf(c), trim ? 3 : 10);
        EXPECT_EQ(header(c).growBy, 3);
        EXPECT_EQ(header(c).growMode, 2);
        EXPECT_EQ(contents(c), contents(a));
        voDynamicArrayFree(c);
    }
    EXPECT_EQ(voDynamicArrayCopy(nullptr, 1), nullptr);
    voDynamicArrayFree(a);
}

TEST(DynArrayEdit, FreeIgnoresAHandleItsHeaderDoesNotName) {
    // A header copied elsewhere names the original block, not this address: the free must
    // not hand this memory to the heap.
    int* a = makeInts({1});
    // The buffer has to be aligned for the header, because the free reads it in place just before
    // the handle it is given.
    alignas(suDynArrayHeader) unsigned char fake[sizeof(suDynArrayHeader) + sizeof(int)];
    std::memcpy(fake, &header(a), sizeof(suDynArrayHeader));
    voDynamicArrayFree(fake + sizeof(suDynArrayHeader));
    voDynamicArrayFree(nullptr);
    EXPECT_EQ(contents(a), (std::vector<int>{1}));
    voDynamicArrayFree(a);
}

TEST(DynArrayArchive, RecordsByteForByte) {
    EXPECT_EQ(saved(nullptr), le32({0}));

    void* empty = suDynArrayAlloc(5, 7, 2, 24);
    // A record is element size, step, growth mode and count, followed by the elements. Capacity is
    // not stored: the 5 given above appears nowhere. A null handle is written as a single zero in
    // place of the element size.
    EXPECT_EQ(saved(empty), le32({24, 7, 2, 0}));
    voDynamicArrayFree(empty);

    int* ints = makeInts({1, -2, 0x01020304}, 8, 16, 1);
    EXPECT_EQ(saved(ints), le32({4, 16, 1, 3, 1, -2, 0x01020304}));
    voDynamicArrayFree(ints);
}

TEST(DynArrayArchive, LoadsHandMadeRecordsAndStaysInStep) {
    std::vector<BYTE> bytes = le32({4, 3, 2, 2, 10, 20});
    std::vector<BYTE> nullRecord = le32({0});
    std::vector<BYTE> emptyRecord = le32({8, 16, 1, 0});
    bytes.insert(bytes.end(), nullRecord.begin(), nullRecord.end());
    bytes.insert(bytes.end(), emptyRecord.begin(), emptyRecord.end());
    // A marker after the last record shows whether the loader consumed exactly the bytes of the
    // records before it.
    std::vector<BYTE> sentinel = le32({0x7A7A7A7A});
    bytes.insert(bytes.end(), sentinel.begin(), sentinel.end());

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    void* h = su_loadArray(ar);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(contents(h), (std::vector<int>{10, 20}));
    // As the record carries no capacity, the loaded block is made just large enough for its two
    // elements.
    EXPECT_EQ(capacityOf(h), 2);
    EXPECT_EQ(header(h).growBy, 3);
    EXPECT_EQ(header(h).growMode, 2);
    EXPECT_EQ(header(h).self, h);
    // The null record is only four bytes long; reading on for a step or count would eat into the
    // next record.
    EXPECT_EQ(su_loadArray(ar), nullptr);
    void* e = su_loadArray(ar);
    ASSERT_NE(e, nullptr); // an empty array is a block, not null
    EXPECT_EQ(voDynamicArrayCount(e), 0);
    EXPECT_EQ(header(e).elemSize, 8);
    LONG tail = 0;
    ar >> tail;
    EXPECT_EQ(tail, 0x7A7A7A7A);
    voDynamicArrayFree(e);
    voDynamicArrayFree(h);
}

TEST(DynArrayArchive, RoundTripOfPointLikeElements) {
    struct Triple { double x, y, z; };
    suDynamicArray<Triple> pts;
    // Thirty elements leave the default array with capacity 40 (8, 24, 40), so writing the
    // capacity instead of the count would show in the record size.
    for (int i = 0; i < 30; ++i) pts.Add(Triple{i * 1.5, -i * 0.25, 1e300 / (i + 1)});
    std::vector<BYTE> bytes = saved(pts.getHandle());
    ASSERT_EQ(bytes.size(), 16u + 30u * sizeof(Triple));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    Triple* back = static_cast<Triple*>(su_loadArray(ar));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(voDynamicArrayCount(back), 30);
    EXPECT_EQ(std::memcmp(back, pts.getHandle(), 30 * sizeof(Triple)), 0);
    // The loaded block may differ in capacity from the original and still has to produce the same
    // record.
    EXPECT_EQ(saved(back), bytes);
    voDynamicArrayFree(back);
}

TEST(DynArrayArchive, CorruptAndTruncatedRecordsLoadAsNull) {
    const std::vector<BYTE> records[] = {
        le32({-4, 16, 1, 1, 0}),           // negative element size
        le32({4, 16, 3, 1, 0}),            // unknown growth mode
        le32({4, -1, 1, 1, 0}),            // negative step
        le32({4, 16, 1, -1, 0}),           // negative count
        le32({40000, 16, 1, 1, 0}),        // element size beyond the header's field
        le32({4, 16, 1, 3, 1, 2}),         // one element short
        le32({4, 16}),                     // header cut short
        {0x04, 0x00},                      // not even an element size
        le32({32767, 16, 1, 0x7FFFFFFF, 1}), // a count no document could fill
    };
    for (const std::vector<BYTE>& record : records) {
        CMemFile file(record);
        CArchive ar(&file, CArchive::load);
        void* h = nullptr;
        // A short read must surface as null and not as an exception. In the last record, element
        // size times count is about 7e13 bytes, more than 32 bits can hold.
        EXPECT_NO_THROW(h = su_loadArray(ar));
        EXPECT_EQ(h, nullptr) << record.size();
        voDynamicArrayFree(h);
    }
}

TEST(DynArrayArchive, LargeRecordLoadsWhole) {
    // Larger than the size read straight into a block: staged as it arrives.
    const int count = 70 * 1024;
    const int elemSize = 1024;
    // Reserving the full 71680 elements of 1024 bytes, 70 MiB in total, means the fill loop never
    // has to grow the block.
    void* h = suDynArrayAlloc(count, 16, 2, elemSize);
    std::vector<unsigned char> element(elemSize);
    for (int i = 0; i < count; ++i) {
        std::memset(element.data(), i & 0xFF, elemSize);
        // The index written over the first bytes makes each element unique, since the fill pattern
        // alone repeats after 256 elements. A misplaced piece of the data therefore shows in the
        // comparison.
        std::memcpy(element.data(), &i, sizeof i);
        h = voDynamicArrayAdd(h, element.data());
    }
    std::vector<BYTE> bytes = saved(h);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    void* back = su_loadArray(ar);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(voDynamicArrayCount(back), count);
    EXPECT_EQ(std::memcmp(back, h, static_cast<size_t>(count) * elemSize), 0);
    voDynamicArrayFree(back);

    // Losing only the final byte must fail the whole load; a shortened array is not an acceptable
    // result.
    bytes.resize(bytes.size() - 1);
    CMemFile cut(bytes);
    CArchive arCut(&cut, CArchive::load);
    EXPECT_EQ(su_loadArray(arCut), nullptr);
    voDynamicArrayFree(h);
}

TEST(DynamicArrayTyped, AddMakesTheDefaultBlockAndReturnsIndices) {
    suDynamicArray<double> a;
    EXPECT_EQ(a.getSize(), 0);
    EXPECT_EQ(a.getHandle(), nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a.Add(i * 0.5 + 1.0), i);
    EXPECT_EQ(capacityOf(a.getHandle()), 8);
    EXPECT_EQ(header(a.getHandle()).growBy, 16);
    EXPECT_EQ(header(a.getHandle()).growMode, 1);
    // The array holds 8 of 8 elements, so this add moves the block while its argument still refers
    // to the old one. The value must be saved first.
    EXPECT_EQ(a.Add(a[0]), 8); // an element of the array itself, as the block moves
    EXPECT_EQ(capacityOf(a.getHandle()), 24);
    EXPECT_EQ(a[7], 4.5);
    EXPECT_EQ(a[8], 1.0);

    a.setSize(3);
    EXPECT_EQ(a.getSize(), 3);
    a.free();
    EXPECT_EQ(a.getHandle(), nullptr);
    a.setSize(0);
    a.setSize(5); // no block: reported as a range error, nothing else
    EXPECT_EQ(a.getSize(), 0);
}

TEST(DynamicArrayTyped, AllocFailureAndDeepCopies) {
    suDynamicArray<int> a;
    EXPECT_EQ(a.alloc(1, 0, 1), 1);
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), -1); // cannot grow; keeps its block
    EXPECT_EQ(a.getSize(), 1);
    // The invalid mode makes alloc return 0, and the block held until then is gone as well: the
    // handle is null afterwards.
    EXPECT_EQ(a.alloc(4, 4, 7), 0);
    EXPECT_EQ(a.getHandle(), nullptr);

    ASSERT_EQ(a.alloc(2, 2, 2), 1);
    a.Add(7);
    a.Add(8);
    suDynamicArray<int> b(a);
    // The source was full at two elements, so the copy has to grow for this add. The sizes checked
    // below show that the growth stays in b.
    b.Add(9);
    suDynamicArray<int> c;
    c = b;
    c[0] = 70;
    EXPECT_EQ(a.getSize(), 2);
    EXPECT_EQ(b.getSize(), 3);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(c[0], 70);
    suDynamicArray<int> d(std::move(c));
    // The move hands over the block itself and leaves the source without one, so only one of the
    // two frees it.
    EXPECT_EQ(c.getHandle(), nullptr);
    EXPECT_EQ(d.getSize(), 3);
}
