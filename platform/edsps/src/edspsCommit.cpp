// The commit step: every routine that changes a body in place ends here. It swaps the body's
// shape and re-tags the visible entities from the algorithm's history. The re-tagging rule,
// applied to the old entities in kernel order, the target's before the consumed bodies':
//  - an entity found unchanged, or modified into one piece, keeps its tag (a request may ask
//    for the history's image first, as a sweep moves the profile's tags to the far end);
//  - an entity split into pieces keeps its tag on the largest piece (area for faces, length
//    for edges; equal sizes within 1e-9 relative: the first piece in the history's order);
//    the other pieces get new tags and a copy of the follow-class (5806) attributes;
//  - entities merged into one: the first in kernel order keeps its tag, the others die and
//    their follow-class attributes move to the survivor (equal values once);
//  - entities with no image die with their attributes; entities with no source get new tags;
//  - survivors keep their place in kernel order, new entities are appended in the result's
//    order; an entity that moves into another body gets a new identifier there.
// The body keeps its tag and holds the first lump; other lumps become new bodies; consumed
// bodies die. Nothing in the session changes until every decision (and the result check of
// interface parameter 7) is made.
#include "edspsCore.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_IncAllocator.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <functional>

namespace edsps {

namespace {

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
// would have computed, at the edge's tolerance, so no result changes. A curve stored already
// costs a look-up of the edge's curves.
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

namespace {

// One commit, phase by phase. The plan (result entities, old entities, tag decisions, the
// check) touches nothing in the session, so a fault there leaves every body as it was; the
// apply phases then change the session without failing.
class CommitRun {
public:
    explicit CommitRun(const CommitRequest& r) : r_(r), s_(session()), target_(needKind(r.body, Kind::Body)) {}

    std::vector<int> run() {
        if (r_.lumps.empty()) fail(FAULT_ALGORITHM);
        planResultEntities();
        gatherOldEntities();
        decideTags();
        for (const TopoDS_Shape& lump : r_.lumps) checkResultIfAsked(lump);
        noteKeptGeometry();

        const DerivedSnapshot derivedBefore = takeDerived(bodies_);
        makeLumpBodies();
        // Merged entities hand their follow-class attributes to the survivor before dying.
        for (auto& [old, item] : mergedInto_)
            if (items_[size_t(item)].tag != 0) moveFollowAttributes(old, items_[size_t(item)].tag);
        startFreshLists();
        placeEntities();
        carryGeometryTags();
        keepUsedGeometry();
        keepTaggedSeams();
        for (int d : dying_) killEntity(d);
        for (int c : r_.consumed) killEntity(c);
        for (size_t l = 0; l < r_.lumps.size(); ++l) {
            // Open CASCADE's maps have no move: the visible-shape map is exchanged, not copied.
            NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> visible;
            visible.Exchange(fresh_[l].tagOf);
            BodyData& into = *lumpBody_[l]->bodyData;
            into = std::move(fresh_[l]);
            into.tagOf.Exchange(visible);
        }
        rederive(result_, derivedBefore);
        return result_;
    }

private:
    struct NewItem {
        TopoDS_Shape shape;
        Kind kind;
        size_t lump;
        int tag = 0;                   // old tag that keeps this piece
        std::vector<int> attribsFrom;  // old tags whose follow-class attributes it receives
    };

    // The visible faces, edges and vertices of every lump, each once (a shape shared by two
    // lumps belongs to the first).
    void planResultEntities() {
        topos_.reserve(r_.lumps.size());
        size_t shown = 0;
        for (const TopoDS_Shape& lump : r_.lumps) {
            auto walked = std::make_shared<WalkedShape>();
            walked->shape = lump;
            topos_.push_back(visibleTopology(lump, walked->maps));
            walks_.push_back(std::move(walked));
            shown += topos_.back().faces.size() + topos_.back().edges.size() + topos_.back().vertices.size();
        }
        items_.reserve(shown);
        if (r_.lumps.size() == 1) {
            // One lump: its walk's maps already index every shape, so an item is found through
            // them (hidden seams and vertices are in the maps but are no items).
            for (int k = 0; k < 3; ++k) itemAt_[k].assign(size_t(walks_[0]->maps[k].Extent()) + 1, -1);
            auto add = [&](const std::vector<TopoDS_Shape>& shapes, Kind kind) {
                const int k = mapOf(kind);
                for (const TopoDS_Shape& sh : shapes) {
                    itemAt_[k][size_t(walks_[0]->maps[k].FindIndex(sh))] = int(items_.size());
                    items_.push_back(NewItem{sh, kind, 0, 0, {}});
                }
            };
            add(topos_[0].faces, Kind::Face);
            add(topos_[0].edges, Kind::Edge);
            add(topos_[0].vertices, Kind::Vertex);
            return;
        }
        // Sized once: growing a shape map rehashes every key.
        itemOf_.ReSize(int(shown) + 1);
        for (size_t l = 0; l < r_.lumps.size(); ++l) {
            auto add = [&](const std::vector<TopoDS_Shape>& shapes, Kind kind) {
                for (const TopoDS_Shape& sh : shapes) {
                    if (itemOf_.IsBound(sh)) continue;
                    itemOf_.Bind(sh, int(items_.size()));
                    items_.push_back(NewItem{sh, kind, l, 0, {}});
                }
            };
            add(topos_[l].faces, Kind::Face);
            add(topos_[l].edges, Kind::Edge);
            add(topos_[l].vertices, Kind::Vertex);
        }
    }

    // The bodies taking part (the target, then the consumed ones) and their shown entities in
    // kernel order: the target's are decided before the tools'.
    void gatherOldEntities() {
        bodies_.push_back(r_.body);
        for (int c : r_.consumed) {
            needKind(c, Kind::Body);
            if (c == r_.body) fail(FAULT_BAD_VALUE);
            bodies_.push_back(c);
        }
        for (int b : bodies_) {
            const BodyData& bd = needBody(b);
            olds_.insert(olds_.end(), bd.faces.begin(), bd.faces.end());
            olds_.insert(olds_.end(), bd.edges.begin(), bd.edges.end());
            olds_.insert(olds_.end(), bd.vertices.begin(), bd.vertices.end());
        }
    }

    static int mapOf(Kind kind) { return kind == Kind::Face ? 0 : kind == Kind::Edge ? 1 : 2; }

    // The item of a result shape of the kind, null when it is none. A shape's type fixes its kind,
    // so the one lump's map of that kind holds it if any map does.
    const int* itemOf(const TopoDS_Shape& sh, Kind kind) const {
        if (r_.lumps.size() != 1) {
            const int* idx = itemOf_.Seek(sh);
            return idx != nullptr && items_[size_t(*idx)].kind == kind ? idx : nullptr;
        }
        if (kind != Kind::Face && kind != Kind::Edge && kind != Kind::Vertex) return nullptr;
        const int k = mapOf(kind);
        const int at = walks_[0]->maps[k].FindIndex(sh);
        const int* idx = &itemAt_[k][size_t(at)];
        return *idx < 0 ? nullptr : idx;
    }

    // The result entities an old entity went to: itself when still there, else its images in
    // the history (the history first when the request says so).
    void candidatesOf(const Entity& e, std::vector<int>& cands) {
        auto fromHistory = [&] {
            if (r_.history == nullptr) return;
            images_.clear();
            r_.history->images(e.shape, images_);
            for (const TopoDS_Shape& img : images_) {
                const int* idx = itemOf(img, e.kind);
                if (idx == nullptr) continue;
                if (std::find(cands.begin(), cands.end(), *idx) == cands.end()) cands.push_back(*idx);
            }
        };
        if (r_.historyFirst) fromHistory();
        if (!cands.empty()) return;
        if (const int* idx = itemOf(e.shape, e.kind)) {
            cands.push_back(*idx);
        } else if (!r_.historyFirst) {
            fromHistory();
        }
    }

    // Per old entity in order: no image dies; the largest unclaimed image keeps the tag and
    // the other images take its follow attributes; every image claimed already is a merge.
    void decideTags() {
        std::vector<int> cands;
        for (int old : olds_) {
            const Entity& e = need(old);
            cands.clear();
            candidatesOf(e, cands);
            if (cands.empty()) {
                dying_.push_back(old);
                continue;
            }
            int keeper = -1;
            double best = -1.0;
            int unclaimed = 0;
            for (int c : cands)
                if (items_[size_t(c)].tag == 0) ++unclaimed;
            for (int c : cands) {
                if (items_[size_t(c)].tag != 0) continue;
                double m = unclaimed > 1 ? measure(items_[size_t(c)].shape, e.kind) : 0.0;
                if (keeper < 0 || m > best * (1.0 + 1e-9)) {
                    keeper = c;
                    best = m;
                }
            }
            if (keeper < 0) {
                mergedInto_.emplace_back(old, cands.front());
                dying_.push_back(old);
                continue;
            }
            items_[size_t(keeper)].tag = old;
            for (int c : cands)
                if (c != keeper) items_[size_t(c)].attribsFrom.push_back(old);
        }
    }

    // Old shapes of the faces and edges that keep their tags, for carrying their geometry's tags.
    void noteKeptGeometry() {
        for (const NewItem& it : items_)
            if (it.tag != 0 && it.kind != Kind::Vertex) keptOld_.emplace_back(it.tag, need(it.tag).shape);
    }

    // The target stands for the first lump; every other lump becomes a new body.
    void makeLumpBodies() {
        result_.push_back(r_.body);
        lumpBody_.push_back(&target_);
        for (size_t l = 1; l < r_.lumps.size(); ++l) {
            int t = newEntity(Kind::Body, CLASS_BODY);
            Entity& nb = *s_.table[size_t(t)];
            nb.bodyData = std::make_unique<BodyData>();
            nb.identifier = nb.bodyData->nextIdentifier++;
            result_.push_back(t);
            lumpBody_.push_back(&nb);
        }
    }

    void startFreshLists() {
        fresh_.resize(r_.lumps.size());
        for (size_t l = 0; l < r_.lumps.size(); ++l) {
            fresh_[l].shape = r_.lumps[l];
            fresh_[l].walked = walks_[l];
            fresh_[l].type = (l == 0 && r_.resultType != 0) ? r_.resultType : bodyTypeOf(r_.lumps[l]);
            fresh_[l].partState = l == 0 ? target_.bodyData->partState : 0;
            fresh_[l].nextIdentifier = lumpBody_[l]->bodyData->nextIdentifier;
            const VisibleTopology& topo = topos_[l];
            fresh_[l].tagOf.ReSize(int(topo.faces.size() + topo.edges.size() + topo.vertices.size()) + 1);
            fresh_[l].faces.reserve(topo.faces.size());
            fresh_[l].edges.reserve(topo.edges.size());
            fresh_[l].vertices.reserve(topo.vertices.size());
        }
    }

    void place(size_t i, int tag) {
        NewItem& it = items_[i];
        BodyData& bd = fresh_[it.lump];
        Entity& e = need(tag);
        int bodyTag = result_[it.lump];
        if (e.body != bodyTag) e.identifier = bd.nextIdentifier++;  // moved from another body
        e.body = bodyTag;
        e.shape = it.shape;
        (it.kind == Kind::Face ? bd.faces : it.kind == Kind::Edge ? bd.edges : bd.vertices).push_back(tag);
        bd.tagOf.Bind(it.shape, tag);
        itemTag_[i] = tag;
    }

    // Kernel order of the new lists: survivors in their old order, then new entities in the
    // result's order; then the split pieces receive the follow attributes of their sources.
    void placeEntities() {
        itemTag_.assign(items_.size(), 0);
        std::vector<size_t> order;
        {
            NCollection_DataMap<int, int> itemOfTag(int(items_.size()) + 1, scratch_);
            for (size_t i = 0; i < items_.size(); ++i)
                if (items_[i].tag != 0) itemOfTag.Bind(items_[i].tag, int(i));
            for (int old : olds_)
                if (const int* i = itemOfTag.Seek(old)) order.push_back(size_t(*i));
        }
        for (size_t i : order) place(i, items_[i].tag);
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].tag != 0) continue;
            int cls = items_[i].kind == Kind::Face ? CLASS_FACE : items_[i].kind == Kind::Edge ? CLASS_EDGE : CLASS_VERTEX;
            int t = newEntity(items_[i].kind, cls);
            s_.table[size_t(t)]->body = result_[items_[i].lump];
            s_.table[size_t(t)]->identifier = fresh_[items_[i].lump].nextIdentifier++;
            place(i, t);
            for (int from : items_[i].attribsFrom) moveFollowAttributes(from, t);
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].tag != 0)
                for (int from : items_[i].attribsFrom) moveFollowAttributes(from, itemTag_[i]);
    }

    // A kept face or edge whose algorithm replaced its surface or curve (a transform copies
    // geometry) hands the old geometry's tag, with its attributes, to the new geometry.
    void carryGeometryTags() {
        for (auto& [tag, oldShape] : keptOld_) {
            const Entity& e = need(tag);
            // The same shape holds the same surface or curve: nothing to carry.
            if (oldShape.TShape() == e.shape.TShape() && oldShape.Location().IsEqual(e.shape.Location())) continue;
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
            auto it = s_.geometryTag.find(oldGeom.get());
            if (it == s_.geometryTag.end() || s_.geometryTag.count(newGeom.get()) != 0) continue;
            int g = it->second;
            Entity* ge = find(g);
            if (ge == nullptr) continue;
            s_.geometryTag.erase(it);
            if (ge->kind == Kind::Surface)
                ge->surface = Handle(Geom_Surface)::DownCast(newGeom);
            else
                ge->curve = Handle(Geom_Curve)::DownCast(newGeom);
            s_.geometryTag[newGeom.get()] = g;
        }
    }

    // Geometry stays with the body that still uses it; free geometry of the part stays with
    // the body; the rest dies.
    void keepUsedGeometry() {
        bool anyGeometry = false;
        for (int b : bodies_) anyGeometry = anyGeometry || !needBody(b).geometry.empty();
        if (!anyGeometry) return;
        // Per lump, the geometry its faces and edges use, sorted for look-up. A located face or
        // edge reads as a transformed copy of its geometry, which no geometry entity holds: only
        // geometry held without a location can be one an entity holds.
        std::vector<std::vector<const Standard_Transient*>> used(r_.lumps.size());
        for (size_t l = 0; l < r_.lumps.size(); ++l) {
            used[l].reserve(fresh_[l].faces.size() + fresh_[l].edges.size());
            TopLoc_Location at;
            for (int f : fresh_[l].faces) {
                const Handle(Geom_Surface)& s = BRep_Tool::Surface(TopoDS::Face(need(f).shape), at);
                if (s.IsNull() || at.IsIdentity()) used[l].push_back(s.get());
            }
            for (int ed : fresh_[l].edges) {
                double a, b;
                const Handle(Geom_Curve)& c = BRep_Tool::Curve(TopoDS::Edge(need(ed).shape), at, a, b);
                if (c.IsNull() || at.IsIdentity()) used[l].push_back(c.get());
            }
            std::sort(used[l].begin(), used[l].end(), std::less<const Standard_Transient*>());
        }
        for (int b : bodies_)
            for (int g : needBody(b).geometry) {
                Entity* ge = find(g);
                if (ge == nullptr) continue;
                const Standard_Transient* key =
                    ge->kind == Kind::Surface ? (const Standard_Transient*)ge->surface.get() : ge->curve.get();
                bool kept = false;
                for (size_t l = 0; l < r_.lumps.size() && !kept; ++l)
                    if (std::binary_search(used[l].begin(), used[l].end(), key, std::less<const Standard_Transient*>())) {
                        ge->body = result_[l];
                        fresh_[l].geometry.push_back(g);
                        kept = true;
                    }
                if (!kept && ge->partMember) {
                    ge->body = result_[0];
                    fresh_[0].geometry.push_back(g);
                    kept = true;
                }
                if (!kept) killEntity(g);
            }
    }

    // Hidden seams with tags stay while they (or their one image) are hidden edges of a result
    // lump; else they die.
    void keepTaggedSeams() {
        // Each lump's edges, mapped once on the first seam: the occurrence met first in the walk.
        std::vector<TopTools_IndexedMapOfShape> lumpEdges;
        for (int b : bodies_)
            for (int sm : needBody(b).seams) {
                Entity* se = find(sm);
                if (se == nullptr) continue;
                std::vector<TopoDS_Shape> seamImages{se->shape};
                if (r_.history != nullptr) r_.history->images(se->shape, seamImages);
                size_t keptIn = r_.lumps.size();
                TopoDS_Shape now;
                for (const TopoDS_Shape& img : seamImages)
                    for (size_t l = 0; l < r_.lumps.size() && now.IsNull(); ++l) {
                        if (img.ShapeType() != TopAbs_EDGE || fresh_[l].tagOf.IsBound(img)) continue;  // shown
                        if (lumpEdges.empty()) {
                            lumpEdges.resize(r_.lumps.size());
                            for (size_t k = 0; k < r_.lumps.size(); ++k)
                                TopExp::MapShapes(r_.lumps[k], TopAbs_EDGE, lumpEdges[k]);
                        }
                        if (int i = lumpEdges[l].FindIndex(img)) {
                            keptIn = l;
                            now = lumpEdges[l].FindKey(i);
                        }
                    }
                if (now.IsNull()) {
                    killEntity(sm);
                    continue;
                }
                se->shape = now;
                se->body = result_[keptIn];
                fresh_[keptIn].seams.push_back(sm);
            }
    }

    const CommitRequest& r_;
    Session& s_;
    Entity& target_;
    // The run's own maps take their nodes from one arena, freed at once when the run ends.
    Handle(NCollection_IncAllocator) scratch_ = new NCollection_IncAllocator;
    // Plan.
    std::vector<VisibleTopology> topos_;
    std::vector<std::shared_ptr<const WalkedShape>> walks_;  // per lump, for the new body data
    std::vector<NewItem> items_;
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> itemOf_{1, scratch_};  // several lumps
    std::vector<int> itemAt_[3];  // one lump: item by index in its walk's face, edge, vertex map; -1 none
    std::vector<int> bodies_, olds_, dying_;
    std::vector<std::pair<int, int>> mergedInto_;  // old tag -> item index of the survivor
    std::vector<TopoDS_Shape> images_;
    std::vector<std::pair<int, TopoDS_Shape>> keptOld_;
    // Apply.
    std::vector<int> result_;
    std::vector<Entity*> lumpBody_;
    std::vector<BodyData> fresh_;
    std::vector<int> itemTag_;
};

}  // namespace

std::vector<int> commit(const CommitRequest& r) { return CommitRun(r).run(); }

}  // namespace edsps
