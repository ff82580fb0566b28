// Check family: CHCKEN on bodies and their topology, from Open CASCADE's shape analysis, with
// each status mapped to one fault token (the tokens are listed beside CHCKEN in ki.h).
#include "edspsCore.h"
#include "edspsStateSeam.h"
#include "edsps/ki.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <Standard_NoSuchObject.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <unordered_map>

namespace edsps {
namespace {

int tokenOf(BRepCheck_Status s) {
    switch (s) {
        case BRepCheck_NoError: return 0;
        case BRepCheck_InvalidPointOnCurve:
        case BRepCheck_InvalidPointOnCurveOnSurface:
        case BRepCheck_InvalidPointOnSurface: return CHECK_FAULT_VERTEX_NOT_ON_CURVE;
        case BRepCheck_No3DCurve:
        case BRepCheck_Multiple3DCurve:
        case BRepCheck_Invalid3DCurve:
        case BRepCheck_InvalidDegeneratedFlag:
        case BRepCheck_InvalidRange: return CHECK_FAULT_EDGE_CURVE;
        case BRepCheck_NoCurveOnSurface:
        case BRepCheck_InvalidCurveOnSurface:
        case BRepCheck_InvalidCurveOnClosedSurface:
        case BRepCheck_InvalidSameRangeFlag:
        case BRepCheck_InvalidSameParameterFlag: return CHECK_FAULT_EDGE_NOT_SAME_PARAMETER;
        case BRepCheck_FreeEdge:
        case BRepCheck_InvalidMultiConnexity:
        case BRepCheck_EmptyShell:
        case BRepCheck_RedundantFace:
        case BRepCheck_InvalidImbricationOfShells:
        case BRepCheck_NotConnected: return CHECK_FAULT_SHELL_NOT_CLOSED;
        case BRepCheck_EmptyWire:
        case BRepCheck_RedundantEdge:
        case BRepCheck_InvalidWire:
        case BRepCheck_RedundantWire:
        case BRepCheck_NotClosed: return CHECK_FAULT_LOOP_NOT_CLOSED;
        case BRepCheck_SelfIntersectingWire: return CHECK_FAULT_WIRE_SELF_INTERSECTING;
        case BRepCheck_NoSurface: return CHECK_FAULT_FACE_SURFACE;
        case BRepCheck_IntersectingWires:
        case BRepCheck_InvalidImbricationOfWires: return CHECK_FAULT_LOOPS_INTERSECT;
        case BRepCheck_UnorientableShape:
        case BRepCheck_BadOrientation:
        case BRepCheck_BadOrientationOfSubshape: return CHECK_FAULT_BAD_ORIENTATION;
        case BRepCheck_InvalidToleranceValue: return CHECK_FAULT_TOLERANCE;
        default: return CHECK_FAULT_CORRUPT;
    }
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CHCKEN(const int* entity, const int* maxFaults, const int* nopts, const int* opts, int* tokenList,
            int* entityList, int* extraList, int* nfaults, int* ifail) {
    kiCall("CHCKEN", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        int maxf = needArg(maxFaults), n = needArg(nopts);
        if (maxf < 1 || n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (needArg(tokenList) != 0) needList(*tokenList, LIST_TYPE_INT);
        if (needArg(entityList) != 0) needList(*entityList, LIST_TYPE_TAG);
        if (needArg(extraList) != 0) needList(*extraList, LIST_TYPE_TAG);
        int& count = needArg(nfaults);
        int body = 0;
        TopoDS_Shape shape;
        switch (e.kind) {
            case Kind::Body: body = tag; shape = e.bodyData->shape; break;
            case Kind::Face:
            case Kind::Edge:
            case Kind::Vertex: body = e.body; shape = e.shape; break;
            default: fail(FAULT_NOT_BUILT);  // geometry checks come with the geometry wrappers
        }
        // Test seam: one fault with the armed token on the entity checked, nothing analysed.
        if (int armed = seamState("CHCKEN")) {
            ListData& tokens = outputList(tokenList, LIST_TYPE_INT);
            ListData& ents = outputList(entityList, LIST_TYPE_TAG);
            outputList(extraList, LIST_TYPE_TAG);
            tokens.ints.push_back(armed);
            ents.ints.push_back(tag);
            count = 1;
            return;
        }
        bool selfIntersection = std::find(opts, opts + n, CHECK_OPT_SELF_INTERSECTION) != opts + n;
        std::vector<std::pair<int, int>> faults;  // token, entity
        BRepCheck_Analyzer analyzer(shape);
        const BodyData& b = needBody(body);
        // Visible entities first (faces, edges, vertices in kernel order), then the body. A face,
        // edge or vertex is looked at with what it holds only, at its own cost: its shown
        // sub-shapes are found through the body's shape map, not by a walk of the body.
        std::vector<int> owners;
        TopTools_IndexedMapOfShape sub;
        TopExp::MapShapes(shape, sub);
        if (e.kind == Kind::Body) {
            for (const std::vector<int>* list : {&b.faces, &b.edges, &b.vertices})
                for (int t : *list)
                    if (sub.Contains(need(t).shape)) owners.push_back(t);
        } else {
            for (int i = 1; i <= sub.Extent(); ++i)
                if (const int* t = b.tagOf.Seek(sub(i))) owners.push_back(*t);
        }
        for (int t : owners) {
            // The analyzer keys its results by oriented shape: look the entity up as it occurs
            // in the checked shape, in either orientation.
            const TopoDS_Shape& occurrence = sub.FindKey(sub.FindIndex(need(t).shape));
            Handle(BRepCheck_Result) res;
            for (const TopoDS_Shape& key : {occurrence, occurrence.Reversed()}) {
                try {
                    res = analyzer.Result(key);
                    break;
                } catch (const Standard_NoSuchObject&) {
                }
            }
            if (res.IsNull()) continue;
            for (BRepCheck_ListOfStatus::Iterator it(res->Status()); it.More(); it.Next()) {
                int token = tokenOf(it.Value());
                if (token != 0) {
                    faults.emplace_back(token, t);
                    break;
                }
            }
        }
        if (e.kind != Kind::Body && faults.size() > 1) {
            // In kernel order: faces, then edges, then vertices, each in the body's order.
            std::unordered_map<int, size_t> rank;
            for (const auto& f : faults) rank.emplace(f.second, 0);
            size_t r = 0;
            for (const std::vector<int>* list : {&b.faces, &b.edges, &b.vertices})
                for (int t : *list)
                    if (auto it = rank.find(t); it != rank.end()) it->second = r++;
                    else ++r;
            std::stable_sort(faults.begin(), faults.end(),
                             [&](const auto& x, const auto& y) { return rank[x.second] < rank[y.second]; });
        }
        if (faults.empty() && !analyzer.IsValid()) faults.emplace_back(CHECK_FAULT_CORRUPT, body);
        // A face is analysed on its own too: its edges crossing one another or its surface.
        if (selfIntersection && (e.kind == Kind::Body || e.kind == Kind::Face)) {
            BOPAlgo_ArgumentAnalyzer aa;
            aa.SetShape1(shape);
            aa.SelfInterMode() = true;
            aa.SetRunParallel(false);
            aa.Perform();
            if (aa.HasFaulty()) faults.emplace_back(CHECK_FAULT_SELF_INTERSECTING, e.kind == Kind::Face ? tag : body);
        }
        if (int(faults.size()) > maxf) faults.resize(size_t(maxf));
        ListData& tokens = outputList(tokenList, LIST_TYPE_INT);
        ListData& ents = outputList(entityList, LIST_TYPE_TAG);
        outputList(extraList, LIST_TYPE_TAG);
        for (auto& f : faults) {
            tokens.ints.push_back(f.first);
            ents.ints.push_back(f.second);
        }
        count = int(faults.size());
    });
}

}  // extern "C"
