// Inside the topology wrappers and the modelling on them: the tag arrays and lists the kernel
// hands back, copied out (and arrays freed), and the kernel's curve data of an edge or fin.
#pragma once
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include <vector>

// The tags of a kernel array of n entries, which is freed.
inline std::vector<int> gc_takeTags(int n, PK_ENTITY_t* tags) {
    std::vector<int> out;
    if (n > 0 && tags) out.assign(tags, tags + n);
    gc_MemoryFree(tags);
    return out;
}

// The entities an enquiry of the form ask(entity, &n, &array) gives, under the kernel lock;
// empty when the kernel refuses.
inline std::vector<int> gc_askTags(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int entity) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return ask(entity, &n, &tags); }) != 0) return {};
    return gc_takeTags(n, tags);
}

// The values of a kernel list through its getter (GTRLLI reals, GTTGLI tags, GTINLI integers),
// under the kernel lock; empty for list 0, an empty list or when the kernel refuses.
template <class T>
std::vector<T> gc_listValues(void (*get)(const int*, const int*, const int*, T*, int*), int list) {
    std::vector<T> out;
    if (list == 0) return out;
    int n = 0, ifail = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    if (ifail != 0 || n <= 0) return out;
    out.resize(n);
    const int first = 1;
    gc_kernelCall([&] { get(&list, &first, &n, out.data(), &ifail); });
    if (ifail != 0) out.clear();
    return out;
}

inline std::vector<int> gc_listTags(int list) { return gc_listValues(GTTGLI, list); }
inline std::vector<double> gc_listReals(int list) { return gc_listValues(GTRLLI, list); }

// The kernel's curve data of an edge or fin (OUGEEF): curve tag, type, ends and parameters.
struct gcKernelCurveData {
    int curve = 0;
    int type = 0;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    double t0 = 0.0;
    double t1 = 0.0;
    int sense = 1;
};

// OUGEEF of the entity (withParams 1 also asks for t0 and t1); 1 when the kernel answers.
inline int gc_askCurveData(int entity, int withParams, gcKernelCurveData& d) {
    int ifail = 0;
    gc_kernelCall([&] {
        OUGEEF(&entity, &withParams, &d.curve, &d.type, d.start, d.end, &d.t0, &d.t1, &d.sense, &ifail);
    });
    return ifail == 0 ? 1 : 0;
}
