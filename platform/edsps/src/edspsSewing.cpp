// Sewing family: sheets whose boundaries lie within a gap width of each other are sewn into
// sheets or solids (PK_BODY_sew_bodies, on Open CASCADE's sewing through the commit step), and
// the pieces knitting and sewing share (the sewing's history, closed shells made solids).
#include "edspsSewing.h"

#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace edsps {

// Adds at most one image. Nothing is added when the sewing left the shape alone, so callers must
// read an empty result as "unchanged", not as "deleted".
void SewingHistory::images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const {
    if (sewing_.IsModifiedSubShape(old))
        out.push_back(sewing_.ModifiedSubShape(old));
    else if (sewing_.IsModified(old))
        out.push_back(sewing_.Modified(old));
}

// Decides from the edges, not from the shell's Closed flag: a closed box has two faces at each of
// its 12 edges, and with one face removed four edges are left with one. A seam edge occurs twice
// in its face and so lists that face twice, which lets a full cylinder wall pass. Degenerated
// edges, as at a sphere's pole, bound a single face and are skipped.
bool shellIsClosed(const TopoDS_Shell& shell) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOf;
    TopExp::MapShapesAndAncestors(shell, TopAbs_EDGE, TopAbs_FACE, facesOf);
    for (int i = 1; i <= facesOf.Extent(); ++i)
        if (!BRep_Tool::Degenerated(TopoDS::Edge(facesOf.FindKey(i))) && facesOf(i).Extent() < 2) return false;
    // A shell without edges has nothing to prove it closed and counts as open.
    return facesOf.Extent() > 0;
}

// The shell must already have passed shellIsClosed; here it is only marked closed, not tested. The
// mark is set on the shape data that the copy shares with the caller's shell.
TopoDS_Shape solidOfClosedShell(const TopoDS_Shell& shell) {
    BRep_Builder bb;
    TopoDS_Shell closed = shell;
    closed.Closed(true);
    TopoDS_Solid so;
    bb.MakeSolid(so);
    bb.Add(so, closed);
    GProp_GProps props;
    BRepGProp::VolumeProperties(so, props);
    // The computed volume carries the sign of the face orientation: a unit cube with its faces
    // turned inwards gives -1.
    if (props.Mass() < 0.0) {  // faces pointing inwards: turn the shell over
        // MakeSolid starts a fresh solid, so the reversed shell replaces the first one instead of
        // joining it.
        bb.MakeSolid(so);
        bb.Add(so, closed.Reversed());
    }
    return so;
}

// Sewing may return shells, loose faces or a mix of both. The second loop skips faces that sit in
// a shell and wraps each remaining one in a shell of its own, so callers deal with shells only.
std::vector<TopoDS_Shell> sewnShells(const TopoDS_Shape& sewn) {
    BRep_Builder bb;
    std::vector<TopoDS_Shell> shells;
    for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next()) shells.push_back(TopoDS::Shell(ex.Current()));
    for (TopExp_Explorer ex(sewn, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next()) {
        TopoDS_Shell sh;
        bb.MakeShell(sh);
        bb.Add(sh, ex.Current());
        sh.Closed(false);
        shells.push_back(sh);
    }
    return shells;
}

namespace {

// The shell of shells that holds face, -1 when none does.
int shellHolding(const std::vector<TopoDS_Shell>& shells, const TopoDS_Shape& face) {
    for (size_t i = 0; i < shells.size(); ++i)
        for (TopExp_Explorer ex(shells[i], TopAbs_FACE); ex.More(); ex.Next())
            if (ex.Current().IsSame(face)) return int(i);
    return -1;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

// All argument checks and the sewing itself come before the first commit, so a fault raised up to
// that point leaves the given bodies as they were.
PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_ENTITY_t* bodies, double gap_width,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn_bodies,
                                   PK_ENTITY_t** sewn_bodies, int* n_unsewn_bodies, PK_ENTITY_t** unsewn_bodies,
                                   int* n_problems, PK_ENTITY_t** problems) {
    return guarded("PK_BODY_sew_bodies", true, [&] {
        const PK_BODY_sew_bodies_o_t& o = needArg(options);
        int& nSewn = needArg(n_sewn_bodies);
        int& nUnsewn = needArg(n_unsewn_bodies);
        if (n_bodies < 1 || o.o_t_version != 3 || !sizeFits(gap_width)) fail(FAULT_BAD_VALUE);
        if (bodies == nullptr || sewn_bodies == nullptr || unsewn_bodies == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (o.body_type != SEW_RESULT_SOLID && o.body_type != SEW_RESULT_SHEET) fail(FAULT_BAD_VALUE);
        if (o.treatment != SEW_TREATMENT) fail(FAULT_BAD_VALUE);
        std::vector<int> given;
        for (int i = 0; i < n_bodies; ++i) {
            const BodyData& b = needBody(bodies[i]);
            // A body named twice would be counted as two members of its own group, so a list such
            // as 12, 12 is refused.
            if (std::find(given.begin(), given.end(), bodies[i]) != given.end()) fail(FAULT_BAD_VALUE);
            if (b.type != BODY_TYPE_SHEET || b.faces.empty()) fail(FAULT_SEW_NOT_SHEET);
            given.push_back(bodies[i]);
        }

        BRepBuilderAPI_Sewing sewing(gap_width);
        // Faces are added one by one rather than as whole bodies, so that each can be looked up by
        // its own shape once the sewing is done.
        for (int body : given)
            for (int f : needBody(body).faces) sewing.Add(need(f).shape);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) fail(FAULT_ALGORITHM);
        // An edge shared by more than two faces makes no manifold sheet or solid.
        if (sewing.NbMultipleEdges() > 0) fail(FAULT_KNIT_ORIENTATION);
        // From here on a shell is known by its index in this vector, so the order must not change.
        const std::vector<TopoDS_Shell> shells = sewnShells(sewn);

        // Bodies joined through a shell form one group; each group is one result.
        std::vector<int> group(given.size());
        for (size_t i = 0; i < group.size(); ++i) group[i] = int(i);
        // Follows the links to the body that stands for the group, the one whose entry is its own
        // index, and shortens the path on the way back.
        std::function<int(int)> root = [&](int i) {
            return group[size_t(i)] == i ? i : group[size_t(i)] = root(group[size_t(i)]);
        };
        std::map<int, int> firstBodyOfShell;  // shell -> index of the first body with a face in it
        std::vector<std::vector<int>> shellsOfBody(given.size());
        for (size_t i = 0; i < given.size(); ++i) {
            for (int f : needBody(given[i]).faces) {
                std::vector<TopoDS_Shape> images;
                SewingHistory(sewing).images(need(f).shape, images);
                // No image means that the sewing kept the face as it was, so the face itself is
                // looked for.
                const int s = shellHolding(shells, images.empty() ? need(f).shape : images.front());
                if (s < 0) fail(FAULT_ALGORITHM);
                if (std::find(shellsOfBody[i].begin(), shellsOfBody[i].end(), s) == shellsOfBody[i].end())
                    shellsOfBody[i].push_back(s);
                auto it = firstBodyOfShell.find(s);
                if (it == firstBodyOfShell.end())
                    firstBodyOfShell[s] = int(i);
                else
                    group[size_t(root(int(i)))] = root(it->second);
            }
        }

        std::vector<int> sewnOut, unsewnOut;
        // Refers to the sewing object and is passed to each commit by address, so both must
        // outlive the loop.
        SewingHistory history(sewing);
        for (size_t i = 0; i < given.size(); ++i) {
            // Each group is handled once, when the loop reaches its root.
            if (root(int(i)) != int(i)) continue;
            std::vector<int> members;
            std::vector<int> lumpShells;
            for (size_t j = 0; j < given.size(); ++j) {
                if (root(int(j)) != int(i)) continue;
                members.push_back(int(j));
                for (int s : shellsOfBody[j])
                    if (std::find(lumpShells.begin(), lumpShells.end(), s) == lumpShells.end()) lumpShells.push_back(s);
            }
            const bool wantSolid = o.body_type == SEW_RESULT_SOLID;
            bool anyClosed = false;
            for (int s : lumpShells) anyClosed = anyClosed || shellIsClosed(shells[size_t(s)]);
            // A body that met no other one and closed nothing stays as it was: unsewn.
            if (members.size() == 1 && !(wantSolid && anyClosed)) {
                unsewnOut.push_back(given[i]);
                continue;
            }
            CommitRequest request;
            request.body = given[i];
            for (size_t k = 1; k < members.size(); ++k) request.consumed.push_back(given[size_t(members[k])]);
            int solids = 0;
            for (int s : lumpShells) {
                const TopoDS_Shell& sh = shells[size_t(s)];
                // When a sheet is asked for, even a closed shell stays a shell.
                const bool closed = wantSolid && shellIsClosed(sh);
                solids += closed ? 1 : 0;
                request.lumps.push_back(closed ? solidOfClosedShell(sh) : TopoDS_Shape(sh));
            }
            request.history = &history;
            // Solids and sheets together: each result takes the type of its own shape.
            request.resultType = solids == int(lumpShells.size()) ? BODY_TYPE_SOLID
                                 : solids == 0                    ? BODY_TYPE_SHEET
                                                                  : 0;
            std::vector<int> results = commit(request);
            sewnOut.insert(sewnOut.end(), results.begin(), results.end());
        }
        // The outputs are written only after every group has been committed, so a fault on the way
        // leaves the caller's variables untouched.
        nSewn = int(sewnOut.size());
        nUnsewn = int(unsewnOut.size());
        *sewn_bodies = callerArray(sewnOut);
        *unsewn_bodies = callerArray(unsewnOut);
        // Both problem outputs are optional and report none: what cannot be sewn properly ends the
        // call with a fault instead.
        if (n_problems != nullptr) *n_problems = 0;
        if (problems != nullptr) *problems = nullptr;
    });
}

}  // extern "C"
