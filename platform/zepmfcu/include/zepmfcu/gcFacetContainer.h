// The host's facet container of one face: the facets and strips that tessellation delivers,
// with their points, normals and surface parameters. Everything received is kept.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/suDynArray.h"

// The surface parameters of one facet vertex.
struct gcFacetParam_s {
    int flag; // 0 as the drawing code writes it
    double u;
    double v;
};

class ZEPMFCU_API gcFacetContainer_c {
public:
    gcFacetContainer_c() = default;
    ~gcFacetContainer_c() = default;
    gcFacetContainer_c(const gcFacetContainer_c& other) = default;
    gcFacetContainer_c& operator=(const gcFacetContainer_c& other);

    void IncreaseNumFacetsBy(int n) { numFacets += n; }
    void IncreaseNumStripsBy(int n) { numStrips += n; }

    int numFacets = 0;
    int numStrips = 0;
    suDynamicArray<int> stripSizes;           // vertices of each strip (3 for a single facet)
    suDynamicArray<mgTessPoint2D_c> points;   // three floats each
    suDynamicArray<mgTessPoint2D_c> normals;  // three floats each
    suDynamicArray<gcFacetParam_s> params;
    int isSet = 0;
    mgBBox_c faceBox;
    double faceBoxDiagonal = 0.0;
    double pending = 0.0;                     // cleared to 0 after each facet or strip
    int curvatureDisplay = 0;
};
