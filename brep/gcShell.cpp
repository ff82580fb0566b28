/*
 * Answers questions about one kernel shell by passing its tag to the kernel and turning the sign
 * tokens and tag arrays that come back into the program's own codes and lists. The three sign
 * queries share signToken and differ only in how they map its result, so a kernel fault gives 1
 * from isClosed, 0 from enclosesMaterial and -2 from getSign. No answer is cached; a repeated call
 * asks the kernel again.
 */
#include "brep/gcShell.h"
#include "brep/gcBody.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

namespace {
constexpr int kNoSign = -1;

// The kernel's sign token of the shell, kNoSign on a fault.
int signToken(int shell) {
    int sign = kNoSign;
    if (gc_kernelCall([&] { return PK_SHELL_find_sign(shell, &sign); }) != 0) return kNoSign;
    return sign;
}
} // namespace

gcBody_w* gcShell_w::getBody() const {
    PK_ENTITY_t body = 0;
    if (gc_kernelCall([&] { return PK_SHELL_ask_body(tag(), &body); }) != 0) return nullptr;
    return gc_wrap<gcBody_w>(body);
}

int gcShell_w::isClosed() const {
    // A failed enquiry is not evidence of an open shell.
    return signToken(tag()) == edsps::SHELL_SIGN_MIXED ? 0 : 1;
}

int gcShell_w::enclosesMaterial() const { return signToken(tag()) == edsps::SHELL_SIGN_POSITIVE ? 1 : 0; }

int gcShell_w::getSign() const {
    switch (signToken(tag())) {
    case edsps::SHELL_SIGN_POSITIVE: return 1;
    case edsps::SHELL_SIGN_NEGATIVE: return -1;
    case edsps::SHELL_SIGN_MIXED: return 0;
    default: return -2;
    }
}

int gcShell_w::getOrientedFaces(gcEntityArray_c* faces) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_SHELL_ask_oriented_faces(tag(), &n, &tags, nullptr); }) != 0) return 0;
    // The kernel delivers integer tags, while the holder's items are pointers whose value is the
    // tag, so the array is brought to pointer width first.
    void** wide = gc_WidenTagArray(n, tags);
    if (faces != nullptr) {
        // The holder's earlier array is released only here; a failed enquiry has already returned
        // and left it in place.
        gc_MemoryFree(faces->items);
        faces->items = reinterpret_cast<gcTopEnt_w**>(wide);
    } else {
        gc_MemoryFree(wide);
    }
    return n > 0 ? n : 0;
}

int gcShell_w::getEdges(gcEntityList_c& edges) const {
    // IDCOEN answers for any topology; only a shell's edges are asked for here.
    PK_CLASS_t own = 0;
    if (gc_kernelCall([&] { return PK_ENTITY_ask_class(tag(), &own); }) != 0 || own != shellType()) return 0;
    int shell = tag(), cls = edgeType(), list = 0, ifail = 0;
    gc_kernelCall([&] { IDCOEN(&shell, &cls, &list, &ifail); });
    if (ifail != 0 || list == 0) return 0;
    edges.setInternalList(gc_wrap<gcEntList_w>(list));
    return edges.count();
}
