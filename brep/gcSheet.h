// Sheet bodies: a sheet is a body wrapper (its pointer is the kernel tag) of body type 5602.
#pragma once
#include "brep/gcBody.h"

class gcFace_w;
class gcSurface_w;
class gcSpcurve_w;
class gcEntityList_c;
class mgPoint_c;
class mgUnitVector_c;

class ZEPGCU_API gcSheet_w : public gcBody_w {
public:
    // A new sheet of copies of the count faces (sharing their edges, carrying their
    // attributes); with dropFaceIds set the copies lose their face identities. Null when the
    // kernel cannot make it. The caller owns the sheet.
    static gcSheet_w* makeFromFaces(gcFace_w** faces, int count, int dropFaceIds);

    // ---- sheets: making, checking, knitting (brep/gcSheet.cpp, gcSheetTrim.cpp, gcSheetKnit.cpp)
    // A sheet of the surface trimmed by loops of SP-curves (a gcEntityList_c of kernel lists of
    // SP-curves or trimmed SP-curves, each loop in order); flag goes to the kernel unchanged;
    // tolerance <= 0 means 3e-8; retry searches the tolerance over up to 20 attempts on loops
    // rebuilt on copies of the surface; skipPrecision skips the edge-precision pass; faces on
    // ruled extrusions and revolutions become B-surface faces. 10493 on failure, the kernel's
    // state and fault in the IGES error record (-60: the loops could not be rebuilt, -70: every
    // attempt used); a sheet made in a state other than success is still returned.
    static utStatus_c make(gcSurface_w* surface, gcEntityList_c& loops, gcSheet_w** sheet,
                           int flag, double tolerance, int retry, int skipPrecision);
    // A sheet of the surface bounded in u and/or v by box {u low, u high, v low, v high}; with
    // neither flag, the whole surface. 10493 on failure (the kernel code in the IGES record).
    static utStatus_c make(gcSurface_w* surface, int boundedU, int boundedV, double* box,
                           gcSheet_w** sheet);
    // Loop collection for make: a new empty list, loops appended one by one, and the finish
    // that makes the sheet and always destroys the loop lists and the collection.
    static gcEntityList_c* initMake();
    static void addMakeData(gcEntityList_c* loops, int n, gcSpcurve_w** curves);
    static utStatus_c finishMake(gcEntityList_c* loops, gcSurface_w* surface, gcSheet_w** sheet);
    // As makeFromFaces, then every attribute of every definition removed; null on failure.
    static gcSheet_w* makeFromBodyFace(gcFace_w** faces, int count);
    // A width x height rectangle centred at centre, normal axis, width along refDir; null on
    // failure.
    static gcSheet_w* makeRectangle(double width, double height, const mgPoint_c& centre,
                                    const mgUnitVector_c& axis, const mgUnitVector_c& refDir);
    // A disc of the radius about centre, normal as given; null on failure.
    static gcSheet_w* makeCircle(double radius, const mgPoint_c& centre, const mgUnitVector_c& normal);
    // A copy without face identities, turned over; null when the reversal fails.
    gcSheet_w* makeReversedCopy();
    // Faults of the body check that are not tolerable (13806 tolerable with allow13806);
    // tolerableSeen is set to 1 when a tolerable one was seen. Splits on 13827 unless 13808.
    int igesCheck(int allow13806, int& tolerableSeen);
    // Re-edges the sheet to the parameter box of its first face; 1 on success, 0 otherwise.
    int reEdgeToFaceUVBox();
    // Surface point at uv (with / without derivatives asked) into point; 0 ok, 1 on failure.
    static int paramPoint(gcSurface_w* surface, double uv[2], double point[3]);
    static int paramPointOnly(gcSurface_w* surface, double uv[2], double point[3]);
    // Copies the listed bodies into the array in order; the first kernel fault code, else 0.
    static int CopySheetListToArray(gcEntityList_c& sheets, gcBody_w** copies);
    // Destroys the first n bodies of the array; 0.
    static int DeleteSheetArray(gcBody_w** sheets, int n);
    // Appends a copy of every listed body to copies; with checkFlag, 1 when a copy fails the
    // body check, else 0.
    static int CopySheetList(gcEntityList_c& sheets, gcEntityList_c& copies, int checkFlag);

    // Knitting. makeSolid knits iteration by iteration (iteration 1 resets the progress
    // guard); on failure the given sheets are destroyed. Statuses 10494, 10495, 10496, 10294,
    // and those of finishSolid.
    static utStatus_c makeSolid(int notRead, int firstOnly, gcEntityList_c& sheets, gcBody_w** body,
                                int& unknittedCount, gcEntityList_c* unknittedEdges, int iteration);
    // Simplifies, merges and checks a knitted result (restore: edge tolerances reset first);
    // 10493 when the solid check finds faults that are not accepted.
    static utStatus_c finishSolid(gcBody_w** body, int restore);
    // Knits the sheets into the first one; the others are destroyed. Null with 10494 / 10495
    // (every sheet destroyed) on failure.
    static gcSheet_w* knit(gcEntityList_c& sheets, utStatus_c* status);
    // Knits into the first sheet that takes part in a pair (its position into index), the
    // isolated sheets into isolated; null with code 1048, or 10494 / 10495 and the status.
    static gcBody_w* knit0(gcEntityList_c& sheets, gcEntityList_c& isolated, int& index,
                           utStatus_c* status, int& code);
    // Groups the sheets into connected sets (each a new gcEntityList_c the caller owns);
    // the number of groups.
    static int findDisjointSheets(gcEntityList_c& sheets, gcEntityList_c& groups);
    // Raises the edge and first-face tolerances of the sheets from their shortest edge; 1, or
    // 0 on a kernel failure.
    static int SetTol(gcEntityList_c& sheets, double edgeTol, double faceTol);
    // Raises the tolerance of the edges to min(tol, 0.2 length), at least 2e-8; 1.
    static int setUnknitEdgeTol(gcEntityList_c* edges, double tol);
    // Resets every edge tolerance; 1 when a reset failed or the body check finds 13823 or
    // 13808, else 0.
    int restoreTolerances();
    static int alwaysOk(void*, void*, void*) { return 1; }

    // Sewing (brep/gcSheetSew.cpp). Sews fresh copies of the sheets in up to maxPasses passes
    // (0: 2), the gap width multiplied by growth after each pass that made no solid (or, without
    // wantSolid, nothing). result receives the sewn bodies, then the unsewn ones, at most
    // sewnCount (in: the capacity) entries; sewnCount and unsewnCount receive how many are
    // stored. Solids (sheets without wantSolid) are finished as knitting finishes them. 10495
    // when sewing fails; the finishing's 10493 for a solid with faults. The sheets stay as given.
    static utStatus_c makeSolidBySewing(gcEntityList_c& sheets, int wantSolid, gcBody_w** result, int& unsewnCount,
                                        int& sewnCount, double gapWidth, double growth, int maxPasses);
    // As makeSolidBySewing from the user's initial gap bound width (2.5e-5 outside [1e-8, 0.1]),
    // at most 3 passes growing by 5, each pass re-sewing the previous one's results; firstPass
    // receives copies of the first pass's results (firstSewn, firstUnsewn their numbers).
    // Finishing restores edge tolerances; a solid's finishing report is not passed on.
    static utStatus_c iterateSolidBySewing(gcEntityList_c& sheets, int wantSolid, int capacity, gcBody_w** result,
                                           int& sewnCount, int& unsewnCount, gcBody_w** firstPass, int& firstSewn,
                                           int& firstUnsewn);
    // 0 when the sheet is a one-face sliver (against the user's initial gap bound width) that
    // must not be sewn, else 1.
    int canSheetBeSewn();
};
