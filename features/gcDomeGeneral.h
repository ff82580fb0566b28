// Domes over planar faces of any other outline: a separate dome body rising from every edge of
// the face to the apex, lofted or made of one patch per edge, and the closing of such a body
// onto its target with a copy of the face and a face boolean.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcFace_w;
class mgPoint_c;
class utStatus_c;

// The dome body lofted from the face's edges to the apex, arriving along the axis base -> apex;
// with loft set it leaves the face tangent to the neighbouring faces. One face per edge; unless
// noIdentityCopy is set each takes the face identities of the neighbour across its edge. The
// face and its body are not changed. Statuses (severity 2): 11925 (edges or neighbours
// unreadable, no copy of the face, a face count other than the edge count), the loft's own
// status when it fails. *domeBody (the caller's) written on success only.
ZEPGCU_API utStatus_c velDomeLoftToApex(gcFace_w* face, mgPoint_c* base, mgPoint_c* apex, int loft, int noIdentityCopy,
                                        gcBody_w** domeBody);

// The dome body of one rational patch per edge, each leaving the face's plane along the axis
// base -> apex and closing at the apex, sewn into one sheet; identities as velDomeLoftToApex.
// Statuses: 11925 (edges or neighbours unreadable), 11929 (a patch, its sheet or the sewing
// failed; nothing made is left). *domeBody written on success only.
ZEPGCU_API utStatus_c velDomePatchesToApex(gcFace_w* face, mgPoint_c* base, mgPoint_c* apex, int noIdentityCopy,
                                           gcBody_w** domeBody);

// Closes the dome body over the face with a copy of the face and combines it with the face's
// body: subtracted (a dimple) when subtract is set, else united (a bump). The dome body is used
// up either way. Statuses: 11927 (the dome could not be closed), 11929 (the boolean fails or
// would not leave one body; the target stays as it was). *result (the target, changed in place)
// written on success only.
ZEPGCU_API utStatus_c velDomeReplaceShell(gcFace_w* face, gcBody_w* domeBody, int subtract, gcBody_w** result);

// Gives every edge of the face whose curve is an intersection curve the precision 1e-6.
ZEPGCU_API void velDomeSetIntersectionEdgePrecision(gcFace_w* face);
