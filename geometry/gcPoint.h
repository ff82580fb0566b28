// The wrapper of a kernel point entity (the object pointer is the point's tag).
#pragma once
#include "kernel/gcEnt.h"
#include "mathgeom/mgPoint.h"

class ZEPGCU_API gcPoint_w : public gcEnt_w {
public:
    // A new kernel point at position, owned by the caller (delete it with destroy()); null
    // when the kernel fails.
    static gcPoint_w* make(const mgPoint_c& position);
    // The point's coordinates; the origin when the kernel fails.
    mgPoint_c getPoint();

protected:
    ~gcPoint_w() {}
};
