// Imprint family: imprinting a plane's section, curves, and the intersection of two bodies
// onto bodies' faces, in place.
#include "edspsHistory.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepProj_Projection.hxx>
#include <BRepOffsetAPI_NormalProjection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <set>

#include <BRepAlgoAPI_Section.hxx>
#include <Geom_Plane.hxx>
#include <gp_Pln.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <cmath>

namespace edsps {
namespace {

// One body split in place by cutting edges: the new shape and its history, decided before
// any commit.
struct PlannedImprint {
    // 0 means no plan was made, as for the tool body when only the target is imprinted.
    int body = 0;
    std::vector<TopoDS_Shape> lumps;
    Handle(BRepTools_History) history;
    // The body's edge tags from before the split; once the split is committed, this is what tells
    // new edges from those that were there already.
    std::set<int> oldEdges;
};

// Computes the split without touching the body, so several plans can be made before the first
// commit. The old edge tags are copied here because commitImprint changes the body in place.
PlannedImprint planImprint(int bodyTag, const TopoDS_Shape& cut, double tolerance) {
    const BodyData& b = needBody(bodyTag);
    PlannedImprint p;
    p.body = bodyTag;
    TopoDS_Shape result = splitByEdges(b.shape, cut, tolerance, p.history);
    for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) p.lumps.push_back(ex.Current());
    // A solid must come back as exactly one solid: two pieces, or none, fail. A body of another
    // type may yield no solid at all, and then the whole result is taken as its single lump.
    if (p.lumps.size() > 1 || (p.lumps.empty() && b.type == BODY_TYPE_SOLID)) fail(FAULT_ALGORITHM);
    if (p.lumps.empty()) p.lumps.push_back(result);
    p.oldEdges.insert(b.edges.begin(), b.edges.end());
    return p;
}

// Makes the planned split the body's shape. It must run before edgeImages and splitFaces, which
// look up tags of the new shapes on the body.
void commitImprint(const PlannedImprint& p) {
    OcctHistory history(p.history);
    commitInPlace(p.body, p.lumps, &history, needBody(p.body).type);
}

// Tags of the body's edges that the cutting edge became (in the split's order).
std::vector<int> edgeImages(const PlannedImprint& p, const TopoDS_Shape& cutEdge) {
    std::vector<TopoDS_Shape> imgs;
    OcctHistory(p.history).images(cutEdge, imgs);
    // The history reports nothing for an edge the split kept as it was, so the edge itself is
    // looked up. An edge that is not part of the body gives tag 0 and is dropped below.
    if (imgs.empty()) imgs.push_back(cutEdge);
    std::vector<int> tags;
    for (const TopoDS_Shape& s : imgs)
        if (s.ShapeType() == TopAbs_EDGE) {
            int t = tagOfShape(p.body, s);
            if (t != 0 && std::find(tags.begin(), tags.end(), t) == tags.end()) tags.push_back(t);
        }
    return tags;
}

// Tags of the faces of the body that were split (every piece), kernel order.
std::vector<int> splitFaces(const PlannedImprint& p, const std::vector<TopoDS_Shape>& oldFaces) {
    std::vector<int> tags;
    OcctHistory h(p.history);
    for (const TopoDS_Shape& f : oldFaces) {
        std::vector<TopoDS_Shape> imgs;
        h.images(f, imgs);
        // A face with no image or a single one was not divided. A face cut into three has three
        // images, and all three are reported.
        if (imgs.size() < 2) continue;
        for (const TopoDS_Shape& s : imgs) {
            int t = tagOfShape(p.body, s);
            if (t != 0 && std::find(tags.begin(), tags.end(), t) == tags.end()) tags.push_back(t);
        }
    }
    // The order is read after the commit, so it includes the new pieces.
    const std::vector<int>& order = needBody(p.body).faces;
    std::sort(tags.begin(), tags.end(), [&](int a, int b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    return tags;
}

// An IMPRNT operand: its body and the shape the intersection is taken with (the whole body,
// or a compound of the faces given).
struct ImprintOperand {
    int body = 0;
    TopoDS_Shape shape;
};

// Resolves a body, a face or a list of faces to one owning body and one shape. The faces must all
// lie on the same body, because the split is later made on that body as a whole and not on the
// faces alone.
ImprintOperand imprintOperand(int tag) {
    Entity& e = need(tag);
    ImprintOperand op;
    std::vector<int> faces;
    if (e.kind == Kind::Body) {
        op.body = tag;
        op.shape = needBody(tag).shape;
        return op;
    }
    if (e.kind == Kind::Face) {
        faces.push_back(tag);
    } else if (e.kind == Kind::List) {
        faces = needList(tag, LIST_TYPE_TAG).ints;
        // A list holding just one body counts as that body; a body in a longer list fails the face
        // check below.
        if (faces.size() == 1 && need(faces[0]).kind == Kind::Body) return imprintOperand(faces[0]);
    } else {
        fail(FAULT_WRONG_CLASS);
    }
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    TopoDS_Compound c;
    BRep_Builder bb;
    bb.MakeCompound(c);
    for (int f : faces) {
        const Entity& fe = needKind(f, Kind::Face);
        // The first face decides the body and each later one must agree with it.
        if (op.body == 0) op.body = fe.body;
        if (fe.body != op.body) fail(FAULT_BAD_VALUE);
        bb.Add(c, fe.shape);
    }
    op.shape = c;
    return op;
}

// The midpoint of an edge.
gp_Pnt edgeMid(int edgeTag) {
    const TopoDS_Edge& e = TopoDS::Edge(need(edgeTag).shape);
    double t0, t1;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
    // An edge without a 3D curve, such as the degenerated one at a cone's apex, has no parameter
    // range to halve, so its vertex stands for it.
    if (c.IsNull()) return BRep_Tool::Pnt(TopExp::FirstVertex(e));
    // The middle of the parameter range, not of the arc length: a range of 2 to 6 is evaluated at
    // 4. Any point well inside the edge serves for matching.
    return c->Value(0.5 * (t0 + t1));
}

// Hands a tag array to the caller, who owns it from then on. Both outputs are optional; without a
// place for the array it is freed here, or it would leak. It serves for face tags too.
void giveEdges(const std::vector<int>& made, int* n, PK_ENTITY_t** out) {
    PK_ENTITY_t* arr = callerArray(made);
    if (out != nullptr)
        *out = arr;
    else if (arr != nullptr)
        kernelFree(arr);
    if (n != nullptr) *n = int(made.size());
}

// Imprints the projected edges (when there are any) on the body and hands out the new edges.
void imprintProjected(int body, const TopoDS_Compound& projected, bool any, double tolerance, int* n, PK_ENTITY_t** out) {
    // With nothing projected the call succeeds with zero edges and the body is not committed.
    if (!any) {
        giveEdges({}, n, out);
        return;
    }
    PlannedImprint p = planImprint(body, projected, tolerance);
    commitImprint(p);
    std::vector<int> edges;
    // edgeImages removes duplicates within one cutting edge only. Two projected edges that fall on
    // the same body edge are caught here, so its tag is given out once.
    std::set<int> seen;
    for (TopExp_Explorer ex(projected, TopAbs_EDGE); ex.More(); ex.Next())
        for (int t : edgeImages(p, ex.Current()))
            if (p.oldEdges.count(t) == 0 && seen.insert(t).second) edges.push_back(t);
    giveEdges(edges, n, out);
}

}  // namespace

// Commits a split that the caller has already computed, under the same one-lump rule as
// planImprint. The body's type is passed in by the caller, and the tags of the cut's edges can be
// asked for only after this returns.
void commitSplit(int bodyTag, int bodyType, const TopoDS_Shape& result, const Handle(BRepTools_History)& h) {
    std::vector<TopoDS_Shape> lumps;
    for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) lumps.push_back(ex.Current());
    if (lumps.size() > 1 || (lumps.empty() && bodyType == BODY_TYPE_SOLID)) fail(FAULT_ALGORITHM);
    if (lumps.empty()) lumps.push_back(result);
    OcctHistory history(h);
    commitInPlace(bodyTag, lumps, &history, bodyType);
}
}  // namespace edsps

using namespace edsps;

extern "C" {

// Intersects the two operands once and splits the target, and unless told otherwise the tool body
// too, with that same set of edges. The edges on both bodies are then paired by position, because
// each body has its own tags for the common curve.
void IMPRNT(const int* target, const int* tool, const int* nopts, const int* opts, int* newTargetEdges,
            int* newToolEdges, int* oldTargetEdges, int* oldToolEdges, int* count, int* ifail) {
    kiCall("IMPRNT", ifail, [&] {
        int n = needArg(nopts);
        if (n < 0 || n > 1) fail(FAULT_BAD_VALUE);
        int option = 0;
        if (n == 1) {
            option = needArg(opts);
            if (option != IMPRINT_OPT_TARGET_ONLY && option != IMPRINT_OPT_FACES_OF_TARGET &&
                option != IMPRINT_OPT_FACE_TARGET)
                fail(FAULT_BAD_VALUE);
        }
        // A non-zero slot must already name a tag list. This is checked up front, before any
        // geometry is computed.
        for (int* slot : {newTargetEdges, newToolEdges, oldTargetEdges, oldToolEdges})
            if (needArg(slot) != 0) needList(*slot, LIST_TYPE_TAG);
        int& countOut = needArg(count);
        ImprintOperand a = imprintOperand(needArg(target));
        ImprintOperand b = imprintOperand(needArg(tool));
        // Two faces of one body are refused as well, since both operands would then be split in
        // the same body.
        if (a.body == b.body) fail(FAULT_BAD_VALUE);
        for (int body : {a.body, b.body})
            if (needBody(body).type == BODY_TYPE_MINIMUM) fail(FAULT_WRONG_CLASS);
        // When this is false the tool body is neither split nor searched, pb stays empty and no
        // partner is found.
        const bool both = option != IMPRINT_OPT_TARGET_ONLY;

        // The false holds back the computation until Build, so that the settings below take
        // effect.
        BRepAlgoAPI_Section section(a.shape, b.shape, false);
        section.ComputePCurveOn1(true);
        section.ComputePCurveOn2(true);
        section.Approximation(true);
        section.SetRunParallel(false);
        section.Build();
        if (!section.IsDone() || section.HasErrors()) fail(FAULT_ALGORITHM);
        TopoDS_Shape cut = section.Shape();
        std::vector<TopoDS_Shape> cutEdges;
        for (TopExp_Explorer ex(cut, TopAbs_EDGE); ex.More(); ex.Next()) cutEdges.push_back(ex.Current());
        // The lists are fetched before the test for an empty section, so a miss passes through
        // here too and returns with a count of 0.
        ListData& l1 = outputList(newTargetEdges, LIST_TYPE_TAG);
        ListData& l2 = outputList(newToolEdges, LIST_TYPE_TAG);
        ListData& l3 = outputList(oldTargetEdges, LIST_TYPE_TAG);
        ListData& l4 = outputList(oldToolEdges, LIST_TYPE_TAG);
        if (cutEdges.empty()) {
            countOut = 0;
            return;
        }
        // Every split is planned before the first commit, so a failure changes nothing.
        PlannedImprint pa = planImprint(a.body, cut, 0.0);
        PlannedImprint pb;
        if (both) pb = planImprint(b.body, cut, 0.0);
        commitImprint(pa);
        if (both) commitImprint(pb);

        // Counts the new edges of both bodies together: one new target edge with a new partner on
        // the tool adds 2.
        int made = 0;
        std::set<int> seenA, seenB;
        for (const TopoDS_Shape& c : cutEdges) {
            std::vector<int> onA = edgeImages(pa, c);
            std::vector<int> onB = both ? edgeImages(pb, c) : std::vector<int>{};
            for (int ea : onA) {
                // Several section edges can end up on the same target edge; only the first one
                // reports it.
                if (!seenA.insert(ea).second) continue;
                bool isNew = pa.oldEdges.count(ea) == 0;
                // The tool's edge along the same piece: the one through this edge's midpoint.
                int partner = 0;
                if (!onB.empty()) {
                    gp_Pnt m = edgeMid(ea);
                    // The starting value is also the largest distance accepted. With tool edges at
                    // 3e-4 and 2e-7 from the midpoint the second is chosen; with only the first,
                    // partner stays 0.
                    double best = 1e-5;
                    for (int eb : onB) {
                        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(m).Vertex(), need(eb).shape);
                        if (d.IsDone() && d.Value() < best) best = d.Value(), partner = eb;
                    }
                }
                (isNew ? l1 : l3).ints.push_back(ea);
                if (isNew) ++made;
                if (partner != 0) {
                    (isNew ? l2 : l4).ints.push_back(partner);
                    // Two target edges can find the same tool edge, so seenB keeps it from being
                    // counted twice. Tool edges from before the split are not counted.
                    if (seenB.insert(partner).second && pb.oldEdges.count(partner) == 0) ++made;
                }
            }
        }
        countOut = made;
    });
}

// Gives the parameter range of a curve, with each end limited to 2e100 in size. A full circle
// comes back as 0 to 2 pi, while an unbounded line gives -2e100 to 2e100.
PK_ERROR_code_t PK_CURVE_ask_interval(PK_ENTITY_t curve, PK_INTERVAL_t* interval) {
    return guarded("PK_CURVE_ask_interval", true, [&] {
        Entity& e = needKind(curve, Kind::Curve);
        if (e.foreign || e.curve.IsNull()) fail(FAULT_WRONG_CLASS);
        PK_INTERVAL_t& out = needArg(interval);
        const double big = 2e100;
        out.value[0] = std::max(-big, e.curve->FirstParameter());
        out.value[1] = std::min(big, e.curve->LastParameter());
    });
}

PK_ERROR_code_t PK_BODY_imprint_curve(PK_ENTITY_t body, PK_ENTITY_t curve, PK_INTERVAL_t interval, int* n_new_edges,
                                      PK_ENTITY_t** new_edges, int* n_new_faces, PK_ENTITY_t** new_faces) {
    return guarded("PK_BODY_imprint_curve", true, [&] {
        const BodyData& b = needBody(body);
        Entity& ce = needKind(curve, Kind::Curve);
        if (ce.foreign || ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);
        needArg(n_new_edges);
        needArg(n_new_faces);
        double t0 = interval.value[0], t1 = interval.value[1];
        // Written as a negated comparison so that NaN fails too. An empty or reversed interval,
        // such as 3 to 3, is refused, and so is the unbounded range that PK_CURVE_ask_interval
        // reports for a line.
        if (!(t1 > t0) || std::fabs(t0) > 1e99 || std::fabs(t1) > 1e99) fail(FAULT_BAD_VALUE);
        BRepBuilderAPI_MakeEdge mk(ce.curve, t0, t1);
        if (!mk.IsDone()) fail(FAULT_BAD_VALUE);
        TopoDS_Edge edge = mk.Edge();
        std::vector<TopoDS_Shape> oldFaces;
        // The shapes are collected before the commit, because the history is keyed by the faces as
        // they were before the split.
        for (int f : b.faces) oldFaces.push_back(need(f).shape);
        // 1e-6 lies above Open CASCADE's confusion tolerance of 1e-7, so splitByEdges does set it
        // as the fuzzy value.
        PlannedImprint p = planImprint(body, edge, 1e-6);
        commitImprint(p);
        std::vector<int> edges;
        for (int t : edgeImages(p, edge))
            if (p.oldEdges.count(t) == 0) edges.push_back(t);
        giveEdges(edges, n_new_edges, new_edges);
        giveEdges(splitFaces(p, oldFaces), n_new_faces, new_faces);
    });
}

// Projects each curve along the direction onto the body and gathers all resulting edges in one
// compound. The body is thus split and committed once, however many curves there are.
PK_ERROR_code_t PK_BODY_imprint_curves_vector(PK_ENTITY_t body, int n_curves, const PK_ENTITY_t* curves, double tolerance,
                                              const double direction[3], int* n_new_edges, PK_ENTITY_t** new_edges) {
    return guarded("PK_BODY_imprint_curves_vector", true, [&] {
        const BodyData& b = needBody(body);
        if (n_curves < 1 || !(tolerance >= 0.0)) fail(FAULT_BAD_VALUE);
        if (curves == nullptr || direction == nullptr) fail(FAULT_NULL_ARGUMENT);
        needArg(n_new_edges);
        gp_Dir dir = toDir(direction);
        TopoDS_Compound projected;
        BRep_Builder bb;
        bb.MakeCompound(projected);
        bool any = false;
        for (int i = 0; i < n_curves; ++i) {
            Entity& ce = needKind(curves[i], Kind::Curve);
            if (ce.foreign || ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);
            // An unbounded curve cannot be made into an edge with ends, so a whole line is refused
            // while a trimmed one passes.
            if (ce.curve->FirstParameter() < -1e99 || ce.curve->LastParameter() > 1e99) fail(FAULT_BAD_VALUE);
            BRepBuilderAPI_MakeEdge mk(ce.curve);
            if (!mk.IsDone()) fail(FAULT_BAD_VALUE);
            BRepProj_Projection proj(mk.Edge(), b.shape, dir);
            if (!proj.IsDone()) continue;  // the curve's shadow misses the body
            for (TopExp_Explorer ex(proj.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
                bb.Add(projected, ex.Current());
                any = true;
            }
        }
        imprintProjected(body, projected, any, tolerance, n_new_edges, new_edges);
    });
}

PK_ERROR_code_t PK_BODY_imprint_plane(PK_ENTITY_t body, PK_ENTITY_t plane, double tolerance, int* n_edges,
                                      PK_ENTITY_t** edges) {
    return guarded("PK_BODY_imprint_plane", true, [&] {
        const BodyData& b = needBody(body);
        Entity& pe = needKind(plane, Kind::Surface);
        // The cast gives null for any surface that is not a plane, which is then reported as the
        // wrong class.
        Handle(Geom_Plane) pl = Handle(Geom_Plane)::DownCast(pe.surface);
        if (pl.IsNull()) fail(FAULT_WRONG_CLASS);
        int& count = needArg(n_edges);
        if (!(tolerance >= 0.0)) fail(FAULT_BAD_VALUE);
        BRepAlgoAPI_Section section(b.shape, pl->Pln(), false);
        section.ComputePCurveOn1(true);
        section.Approximation(true);
        section.SetRunParallel(false);
        section.Build();
        if (!section.IsDone() || section.HasErrors()) fail(FAULT_ALGORITHM);
        TopoDS_Shape cut = section.Shape();
        TopExp_Explorer any(cut, TopAbs_EDGE);
        if (!any.More()) {  // the plane misses the body: nothing changes
            if (edges != nullptr) *edges = nullptr;
            count = 0;
            return;
        }
        Handle(BRepTools_History) h;
        TopoDS_Shape result = splitByEdges(b.shape, cut, tolerance, h);
        // The commit comes before cutEdgeTags, which finds the edges by their tags on the updated
        // body.
        commitSplit(body, b.type, result, h);
        // The list is not filtered against the earlier edges: where the plane runs along an edge
        // the body already had, that edge is returned as well.
        const std::vector<int> made = cutEdgeTags(body, cut, h);
        PK_ENTITY_t* arr = callerArray(made);
        if (edges != nullptr)
            *edges = arr;
        else if (arr != nullptr)
            kernelFree(arr);
        count = int(made.size());
    });
}

// Like the projection along a direction, but each curve is dropped onto the body along the surface
// normals. Curves that already lie on a face's surface skip the projection and are used directly.
PK_ERROR_code_t PK_BODY_imprint_curves_normal(PK_ENTITY_t body, int n_curves, const PK_ENTITY_t* curves,
                                              double tolerance, int* n_new_edges, PK_ENTITY_t** new_edges) {
    return guarded("PK_BODY_imprint_curves_normal", true, [&] {
        const BodyData& b = needBody(body);
        if (n_curves < 1 || !(tolerance >= 0.0)) fail(FAULT_BAD_VALUE);
        if (curves == nullptr) fail(FAULT_NULL_ARGUMENT);
        needArg(n_new_edges);
        // The floor lets a curve count as lying on a surface despite rounding when the tolerance
        // is 0; a tolerance of 1e-5 is used as it is.
        const double near = std::max(tolerance, 1e-8);
        TopoDS_Compound projected;
        BRep_Builder bb;
        bb.MakeCompound(projected);
        bool any = false;
        for (int i = 0; i < n_curves; ++i) {
            Entity& ce = needKind(curves[i], Kind::Curve);
            if (ce.foreign || ce.curve.IsNull()) fail(FAULT_WRONG_CLASS);
            const double t0 = ce.curve->FirstParameter(), t1 = ce.curve->LastParameter();
            if (t0 < -1e99 || t1 > 1e99) fail(FAULT_BAD_VALUE);
            BRepBuilderAPI_MakeEdge mk(ce.curve);
            if (!mk.IsDone()) fail(FAULT_BAD_VALUE);
            // A curve on a face's surface is its own normal projection there: kept exact.
            bool onAFace = false;
            // The search ends at the first face whose surface carries the curve, so the edge is
            // added only once even when several faces share that surface.
            for (int f = 0; f < int(b.faces.size()) && !onAFace; ++f) {
                Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(need(b.faces[f]).shape));
                bool all = !surface.IsNull();
                // Tests 24 evenly spaced parameters with both ends included: for a range of 0 to
                // 46 these are 0, 2, 4 and so on to 46. One sample too far away rules the face
                // out.
                for (int k = 0; k <= 23 && all; ++k) {
                    GeomAPI_ProjectPointOnSurf foot(ce.curve->Value(t0 + (t1 - t0) * k / 23.0), surface);
                    // The number of points is tested first because LowerDistance throws when no
                    // foot point was found.
                    all = foot.NbPoints() > 0 && foot.LowerDistance() <= near;
                }
                onAFace = all;
            }
            if (onAFace) {
                bb.Add(projected, mk.Edge());
                any = true;
                continue;
            }
            // Projects onto the whole body, so one curve can leave edges on several faces; each is
            // added to the common compound.
            BRepOffsetAPI_NormalProjection proj(b.shape);
            proj.Add(mk.Edge());
            proj.Build();
            if (!proj.IsDone()) continue;  // the projection misses the body
            for (TopExp_Explorer ex(proj.Shape(), TopAbs_EDGE); ex.More(); ex.Next()) {
                bb.Add(projected, ex.Current());
                any = true;
            }
        }
        imprintProjected(body, projected, any, tolerance, n_new_edges, new_edges);
    });
}

}  // extern "C"
