// Check family: CHCKEN on bodies and their topology, from Open CASCADE's shape analysis, with
// each status mapped to one fault token (the tokens are listed beside CHCKEN in ki.h).
#include "edspsCore.h"
#include "edspsStateSeam.h"
#include "edspsVerifiedFaces.h"
#include "edsps/ki.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <Standard_NoSuchObject.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace edsps {
namespace {

// Curves: distance below which two pieces of one curve meet.
constexpr double kCurveMeet = 1e-7;
constexpr int kCurveSamples = 256;

double segmentDistance(const gp_Pnt& a0, const gp_Pnt& a1, const gp_Pnt& b0, const gp_Pnt& b1) {
    // Closest approach of two segments (clamped parameters of the two lines).
    const gp_Vec u(a0, a1), v(b0, b1), w(b0, a0);
    const double a = u.Dot(u), b = u.Dot(v), c = v.Dot(v), d = u.Dot(w), e = v.Dot(w);
    const double den = a * c - b * b;
    double s = den > 1e-30 ? std::clamp((b * e - c * d) / den, 0.0, 1.0) : 0.0;
    double t = c > 1e-30 ? std::clamp((b * s + e) / c, 0.0, 1.0) : 0.0;
    s = a > 1e-30 ? std::clamp((b * t - d) / a, 0.0, 1.0) : 0.0;
    return (gp_Vec(a0.XYZ()) + u * s - gp_Vec(b0.XYZ()) - v * t).Magnitude();
}

// Whether a bounded curve meets itself away from its own neighbourhood: the polyline of
// kCurveSamples equal parameter steps is scanned for segments that are not neighbours (the first
// and last are neighbours on a closed curve) and come closer than their chord allows; each such
// pair is settled on the exact curve (GeomAPI_ExtremaCurveCurve over the two segments' ranges).
bool curveMeetsItself(const Handle(Geom_Curve)& c) {
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1)) return false;  // a line
    const int n = kCurveSamples;
    std::vector<gp_Pnt> p(size_t(n) + 1);
    std::vector<double> t(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        t[size_t(i)] = t0 + (t1 - t0) * i / n;
        p[size_t(i)] = c->Value(t[size_t(i)]);
    }
    const bool closed = p[0].Distance(p[size_t(n)]) < kCurveMeet;
    double longest = 0.0;
    for (int i = 0; i < n; ++i) longest = std::max(longest, p[size_t(i)].Distance(p[size_t(i) + 1]));
    // Segments with fewer than two between them (across the seam of a closed curve too) are
    // neighbours: the curve runs on between them.
    for (int i = 0; i < n; ++i)
        for (int j = i + 3; j < n; ++j) {
            if (closed && j - i > n - 3) continue;
            const size_t a = size_t(i), b = size_t(j);
            if (segmentDistance(p[a], p[a + 1], p[b], p[b + 1]) > longest) continue;
            // The nearest points of the two pieces, their ends included.
            // (The pieces as curves of their own: Open CASCADE's extrema of a curve with itself
            // report the identical curve, distance 0.)
            Handle(Geom_TrimmedCurve) pa = new Geom_TrimmedCurve(c, t[a], t[a + 1]);
            Handle(Geom_TrimmedCurve) pb = new Geom_TrimmedCurve(c, t[b], t[b + 1]);
            GeomAPI_ExtremaCurveCurve ext(pa, pb);
            if (ext.TotalLowerDistance() < kCurveMeet) return true;
        }
    return false;
}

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

// The analyzer's faults on the entity and what it holds: visible entities first (faces, edges,
// vertices in kernel order), then the body.
void analyseShape(Kind kind, const TopoDS_Shape& shape, int body, std::vector<std::pair<int, int>>& faults) {
    BRepCheck_Analyzer analyzer(shape);
    const BodyData& b = needBody(body);
    // Visible entities first (faces, edges, vertices in kernel order), then the body. A face,
    // edge or vertex is looked at with what it holds only, at its own cost: its shown
    // sub-shapes are found through the body's shape map, not by a walk of the body.
    std::vector<int> owners;
    TopTools_IndexedMapOfShape sub;
    TopExp::MapShapes(shape, sub);
    if (kind == Kind::Body) {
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
    if (kind != Kind::Body && faults.size() > 1) {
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
            case Kind::Curve: {
                // A curve is checked for meeting itself (13803), whatever the options.
                Handle(Geom_Curve) c = e.curve;
                if (e.foreign || c.IsNull()) fail(FAULT_WRONG_CLASS);
                ListData& tokens = outputList(tokenList, LIST_TYPE_INT);
                ListData& ents = outputList(entityList, LIST_TYPE_TAG);
                outputList(extraList, LIST_TYPE_TAG);
                count = 0;
                if (curveMeetsItself(c)) {
                    tokens.ints.push_back(CHECK_FAULT_SELF_INTERSECTING);
                    ents.ints.push_back(tag);
                    count = 1;
                }
                return;
            }
            default: fail(FAULT_NOT_BUILT);  // surface checks come with the surface wrappers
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
        // A face the last blend found valid, made of the same things since, is not analysed
        // again: the analysis would find what the blend's found.
        if (!(e.kind == Kind::Face && knownValidFace(TopoDS::Face(shape))))
            analyseShape(e.kind, shape, body, faults);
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
