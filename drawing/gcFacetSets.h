// Facet sets: the facet containers of a tessellated body, one per face, grouped by the
// host's feature keys, and the process-wide maps from bodies to their sets. The containers
// of one body are one array that all its sets share.
#pragma once
#include "kernel/gcExport.h"
#include "zepmfcu/suContainers.h"

class gcFacetContainer_c;
class mgBBox_c;

// One set: the feature key (null for the default set) and the map from face to container;
// the map also holds the shared container array under the null key.
struct gcFacetSet_s {
    void* featureKey;
    suPtrMap faceMap{10};
};

// The maps from body to set array (suPtrArray of gcFacetSet_s*), one for live and one for
// set-aside tessellations, live for the library's lifetime; their number of entries.
ZEPGCU_API int gc_liveTessellationCount();
ZEPGCU_API int gc_savedTessellationCount();
// The set array being filled while the facet renderer runs; null otherwise.
extern ZEPGCU_API suPtrArray* gc_buildingFacetSets;

// The container array: n default-made containers with their count kept in front.
gcFacetContainer_c* gc_newFacetContainers(int n);
ZEPGCU_API int gc_facetContainerCount(const gcFacetContainer_c* array);
void gc_deleteFacetContainers(gcFacetContainer_c* array);

// Builds the sets of a body of n faces (kernel order). One set per feature key (a single
// default set without keys); face i goes into the set whose key is faceFeatures[i], or the
// default set without faceFeatures; a face with no such set (or beyond faceFeatures' end)
// gets no entry. Container i belongs to face i. Null when n < 0.
ZEPGCU_API suPtrArray* gc_makeFacetSets(int n, const void* const* faces, const suPtrArray* featureKeys,
                                        const suPtrArray* faceFeatures);
// Frees the containers (once), the maps, the set records and the array itself.
ZEPGCU_API void gc_freeFacetSets(suPtrArray* sets);
// The shared container array of a set array, null when none.
ZEPGCU_API gcFacetContainer_c* gc_facetContainersOf(const suPtrArray* sets);
// The first container that a face maps to in the sets, null when none.
ZEPGCU_API gcFacetContainer_c* gc_findContainerInSets(const suPtrArray* sets, const void* face);
// The container of a face in the sets being built (facet callbacks); null when none.
ZEPGCU_API gcFacetContainer_c* gc_findFacetContainer(const void* face);

// The live sets of a body, null when it is not tessellated.
ZEPGCU_API suPtrArray* gc_tessellationOf(const void* body);
// Makes sets the body's live entry; a replaced entry is freed.
ZEPGCU_API void gc_setTessellationOf(const void* body, suPtrArray* sets);
// Drops and frees the body's live entry; nothing when there is none.
ZEPGCU_API void gc_deleteTessellationOf(const void* body);
// Drops and frees every live entry; set-aside entries stay.
ZEPGCU_API void gc_deleteAllTessellations();
// Moves the live entry to the set-aside map (a set-aside entry it replaces is freed), and back.
ZEPGCU_API void gc_saveAndRemoveTessellationOf(const void* body);
ZEPGCU_API void gc_restoreTessellationOf(const void* body);

// Facet and strip layouts: the position of code in table gives the number of vector groups
// (1, 2, 3 or 5); 0 when the code is not in the table.
int gc_facetGroupCount(int code, const int table[4]);
// Stores n vectors of 3 reals laid out by code: points, normals, parameters and two groups
// that are skipped, n / groups vectors each; rounded to floats (magnitudes up to the
// smallest normal float become 0). A group whose array is not given is skipped.
void gc_addFacetVectors(const double* geometry, int n, int code, const int table[4],
                        gcFacetContainer_c* container);

// Tessellation chords and angle of a body with this box at a quality: chord D * 0.05 /
// quality, angle (pi/2) / v with v = 6 when some axis is thinner than a tenth of the
// diagonal, else 3 (an angle above 0 replaces it); the environment's tessellation
// tolerances override when set. 0 for quality <= 0 or an unset box, else 1.
ZEPGCU_API int gc_tessellationTolerances(const mgBBox_c& box, int quality, double angle,
                                         double* surfaceChord, double* curveChord, double* angleOut);
