// List family: int, real and tag lists, 1-based, in the session.
#include "edspsCore.h"
#include "edsps/ki.h"

#include <algorithm>

namespace edsps {

// Keeps typed lists as session entities and offers calls to create, fill, read, search, join and
// delete them. Every call reaches its data through needList, which faults on a type mismatch
// unless the type passed is 0, meaning any list. Integer and tag lists share the ints vector and
// real lists use reals, so the type fixed at creation decides which one is valid. Positions are
// 1-based and are checked in three shared templates before a vector is touched.
ListData& needList(int tag, int type) {
    Entity& e = needKind(tag, Kind::List);
    if (type != 0 && e.list->type != type) fail(FAULT_WRONG_CLASS);
    return *e.list;
}

// A slot holding 0 gets a new list, and its tag is written back. A nonzero slot must name a list
// of the given type, whose contents are kept, so callers that insert at the end add to what is
// there.
ListData& outputList(int* slot, int type) {
    int& tag = needArg(slot);
    if (tag != 0) return needList(tag, type);
    int t = newEntity(Kind::List, CLASS_LIST);
    Entity& e = *session().table[size_t(t)];
    e.list = std::make_unique<ListData>();
    e.list->type = type;
    tag = t;
    return *e.list;
}

namespace {

// Overwrites from pos and grows the list as needed; pos 0 appends. With 3 items, pos 3 and n 2 the
// start is index 2, the list grows to 4 and the last old item is replaced. Position 5 would leave
// a hole and faults.
template <class T>
void putItems(std::vector<T>& items, int pos, int n, const T* values) {
    if (n < 0 || pos < 0) fail(FAULT_BAD_VALUE);
    if (n > 0 && values == nullptr) fail(FAULT_NULL_ARGUMENT);
    size_t start = pos == 0 ? items.size() : size_t(pos - 1);
    if (start > items.size()) fail(FAULT_BAD_INDEX);
    if (start + size_t(n) > items.size()) items.resize(start + size_t(n));
    std::copy(values, values + n, items.begin() + long(start));
}

// Reads all n items or faults, never a part: of 5 items, pos 4 allows n 2 but not n 3. With n 0 it
// returns before pos and out are looked at.
template <class T>
void getItems(const std::vector<T>& items, int pos, int n, T* out) {
    if (n < 0) fail(FAULT_BAD_VALUE);
    if (n == 0) return;
    if (out == nullptr) fail(FAULT_NULL_ARGUMENT);
    // Testing pos first keeps pos - 1 from wrapping round in the unsigned conversion.
    if (pos < 1 || size_t(pos - 1) + size_t(n) > items.size()) fail(FAULT_BAD_INDEX);
    std::copy(items.begin() + (pos - 1), items.begin() + (pos - 1 + n), out);
}

// Unlike getItems, it checks pos even when n is 0; pos may then be at most one past the last item.
template <class T>
void removeItems(std::vector<T>& items, int pos, int n) {
    if (n < 0) fail(FAULT_BAD_VALUE);
    if (pos < 1 || size_t(pos - 1) + size_t(n) > items.size()) fail(FAULT_BAD_INDEX);
    items.erase(items.begin() + (pos - 1), items.begin() + (pos - 1 + n));
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRLIST(const int* type, int* list, int* ifail) {
    kiCall("CRLIST", ifail, [&] {
        int t = needArg(type);
        if (t != LIST_TYPE_INT && t != LIST_TYPE_REAL && t != LIST_TYPE_TAG) fail(FAULT_BAD_VALUE);
        int& out = needArg(list);
        // Starting from a local 0 forces a new list whatever the caller's variable held.
        int tag = 0;
        outputList(&tag, t);
        out = tag;
    });
}

void COLIST(const int* list, int* count, int* ifail) {
    kiCall("COLIST", ifail, [&] {
        const ListData& l = needList(needArg(list), 0);
        needArg(count) = l.size();
    });
}

void PTINLI(const int* list, const int* pos, const int* n, const int* values, int* ifail) {
    kiCall("PTINLI", ifail, [&] {
        putItems(needList(needArg(list), LIST_TYPE_INT).ints, needArg(pos), needArg(n), values);
    });
}

void PTRLLI(const int* list, const int* pos, const int* n, const double* values, int* ifail) {
    kiCall("PTRLLI", ifail, [&] {
        putItems(needList(needArg(list), LIST_TYPE_REAL).reals, needArg(pos), needArg(n), values);
    });
}

void PTTGLI(const int* list, const int* pos, const int* n, const int* tags, int* ifail) {
    kiCall("PTTGLI", ifail, [&] {
        putItems(needList(needArg(list), LIST_TYPE_TAG).ints, needArg(pos), needArg(n), tags);
    });
}

void GTINLI(const int* list, const int* pos, const int* n, int* values, int* ifail) {
    kiCall("GTINLI", ifail, [&] {
        getItems(needList(needArg(list), LIST_TYPE_INT).ints, needArg(pos), needArg(n), values);
    });
}

void GTRLLI(const int* list, const int* pos, const int* n, double* values, int* ifail) {
    kiCall("GTRLLI", ifail, [&] {
        getItems(needList(needArg(list), LIST_TYPE_REAL).reals, needArg(pos), needArg(n), values);
    });
}

void GTTGLI(const int* list, const int* pos, const int* n, int* tags, int* ifail) {
    kiCall("GTTGLI", ifail, [&] {
        getItems(needList(needArg(list), LIST_TYPE_TAG).ints, needArg(pos), needArg(n), tags);
    });
}

void DELIVL(const int* list, const int* pos, const int* n, int* ifail) {
    kiCall("DELIVL", ifail, [&] {
        ListData& l = needList(needArg(list), 0);
        if (l.type == LIST_TYPE_REAL)
            removeItems(l.reals, needArg(pos), needArg(n));
        else
            removeItems(l.ints, needArg(pos), needArg(n));
    });
}

void DELIST(const int* list, int* ifail) {
    kiCall("DELIST", ifail, [&] {
        int tag = needArg(list);
        // Makes sure the tag is a list, so that no other kind of entity can be deleted through
        // this call.
        needList(tag, 0);
        killEntity(tag);
    });
}

// Gives the 1-based position of the first match at or after start, or 0 if there is none. In 7, 9,
// 7 a search for 7 from position 2 gives 3; a start beyond the end gives 0 without a fault.
void SRCHTG(const int* list, const int* start, const int* tag, int* pos, int* ifail) {
    kiCall("SRCHTG", ifail, [&] {
        const ListData& l = needList(needArg(list), LIST_TYPE_TAG);
        int from = needArg(start), wanted = needArg(tag);
        int& out = needArg(pos);
        if (from < 1) fail(FAULT_BAD_INDEX);
        int found = 0;
        for (size_t i = size_t(from - 1); i < l.ints.size(); ++i)
            if (l.ints[i] == wanted) {
                found = int(i + 1);
                break;
            }
        out = found;
    });
}

// Moves the contents of the second list to the end of the first and deletes the second, whose tag
// is no longer valid afterwards. Both must have the same type.
void CCLIST(const int* list1, const int* list2, int* ifail) {
    kiCall("CCLIST", ifail, [&] {
        int a = needArg(list1), b = needArg(list2);
        ListData& first = needList(a, 0);
        ListData& second = needList(b, first.type);
        // Joining a list to itself would insert a vector into itself and then delete the result.
        if (a == b) fail(FAULT_BAD_VALUE);
        first.ints.insert(first.ints.end(), second.ints.begin(), second.ints.end());
        first.reals.insert(first.reals.end(), second.reals.begin(), second.reals.end());
        killEntity(b);
    });
}

}  // extern "C"
