// Curves joined end to end into one B-curve (a profile of several edges lofted as one curve).
#include "edspsCore.h"
#include "edspsBcurveForm.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <memory>

using namespace edsps;

namespace {
constexpr double kJoin = 1e-6;  // an end on the next curve's start
}  // namespace

extern "C" {

void CRCMPC(const int* ncurves, const int* curves, int* composite, int* ifail) {
    kiCall("CRCMPC", ifail, [&] {
        const int n = needArg(ncurves);
        if (curves == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(composite);
        if (n < 1) fail(FAULT_BAD_VALUE);
        std::unique_ptr<GeomConvert_CompCurveToBSplineCurve> join;
        for (int i = 0; i < n; ++i) {
            Handle(Geom_BSplineCurve) piece = bcurveFormOf(needCurve(curves[i]), kJoin);
            if (piece.IsNull()) fail(FAULT_ALGORITHM);
            if (!join) {
                join = std::make_unique<GeomConvert_CompCurveToBSplineCurve>(piece);
                continue;
            }
            // The joiner would turn a piece round to fit; the order and senses are the caller's.
            if (join->BSplineCurve()->EndPoint().Distance(piece->StartPoint()) > kJoin) fail(FAULT_BAD_VALUE);
            if (!join->Add(piece, kJoin, Standard_True)) fail(FAULT_BAD_VALUE);
        }
        out = geometryTagFor(join->BSplineCurve(), 0, false);
    });
}

}  // extern "C"
