// Taper family: TAPFAS (faces about one neutral plane) and PK_FACE_install_surfs_isocline
// (each face about its own hinge edge), in place through the commit step with Open CASCADE's
// draft. Tapered faces keep their tags and attributes.
#include "edspsHistory.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace edsps {
namespace {

// The draft's history: every shape's image is its modified shape.
class DraftHistory : public ShapeHistory {
public:
    // Only a reference is kept, so the draft must outlive this object.
    explicit DraftHistory(BRepOffsetAPI_DraftAngle& d) : draft_(d) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        try {
            // ModifiedShape can throw for a shape the draft does not know. Such a shape is
            // reported as having no image, by leaving out as it was.
            TopoDS_Shape m = draft_.ModifiedShape(old);
            if (!m.IsNull()) out.push_back(m);
        } catch (const Standard_Failure&) {
        }
    }

private:
    BRepOffsetAPI_DraftAngle& draft_;
};

// The plane is held per face because the two entry points differ: TAPFAS gives all its faces one
// plane, the isocline call gives each face the plane of its own hinge.
struct TaperFace {
    int tag = 0;
    gp_Pln neutral;
};

// Tapers the faces of one body; false when Open CASCADE cannot (nothing changes).
bool taper(int body, const std::vector<TaperFace>& faces, const gp_Dir& dir, double angle, bool check) {
    BodyData& bd = needBody(body);
    BRepOffsetAPI_DraftAngle draft(bd.shape);
    for (const TaperFace& f : faces) {
        draft.Add(TopoDS::Face(need(f.tag).shape), dir, angle, f.neutral, Standard_True);
        // One refused face gives up the whole call before anything is committed, so the faces are
        // tapered together or not at all.
        if (!draft.AddDone()) return false;
    }
    draft.Build();
    if (!draft.IsDone() || draft.Shape().IsNull()) return false;
    TopoDS_Shape result = draft.Shape();
    if (check) {
        BRepCheck_Analyzer analyzer(result);
        // An invalid result raises a fault instead of returning false, so callers can tell it from
        // a draft that could not be built. It comes before the commit, while the body still has
        // its old shape.
        if (!analyzer.IsValid()) fail(FAULT_CHECK_FAILED);
    }
    // The request holds a plain pointer to this history, which in turn refers to the draft, so
    // both have to stay alive until commit returns.
    DraftHistory history(draft);
    CommitRequest req;
    req.body = body;
    req.lumps.push_back(result);
    req.history = &history;
    // Tapering does not change the kind of body: a solid stays a solid and a sheet stays a sheet.
    req.resultType = bd.type;
    commit(req);
    return true;
}

// The faces of a tag array or list, all of one body of faces; returns the body.
int bodyOfFaces(const std::vector<int>& faces) {
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    int body = 0;
    for (int f : faces) {
        Entity& e = need(f);
        if (e.kind != Kind::Face) fail(FAULT_WRONG_CLASS);
        // The first face sets the body and each later one must match it; 0 stands for not yet set.
        if (body == 0) body = e.body;
        if (e.body != body) fail(FAULT_BAD_VALUE);
    }
    int type = needBody(body).type;
    if (type != BODY_TYPE_SOLID && type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);
    return body;
}

bool edgeOfFace(const TopoDS_Shape& edge, const TopoDS_Shape& face) {
    // IsSame ignores orientation, which matters because an edge shared by two faces is usually
    // held reversed in one of them.
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
        if (ex.Current().IsSame(edge)) return true;
    return false;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void TAPFAS(const int* faces, const double* point, const double* direction, const double* angle, int* newFaces,
            const int* check, int* state, int* ifail) {
    kiCall("TAPFAS", ifail, [&] {
        const ListData& list = needList(needArg(faces), LIST_TYPE_TAG);
        if (point == nullptr || direction == nullptr) fail(FAULT_NULL_ARGUMENT);
        double a = needArg(angle);
        int& st = needArg(state);
        // A list passed in for the results is checked before the taper, so that a wrong one fails
        // while the body is still unchanged.
        if (needArg(newFaces) != 0) needList(*newFaces, LIST_TYPE_TAG);
        gp_Dir dir = toDir(direction);
        if (!std::isfinite(a) || std::abs(a) >= M_PI / 2) fail(FAULT_BAD_VALUE);
        int body = bodyOfFaces(list.ints);
        std::vector<TaperFace> items;
        gp_Pln neutral(toPnt(point), dir);
        for (int f : list.ints) items.push_back({f, neutral});
        // A zero angle counts as done without running the draft: the state is TAPER_OK and no
        // faces are listed.
        bool done = std::abs(a) < 1e-12 || taper(body, items, dir, a, check != nullptr && *check != 0);
        ListData& out = outputList(newFaces, LIST_TYPE_TAG);
        if (done && std::abs(a) >= 1e-12)
            for (int f : list.ints)
                if (find(f) != nullptr) out.ints.push_back(f);
        // A draft that cannot be made is a state here, not a fault.
        st = done ? TAPER_OK : TAPER_NOTHING;
    });
}

PK_ERROR_code_t PK_FACE_install_surfs_isocline(int n_faces, const PK_ENTITY_t* faces, const PK_ENTITY_t* edges,
                                               const double direction[3], double angle, double tolerance,
                                               PK_LOGICAL_t check) {
    return guarded("PK_FACE_install_surfs_isocline", true, [&] {
        if (faces == nullptr || edges == nullptr || direction == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Written as a negated comparison so that a NaN tolerance is refused along with negative
        // ones.
        if (n_faces < 1 || !std::isfinite(angle) || std::abs(angle) >= M_PI / 2 || !(tolerance >= 0.0))
            fail(FAULT_BAD_VALUE);
        gp_Dir dir = toDir(direction);
        std::vector<int> faceTags(faces, faces + n_faces);
        int body = bodyOfFaces(faceTags);
        if (std::abs(angle) < 1e-12) return;
        // The floor leaves room for rounding: a tolerance of 0 tests with 1e-6, one of 0.01 with
        // 0.01.
        const double onPlane = std::max(tolerance, 1e-6);
        std::vector<TaperFace> items;
        for (int i = 0; i < n_faces; ++i) {
            Entity& e = need(edges[i]);
            if (e.kind != Kind::Edge) fail(FAULT_WRONG_CLASS);
            // The arrays are read in pairs, so edges[i] has to bound faces[i] itself, not just any
            // face in the list.
            if (e.body != body || !edgeOfFace(e.shape, need(faces[i]).shape)) fail(FAULT_BAD_VALUE);
            // The hinge lies in a plane normal to the pull direction: that is the face's
            // neutral plane.
            BRepAdaptor_Curve c(TopoDS::Edge(e.shape));
            gp_Pnt p0 = c.Value(c.FirstParameter());
            gp_Pln plane(p0, dir);
            const int n = 8;
            for (int k = 1; k <= n; ++k) {
                // The start point defines the plane, so sampling begins at k = 1 and ends on the
                // last point: a range of 0 to 4 is tested at 0.5, 1.0 and so on up to 4.0.
                double t = c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / n;
                if (plane.Distance(c.Value(t)) > onPlane) fail(FAULT_BAD_VALUE);
            }
            items.push_back({faces[i], plane});
        }
        // There is no state argument to report through, so a failed draft becomes a fault, unlike
        // in TAPFAS.
        if (!taper(body, items, dir, angle, check != 0)) fail(FAULT_ALGORITHM);
    });
}

}  // extern "C"
