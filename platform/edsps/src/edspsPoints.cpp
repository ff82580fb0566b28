// Free point entities made through the routine interface (the kernel carries points through
// transforms exactly, so a caller can move one and read it back).
#include "edspsCore.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"

using namespace edsps;

extern "C" {

void CRCAPO(const double* coords, int* point, int* ifail) {
    kiCall("CRCAPO", ifail, [&] {
        int& out = needArg(point);
        const gp_Pnt p = boxPoint(&needArg(coords));
        const int tag = newEntity(Kind::Point, CLASS_POINT);
        session().table[size_t(tag)]->point = p;
        out = tag;
    });
}

} // extern "C"
