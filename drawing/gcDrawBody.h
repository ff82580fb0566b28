// Hidden-line, wireframe and silhouette drawing of bodies, faces, edges and entity lists:
// the view record the renderers take, the wireframe renderer behind every wireframe entry,
// the kernel real lists of their options, and the occurrence records of assembly instances.
#pragma once
#include "kernel/gcExport.h"
#include "mfc/CMapPtrToPtr.h"
#include "zepmfcu/gcOccurenceNum.h"
#include <vector>

class gcBucket_c;
class gcBody_w;
class mgXform_c;
class mgModelPerspInfo_c;

// pi/6 as the drawing options write it.
constexpr double gc_drawingAngle = 0.5235987755983;

// The 4 x 4 view record, row by row: the rows of the view's rotation in columns 0..2 and
// (0, 0, 0, 1) below; with a perspective, column 3 of rows 0..2 is -(column 2)/d and row 3
// is (-E.c0, -E.c1, -E.c2, 1 + E.c2 / d), E the focus point and d the plane distance.
ZEPGCU_API void gc_makeViewTransfData(const mgXform_c& view, double record[16],
                                      const mgModelPerspInfo_c* perspective);

// Wireframe of entity (a body, face, edge or kernel tag list) with its silhouettes in the
// view (second x view when a second transform is given) when withSilhouettes is set.
void gc_renderWireframe(int entity, gcBucket_c* bucket, const mgXform_c* view,
                        const mgXform_c* second, int withSilhouettes, double tolerance,
                        int moreOptions, const mgModelPerspInfo_c* perspective);

// Wireframe of the faces of a cut body that do not carry "INVISIBLE_FACE".
void gc_drawVisibleFacesWireframe(gcBody_w* body, const mgXform_c* view, gcBucket_c* bucket,
                                  const mgModelPerspInfo_c* perspective);

// A kernel real list of the values, 0 when the kernel could not make it; and its deletion.
int gc_makeRealList(const std::vector<double>& values);
void gc_deleteKernelList(int list);

// The occurrence record of one assembly instance: the body's index in the host's arrays and
// the instance's position in the kernel list of the last render (-1 until then). The records
// that assemblies make are gcOccurenceNum_c (zepmfcu/gcOccurenceNum.h), the same two fields.
struct gcOccurrence_s {
    int bodyIndex;
    int listPosition;
};
// The map of occurrence records by instance tag (gc_OccurenceNumMap) is the utility
// library's: zepmfcu/gcOccurenceNum.h.
