// Transforms family: rotations about an axis and the matrix of a transform.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <gp_Ax1.hxx>

#include <cmath>

using namespace edsps;

extern "C" {

void CREROT(const double* point, const double* direction, const double* angle, int* transform, int* ifail) {
    kiCall("CREROT", ifail, [&] {
        if (point == nullptr) fail(FAULT_NULL_ARGUMENT);
        const gp_Dir d = toDir(direction);
        const double a = needArg(angle);
        int& out = needArg(transform);
        // A NaN or infinite angle is refused before an entity is made. The angle is in radians, as
        // gp_Trsf takes it.
        if (!std::isfinite(a)) fail(FAULT_BAD_VALUE);
        gp_Trsf t;
        t.SetRotation(gp_Ax1(toPnt(point), d), a);
        int tag = newEntity(Kind::Transform, CLASS_TRANSFORM);
        session().table[size_t(tag)]->trsf = t;
        // The transform is kept twice, as gp_Trsf and as a matrix. PK_TRANSF_ask reads just the
        // matrix, so code that changes one has to change the other.
        setTransformMatrix(tag, matrixOfTrsf(t));
        out = tag;
    });
}

PK_ERROR_code_t PK_TRANSF_ask(PK_ENTITY_t transf, double matrix[16]) {
    return guarded("PK_TRANSF_ask", true, [&] {
        needKind(transf, Kind::Transform);
        if (matrix == nullptr) fail(FAULT_NULL_ARGUMENT);
        const std::array<double, 16> m = transformMatrix(transf);
        // Copies the 16 entries in their stored order, without transposing.
        for (int i = 0; i < 16; ++i) matrix[i] = m[size_t(i)];
    });
}

}  // extern "C"
