// The record of one bend of a sheet-metal part: its fixed side (which stays in place when the
// part is unbent or folded) and moving side, by bend coedge and by the face across the sheet;
// angle, radius and thickness; the bend line and the directions derived from it; the bends
// merged into it; transforms waiting to be applied; the face marks and coedge trackers with
// which it finds its entities again after the kernel has rebuilt the body; its two ends; and
// the region links, fold-up data and connecting sheets that flattening and folding hang on it.
//
// Per-side arrays are indexed by side_e (0 fixed, 1 moving), except the face marks, whose
// index 0 is the moving side. Operations that change shared data pass it on to the adjacent
// bends; the setters of single values and of the coedges act on this bend only.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/suDynArray.h"
#include "sheetmetal/gcBendEnd.h"
#include "zepmfcu/suContainers.h"

class gcBody_w;
class gcCoEdge_w;
class gcEntityList_c;
class gcFace_w;
class gcPointerAttrib_w;
class coedgeTracker_c;
class gcFoldUpData_c;
class smgRegion_c;
class smgRegionLink_c;
class smgCSHelper_c;
enum csStatus_e : int;
class moOneBend_c;  // the host's unbend record: stored and passed on, never read

class ZEPGCU_API gcBendData_c {
public:
    enum side_e { fixedSide = 0, movingSide = 1 };
    enum type_e { sharpBend = 0, preMadeBend = 1 };

    explicit gcBendData_c(type_e type);
    // Removes the face marks from the kernel and frees what the record owns; the adjacent
    // bends and the connecting sheets stay alive.
    ~gcBendData_c();
    gcBendData_c(const gcBendData_c&) = delete;
    gcBendData_c& operator=(const gcBendData_c&) = delete;

    // Sets both sides and the thickness, then computes the bend angle and the side data.
    void init(gcCoEdge_w* movingCoedge, gcCoEdge_w* fixedCoedge, gcFace_w* movingOtherFace,
              gcFace_w* fixedOtherFace, double thickness);
    // The same for a bend whose inner cylindrical face exists already; the face is stored
    // first so that both ends are classified as ends of a pre-made bend.
    void initPreMade(gcFace_w* bendFace, gcCoEdge_w* movingCoedge, gcCoEdge_w* fixedCoedge,
                     gcFace_w* movingOtherFace, gcFace_w* fixedOtherFace, double thickness);

    // ---- Sides. A side other than movingSide is read as fixedSide. ----
    gcCoEdge_w* getBendCoedge(side_e side) const { return coedge[sideIndex(side)]; }
    gcCoEdge_w* getFixedCoedge() const { return coedge[fixedSide]; }
    gcCoEdge_w* getMovingCoedge() const { return coedge[movingSide]; }
    // Replaces both coedges and recomputes the side data; the bend angle stays.
    void setCoedges(gcCoEdge_w* moving, gcCoEdge_w* fixed);
    // The face of the loop of the side's coedge; null when the coedge is missing or dead.
    gcFace_w* getBendRegionFace(side_e side) const;
    gcFace_w* getFaceToFix() const { return getBendRegionFace(fixedSide); }
    gcFace_w* getFaceToMove() const { return getBendRegionFace(movingSide); }
    gcFace_w* getBendRegionOtherFace(side_e side) const { return otherFace[sideIndex(side)]; }
    gcFace_w* getOtherFaceToFix() const { return otherFace[fixedSide]; }
    gcFace_w* getOtherFaceToMove() const { return otherFace[movingSide]; }
    // Add the side's region face (other face), null included, of this bend and of every
    // adjacent bend, each once.
    void getAllBendRegionFaces(side_e side, suPtrArray& faces) const;
    void getAllFacesToFix(suPtrArray& faces) const { getAllBendRegionFaces(fixedSide, faces); }
    void getAllFacesToMove(suPtrArray& faces) const { getAllBendRegionFaces(movingSide, faces); }
    void getAllBendRegionOtherFaces(side_e side, suPtrArray& faces) const;
    void getAllOtherFacesToFix(suPtrArray& faces) const { getAllBendRegionOtherFaces(fixedSide, faces); }
    void getAllOtherFacesToMove(suPtrArray& faces) const { getAllBendRegionOtherFaces(movingSide, faces); }
    // 1 when the face is that side's region face (other face) of this bend or an adjacent one.
    int isFixedFace(const gcFace_w* face) const;
    int isMovingFace(const gcFace_w* face) const;
    int isOtherFixedFace(const gcFace_w* face) const;
    int isOtherMovingFace(const gcFace_w* face) const;

    // ---- Values ----
    gcFace_w* getPreMadeBendFace() const { return preMadeBendFace; }
    void setPreMadeBendFace(gcFace_w* face) { preMadeBendFace = face; }
    // Reads the host's flag; changes nothing.
    int addBendFailed() const { return bendFailed; }
    void setBendFailed(int failed) { bendFailed = failed; }
    double getBendAngle() const { return bendAngle; }
    void setBendAngle(double angle) { bendAngle = angle; }
    double getBendRadius() const { return bendRadius; }
    void setBendRadius(double radius) { bendRadius = radius; }
    double getThickness() const { return thickness; }
    mgPoint_c getBendLineStart() const { return bendLineStart; }
    mgPoint_c getBendLineEnd() const { return bendLineEnd; }
    void setBendLineStart(const mgPoint_c& p) { bendLineStart = p; }
    void setBendLineEnd(const mgPoint_c& p) { bendLineEnd = p; }
    mgUnitVector_c getFixedToMovingDir() const { return fixedToMovingDir; }
    void setFixedToMovingDir(const mgUnitVector_c& dir);
    const mgUnitVector_c& getPreBendNormal() const { return preBendNormal; }
    void setPreBendNormal(const mgUnitVector_c& normal);
    void setUnBendData(moOneBend_c* data);
    type_e getType() const { return type; }
    // 0, or the finder's end-check state (20030, 20031) when the bend's ends are not clean.
    int getEndCheckStatus() const { return endCheckStatus; }
    void setEndCheckStatus(int status) { endCheckStatus = status; }
    const suPtrArray& getAdjacentBends() const { return adjacentBends; }
    smgRegionLink_c* getFixedRegionLink() const { return fixedRegionLink; }
    smgRegionLink_c* getMovingRegionLink() const { return movingRegionLink; }
    const gcFoldUpData_c* getFoldUpData() const { return foldUpData; }
    const suPtrArray& getConnectingSheets() const { return connectingSheets; }
    // Destroys every connecting sheet, keeping the references of their face identities.
    void destroyConnectingSheets();
    void dump() const {}

    // ---- Adjacent bends and sides ----
    // Takes the other bend and its own adjacent bends into this group (each once) and
    // empties the other's list, so groups stay one level deep. A bend never joins its own
    // group, and null is ignored.
    void addAdjacentBend(gcBendData_c* other);
    // A new[] array (the caller's) of the adjacent bends, nearest first by the start of their
    // fixed coedges from the start of this bend's; returns their number. 0 with out untouched
    // when there are none; 0 with out null when this bend's fixed coedge gives no start.
    int sortAdjBends(gcBendData_c*** out) const;
    // Sorts the faces in place, nearest first by a point on each from the start of the
    // extended bend line; nulls go last.
    void sortFacesFromBendLine(int count, gcFace_w** faces) const;
    // Appends, for the side of c (moving when c is this bend's moving coedge, else fixed),
    // that side's coedge of every adjacent bend.
    void getAdjacentCoedges(const gcCoEdge_w* c, suPtrArray* out) const;
    // Exchanges the coedges and the other faces of the two sides and recomputes the bend
    // angle and the side data, here and on every adjacent bend. Marks, trackers, links and
    // the ends' links and relief flags stay where they are.
    void swapFixedAndMoving();
    // Swaps the sides of every adjacent bend whose fixed coedge runs against this bend's;
    // stops at the first adjacent bend whose fixed coedge gives no direction.
    void alignSidesOnAdjacentBends();

    // ---- Pending transforms ----
    // Records the transform for this bend and every adjacent bend when the body has a face
    // carrying the bend line, else records the identity.
    void update(gcBody_w* body, mgXform_c& xform);
    // Applies the recorded transforms, in order, to the bend line and the two directions and
    // forgets them; then the same on every adjacent bend.
    void moveToCurPlace();
    void updateAndMove(gcBody_w* body, mgXform_c& xform) { update(body, xform); moveToCurPlace(); }

    // ---- Face marks ----
    // Marks, for the moving side (moving non-zero) or the fixed side, the region face
    // ("TRACK_FACE2") and the faces across the edges before and after the bend coedge
    // ("TRACK_FACE"), each pointing at itself; then on every adjacent bend. Nothing happens
    // when that side has no coedge.
    void setFaceMarks(int moving);
    // Forgets the six marks without removing them.
    void initFaceMarks();
    // Removes the six marks from the kernel (those still alive) and forgets them.
    void deleteFaceMarks();
    // Marks the face with a "TRACK_FACE2" pointing at this bend: the bend's top face.
    void setTopFaceMark(gcFace_w* face);
    // The body's face marked as this bend's top face; of several in a group of adjacent bends,
    // the first that shares an edge with the face that carries the moving side's region mark.
    // All marked faces go to the list (when given) unless that shared-edge choice was tried
    // and failed.
    gcFace_w* getTopFace(const gcBody_w* body, gcEntityList_c* list) const;
    // Removes this bend's top-face marks from the faces getTopFace lists.
    void wipeTopFaces(const gcBody_w* body);
    // The body's first face carrying the start (end) face mark of the moving side (moving
    // non-zero) or the fixed side; null when none.
    gcFace_w* getStartFace(const gcBody_w* body, int moving) const;
    gcFace_w* getEndFace(const gcBody_w* body, int moving) const;

    // ---- Validity and sameness ----
    // 1 when both coedges, both region faces and both ends are live.
    int isValid() const;
    // 1 when other is this same bend split apart by the part's topology: its region faces lie
    // in the planes of this bend's, and each pair of faces is linked through the bends of the
    // array (other than these two and other than bends on this bend's fixed edge).
    int isSame(const gcBendData_c& other, const suPtrArray& bends) const;

    // ---- Coedge tracking ----
    // Marks the moving and then the fixed coedge's edge and region face with new trackers;
    // then on every adjacent bend.
    void startTracking();
    // The side's tracker when it is complete (a side other than movingSide: the fixed one).
    coedgeTracker_c* getCoedgeTracker(side_e side) const;
    // Re-finds both coedges in the rebuilt body and recomputes the side data, here and then
    // on each adjacent bend in turn. 0 with this bend unchanged when either tracker fails,
    // and 0 at the first adjacent bend that fails (those before it keep their new coedges).
    int updateCoedges(const gcBody_w* body);

    // ---- Geometry ----
    // Recomputes both bend directions, both ends and both in-face side directions.
    void updateSideData();
    // Finds the bend line on the rebuilt body's top face and straightens the pre-bend normal
    // and the fixed-to-moving direction against it, here and on every adjacent bend; 0 when
    // the top face cannot be found (the lines found before the failure stay).
    int makeBendLine(gcBody_w* body);
    // The bend line between the mid points of the top face's edges with the two region
    // faces, here and on every adjacent bend; marks the top face. 0 when a marked face or a
    // connecting face cannot be found.
    int findBendLineOnTopFace(gcBody_w* body);
    // The bend line stretched over the lines of the adjacent bends (either output may be null).
    void getExtendedBendLine(mgPoint_c* start, mgPoint_c* end) const;
    mgPoint_c getExtendedBendLineStart() const;
    mgPoint_c getExtendedBendLineEnd() const;
    // 1 when the bend line's start lies on the body (within 1e-8).
    int isOk(gcBody_w* body) const;
    // radius / |tan((pi - angle) / 2)|: how far the bend zone reaches from the sharp corner.
    double getSetback() const;
    // thickness / sin(pi - angle); undefined for a flat bend (angle pi).
    double getThicknessRun() const;
    // The sides by which this bend and the other share a region face: (1, 1) moving faces,
    // (0, 0) fixed faces, (0, 1) this fixed is the other's moving, (1, 0) the reverse;
    // 1 when found. Both outputs 2 and result 0 when no face is shared; nothing written and
    // 0 when either bend is not valid.
    int findCommonSide(const gcBendData_c& other, int* thisSide, int* otherSide) const;
    // The two lines that bound the bend zone of the width, half the width either side of the
    // bend line (or the extended line), the moving side along the fixed-to-moving direction;
    // with reverse set the line runs the other way and the sides change places. Always 1.
    int computeBendRegionLines(mgPoint_c& movingStart, mgPoint_c& movingEnd, mgPoint_c& fixedStart,
                               mgPoint_c& fixedEnd, mgPoint_c& lineStart, mgPoint_c& lineEnd,
                               double width, int reverse, int extended) const;

    // ---- Bend ends that meet, and reliefs ----
    // Links an end of this bend and an end of the other when the two bends share a face and
    // run into each other at a corner of it, so that one relief serves both. reliefFactor x
    // thickness is the reach of a relief beyond the setback lines. An end keeps a link it
    // holds already. Always 1.
    int intersectEnds(gcBendData_c* other, double reliefFactor);
    // 0 when neither end is linked; 2 when both are linked to ends of one and the same bend;
    // else 1.
    int howManyIntersectingEnds() const;
    // The side's bend coedge moved into its face by the setback; an extension above 0.0
    // lengthens it by that much at both ends.
    void getSetbackLine(int side, double extension, mgPoint_c* start, mgPoint_c* end) const;
    // Intersects the (infinite) setback lines of this bend's side and the other's; the code of
    // mg_LineIntLine. Only with one point (2): the point and the parameters along the two
    // segments, 0 at the start and 1 at the end (each output may be null).
    int intersectSetbackLines(const gcBendData_c* other, int side, int otherSide, mgPoint_c* point, double* t,
                              double* otherT, double extension) const;
    // 1 when the end sides of the two bends cross: at each bend's end (selector 0: end 0, else
    // end 1), the segment from the bend edge across the setback zone and extension beyond it.
    int endSidesCross(const gcBendData_c* other, int side, int selector, int otherSide, int otherSelector,
                      double extension) const;
    // 0 for a pre-made bend; else whether end which needs a relief, or for which other than 0
    // and 1, whether either end does.
    int needsRelief(int which);
    // Cuts the relief of end which (0 or 1; any other value gives 0) as gcBendEnd_c::addAutoRelief.
    int addAutoRelief(int which, double reliefFactor, gcBody_w** newBody);

    // ---- Regions ----
    // The bend takes ownership of the link (a previous one is deleted).
    void setFixedRegionLink(smgRegionLink_c* link);
    void setMovingRegionLink(smgRegionLink_c* link);
    // The region of that link; null when the link is missing.
    smgRegion_c* getFixedRegion() const;
    smgRegion_c* getMovingRegion() const;
    // 1 when the region is the fixed or moving region of this bend or of an adjacent bend.
    int isRegionUsed(const smgRegion_c* region) const;
    // 1 when the region is the moving region of this bend or of an adjacent bend.
    int isMovingRegion(const smgRegion_c* region) const;
    // The region across this bend from the given one, else the first answer of the adjacent
    // bends, else null.
    smgRegion_c* getOtherRegion(const smgRegion_c* region) const;
    // Adds the fixed region of this bend and of each adjacent bend, each once (a missing one
    // as null); how many were added.
    int getFixedRegions(suPtrArray& regions) const;

    // ---- Connecting sheets ----
    // Builds the connecting sheet of this bend and then of each adjacent bend into this
    // bend's list: the code of the last bend handled, or csFailed at the first failure (the
    // sheets made before it stay listed).
    csStatus_e makeConnectingSheets(const smgCSHelper_c& cs);
    // One bend's sheet, appended to sheets when made: a pre-made bend's face unrolled, or for a
    // sharp bend the region sheets trimmed (where no relief is needed) and the outline or the
    // four-sided sheet between their bend edges.
    csStatus_e makeConnectingSheet(const smgCSHelper_c& cs, suPtrArray* sheets);
    // The outline between the region sheets' bend edges following their straight side edges
    // (the four-sided sheet when a side edge is curved); 0 made, 1 nothing to make, 2 failed.
    int makeOutlineSheet(const smgCSHelper_c& cs, gcBody_w** sheet);
    // The coedge of the sheet's first edge (body order) tracked by this bend; null when none.
    gcCoEdge_w* findBendCoedge(gcBody_w* sheet) const;
    // The bend face of a pre-made bend laid flat at the neutral fibre (the four-sided sheet when
    // its outline needs no unrolling): csSheetMade with *sheet set, or csFailed.
    csStatus_e makePreMadeConnectingSheet(const smgCSHelper_c& cs, gcBody_w** sheet);
    // Cuts both region sheets back by half the zone width x factor on their own side of the bend
    // line: 0 cut, 1 nothing to cut, 2 failed (the region sheets then stay as they were).
    int trimRegionSheets(const smgCSHelper_c& cs, double factor);

    // ---- Flat layout and fold-up data ----
    // Rebuilds the bend line from the two coedges (the moving one brought over by its link's
    // transform) and straightens the pre-bend normal and the fixed-to-moving direction against
    // it, here and on every adjacent bend. Always 1.
    int makeBendLine2D();
    // Moves the line and both directions into the flat position (the moving link undone, then
    // the moving region's flat transform) and drops the pending moves, here and on every
    // adjacent bend. A bend without a moving link or region is left as it is.
    void moveToFlat2D();
    // makeBendLine2D, moveToFlat2D, then new fold-up records here and on the adjacent bends.
    void setFoldUpData();
    // Replaces the fold-up record of this bend and of each adjacent bend by one of its
    // current line and directions.
    void rebuildFoldUpData();
    // Sets line and directions back from the fold-up records, here and on the adjacent bends.
    void updateFromFupData();
    // Marks both other faces with a "TRACK_FACE2" pointing at themselves and remembers them,
    // here and on the adjacent bends. Always 1.
    int startTrackingOFFaces();
    // Finds the two other faces again among the faces carrying those marks: the candidate
    // across the thickness that overlaps the region face most. 1 when both are found here and
    // on every adjacent bend; the other faces are overwritten all the same. 0 when a region
    // face is missing.
    int updateOFFaces(double thickness);
    // Finds them again through the bend finder's candidate record; 1 at once for a pre-made
    // bend.
    int updateOFFacesOLD();

private:
    friend struct gcBendRecordAccess;  // tests read the fields
    friend class gcBendEnd_c;          // the ends build their reliefs from the bend's geometry

    static int sideIndex(side_e side) { return side == movingSide ? 1 : 0; }
    void computeBendAngle();
    gcBendData_c* adjacentAt(INT_PTR i) const { return static_cast<gcBendData_c*>(adjacentBends.GetAt(i)); }
    // The face across this bend from a: the region face or other face of the other side.
    gcFace_w* faceAcross(const gcFace_w* a) const;
    // The bend line as the mid line of the two coedges and the fixed region face's normal,
    // here and on every adjacent bend.
    void makeFlatBendLine();

    double bendAngle = 1.5707963267949;
    double bendRadius = 0.0;
    double thickness = -1.0;
    mgPoint_c bendLineStart;
    mgPoint_c bendLineEnd;
    mgUnitVector_c fixedToMovingDir;
    mgUnitVector_c preBendNormal;
    mgUnitVector_c bendDir[2];
    mgUnitVector_c sideDir[2];
    gcFoldUpData_c* foldUpData = nullptr;
    gcCoEdge_w* coedge[2] = {nullptr, nullptr};
    gcFace_w* otherFace[2] = {nullptr, nullptr};
    gcFace_w* preMadeBendFace = nullptr;
    moOneBend_c* unBendData = nullptr;
    int bendFailed = 0;
    suDynamicArray<mgXform_c> pendingMoves;
    gcPointerAttrib_w* topFaceMark[2] = {nullptr, nullptr};
    gcPointerAttrib_w* startFaceMark[2] = {nullptr, nullptr};
    gcPointerAttrib_w* endFaceMark[2] = {nullptr, nullptr};
    coedgeTracker_c* movingTracker = nullptr;
    coedgeTracker_c* fixedTracker = nullptr;
    gcFace_w* trackedOtherFace[2] = {nullptr, nullptr};
    gcBendEnd_c end[2];
    suPtrArray adjacentBends;
    type_e type;
    int endCheckStatus = 0;
    smgRegionLink_c* fixedRegionLink = nullptr;
    smgRegionLink_c* movingRegionLink = nullptr;
    suPtrArray connectingSheets;
    int connectingSheetsDone = 0;
};
