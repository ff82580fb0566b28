/*
 * Stores ints and reals in kernel lists reached through each object's tag, and lays points and
 * vectors over the real list as three consecutive reals. The first add makes the kernel list;
 * until then the tag is 0, and reading or removing by index does nothing. Callers count from 0 and
 * the kernel from 1, so an index gains one on its way into a kernel call.
 */
#include "kernel/gcNumberList.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

// ---- gcIntList_c ----------------------------------------------------------------------------

gcIntList_c::~gcIntList_c() { gcListOps::deleteList(tag); }

void gcIntList_c::destroy() {
    gcListOps::deleteList(tag);
    // With the tag at 0 the next add starts a new list, and the destructor does not pass the
    // deleted tag again.
    tag = 0;
}

void gcIntList_c::add(int value) {
    if (tag == 0) tag = gcListOps::make(edsps::LIST_TYPE_INT);
    int pos = 0, one = 1, ifail = 0;
    gc_kernelCall([&] { PTINLI(&tag, &pos, &one, &value, &ifail); });
}

int gcIntList_c::count() const { return gcListOps::count(tag); }

int gcIntList_c::getAt(int i) const {
    // A refused index gives 0, which the caller cannot tell from a stored 0.
    if (tag == 0 || i < 0 || i >= count()) return 0;
    int list = tag, pos = i + 1, one = 1, value = 0, ifail = 0;
    gc_kernelCall([&] { GTINLI(&list, &pos, &one, &value, &ifail); });
    return ifail == 0 ? value : 0;
}

void gcIntList_c::removeAt(int i) {
    if (tag == 0 || i < 0 || i >= count()) return;
    gcListOps::remove(tag, i + 1, 1);
}

void gcIntList_c::removeAll() {
    const int n = count();
    if (n > 0) gcListOps::remove(tag, 1, n);
}

int gcIntList_c::append(gcIntList_c* other) {
    if (!other || other->tag == 0) return 0;
    // The count is taken before the loop, so appending a list to itself doubles it and still ends.
    const int n = other->count();
    for (int i = 0; i < n; ++i) add(other->getAt(i));
    return n;
}

// ---- gcRealList_c ---------------------------------------------------------------------------

gcRealList_c::~gcRealList_c() { gcListOps::deleteList(tag); }

void gcRealList_c::destroy() {
    gcListOps::deleteList(tag);
    tag = 0;
}

int gcRealList_c::realCount() const { return gcListOps::count(tag); }

int gcRealList_c::count() const { return realCount(); }

void gcRealList_c::ensureList() {
    if (tag == 0) tag = gcListOps::make(edsps::LIST_TYPE_REAL);
}

void gcRealList_c::add(int n, double* values) {
    if (n <= 0 || !values) return;
    ensureList();
    // Position 0 appends; replaceAt hands the same routine a position from 1 up to overwrite.
    int pos = 0, ifail = 0;
    gc_kernelCall([&] { PTRLLI(&tag, &pos, &n, values, &ifail); });
}

void gcRealList_c::add(double value) { add(1, &value); }

void gcRealList_c::getAt(int i, int n, double* out) const {
    // The whole run must fit, else out stays untouched: of 6 reals, i = 3 with n = 3 passes, but i
    // = 4 with n = 3 is refused because 7 exceeds 6.
    if (tag == 0 || !out || i < 0 || n <= 0 || i + n > realCount()) return;
    int list = tag, pos = i + 1, ifail = 0;
    gc_kernelCall([&] { GTRLLI(&list, &pos, &n, out, &ifail); });
}

void gcRealList_c::replaceAt(int i, int n, double* values) const {
    if (tag == 0 || !values || i < 0 || n <= 0 || i + n > realCount()) return;
    int list = tag, pos = i + 1, ifail = 0;
    gc_kernelCall([&] { PTRLLI(&list, &pos, &n, values, &ifail); });
}

double gcRealList_c::getAt(int i) const {
    // Stays 0.0 when the ranged read refuses the index.
    double value = 0.0;
    getAt(i, 1, &value);
    return value;
}

int gcRealList_c::append(gcRealList_c* other) {
    if (!other || other->tag == 0) return 0;
    const int n = other->realCount();
    for (int i = 0; i < n; ++i) add(other->gcRealList_c::getAt(i));
    return n;
}

void gcRealList_c::removeAt(int i) {
    if (tag == 0 || i < 0 || i >= realCount()) return;
    gcListOps::remove(tag, i + 1, 1);
}

void gcRealList_c::removeAll() {
    const int n = realCount();
    if (n > 0) gcListOps::remove(tag, 1, n);
}

// ---- points and vectors ---------------------------------------------------------------------

int gcPointList_c::count() const { return realCount() / 3; }

void gcPointList_c::add(const mgPoint_c& p) {
    double xyz[3] = {p.x, p.y, p.z};
    gcRealList_c::add(3, xyz);
}

void gcPointList_c::getAt(int i, mgPoint_c* out) const {
    if (!out || i < 0 || i >= count()) return;
    double xyz[3] = {0.0, 0.0, 0.0};
    // Point 1 of two starts at real 3 and takes reals 3 to 5, which are kernel positions 4 to 6.
    gcRealList_c::getAt(3 * i, 3, xyz);
    *out = mgPoint_c(xyz[0], xyz[1], xyz[2]);
}

int gcVectorList_c::count() const { return realCount() / 3; }

void gcVectorList_c::add(const mgVector_c& v) {
    double xyz[3] = {v.x(), v.y(), v.z()};
    gcRealList_c::add(3, xyz);
}

void gcVectorList_c::getAt(int i, mgVector_c* out) const {
    // An index past the last whole triple leaves the caller's vector as it was.
    if (!out || i < 0 || i >= count()) return;
    double xyz[3] = {0.0, 0.0, 0.0};
    gcRealList_c::getAt(3 * i, 3, xyz);
    out->set(xyz[0], xyz[1], xyz[2]);
}
