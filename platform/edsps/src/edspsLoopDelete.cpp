// Holes of sheet faces filled by deleting their loops.
#include "edspsCore.h"
#include "edspsHistory.h"
#include "edsps/pk.h"
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

using namespace edsps;

PK_ERROR_code_t PK_LOOP_delete_from_sheet_body(PK_ENTITY_t loop) {
    return guarded("PK_LOOP_delete_from_sheet_body", true, [&] {
        const Entity& le = needKind(loop, Kind::Loop);
        const TopoLinks& links = *le.links;
        if (links.type == LOOP_TYPE_OUTER) fail(FAULT_BAD_VALUE);
        const Entity& fe = needKind(links.face, Kind::Face);
        const int body = fe.body;
        const BodyData& b = needBody(body);
        if (b.type != BODY_TYPE_SHEET) fail(FAULT_WRONG_CLASS);

        TopTools_MapOfShape loopEdges;
        for (int fin : links.members) loopEdges.Add(need(need(fin).links->edge).shape);
        const TopoDS_Face face = TopoDS::Face(fe.shape);
        // The face again without the wires made only of the loop's edges (seams and degenerate
        // edges are not shown, so a wire counts as the loop's when all its shown edges are).
        TopoDS_Face filled = TopoDS::Face(face.EmptyCopied());
        BRep_Builder builder;
        int dropped = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            bool ofLoop = !loopEdges.IsEmpty();
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More() && ofLoop; e.Next())
                if (!loopEdges.Contains(e.Current()) && b.tagOf.IsBound(e.Current())) ofLoop = false;
            if (ofLoop) ++dropped;
            else builder.Add(filled, w.Current());
        }
        if (dropped == 0) fail(FAULT_ALGORITHM);

        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        reshape->Replace(face, filled);
        const TopoDS_Shape result = reshape->Apply(b.shape);
        if (result.IsNull()) fail(FAULT_ALGORITHM);
        const OcctHistory history(reshape->History());
        CommitRequest req;
        req.body = body;
        req.lumps = {result};
        req.history = &history;
        req.resultType = BODY_TYPE_SHEET;
        commit(req);
    });
}
