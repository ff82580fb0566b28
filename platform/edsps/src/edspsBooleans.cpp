// Boolean family: BOPBYS on bodies, non-destructive, committed through the history.
#include "edspsHistory.h"
#include "edsps/ki.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <memory>

namespace edsps {

namespace {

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

BooleanResult runBoolean(int op, bool merge, const TopoDS_Shape& target, const std::vector<TopoDS_Shape>& tools) {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
    switch (op) {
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
    algo->SetRunParallel(false);
    algo->SetNonDestructive(true);
    algo->SetToFillHistory(true);
    algo->Build();
    if (!algo->IsDone() || algo->HasErrors()) fail(FAULT_BOOLEAN_FAILED);
    BooleanResult r;
    r.history = algo->History();
    TopoDS_Shape shape = algo->Shape();
    if (merge) {
        ShapeUpgrade_UnifySameDomain unify(shape, true, true, false);
        unify.Build();
        r.history->Merge(unify.History());
        shape = unify.Shape();
    }
    r.lumps = lumpsOf(shape);
    return r;
}

// True when the algorithm touched nothing of the target and kept nothing of the tools.
bool noInteraction(const BooleanResult& r, const BodyData& target, const std::vector<const BodyData*>& tools) {
    for (int f : target.faces) {
        const TopoDS_Shape& s = need(f).shape;
        if (r.history->IsRemoved(s) || !r.history->Modified(s).IsEmpty()) return false;
    }
    for (const BodyData* t : tools)
        for (int f : t->faces)
            for (const TopoDS_Shape& lump : r.lumps) {
                TopTools_IndexedMapOfShape faces;
                TopExp::MapShapes(lump, TopAbs_FACE, faces);
                const TopoDS_Shape& s = need(f).shape;
                if (faces.Contains(s)) return false;
                for (TopTools_ListOfShape::Iterator it(r.history->Modified(s)); it.More(); it.Next())
                    if (faces.Contains(it.Value())) return false;
            }
    return true;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void BOPBYS(const int* target, const int* tool, const int* nopts, const int* opts, const int* optData,
            int* resultList, int* nresults, int* ifail) {
    (void)optData;
    kiCall("BOPBYS", ifail, [&] {
        int body = needArg(target), toolTag = needArg(tool), n = needArg(nopts);
        if (n < 1) fail(FAULT_BAD_VALUE);
        if (opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (needArg(resultList) != 0) needList(*resultList, LIST_TYPE_TAG);
        int& count = needArg(nresults);
        int op = 0;
        bool merge = false;
        for (int i = 0; i < n; ++i) {
            switch (opts[i]) {
                case BOOL_INTERSECT:
                case BOOL_SUBTRACT:
                case BOOL_UNITE: op = opts[i]; break;
                case BOOL_MERGE: merge = true; break;
                case BOOL_MARKER:
                case BOOL_SECTION: fail(FAULT_NOT_BUILT);
                default: fail(FAULT_BAD_VALUE);
            }
        }
        if (op == 0) fail(FAULT_BAD_VALUE);
        const BodyData& tb = needBody(body);
        std::vector<int> toolTags;
        Entity& te = need(toolTag);
        if (te.kind == Kind::List) {
            const ListData& l = needList(toolTag, LIST_TYPE_TAG);
            toolTags = l.ints;
        } else {
            toolTags.push_back(toolTag);
        }
        if (toolTags.empty()) fail(FAULT_BAD_VALUE);
        std::vector<TopoDS_Shape> toolShapes;
        std::vector<const BodyData*> toolBodies;
        for (int t : toolTags) {
            if (t == body || std::count(toolTags.begin(), toolTags.end(), t) > 1) fail(FAULT_BAD_VALUE);
            const BodyData& b = needBody(t);
            toolBodies.push_back(&b);
            toolShapes.push_back(b.shape);
        }
        BooleanResult r = runBoolean(op, merge, tb.shape, toolShapes);
        if (r.lumps.empty()) fail(op == BOOL_SUBTRACT ? FAULT_BOOLEAN_EMPTY : FAULT_NO_INTERACTION);
        if (op != BOOL_UNITE && noInteraction(r, tb, toolBodies)) fail(FAULT_NO_INTERACTION);
        // The lump holding most of the target's faces stays the target.
        size_t best = 0;
        int bestCount = -1;
        for (size_t l = 0; l < r.lumps.size(); ++l) {
            TopTools_IndexedMapOfShape faces;
            TopExp::MapShapes(r.lumps[l], TopAbs_FACE, faces);
            int c = 0;
            for (int f : tb.faces) {
                const TopoDS_Shape& s = need(f).shape;
                if (faces.Contains(s)) ++c;
                for (TopTools_ListOfShape::Iterator it(r.history->Modified(s)); it.More(); it.Next())
                    if (faces.Contains(it.Value())) ++c;
            }
            if (c > bestCount) {
                bestCount = c;
                best = l;
            }
        }
        std::rotate(r.lumps.begin(), r.lumps.begin() + long(best), r.lumps.begin() + long(best) + 1);
        OcctHistory history(r.history);
        CommitRequest req;
        req.body = body;
        req.consumed = toolTags;
        req.lumps = r.lumps;
        req.history = &history;
        std::vector<int> bodies = commit(req);
        ListData& out = outputList(resultList, LIST_TYPE_TAG);
        out.ints.insert(out.ints.end(), bodies.begin(), bodies.end());
        count = int(bodies.size());
    });
}

}  // extern "C"
