// One flat region of a sheet-metal part, known by its top and bottom faces in the folded
// part: the sheet rebuilt from them for thickening, the transform that lays the region flat,
// and the extra bodies (features standing in its holes) carried along while the part is
// flattened or folded. The host makes and destroys regions; the bends link to them.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/suContainers.h"
#include "zepmfcu/utStatus.h"

class gcBendData_c;
class gcBody_w;
class gcEdge_w;
class gcEntityList_c;
class gcFace_w;
class gcLoop_w;
class gcSheet_w;
class mgUnitVector_c;
class mgVector_c;

class ZEPGCU_API smgRegion_c {
public:
    // The two faces (not owned), no sheet, the identity flat transform, an empty list of
    // extra bodies.
    smgRegion_c(gcFace_w* top, gcFace_w* bottom);
    // Deletes the sheet, the feature sheets not yet used by a sweep and the list of extra
    // bodies; the bodies in the list stay alive.
    ~smgRegion_c();
    smgRegion_c(const smgRegion_c&) = delete;
    smgRegion_c& operator=(const smgRegion_c&) = delete;

    // Deletes the sheet when there is one.
    void destroySheet();

    const gcFace_w* getTopFace() const { return topFace; }
    const gcFace_w* getBottomFace() const { return bottomFace; }
    gcSheet_w* getSheet() const { return sheet; }
    // Takes the sheet as the region's own, deleting the one it had (a trimmed sheet replaces
    // the region's sheet).
    void setSheet(gcSheet_w* newSheet);
    const mgXform_c& getFlatXform() const { return flatXform; }
    void setFlatXform(const mgXform_c& x) { flatXform = x; }
    // 0 when the thickening direction is the top face's flat normal, 1 when the bottom's.
    int reverseThickenDir() const { return reverseThicken; }
    int isLosingBosses() const { return losingBosses; }
    int numExtraBodies() const;
    void dump(int) const {}

    // Moves both feature sheets and every extra body by the transform.
    void placeExtraBodies(const mgXform_c& xform);
    // Unites the extra bodies into the body (tools in list order). 20054 (severity 2) when
    // the result is more than one body (those apart from the body then make up the list),
    // else the boolean's status; ok at once without extras.
    utStatus_c spliceInExtraBodies(gcBody_w* body);

    // Appends the bends of the array that touch this region (directly or through one of
    // their adjacent bends); how many were appended.
    int findNbrBends(suPtrArray* out, const suTypedPtrArray<gcBendData_c>& bends) const;
    // For the same bends, appends the region across each (null when none is known); returns
    // the number of bends.
    int findNbrRegions(suPtrArray* out, const suTypedPtrArray<gcBendData_c>& bends) const;

    // Appends to xform the moving-link transforms met on the walk from this region over the
    // bends towards a region of stopAt. The walk stops at a region already visited, at a bend
    // whose links or fixed region are missing, and where no bend moves this region.
    void computeFlatXform(const suPtrArray& stopAt, const suTypedPtrArray<gcBendData_c>& bends,
                          mgXform_c& xform) const;

    // The planar sheet to be thickened along dir (flat position) by thickness: the common
    // outline of the top and bottom faces, each edge on a bend marked with its bend, the
    // features in the region's holes captured or cut out as extra bodies. A region that has
    // its sheet returns it at once. 20018 or 20054 (severity 2) on failure, the region then
    // keeping no sheet; every build, failed or not, sets reverseThickenDir from dir.
    utStatus_c makeSheetToThicken(const mgUnitVector_c& dir, double thickness, const suPtrArray& bends,
                                  gcSheet_w** out);

    // The region's solid (owned by the caller) from its sheet: swept along v, or, with
    // captured feature sheets, a prism through the sheet less the feature sheets (v unused);
    // the new faces carry the identities of the region's faces. Null on failure.
    gcBody_w* sweepRegion(const mgVector_c& v);

private:
    friend struct smgRegionAccess;  // tests reach the stages

    utStatus_c makeRegionSheet(const suPtrArray& bends, double thickness, gcSheet_w** out);
    gcSheet_w* makeFaceSheet(gcFace_w* face, const suPtrArray& bendEdges, gcEntityList_c& bossLoops) const;
    // 1: the flood from the top face reached the bottom face, so one feature sheet; 2: one
    // sheet from each side; 0: the flood met a bend edge or the kernel failed.
    int captureFeatureSheets(gcFace_w* top, gcFace_w* bottom, const suPtrArray& bendEdges, gcBody_w** first,
                             gcBody_w** second) const;
    int reconcileBossLoops(gcEntityList_c& top, gcEntityList_c& bottom, const suPtrArray& bendEdges,
                           double thickness);
    int makeBossTools(gcFace_w* face, double thickness, gcEntityList_c& loops);

    gcBody_w* sweepWithExtraBodies(gcBody_w* regionSheet, gcBody_w* first, gcBody_w* second);
    int removeHoleLoops(gcBody_w* regionSheet);
    int transferFaceIds(gcBody_w* body, gcEntityList_c& ends, gcEntityList_c& sides);
    int copySideFaceIds(gcFace_w* side);

    gcFace_w* topFace;
    gcFace_w* bottomFace;
    gcSheet_w* sheet = nullptr;
    mgXform_c flatXform;
    int reverseThicken = 0;
    gcEntityList_c* extraBodies;
    gcBody_w* extraBody1 = nullptr;
    gcBody_w* extraBody2 = nullptr;
    int losingBosses = 0;
};

// The edge of the body matched with the edge: the only match, else the first match of kind
// 1, then of kind 2, then of kind 3 (kinds of gcEdge_w::isMatched), its kind into *kind when
// given. Null (kind untouched) when none; null at once for a null body.
ZEPGCU_API gcEdge_w* gc_findMatchedEdge(gcEdge_w* edge, gcBody_w* body, int* kind);

// The intersection of the target with the tool (consumed by the kernel): the first result
// body, every result body appended to results when given; null on a kernel error or when
// nothing is left.
ZEPGCU_API gcBody_w* gc_intersectBodies(gcBody_w* target, gcBody_w* tool, suPtrArray* results);
