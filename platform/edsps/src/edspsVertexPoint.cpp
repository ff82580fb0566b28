// The point entity of a vertex through the PK interface: the same entity IDPOFV hands out.
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

using namespace edsps;

PK_ERROR_code_t PK_VERTEX_ask_point(PK_ENTITY_t vertex, PK_ENTITY_t* point) {
    return guarded("PK_VERTEX_ask_point", true, [&] {
        PK_ENTITY_t& out = needArg(point);
        int v = vertex, made = 0, fault = 0;
        IDPOFV(&v, &made, &fault);
        if (fault != 0) fail(fault);
        out = made;
    });
}
