// Helpers of the face-proximity queries; not part of the host's interface.
#pragma once

class gcFace_w;
class mgPoint_c;

namespace smCut {

// Stands for the line cut's one-face exit finder gc_findNearestExits(p0, p1, face, start,
// end, null, null): where the line p0-p1, lying in the planar face's plane, enters the face
// nearest p0 and leaves it nearest p1 (p0 or p1 where it has no such exit on that side).
// 0 for a face that is not planar, a line off its plane or a line that misses the face.
int nearestExitsOnFace(const mgPoint_c& p0, const mgPoint_c& p1, const gcFace_w* face, mgPoint_c* startExit,
                       mgPoint_c* endExit);

}  // namespace smCut
