// Clash family: whether two placed bodies meet, for callers that only need to know (CLABYS):
// PK_TOPOL_clash with touching always counted, one record a pair of bodies.
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <vector>

using namespace edsps;

extern "C" {

void CLABYS(const int* target, const int* targetTransform, const int* tool, const int* toolTransform,
            const int* maxClashes, int* kindList, int* entityList, int* nclashes, int* ifail) {
    kiCall("CLABYS", ifail, [&] {
        int a = needArg(target), b = needArg(tool);
        int ta = targetTransform ? *targetTransform : 0, tb = toolTransform ? *toolTransform : 0;
        int limit = needArg(maxClashes);
        int& count = needArg(nclashes);
        needKind(a, Kind::Body);
        needKind(b, Kind::Body);
        if (a == b) fail(FAULT_BAD_VALUE);
        if (limit < 0) fail(FAULT_BAD_VALUE);
        PK_TOPOL_clash_o_t options = {1, limit, 0, 0, 0, 1, 0, 0};  // one record a pair, touching counted
        int n = 0;
        PK_TOPOL_clash_t* records = nullptr;
        if (int rc = PK_TOPOL_clash(1, &a, &ta, 1, &b, &tb, &options, &n, &records)) fail(rc);
        std::vector<PK_TOPOL_clash_t> found(records, records + n);
        if (records != nullptr) kernelFree(records);
        ListData* kinds = kindList ? &outputList(kindList, LIST_TYPE_INT) : nullptr;
        ListData* pairs = entityList ? &outputList(entityList, LIST_TYPE_TAG) : nullptr;
        for (const PK_TOPOL_clash_t& r : found) {
            if (kinds) kinds->ints.push_back(r.clash_type);
            if (pairs) pairs->ints.insert(pairs->ints.end(), {r.target, r.tool});
        }
        count = int(found.size());
    });
}

}  // extern "C"
