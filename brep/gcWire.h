// Wire bodies: a body seen as a chain of edges without faces (a profile, a path, a guide), or
// a sheet that is to become one. Closedness, free ends and end tangents, smoothness at the
// joints, points at fractions of the length, lookups of edges, moves for an extrusion, and the
// wire turned into one B-spline curve. Like every wrapper it has no data: the object pointer is
// the body's kernel tag. The members take the edges in the body's edge order and expect that
// order to follow the chain.
#pragma once
#include "brep/gcBody.h"
#include "mathgeom/suDynArray.h"

class mgPoint_c;
class mgVector_c;
class mgUnitVector_c;
class mgBBox_c;
class gcEdge_w;
class gcCurve_w;
class gcEntityList_c;
class CDWordArray;

class ZEPGCU_API gcWire_w : public gcBody_w {
public:
    // 1 when the chain from the first edge's end comes back to its start through every edge (or
    // the first edge has no end vertex: a ring or a closed edge); 0 for an open or branched wire
    // and for a wire without edges.
    int isClosed() const;
    // The free ends (vertices with one edge): the first into (edge1, end1), the second into
    // (edge2, end2), end 0 the edge's start, 1 its end; the edges are set to null first. Returns
    // the number of distinct end edges (1 when both ends lie on one edge or only one was found),
    // 0 for a closed wire or one with an edge without both vertices.
    int getTwoEnds(gcEdge_w** edge1, int* end1, gcEdge_w** edge2, int* end2);
    // Points and first derivatives (of the edge's curve, not turned to the edge) at the free
    // ends, found by end-point equality (1e-8). 2 when done; 0 for a closed, branched or empty
    // wire, the outputs then unwritten. Each output may be null.
    int getEndData(mgPoint_c* start, mgPoint_c* end, mgVector_c* startDeriv, mgVector_c* endDeriv) const;
    // Without corners (null): 1 when every joint is smooth (|u1 . u2| >= 0.999999), else 0.
    // With corners: every corner point appended (the array made when its handle is null); 1 when
    // it holds at least one point, else 0. A single edge is 1 in both forms.
    int isTangent(suDynamicArray<mgPoint_c>* corners) const;
    // The point at the fraction (0 to 1) of the total length, walking the chain from the first
    // edge; dir1 and dir2 (may be null) as the curve's point at length gives them. 1 when done,
    // 0 (point unwritten) beyond the wire's end or when the edge has no curve.
    int getPointAtLength(double fraction, mgPoint_c* point, mgUnitVector_c* dir1, mgUnitVector_c* dir2);
    // The sum of the edge lengths into *total (0 first); 1, or 0 when an edge length failed.
    int getLengthOfAllEdges(double* total);
    // The first edge's start vertex (or its start point when it has none); the origin for a
    // wire without edges.
    mgPoint_c getFirstPoint();
    // The edge at index in the body's edge order; null outside [0, count).
    gcEdge_w* getEdgeByIndex(int index);
    // The last edge in edge order whose identity is id (its index into *index); null when none.
    gcEdge_w* getEdgeById(unsigned long id, int* index);
    // 1 when the point is a vertex of the wire within tol per coordinate (a single ring edge:
    // when the point lies on it within tol).
    int isPointOnVertex(const mgPoint_c& point, double tol);
    // A copy of the wire (face ids kept, references added) moved by the kernel transformation;
    // the point mapped by it into *mapped when given. Null on failure.
    gcWire_w* getWireFromXform(int kernelXform, const mgPoint_c& point, mgPoint_c* mapped);
    // Places the wire for an extrusion along dir that must cover the box: the ray from a point
    // of the wire limits the box to [tMin, tMax], widened by 1e-5 each way; unless forwardOnly,
    // a box partly behind moves the wire back to tMin. extent receives tMax along dir. 0 (nothing
    // changed) when forwardOnly and the box lies behind the wire; else 1.
    int adjustWireForExtrude(const mgBBox_c& box, const mgUnitVector_c& dir, int forwardOnly, mgVector_c* extent);
    // 1 for a wire; for a sheet of one face the face is pierced out, leaving a wire of its
    // edges: 1 when done, 0 on a kernel failure; 0 for a solid and other sheets.
    int changeToWireFromSheet();
    // The first fault of the kernel's self-intersection check of the wire, 0 when clean.
    int isSelfIntersecting() const;
    // The same for a wire; for another body whose first face has no surface, a surface is
    // fitted first (1 when that fails).
    int isSelfIntersectingWS();
    // The ray along dir from the mid point of the first edge limited by the box (grown 1e-6) of
    // a sheet of the faces: tMin, tMax. 1 when the farther one lies behind the wire or at it,
    // else 0; 0 with status 10975 when the faces make no sheet.
    int findProjDistance(gcEntityList_c& faces, mgUnitVector_c& dir, double* tMin, double* tMax,
                         utStatus_c* status);
    // The wire's edges joined into one new B-spline on [0, 1] (the options as the edge joiner
    // takes them); the caller owns it. Null for a wire without edges or when joining fails.
    gcCurve_w* makeBsplineCurve(double tol, int option1, int option2, int option3, int option4, int option5,
                                int option6, double* out1, int* nKnots, double** knots);
    // A closed wire's edges joined into one closed B-spline starting at start (within 1e-6);
    // null for an open wire or when joining fails. The caller owns the curve.
    gcCurve_w* makeClosedBsplineCurve(const mgPoint_c& start, double tol, int option1, int option2,
                                      int option3, int option4, int option5);
    // Projections of the wire onto the body along the sketch's directions, and onto faces along
    // a direction, by the geometry services.
    int projectSketch(gcBody_w* body, mgUnitVector_c& dir1, mgUnitVector_c& dir2, gcCurve_w*** curves,
                      CDWordArray& ids1, CDWordArray& ids2);
    int projectFaces(gcEntityList_c& faces, mgVector_c& dir, gcCurve_w*** curves, CDWordArray& ids1,
                     CDWordArray& ids2, utStatus_c* status);
    // Placements of the planar profile along this path for a guided sweep (defined with the
    // sweep frames, modelling/gcGuidedSweepFrames.cpp): per sample a kernel transformation
    // (new[] array of tags) and a new[] array of guideCount + 1 points (the path point, then
    // where each guide crosses the placed profile). frameType 0 follows the path's tangent and
    // curvature, 1 only translates, 2 keeps the direction to the first guide, 3 that from the
    // first to the second guide. A null output has its share deleted. Returns the number of
    // samples; 0 on failure, with the status (when given) and nothing handed out. Fewer than
    // two samples give the status 11971 too (what there is, is handed out).
    int getXformsForGuidedSweep(const mgPoint_c& startPoint, mgUnitVector_c* direction, gcBody_w* profile,
                                int guideCount, gcBody_w** guides, double tolerance, int frameType,
                                int** transforms, mgPoint_c*** samplePoints, utStatus_c* status);

    // ---- Loft sections (modelling/gcSectionOrder.cpp) ---------------------------------------
    // Sections are planar sheets met in order along a loft, points[i] a point of section i's
    // boundary; null sections (point ends) are skipped.
    // Negates sections so that each first face's normal n points along d = points[i+1] -
    // points[i] (the last section: the direction before it), n . d > 0. Fewer than two
    // sections: ok at once. 11504 when |d| < 1e-8 or |n . d| < 1e-8 and allowDegenerate is 0;
    // 11505 when the face gets no surface. On failure the sections are as they came.
    static utStatus_c orientSections(int count, gcBody_w** sections, mgPoint_c* points, int allowDegenerate);
    // One start coedge per section into startCoEdges (null for a null section): the first fin
    // of the first face (no points), else the first that starts at points[i] or has it inside
    // its edge, or the fin of a ring edge. When that fin's edge is startEdges[i] the section is
    // negated and the fin that led into the point is taken instead, so the start edge comes
    // last in the walk. points and startEdges may be null. 11506 when no fin fits a section; on
    // failure the sections are as they came.
    static utStatus_c orderSectionEdges(int count, gcBody_w** sections, mgPoint_c* points, gcEdge_w** startEdges,
                                        gcCoEdge_w** startCoEdges);
};
