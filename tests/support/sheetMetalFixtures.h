// Test support for the sheet-metal code: small exact parts, 2 thick, written as coordinates,
// the topology picks the tests fill bend records from, and read access to a record's fields.
// Every maker returns the new body's tag, 0 on failure; the body belongs to the test.
#pragma once
#include "tests/support/bodyFixtures.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendEnd.h"
#include "sheetmetal/gcCoedgeTracker.h"
#include <memory>
#include "sheetmetal/smgRegion.h"

class gcCoEdge_w;
class gcEdge_w;
#include <utility>
#include <vector>

namespace zep {
namespace fixtures {

// ---- Bend records ----------------------------------------------------------------------------

inline gcFace_w* face(int tag) { return as<gcFace_w>(tag); }

// A sharp L-bracket: the block [0, 20] x [0, 10] x [0, 20] less [2, 21] x [-1, 11] x [2, 21].
// The horizontal flange is z in [0, 2], the vertical flange x in [0, 2]; the sharp concave bend
// edge runs along y at x = 2, z = 2 between the flange tops z = 2 and x = 2. Volume 760.
int sharpLBracket();

// The sharp L-bracket with the bend formed: the concave edge rounded with radius 1 and the
// outer edge (x = 0, z = 0) with radius 3, both about the axis x = 3, z = 3 along y. The
// flange tops are z = 2 over x in [3, 20] and x = 2 over z in [3, 20]; the bend is a quarter
// annulus of radii 1 and 3. Volume 10 (68 + 2 pi) = 680 + 20 pi.
int formedLBracket();

// A plate with a tab: the plate [0, 20] x [0, 20] x [0, 2] and the tab x in [0, 2] over
// y in [0, 10], z in [2, 20]. The bend edge runs along y at x = 2, z = 2 for y in [0, 10]; at
// y = 0 it runs out to the free side, at y = 10 it meets the tab's end face. Volume 1160.
int plateWithTab();

// The plate with a tab and a relief slot [0, 4] x [9, 11] through the plate under the tab's
// end: the bend edge runs for y in [0, 9]; at y = 9 the plate top ends at the slot's wall
// y = 9 while the tab goes on over the slot, its underside z = 2 meeting that wall in a concave
// edge. Volume 1160 - 4 x 2 x 2 = 1144.
int plateWithTabAndReliefSlot();

// A tray with two flanges: the block [0, 20]^3 less [2, 21]^3: the base z in [0, 2], one
// flange x in [0, 2], the other y in [0, 2]. Bend edges along y at x = 2, z = 2 and along x at
// y = 2, z = 2, both for [2, 20], meeting in the corner (2, 2, 2). Volume 8000 - 18^3 = 2168.
int trayWithTwoFlanges();

// The tray with its wall x in [0, 2] formed: the concave edge along y at x = 2, z = 2 rounded
// with radius 1 and the outer edge (x = 0, z = 0) with radius 3, both about the axis x = 3,
// z = 3 along y. The inner cylinder runs for y in [2, 20] and ends at the other wall's inner
// face y = 2, which it meets square; the outer one runs the whole length. The wall y in [0, 2]
// keeps its sharp bend along x at y = 2, z = 2, now for x in [3, 20].
int trayWithFormedFlange();

// A tray whose two flanges leave an open corner, as real parts do before a corner relief: the
// base [0, 20] x [0, 20] x [0, 2], the flange x in [0, 2] over y in [2 + gap, 20] and the flange
// y in [0, 2] over x in [2 + gap, 20], both up to z = 20. Each flange's free end stands gap
// clear of the other flange's inner face. Bend edges along y at x = 2, z = 2 for
// y in [2 + gap, 20] and along x at y = 2, z = 2 for x in [2 + gap, 20]; at the corner each runs
// out into its flange's end face. Volume 800 + 2 x 36 (18 - gap).
int trayWithOpenCorner(double gap = 3.0);

// The plate with a tab and a ledge [-5, 0] x [10, 20] x [0, 2] beside the plate: the tab's end
// face y = 10 meets the plate top in a concave edge from (0, 10, 2) to (2, 10, 2), and the top's
// outline runs straight on from the ledge's side y = 10 into it. Volume 1160 + 100 = 1260.
int plateWithTabAndLedge();

// The sharp L-bracket with a notch [1, 3] x [4, 6] x [1, 3] cut out of its bend: the bend edge
// is split into y in [0, 4] and y in [6, 10] while both flange tops stay one face each.
int notchedLBracket();

// The tray with its walls cut back at their corner (trayWithOpenCorner with a gap of 1):
// [-1, 3]^2 removed above the base, the base top one face. The bend edges run for y in [3, 20] at x = 2 and for x in [3, 20] at y = 2; near
// the corner each ends at its wall's cut end face (y = 3, x = 3). Volume 2168 - 8 x 18 = 2024.
int trayWithNotchedCorner();

// The sharp L-bracket's picks: the flange tops z = 2 (top) and x = 2 (inner), the faces
// across them z = 0 (bottom) and x = 0 (outer), the sides y = 0 (front) and y = 10 (back), and
// the bend edge's coedges in the top (fixed) and the inner face (moving). With the face on
// the left of its coedges, the fixed coedge runs from (2, 10, 2) to (2, 0, 2).
struct SharpLBend {
    int body = 0, top = 0, inner = 0, bottom = 0, outer = 0, front = 0, back = 0;
    gcCoEdge_w* fixedCoedge = nullptr;
    gcCoEdge_w* movingCoedge = nullptr;
    bool complete() const;
};
SharpLBend sharpLBend(int body);
// Fills the record as the bend finder does: moving inner, fixed top, the other faces outer
// and bottom, thickness 2; radius 1.
void fillSharpLBend(gcBendData_c& bend, const SharpLBend& picks);

// The formed L-bracket's picks: the inner cylinder of radius 1, the flange tops z = 2 (fixed
// flange, x from 3) and x = 2 (moving flange, z from 3), the faces across them z = 0 and x = 0,
// and each flange's coedge along its edge with the cylinder.
struct FormedLBend {
    int body = 0, cylinder = 0, fixedFlange = 0, movingFlange = 0, fixedOther = 0, movingOther = 0;
    gcCoEdge_w* fixedCoedge = nullptr;
    gcCoEdge_w* movingCoedge = nullptr;
    bool complete() const;
};
FormedLBend formedLBend(int body);
// Fills the record as the pre-made search does: the cylinder, the moving and the fixed
// flange's coedges, the faces across them, thickness 2; radius 1 (the cylinder's).
void fillFormedLBend(gcBendData_c& bend, const FormedLBend& picks);

// Fills the two bends of a tray (trayWithTwoFlanges, corner 2; trayWithNotchedCorner, corner
// 3) as the bend finder does: the base top z = 2 fixed, the walls x = 2 (bend along y) and
// y = 2 (bend along x) moving, thickness 2, the radius. Each bend edge runs from the corner
// coordinate to 20.
void fillTrayBends(int tray, double corner, double radius, gcBendData_c& wallX, gcBendData_c& wallY);
// The end of the bend that lies at the point (an end lies at the start of its own coedge);
// null when neither does.
gcBendEnd_c* bendEndAt(gcBendData_c& bend, const mgPoint_c& point);

// Each test with both bends of a tray (made anew by each make) and their ends at the corner:
// (2, 2, 2), or (2, 3, 2) and (3, 2, 2) where the notched tray's bend edges end.
class TrayBendsTest : public KernelSessionTest {
protected:
    void make(int (*tray)(), double corner, double radius);
    // The corner ends again, after a bend's sides changed.
    void findCornerEnds(double corner);
    int body = 0;
    std::unique_ptr<gcBendData_c> x, y;  // the bends along the walls x = 2 and y = 2
    gcBendEnd_c* cornerX = nullptr;
    gcBendEnd_c* cornerY = nullptr;
};

// Each test with the sharp L-bracket and its picks; fill makes a record of its bend.
class SharpLBendTest : public KernelSessionTest, protected SharpLBend {
protected:
    void SetUp() override;
    void fill(gcBendData_c& bend) const { fillSharpLBend(bend, *this); }
};

// Each test with the formed L-bracket, its picks and a record of its bend.
class FormedLBendTest : public KernelSessionTest, protected FormedLBend {
protected:
    void SetUp() override;
    gcBendData_c bend{gcBendData_c::preMadeBend};
};

// The edge of the body whose end points are p and q (in either order, within 1e-9); null
// when none.
gcEdge_w* edgeBetween(int body, const mgPoint_c& p, const mgPoint_c& q);
// The coedge of that edge in the face's loop; null when none.
gcCoEdge_w* coedgeBetween(int body, const mgPoint_c& p, const mgPoint_c& q, int face);
// The body's cylindrical face of the radius (within 1e-9); 0 when none.
int cylinderFaceOfRadius(int body, double radius);

}  // namespace fixtures
}  // namespace zep

// Read access to the private fields of the bend records.
struct gcBendRecordAccess {
    static const mgUnitVector_c& bendDir(const gcBendData_c& b, int i) { return b.bendDir[i]; }
    static const mgUnitVector_c& sideDir(const gcBendData_c& b, int i) { return b.sideDir[i]; }
    static gcBendEnd_c& end(gcBendData_c& b, int i) { return b.end[i]; }
    static gcPointerAttrib_w* topFaceMark(const gcBendData_c& b, int k) { return b.topFaceMark[k]; }
    static gcPointerAttrib_w* startFaceMark(const gcBendData_c& b, int k) { return b.startFaceMark[k]; }
    static gcPointerAttrib_w* endFaceMark(const gcBendData_c& b, int k) { return b.endFaceMark[k]; }
    static int pendingMoveCount(const gcBendData_c& b) { return b.pendingMoves.getSize(); }
    static void addConnectingSheet(gcBendData_c& b, gcBody_w* sheet) { b.connectingSheets.Add(sheet); }
    static moOneBend_c* unBendData(const gcBendData_c& b) { return b.unBendData; }

    static gcBendData_c* owner(const gcBendEnd_c& e) { return e.owner; }
    static int endKind(const gcBendEnd_c& e) { return e.endKind; }
    static int endIndex(const gcBendEnd_c& e) { return e.endIndex; }
    static gcCoEdge_w* previous(const gcBendEnd_c& e) { return e.previous; }
    static gcCoEdge_w* next(const gcBendEnd_c& e) { return e.next; }
    static gcCoEdge_w* coedge(const gcBendEnd_c& e) { return e.coedge; }
    static gcCoEdge_w* otherCoedge(const gcBendEnd_c& e) { return e.otherCoedge; }
    static int previousConvex(const gcBendEnd_c& e) { return e.previousConvex; }
    static int nextConvex(const gcBendEnd_c& e) { return e.nextConvex; }
    static void link(gcBendEnd_c& e, gcBendEnd_c* other, int relieved) {
        e.intersectingEnd = other;
        e.relieved = relieved;
    }
    static gcEdge_w* trackedEdge(const coedgeTracker_c& t) { return t.edge; }
    static gcFace_w* trackedFace(const coedgeTracker_c& t) { return t.face; }
    static gcBendEnd_c* intersectingEnd(const gcBendEnd_c& e) { return e.intersectingEnd; }
    static int relieved(const gcBendEnd_c& e) { return e.relieved; }
};

namespace zep {
namespace fixtures {

// ---- Line cuts and caps ----------------------------------------------------------------
// A flat plate 20 x 10, 2 thick: x in [0, 20], y in [0, 10], z in [0, 2]; its top face is z = 2.
int flatPlate();
// The flat plate with a round hole of radius 2 through it about the line x = 10, y = 5.
int plateWithHole();
// Three blocks 10 x 10 x 2 in a row along x (y in [0, 10], z in [0, 2]), meeting face to face:
// out[0] over x in [0, 10], out[1] over [10, 20], out[2] over [20, 30].
void blocksInRow(int out[3]);

// ---- Plane and bend cylinder -------------------------------------------------------------
// A one-face planar sheet: the rectangle [x0, x1] x [y0, y1] in the plane z = 0, normal +z.
int rectangleSheet(double x0, double y0, double x1, double y1);
// A one-face planar sheet bounded by the closed polygon of the points (x, y) in the plane z = 0.
int polygonSheet(const std::vector<std::pair<double, double>>& corners);
// A one-face cylindrical sheet of the radius about the line y = 0, z = radius (direction +x),
// so that it touches the plane z = 0 along the x axis: x in [x0, x1], and the angles a0 .. a1 of
// the fold (0 on the contact line, growing towards +y).
int bendCylinderSheet(double radius, double x0, double x1, double a0, double a1);

} // namespace fixtures
} // namespace zep

// Reach into a region: its feature sheets and extra bodies (and a region whose capture failed,
// which has no feature sheets), the face sheets with their boss loops, and the boss tools made
// from those loops.
struct smgRegionAccess {
    // The feature sheets captured from the top side and, when separate, from the bottom side.
    static gcBody_w* extraBody1(const smgRegion_c& r) { return r.extraBody1; }
    static gcBody_w* extraBody2(const smgRegion_c& r) { return r.extraBody2; }
    static gcEntityList_c* extraBodies(const smgRegion_c& r) { return r.extraBodies; }
    static gcSheet_w* faceSheet(smgRegion_c& r, gcFace_w* face, const suPtrArray& bendEdges, gcEntityList_c& loops) {
        return r.makeFaceSheet(face, bendEdges, loops);
    }
    static int reconcileBossLoops(smgRegion_c& r, gcEntityList_c& top, gcEntityList_c& bottom,
                                  const suPtrArray& bendEdges, double thickness) {
        return r.reconcileBossLoops(top, bottom, bendEdges, thickness);
    }
    static void dropFeatureSheets(smgRegion_c& r) {
        for (gcBody_w** b : {&r.extraBody1, &r.extraBody2}) {
            if (*b != nullptr) (*b)->destroy(1);
            *b = nullptr;
        }
    }
};
