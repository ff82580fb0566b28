// Test support for the kernel core: a fixture that runs each test in its own directory with
// a started session, and small helpers that build real bodies through the kernel.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <vector>

namespace kt {

// The shared body makers under the names the kernel tests use.
using zep::fixtures::alive;
using zep::fixtures::edgesOf;
using zep::fixtures::facesOf;
using zep::fixtures::verticesOf;

// A block solid centred at (cx, cy, cz) with the given sizes; 0 on failure.
inline int makeBlock(double sx = 10.0, double sy = 20.0, double sz = 30.0, double cx = 0.0, double cy = 0.0,
                     double cz = 0.0) {
    return zep::fixtures::block(sx, sy, sz, cx, cy, cz);
}

inline int surfaceOf(int face) {
    PK_ENTITY_t surf = 0;
    gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surf); });
    return surf;
}

inline int interfaceParameter(int param) {
    int value = -1, ifail = 0;
    double real = 0.0;
    gc_kernelCall([&] { OUINTP(&param, &value, &real, &ifail); });
    return ifail == 0 ? value : -1;
}

template <class W>
W* w(int tag) { return gc_wrap<W>(tag); }

} // namespace kt

// Each test in its own directory, with the kernel session running.
class KernelTest : public zep::fixtures::BodyTest {};
