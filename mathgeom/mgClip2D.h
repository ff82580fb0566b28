// 2D clipping and box tests in the plane of x and y (z is ignored by the tests), and the
// rectangle record mgRect. Two box conventions occur: the clipping routines take a box as its
// minimum and maximum corners; the box tests take the top-left corner (smallest x, largest y)
// and the bottom-right corner (largest x, smallest y), with y pointing up.
#pragma once
#include "mathgeom/mgExport.h"
#include "mathgeom/mgPoint.h"
#include "mfc/CPoint.h"

enum mg_ClipType {
    mg_ClipNone = 0,       // no end strictly inside, or no crossing found: nothing changed
    mg_ClipFirstMoved = 1, // the first end was inside and was moved to the boundary
    mg_ClipSecondMoved = 2,
    mg_ClipBothInside = 3  // both ends strictly inside: nothing changed
};

enum mg_ClipStatus {
    mg_ClipVisible = 0,
    mg_ClipRejected = 1
};

// Removes the part of the segment inside the box when exactly one end lies strictly inside:
// that end moves (x and y) to where the segment leaves the box toward the other end.
ZEPMGU_API mg_ClipType mg_ClipLine2DToBox(mgPoint_c& p1, mgPoint_c& p2, mgPoint_c& boxMin,
                                          mgPoint_c& boxMax);
// The same for an arc, moving the inside end to where the ray from the box centre to the
// outside end crosses the boundary. The third point is not read.
ZEPMGU_API mg_ClipType mg_Clip2DArcToBox(mgPoint_c& p1, mgPoint_c& p2, const mgPoint_c& third,
                                         const mgPoint_c& boxMin, const mgPoint_c& boxMax);
// Cohen-Sutherland clipping of an integer segment to a window. When the second end had to be
// clipped, the ends come back exchanged.
ZEPMGU_API mg_ClipStatus mg_Clip2DLineToWindow(CPoint& p1, CPoint& p2, CPoint& windowMin,
                                               CPoint& windowMax);

// 1 when p lies in the box, within 1e-8.
ZEPMGU_API int mg_Point2DInsideBox(mgPoint_c p, mgPoint_c topLeft, mgPoint_c bottomRight);
ZEPMGU_API int mg_Line2DInsideBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft,
                                  mgPoint_c bottomRight);
// 1 when the segment neither crosses the box boundary nor lies inside the box.
ZEPMGU_API int mg_Line2DOutsideBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft,
                                   mgPoint_c bottomRight);
// 1 when the segment meets an edge of the box with opposite corners a and b (either form).
ZEPMGU_API int mg_Line2DToBoxIntersect(mgPoint_c p1, mgPoint_c p2, mgPoint_c a, mgPoint_c b);
// The distinct crossings of the whole line through p1 and p2 with the box boundary, written
// into out (room for four points); returns how many were written.
ZEPMGU_API int mg_Line2DIntersectBox(mgPoint_c p1, mgPoint_c p2, mgPoint_c topLeft,
                                     mgPoint_c bottomRight, mgPoint_c* out);

// A rectangle with y pointing up (top is the larger y). A plain record without constructor.
struct ZEPMGU_API mgRect {
    double left;
    double top;
    double right;
    double bottom;

    // Orders the sides: top above bottom, left before right.
    void normalize();
    // 1 unless a and b are apart; closed rectangles that touch intersect. This object is
    // not used.
    int intersectRect(const mgRect& a, const mgRect& b) const;
};
