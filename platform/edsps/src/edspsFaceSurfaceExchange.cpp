// TWSUFA: a face of a body put on another surface in place, its boundary kept.
#include "edspsGeomUtil.h"
#include "edspsStateSeam.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

using namespace edsps;

void TWSUFA(const int* face, const int* surface, const int* senseList, int* result, int* ifail) {
    if (result != nullptr) *result = FACE_EXCHANGE_FAILED;
    kiCall("TWSUFA", ifail, [&] {
        const int faceTag = needArg(face);
        needKind(faceTag, Kind::Face);
        const int surfaceTag = needArg(surface);
        if (need(surfaceTag).kind != Kind::Surface) fail(FAULT_WRONG_CLASS);
        const ListData& senses = needList(needArg(senseList), LIST_TYPE_INT);
        if (senses.ints.size() != 1) fail(FAULT_BAD_VALUE);
        if (geometryDetached(faceTag)) fail(FAULT_BAD_VALUE);
        // Test seam: an armed 13403 exchanges nothing; any other armed result follows the exchange.
        const int armed = seamState("TWSUFA");
        if (armed == FACE_EXCHANGE_FAILED) {
            if (result != nullptr) *result = armed;
            return;
        }
        exchangeFaceSurface(faceTag, surfaceTag, senses.ints[0]);
        if (result != nullptr) *result = armed != 0 ? armed : FACE_EXCHANGE_OK;
    });
}
