// Frustrum slots that higher layers fill: the graphics-output callbacks belong to the drawing
// output, which registers a filler when the library loads; the session start calls it, so the
// session needs nothing above it.
#pragma once
#include "edsps/frustrum.h"

// Fills the frustrum's graphics-output slots (gosgmt, goopsg, goclsg, gopixl, gooppx, goclpx).
using gcGraphicsFrustrumFiller = void (*)(PK_SESSION_frustrum_t& frustrum);

// Sets the filler that gc_StartEngine calls before it registers the frustrum; the last one set
// wins. Without one the graphics slots stay empty and the kernel renders nothing.
void gc_setGraphicsFrustrumFiller(gcGraphicsFrustrumFiller filler);
