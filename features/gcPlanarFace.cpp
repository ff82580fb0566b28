/*
 * Reads a body's faces by kernel tag and wraps the first plane lying within 1e-8 of a point.
 */
#include "features/gcPlanarFace.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>

gcFace_w* gc_GetPlanarFace(gcBody_w* body, mgPoint_c* point) {
    if (body == nullptr || point == nullptr) return nullptr;
    int tag = body->tag(), cls = edsps::CLASS_FACE, ifail = 0;
    gcEntityList_c faces;
    gc_kernelCall([&] { IDCOEN(&tag, &cls, faces, &ifail); });
    if (ifail != 0) return nullptr;
    for (int i = 0; i < faces.count(); ++i) {
        const int face = gc_tagOf(faces.getAt(i));
        int surface = 0, type = 0, sense = 0;
        double root[3], normal[3], r1 = 0.0, r2 = 0.0;
        // A face whose surface can't be had is passed over, and the search goes on.
        if (gc_kernelCall([&] { return PK_FACE_ask_surf(face, &surface); }) != 0 || surface == 0) continue;
        gc_kernelCall([&] { OUTSUR(&surface, &type, root, normal, &r1, &r2, &sense, &ifail); });
        if (ifail != 0 || type != edsps::CLASS_PLANE) continue;
        // Distance along the normal: root (0,0,5), normal (0,0,1) and a point at z = 5.5 give 0.5,
        // so no match. The face's edges aren't consulted, so the point may lie outside them.
        const double d = (point->x - root[0]) * normal[0] + (point->y - root[1]) * normal[1] + (point->z - root[2]) * normal[2];
        if (std::abs(d) < 1e-8) return gc_wrap<gcFace_w>(face);
    }
    return nullptr;
}
