// Geometry and the parts it belongs to: which part owns a curve, and releasing geometry added to
// a part back into free geometry.
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>

using namespace edsps;

namespace {

// The live body the geometry belongs to, 0 when it is free.
int owningBody(const Entity& g) { return g.body != 0 && find(g.body) != nullptr ? g.body : 0; }

// True when a face or edge of the body is built on the geometry.
bool builtOn(const Entity& g, const BodyData& b) {
    if (g.kind == Kind::Surface) {
        for (int f : b.faces)
            if (unwrapSurface(BRep_Tool::Surface(TopoDS::Face(need(f).shape))) == unwrapSurface(g.surface)) return true;
    } else if (g.kind == Kind::Curve) {
        for (int t : b.edges) {
            double first = 0.0, last = 0.0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(need(t).shape), first, last);
            if (!c.IsNull() && unwrapCurve(c) == unwrapCurve(g.curve)) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

PK_ERROR_code_t PK_CURVE_ask_part(PK_ENTITY_t curve, PK_ENTITY_t* part) {
    return guarded("PK_CURVE_ask_part", true, [&] {
        const Entity& c = needKind(curve, Kind::Curve);
        needArg(part) = owningBody(c);
    });
}

void DELCON(const int* geometry, int* ifail) {
    kiCall("DELCON", ifail, [&] {
        const int tag = needArg(geometry);
        Entity& g = need(tag);
        if (g.kind != Kind::Curve && g.kind != Kind::Surface && g.kind != Kind::Point) fail(FAULT_WRONG_CLASS);
        const int body = owningBody(g);
        if (body == 0) fail(FAULT_BAD_VALUE);
        BodyData& b = needBody(body);
        if (builtOn(g, b)) fail(FAULT_IN_USE);
        if (!g.partMember) fail(FAULT_BAD_VALUE);
        b.geometry.erase(std::remove(b.geometry.begin(), b.geometry.end(), tag), b.geometry.end());
        g.body = 0;
        g.partMember = false;
    });
}

}  // extern "C"
