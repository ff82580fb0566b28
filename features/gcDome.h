// The dome feature: one planar face of a body raised to an apex at a height above its base
// point. Circular and elliptical faces take a sphere, spheroid or half-ellipsoid in place of
// their plane; the face keeps its boundary and its place in the body.
#pragma once
#include "kernel/gcExport.h"

class gcBody_w;
class gcBsurface_w;
class gcFace_w;
class gcSurface_w;
class mgPoint_c;
class utStatus_c;

// The kind of face a dome is built on.
enum gcDomeFaceType_e {
    gcDomeUnclassified = 0,
    gcDomeCircularFace = 1,    // one loop of one circular edge
    gcDomeEllipticalFace = 2,  // one loop of one elliptical edge
    gcDomeFourSidedFace = 3,   // more than three edges and exactly four corners
    gcDomeGeneralFace = 4      // any other planar face with one loop
};

// Classifies the face: 11928 when not planar, 11924 with more than one loop, else success with
// the kind in *kind (may be null; written 0 first).
ZEPGCU_API utStatus_c velDomeIsGoodFace(gcFace_w* face, gcDomeFaceType_e* kind);
// Base point (centre of a circle or ellipse, else the face's centroid) and apex = base +
// height * n, n the face normal (negated when reversed). 1 with both written, 0 otherwise.
ZEPGCU_API int velDomeGetApex(gcFace_w* face, gcDomeFaceType_e kind, double height, int reversed,
                              mgPoint_c* base, mgPoint_c* apex);
// Domes the face; the kind is written once the face is classified. Statuses (severity 2):
// 11928, 11924, 11925 (no base point, no dome surface), 11975 (the body blocks the apex, or an
// inconsistent face pair after a reversed dome), 11927, 11929 (exchange or check failed; a
// dome that fails the check stays applied). Kind 4 leaves the body as it is and hands the host a
// dome body in *domeBody, lofted (loft set) or patched (gcDomeGeneral.h).
ZEPGCU_API utStatus_c velDomeFace(gcFace_w* face, gcDomeFaceType_e* kind, double height, int reversed,
                                  int elliptic, mgPoint_c* base, mgPoint_c* apex, int loft, int noIdentityCopy,
                                  gcBody_w** domeBody);
// A B-surface bounded by the face's four sides (chains of tangent edges), or null when the face
// has not exactly four corners or a side cannot be made; the caller owns it.
ZEPGCU_API gcBsurface_w* velDomeMakeSurface(gcFace_w* face);
// Puts the four-sided surface pulled through the apex in place of the face's plane: 11925 (no
// surface), 11926 (it cannot be pulled through the apex), or the replacement's status.
ZEPGCU_API utStatus_c velDomeFourSidedFace(gcFace_w* face, mgPoint_c const& apex);
// Puts the sphere, spheroid or half ellipsoid through the apex in place of the plane of a
// circular or elliptical face (ellipsoidal when elliptic is set). 11925 when no surface is
// made; the replacement's status otherwise (the surface deleted on failure).
ZEPGCU_API utStatus_c velDomeEllipticOrSphericalFace(gcFace_w* face, mgPoint_c& apex, int elliptic);
