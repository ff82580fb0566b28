// The occurrence records of assembly instances: made when an assembly places bodies, read by
// the host and by the drawing of assembly views. The map and the records belong to the host
// for the library's lifetime; whoever removes a record deletes it.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mfc/CMapPtrToPtr.h"
#include "mfc/CObject.h"

class ZEPMFCU_API gcOccurenceNum_c : public CObject {
public:
    gcOccurenceNum_c(int bodyIndex, int instanceNumber) : bodyIndex(bodyIndex), instanceNumber(instanceNumber) {}
    int bodyIndex;       // the body's position in the caller's array
    int instanceNumber;  // -1 when made
};

// Instance tag -> gcOccurenceNum_c*.
ZEPMFCU_API CMapPtrToPtr& gc_OccurenceNumMap();
