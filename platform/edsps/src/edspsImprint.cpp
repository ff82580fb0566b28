// Imprint family: imprinting a plane's section onto a body's faces, in place.
#include "edspsHistory.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Section.hxx>
#include <Geom_Plane.hxx>
#include <gp_Pln.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_BODY_imprint_plane(PK_ENTITY_t body, PK_ENTITY_t plane, double tolerance, int* n_edges,
                                      PK_ENTITY_t** edges) {
    return guarded("PK_BODY_imprint_plane", true, [&] {
        const BodyData& b = needBody(body);
        Entity& pe = needKind(plane, Kind::Surface);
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
        std::vector<TopoDS_Shape> lumps;
        for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) lumps.push_back(ex.Current());
        if (lumps.size() > 1 || (lumps.empty() && b.type == BODY_TYPE_SOLID)) fail(FAULT_ALGORITHM);
        if (lumps.empty()) lumps.push_back(result);
        OcctHistory history(h);
        CommitRequest req;
        req.body = body;
        req.lumps = lumps;
        req.history = &history;
        req.resultType = b.type;
        commit(req);
        std::vector<int> made;
        for (TopExp_Explorer ex(cut, TopAbs_EDGE); ex.More(); ex.Next()) {
            std::vector<TopoDS_Shape> imgs;
            history.images(ex.Current(), imgs);
            if (imgs.empty()) imgs.push_back(ex.Current());
            for (const TopoDS_Shape& s : imgs) {
                int t = tagOfShape(body, s);
                if (t != 0 && std::find(made.begin(), made.end(), t) == made.end()) made.push_back(t);
            }
        }
        PK_ENTITY_t* arr = callerArray(made);
        if (edges != nullptr)
            *edges = arr;
        else if (arr != nullptr)
            kernelFree(arr);
        count = int(made.size());
    });
}

}  // extern "C"
