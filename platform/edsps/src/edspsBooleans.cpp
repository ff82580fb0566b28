// Boolean family: BOPBYS, PK_BODY_boolean, PK_FACE_boolean and the region groups that follow
// a boolean's tools. Every boolean runs non-destructively on the operands' shapes and ends in
// one commit step: the target keeps its tag, the tools die, untouched faces keep their tags.
#include "edspsFaceShells.h"
#include "edspsHistory.h"
#include "edspsMarkerUnite.h"
#include "edspsMergeScope.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_IncAllocator.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace edsps {

namespace {

// What a boolean is asked to do, from BOPBYS options or a PK option record.
struct BooleanSpec {
    int op = 0;           // 15901, 15902, 15903, or 15909 (section)
    bool merge = false;   // merge same-surface faces of the result
    int fence = BOOL_FENCE_NONE;
    double fuzzy = 0.0;   // from matched pairs: the largest match tolerance
    bool toolsAsBodies = false;  // 15904: tools read leniently, each body once
    bool noVoids = false;        // 15908: a result solid with an inner shell fails with 547
    int marker = 0;              // 15906: a unite keeps only the tool's piece that holds it
};

// Groups: group tag -> the part (body) that holds its regions; 0 when none any more.
std::unordered_map<int, int>& groupParts() {
    static std::unordered_map<int, int> parts;
    return parts;
}

struct BooleanResult {
    std::vector<TopoDS_Shape> lumps;
    Handle(BRepTools_History) history;
};

// Splits a result into lumps: each solid; without solids the whole shape is one lump.
std::vector<TopoDS_Shape> lumpsOf(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> lumps;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) lumps.push_back(ex.Current());
    if (lumps.empty()) {
        TopExp_Explorer faces(shape, TopAbs_FACE);
        if (faces.More()) lumps.push_back(shape);
    }
    return lumps;
}

void configure(BRepAlgoAPI_BuilderAlgo& algo, const BooleanSpec& spec) {
    algo.SetRunParallel(false);
    algo.SetNonDestructive(true);
    algo.SetToFillHistory(true);
    if (spec.fuzzy > 0.0) algo.SetFuzzyValue(spec.fuzzy);
}

// The merge option: faces the operation made or changed merge with one another and with their
// neighbours; the rest of the body stays as it was. Nothing runs when no two of those faces can
// join.
void mergeIfAsked(BooleanResult& r, TopoDS_Shape& shape, bool merge, const TopoDS_Shape& target,
                  const std::vector<TopoDS_Shape>& tools) {
    if (!merge) return;
    std::vector<TopoDS_Shape> inputs{target};
    inputs.insert(inputs.end(), tools.begin(), tools.end());
    const TopTools_IndexedMapOfShape changed = changedFaces(shape, inputs);
    if (!mayMerge(shape, changed)) return;
    ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
    unify.KeepShapes(shapesOutside(shape, changed));
    unify.Build();
    r.history->Merge(unify.History());
    shape = unify.Shape();
}

// Unite, subtract or intersect through Open CASCADE's boolean operations.
// The classifiers of a boolean look up every edge on its faces many times: p-curves left out
// on planes (a prism's side faces) are stored once beforehand.
void storeArgumentPlaneCurves(const TopoDS_Shape& target, const std::vector<TopoDS_Shape>& tools) {
    storePlaneCurves(target);
    for (const TopoDS_Shape& t : tools) storePlaneCurves(t);
}

BooleanResult runBoolean(const BooleanSpec& spec, const TopoDS_Shape& target, const std::vector<TopoDS_Shape>& tools) {
    storeArgumentPlaneCurves(target, tools);
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
    switch (spec.op) {
        case BOOL_INTERSECT: algo = std::make_unique<BRepAlgoAPI_Common>(); break;
        case BOOL_SUBTRACT: algo = std::make_unique<BRepAlgoAPI_Cut>(); break;
        case BOOL_UNITE: algo = std::make_unique<BRepAlgoAPI_Fuse>(); break;
        default: fail(FAULT_BAD_VALUE);
    }
    TopTools_ListOfShape args, toolList;
    args.Append(target);
    for (const TopoDS_Shape& t : tools) toolList.Append(t);
    algo->SetArguments(args);
    algo->SetTools(toolList);
    configure(*algo, spec);
    algo->Build();
    if (!algo->IsDone() || algo->HasErrors()) fail(FAULT_BOOLEAN_FAILED);
    BooleanResult r;
    r.history = algo->History();
    TopoDS_Shape shape = algo->Shape();
    mergeIfAsked(r, shape, spec.merge, target, tools);
    r.lumps = lumpsOf(shape);
    return r;
}

// A point just inside the solid next to the middle of its face (false where the face has no
// normal there).
bool pointInsideNextTo(const TopoDS_Face& f, gp_Pnt& probe) {
    BRepGProp_Face gf(f);
    double u0, u1, v0, v1;
    gf.Bounds(u0, u1, v0, v1);
    gp_Vec n;
    gf.Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1), probe, n);  // outward, oriented by the face
    if (n.Magnitude() < 1e-12) return false;
    probe.Translate(-n.Normalized() * 1e-4);
    return true;
}

// The faces of a split's result that lie on the sheets: the images of the sheets' faces.
TopTools_MapOfShape cutFacesOf(const Handle(BRepTools_History)& history, const std::vector<TopoDS_Shape>& sheets) {
    TopTools_MapOfShape cut;
    if (history.IsNull()) return cut;
    for (const TopoDS_Shape& sheet : sheets)
        for (TopExp_Explorer fx(sheet, TopAbs_FACE); fx.More(); fx.Next()) {
            cut.Add(fx.Current());
            for (TopTools_ListOfShape::Iterator it(history->Modified(fx.Current())); it.More(); it.Next())
                cut.Add(it.Value());
        }
    return cut;
}

// Side of a solid piece against sheets: +1 where the nearest sheet face's normal points, -1
// behind it, 0 when it cannot be told. The piece is probed next to a face it has on a sheet
// (cutFaces) when it has one: a piece that bends round (a frame, a U) can hold points far
// beyond the sheet's edge on the other side of its plane.
int sideOf(const TopoDS_Shape& piece, const std::vector<TopoDS_Shape>& sheets, const TopTools_MapOfShape& cutFaces) {
    gp_Pnt probe;
    bool probed = false;
    for (TopExp_Explorer fx(piece, TopAbs_FACE); fx.More() && !probed; fx.Next())
        if (cutFaces.Contains(fx.Current())) probed = pointInsideNextTo(TopoDS::Face(fx.Current()), probe);
    if (!probed) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(piece, props);
        probe = props.CentreOfMass();
        BRepClass3d_SolidClassifier inside(piece, probe, 1e-7);
        if (inside.State() != TopAbs_IN) {  // a piece that does not hold its centre: a face's inner point
            TopExp_Explorer ex(piece, TopAbs_FACE);
            if (!ex.More() || !pointInsideNextTo(TopoDS::Face(ex.Current()), probe)) return 0;
        }
    }
    TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(probe).Shape();
    double best = 1e300;
    int side = 0;
    for (const TopoDS_Shape& sheet : sheets) {
        BRepExtrema_DistShapeShape dist(vertex, sheet);
        if (!dist.IsDone() || dist.NbSolution() == 0 || dist.Value() >= best) continue;
        for (int i = 1; i <= dist.NbSolution(); ++i) {
            if (dist.SupportTypeShape2(i) != BRepExtrema_IsInFace) continue;
            double u, v;
            dist.ParOnFaceS2(i, u, v);
            TopoDS_Face f = TopoDS::Face(dist.SupportOnShape2(i));
            BRepGProp_Face gf(f);
            gp_Pnt foot;
            gp_Vec n;
            gf.Normal(u, v, foot, n);  // oriented by the face
            double d = gp_Vec(foot, probe).Dot(n);
            if (std::abs(d) < 1e-12) continue;
            best = dist.Value();
            side = d > 0 ? 1 : -1;
            break;
        }
    }
    if (side != 0) return side;
    // The nearest sheet point is on a boundary (the piece lies beyond the sheet's edge): a
    // planar sheet face still tells the side by its plane.
    best = 1e300;
    for (const TopoDS_Shape& sheet : sheets)
        for (TopExp_Explorer fx(sheet, TopAbs_FACE); fx.More(); fx.Next()) {
            const TopoDS_Face& f = TopoDS::Face(fx.Current());
            Handle(Geom_Plane) pl = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f));
            if (pl.IsNull()) continue;
            BRepExtrema_DistShapeShape dist(vertex, f);
            if (!dist.IsDone() || dist.Value() >= best) continue;
            gp_Dir n = pl->Pln().Axis().Direction();
            if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
            double d = gp_Vec(pl->Pln().Location(), probe).Dot(gp_Vec(n));
            if (std::abs(d) < 1e-12) continue;
            best = dist.Value();
            side = d > 0 ? 1 : -1;
        }
    return side;
}

// A solid target split by sheet tools: the pieces, kept by the fence. Subtract with a front
// fence removes the pieces in front of the sheets, with a back fence those behind; intersect
// keeps them; no fence (subtract or section) keeps every piece.
BooleanResult runSplit(const BooleanSpec& spec, const TopoDS_Shape& target, const std::vector<TopoDS_Shape>& sheets) {
    storeArgumentPlaneCurves(target, sheets);
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape args, toolList;
    args.Append(target);
    for (const TopoDS_Shape& t : sheets) toolList.Append(t);
    splitter.SetArguments(args);
    splitter.SetTools(toolList);
    configure(splitter, spec);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors()) fail(FAULT_BOOLEAN_FAILED);
    BooleanResult r;
    r.history = splitter.History();
    TopoDS_Shape split = splitter.Shape();
    mergeIfAsked(r, split, spec.merge, target, sheets);  // 15907 on a split or section too
    std::vector<TopoDS_Shape> pieces = lumpsOf(split);
    if (spec.fence == BOOL_FENCE_NONE || spec.op == BOOL_SECTION) {
        r.lumps = pieces;
    } else {
        int wanted = spec.fence == BOOL_FENCE_FRONT ? 1 : -1;
        if (spec.op == BOOL_SUBTRACT) wanted = -wanted;
        const TopTools_MapOfShape cutFaces = cutFacesOf(r.history, sheets);
        for (const TopoDS_Shape& p : pieces)
            if (sideOf(p, sheets, cutFaces) == wanted) r.lumps.push_back(p);
    }
    return r;
}

// The boolean's history, seen through the copies made to give split pieces their own faces. A
// shape that two pieces shared has both as images (the earlier piece's and the copy), so that
// both take its attributes as the pieces of a split do.
class PieceHistory : public ShapeHistory {
public:
    PieceHistory(Handle(BRepTools_History) h, const TopTools_DataMapOfShapeShape& copies,
                 const TopTools_MapOfShape& shared)
        : h_(h), copies_(copies), shared_(shared) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        if (h_.IsNull() || !BRepTools_History::IsSupportedType(old) || h_->IsRemoved(old)) return;
        const TopTools_ListOfShape& mod = h_->Modified(old);
        if (mod.IsEmpty()) {
            add(old, out);
            return;
        }
        for (TopTools_ListOfShape::Iterator it(mod); it.More(); it.Next()) add(it.Value(), out);
    }

private:
    void add(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) const {
        const TopoDS_Shape* c = copies_.Seek(s);
        if (c == nullptr || shared_.Contains(s)) out.push_back(s);
        if (c != nullptr) out.push_back(*c);
    }
    Handle(BRepTools_History) h_;
    const TopTools_DataMapOfShapeShape& copies_;
    const TopTools_MapOfShape& shared_;
};

// Pieces of a split share their cut faces: every piece after the first that shares anything
// with an earlier one is copied, so each body owns its topology. shared receives the shapes that
// stay in an earlier piece beside their copy.
void separatePieces(std::vector<TopoDS_Shape>& lumps, TopTools_DataMapOfShapeShape& copies,
                    TopTools_MapOfShape& shared) {
    if (lumps.size() < 2) return;  // one piece shares with none: no walk
    TopTools_IndexedMapOfShape seen;
    for (TopoDS_Shape& lump : lumps) {
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(lump, sub);
        bool shares = false;
        for (int i = 1; i <= sub.Extent() && !shares; ++i) shares = seen.Contains(sub(i));
        if (shares) {
            BRepBuilderAPI_Copy copier(lump, true, false);
            for (int i = 1; i <= sub.Extent(); ++i) {
                copies.Bind(sub(i), copier.ModifiedShape(sub(i)));
                if (seen.Contains(sub(i))) shared.Add(sub(i));
            }
            lump = copier.Shape();
            sub.Clear();
            TopExp::MapShapes(lump, sub);
        }
        for (int i = 1; i <= sub.Extent(); ++i) seen.Add(sub(i));
    }
}

// Lumps that meet (share an edge or a vertex) or a lump with an edge of three or more faces:
// the result is not manifold.
bool nonManifoldResult(const std::vector<TopoDS_Shape>& lumps) {
    TopTools_IndexedMapOfShape seen;
    for (const TopoDS_Shape& lump : lumps) {
        if (lumps.size() > 1) {  // a single lump meets no other
            TopTools_IndexedMapOfShape sub;
            TopExp::MapShapes(lump, TopAbs_VERTEX, sub);
            for (int i = 1; i <= sub.Extent(); ++i)
                if (seen.Contains(sub(i))) return true;
            for (int i = 1; i <= sub.Extent(); ++i) seen.Add(sub(i));
        }
        // Per edge, how many distinct faces hold it: counted face by face, without lists.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(lump, TopAbs_FACE, faces);
        Handle(NCollection_IncAllocator) arena = new NCollection_IncAllocator;
        NCollection_DataMap<TopoDS_Shape, std::pair<int, int>, TopTools_ShapeMapHasher> faceCount(
            4 * faces.Extent() + 1, arena);  // edge -> last face counted, faces counted
        for (int f = 1; f <= faces.Extent(); ++f)
            for (TopExp_Explorer x(faces(f), TopAbs_EDGE); x.More(); x.Next()) {
                std::pair<int, int>* count = faceCount.ChangeSeek(x.Current());
                if (count == nullptr) {
                    faceCount.Bind(x.Current(), {f, 1});
                } else if (count->first != f) {
                    count->first = f;
                    if (++count->second > 2) return true;
                }
            }
    }
    return false;
}

// True when the algorithm touched nothing of the target and kept nothing of the tools.
bool noInteraction(const BooleanResult& r, const BodyData& target, const std::vector<const BodyData*>& tools) {
    for (int f : target.faces) {
        const TopoDS_Shape& s = need(f).shape;
        if (r.history->IsRemoved(s) || !r.history->Modified(s).IsEmpty()) return false;
    }
    TopTools_IndexedMapOfShape faces;
    for (const TopoDS_Shape& lump : r.lumps) TopExp::MapShapes(lump, TopAbs_FACE, faces);
    for (const BodyData* t : tools)
        for (int f : t->faces) {
            const TopoDS_Shape& s = need(f).shape;
            if (faces.Contains(s)) return false;
            for (TopTools_ListOfShape::Iterator it(r.history->Modified(s)); it.More(); it.Next())
                if (faces.Contains(it.Value())) return false;
        }
    return true;
}

// The body a face-list operand stands for: every face must belong to one body.
int bodyOfFaces(const std::vector<int>& faces) {
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    int body = 0;
    for (int f : faces) {
        const Entity& e = needKind(f, Kind::Face);
        if (body == 0) body = e.body;
        if (e.body != body) fail(FAULT_BAD_BOOLEAN_ARGS);
    }
    return body;
}

// Reads an operand tag: a body, a face, or a tag list of bodies or of faces, into bodies.
std::vector<int> operandBodies(int tag) {
    Entity& e = need(tag);
    std::vector<int> items;
    if (e.kind == Kind::List) {
        items = needList(tag, LIST_TYPE_TAG).ints;
    } else {
        items.push_back(tag);
    }
    if (items.empty()) fail(FAULT_BAD_VALUE);
    if (need(items.front()).kind == Kind::Face) return {bodyOfFaces(items)};
    for (int t : items) needBody(t);
    return items;
}

// A tool operand read for option 15904: a body, and the faces of it named when the body itself
// is not (empty: the whole body).
struct ToolOperand {
    int body = 0;
    std::vector<int> faces;
};

// Reads a tool operand for option 15904: a body, a face, or a tag list mixing bodies and faces,
// each body once in the order first met; a body named itself is whole, else its faces named
// restrict it.
std::vector<ToolOperand> operandBodiesOnce(int tag) {
    Entity& e = need(tag);
    std::vector<int> items;
    if (e.kind == Kind::List)
        items = needList(tag, LIST_TYPE_TAG).ints;
    else
        items.push_back(tag);
    if (items.empty()) fail(FAULT_BAD_VALUE);
    std::vector<ToolOperand> tools;
    std::vector<char> whole;
    for (int t : items) {
        Entity& item = need(t);
        const bool face = item.kind == Kind::Face;
        int b = face ? item.body : t;
        needBody(b);
        auto it = std::find_if(tools.begin(), tools.end(), [&](const ToolOperand& o) { return o.body == b; });
        if (it == tools.end()) {
            tools.push_back({b, {}});
            whole.push_back(0);
            it = tools.end() - 1;
        }
        char& isWhole = whole[size_t(it - tools.begin())];
        if (!face) isWhole = 1;
        else if (std::find(it->faces.begin(), it->faces.end(), t) == it->faces.end()) it->faces.push_back(t);
    }
    for (size_t i = 0; i < tools.size(); ++i)
        if (whole[i] || tools[i].faces.size() == needBody(tools[i].body).faces.size()) tools[i].faces.clear();
    return tools;
}

// The part of a tool that some of its faces bound: a sheet's faces as they are; a solid's faces
// in sets joined across edges, each set closed on its open loops by a plane that fits the loop or
// else by the surface of the target's face that holds it (where an imprint left the loop).
// The faces keep their shapes, so the tool's tags follow them through the boolean's history.
// When a set does not close so (a loop across several of the target's faces) the whole tool is
// used, as without the restriction.
TopoDS_Shape restrictedTool(const BodyData& tool, const std::vector<int>& faces, const TopoDS_Shape& target) {
    std::vector<TopoDS_Face> chosen;
    for (int f : faces) chosen.push_back(TopoDS::Face(need(f).shape));
    BRep_Builder bb;
    TopoDS_Compound parts;
    bb.MakeCompound(parts);
    if (tool.type == BODY_TYPE_SHEET) {
        bb.Add(parts, shellOf(chosen));
        return parts;
    }
    for (std::vector<TopoDS_Face>& set : connectedSets(chosen)) {
        if (!isClosed(shellOf(set))) capPlanarHoles(set);
        if (!isClosed(shellOf(set))) capOnSurfacesOf(set, target);
        TopoDS_Shell shell = shellOf(set);
        if (!isClosed(shell)) return tool.shape;
        shell.Closed(true);
        TopoDS_Solid solid;
        bb.MakeSolid(solid);
        bb.Add(solid, shell);
        bb.Add(parts, solid);
    }
    return parts;
}

// A solid lump with more than one shell holds a void.
bool holdsVoid(const std::vector<TopoDS_Shape>& lumps) {
    for (const TopoDS_Shape& lump : lumps)
        for (TopExp_Explorer solids(lump, TopAbs_SOLID); solids.More(); solids.Next()) {
            int shells = 0;
            for (TopExp_Explorer ex(solids.Current(), TopAbs_SHELL); ex.More(); ex.Next()) ++shells;
            if (shells > 1) return true;
        }
    return false;
}

// Corner cut (a section by sheets with 15909 as its only option): the target's piece alone
// stays. The pieces cut off must hold exactly one of the target's vertices between them, the
// corner, so that a sheet reaching past the edges at the vertex, or cutting nothing off, is
// refused (fault 1058).
void keepTargetOfCornerCut(std::vector<TopoDS_Shape>& lumps, const TopoDS_Shape& target, const ShapeHistory& history) {
    TopTools_IndexedMapOfShape cutOff;
    for (size_t l = 1; l < lumps.size(); ++l) TopExp::MapShapes(lumps[l], TopAbs_VERTEX, cutOff);
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(target, TopAbs_VERTEX, vertices);
    int corners = 0;
    for (int i = 1; i <= vertices.Extent(); ++i) {
        std::vector<TopoDS_Shape> images;
        history.images(vertices(i), images);
        if (std::any_of(images.begin(), images.end(), [&](const TopoDS_Shape& v) { return cutOff.Contains(v); }))
            ++corners;
    }
    if (corners != 1) fail(FAULT_BOOLEAN_BAD_RESULT);
    lumps.resize(1);
}

// The boolean itself: checks, runs, picks the target's lump and commits. Returns the result
// bodies, the target first. Nothing changes when it fails.
// restrictTo, when given, holds per tool the faces that restrict it (empty: the whole tool).
std::vector<int> bodyBoolean(int target, const std::vector<int>& tools, const BooleanSpec& spec,
                             const std::vector<std::vector<int>>* restrictTo = nullptr) {
    const BodyData& tb = needBody(target);
    if (tools.empty()) fail(FAULT_BAD_VALUE);
    for (size_t i = 0; i < tools.size(); ++i) {
        if (tools[i] == target || std::count(tools.begin(), tools.end(), tools[i]) > 1) fail(FAULT_BAD_VALUE);
        needBody(tools[i]);
    }
    if (tb.type == BODY_TYPE_MINIMUM || tb.type == BODY_TYPE_WIRE) fail(FAULT_BAD_BOOLEAN_ARGS);
    std::vector<TopoDS_Shape> toolShapes;
    std::vector<const BodyData*> toolBodies;
    bool allSheets = true, anySheet = false;
    for (size_t i = 0; i < tools.size(); ++i) {
        const BodyData& b = needBody(tools[i]);
        if (b.type == BODY_TYPE_MINIMUM || b.type == BODY_TYPE_WIRE) fail(FAULT_BAD_BOOLEAN_ARGS);
        bool sheet = b.type == BODY_TYPE_SHEET;
        allSheets = allSheets && sheet;
        anySheet = anySheet || sheet;
        toolBodies.push_back(&b);
        const bool restricted = restrictTo != nullptr && !(*restrictTo)[i].empty();
        toolShapes.push_back(restricted ? restrictedTool(b, (*restrictTo)[i], tb.shape) : b.shape);
    }
    const bool solidTarget = tb.type == BODY_TYPE_SOLID;
    BooleanResult r;
    const bool split = solidTarget && anySheet;
    if (split) {
        // Sheets cut a solid: a split kept by the fence. A unite (or an intersect without a
        // fence) of a solid with a sheet has no solid result.
        if (!allSheets) fail(FAULT_BOOLEAN_SHEET);
        if (spec.op == BOOL_UNITE || (spec.op == BOOL_INTERSECT && spec.fence == BOOL_FENCE_NONE))
            fail(FAULT_BOOLEAN_SHEET);
        r = runSplit(spec, tb.shape, toolShapes);
    } else {
        if (spec.op == BOOL_SECTION) fail(FAULT_BOOLEAN_SHEET);
        Handle(BRepTools_History) toPiece;
        const Entity* marker = spec.marker != 0 && tools.size() == 1 ? find(spec.marker) : nullptr;
        if (marker != nullptr && marker->body == tools.front())
            toolShapes.front() = markerPieceOfTool(toolShapes.front(), tb.shape, marker->shape, toPiece);
        r = runBoolean(spec, tb.shape, toolShapes);
        if (!toPiece.IsNull()) {
            toPiece->Merge(r.history);
            r.history = toPiece;
        }
    }
    if (r.lumps.empty()) fail(spec.op == BOOL_SUBTRACT ? FAULT_BOOLEAN_EMPTY : FAULT_NO_INTERACTION);
    if (spec.op != BOOL_UNITE && noInteraction(r, tb, toolBodies)) fail(FAULT_NO_INTERACTION);
    if (spec.noVoids && holdsVoid(r.lumps)) fail(FAULT_NO_INTERACTION);
    // A non-manifold solid result needs general topology or the direct mode (interface
    // parameter 18); it is then one body. Split pieces get topology of their own.
    Session& s = session();
    TopTools_DataMapOfShapeShape copies;
    TopTools_MapOfShape shared;
    if (split) {
        separatePieces(r.lumps, copies, shared);
    } else if (solidTarget && nonManifoldResult(r.lumps)) {
        if (!s.generalTopology && s.intParams[INTP_SCRIBE_MODE] != 1) fail(FAULT_BOOLEAN_NON_MANIFOLD);
        if (r.lumps.size() > 1) {
            TopoDS_Compound all;
            BRep_Builder bb;
            bb.MakeCompound(all);
            for (const TopoDS_Shape& lump : r.lumps) bb.Add(all, lump);
            r.lumps = {all};
        }
    }
    PieceHistory pieceHistory(r.history, copies, shared);
    // The lump holding most of the target's faces stays the target (a single lump is it).
    size_t best = 0;
    int bestCount = -1;
    for (size_t l = 0; l < r.lumps.size() && r.lumps.size() > 1; ++l) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(r.lumps[l], TopAbs_FACE, faces);
        int c = 0;
        for (int f : tb.faces) {
            const TopoDS_Shape& sh = need(f).shape;
            std::vector<TopoDS_Shape> imgs;
            pieceHistory.images(sh, imgs);
            for (const TopoDS_Shape& img : imgs)
                if (faces.Contains(img)) ++c;
        }
        if (c > bestCount) {
            bestCount = c;
            best = l;
        }
    }
    std::rotate(r.lumps.begin(), r.lumps.begin() + long(best), r.lumps.begin() + long(best) + 1);
    if (split && spec.op == BOOL_SECTION && !spec.merge) keepTargetOfCornerCut(r.lumps, tb.shape, pieceHistory);

    // Faces of each tool, to see afterwards where the tool's material went (its groups).
    std::vector<std::vector<int>> toolFaces;
    for (const BodyData* b : toolBodies) toolFaces.push_back(b->faces);

    CommitRequest req;
    req.body = target;
    req.consumed = tools;
    req.lumps = r.lumps;
    req.history = &pieceHistory;
    std::vector<int> bodies = commit(req);

    // Groups on a tool's regions follow the tool's surviving faces into a result body.
    for (auto& [group, part] : groupParts()) {
        auto it = std::find(tools.begin(), tools.end(), part);
        if (it == tools.end()) continue;
        int now = 0;
        for (int f : toolFaces[size_t(it - tools.begin())])
            if (const Entity* fe = find(f)) {
                now = fe->body;
                break;
            }
        part = now;
    }
    return bodies;
}

BooleanSpec specFromTokens(int n, const int* opts, const int* optData, int& marker) {
    if (n < 1) fail(FAULT_BAD_VALUE);
    if (opts == nullptr) fail(FAULT_NULL_ARGUMENT);
    BooleanSpec spec;
    for (int i = 0; i < n; ++i) {
        switch (opts[i]) {
            case BOOL_INTERSECT:
            case BOOL_SUBTRACT:
            case BOOL_UNITE:
            case BOOL_SECTION:
                if (spec.op != 0) fail(FAULT_BAD_VALUE);
                spec.op = opts[i];
                break;
            case BOOL_MERGE: spec.merge = true; break;
            case BOOL_TOOLS_AS_BODIES: spec.toolsAsBodies = true; break;
            case BOOL_NO_VOIDS: spec.noVoids = true; break;
            case BOOL_MARKER:
                if (optData == nullptr) fail(FAULT_NULL_ARGUMENT);
                marker = optData[i];
                break;
            default: fail(FAULT_BAD_VALUE);
        }
    }
    if (spec.op == 0) fail(FAULT_BAD_VALUE);
    if (marker != 0) {
        need(marker);  // the marker must be a live entity
        if (spec.op != BOOL_UNITE) fail(FAULT_BAD_VALUE);
    }
    return spec;
}

int fenceToken(int fence) {
    if (fence == 0) return BOOL_FENCE_NONE;
    if (fence != BOOL_FENCE_NONE && fence != BOOL_FENCE_FRONT && fence != BOOL_FENCE_BACK) fail(FAULT_BAD_VALUE);
    return fence;
}

// Matched pairs: each entity live topology; the fuzzy value is the largest tolerance.
double matchTolerance(const PK_boolean_match_o_t* m) {
    if (m == nullptr || m->n_matches == 0) return 0.0;
    if (m->n_matches < 0) fail(FAULT_BAD_VALUE);
    if (m->matches == nullptr) fail(FAULT_NULL_ARGUMENT);
    double tol = 0.0;
    for (int i = 0; i < m->n_matches; ++i) {
        const PK_boolean_match_t& r = m->matches[i];
        for (int t : {r.entity_1, r.entity_2}) {
            Kind k = need(t).kind;
            if (k != Kind::Face && k != Kind::Edge && k != Kind::Vertex) fail(FAULT_WRONG_CLASS);
        }
        if (r.match_type != BOOL_MATCH_KIND_1 && r.match_type != BOOL_MATCH_KIND_2 &&
            r.match_type != BOOL_MATCH_KIND_3)
            fail(FAULT_BAD_VALUE);
        if (!(r.tolerance >= 0.0) || r.tolerance > 1e-3) fail(FAULT_BAD_VALUE);
        tol = std::max(tol, r.tolerance);
    }
    return tol;
}

void resultArray(const std::vector<int>& bodies, int* n_bodies, PK_ENTITY_t** out) {
    PK_ENTITY_t* arr = callerArray(bodies);
    if (out != nullptr)
        *out = arr;
    else if (arr != nullptr)
        kernelFree(arr);
    *n_bodies = int(bodies.size());
}

// The boolean the options of a function-style boolean ask for (body or face options, which
// share these fields); only intersect, subtract and unite are accepted.
template <class Options>
BooleanSpec functionBooleanSpec(const Options& o) {
    BooleanSpec spec;
    if (o.function != BOOL_INTERSECT && o.function != BOOL_SUBTRACT && o.function != BOOL_UNITE)
        fail(FAULT_BAD_VALUE);
    spec.op = o.function;
    spec.merge = o.merge_faces != 0;
    spec.fence = fenceToken(o.fence);
    spec.fuzzy = matchTolerance(o.matches);
    return spec;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void BOPBYS(const int* target, const int* tool, const int* nopts, const int* opts, const int* optData,
            int* resultList, int* nresults, int* ifail) {
    kiCall("BOPBYS", ifail, [&] {
        int targetTag = needArg(target), toolTag = needArg(tool), n = needArg(nopts);
        if (needArg(resultList) != 0) needList(*resultList, LIST_TYPE_TAG);
        int& count = needArg(nresults);
        int marker = 0;
        BooleanSpec spec = specFromTokens(n, opts, optData, marker);
        spec.marker = marker;
        std::vector<int> targets = operandBodies(targetTag);
        if (targets.size() != 1) fail(FAULT_BAD_VALUE);
        std::vector<int> tools;
        std::vector<std::vector<int>> restrictTo;
        if (spec.toolsAsBodies) {
            for (ToolOperand& t : operandBodiesOnce(toolTag)) {
                tools.push_back(t.body);
                restrictTo.push_back(std::move(t.faces));
            }
        } else {
            tools = operandBodies(toolTag);
        }
        std::vector<int> bodies = bodyBoolean(targets.front(), tools, spec, spec.toolsAsBodies ? &restrictTo : nullptr);
        ListData& out = outputList(resultList, LIST_TYPE_TAG);
        out.ints.insert(out.ints.end(), bodies.begin(), bodies.end());
        count = int(bodies.size());
    });
}

PK_ERROR_code_t PK_BODY_boolean(PK_ENTITY_t target, int n_tools, const PK_ENTITY_t* tools,
                                const PK_BODY_boolean_o_t* options, int* n_bodies, PK_ENTITY_t** bodies) {
    return guarded("PK_BODY_boolean", true, [&] {
        const PK_BODY_boolean_o_t& o = needArg(options);
        needArg(n_bodies);
        if (n_tools < 1) fail(FAULT_BAD_VALUE);
        if (tools == nullptr) fail(FAULT_NULL_ARGUMENT);
        const BooleanSpec spec = functionBooleanSpec(o);
        std::vector<int> toolTags(tools, tools + n_tools);
        resultArray(bodyBoolean(target, toolTags, spec), n_bodies, bodies);
    });
}

PK_ERROR_code_t PK_FACE_boolean(int n_targets, const PK_ENTITY_t* targets, int n_tools, const PK_ENTITY_t* tools,
                                const PK_FACE_boolean_o_t* options, int* n_bodies, PK_ENTITY_t** bodies) {
    return guarded("PK_FACE_boolean", true, [&] {
        const PK_FACE_boolean_o_t& o = needArg(options);
        needArg(n_bodies);
        if (n_targets < 1 || n_tools < 1) fail(FAULT_BAD_VALUE);
        if (targets == nullptr || tools == nullptr) fail(FAULT_NULL_ARGUMENT);
        const BooleanSpec spec = functionBooleanSpec(o);
        int targetBody = bodyOfFaces(std::vector<int>(targets, targets + n_targets));
        std::vector<int> toolBodies;
        for (int i = 0; i < n_tools; ++i) {
            int b = needKind(tools[i], Kind::Face).body;
            if (std::find(toolBodies.begin(), toolBodies.end(), b) == toolBodies.end()) toolBodies.push_back(b);
        }
        resultArray(bodyBoolean(targetBody, toolBodies, spec), n_bodies, bodies);
    });
}

PK_ERROR_code_t PK_GROUP_create_from_entities(PK_ENTITY_t part, int group_class, int n, const PK_ENTITY_t* entities,
                                              PK_ENTITY_t* group) {
    return guarded("PK_GROUP_create_from_entities", true, [&] {
        needBody(part);
        int& out = needArg(group);
        if (group_class != GROUP_CLASS_REGION || n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && entities == nullptr) fail(FAULT_NULL_ARGUMENT);
        for (int i = 0; i < n; ++i) {
            const Entity& e = needKind(entities[i], Kind::Region);
            if (e.body != part) fail(FAULT_WRONG_CLASS);
        }
        int t = newEntity(Kind::List, CLASS_GROUP);
        Entity& g = *session().table[size_t(t)];
        g.list = std::make_unique<ListData>();
        g.list->type = LIST_TYPE_TAG;
        g.list->ints.assign(entities, entities + n);
        groupParts()[t] = part;
        out = t;
    });
}

PK_ERROR_code_t PK_GROUP_ask_part(PK_ENTITY_t group, PK_ENTITY_t* part) {
    return guarded("PK_GROUP_ask_part", true, [&] {
        const Entity& g = need(group);
        auto it = groupParts().find(group);
        if (g.cls != CLASS_GROUP || it == groupParts().end()) fail(FAULT_WRONG_CLASS);
        int& out = needArg(part);
        out = (it->second != 0 && find(it->second) != nullptr) ? it->second : 0;
    });
}

}  // extern "C"
