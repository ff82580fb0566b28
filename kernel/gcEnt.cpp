/*
 * Answers questions about a kernel entity and deletes it; the object pointer itself carries the
 * tag, and no state is kept between calls. Class questions go through identity, which destroy uses
 * to send a body to gc_DestroyBody and getName uses to pick a text. Kernel calls run inside
 * gc_kernelCall, and in the class and identifier queries a failed call comes back as 0 or -1, not
 * as an error. After destroy the pointer names a dead entity and should be dropped.
 */
#include "kernel/gcEntInternal.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

namespace {
// Also sizes the options array in genericCheck, which needs one slot for each row of kCheckBits;
// ten rows fill it exactly, so an eleventh row needs a larger array.
constexpr int kMaxClassPath = 10;
constexpr int kMaxFaults = 3;
constexpr int kNoOptions = 4095;
constexpr int kBenignFaults[] = {edsps::CHECK_FAULT_NON_G1, edsps::CHECK_FAULT_SIZE_BOX};

// Check option by flag bit; bits 2 and 11 and above add none.
struct CheckBit {
    int bit;
    int token;
};
// Tokens go out in table order: flags 9, bits 0 and 3, gives the geometry option, then vertices.
constexpr CheckBit kCheckBits[] = {
    {0, edsps::CHECK_OPT_GEOMETRY}, {1, edsps::CHECK_OPT_EDGES},  {3, edsps::CHECK_OPT_VERTICES},
    {4, edsps::CHECK_OPT_FACES},    {5, edsps::CHECK_OPT_SHELLS}, {6, edsps::CHECK_OPT_SELF_INTERSECTION},
    {7, edsps::CHECK_OPT_FACE_FACE}, {8, edsps::CHECK_OPT_LOOPS}, {9, edsps::CHECK_OPT_SIZE_BOX},
    {10, edsps::CHECK_OPT_CORRUPT}};
} // namespace

// Weak, so a strong definition elsewhere in the link takes its place. It must not call destroy on
// the same body, which would lead straight back here.
__attribute__((weak)) void gc_DestroyBody(gcEnt_w* body) {
    // DELENT takes its arguments by address, and the tag is a pointer value with no storage of its
    // own, hence the local copy.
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
    // Both bounds matter: a count above ten must not lead the loop past the array.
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
    // k counts from 0, so with three codes in the path k = 2 gives the last and k = 3 gives -1.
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
    // Entities the check reports as made are destroyed at once together with their list; the
    // faults stay readable because they are in lists of their own.
    made.deleteAll();

    const int n = faults.count();
    for (int i = 0; i < n; ++i) {
        int token = faults.getAt(i);
        bool benign = false;
        for (int b : kBenignFaults) benign = benign || token == b;
        if (benign) continue;
        // Entry i of both lists describes the same fault. faultEnt is left untouched when 0 is
        // returned, so the caller presets it.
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
    case edsps::CLASS_POINT: return CString("point");
    case edsps::CLASS_TRANSFORM: return CString("xform");
    case edsps::CLASS_LINE: return CString("line");
    case edsps::CLASS_CIRCLE: return CString("circle");
    case edsps::CLASS_ELLIPSE: return CString("ellipse");
    case edsps::CLASS_INTERSECTION_CURVE: return CString("intersection-curve");
    case edsps::CLASS_BCURVE: return CString("Bspline");
    case edsps::CLASS_SPCURVE: return CString("SP-curve");
    case edsps::CLASS_TRIMMED_CURVE: return CString("trimmed-curve");
    case edsps::CLASS_PLANE: return CString("plane");
    case edsps::CLASS_CYLINDER: return CString("cylinder");
    case edsps::CLASS_CONE: return CString("cone");
    case edsps::CLASS_SPHERE: return CString("sphere");
    case edsps::CLASS_TORUS: return CString("torus");
    case edsps::CLASS_BSURFACE: return CString("Bsurface");
    case edsps::CLASS_BLEND_SURFACE: return CString("blend-surface");
    case edsps::CLASS_OFFSET_SURFACE: return CString("offset-surface");
    case edsps::CLASS_EXTRUDED_SURFACE: return CString("extruded-surface");
    case edsps::CLASS_REVOLVED_SURFACE: return CString("revolved-surface");
    case edsps::CLASS_FOREIGN_SURFACE: return CString("foreign-geometry");
    case edsps::CLASS_VERTEX: return CString("vertex");
    case edsps::CLASS_EDGE: return CString("edge");
    case edsps::CLASS_LOOP: return CString("loop");
    case edsps::CLASS_FACE: return CString("face");
    case edsps::CLASS_SHELL: return CString("shell");
    case edsps::CLASS_BODY: return CString("body");
    case edsps::CLASS_ASSEMBLY: return CString("assembly");
    case edsps::CLASS_FIN: return CString("coEdge");
    case edsps::CLASS_ATTRIB: return CString("attribute");
    case edsps::CLASS_LIST: return CString("list");
    case edsps::CLASS_ATTDEF: return CString("attribute definition");
    default: return CString("Unknown Type");
    }
}

CString gcEnt_w::getName() const { return nameOfType(identity(-1)); }
