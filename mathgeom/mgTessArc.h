// Tessellation of circular and elliptical arcs into point sequences within a chordal
// tolerance, and recognition of polylines that are straight lines or circular arcs.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

// The kernel's circular-arc segment: 13 doubles.
struct arcEdgeData {
    double centre[3];
    double axis[3]; // unit normal of the arc's plane
    double radius;
    double start[3];
    double end[3];
};

// The kernel's elliptical-arc segment: 17 doubles. The curve runs from the major axis
// towards the minor axis.
struct ellipseEdgeData {
    double centre[3];
    double majorAxis[3];
    double minorAxis[3];
    double majorRadius;
    double minorRadius;
    double start[3];
    double end[3];
};

// The library's trace routine; it discards its message.
ZEPMGU_API void mg_trace(const unsigned short* message);

// Both tessellators produce n segments as n + 1 points and set count to n (0 when nothing
// is produced). With points not null they store a new[] array of n + 1 points there, owned
// by the caller (delete[]); otherwise they append to array, which may be empty. The arc
// takes its end points from start and end (equal points give a full circle); the ellipse
// takes them from its record and ignores start and end.
ZEPMGU_API void mg_TessArc(arcEdgeData const* arc, mgPoint_c const* start, mgPoint_c const* end,
                           double tolerance, mgPoint_c** points, int& count,
                           suDynamicArray<mgPoint_c>* array);
ZEPMGU_API void mg_TessEllipse(ellipseEdgeData const* ellipse, mgPoint_c const* start,
                               mgPoint_c const* end, double tolerance, mgPoint_c** points, int& count,
                               suDynamicArray<mgPoint_c>* array);

// 1 when the polyline (at least 5 points, in the x-y plane) is a circular arc with evenly
// spread points turning one way; then centre, start and end are written. The normal is
// written whenever the first three sample points span a plane.
ZEPMGU_API int mg_IsPolylineArc(int n, mgPoint_c* points, mgPoint_c& centre, mgPoint_c& start,
                                mgPoint_c& end, mgUnitVector_c& normal, double tolerance);

// 1 when all points lie on one line; then start and end receive the two points farthest
// apart (in the x-y maximum norm). Fewer than 2 points count as a line with no ends written.
ZEPMGU_API int mg_IsPolylineLine(int n, mgPoint_c* points, mgPoint_c& start, mgPoint_c& end);
