// Tokens of the graphics-output segment stream: what the renderers (RRHIDL, RRVIND, RRVDEP,
// RRFCET) send through the frustrum callbacks GOOPSG, GOSGMT and GOCLSG. The stream itself
// (segment kinds, layouts and their order) is described in platform/edsps/GraphicsOutput.md.
#pragma once

namespace edsps {

// ---- Segment types (first argument of GOOPSG, GOSGMT, GOCLSG) -----------------------------
constexpr int SEGTYPE_BODY = 2003;            // opens the output of one body (or instance)
constexpr int SEGTYPE_EDGE = 2006;            // edge geometry
constexpr int SEGTYPE_SILHOUETTE = 2007;      // silhouette geometry of a face
constexpr int SEGTYPE_PLANAR_HATCH = 2008;    // one planar hatch line of a face
constexpr int SEGTYPE_PARAM_HATCH = 2012;     // one parametric hatch line of a face
constexpr int SEGTYPE_FACET = 2016;           // one facet
constexpr int SEGTYPE_FACE = 2017;            // opens the facets of one face
constexpr int SEGTYPE_IGNORED = 2018;         // ignored by the receiver
constexpr int SEGTYPE_MANGLED_FACET = 2022;   // a facet the mesher could not make
constexpr int SEGTYPE_VISIBILITY = 2023;      // visibility of the geometry sent before it
constexpr int SEGTYPE_STRIP = 2024;           // one facet strip

// ---- Line-type positions ------------------------------------------------------------------
constexpr int LNTP_CODE = 0;       // line code / visibility of one piece / instance at an open
constexpr int LNTP_GEOMETRY = 1;   // geometry or facet layout code
constexpr int LNTP_STRIP_SIZE = 2; // vertices of a strip
constexpr int LNTP_HATCH_DRAW = 3; // hatch line drawn only when VIS_VISIBLE or VIS_HATCH_DRAWN
constexpr int LNTP_SMOOTHNESS = 4; // edge smoothness
constexpr int LNTP_EDGE_COUNT = 5; // number of line-type values of edge and silhouette geometry

// ---- Visibility and line codes ------------------------------------------------------------
constexpr int VIS_VISIBLE = 1006;
constexpr int VIS_HIDDEN_PERSPECTIVE = 1007; // hidden, drawn as hidden only in perspective
constexpr int VIS_HATCH_DRAWN = 1008;        // hatch line to be drawn
constexpr int VIS_HIDDEN = 1009;
constexpr int LINE_CODE_MODEL = 1006;        // line code of model edges and silhouettes

// ---- Edge smoothness (line-type position 4) -----------------------------------------------
constexpr int SMOOTH_TANGENT = 1014;   // the faces meet tangentially (G1): a tangent edge
constexpr int SMOOTH_SHARP = 1015;     // the faces meet at an angle, or the edge has one face
constexpr int SMOOTH_TANGENT_2 = 1017; // tangent edge of the second kind (curvature continuous)

// ---- Geometry codes (line-type position 1) and their number of reals ----------------------
constexpr int GEOM_LINE = 3001;            // 6: start, end
constexpr int GEOM_ARC = 3002;             // 13: centre, axis, radius, start, end
constexpr int GEOM_CIRCLE = 3003;          // 7: centre, axis, radius
constexpr int GEOM_ELLIPSE_ARC = 3004;     // 17: centre, axis 1, axis 2, radius 1, radius 2, start, end
constexpr int GEOM_ELLIPSE = 3005;         // 11: the same without the end points
constexpr int GEOM_POLYLINE = 3006;        // geometry count = number of points (3 reals each)
constexpr int GEOM_LINE_REALS = 6;
constexpr int GEOM_ARC_REALS = 13;
constexpr int GEOM_CIRCLE_REALS = 7;
constexpr int GEOM_ELLIPSE_ARC_REALS = 17;
constexpr int GEOM_ELLIPSE_REALS = 11;

// ---- Facet layouts (line-type position 1 of SEGTYPE_FACET); count = vectors of 3 reals ----
constexpr int FACET_POINTS = 3007;                 // points
constexpr int FACET_POINTS_NORMALS = 3008;         // points, normals
constexpr int FACET_POINTS_NORMALS_PARAMS = 3016;  // points, normals, (u, v, 0)
constexpr int FACET_FIVE_GROUPS = 3019;            // points, normals, params, two more groups
// ---- Strip layouts (SEGTYPE_STRIP), the same groups in the same order ---------------------
constexpr int STRIP_POINTS = 3011;
constexpr int STRIP_POINTS_NORMALS = 3012;
constexpr int STRIP_POINTS_NORMALS_PARAMS = 3018;
constexpr int STRIP_FIVE_GROUPS = 3021;

// ---- Answers of the callbacks -------------------------------------------------------------
constexpr int GO_OK = 0;
constexpr int GO_BAD_SEGMENT = -1011; // unknown type, mangled facet or malformed segment

} // namespace edsps
