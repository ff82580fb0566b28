// Scope owners: an entity destroyed, or a kernel-allocated array freed, at the end of the
// enclosing block unless released with dontKeep.
#pragma once
#include "kernel/gcEnt.h"

class ZEPGCU_API gcEntKeeper_c {
public:
    explicit gcEntKeeper_c(gcEnt_w* ent = nullptr) : ent(ent) {}
    ~gcEntKeeper_c();
    gcEntKeeper_c(const gcEntKeeper_c&) = delete;
    gcEntKeeper_c& operator=(const gcEntKeeper_c&) = delete;
    // Holds ent from now on; an entity held before is neither destroyed nor released.
    void keep(gcEnt_w* e) { ent = e; own = 1; }
    // The entity now belongs to the caller.
    gcEnt_w* dontKeep() { own = 0; return ent; }

private:
    gcEnt_w* ent;
    int own = 1;
};

class ZEPGCU_API gcArrayKeeper_c {
public:
    explicit gcArrayKeeper_c(void* items = nullptr) : items(items) {}
    ~gcArrayKeeper_c();
    gcArrayKeeper_c(const gcArrayKeeper_c&) = delete;
    gcArrayKeeper_c& operator=(const gcArrayKeeper_c&) = delete;
    void keep(void* a) { items = a; own = 1; }
    void* dontKeep() { own = 0; return items; }

private:
    void* items;
    int own = 1;
};

// A kernel-allocated array of entity wrappers, as the topology getters fill it.
class ZEPGCU_API gcEntityArray_c {
public:
    gcEntityArray_c() = default;
    ~gcEntityArray_c();
    gcEntityArray_c(const gcEntityArray_c&) = delete;
    gcEntityArray_c& operator=(const gcEntityArray_c&) = delete;

    gcTopEnt_w** items = nullptr;
};
