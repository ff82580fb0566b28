// Demo section: the math library as a host uses it. Places a part with a transform, boxes
// it, tessellates an arc for display, keeps points in a dynamic array, stores it in an
// archive and reads it back, and asks a selection set what a pick may report.
#include "demo/demoSection.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgTessArc.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"
#include "mathgeom/suDynArray.h"
#include "mathgeom/uoSelectType.h"
#include "mfc/CArchive.h"
#include "mfc/CFile.h"

#include <cstdio>

namespace {

void printPoint(const char* label, const mgPoint_c& p) {
    // Adding 0.0 prints a negative zero as 0.
    std::printf("  %-22s (%.6f, %.6f, %.6f)\n", label, p.x + 0.0, p.y + 0.0, p.z + 0.0);
}

} // namespace

ZEP_DEMO_SECTION(10, "Math library") {
    // A placement: turn a quarter about z, scale by 2, then move by (10, 0, 5).
    const mgXform_c place = mg_RotateXform(1.5707963267948966, mgUnitVector_c::zAxis()) * mg_ScaleXform(2.0) *
                            mg_TranslateXform(mgVector_c(10.0, 0.0, 5.0));
    std::printf("transform: scale %.3f, identity %d\n", place.scaling(), place.isIdentity());
    const mgPoint_c corner(1.0, 0.0, 0.0);
    printPoint("(1,0,0) placed", corner * place);
    printPoint("and back again", (corner * place) * place.inverse());

    // The box of a 4 x 2 x 1 block before and after placing it.
    mgBBox_c box(mgPoint_c(0, 0, 0), mgPoint_c(4, 2, 1));
    std::printf("box: set %d, diagonal %.6f, sphere radius %.6f\n", box.isSet(), box.diagonalLength(),
                box.sphRadius());
    box *= place;
    printPoint("placed box low", box.low());
    printPoint("placed box high", box.high());
    std::printf("  contains (10,2,6): %d\n", box.containsPoint(mgPoint_c(10, 2, 6)));

    // A quarter arc of radius 5 about z, drawn within 0.01.
    arcEdgeData arc{};
    arc.axis[2] = 1.0;
    arc.radius = 5.0;
    const mgPoint_c start(5, 0, 0), end(0, 5, 0);
    mgPoint_c* pts = nullptr;
    int segments = 0;
    mg_TessArc(&arc, &start, &end, 0.01, &pts, segments, nullptr);
    std::printf("arc: %d segments, %d points\n", segments, segments + 1);
    if (pts) {
        printPoint("first", pts[0]);
        printPoint("middle", pts[segments / 2]);
        printPoint("last", pts[segments]);
    }

    // The same polyline recognised back as an arc.
    mgPoint_c centre, from, to;
    mgUnitVector_c normal;
    int isArc = pts ? mg_IsPolylineArc(segments + 1, pts, centre, from, to, normal, 0.01) : 0;
    std::printf("polyline is an arc: %d\n", isArc);
    if (isArc) printPoint("recognised centre", centre);
    delete[] pts;

    // Points kept in a dynamic array, stored in an archive and loaded back.
    suDynamicArray<mgPoint_c> kept;
    for (int i = 0; i < 3; ++i) kept.Add(mgPoint_c(i, 2.0 * i, 0.5));
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        su_saveArray(kept.getHandle(), store);
        store.Flush();
    }
    std::printf("dynamic array: %d points stored in %zu bytes\n", kept.getSize(), file.data().size());
    CMemFile readBack(file.data());
    CArchive load(&readBack, CArchive::load);
    mgPoint_c* loaded = static_cast<mgPoint_c*>(su_loadArray(load));
    std::printf("  loaded %d points, last (%.1f, %.1f, %.1f)\n", voDynamicArrayCount(loaded),
                loaded ? loaded[2].x : 0.0, loaded ? loaded[2].y : 0.0, loaded ? loaded[2].z : 0.0);
    voDynamicArrayFree(loaded);

    // What a pick for body entities may report.
    const uoSelectType_e pick = uo_GenSelFACES | uo_GenSelEDGES;
    std::printf("selection: faces|edges holds %d codes; edges %d, vertices %d; body entities contain it %d\n",
                pick.getNumOfTypes(), pick & uo_GenSelEDGES, pick & uo_GenSelVERTICES, uo_GenSelBODYENTS == pick);
}
