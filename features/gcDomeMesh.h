// The dome's light preview and its boundary: wire bodies that trace a dome while its height is
// dragged, and the boundary circle or ellipse rebuilt from a dome surface and its axis points.
#pragma once
#include "features/gcDome.h"

class gcEnt_w;
class mgPoint_c;
class suPtrArray;

// Preview wires appended to out (the caller owns them; those appended before a failure stay):
// - a face of kind 1: four circles stacked from the face's circle up to just below the apex, on
//   the sphere through the circle and the apex, or on the spheroid with the elliptic flag;
// - a face of kind 2: four ellipses on the spheroid of revolution about the ellipse's major
//   axis through the apex; a face of another kind adds nothing;
// - a body: each face's constant-parameter lines (four constant-v lines for kind 4, else two
//   of each);
// - anything else is read as a surface: two constant-v then two constant-u lines at a third
//   and two thirds of the range, four at the quarters in a periodic direction.
// 1 on success; 0 when out is null, the surface's ranges cannot be read or a line not made.
ZEPGCU_API int velDomeMakeSurfaceMesh(gcEnt_w* entity, mgPoint_c& apex, gcDomeFaceType_e kind, int elliptic,
                                      suPtrArray* out);

// The boundary of a circular or elliptical dome from its surface and the two axis points, as a
// new body the caller owns: a sphere or a spheroid revolved about the dome axis gives the disc
// sheet of the boundary circle centred at the base point; a spheroid revolved about an axis
// across the dome axis gives the body scribed along the boundary ellipse (closed into its disc
// in the kernel's default scribe mode). Null for any other surface, an apex on the base point,
// or when the surface does not reach the base plane.
ZEPGCU_API gcBody_w* velDomeRegenerateEdge(gcSurface_w* surface, mgPoint_c apex, mgPoint_c base);
