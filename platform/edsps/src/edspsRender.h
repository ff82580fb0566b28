// Shared parts of the renderers (RRHIDL, RRVIND, RRVDEP, RRFCET): their options, what they
// render, the segment sink over the frustrum's graphics callbacks, curve geometry records and
// hatch lines. The stream itself is described in platform/edsps/GraphicsOutput.md.
#pragma once

#include "edspsCore.h"

#include <BRepAdaptor_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <initializer_list>
#include <vector>

namespace edsps {

struct RenderOptions {
    bool drawEdges = false;
    bool hiddenPieces = false;
    bool planarHatch = false;
    bool paramHatch = false;
    bool silhouettes = false;
    bool perspective = false;
    bool instancesHide = false;
    double chord = 0;  // curve chord, 0: derived from the size of what is drawn
    double angle = 0.5235987755983;
    double du = 0, dv = 0;  // parametric hatch steps
    double surfaceChord = 0, surfaceAngle = 0;  // RRFCET
};

// Reads nopts tokens with their data; a token not in `allowed` or bad data gives 9004.
RenderOptions readRenderOptions(const int* nopts, const int* opts, const int* optData,
                                std::initializer_list<int> allowed);

// One thing to draw: a body (or one of its faces or edges), located by an instance transform.
struct RenderItem {
    int body = 0;
    int entity = 0;        // the body, a face or an edge
    int instance = 0;      // 1-based position in the entity list, 0 for a single entity
    TopLoc_Location place; // the instance transform (identity when none)
};
// The items of an entity or tag list with its transform or transform list. bodiesOnly: faces
// and edges are refused (9002).
std::vector<RenderItem> renderItems(const int* entity, const int* transform, bool bodiesOnly);

// The visible faces and edges an item draws (the body's, or the face's edges, or the edge),
// as located shapes with their tags, in kernel order.
struct ItemTopology {
    std::vector<int> faceTags, edgeTags;
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Edge> edges;
    std::vector<int> edgeSmoothness;  // SMOOTH_TANGENT or SMOOTH_SHARP per edge
    TopoDS_Shape shape;               // the located body, face or edge
};
ItemTopology itemTopology(const RenderItem& item);

// Sends segments through GOOPSG / GOSGMT / GOCLSG. Missing callbacks give 9008 at
// construction; a KABORT from a callback ends the call with 9009 when the callback returns.
class SegmentSink {
public:
    SegmentSink();
    void open(int type, int tag, int instance);
    void geometry(int type, int tag, int count, const double* values, const int* lineTypes,
                  int nLineTypes);
    void close(int type, int tag);
    // One edge-like curve: open, geometry (5 line types), visibility when given, close.
    struct Piece {
        gp_Pnt start;
        int visibility;
    };
    void curve(int type, int tag, int instance, int code, const std::vector<double>& values,
               int smoothness, int hatchDraw, const std::vector<gp_Pnt>* boundaries,
               const std::vector<int>* visibilities);

private:
    void check();
    PK_SESSION_frustrum_t fr_;
};

// Geometry record of a curve between parameters t0 < t1 (in the located space of the edge):
// code GEOM_* and its reals (a polyline: 3 per point). forcePolyline: a polyline that holds
// the given breaks (parameters) among its points, as the same doubles the caller computes
// from curve.Value(break). Returns false when the piece is degenerate.
bool curveRecord(const BRepAdaptor_Curve& curve, double t0, double t1, double chord, double angle,
                 bool forcePolyline, const std::vector<double>& breaks, int& code,
                 std::vector<double>& values);
// Chord for curves: the option's value, or a thousandth of the diagonal of the box.
double effectiveChord(const RenderOptions& o, const TopoDS_Shape& shape);

// Hatch lines of a face (located): planar hatch from the face's "SDL/TYSA_PLANAR_HATCH"
// attribute (planar faces only), parametric hatch along u and v iso-lines [du, dv] cut into
// chords. Each line is a straight segment in model space. At most a bounded number of lines.
struct HatchSegment {
    gp_Pnt a, b;
};
void planarHatchLines(int faceTag, const gp_Trsf& place, double chord,
                      std::vector<HatchSegment>& out);
void paramHatchLines(int faceTag, const gp_Trsf& place, double du, double dv, double chord,
                     std::vector<HatchSegment>& out);
// Most hatch lines one face gets; a face that would get more gets none.
constexpr int MAX_HATCH_LINES = 10000;

// The 16 reals of a view record decoded: view frame (eye on +z) and perspective distance.
struct ViewFrame {
    gp_Ax2 frame;
    bool perspective = false;
    double distance = 0;
    gp_Dir towardEye() const { return frame.Direction(); }
    gp_Pnt eye() const { return frame.Location().Translated(gp_Vec(frame.Direction()) * distance); }
};
ViewFrame decodeView(const double* view, bool perspective);

}  // namespace edsps
