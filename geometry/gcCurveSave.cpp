// A curve written as a part file: the debugging save of gcCurve_w.
#include "geometry/gcCurve.h"
#include "brep/gcBody.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"

int gcCurve_w::save(char* name) {
    if (!isValid()) return 0;
    // The wire body takes the copy as its geometry, so the caller's curve stays free.
    int source = tag(), copied = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&source, &copied, &ifail); });
    if (ifail != 0 || copied == 0) return 0;
    int nbounds = 0, body = 0;
    gc_kernelCall([&] { CRBYGE(&copied, &nbounds, nullptr, nullptr, &body, &ifail); });
    gcBody_w* wire = gc_wrap<gcBody_w>(body);
    if (ifail != 0 || wire == nullptr) {
        if (wire != nullptr) wire->destroy(0);
        int dead = copied, ignored = 0;
        gc_kernelCall([&] { DELENT(&dead, &ignored); });
        return 0;
    }
    int saved = wire->save(name, 0, 0, 0);
    // The wire body exists only for the file: it is not left in the session.
    wire->destroy(0);
    return saved;
}
