// Helpers the connecting-sheet sources share; not part of the host's interface.
#pragma once
#include "mathgeom/mgPoint.h"
#include <initializer_list>

class gcBendData_c;
class gcBody_w;
class gcCoEdge_w;
class gcEdge_w;
class gcFace_w;
class smgRegion_c;

namespace smConnect {

// The coordinate of the vector with the largest magnitude (the first of equal ones).
int largestComponent(const mgVector_c& v);
// The parameter of x along origin + t v, read in v's largest coordinate; 0 for a null v.
double paramAlong(const mgPoint_c& x, const mgPoint_c& origin, const mgVector_c& v);
// 1 when one of the edge's "TRACK_EDGE" marks holds the bend.
bool isTrackedBy(gcEdge_w* edge, const gcBendData_c* bend);
// Marks the edge with the bend as its "TRACK_EDGE" tracking id.
void trackBy(gcEdge_w* edge, gcBendData_c* bend);
// The fin of the edge that runs with it, else its first fin: a sheet's boundary edge has only
// one fin, which may run against it.
gcCoEdge_w* finOf(const gcEdge_w* edge);
// The start and the end of the coedge.
mgPoint_c startOf(const gcCoEdge_w* c);
mgPoint_c endOf(const gcCoEdge_w* c);
// Deletes the live bodies among them (keeping their face identities' references).
void destroyBodies(std::initializer_list<gcBody_w*> bodies);
// Deletes the face from its sheet under the kernel lock; true when the kernel reports no fault.
bool deleteSheetFace(gcFace_w* face);
// The region's sheet; null without a region.
gcBody_w* regionSheet(const smgRegion_c* region);

}  // namespace smConnect
