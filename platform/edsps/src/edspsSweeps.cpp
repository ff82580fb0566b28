// Sweep family: SWEENT, the linear sweep of a sheet's face or of a wire, in place. The swept
// face (with its edges and vertices) keeps its tags at the far end of the vector; the start
// cap and the side faces are new.
#include "edspsCore.h"
#include "edsps/ki.h"

#include <BRepPrimAPI_MakePrism.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Vec.hxx>

namespace edsps {
namespace {

class PrismHistory : public ShapeHistory {
public:
    explicit PrismHistory(BRepPrimAPI_MakePrism& p) : prism_(p) {}
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        TopoDS_Shape top = prism_.LastShape(old);
        if (!top.IsNull()) out.push_back(top);
    }

private:
    BRepPrimAPI_MakePrism& prism_;
};

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void SWEENT(const int* entity, const double* vector, int* lateralList, int* sourceList, int* count, int* state,
            int* ifail) {
    kiCall("SWEENT", ifail, [&] {
        int tag = needArg(entity);
        Entity& e = need(tag);
        if (e.kind == Kind::Face) tag = e.body;
        BodyData& b = needBody(tag);
        if (vector == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (needArg(lateralList) != 0) needList(*lateralList, LIST_TYPE_TAG);
        if (needArg(sourceList) != 0) needList(*sourceList, LIST_TYPE_TAG);
        int& n = needArg(count);
        int& st = needArg(state);
        gp_Vec v(vector[0], vector[1], vector[2]);
        TopoDS_Shape profile;
        int resultType = 0;
        if (b.type == BODY_TYPE_SHEET && b.faces.size() == 1) {
            profile = need(b.faces.front()).shape;
            resultType = BODY_TYPE_SOLID;
        } else if (b.type == BODY_TYPE_WIRE) {
            profile = b.shape;
            resultType = BODY_TYPE_SHEET;
        } else {
            fail(b.type == BODY_TYPE_SHEET ? FAULT_NOT_BUILT : FAULT_WRONG_CLASS);
        }
        if (v.Magnitude() < 1e-10) {  // nothing to sweep: the body stays as it is
            st = SWEEP_FAILED;
            n = 0;
            return;
        }
        BRepPrimAPI_MakePrism prism(profile, v, false, true);
        if (!prism.IsDone()) {
            st = SWEEP_FAILED;
            n = 0;
            return;
        }
        std::vector<int> sourceEdges = b.edges;  // kernel order of the profile's edges
        PrismHistory history(prism);
        CommitRequest req;
        req.body = tag;
        req.lumps.push_back(prism.Shape());
        req.history = &history;
        req.historyFirst = true;
        req.resultType = resultType;
        std::vector<TopoDS_Shape> oldEdgeShapes;
        for (int ed : sourceEdges) oldEdgeShapes.push_back(need(ed).shape);
        commit(req);
        ListData& lat = outputList(lateralList, LIST_TYPE_TAG);
        ListData& src = outputList(sourceList, LIST_TYPE_TAG);
        int made = 0;
        for (size_t i = 0; i < sourceEdges.size(); ++i) {
            const TopTools_ListOfShape& gen = prism.Generated(oldEdgeShapes[i]);
            for (TopTools_ListOfShape::Iterator it(gen); it.More(); it.Next()) {
                int face = tagOfShape(tag, it.Value());
                if (face == 0 || need(face).kind != Kind::Face) continue;
                lat.ints.push_back(face);
                src.ints.push_back(find(sourceEdges[i]) ? sourceEdges[i] : 0);
                ++made;
            }
        }
        n = made;
        st = SWEEP_OK;
    });
}

}  // extern "C"
