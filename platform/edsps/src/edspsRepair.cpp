// Repair family: deleting and piercing faces (with or without healing), trimming sheets at
// edges, mending, combining bodies into a region, general transforms of bodies and the
// laminar-edge loops of a sheet. Every change ends in the commit step.
#include "edspsPieces.h"
#include "edspsSizeBox.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>

#include <cmath>
#include <map>
#include <set>

namespace edsps {
namespace {

// Faces given as a face or a tag list of faces, all of one body.
std::vector<int> facesOfOneBody(int tag, int& body) {
    Entity& e = need(tag);
    std::vector<int> faces;
    if (e.kind == Kind::Face)
        faces.push_back(tag);
    else if (e.kind == Kind::List)
        faces = needList(tag, LIST_TYPE_TAG).ints;
    else
        fail(FAULT_WRONG_CLASS);
    // An empty tag list must stop here, because the loop below would leave body at 0 and the
    // callers would look up a body that was never found.
    if (faces.empty()) fail(FAULT_BAD_VALUE);
    // Zero means that no owner is known yet. The first face sets it and each later face must
    // match: faces owned by bodies 5, 5 and 7 fail at the third.
    body = 0;
    for (int f : faces) {
        const Entity& fe = needKind(f, Kind::Face);
        if (body == 0) body = fe.body;
        if (fe.body != body) fail(FAULT_BAD_VALUE);
    }
    return faces;
}

// The faces of body other than the removed ones, grouped into connected shells (faces that
// share an edge), in kernel order of their first face. Shapes are the body's own.
std::vector<TopoDS_Shape> remainingShells(const BodyData& b, const std::set<int>& removed) {
    std::vector<TopoDS_Shape> faces;
    for (int f : b.faces)
        if (!removed.count(f)) faces.push_back(need(f).shape);
    // The compound exists so that one map can cover just the remaining faces. An edge shared with
    // a removed face then lists the remaining neighbour alone, which is how a removal breaks the
    // connection between two groups.
    TopoDS_Compound all = compoundOf(faces);
    BRep_Builder bb;
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(all, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    // Runs parallel to faces: -1 is a face not yet placed, any other value is the index of its
    // shell in shells.
    std::vector<int> group(faces.size(), -1);
    std::vector<TopoDS_Shape> shells;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (group[i] >= 0) continue;
        int g = int(shells.size());
        TopoDS_Shell shell;
        bb.MakeShell(shell);
        // Flood fill from the first unplaced face. With faces A, B, C, D where A-B and C-D share
        // an edge, the pass at A takes B along, B is skipped by the outer loop, and C starts the
        // second shell.
        std::vector<size_t> stack{i};
        group[i] = g;
        while (!stack.empty()) {
            size_t k = stack.back();
            stack.pop_back();
            bb.Add(shell, faces[k]);
            for (TopExp_Explorer ex(faces[k], TopAbs_EDGE); ex.More(); ex.Next()) {
                // FindFromKey raises when the key is missing. That cannot happen here, as each
                // edge explored belongs to a face of the compound the map was built from.
                const TopTools_ListOfShape& nb = edgeFaces.FindFromKey(ex.Current());
                for (TopTools_ListOfShape::Iterator it(nb); it.More(); it.Next())
                    for (size_t j = 0; j < faces.size(); ++j)
                        if (group[j] < 0 && faces[j].IsSame(it.Value())) {
                            // Marked when pushed, not when popped, so a face that shares several
                            // edges with its neighbours enters the stack, and therefore the shell,
                            // once.
                            group[j] = g;
                            stack.push_back(j);
                        }
            }
        }
        shells.push_back(shell);
    }
    return shells;
}

// Commits the pieces as the body (the one holding most faces) and new bodies; no history:
// every shape kept is the body's own.
std::vector<int> commitPieces(int body, std::vector<TopoDS_Shape> pieces) {
    const BodyData& b = needBody(body);
    FunctionHistory none([](const TopoDS_Shape&, std::vector<TopoDS_Shape>&) {});
    // Must come before the pieces are copied into the request, since the order decides which piece
    // stays the body.
    pieceWithMostFacesFirst(pieces, b, none);
    CommitRequest req;
    req.body = body;
    req.lumps = pieces;
    return commit(req);
}

// Common form of the options of DELFAS and PK_FACE_delete. The defaults hold when DELFAS gets no
// healing option: given DELFAS_ALLOW_FAILURE alone, it still heals.
struct DeleteSpec {
    bool heal = true;
    bool allowFailure = false;
};

// Deletes the faces; returns the result bodies and their states.
void deleteFaces(int body, const std::vector<int>& faces, const DeleteSpec& spec, std::vector<int>& bodies,
                 std::vector<int>& states) {
    const BodyData& b = needBody(body);
    // The set drops repeated tags, so the size test below counts distinct faces: the list 7, 7 on
    // a body of two faces has size 1 and passes.
    std::set<int> removed(faces.begin(), faces.end());
    if (removed.size() >= b.faces.size()) fail(FAULT_BAD_VALUE);  // nothing would be left
    // Without healing the body may be of any type. Each connected group of remaining faces is
    // handed over as its own piece, so a body that falls apart yields several result bodies.
    if (!spec.heal) {
        bodies = commitPieces(body, remainingShells(b, removed));
        states.assign(bodies.size(), DELFAS_BODY_OK);
        return;
    }
    if (b.type != BODY_TYPE_SOLID) fail(FAULT_NOT_BUILT);  // healing grows faces of solids
    BRepAlgoAPI_Defeaturing algo;
    algo.SetShape(b.shape);
    TopTools_ListOfShape list;
    for (int f : faces) list.Append(need(f).shape);
    algo.AddFacesToRemove(list);
    algo.SetRunParallel(false);
    // The history is read further down to relate the new solids to the old body, so it has to be
    // requested before Build.
    algo.SetToFillHistory(true);
    algo.Build();
    TopoDS_Shape result;
    bool ok = algo.IsDone() && !algo.HasErrors();
    if (ok) {
        result = algo.Shape();
        // A build that reports success but holds no solid counts as a failure too.
        TopExp_Explorer solid(result, TopAbs_SOLID);
        ok = solid.More();
    }
    // Nothing has been committed at this point, so the body is unchanged. With allowFailure the
    // call succeeds and returns the body's own tag with the failed state; otherwise it faults.
    if (!ok) {
        if (!spec.allowFailure) fail(FAULT_ALGORITHM);
        bodies = {body};
        states = {DELFAS_BODY_FAILED};
        return;
    }
    checkResultIfAsked(result);
    std::vector<TopoDS_Shape> lumps;
    for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) lumps.push_back(ex.Current());
    // Unlike the path without healing, the faces here may be new shapes, so the commit needs a
    // history. The request keeps a pointer to raw, which must therefore live until commit returns.
    OcctHistory raw(algo.History());
    pieceWithMostFacesFirst(lumps, b, raw);
    CommitRequest req;
    req.body = body;
    req.lumps = lumps;
    req.history = &raw;
    bodies = commit(req);
    states.assign(bodies.size(), DELFAS_BODY_OK);
}

// The 3 x 3 block and translation of a transform's matrix, divided by w.
void generalParts(const std::array<double, 16>& m, gp_Mat& block, gp_XYZ& shift) {
    // The matrix is stored row by row with the translation in entries 3, 7 and 11. With w = 2, a
    // diagonal of 2 and m[3] = 4 give a unit block and a shift of 2 along x. The caller must make
    // sure w is not zero; PK_TRANSF_create refuses anything below 1e-12 in size.
    double w = m[15];
    block = gp_Mat(m[0] / w, m[1] / w, m[2] / w, m[4] / w, m[5] / w, m[6] / w, m[8] / w, m[9] / w, m[10] / w);
    shift = gp_XYZ(m[3] / w, m[7] / w, m[11] / w);
}

// True when the matrix is a rotation times a uniform scale (a gp_Trsf): the columns of its
// block are orthogonal and of one length. gp_Trsf::SetValues alone accepts any block.
bool similarity(const std::array<double, 16>& m, gp_Trsf& t) {
    double w = m[15];
    double c[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c[j][i] = m[size_t(4 * i + j)] / w;
    // Squared length of the first column, which is the square of the scale if the matrix is a
    // similarity. The other columns are measured against it.
    double len2 = c[0][0] * c[0][0] + c[0][1] * c[0][1] + c[0][2] * c[0][2];
    if (len2 < 1e-24) return false;
    // The tolerance is relative to len2, so the test does not depend on the scale. A diagonal of
    // 2, 2, 2 gives len2 = 4 and passes; 2, 2, 1 fails at the third column, where 1 is compared
    // with 4. Mirrors pass as well, since the dot products do not see handedness.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double dot = c[a][0] * c[b][0] + c[a][1] * c[b][1] + c[a][2] * c[b][2];
            if (std::fabs(dot - (a == b ? len2 : 0.0)) > 1e-9 * len2) return false;
        }
    try {
        t.SetValues(m[0] / w, m[1] / w, m[2] / w, m[3] / w, m[4] / w, m[5] / w, m[6] / w, m[7] / w, m[8] / w,
                    m[9] / w, m[10] / w, m[11] / w);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace

// Keeps the edges that bound exactly one distinct face, leaving out edges without a face and those
// between different faces. The result follows the order of b.edges, on which
// PK_BODY_find_laminar_edges relies for the start of its loops.
std::vector<int> laminarEdges(const BodyData& b) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndUniqueAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<int> laminar;
    for (int e : b.edges) {
        const TopTools_ListOfShape* f = edgeFaces.Seek(need(e).shape);
        if (f != nullptr && f->Extent() == 1) laminar.push_back(e);
    }
    return laminar;
}

}  // namespace edsps

using namespace edsps;

extern "C" {

void DELFAS(const int* faces, const int* nopts, const int* opts, int* bodyList, int* stateList, int* ifail) {
    kiCall("DELFAS", ifail, [&] {
        int body = 0;
        std::vector<int> list = facesOfOneBody(needArg(faces), body);
        int n = needArg(nopts);
        if (n < 1) fail(FAULT_BAD_VALUE);
        if (opts == nullptr) fail(FAULT_NULL_ARGUMENT);
        DeleteSpec spec;
        // Counts the options that choose a healing mode. More than one is refused even if they
        // agree, so DELFAS_NO_HEAL given twice fails as well.
        int heals = 0;
        for (int i = 0; i < n; ++i) {
            switch (opts[i]) {
                case DELFAS_NO_HEAL: spec.heal = false, ++heals; break;
                // The three healing options all lead to the same defeaturing run in deleteFaces.
                case DELFAS_HEAL_GROW:
                case DELFAS_HEAL_GROW_LOCAL:
                case DELFAS_HEAL_CAP: spec.heal = true, ++heals; break;
                case DELFAS_ALLOW_FAILURE: spec.allowFailure = true; break;
                default: fail(FAULT_BAD_VALUE);
            }
        }
        if (heals > 1) fail(FAULT_BAD_VALUE);
        // Both lists are checked before the deletion, so that a tag of the wrong kind fails while
        // the body is still untouched.
        if (needArg(bodyList) != 0) needList(*bodyList, LIST_TYPE_TAG);
        if (needArg(stateList) != 0) needList(*stateList, LIST_TYPE_INT);
        std::vector<int> bodies, states;
        deleteFaces(body, list, spec, bodies, states);
        ListData& bl = outputList(bodyList, LIST_TYPE_TAG);
        bl.ints.insert(bl.ints.end(), bodies.begin(), bodies.end());
        ListData& sl = outputList(stateList, LIST_TYPE_INT);
        sl.ints.insert(sl.ints.end(), states.begin(), states.end());
    });
}

PK_ERROR_code_t PK_FACE_delete(int n_faces, const PK_ENTITY_t* faces, const PK_FACE_delete_o_t* options,
                               int* n_bodies, PK_ENTITY_t** bodies, int** states) {
    return guarded("PK_FACE_delete", true, [&] {
        if (n_faces < 1) fail(FAULT_BAD_VALUE);
        if (faces == nullptr || options == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Bound before any work, so a null n_bodies fails before the body changes. The bodies and
        // states pointers, in contrast, may be null.
        int& count = needArg(n_bodies);
        int body = 0;
        std::vector<int> list(faces, faces + n_faces);
        for (int f : list) {
            const Entity& fe = needKind(f, Kind::Face);
            if (body == 0) body = fe.body;
            if (fe.body != body) fail(FAULT_BAD_VALUE);
        }
        DeleteSpec spec;
        switch (options->heal_action) {
            case FACE_DELETE_HEAL_GROW:
            case FACE_DELETE_HEAL_CAP: spec.heal = true; break;
            case FACE_DELETE_NO_HEAL: spec.heal = false; break;
            default: fail(FAULT_BAD_VALUE);
        }
        spec.allowFailure = options->allow_failure != 0;
        std::vector<int> out, st;
        deleteFaces(body, list, spec, out, st);
        // Both arrays are allocated first, then each is either handed to the caller or released if
        // its pointer is null.
        PK_ENTITY_t* arr = callerArray(out);
        int* sarr = callerArray(st);
        if (bodies != nullptr) *bodies = arr; else kernelFree(arr);
        if (states != nullptr) *states = sarr; else kernelFree(sarr);
        count = int(out.size());
    });
}

void PIERCE(const int* face, int* ifail) {
    kiCall("PIERCE", ifail, [&] {
        const Entity& fe = needKind(needArg(face), Kind::Face);
        int body = fe.body;
        const BodyData& b = needBody(body);
        // deleteFaces refuses to remove the last face; here it is allowed and handled apart,
        // because remainingShells would return no shell to commit.
        if (b.faces.size() == 1) {
            // The last face goes: its edges stay as a wire body.
            TopoDS_Compound wire;
            BRep_Builder bb;
            bb.MakeCompound(wire);
            for (int e : b.edges) bb.Add(wire, need(e).shape);
            CommitRequest req;
            req.body = body;
            req.lumps = {wire};
            commit(req);
            return;
        }
        // All shells go into one compound and so into one lump, where deleteFaces passes one lump
        // per shell. The body stays a single body even if the pierced face was what held it
        // together.
        TopoDS_Compound rest = compoundOf(remainingShells(b, {*face}));
        CommitRequest req;
        req.body = body;
        req.lumps = {rest};
        commit(req);
    });
}

void MENDEN(const int* body, const int* option, int* entityList, int* count, int* ifail) {
    kiCall("MENDEN", ifail, [&] {
        int tag = needArg(body);
        const BodyData& b = needBody(tag);
        int opt = needArg(option);
        if (opt != MEND_FIX && opt != MEND_FIX_AND_MERGE) fail(FAULT_BAD_VALUE);
        if (needArg(entityList) != 0) needList(*entityList, LIST_TYPE_TAG);
        int& n = needArg(count);
        // Tolerances by edge tag, taken before the repair. They are compared with the committed
        // body at the end to find the edges whose tolerance grew.
        std::map<int, double> before;
        for (int e : b.edges) before[e] = BRep_Tool::Tolerance(TopoDS::Edge(need(e).shape));
        Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(b.shape);
        fix->Perform();
        TopoDS_Shape result = fix->Shape();
        Handle(BRepTools_History) h = fix->Context()->History();
        if (opt == MEND_FIX_AND_MERGE) {
            // Merges edges and faces that lie on the same geometry; the last argument leaves
            // B-splines unjoined.
            ShapeUpgrade_UnifySameDomain unify(result, true, true, false);
            unify.Build();
            if (h.IsNull()) h = new BRepTools_History;
            // Chains the two steps, so that the history leads from the original shapes to the
            // unified ones. Without the merge it would end at the intermediate result of the fix.
            h->Merge(unify.History());
            result = unify.Shape();
        }
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        checkResultIfAsked(result);
        OcctHistory history(h);
        std::vector<TopoDS_Shape> lumps;
        for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) lumps.push_back(ex.Current());
        // A single solid is committed by itself, without any compound around it. With no solid, as
        // for a sheet, or with several, the whole result is one lump, so mending does not split
        // the body.
        if (lumps.size() != 1) lumps = {result};
        CommitRequest req;
        req.body = tag;
        req.lumps = lumps;
        req.history = &history;
        commit(req);
        ListData& out = outputList(entityList, LIST_TYPE_TAG);
        int grown = 0;
        // The body is looked up again because the commit has changed its edges. Edges with a tag
        // not in the earlier map are new and are not reported.
        for (int e : needBody(tag).edges) {
            auto it = before.find(e);
            // The factor leaves room for rounding, so a tolerance that was merely recomputed does
            // not count as grown.
            if (it != before.end() && BRep_Tool::Tolerance(TopoDS::Edge(need(e).shape)) > it->second * (1 + 1e-9)) {
                out.ints.push_back(e);
                ++grown;
            }
        }
        n = grown;
    });
}

PK_ERROR_code_t PK_BODY_trim(PK_ENTITY_t body, int n_edges, const PK_ENTITY_t* edges, int n_faces,
                             const PK_ENTITY_t* faces, int keep) {
    return guarded("PK_BODY_trim", true, [&] {
        const BodyData& b = needBody(body);
        if (n_edges < 0 || n_faces < 1 || (keep != 0 && keep != 1)) fail(FAULT_BAD_VALUE);
        if ((n_edges > 0 && edges == nullptr) || faces == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (b.type != BODY_TYPE_SHEET && b.type != BODY_TYPE_GENERAL) fail(FAULT_WRONG_CLASS);
        std::set<int> bounds;
        for (int i = 0; i < n_edges; ++i) {
            const Entity& e = needKind(edges[i], Kind::Edge);
            if (e.body != body) fail(FAULT_BAD_VALUE);
            bounds.insert(edges[i]);
        }
        // Faces reached from the seeds across edges that are not bounds.
        std::set<int> reached;
        std::vector<int> stack;
        for (int i = 0; i < n_faces; ++i) {
            const Entity& f = needKind(faces[i], Kind::Face);
            if (f.body != body) fail(FAULT_BAD_VALUE);
            // insert reports whether the tag is new, so a seed given twice is pushed once. The
            // same test in the loop below ends the walk, as each face is visited at most once.
            if (reached.insert(faces[i]).second) stack.push_back(faces[i]);
        }
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(b.shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        while (!stack.empty()) {
            int f = stack.back();
            stack.pop_back();
            for (TopExp_Explorer ex(need(f).shape, TopAbs_EDGE); ex.More(); ex.Next()) {
                // A tag of 0 means the edge is not known to the body; it cannot be one of the
                // bounds and is crossed like any other.
                int et = tagOfShape(body, ex.Current());
                if (et != 0 && bounds.count(et)) continue;
                const TopTools_ListOfShape* nb = edgeFaces.Seek(ex.Current());
                if (nb == nullptr) continue;
                for (TopTools_ListOfShape::Iterator it(*nb); it.More(); it.Next()) {
                    int ft = tagOfShape(body, it.Value());
                    if (ft != 0 && reached.insert(ft).second) stack.push_back(ft);
                }
            }
        }
        // With faces 1, 2, 3 of which 1 and 2 were reached, keep = 1 removes 3 and keep = 0
        // removes 1 and 2.
        std::set<int> removed;
        for (int f : b.faces)
            if ((keep == 1) != (reached.count(f) != 0)) removed.insert(f);
        // Nothing to trim is a success without a commit. Removing every face is refused below,
        // which takes keep = 0 and a walk that reached the whole body.
        if (removed.empty()) return;
        if (removed.size() == b.faces.size()) fail(FAULT_BAD_VALUE);
        TopoDS_Compound rest = compoundOf(remainingShells(b, removed));
        CommitRequest req;
        req.body = body;
        req.lumps = {rest};
        commit(req);
    });
}

PK_ERROR_code_t PK_REGION_combine_bodies(PK_REGION_t region, int n_bodies, const PK_ENTITY_t* bodies) {
    return guarded("PK_REGION_combine_bodies", true, [&] {
        Entity& r = needKind(region, Kind::Region);
        // The region has to be a void: a solid one is refused.
        if (r.links == nullptr || r.links->solid) fail(FAULT_BAD_VALUE);
        if (n_bodies < 1) fail(FAULT_BAD_VALUE);
        if (bodies == nullptr) fail(FAULT_NULL_ARGUMENT);
        int target = r.body;
        const BodyData& tb = needBody(target);
        std::vector<int> others(bodies, bodies + n_bodies);
        TopoDS_Compound all;
        BRep_Builder bb;
        bb.MakeCompound(all);
        for (TopoDS_Iterator it(tb.shape); it.More(); it.Next()) bb.Add(all, it.Value());
        // Iterating over a compound gives its members, which keeps the new compound flat. For any
        // other shape it would give the parts, such as the shells of a solid, so the compound is
        // started again with the whole shape.
        if (tb.shape.ShapeType() != TopAbs_COMPOUND) {
            all = TopoDS_Compound();
            bb.MakeCompound(all);
            bb.Add(all, tb.shape);
        }
        for (size_t i = 0; i < others.size(); ++i) {
            const BodyData& ob = needBody(others[i]);
            // Rejects the target itself and any body listed twice. As the loop only fills a local
            // compound, a failure at a later body leaves the model as it was.
            if (others[i] == target || std::count(others.begin(), others.end(), others[i]) > 1) fail(FAULT_BAD_VALUE);
            if (tb.type == BODY_TYPE_SOLID && ob.type == BODY_TYPE_SOLID) {
                // The body must lie in a void: no common volume with the material.
                BRepAlgoAPI_Common common(tb.shape, ob.shape);
                common.SetRunParallel(false);
                // The arguments are the bodies' own shapes, which the Boolean operation could
                // otherwise modify, for instance by raising tolerances.
                common.SetNonDestructive(true);
                common.Build();
                if (!common.IsDone() || common.HasErrors()) fail(FAULT_ALGORITHM);
                GProp_GProps props;
                BRepGProp::VolumeProperties(common.Shape(), props);
                // Bodies that merely touch have no common volume and pass. An overlap the size of
                // a cube of side 0.01 has volume 1e-6 and is refused.
                if (props.Mass() > 1e-9) fail(FAULT_BAD_VALUE);
            }
            bb.Add(all, ob.shape);
        }
        CommitRequest req;
        req.body = target;
        req.consumed = others;
        req.lumps = {all};
        commit(req);
    });
}

PK_ERROR_code_t PK_TRANSF_create(const double matrix[16], PK_ENTITY_t* transf) {
    return guarded("PK_TRANSF_create", true, [&] {
        if (matrix == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(transf);
        std::array<double, 16> m;
        for (int i = 0; i < 16; ++i) {
            // Needed before the range tests: every comparison with a NaN is false, so one would
            // slip through them.
            if (!std::isfinite(matrix[i])) fail(FAULT_BAD_VALUE);
            m[size_t(i)] = matrix[i];
        }
        if (std::fabs(m[15]) < 1e-12) fail(FAULT_BAD_VALUE);
        if (std::fabs(m[12]) > 1e-12 || std::fabs(m[13]) > 1e-12 || std::fabs(m[14]) > 1e-12) fail(FAULT_BAD_VALUE);
        gp_Mat block;
        gp_XYZ shift;
        generalParts(m, block, shift);
        // Refuses maps that flatten space. The determinant is taken after the division by w and
        // falls with the cube of the scale: a uniform scale of 1e-6 gives 1e-18 and is refused.
        if (std::fabs(block.Determinant()) < 1e-15) fail(FAULT_BAD_VALUE);
        gp_Trsf t;
        // For a general matrix the entity's trsf is just the identity. Code that applies a
        // transform has to read the stored matrix, as PK_BODY_transform does.
        if (!similarity(m, t)) t = gp_Trsf();  // general: the matrix is the transform
        // The entity is made after all the checks, so a rejected matrix leaves none behind.
        int tag = newEntity(Kind::Transform, CLASS_TRANSFORM);
        session().table[size_t(tag)]->trsf = t;
        setTransformMatrix(tag, m);
        out = tag;
    });
}

PK_ERROR_code_t PK_BODY_transform(PK_ENTITY_t body, PK_ENTITY_t transf, double tolerance) {
    return guarded("PK_BODY_transform", true, [&] {
        const BodyData& b = needBody(body);
        needKind(transf, Kind::Transform);
        (void)tolerance;  // Open CASCADE's conversion picks its own precision
        std::array<double, 16> m = transformMatrix(transf);
        // similarity and generalParts both ignore entries 12 to 14, so a perspective part would
        // otherwise be dropped without notice.
        if (std::fabs(m[12]) > 1e-12 || std::fabs(m[13]) > 1e-12 || std::fabs(m[14]) > 1e-12) fail(FAULT_BAD_VALUE);
        gp_Trsf t;
        TopoDS_Shape result;
        // Gives the history one way to ask for images, whichever builder ran. The lambdas refer to
        // the builders, which are therefore declared outside the branches and live until the
        // commit is done.
        std::function<TopoDS_Shape(const TopoDS_Shape&)> image;
        std::unique_ptr<BRepBuilderAPI_Transform> rigid;
        std::unique_ptr<BRepBuilderAPI_GTransform> general;
        if (similarity(m, t)) {
            needImageNearBox(b.shape, gp_GTrsf(t));
            // The last argument asks for copied geometry, so the result does not share curves and
            // surfaces with the old body.
            rigid = std::make_unique<BRepBuilderAPI_Transform>(b.shape, t, true);
            if (!rigid->IsDone()) fail(FAULT_ALGORITHM);
            result = rigid->Shape();
            image = [&](const TopoDS_Shape& s) { return imageIn(*rigid, s); };
        } else {
            gp_Mat block;
            gp_XYZ shift;
            generalParts(m, block, shift);
            gp_GTrsf g;
            g.SetVectorialPart(block);
            g.SetTranslationPart(shift);
            needImageNearBox(b.shape, g);
            // Open CASCADE turns the faces and edges into B-spline geometry first (no
            // analytic surface survives a non-uniform or sheared map) and maps their poles.
            general = std::make_unique<BRepBuilderAPI_GTransform>(b.shape, g, true);
            if (!general->IsDone()) fail(FAULT_ALGORITHM);
            result = general->Shape();
            image = [&](const TopoDS_Shape& s) { return imageIn(*general, s); };
        }
        needShapeInBox(result);
        checkResultIfAsked(result);
        FunctionHistory h([&](const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out) {
            TopoDS_Shape img = image(s);
            if (!img.IsNull()) out.push_back(img);
        });
        CommitRequest req;
        req.body = body;
        req.lumps = {result};
        req.history = &h;
        req.historyFirst = true;
        req.resultType = b.type;
        commit(req);
    });
}

PK_ERROR_code_t PK_BODY_find_laminar_edges(PK_ENTITY_t body, int* n_loops, int** n_edges, PK_ENTITY_t*** edges) {
    return guarded("PK_BODY_find_laminar_edges", true, [&] {
        const BodyData& b = needBody(body);
        int& loopsOut = needArg(n_loops);
        std::vector<int> laminar = laminarEdges(b);
        // Chain them end to start, each loop from its first edge in kernel order.
        std::vector<std::vector<int>> loops;
        std::set<int> used;
        for (int start : laminar) {
            if (used.count(start)) continue;
            std::vector<int> loop{start};
            used.insert(start);
            const TopoDS_Edge& e0 = TopoDS::Edge(need(start).shape);
            // The vertices are taken along the edge's orientation. An edge that is closed by
            // itself has both ends at the same vertex, so the walk below does not start and it
            // forms a loop of one.
            TopoDS_Vertex first = TopExp::FirstVertex(e0, true), at = TopExp::LastVertex(e0, true);
            while (!at.IsNull() && !at.IsSame(first)) {
                int next = 0;
                for (int c : laminar) {
                    if (used.count(c)) continue;
                    const TopoDS_Edge& ce = TopoDS::Edge(need(c).shape);
                    TopoDS_Vertex a = TopExp::FirstVertex(ce, true), z = TopExp::LastVertex(ce, true);
                    // An edge may join at either end, and the walk moves on to its other end. For
                    // edges AB, CB and CA the walk goes from B to C through the reversed CB, then
                    // to A, where it closes.
                    if (a.IsSame(at)) next = c, at = z;
                    else if (z.IsSame(at)) next = c, at = a;
                    if (next != 0) break;
                }
                // A chain that finds no continuation is kept and reported as a loop of its own,
                // though it is open.
                if (next == 0) break;
                loop.push_back(next);
                used.insert(next);
            }
            loops.push_back(loop);
        }
        loopsOut = int(loops.size());
        // No loops is a success: the arrays are set to null and nothing is allocated.
        if (loops.empty()) {
            if (n_edges != nullptr) *n_edges = nullptr;
            if (edges != nullptr) *edges = nullptr;
            return;
        }
        std::vector<int> counts;
        for (auto& l : loops) counts.push_back(int(l.size()));
        int* carr = callerArray(counts);
        std::vector<PK_ENTITY_t*> arrays;
        // One array per loop, plus the outer array of pointers and the counts. If the caller wants
        // no edges, the inner arrays have to be released one by one as well as the outer.
        for (auto& l : loops) arrays.push_back(callerArray(l));
        PK_ENTITY_t** aarr = callerArray(arrays);
        if (n_edges != nullptr) *n_edges = carr; else kernelFree(carr);
        if (edges != nullptr) {
            *edges = aarr;
        } else {
            for (PK_ENTITY_t* a : arrays) kernelFree(a);
            kernelFree(aarr);
        }
    });
}

PK_ERROR_code_t PK_FACE_delete_from_sheet_body(PK_ENTITY_t face) {
    return guarded("PK_FACE_delete_from_sheet_body", true, [&] {
        const Entity& fe = needKind(face, Kind::Face);
        const int body = fe.body;
        const BodyData& b = needBody(body);
        if (b.type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);
        // At least one face must be left, as there would be no shell to commit otherwise.
        if (b.faces.size() < 2) fail(FAULT_BAD_VALUE);
        CommitRequest req;
        req.body = body;
        // One lump for all shells, as in PIERCE, so a sheet that falls into separate parts remains
        // one body; the request also states that the result is a sheet.
        req.lumps = {compoundOf(remainingShells(b, {face}))};
        req.resultType = BODY_TYPE_SHEET;
        commit(req);
    });
}

}  // extern "C"
