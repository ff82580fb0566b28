// Shared helpers of the geometry enquiry, evaluation and measuring families: the geometry an
// entity stands for, closest points on curves and surfaces, and list outputs.
#pragma once

#include "edspsCore.h"

#include <BRepBuilderAPI_ModifyShape.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <Standard_NoSuchObject.hxx>

#include <array>
#include <utility>
#include <vector>

namespace edsps {

int curveClass(const Handle(Geom_Curve)& c);          // edspsTopology.cpp
int surfaceClassOf(const Handle(Geom_Surface)& s);    // edspsTopology.cpp

// The curve of a curve entity: its basis when the entity is not itself a trimmed curve (edge
// curves that Open CASCADE stores trimmed report their basis). Foreign curves: 9002.
Handle(Geom_Curve) needCurve(int tag);
Handle(Geom_Surface) needSurface(int tag);
Handle(Geom_Curve) unwrapCurve(const Handle(Geom_Curve)& c);
Handle(Geom_Surface) unwrapSurface(const Handle(Geom_Surface)& s);

// Edges and faces whose geometry DETGEO detached (until ATTGEO attaches new geometry).
bool geometryDetached(int tag);
void setGeometryDetached(int tag, bool detached);
// NEGENT of a surface that DETGEO detached from a face (edspsMeasure.cpp): the surface entity
// gets the u-reversed handle (or its face's own back, when reversed twice), keeping its tag.
// False when no detached face holds the surface.
bool negateDetachedSurface(int surfaceTag);
// ATTGEO of a surface other than the face's own (edspsAttachSurface.cpp): the face, detached
// from `own` (its surface entity ownTag), is rebuilt on the free surface surfaceTag with the
// sense given (1: the face normal runs with the surface's). Faults leave everything as it was.
void attachOtherSurface(int faceTag, int surfaceTag, int sense, const Handle(Geom_Surface)& own, int ownTag);
// TWSUFA (edspsFaceSurfaceExchange.cpp): the face, attached, is rebuilt on the free surface
// surfaceTag oriented by the sense alone; its old surface becomes free geometry as for ATTGEO.
void exchangeFaceSurface(int faceTag, int surfaceTag, int sense);
// ATTGEO of a curve other than the edge's own (edspsAttachCurve.cpp): the edge, detached, is
// rebuilt on the free curve curveTag between its vertices. Faults leave everything as it was.
void attachOtherCurve(int edgeTag, int curveTag, int sense);
// Tolerance records of OUTLEN (edspsMeasure.cpp): an operation widened the entity's tolerance
// to tol (a smaller set value is raised to it); the entity is exact again (the record goes).
void toleranceWidened(int tag, double tol);
void toleranceReset(int tag);
// The edge or face of a topology entity; 9002 for another kind, 9010 when detached.
const TopoDS_Edge& needEdgeShape(int tag);
const TopoDS_Face& needFaceShape(int tag);

// Closest point of a curve to p over its own range (ends included when finite).
bool closestOnCurve(const Handle(Geom_Curve)& c, const gp_Pnt& p, double& t, double& dist);
// (u, v) of the closest point of a surface; false when the projection fails.
bool closestOnSurface(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& u, double& v, double& dist);

// Parameter of a point on the curve; the fault when it lies farther than onCurve from it
// (edspsScribe.cpp).
double paramOnCurve(const Handle(Geom_Curve)& c, const gp_Pnt& p, double onCurve, int fault);
// Orders the parameters t0, t1 of the points p0, p1 on c into a range as SCRIBE reads them:
// points within samePoint on a closed curve give the whole curve, a periodic curve runs on past
// its seam, else the two swap when t1 < t0. True when they swapped (edspsScribe.cpp).
bool orderCurveRange(const Handle(Geom_Curve)& c, const gp_Pnt& p0, const gp_Pnt& p1, double samePoint, double& t0,
                     double& t1);

// Stored 4 x 4 matrix of a transform (as CRETFM took it, or derived from the transform).
std::array<double, 16> transformMatrix(int tag);
void setTransformMatrix(int tag, const std::array<double, 16>& m);
std::array<double, 16> matrixOfTrsf(const gp_Trsf& t);
// The image of old under a transform's modification; null for a shape it never saw (a hidden
// profile edge of a spin that is no longer part of the body's shape: it dies in the commit).
inline TopoDS_Shape imageIn(const BRepBuilderAPI_ModifyShape& op, const TopoDS_Shape& old) {
    try {
        return op.ModifiedShape(old);
    } catch (const Standard_NoSuchObject&) {
        return TopoDS_Shape();
    }
}

// Commits the body changed in place into the lumps (lumps[0] keeps the body; others become new
// bodies), re-tagged from the history, with the result type given (0: from the shape).
inline std::vector<int> commitInPlace(int bodyTag, std::vector<TopoDS_Shape> lumps, const ShapeHistory* history,
                                      int resultType) {
    CommitRequest r;
    r.body = bodyTag;
    r.lumps = std::move(lumps);
    r.history = history;
    r.resultType = resultType;
    return commit(r);
}

// Commits a body an in-place split changed (imprints): its one solid, or the result itself for
// a body with no solid; the algorithm fault when the split gave more solids or lost a solid
// body's solid (edspsImprint.cpp).
void commitSplit(int bodyTag, int bodyType, const TopoDS_Shape& result, const Handle(BRepTools_History)& h);

// Commits a body whose only change is one face rebuilt as `placed` (tags and attributes of
// the old face pass to it).
void commitFaceSwap(int bodyTag, int bodyType, const TopoDS_Shape& result, const TopoDS_Shape& oldFace,
                    const TopoDS_Shape& placed);

// The laminar edges of a body (each in one face only), in kernel order (edspsRepair.cpp).
std::vector<int> laminarEdges(const BodyData& b);

// Unit outward normal of the face at the point of its surface nearest to p (edspsBlend.cpp);
// fault 9010 where the normal is not defined.
gp_Dir faceNormalNear(const TopoDS_Face& face, const gp_Pnt& p);

// The open shell of one face: what a one-face sheet body holds.
inline TopoDS_Shell openShellOf(const TopoDS_Face& face) {
    BRep_Builder bb;
    TopoDS_Shell shell;
    bb.MakeShell(shell);
    bb.Add(shell, face);
    shell.Closed(false);
    return shell;
}

// A compound of the shapes, in their order.
template <class Shapes>
TopoDS_Compound compoundOf(const Shapes& shapes) {
    TopoDS_Compound c;
    BRep_Builder bb;
    bb.MakeCompound(c);
    for (const auto& s : shapes) bb.Add(c, s);
    return c;
}

inline void put3(double* out, const gp_XYZ& x) {
    if (out == nullptr) return;
    out[0] = x.X(), out[1] = x.Y(), out[2] = x.Z();
}

}  // namespace edsps
