// Shared by the rib regenerator's files: the tracking marks that follow the rib's disc through
// the kernel operations, and small walks. Not installed.
#pragma once
#include <vector>

class gcBody_w;
class gcEdge_w;
class gcFace_w;
class utStatus_c;

// TRACK_FACE and TRACK_EDGE values of the rib body.
constexpr unsigned int gcRibTrackFrontWall = 1;     // wall whose normal runs with the wire normal
constexpr unsigned int gcRibTrackBackWall = 2;
constexpr unsigned int gcRibTrackWall = 10;
constexpr unsigned int gcRibTrackDiscFace = 11;
constexpr unsigned int gcRibTrackMarkerLine = 12;   // edge: the short line on the material side
constexpr unsigned int gcRibTrackDiscBoundary = 13; // edge: the disc's circle
constexpr unsigned int gcRibTrackDepthCut = 14;     // edge: the drafted rib's depth cut

// The body's edges and faces in kernel order.
std::vector<gcEdge_w*> gc_ribEdgesOf(gcBody_w* body);
std::vector<gcFace_w*> gc_ribFacesOf(gcBody_w* body);
// The status (when given) set to the message with severity 2.
void gc_ribFail(utStatus_c* status, int messageId);
