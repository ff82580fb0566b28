/*
 * Keeps ordered lists of entity tags in the kernel and offers them with indexes from 0. The
 * gcListOps functions wrap the kernel calls and turn a failed read into 0 or -1; both list types
 * build on them. gcEntityList_c holds the tag of a list it owns, makes it on demand and deletes it
 * in its destructor, while gcEntList_w is the tag itself and is deleted when its holder asks.
 * Kernel positions start at 1, so an index goes out as i + 1, and position 0 is passed to append.
 * A walk needs initPos before next.
 */
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <vector>

namespace {

// n must not be negative, as the cast to size_t would ask for a huge vector; callers return early
// for n <= 0.
std::vector<int> tagsOf(int n, gcTopEnt_w** items) {
    std::vector<int> tags(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tags[static_cast<size_t>(i)] = gc_tagOf(items[i]);
    return tags;
}
} // namespace

// ---- kernel list helpers, one bracket per kernel call ---------------------------------------

int gcListOps::make(int type) {
    int list = 0, ifail = 0;
    gc_kernelCall([&] { CRLIST(&type, &list, &ifail); });
    return ifail == 0 ? list : 0;
}

int gcListOps::count(int list) {
    if (list == 0) return 0;
    int n = 0, ifail = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    return ifail == 0 ? n : 0;
}

// 0 stands for a failed read and also for an emptied place, such as extractList leaves behind.
int gcListOps::tagAt(int list, int position1) {
    int one = 1, item = 0, ifail = 0;
    gc_kernelCall([&] { GTTGLI(&list, &position1, &one, &item, &ifail); });
    return ifail == 0 ? item : 0;
}

void gcListOps::putTags(int list, int position1, int n, const int* tags) {
    int ifail = 0;
    gc_kernelCall([&] { PTTGLI(&list, &position1, &n, tags, &ifail); });
}

void gcListOps::remove(int list, int position1, int n) {
    int ifail = 0;
    gc_kernelCall([&] { DELIVL(&list, &position1, &n, &ifail); });
}

void gcListOps::deleteList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&list, &ifail); });
}

int gcListOps::search(int list, int tag) {
    if (list == 0) return -1;
    int start = 1, pos = 0, ifail = 0;
    gc_kernelCall([&] { SRCHTG(&list, &start, &tag, &pos, &ifail); });
    // The kernel's position 3 becomes index 2; position 0, not found, becomes -1.
    return (ifail == 0 && pos > 0) ? pos - 1 : -1;
}

// Items go before the list, which is the record of what to destroy. An emptied place is skipped,
// and an item listed twice fails the validity test in gcEnt_w::destroy the second time. keep = 0
// spares nothing. That destroy is not virtual, so an item that is itself a list is deleted without
// destroying what it holds.
void gcListOps::destroyItems(int list, int keep) {
    if (list == 0) return;
    const int n = count(list);
    for (int k = 1; k <= n; ++k) {
        int item = tagAt(list, k);
        if (item != 0 && item != keep) gc_wrap<gcEnt_w>(item)->destroy();
    }
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// ---- gcEntityList_c -------------------------------------------------------------------------

gcEntityList_c::gcEntityList_c(gcEntList_w* raw) {
    // Made before the early return, so an empty or null raw still leaves this object with a list.
    ensureList();
    const int n = raw ? raw->count() : 0;
    if (n <= 0 || tag == 0) return;
    std::vector<int> items(static_cast<size_t>(n));
    int list = gc_tagOf(raw), one = 1, ifail = 0;
    gc_kernelCall([&] { GTTGLI(&list, &one, &n, items.data(), &ifail); });
    if (ifail == 0) gcListOps::putTags(tag, 0, n, items.data());
}

gcEntityList_c::~gcEntityList_c() { gcListOps::deleteList(tag); }

void gcEntityList_c::ensureList() {
    if (tag == 0) tag = gcListOps::make(edsps::LIST_TYPE_TAG);
}

void gcEntityList_c::adopt(int newTag) {
    // The list held before belongs to this object alone; replacing it must not orphan it.
    if (tag != 0 && tag != newTag) gcListOps::deleteList(tag);
    tag = newTag;
}

void gcEntityList_c::destroy() {
    gcListOps::deleteList(tag);
    tag = 0;
}

void gcEntityList_c::removeAll() {
    const int n = count();
    if (n > 0) gcListOps::remove(tag, 1, n);
}

void gcEntityList_c::deleteAll() {
    gcListOps::destroyItems(tag, 0);
    tag = 0;
}

void gcEntityList_c::deleteListsInEntityList() { deleteAll(); }

void gcEntityList_c::deleteIfNotEqual(gcTopEnt_w* keep) {
    gcListOps::destroyItems(tag, gc_tagOf(keep));
    tag = 0;
}

void gcEntityList_c::add(gcTopEnt_w* ent) {
    ensureList();
    int t = gc_tagOf(ent);
    gcListOps::putTags(tag, 0, 1, &t);
}

int gcEntityList_c::addUnique(gcTopEnt_w* ent) {
    if (find(ent) != -1) return 0;
    add(ent);
    return 1;
}

void gcEntityList_c::addArray(int n, gcTopEnt_w** items) {
    if (n <= 0 || !items) return;
    ensureList();
    std::vector<int> tags = tagsOf(n, items);
    gcListOps::putTags(tag, 0, n, tags.data());
}

void gcEntityList_c::append(gcEntityList_c* other) {
    if (!other || other->tag == 0) return;
    ensureList();
    const int n = other->count();
    for (int i = 0; i < n; ++i) add(other->getAt(i));
}

void gcEntityList_c::catenate(gcEntList_w* raw) {
    // Runs before the null test, so a null raw still gives this object a list.
    ensureList();
    if (!raw) return;
    int list2 = gc_tagOf(raw), ifail = 0;
    gc_kernelCall([&] { CCLIST(&tag, &list2, &ifail); });
}

int gcEntityList_c::count() const { return gcListOps::count(tag); }

gcTopEnt_w* gcEntityList_c::getAt(int i) const {
    if (tag == 0 || i < 0 || i >= count()) return nullptr;
    return gc_wrap<gcTopEnt_w>(gcListOps::tagAt(tag, i + 1));
}

void gcEntityList_c::setAt(int i, gcTopEnt_w* ent) {
    if (tag == 0 || i < 0 || i >= count()) return;
    int t = gc_tagOf(ent);
    gcListOps::putTags(tag, i + 1, 1, &t);
}

void gcEntityList_c::removeAt(int i) {
    if (tag == 0 || i < 0 || i >= count()) return;
    gcListOps::remove(tag, i + 1, 1);
}

int gcEntityList_c::find(gcTopEnt_w* ent) const { return gcListOps::search(tag, gc_tagOf(ent)); }

int gcEntityList_c::isIntersect(gcEntityList_c* other) {
    if (!other || count() == 0) return 0;
    const int n = other->count();
    for (int i = 0; i < n; ++i)
        if (find(other->getAt(i)) != -1) return 1;
    return 0;
}

void gcEntityList_c::extractList(int i, gcEntityList_c* out) {
    // With out equal to this, adopt would delete the list being read from.
    if (!out || out == this) return;
    gcTopEnt_w* item = getAt(i);
    int itemTag = gc_tagOf(item);
    PK_CLASS_t cls = -1;
    if (itemTag != 0) gc_kernelCall([&] { return PK_ENTITY_ask_class(itemTag, &cls); });
    if (cls != edsps::CLASS_LIST) {
        // Not a list (or out of range): out receives none, and nothing here changes.
        out->adopt(0);
        return;
    }
    out->adopt(itemTag);
    // Writing 0 instead of removing the place keeps later indexes steady, and a later deleteAll
    // here skips it, so the list now owned by out is not deleted twice.
    int zero = 0;
    gcListOps::putTags(tag, i + 1, 1, &zero);
}

// From here on raw's list is deleted with this object, so the caller must not destroy it as well.
// A null raw just drops the list held.
void gcEntityList_c::setInternalList(gcEntList_w* raw) { adopt(gc_tagOf(raw)); }

int gcEntityList_c::initPos(gcEntListPos_c& pos) {
    pos.next = 1;
    pos.count = count();
    return pos.count;
}

// Items appended after initPos are not visited, since the bound is the count taken then. An
// emptied place gives null too, so null alone does not prove that the walk has ended.
gcTopEnt_w* gcEntityList_c::next(gcEntListPos_c& pos) {
    if (tag == 0 || pos.next < 1 || pos.next > pos.count) return nullptr;
    return gc_wrap<gcTopEnt_w>(gcListOps::tagAt(tag, pos.next++));
}

// ---- gcEntList_w ----------------------------------------------------------------------------

gcEntList_w* gcEntList_w::make() { return gc_wrap<gcEntList_w>(gcListOps::make(edsps::LIST_TYPE_TAG)); }

void gcEntList_w::destroy() { gcListOps::deleteList(tag()); }

void gcEntList_w::deleteAll() { gcListOps::destroyItems(tag(), 0); }

void gcEntList_w::add(gcTopEnt_w* ent) {
    // A bare list has nowhere to keep a new tag, so unlike gcEntityList_c it cannot make its list
    // here.
    if (isNull()) return;
    int t = gc_tagOf(ent);
    gcListOps::putTags(tag(), 0, 1, &t);
}

void gcEntList_w::addArray(int n, gcTopEnt_w** items) {
    if (isNull() || n <= 0 || !items) return;
    std::vector<int> tags = tagsOf(n, items);
    gcListOps::putTags(tag(), 0, n, tags.data());
}

int gcEntList_w::count() const { return gcListOps::count(tag()); }

gcTopEnt_w* gcEntList_w::getAt(int i) const {
    if (isNull() || i < 0 || i >= count()) return nullptr;
    return gc_wrap<gcTopEnt_w>(gcListOps::tagAt(tag(), i + 1));
}

int gcEntList_w::search(gcTopEnt_w* ent) const { return gcListOps::search(tag(), gc_tagOf(ent)); }

void gcEntList_w::catenate(gcEntList_w* raw) {
    if (isNull() || !raw) return;
    int list1 = tag(), list2 = gc_tagOf(raw), ifail = 0;
    gc_kernelCall([&] { CCLIST(&list1, &list2, &ifail); });
}

int gcEntList_w::initPos(gcEntListPos_c& pos) const {
    pos.next = 1;
    pos.count = count();
    return pos.count;
}

gcTopEnt_w* gcEntList_w::next(gcEntListPos_c& pos) const {
    if (isNull() || pos.next < 1 || pos.next > pos.count) return nullptr;
    return gc_wrap<gcTopEnt_w>(gcListOps::tagAt(tag(), pos.next++));
}
