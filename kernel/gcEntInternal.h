// Inside the core: what the entity base needs from the layers above it.
#pragma once
#include "kernel/gcEnt.h"

// Destroys a body. The body layer supplies the full form (which also releases what the body
// holds for the host); until then a body is deleted as any entity.
void gc_DestroyBody(gcEnt_w* body);
