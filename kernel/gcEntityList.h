// Lists of entities: gcEntityList_c owns one kernel tag list (made on the first add) and
// shows it from index 0; gcEntList_w is a bare kernel list whose pointer is its tag.
#pragma once
#include "kernel/gcEnt.h"

class gcEntList_w;

// A walk over a list: the count when it began and the 1-based position of the next item.
class ZEPGCU_API gcEntListPos_c {
public:
    int count = 0;
    int next = 1;
};

class ZEPGCU_API gcEntityList_c {
public:
    gcEntityList_c() = default;
    // A list of its own holding raw's items in order; raw stays the caller's.
    explicit gcEntityList_c(gcEntList_w* raw);
    ~gcEntityList_c();
    gcEntityList_c(const gcEntityList_c&) = delete;
    gcEntityList_c& operator=(const gcEntityList_c&) = delete;

    // Deletes the kernel list (not the entities); the object can be filled again.
    void destroy();
    // Empties the kernel list, which stays.
    void removeAll();
    // Destroys every listed entity, then the kernel list.
    void deleteAll();
    // The same for lists whose items are kernel lists.
    void deleteListsInEntityList();
    // The same, sparing the item equal to keep.
    void deleteIfNotEqual(gcTopEnt_w* keep);

    void add(gcTopEnt_w* ent);
    // 0 when ent is already listed; else appends it and returns 1.
    int addUnique(gcTopEnt_w* ent);
    void addArray(int n, gcTopEnt_w** items);
    // Appends other's items in order (other's count is read once, so a list can append itself).
    void append(gcEntityList_c* other);
    // Joins raw onto the end; raw is consumed and must not be used afterwards.
    void catenate(gcEntList_w* raw);

    int count() const;
    // Null outside [0, count).
    gcTopEnt_w* getAt(int i) const;
    // Overwrites item i; nothing outside [0, count).
    void setAt(int i, gcTopEnt_w* ent);
    // Removes item i (later ones move up); nothing outside [0, count).
    void removeAt(int i);
    // Index of the first occurrence, -1 when absent.
    int find(gcTopEnt_w* ent) const;
    int hasEntity(gcTopEnt_w* ent) const { return find(ent) != -1 ? 1 : 0; }
    int isIntersect(gcEntityList_c* other);
    // Item i, itself a kernel list, becomes out's list and its place here is set to 0.
    void extractList(int i, gcEntityList_c* out);
    // The object takes over raw's kernel list.
    void setInternalList(gcEntList_w* raw);

    int initPos(gcEntListPos_c& pos);
    gcTopEnt_w* next(gcEntListPos_c& pos);

    // The address of the tag, for kernel routines that read, fill or replace the list.
    operator int*() { return &tag; }
    int getTag() const { return tag; }

private:
    void ensureList();
    // Takes over another kernel list, deleting the one held before.
    void adopt(int newTag);

    int tag = 0;
};

// A bare kernel tag list (type 10003); whoever received it owns it.
class ZEPGCU_API gcEntList_w : public gcEnt_w {
public:
    static gcEntList_w* make();
    void destroy();
    void deleteAll();
    void add(gcTopEnt_w* ent);
    void addArray(int n, gcTopEnt_w** items);
    int count() const;
    gcTopEnt_w* getAt(int i) const;
    int search(gcTopEnt_w* ent) const;
    void catenate(gcEntList_w* raw);
    int initPos(gcEntListPos_c& pos) const;
    gcTopEnt_w* next(gcEntListPos_c& pos) const;
};
