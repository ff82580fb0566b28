// Where a guide wire meets a section or profile: the record of one meeting of two wire bodies
// (or sheets standing for their boundaries). Unlike the tag wrappers it is an ordinary object
// with its own storage; lofts read host-built arrays of them, guided sweeps make one per guide.
#pragma once
#include "kernel/gcExport.h"
#include "mathgeom/mgPoint.h"

class gcWire_w;
class gcEdge_w;

// Kind of meeting: none; touching (an end of one wire's edge on the other's edge, or a face's
// first hit by a section edge); one transversal crossing away from the ends of the wire-2
// edge; near an end of that edge (the point snapped to it) or the nearest approach within 1e-4.
enum wireXwire_Type : int { wireXwireNone = 0, wireXwireTouch = 1, wireXwireCross = 2, wireXwireNear = 3 };

class ZEPGCU_API gcWireXWire_w {
public:
    gcWireXWire_w() = default;
    ~gcWireXWire_w();

    mgPoint_c getXPoint() const { return xPoint; }
    mgPoint_c getXPoint0() const { return xPoint0; }
    wireXwire_Type getXType() const { return xType; }
    gcEdge_w* getXEdge() const { return xEdge; }
    // Each output written only when given.
    void getWires(gcWire_w** w1, gcWire_w** w2) const;
    // A null argument leaves its wire as it is.
    void setWires(gcWire_w* w1, gcWire_w* w2);
    // Moves the meeting's points (a loft snapping a crossing onto a section vertex).
    void setXPoints(const mgPoint_c& point, const mgPoint_c& point0) {
        xPoint = point;
        xPoint0 = point0;
    }

    // The planar face of one body (wire 1 when its first face is planar, else wire 2) hit by
    // the other body's edges: at the first edge in kernel order that meets it, the point, that
    // edge and kind touching, and 1. 0 (record unchanged) for a missing wire, no face, two
    // coplanar planar faces or no hit.
    int doFaceIntersection();
    // The single meeting of the two wires: touching ends first, then a crossing of two edges,
    // then the nearest approach within 1e-4. 1 when a meeting was recorded; found (may be null)
    // is then 1, and 0 when the nearest approach lay on no edge of wire 2 (record unchanged,
    // still 1 returned). 0 with kind none and no edge when no single point can be named:
    // overlapping edges, two edges spanning the same two points, a tangential crossing,
    // several crossings of one edge pair, wires farther apart, or a missing wire (found 0).
    int doWireIntersection(int* found);

private:
    int noMeeting();

    gcWire_w* wire1 = nullptr;  // the guide
    gcWire_w* wire2 = nullptr;  // the section or profile: reported edges are its own
    mgPoint_c xPoint;           // snapped to an end of xEdge where that end is near
    mgPoint_c xPoint0;          // the exact crossing, or wire 1's point of nearest approach
    gcEdge_w* xEdge = nullptr;
    wireXwire_Type xType = wireXwireNone;
};
