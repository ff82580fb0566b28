// The dome step of the demo's "Domes, ribs, welds" section.
#pragma once

namespace demo {

// A spherical dome of height 5 on the top of a cylinder of radius 10, its volume against the
// cap's formula, and a square face domed to an apex; run with the engine started.
void demoDomes();

} // namespace demo
