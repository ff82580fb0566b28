// PK_BODY_trim_neutral_sheets: untrimmed mid sheets cut down to the body's material, each face of
// a trimmed sheet related to the faces of the two face sets it lies between.
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace edsps {
namespace {

constexpr int kGrid = 7;  // sample points per parameter direction of a sheet face

struct FaceRecord {
    TopoDS_Face face;
    std::vector<int> sideA, sideB;
};

struct TrimmedPair {
    int sheet = 0;
    TopoDS_Shape shape;  // null: nothing of the sheet lies between the face sets
    Handle(BRepTools_History) history;
    std::vector<FaceRecord> records;
};

std::vector<int> faceSet(int n, const PK_ENTITY_t* faces, int body) {
    if (n < 1) fail(FAULT_BAD_VALUE);
    if (faces == nullptr) fail(FAULT_NULL_ARGUMENT);
    std::vector<int> out(faces, faces + n);
    for (int f : out)
        if (needKind(f, Kind::Face).body != body) fail(FAULT_BAD_VALUE);
    return out;
}

// Points strictly inside the face with the face's outward normal there.
std::vector<std::pair<gp_Pnt, gp_Dir>> samples(const TopoDS_Face& face) {
    std::vector<std::pair<gp_Pnt, gp_Dir>> out;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    BRepTopAdaptor_FClass2d inside(face, 1e-9);
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const gp_Pnt2d uv(u0 + (u1 - u0) * (i + 0.5) / kGrid, v0 + (v1 - v0) * (j + 0.5) / kGrid);
            if (inside.Perform(uv) != TopAbs_IN) continue;
            GeomLProp_SLProps props(s, uv.X(), uv.Y(), 1, 1e-9);
            if (!props.IsNormalDefined()) continue;
            gp_Dir n = props.Normal();
            if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
            out.emplace_back(props.Value(), n);
        }
    return out;
}

// The first face of the body the ray from p along d meets; 0 when none.
int firstHit(IntCurvesFace_ShapeIntersector& inter, int body, const gp_Pnt& p, const gp_Dir& d, double tol) {
    inter.Perform(gp_Lin(p, d), tol, std::numeric_limits<double>::max());
    if (!inter.IsDone()) return 0;
    inter.SortResult();
    for (int i = 1; i <= inter.NbPnt(); ++i)
        if (int t = tagOfShape(body, inter.Face(i))) return t;
    return 0;
}

void addUnique(std::vector<int>& v, int t) {
    if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
}

TrimmedPair trimPair(int body, const TopoDS_Shape& bodyShape, const PK_BODY_neutral_pair_t& pair, double tol,
                     IntCurvesFace_ShapeIntersector& inter) {
    TrimmedPair out;
    const std::vector<int> a = faceSet(pair.n_faces_a, pair.faces_a, body);
    const std::vector<int> b = faceSet(pair.n_faces_b, pair.faces_b, body);
    out.sheet = pair.sheet;
    const BodyData& sheet = needBody(pair.sheet);
    if (sheet.type != BODY_TYPE_SHEET || pair.sheet == body) fail(FAULT_BAD_VALUE);

    BRepAlgoAPI_Common common(sheet.shape, bodyShape);
    common.SetRunParallel(false);
    common.SetNonDestructive(true);
    common.SetFuzzyValue(tol);
    common.Build();
    if (!common.IsDone() || common.HasErrors()) fail(FAULT_ALGORITHM);
    BRep_Builder bb;
    TopoDS_Shell shell;
    bb.MakeShell(shell);
    bool between = false;
    for (TopExp_Explorer ex(common.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        FaceRecord r;
        r.face = TopoDS::Face(ex.Current());
        bb.Add(shell, r.face);
        // A sample lies between the sets when the body's faces it meets first, one each way
        // along the sheet's normal, are one of set A and one of set B.
        for (const auto& [p, n] : samples(r.face)) {
            const int up = firstHit(inter, body, p, n, tol), down = firstHit(inter, body, p, n.Reversed(), tol);
            const bool upA = std::count(a.begin(), a.end(), up) > 0, upB = std::count(b.begin(), b.end(), up) > 0;
            const bool downA = std::count(a.begin(), a.end(), down) > 0, downB = std::count(b.begin(), b.end(), down) > 0;
            if (upA && downB) addUnique(r.sideA, up), addUnique(r.sideB, down);
            else if (upB && downA) addUnique(r.sideA, down), addUnique(r.sideB, up);
        }
        if (!r.sideA.empty()) between = true;
        out.records.push_back(std::move(r));
    }
    if (!between) {
        out.records.clear();
        return out;
    }
    shell.Closed(false);
    out.shape = shell;
    out.history = common.History();
    return out;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

PK_ERROR_code_t PK_BODY_trim_neutral_sheets(PK_ENTITY_t body, int n_pairs, const PK_BODY_neutral_pair_t* pairs,
                                            double tolerance, PK_ENTITY_t* trimmed, int* states, int* n_faces,
                                            PK_BODY_neutral_face_t** faces) {
    return guarded("PK_BODY_trim_neutral_sheets", true, [&] {
        const BodyData& b = needBody(body);
        if (b.type != BODY_TYPE_SOLID) fail(FAULT_NOT_BUILT);
        if (n_pairs < 1) fail(FAULT_BAD_VALUE);
        if (pairs == nullptr || trimmed == nullptr || states == nullptr || n_faces == nullptr || faces == nullptr)
            fail(FAULT_NULL_ARGUMENT);
        if (!std::isfinite(tolerance) || tolerance < 0.0) fail(FAULT_BAD_VALUE);
        const double tol = std::max(tolerance, 1e-7);
        for (int i = 0; i < n_pairs; ++i)
            for (int j = 0; j < i; ++j)
                if (pairs[i].sheet == pairs[j].sheet) fail(FAULT_BAD_VALUE);

        // Every pair is worked out before any sheet changes, so that a fault changes nothing.
        IntCurvesFace_ShapeIntersector inter;
        inter.Load(b.shape, tol);
        std::vector<TrimmedPair> work;
        for (int i = 0; i < n_pairs; ++i) work.push_back(trimPair(body, b.shape, pairs[i], tol, inter));

        for (int i = 0; i < n_pairs; ++i) {
            TrimmedPair& w = work[size_t(i)];
            trimmed[i] = 0;
            states[i] = 0;
            n_faces[i] = 0;
            faces[i] = nullptr;
            if (w.shape.IsNull()) {  // nothing between the sets: the untrimmed sheet goes
                deleteEntity(w.sheet);
                continue;
            }
            OcctHistory history(w.history);
            commitInPlace(w.sheet, {w.shape}, &history, BODY_TYPE_SHEET);
            trimmed[i] = w.sheet;
            std::vector<PK_BODY_neutral_face_t> recs;
            for (const FaceRecord& r : w.records) {
                if (r.sideA.empty()) continue;
                const int t = tagOfShape(w.sheet, r.face);
                if (t == 0) continue;
                recs.push_back({t, int(r.sideA.size()), callerArray(r.sideA), int(r.sideB.size()), callerArray(r.sideB)});
            }
            n_faces[i] = int(recs.size());
            faces[i] = callerArray(recs);
        }
    });
}
