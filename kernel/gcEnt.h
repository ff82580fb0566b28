// The root of the kernel-tag wrappers: a wrapper object has no data and no virtual functions;
// its object pointer is the kernel tag itself (0 is the null tag).
#pragma once
#include "kernel/gcExport.h"
#include "edsps/tokens.h"
#include "mfc/CString.h"
#include <cstdint>

class gcTopEnt_w;
class gcBody_w;
class gcFace_w;

// Tag <-> wrapper pointer. The pointer's value is the tag; nothing else is read or written.
inline int gc_tagOf(const void* wrapper) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(wrapper));
}
template <class W>
inline W* gc_wrap(int tag) {
    return reinterpret_cast<W*>(static_cast<std::intptr_t>(tag));
}

class ZEPGCU_API gcEnt_w {
public:
    // The kernel's class codes.
    static int goemetryType() { return 1001; }
    static int topologyType() { return 1002; }
    static int assocDataType() { return 1003; }
    static int pointType() { return 2001; }
    static int curveType() { return 2002; }
    static int surfaceType() { return 2003; }
    static int xformType() { return 2004; }
    static int lineType() { return 3001; }
    static int circleType() { return 3002; }
    static int ellipseType() { return 3003; }
    static int intersectionType() { return 3004; }
    static int splineCurveType() { return 3005; }
    static int surfaceParametricType() { return 3006; }
    static int trimmedType() { return 3009; }
    static int planeType() { return 4001; }
    static int cylinderType() { return 4002; }
    static int coneType() { return 4003; }
    static int sphereType() { return 4004; }
    static int torusType() { return 4005; }
    static int splineSurfType() { return 4006; }
    static int blendingType() { return 4007; }
    static int offsetType() { return 4008; }
    static int extruType() { return 4009; }
    static int revolvedType() { return 4010; }
    static int foreignType() { return 4011; }
    static int vertexType() { return edsps::CLASS_VERTEX; }
    static int edgeType() { return edsps::CLASS_EDGE; }
    static int loopType() { return edsps::CLASS_LOOP; }
    static int faceType() { return edsps::CLASS_FACE; }
    static int shellType() { return edsps::CLASS_SHELL; }
    static int bodyType() { return edsps::CLASS_BODY; }
    static int instanceType() { return edsps::CLASS_INSTANCE; }
    static int assemblyType() { return edsps::CLASS_ASSEMBLY; }
    static int coedgeType() { return edsps::CLASS_FIN; }
    static int attriType() { return 6001; }
    static int listType() { return 6002; }
    static int attriDefType() { return 6003; }
    static int unknownType() { return -1; }

    int tag() const { return gc_tagOf(this); }
    // Inline so the null test survives at every optimisation level (the build keeps
    // null-pointer checks on 'this').
    int isNull() const { return tag() == 0 ? 1 : 0; }
    // 1 when the tag names a live entity; no kernel call for the null tag.
    int isValid() const;
    // Deletes the entity: a body through the body wrapper, anything else with DELENT.
    // Nothing for the null tag or a dead one.
    void destroy();
    // 1 when code is on the entity's class path.
    int isType(int code) const;
    // k = -1: the entity's own class; else the k-th code of its class path; -1 when none.
    int identity(int k = -1) const;
    int isEdge() const { return identity(-1) == edgeType() ? 1 : 0; }
    int isFace() const { return identity(-1) == faceType() ? 1 : 0; }
    int isBody() const { return identity(-1) == bodyType() ? 1 : 0; }
    // The first fault of the kernel check other than the benign 13829 and 13812, 0 when none;
    // its entity through faultEnt when given. flags 4095 checks without options.
    int genericCheck(int flags, gcEnt_w** faultEnt);
    // The entity's identifier in the kernel; 0 when the kernel gives none.
    int getNodeId() const;
    // The readable name of the entity's class, "Unknown Type" when it has none.
    CString getName() const;
    // The readable name of a class code.
    static CString nameOfType(int code);
};
