// The weld step of the demo's "Domes, ribs, welds" section.
#pragma once

namespace demo {

// A fillet weld bead of size 4 along one side of the joint of two plates in a T, with its
// status, faces and volume; run with the engine started (the section starts and stops it).
void demoWeldBead();

} // namespace demo
