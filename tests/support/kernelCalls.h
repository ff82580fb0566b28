// Short forms of kernel calls for the kernel stand-in's own tests: bodies, their topology,
// boxes, lists and attributes. Each fails the current test on a kernel fault.
#pragma once

#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <string>
#include <vector>

namespace edspstest {

int makeBox(double cx, double cy, double cz, double dx, double dy, double dz);
int makeCylinder(double bx, double by, double bz, double r, double h);
// The tags of an array enquiry such as PK_BODY_ask_loops, the array freed.
std::vector<int> askTags(PK_ERROR_code_t (*ask)(PK_ENTITY_t, int*, PK_ENTITY_t**), int entity);
std::vector<int> faces(int body);
std::vector<int> edges(int body);
std::vector<int> vertices(int body);
// The surface of a face (IDSOFF), with the face's sense flag when sense is given: 1 when the
// face's normal opposes its surface's.
int surfaceOf(int face, int* sense = nullptr);
// The sense flag of a face, with its surface when surface is given.
int senseOf(int face, int* surface = nullptr);
// The last face of the body (in kernel order) whose surface is of the class; 0 when none.
int faceOfSurfaceClass(int body, int surfaceClass);
std::vector<double> box(int entity);  // low then high corner
// The first of the entities whose box is the given one (within 1e-6); 0 when none.
int entityWithBox(const std::vector<int>& entities, const std::vector<double>& want);
double volume(int body);               // through MASSPR
// A one-face sheet copied from the face of a box lying on coordinate coord = value.
int sheetFromBoxFace(int boxBody, int coord, double value);
// One sheet per face of a 2 x 3 x 4 box centred at (x, 0, 0) (CRSHFA), the box deleted.
std::vector<int> boxFaceSheets(double x = 0.0);
// A free plane through the point with the normal.
int planeSurface(double px, double py, double pz, double nx, double ny, double nz);
// The number of faults CHCKEN finds in the body (at most 20).
int checkFaults(int body);
bool alive(int tag);
int intList(const std::vector<int>& values);
int tagList(const std::vector<int>& tags);
std::vector<int> listItems(int list);  // tag list
std::vector<double> realsOf(int list);
int defineAttdef(const std::string& name, int cls, std::vector<int> owners, std::vector<int> fields);
int addIntAttrib(int owner, int def, std::vector<int> values);
std::vector<int> attribs(int owner, int def);
std::vector<int> intsOf(int attrib);

}  // namespace edspstest
