#include "kernel/gcEntInternal.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

namespace {
constexpr int kMaxClassPath = 10;
constexpr int kMaxFaults = 3;
constexpr int kNoOptions = 4095;
constexpr int kBenignFaults[] = {13829, 13812};

// Check option by flag bit; bits 2 and 11 and above add none.
struct CheckBit {
    int bit;
    int token;
};
constexpr CheckBit kCheckBits[] = {{0, 16601}, {1, 16602}, {3, 16611}, {4, 16603}, {5, 16604},
                                   {6, 16605}, {7, 16606}, {8, 16607}, {9, 16608}, {10, 16609}};
} // namespace

__attribute__((weak)) void gc_DestroyBody(gcEnt_w* body) {
    int tag = body->tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

int gcEnt_w::isValid() const {
    if (isNull()) return 0;
    PK_LOGICAL_t is = 0;
    int fault = gc_kernelCall([&] { return PK_ENTITY_is(tag(), &is); });
    return (fault == 0 && is) ? 1 : 0;
}

void gcEnt_w::destroy() {
    if (!isValid()) return;
    if (identity(-1) == bodyType()) {
        gc_DestroyBody(this);
        return;
    }
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

int gcEnt_w::isType(int code) const {
    if (isNull()) return 0;
    int t = tag(), maxn = kMaxClassPath, classes[kMaxClassPath] = {}, count = 0, ifail = 0;
    gc_kernelCall([&] { ENENTY(&t, &maxn, classes, &count, &ifail); });
    if (ifail != 0) return 0;
    for (int i = 0; i < count && i < kMaxClassPath; ++i)
        if (classes[i] == code) return 1;
    return 0;
}

int gcEnt_w::identity(int k) const {
    if (isNull()) return -1;
    if (k == -1) {
        PK_CLASS_t cls = -1;
        int fault = gc_kernelCall([&] { return PK_ENTITY_ask_class(tag(), &cls); });
        return fault == 0 ? cls : -1;
    }
    int t = tag(), maxn = kMaxClassPath, classes[kMaxClassPath] = {}, count = 0, ifail = 0;
    gc_kernelCall([&] { ENENTY(&t, &maxn, classes, &count, &ifail); });
    if (ifail != 0 || k < 0 || k >= count || k >= kMaxClassPath) return -1;
    return classes[k];
}

int gcEnt_w::genericCheck(int flags, gcEnt_w** faultEnt) {
    int options[kMaxClassPath] = {};
    int nopts = 0;
    if (flags != kNoOptions)
        for (const CheckBit& b : kCheckBits)
            if (flags & (1 << b.bit)) options[nopts++] = b.token;

    gcIntList_c faults;
    gcEntityList_c faultEntities;
    gcEntityList_c made;
    int t = tag(), maxFaults = kMaxFaults, nfaults = 0, ifail = 0;
    gc_kernelCall([&] {
        CHCKEN(&t, &maxFaults, &nopts, options, faults, faultEntities, made, &nfaults, &ifail);
    });
    made.deleteAll();

    const int n = faults.count();
    for (int i = 0; i < n; ++i) {
        int token = faults.getAt(i);
        bool benign = false;
        for (int b : kBenignFaults) benign = benign || token == b;
        if (benign) continue;
        if (faultEnt) *faultEnt = reinterpret_cast<gcEnt_w*>(faultEntities.getAt(i));
        return token;
    }
    return 0;
}

int gcEnt_w::getNodeId() const {
    if (isNull()) return 0;
    int id = 0;
    int fault = gc_kernelCall([&] { return PK_ENTITY_ask_identifier(tag(), &id); });
    return fault == 0 ? id : 0;
}

CString gcEnt_w::nameOfType(int code) {
    switch (code) {
    case 2001: return CString("point");
    case 2004: return CString("xform");
    case 3001: return CString("line");
    case 3002: return CString("circle");
    case 3003: return CString("ellipse");
    case 3004: return CString("intersection-curve");
    case 3005: return CString("Bspline");
    case 3006: return CString("SP-curve");
    case 3009: return CString("trimmed-curve");
    case 4001: return CString("plane");
    case 4002: return CString("cylinder");
    case 4003: return CString("cone");
    case 4004: return CString("sphere");
    case 4005: return CString("torus");
    case 4006: return CString("Bsurface");
    case 4007: return CString("blend-surface");
    case 4008: return CString("offset-surface");
    case 4009: return CString("extruded-surface");
    case 4010: return CString("revolved-surface");
    case 4011: return CString("foreign-geometry");
    case 5001: return CString("vertex");
    case 5002: return CString("edge");
    case 5003: return CString("loop");
    case 5004: return CString("face");
    case 5005: return CString("shell");
    case 5006: return CString("body");
    case 5008: return CString("assembly");
    case 5010: return CString("coEdge");
    case 6001: return CString("attribute");
    case 6002: return CString("list");
    case 6003: return CString("attribute definition");
    default: return CString("Unknown Type");
    }
}

CString gcEnt_w::getName() const { return nameOfType(identity(-1)); }
