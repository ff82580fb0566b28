// Hints of edges left unknitted: each hint keeps the end points of an edge, so that the edge that
// corresponds to it can be found again by geometry after the model is rebuilt; a fixed table of
// up to 1000 hints is stored between runs in the text file "unknitted.txt" of the current
// directory. Plain records; nothing in the system calls them but the host.
#pragma once
#include "kernel/gcExport.h"

#include <cstdio>

class gcEdge_w;

class ZEPGCU_API edgehint {
public:
    edgehint();
    double xstart() const { return xs; }
    double ystart() const { return ys; }
    double zstart() const { return zs; }
    double xend() const { return xe; }
    double yend() const { return ye; }
    double zend() const { return ze; }
    // The edge's tag, as a double.
    double id() const { return double(edge); }
    // Takes the edge's end points (both (0, 0, 0) for an edge without vertices) and its tag.
    void set(gcEdge_w* edge);
    // Sum of the coordinate distances to the edge's ends, the smaller of both orientations;
    // 1e6 for an edge without vertices.
    double diff(gcEdge_w* edge);
    // The same with the edge taken in reverse.
    double revdiff(gcEdge_w* edge);
    // The first of the n edges at the smallest diff below 1e9; null when none is.
    gcEdge_w* closest(int n, gcEdge_w** edges);
    // One hint line appended to / read from an open text file; fields the scan cannot read stay.
    void write(FILE* file);
    void read(FILE* file);

private:
    double xs, ys, zs, xe, ye, ze;
    int edge;
};

class ZEPGCU_API unKnitEdges_c {
public:
    static constexpr int capacity = 1000;
    unKnitEdges_c();
    int num() const { return count; }
    edgehint* edgehints() { return hints; }
    // The next hint set from the edge while fewer than 1000 are held; otherwise nothing.
    void add(gcEdge_w* edge);
    // The table to / from "unknitted.txt"; a file that cannot be opened changes nothing.
    void write();
    void read();

private:
    int count;
    edgehint hints[capacity];
};
