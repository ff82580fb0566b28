// Gap join: the faces by which two bodies clash are moved by growing offsets until they no
// longer clash, and a non-manifold result is accepted only as one good manifold body.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;

// Picks on each body the faces that take part in most clash records between them (the smallest
// of those by area) and offsets one face of one body, in steps from 0.0001 doubling up to 50
// times, until it no longer clashes with its partner face on the other body; the smaller
// selection's body moves first. Bodies that enclose each other or abut over an area (clash types
// 5 or 7), or do not clash at all, are left as they are.
ZEPGCU_API void gc_JoinExtendGapFaces(gcBody_w* target, gcBody_w* tool);

// The body itself when it is one manifold lump that passes the kernel's check 16608; null when it
// splits into several manifold bodies or fails the check. The body is never changed or deleted.
ZEPGCU_API gcBody_w* gc_JoinMakeManifoldBody(gcBody_w* body);
