// Weld sections: cuts across the joint of two parts, each a pair of closed wires (a profile
// curve joining a point on either part and a closing curve), made at the ends of a weld and at
// places between them along the chains that bound the weld faces.
#pragma once
#include "features/gcWeldBead.h"

class mgPoint_c;
class gcEdge_w;

// The two section wires of the points: profile 1 from p1 to p2 by kind1 and size1, profile 2
// from p3 to p4 by kind2 and size2 (gcWeldSurfaceType_e values; an arc bulges by the size to
// one side of its chord in the section plane, any other kind gives no profile). Each wire holds
// its profile and a closing curve (the chord of an arc; a 0.001-high arc over a straight
// profile); closing1 and closing2 receive the closing edges. All four outputs are set to null
// first, a profile not made leaves its two null; the caller owns the wires. Failures: 11799 (p1,
// p2 and p3 on one line), 12091 (profile 1's chord below 0.0005), 11624 / 11627 (an arc profile
// of a size below 1e-5).
ZEPGCU_API utStatus_c gc_WeldMakeSectionProfiles(mgPoint_c* p1, mgPoint_c* p2, mgPoint_c* p3, mgPoint_c* p4,
                                                 int kind1, double size1, int kind2, double size2,
                                                 gcBody_w** wire1, gcEdge_w** closing1, gcBody_w** wire2,
                                                 gcEdge_w** closing2);

// Sections between the end sections of a weld along its chains: P1 and Q1 the picked and the
// other chain of part 1, P2 and Q2 those of part 2 (placed wires); first1/first2 and
// second1/second2 the profile wires of the end sections (null for a closed weld). Samples along
// P1 (with `intermediate`, or on a closed weld whose P1 has at most two vertices) and P1's inner
// vertices (with `intermediate` or on a closed weld) each give a section unless one with the same
// ends exists; its wires and closing edges are appended to the four arrays (nulls included). The
// status of the last section made (ok when none); 11820 when the chains' vertex counts differ on
// a closed weld without `intermediate` (nothing made, as on an open weld with differing counts).
ZEPGCU_API utStatus_c gc_WeldMakeInnerSections(int closed, int intermediate, gcBody_w* P1, gcBody_w* P2,
                                               gcBody_w* Q1, gcBody_w* Q2, gcBody_w* first1, gcBody_w* first2,
                                               gcBody_w* second1, gcBody_w* second2, int kind1, double size1,
                                               int kind2, double size2, suPtrArray* wires1, suPtrArray* closings1,
                                               suPtrArray* wires2, suPtrArray* closings2);

// Moves the point onto the nearest end point of the wire's edges (unchanged without edges).
ZEPGCU_API void gc_WeldSnapToWireVertex(gcBody_w* wire, mgPoint_c& point);

// 0 when wire1, wire2 or a wire of the list (null entries skipped) has no vertex or has every
// vertex within 1e-8 of a or of b (a section with these ends exists); else 1.
ZEPGCU_API int gc_WeldIsNewSection(const mgPoint_c& a, const mgPoint_c& b, gcBody_w* wire1, gcBody_w* wire2,
                                   const suPtrArray* wires);
