// Wrapper of a kernel shell: a connected set of faces bounding a region of a body. The object
// pointer is the shell's kernel tag (null = none).
#pragma once
#include "brep/gcTopEnt.h"

class gcBody_w;
class gcEntityArray_c;
class gcEntityList_c;

class ZEPGCU_API gcShell_w : public gcTopEnt_w {
public:
    // The shell's body; null on failure.
    gcBody_w* getBody() const;
    // 1 unless the kernel reports the shell open.
    int isClosed() const;
    // 1 when the shell faces a solid region (an outer shell, not a cavity).
    int enclosesMaterial() const;
    // 1 material inside, -1 void inside, 0 open, -2 anything else (also a kernel failure).
    int getSign() const;
    // The shell's faces into the holder; returns the count, 0 on failure.
    int getOrientedFaces(gcEntityArray_c* faces) const;
    // The shell's edges become the list's kernel list (the list is expected empty); returns
    // the number of edges, 0 on failure.
    int getEdges(gcEntityList_c& edges) const;
};
