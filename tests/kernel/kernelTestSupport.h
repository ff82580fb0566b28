// Test support for the kernel core: a fixture that runs each test in its own directory with
// a started session, and small helpers that build real bodies through the kernel.
#pragma once
#include "tests/support/TempDir.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include <vector>

namespace kt {

// A block solid centred at (cx, cy, cz) with the given sizes; 0 on failure.
inline int makeBlock(double sx = 10.0, double sy = 20.0, double sz = 30.0, double cx = 0.0, double cy = 0.0,
                     double cz = 0.0) {
    double centre[3] = {cx, cy, cz}, axis[3] = {0.0, 0.0, 1.0};
    int body = 0, ifail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &sx, &sy, &sz, &body, &ifail); });
    return ifail == 0 ? body : 0;
}

inline std::vector<int> facesOf(int body) {
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_faces(body, &n, &faces); }) == 0) out.assign(faces, faces + n);
    gc_MemoryFree(faces);
    return out;
}

inline std::vector<int> edgesOf(int body) {
    int n = 0;
    PK_ENTITY_t* edges = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_edges(body, &n, &edges); }) == 0) out.assign(edges, edges + n);
    gc_MemoryFree(edges);
    return out;
}

inline std::vector<int> verticesOf(int body) {
    int n = 0;
    PK_ENTITY_t* vertices = nullptr;
    std::vector<int> out;
    if (gc_kernelCall([&] { return PK_BODY_ask_vertices(body, &n, &vertices); }) == 0)
        out.assign(vertices, vertices + n);
    gc_MemoryFree(vertices);
    return out;
}

inline int surfaceOf(int face) {
    PK_ENTITY_t surf = 0;
    gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surf); });
    return surf;
}

inline bool alive(int tag) {
    PK_LOGICAL_t is = 0;
    gc_kernelCall([&] { return PK_ENTITY_is(tag, &is); });
    return is != 0;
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
class KernelTest : public zep::TempDirTest {
protected:
    void SetUp() override {
        zep::TempDirTest::SetUp();
        gc_StartEngine(0, 0, 0);
    }
    void TearDown() override {
        gc_StopEngine();
        zep::TempDirTest::TearDown();
    }
};
