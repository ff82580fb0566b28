// Wrapper of a kernel region: a volume of a body, solid or void. The object pointer is the
// region's kernel tag (null = none).
#pragma once
#include "brep/gcTopEnt.h"

class gcBody_w;

class ZEPGCU_API gcRegion_w : public gcTopEnt_w {
public:
    // The region's body; null on failure.
    gcBody_w* getBody() const;
    // 1 when the kernel reports the region solid, else 0.
    int isSolid() const;
};
