// Inside the core: the kernel tag-list operations the list owners share.
#pragma once
#include "kernel/gcEntityList.h"

// Helpers over kernel tag lists shared by the list owners.
namespace gcListOps {
int make(int type);
int count(int list);
int tagAt(int list, int position1);
void putTags(int list, int position1, int n, const int* tags);
void remove(int list, int position1, int n);
void deleteList(int list);
int search(int list, int tag);
// Destroys every item except keep, then the list.
void destroyItems(int list, int keep);
} // namespace gcListOps
