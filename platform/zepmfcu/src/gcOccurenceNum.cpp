/*
 * Hands out one shared pointer map, built on the first call.
 */
#include "zepmfcu/gcOccurenceNum.h"

CMapPtrToPtr& gc_OccurenceNumMap() {
    static CMapPtrToPtr map(10);
    return map;
}
