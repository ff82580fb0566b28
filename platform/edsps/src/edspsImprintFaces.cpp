// Imprint of faces onto a body: the curves where the faces meet the body's faces become edges of
// the body, in place. The faces (of another body) are not changed.
#include "edspsHistory.h"
#include "edspsGeomUtil.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <vector>

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_BODY_imprint_faces(PK_ENTITY_t body, int n_faces, const PK_ENTITY_t* faces, double tolerance,
                                      int* n_edges, PK_ENTITY_t** edges) {
    return guarded("PK_BODY_imprint_faces", true, [&] {
        const BodyData& b = needBody(body);
        int& count = needArg(n_edges);
        if (edges != nullptr) *edges = nullptr;
        if (faces == nullptr || n_faces < 1) fail(FAULT_BAD_VALUE);
        if (!(tolerance >= 0.0)) fail(FAULT_BAD_VALUE);
        TopoDS_Compound tool;
        BRep_Builder builder;
        builder.MakeCompound(tool);
        for (int i = 0; i < n_faces; ++i) {
            if (need(faces[i]).body == body) fail(FAULT_BAD_VALUE);  // a body's own face
            builder.Add(tool, needFaceShape(faces[i]));
        }
        BRepAlgoAPI_Section section(b.shape, tool, false);
        section.ComputePCurveOn1(true);
        section.Approximation(true);
        section.SetRunParallel(false);
        if (tolerance > Precision::Confusion()) section.SetFuzzyValue(tolerance);
        section.Build();
        if (!section.IsDone() || section.HasErrors()) fail(FAULT_ALGORITHM);
        const TopoDS_Shape cut = section.Shape();
        count = 0;
        if (!TopExp_Explorer(cut, TopAbs_EDGE).More()) return;  // the faces miss the body
        Handle(BRepTools_History) h;
        const TopoDS_Shape result = splitByEdges(b.shape, cut, tolerance, h);
        // Section edges along edges the body already had make nothing new.
        std::vector<int> before = b.edges;
        std::sort(before.begin(), before.end());
        commitSplit(body, b.type, result, h);
        std::vector<int> made = cutEdgeTags(body, cut, h);
        made.erase(std::remove_if(made.begin(), made.end(),
                                  [&](int t) { return std::binary_search(before.begin(), before.end(), t); }),
                   made.end());
        count = int(made.size());
        PK_ENTITY_t* arr = callerArray(made);
        if (edges != nullptr)
            *edges = arr;
        else if (arr != nullptr)
            kernelFree(arr);
    });
}

}  // extern "C"
