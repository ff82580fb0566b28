/*
 * Assigns a facet container field by field, returning early on self-assignment; a field added to
 * the class must be added here too, or assignment leaves it behind.
 */
#include "zepmfcu/gcFacetContainer.h"

gcFacetContainer_c& gcFacetContainer_c::operator=(const gcFacetContainer_c& other) {
    if (this == &other) return *this;
    numFacets = other.numFacets;
    numStrips = other.numStrips;
    stripSizes = other.stripSizes;
    points = other.points;
    normals = other.normals;
    params = other.params;
    isSet = other.isSet;
    faceBox = other.faceBox;
    faceBoxDiagonal = other.faceBoxDiagonal;
    pending = other.pending;
    curvatureDisplay = other.curvatureDisplay;
    return *this;
}
