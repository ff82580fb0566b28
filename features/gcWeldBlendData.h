// Weld blend data: the chains of edges that bound each part's weld faces, as placed wires, and
// the section profiles across the joint at the weld's ends and between them, from which the
// host lofts a weld bead of a given cross-section. No solid is made.
#pragma once
#include "features/gcWeldBead.h"

class gcEdge_w;
class gcFace_w;

// Part k (1, 2) is placed by placement k and brings its reference face (may be null), its end
// faces and its weld faces. In contact mode (contact not 0) an edge of a weld face of part 1
// must touch one of part 2 (sameEdge: be the same edge; else coincide along a stretch once
// placed); otherwise the two bodies must not clash at a weld face. *closed (may be null)
// receives 1 when the weld closes on itself. Outputs, all set to null first and owned by the
// caller: the picked and the other long chain of part 1 (chain1, other1) and its end chains
// (ends1a: the one through the first end's point, ends1b); the same for part 2; the end sections,
// each wire with its closing edge and each made twice (equal but distinct bodies): the first
// end's profile 1 and its copy, its profile 2 and its copy, then the second end's likewise; the
// inner sections appended to the four arrays. On failure nothing is
// left with the caller: 11576 (no contact), 11636 (the parts clash), 11629 (not two chains),
// 11572 (no chain picked), 11635 (chains partly closed or the parts disagree), or a section's
// status (11799, 12091, 11624, 11627, 11820).
ZEPGCU_API utStatus_c gc_WeldGetBlendData(
    mgXform_c placement1, mgXform_c placement2, gcFace_w* reference1, gcFace_w* reference2, suPtrArray& endFaces1,
    suPtrArray& endFaces2, suPtrArray& weldFaces1, suPtrArray& weldFaces2, gcWeldSurfaceType_e kind1, double size1,
    gcWeldSurfaceType_e kind2, double size2, int contact, int sameEdge, int intermediate, int* closed,
    gcBody_w** chain1, gcBody_w** other1, gcBody_w** ends1a, gcBody_w** ends1b, gcBody_w** chain2,
    gcBody_w** other2, gcBody_w** ends2a, gcBody_w** ends2b, gcBody_w** first1, gcEdge_w** firstClosing1,
    gcBody_w** first1Copy, gcEdge_w** firstClosing1Copy, gcBody_w** first2, gcEdge_w** firstClosing2,
    gcBody_w** first2Copy, gcEdge_w** firstClosing2Copy, gcBody_w** second1, gcEdge_w** secondClosing1,
    gcBody_w** second1Copy, gcEdge_w** secondClosing1Copy, gcBody_w** second2, gcEdge_w** secondClosing2,
    gcBody_w** second2Copy, gcEdge_w** secondClosing2Copy, suPtrArray& innerWires1, suPtrArray& innerClosings1,
    suPtrArray& innerWires2, suPtrArray& innerClosings2);
