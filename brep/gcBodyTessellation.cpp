// The body's facet sets live with the drawing output's tessellation maps.
#include "brep/gcBody.h"
#include "drawing/gcFacetSets.h"

void gcBody_w::deleteTessellation() { gc_deleteTessellationOf(this); }

int gcBody_w::tessellated() { return gc_tessellationOf(this) != nullptr ? 1 : 0; }
