// Steps of the dome feature shared by its files: the obstruction test, the face-geometry
// replacement with its pole imprint, the check after the change, and two small helpers. Not
// installed.
#pragma once
#include "zepmfcu/utStatus.h"

class gcCurve_w;
class gcFace_w;
class gcSurface_w;
class mgPoint_c;

// Non-zero when the face's body blocks the apex: a ray from 1e-6 above the base point towards
// the apex meets the body before the apex or within 1e-8 beyond it.
int velDomeIsApexObstructed(gcFace_w* face, const mgPoint_c& base, const mgPoint_c& apex);

// The kernel check of the face and of each of its neighbours (11929 on a fault); when reversed
// or bodyChecking is set, also the face against each neighbour (11975 on the first inconsistent
// pair). The change is not undone on failure.
utStatus_c velDomeCheckBody(gcFace_w* face, int reversed, int bodyChecking);

// Puts the surface in place of the face's plane (sense 1: the face's normal runs with the
// surface's) and checks the face: 11927 when the kernel refuses the exchange (the face as it
// was), 11929 when the changed face does not check. With poleFlag set, poles holds the two poles
// of the surface on the face, imprinted after the exchange. Once exchanged (success or 11929) the
// surface is the body's; on 11927 it stays the caller's to delete.
utStatus_c velDomeReplaceFaceGeometry(gcFace_w* face, gcSurface_w* surface, int sense, int poleFlag,
                                      const mgPoint_c* poles);

// Imprints a circle of radius 1e-5 about each of the two poles on the face, normal to the line
// through them, so that each pole gets a tiny face of its own. Failures are not reported.
void velDomeImprintPoles(gcFace_w* face, const mgPoint_c* poles);

// A dome failure: the message id with the feature's severity.
inline utStatus_c domeFailure(int id) { return utStatus_c(id, utSeverityWarning); }

// The curve of the face's first edge; null when the face has none.
gcCurve_w* velDomeFirstEdgeCurve(gcFace_w* face);
