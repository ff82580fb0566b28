// The commit step: every routine that changes a body in place ends here. It swaps the body's
// shape and re-tags the visible entities from the algorithm's history:
//  - an entity found unchanged, or modified into one piece, keeps its tag;
//  - an entity split into pieces keeps its tag on the largest piece (area for faces, length
//    for edges; equal sizes: the first piece in the history's order); the other pieces get
//    new tags and a copy of the follow-class (5806) attributes;
//  - entities merged into one: the first in kernel order keeps its tag, the others die and
//    their follow-class attributes move to the survivor (equal values once);
//  - entities with no image die with their attributes; entities with no source get new tags;
//  - survivors keep their place in kernel order, new entities are appended.
#include "edspsCore.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <set>

namespace edsps {

namespace {

struct NewItem {
    TopoDS_Shape shape;
    Kind kind;
    size_t lump;
    int tag = 0;                   // old tag that keeps this piece
    std::vector<int> attribsFrom;  // old tags whose follow-class attributes it receives
};

double measure(const TopoDS_Shape& s, Kind kind) {
    GProp_GProps props;
    if (kind == Kind::Face)
        BRepGProp::SurfaceProperties(s, props);
    else if (kind == Kind::Edge)
        BRepGProp::LinearProperties(s, props);
    else
        return 0.0;
    return props.Mass();
}

// The p-curves Open CASCADE leaves out on planes (a prism's side faces, a non-destructive
// boolean's copies) would be projected again at every look-up by every later algorithm
// (classifiers, blends, booleans, checks); stored once, the look-up finds the very curve it
// would have computed, at the edge's tolerance, so no result changes.
void storeFacePlaneCurves(const TopoDS_Face& face) {
    TopLoc_Location loc;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, loc);
    if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_Plane))) return;
    for (TopoDS_Iterator w(face); w.More(); w.Next())
        for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
            if (e.Value().ShapeType() == TopAbs_EDGE) BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Value()), face);
}

}  // namespace

void storePlaneCurves(const TopoDS_Shape& shape) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) storeFacePlaneCurves(TopoDS::Face(f.Current()));
}

void checkResultIfAsked(const TopoDS_Shape& shape) {
    if (session().intParams[INTP_CHECKING] != 1) return;
    BRepCheck_Analyzer analyzer(shape);
    if (!analyzer.IsValid()) fail(FAULT_CHECK_FAILED);
}

std::vector<int> commit(const CommitRequest& r) {
    Session& s = session();
    Entity& target = needKind(r.body, Kind::Body);
    if (r.lumps.empty()) fail(FAULT_ALGORITHM);

    // ---- Plan: nothing in the session changes until every decision is made. ----
    std::vector<VisibleTopology> topos;
    topos.reserve(r.lumps.size());
    size_t shown = 0;
    for (const TopoDS_Shape& lump : r.lumps) {
        topos.push_back(visibleTopology(lump));
        shown += topos.back().faces.size() + topos.back().edges.size() + topos.back().vertices.size();
    }
    // Sized once: growing a shape map rehashes every key.
    std::vector<NewItem> items;
    items.reserve(shown);
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> itemOf(int(shown) + 1);
    for (size_t l = 0; l < r.lumps.size(); ++l) {
        const VisibleTopology& topo = topos[l];
        auto add = [&](const std::vector<TopoDS_Shape>& shapes, Kind kind) {
            for (const TopoDS_Shape& sh : shapes) {
                if (itemOf.IsBound(sh)) continue;  // shared by two lumps: the first holds it
                itemOf.Bind(sh, int(items.size()));
                items.push_back(NewItem{sh, kind, l, 0, {}});
            }
        };
        add(topo.faces, Kind::Face);
        add(topo.edges, Kind::Edge);
        add(topo.vertices, Kind::Vertex);
    }

    std::vector<int> bodies{r.body};
    for (int c : r.consumed) {
        needKind(c, Kind::Body);
        if (c == r.body) fail(FAULT_BAD_VALUE);
        bodies.push_back(c);
    }
    std::vector<int> olds;
    for (int b : bodies) {
        const BodyData& bd = needBody(b);
        olds.insert(olds.end(), bd.faces.begin(), bd.faces.end());
        olds.insert(olds.end(), bd.edges.begin(), bd.edges.end());
        olds.insert(olds.end(), bd.vertices.begin(), bd.vertices.end());
    }

    std::vector<int> dying;
    std::vector<std::pair<int, int>> mergedInto;  // old tag -> item index of the survivor
    std::vector<TopoDS_Shape> images;
    for (int old : olds) {
        const Entity& e = need(old);
        std::vector<int> cands;
        auto fromHistory = [&] {
            if (r.history == nullptr) return;
            images.clear();
            r.history->images(e.shape, images);
            for (const TopoDS_Shape& img : images) {
                const int* idx = itemOf.Seek(img);
                if (idx == nullptr || items[size_t(*idx)].kind != e.kind) continue;
                if (std::find(cands.begin(), cands.end(), *idx) == cands.end()) cands.push_back(*idx);
            }
        };
        if (r.historyFirst) fromHistory();
        if (cands.empty()) {
            if (const int* idx = itemOf.Seek(e.shape)) {
                if (items[size_t(*idx)].kind == e.kind) cands.push_back(*idx);
            } else if (!r.historyFirst) {
                fromHistory();
            }
        }
        if (cands.empty()) {
            dying.push_back(old);
            continue;
        }
        int keeper = -1;
        double best = -1.0;
        int unclaimed = 0;
        for (int c : cands)
            if (items[size_t(c)].tag == 0) ++unclaimed;
        for (int c : cands) {
            if (items[size_t(c)].tag != 0) continue;
            double m = unclaimed > 1 ? measure(items[size_t(c)].shape, e.kind) : 0.0;
            if (keeper < 0 || m > best * (1.0 + 1e-9)) {
                keeper = c;
                best = m;
            }
        }
        if (keeper < 0) {  // every image already kept by another entity: a merge
            mergedInto.emplace_back(old, cands.front());
            dying.push_back(old);
            continue;
        }
        items[size_t(keeper)].tag = old;
        for (int c : cands)
            if (c != keeper) items[size_t(c)].attribsFrom.push_back(old);
    }
    for (size_t l = 0; l < r.lumps.size(); ++l) checkResultIfAsked(r.lumps[l]);

    // Shapes of the entities that keep their tags, for carrying their geometry's tags.
    std::vector<std::pair<int, TopoDS_Shape>> keptOld;
    for (const NewItem& it : items)
        if (it.tag != 0 && it.kind != Kind::Vertex) keptOld.emplace_back(it.tag, need(it.tag).shape);

    // ---- Apply. ----
    const DerivedSnapshot derivedBefore = takeDerived(bodies);
    std::vector<int> result{r.body};
    std::vector<Entity*> lumpBody{&target};
    for (size_t l = 1; l < r.lumps.size(); ++l) {
        int t = newEntity(Kind::Body, CLASS_BODY);
        Entity& nb = *s.table[size_t(t)];
        nb.bodyData = std::make_unique<BodyData>();
        nb.identifier = nb.bodyData->nextIdentifier++;
        result.push_back(t);
        lumpBody.push_back(&nb);
    }
    // Merged entities hand their follow-class attributes to the survivor before dying.
    for (auto& m : mergedInto) {
        NewItem& it = items[size_t(m.second)];
        if (it.tag != 0) moveFollowAttributes(m.first, it.tag);
    }
    // New lists per lump: survivors in their old order, then new entities.
    std::vector<BodyData> fresh(r.lumps.size());
    for (size_t l = 0; l < r.lumps.size(); ++l) {
        fresh[l].shape = r.lumps[l];
        fresh[l].type = (l == 0 && r.resultType != 0) ? r.resultType : bodyTypeOf(r.lumps[l]);
        fresh[l].partState = l == 0 ? target.bodyData->partState : 0;
        fresh[l].nextIdentifier = lumpBody[l]->bodyData->nextIdentifier;
        const VisibleTopology& topo = topos[l];
        fresh[l].tagOf.ReSize(int(topo.faces.size() + topo.edges.size() + topo.vertices.size()) + 1);
    }
    std::vector<int> itemTag(items.size(), 0);
    std::vector<size_t> order;  // survivors in old kernel order
    {
        NCollection_DataMap<int, int> itemOfTag;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].tag != 0) itemOfTag.Bind(items[i].tag, int(i));
        for (int old : olds)
            if (const int* i = itemOfTag.Seek(old)) order.push_back(size_t(*i));
    }
    auto place = [&](size_t i, int tag) {
        NewItem& it = items[i];
        BodyData& bd = fresh[it.lump];
        Entity& e = need(tag);
        int bodyTag = result[it.lump];
        if (e.body != bodyTag) e.identifier = bd.nextIdentifier++;  // moved from another body
        e.body = bodyTag;
        e.shape = it.shape;
        (it.kind == Kind::Face ? bd.faces : it.kind == Kind::Edge ? bd.edges : bd.vertices).push_back(tag);
        bd.tagOf.Bind(it.shape, tag);
        itemTag[i] = tag;
    };
    for (size_t i : order) place(i, items[i].tag);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].tag != 0) continue;
        int cls = items[i].kind == Kind::Face ? CLASS_FACE : items[i].kind == Kind::Edge ? CLASS_EDGE : CLASS_VERTEX;
        int t = newEntity(items[i].kind, cls);
        s.table[size_t(t)]->body = result[items[i].lump];
        s.table[size_t(t)]->identifier = fresh[items[i].lump].nextIdentifier++;
        place(i, t);
        for (int from : items[i].attribsFrom) moveFollowAttributes(from, t);
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].tag != 0)
            for (int from : items[i].attribsFrom) moveFollowAttributes(from, itemTag[i]);

    // A kept face or edge whose algorithm replaced its surface or curve (a transform copies
    // geometry) hands the old geometry's tag, with its attributes, to the new geometry.
    for (auto& [tag, oldShape] : keptOld) {
        const Entity& e = need(tag);
        Handle(Standard_Transient) oldGeom, newGeom;
        if (e.kind == Kind::Face) {
            oldGeom = BRep_Tool::Surface(TopoDS::Face(oldShape));
            newGeom = BRep_Tool::Surface(TopoDS::Face(e.shape));
        } else {
            double a, b;
            oldGeom = BRep_Tool::Curve(TopoDS::Edge(oldShape), a, b);
            newGeom = BRep_Tool::Curve(TopoDS::Edge(e.shape), a, b);
        }
        if (oldGeom.IsNull() || newGeom.IsNull() || oldGeom == newGeom) continue;
        auto it = s.geometryTag.find(oldGeom.get());
        if (it == s.geometryTag.end() || s.geometryTag.count(newGeom.get()) != 0) continue;
        int g = it->second;
        Entity* ge = find(g);
        if (ge == nullptr) continue;
        s.geometryTag.erase(it);
        if (ge->kind == Kind::Surface)
            ge->surface = Handle(Geom_Surface)::DownCast(newGeom);
        else
            ge->curve = Handle(Geom_Curve)::DownCast(newGeom);
        s.geometryTag[newGeom.get()] = g;
    }

    // Geometry stays with the body that still uses it.
    std::vector<std::set<const Standard_Transient*>> used(r.lumps.size());
    for (size_t l = 0; l < r.lumps.size(); ++l) {
        for (int f : fresh[l].faces) used[l].insert(BRep_Tool::Surface(TopoDS::Face(need(f).shape)).get());
        for (int ed : fresh[l].edges) {
            double a, b;
            used[l].insert(BRep_Tool::Curve(TopoDS::Edge(need(ed).shape), a, b).get());
        }
    }
    for (int b : bodies)
        for (int g : needBody(b).geometry) {
            Entity* ge = find(g);
            if (ge == nullptr) continue;
            const Standard_Transient* key =
                ge->kind == Kind::Surface ? (const Standard_Transient*)ge->surface.get() : ge->curve.get();
            bool kept = false;
            for (size_t l = 0; l < r.lumps.size() && !kept; ++l)
                if (used[l].count(key) != 0) {
                    ge->body = result[l];
                    fresh[l].geometry.push_back(g);
                    kept = true;
                }
            if (!kept && ge->partMember) {  // free geometry of the part stays with the body
                ge->body = result[0];
                fresh[0].geometry.push_back(g);
                kept = true;
            }
            if (!kept) killEntity(g);  // no face or edge uses it any more
        }

    // Hidden seams with tags stay while they (or their one image) are hidden edges of a result
    // lump; else they die.
    for (int b : bodies)
        for (int sm : needBody(b).seams) {
            Entity* se = find(sm);
            if (se == nullptr) continue;
            std::vector<TopoDS_Shape> seamImages{se->shape};
            if (r.history != nullptr) r.history->images(se->shape, seamImages);
            size_t keptIn = r.lumps.size();
            TopoDS_Shape now;
            for (const TopoDS_Shape& img : seamImages)
                for (size_t l = 0; l < r.lumps.size() && now.IsNull(); ++l) {
                    if (img.ShapeType() != TopAbs_EDGE || fresh[l].tagOf.IsBound(img)) continue;  // shown
                    for (TopExp_Explorer ex(r.lumps[l], TopAbs_EDGE); ex.More(); ex.Next())
                        if (ex.Current().IsSame(img)) {
                            keptIn = l;
                            now = ex.Current();
                            break;
                        }
                }
            if (now.IsNull()) {
                killEntity(sm);
                continue;
            }
            se->shape = now;
            se->body = result[keptIn];
            fresh[keptIn].seams.push_back(sm);
        }
    for (int d : dying) killEntity(d);
    for (int c : r.consumed) killEntity(c);
    for (size_t l = 0; l < r.lumps.size(); ++l) *lumpBody[l]->bodyData = std::move(fresh[l]);
    rederive(result, derivedBefore);
    return result;
}

}  // namespace edsps
