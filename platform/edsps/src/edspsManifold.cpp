// Manifold pieces and extreme points: PK_BODY_make_manifold_bodies splits a solid whose lumps
// meet at edges or vertices into one body per lump; ENEXEN is the extreme-point enquiry in the
// KI form.
#include "edspsPieces.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <TopExp_Explorer.hxx>

namespace edsps {
namespace {

std::vector<TopoDS_Shape> solidsOf(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) solids.push_back(ex.Current());
    return solids;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

PK_ERROR_code_t PK_BODY_make_manifold_bodies(PK_ENTITY_t body, int* n_bodies, PK_ENTITY_t** bodies) {
    return guarded("PK_BODY_make_manifold_bodies", true, [&] {
        int& count = needArg(n_bodies);
        const BodyData& b = needBody(body);
        if (b.type != BODY_TYPE_SOLID) fail(FAULT_WRONG_CLASS);
        std::vector<TopoDS_Shape> lumps = solidsOf(b.shape);
        std::vector<int> result;
        if (lumps.size() <= 1) {
            result.push_back(body);  // already one manifold lump: the body itself, unchanged
        } else {
            // Lumps that share an edge or a vertex get topology of their own.
            TopTools_DataMapOfShapeShape copies;
            separatePieceShapes(lumps, copies);
            FunctionHistory history([&copies](const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) {
                const TopoDS_Shape* c = copies.Seek(old);
                out.push_back(c == nullptr ? old : *c);
            });
            CommitRequest req;
            req.body = body;
            req.lumps = lumps;
            req.history = &history;
            req.resultType = BODY_TYPE_SOLID;
            result = commit(req);
        }
        PK_ENTITY_t* arr = callerArray(result);
        if (bodies != nullptr)
            *bodies = arr;
        else if (arr != nullptr)
            kernelFree(arr);
        count = int(result.size());
    });
}

void ENEXEN(const int* entity, const double* direction1, const double* direction2, const double* direction3,
            double* point, int* extreme, int* ifail) {
    kiCall("ENEXEN", ifail, [&] {
        const Entity& e = need(needArg(entity));
        needArg(direction1);
        needArg(point);
        int& on = needArg(extreme);
        PK_ERROR_code_t rc = 0;
        if (e.kind == Kind::Face)
            rc = PK_FACE_find_extreme(*entity, direction1, direction2, direction3, point, &on);
        else if (e.kind == Kind::Edge)
            rc = PK_EDGE_find_extreme(*entity, direction1, direction2, direction3, point, &on);
        else
            fail(FAULT_WRONG_CLASS);
        if (rc != 0) fail(rc);
    });
}

}  // extern "C"
