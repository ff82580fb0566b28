// Faces found valid by the blend's check, each with what it was made of when checked.
#include "edspsVerifiedFaces.h"

#include <BRep_CurveOnSurface.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>

#include <cstdint>
#include <climits>
#include <cstring>
#include <mutex>

namespace edsps {
namespace {

using Fingerprint = std::vector<std::uintptr_t>;

// An object goes in by address, so an equal copy at another address gives a different fingerprint.
void add(Fingerprint& f, const void* p) { f.push_back(reinterpret_cast<std::uintptr_t>(p)); }
// The bits are copied rather than the value converted: a cast to an integer would turn tolerances
// of 1e-7 and 1e-3 both into 0 and hide the change.
void add(Fingerprint& f, double d) {
    std::uintptr_t bits = 0;
    static_assert(sizeof bits >= sizeof d, "a double fits a word");
    std::memcpy(&bits, &d, sizeof d);
    f.push_back(bits);
}
void add(Fingerprint& f, std::uintptr_t v) { f.push_back(v); }

void addShape(Fingerprint& f, const TopoDS_Shape& s) {
    add(f, s.TShape().get());
    add(f, std::uintptr_t(s.Orientation()));
    add(f, std::uintptr_t(s.Location().HashCode(INT_MAX)));
}

// The edge's address stays the same when its tolerance, flags or curves are edited in place, so
// the contents are recorded beside it.
void addEdge(Fingerprint& f, const TopoDS_Edge& e) {
    const auto* te = static_cast<const BRep_TEdge*>(e.TShape().get());
    add(f, te->Tolerance());
    // One bit per flag: the first two set and the third clear give 1 + 2 = 3.
    add(f, std::uintptr_t(te->SameParameter()) | std::uintptr_t(te->SameRange()) << 1 |
               std::uintptr_t(te->Degenerated()) << 2);
    for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
        const Handle(BRep_CurveRepresentation)& cr = it.Value();
        add(f, cr.get());
        // Only a BRep_GCurve carries a parameter range; other representations count by address
        // alone.
        if (Handle(BRep_GCurve) gc = Handle(BRep_GCurve)::DownCast(cr); !gc.IsNull()) {
            add(f, gc->First());
            add(f, gc->Last());
            if (gc->IsCurve3D()) add(f, gc->Curve3D().get());
            if (gc->IsCurveOnSurface()) {
                add(f, gc->PCurve().get());
                // A seam edge has two p-curves on the same closed surface, one for each side.
                if (gc->IsCurveOnClosedSurface()) add(f, gc->PCurve2().get());
            }
        }
    }
    // Vertices too can be moved or given a new tolerance in place, under an unchanged address.
    for (TopoDS_Iterator v(e); v.More(); v.Next()) {
        addShape(f, v.Value());
        const auto* tv = static_cast<const BRep_TVertex*>(v.Value().TShape().get());
        add(f, tv->Tolerance());
        add(f, tv->Pnt().X());
        add(f, tv->Pnt().Y());
        add(f, tv->Pnt().Z());
        for (BRep_ListIteratorOfListOfPointRepresentation it(tv->Points()); it.More(); it.Next()) {
            const Handle(BRep_PointRepresentation)& pr = it.Value();
            add(f, pr.get());
            add(f, pr->Parameter());
            if (pr->IsPointOnSurface()) add(f, pr->Parameter2());
        }
    }
}

// Walks face, wires, edges and vertices in stored order, so the same parts in another order
// compare as different.
Fingerprint fingerprintOf(const TopoDS_Face& face) {
    Fingerprint f;
    addShape(f, face);
    const auto* tf = static_cast<const BRep_TFace*>(face.TShape().get());
    add(f, tf->Surface().get());
    add(f, tf->Tolerance());
    add(f, std::uintptr_t(tf->NaturalRestriction()));
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        addShape(f, w.Value());
        for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
            addShape(f, e.Value());
            if (e.Value().ShapeType() == TopAbs_EDGE) addEdge(f, TopoDS::Edge(e.Value()));
        }
    }
    return f;
}

struct Remembered {
    std::mutex lock;
    NCollection_DataMap<TopoDS_Shape, Fingerprint, TopTools_ShapeMapHasher> faces;
};

Remembered& remembered() {
    static Remembered r;
    return r;
}

}  // namespace

void rememberValidFaces(const std::vector<TopoDS_Face>& faces) {
    Remembered& r = remembered();
    std::lock_guard<std::mutex> guard(r.lock);
    // Clearing and refilling under one lock keeps a concurrent lookup from seeing a half-filled
    // map. An empty list just forgets the old faces.
    r.faces.Clear();
    for (const TopoDS_Face& face : faces) r.faces.Bind(face, fingerprintOf(face));
}

bool knownValidFace(const TopoDS_Face& face) {
    Remembered& r = remembered();
    std::lock_guard<std::mutex> guard(r.lock);
    // The map's hasher ignores orientation, so a reversed face finds the entry, but its
    // fingerprint then differs and the answer is false. The lock must last through the comparison,
    // since the pointer leads into the map.
    const Fingerprint* known = r.faces.Seek(face);
    return known != nullptr && *known == fingerprintOf(face);
}

}  // namespace edsps
