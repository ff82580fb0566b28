// Wire bodies on a copy of an edge's curve.
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "kernel/gcEnt.h"
#include "kernel/gcKernelLock.h"

gcBody_w* gcEdge_w::createEwire(int reverse) {
    if (this == nullptr) return nullptr;
    const int edge = tag();
    PK_FIN_t fin = 0;
    PK_EDGE_type_t type{};
    if (gc_kernelCall([&] { return PK_EDGE_ask_first_fin(edge, &fin); }) != 0 || fin == 0) return nullptr;
    gcCoEdge_w* coedge = gc_wrap<gcCoEdge_w>(fin);
    // An accurate edge is copied as its positive fin runs; a tolerant one as its first fin.
    if (gc_kernelCall([&] { return PK_EDGE_ask_type(edge, &type); }) == 0 &&
        type.precision != edsps::EDGE_TYPE_TOLERANT && !coedge->sameDirectionAsEdge()) {
        if (gcCoEdge_w* partner = coedge->partner()) coedge = partner;
    }
    const bool finWithEdge = coedge->sameDirectionAsEdge() != 0;
    // The edge's curve over the edge's interval, as a free trimmed curve.
    int curve = 0, curveType = 0, sense = 1, trimmed = 0, ifail = 0;
    double p0[3], p1[3], t0 = 0.0, t1 = 0.0;
    const int option = 1;
    gc_kernelCall([&] {
        OUGEEF(&edge, &option, &curve, &curveType, p0, p1, &t0, &t1, &sense, &ifail);
        if (ifail == 0) CRTRCU(&curve, &t0, &t1, &trimmed, &ifail);
        return ifail;
    });
    if (ifail != 0 || trimmed == 0) return nullptr;
    // Running with the edge, then reversed when the switch equals the fin's direction.
    const bool flip = (sense == 0) != (reverse == (finWithEdge ? 1 : 0));
    int body = 0;
    gc_kernelCall([&] {
        if (flip) NEGENT(&trimmed, &ifail);
        const int nbounds = 0;
        if (ifail == 0) CRBYGE(&trimmed, &nbounds, nullptr, nullptr, &body, &ifail);
        if (ifail != 0) {
            int ignored = 0;
            DELENT(&trimmed, &ignored);
        }
        return ifail;
    });
    return ifail == 0 ? gc_wrap<gcBody_w>(body) : nullptr;
}
