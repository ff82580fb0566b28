// What the kernel benchmarks share: a session whose frustrum keeps memory and files in memory,
// and the cut with the stand-in's settings for the bare calls.
#pragma once
#include "bench/benchPair.h"
#include "edsps/frustrum.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace edspsbench {

inline void ok(int* ifail) { *ifail = 0; }
inline void alloc(const int* n, void** p, int* ifail) {
    *p = std::malloc(size_t(*n));
    *ifail = *p ? 0 : 15;
}
inline void release(const int*, void** p, int* ifail) {
    std::free(*p);
    *ifail = 0;
}

// Files in memory, by key: what a write stream appends, a read stream gives back from the start.
struct MemoryFiles {
    struct Stream {
        std::string key;
        bool writing;
        std::size_t pos;
    };
    std::map<std::string, std::string> files;
    std::map<int, Stream> streams;
    int nextId = 1;
};
inline MemoryFiles& memoryFiles() {
    static MemoryFiles m;
    return m;
}
inline void openRead(const int*, const int*, const char* key, const int* keylen, const int*, int* strid,
                     int* ifail) {
    MemoryFiles& m = memoryFiles();
    const std::string k(key, std::size_t(*keylen));
    if (m.files.count(k) == 0) {
        *ifail = 2;
        return;
    }
    *strid = m.nextId++;
    m.streams[*strid] = {k, false, 0};
    *ifail = 0;
}
inline void openWrite(const int*, const int*, const char* key, const int* keylen, const char*, const int*,
                      int* strid, int* ifail) {
    MemoryFiles& m = memoryFiles();
    const std::string k(key, std::size_t(*keylen));
    m.files[k].clear();
    *strid = m.nextId++;
    m.streams[*strid] = {k, true, 0};
    *ifail = 0;
}
inline void close(const int*, const int* strid, const int* action, int* ifail) {
    MemoryFiles& m = memoryFiles();
    auto it = m.streams.find(*strid);
    if (it == m.streams.end()) {
        *ifail = 99;
        return;
    }
    if (it->second.writing && *action == 2) m.files.erase(it->second.key);
    m.streams.erase(it);
    *ifail = 0;
}
inline void read(const int*, const int* strid, const int* nmax, char* buffer, int* nactual, int* ifail) {
    MemoryFiles& m = memoryFiles();
    *nactual = 0;
    auto it = m.streams.find(*strid);
    if (it == m.streams.end()) {
        *ifail = 99;
        return;
    }
    const std::string& data = m.files[it->second.key];
    std::size_t& pos = it->second.pos;
    if (pos >= data.size()) {
        *ifail = 4;
        return;
    }
    const std::size_t n = std::min(std::size_t(*nmax), data.size() - pos);
    std::memcpy(buffer, data.data() + pos, n);
    pos += n;
    *nactual = int(n);
    *ifail = 0;
}
inline void write(const int*, const int* strid, const int* nchars, const char* buffer, int* ifail) {
    MemoryFiles& m = memoryFiles();
    auto it = m.streams.find(*strid);
    if (it == m.streams.end() || !it->second.writing) {
        *ifail = 99;
        return;
    }
    m.files[it->second.key].append(buffer, std::size_t(*nchars));
    *ifail = 0;
}

// Starts the session unless an earlier benchmark did (both calls then give 9007).
inline void ensureSession() {
    PK_SESSION_frustrum_t f{};
    f.fstart = ok;
    f.fabort = ok;
    f.fstop = ok;
    f.fmallo = alloc;
    f.fmfree = release;
    f.ffoprd = openRead;
    f.ffopwr = openWrite;
    f.ffclos = close;
    f.ffread = read;
    f.ffwrit = write;
    PK_SESSION_register_frustrum(&f);
    PK_SESSION_start_o_t o{1, nullptr, 0, 1};
    PK_SESSION_start(&o);
}

// Builds the cut of tool from target with the settings the stand-in's booleans use: serial,
// non-destructive, with history. True when it is done.
inline bool buildStandInCut(BRepAlgoAPI_Cut& cut, const TopoDS_Shape& target, const TopoDS_Shape& tool) {
    TopTools_ListOfShape args, tools;
    args.Append(target);
    tools.Append(tool);
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(false);
    cut.SetNonDestructive(true);
    cut.SetToFillHistory(true);
    cut.Build();
    return cut.IsDone();
}

// The block-minus-cylinder operands: a block 10 x 20 x 30 centred at the origin and a cylinder
// of radius 2 along z from z = -20 to 20.
inline TopoDS_Shape bareBlock() { return BRepPrimAPI_MakeBox(gp_Pnt(-5, -10, -15), 10, 20, 30).Solid(); }
inline TopoDS_Shape bareCylinder() {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 2, 40).Solid();
}

}  // namespace edspsbench
