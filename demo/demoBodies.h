// What the demo sections share: blocks made by the kernel and one line a modelling step.
#pragma once
#include <string>

class gcAttribDef_w;
class gcBody_w;
class gcFace_w;

namespace demo {

// A block between the two corners (the kernel's box solid); null when it is refused.
gcBody_w* boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1);
// A block 40 x 30 x 10 centred at the origin with a hole of radius 5 through it along z.
gcBody_w* blockWithHole();
// A plate 5 thick centred at the origin with the holes of radius 3 through it along z, on a
// pitch of 20 in rows of 10 (the plate 20 per hole column by 20 per row); made hole by hole.
gcBody_w* holePlate(int holes);
// The step, its status and what the body holds now: faces and volume.
void reportStep(const char* step, int messageId, gcBody_w* body);
// The same with the status as text.
void reportStep(const char* step, const char* status, gcBody_w* body);

// The integers of the face's attributes of the definition, comma-separated; "-" when none.
std::string attribInts(gcFace_w* face, gcAttribDef_w* def);

} // namespace demo
