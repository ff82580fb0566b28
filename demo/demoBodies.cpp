/*
 * Builds the demo's sample solids through direct kernel calls and prints one line about a body
 * after a step. The kernel hands back integer tags, and a tag is wrapped as an object only once
 * its fail code reads zero; null stands for a failed build. Both holed shapes start from the box
 * builder and pass through the same drill step, which changes the body in place, and a failed
 * drill destroys the part-made body.
 */
#include "demo/demoBodies.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcSession.h"
#include "kernel/gcKernelLock.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"
#include <cstdio>

namespace demo {

gcBody_w* boxFromTo(double x0, double y0, double z0, double x1, double y1, double z1) {
    double centre[3] = {(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2}, axis[3] = {0, 0, 1};
    double x = x1 - x0, y = y1 - y0, z = z1 - z0;
    int body = 0, fail = 0;
    gc_kernelCall([&] { CRBXSO(centre, axis, &x, &y, &z, &body, &fail); });
    return fail == 0 ? gc_wrap<gcBody_w>(body) : nullptr;
}

namespace {
// Drills a cylinder of the radius along z at (x, y) through the body in place.
bool drill(gcBody_w* body, double x, double y, double radius, double depth) {
    // The cylinder is centred on z = 0: depth 30 spans -15 to 15 and so passes both faces of a
    // block from -5 to 5.
    double base[3] = {x, y, -depth / 2}, axis[3] = {0, 0, 1};
    int target = gc_tagOf(body), tool = 0, fail = 0;
    gc_kernelCall([&] { CRCYSO(base, axis, &radius, &depth, &tool, &fail); });
    if (fail != 0) return false;
    int opts[1] = {edsps::BOOL_SUBTRACT}, data[1] = {0}, one = 1, results = 0, count = 0;
    gc_kernelCall([&] { BOPBYS(&target, &tool, &one, opts, data, &results, &count, &fail); });
    // Freeing the result list reports into its own variable, so the subtraction's fail code
    // survives for the return.
    int ignored = 0;
    if (results) gc_kernelCall([&] { DELIST(&results, &ignored); });
    return fail == 0;
}
} // namespace

gcBody_w* blockWithHole() {
    gcBody_w* block = boxFromTo(-20, -15, -5, 20, 15, 5);
    if (block && !drill(block, 0, 0, 5, 30)) block->destroy(0), block = nullptr;
    return block;
}

gcBody_w* holePlate(int holes) {
    // Rounds up to whole rows: 50 holes give 5 rows, 51 give 6.
    const int columns = 10, rows = (holes + columns - 1) / columns;
    const double pitch = 20, x = pitch * columns, y = pitch * rows;
    gcBody_w* plate = boxFromTo(-x / 2, -y / 2, -2.5, x / 2, y / 2, 2.5);
    // With 50 holes, k = 13 falls in column 3, row 1, centred at (-30, -20). A failed drill nulls
    // the plate, which ends the loop.
    for (int k = 0; k < holes && plate; ++k)
        if (!drill(plate, -x / 2 + pitch * (k % columns + 0.5), -y / 2 + pitch * (k / columns + 0.5), 3, 20))
            plate->destroy(0), plate = nullptr;
    return plate;
}

namespace {
void printStep(const char* step, const char* status, gcBody_w* body) {
    double volume = 0;
    body->getVolume(&volume, -1.0);
    std::printf("  %-50s %-28s faces %2d  volume %10.3f\n", step, status, body->getNumberFaces(), volume);
}
} // namespace

void reportStep(const char* step, int messageId, gcBody_w* body) {
    double volume = 0;
    body->getVolume(&volume, -1.0);
    std::printf("  %-50s status %5d  faces %2d  volume %10.3f\n", step, messageId, body->getNumberFaces(), volume);
}

void reportStep(const char* step, const char* status, gcBody_w* body) { printStep(step, status, body); }

std::string attribInts(gcFace_w* face, gcAttribDef_w* def) {
    gcAttrib_w** all = nullptr;
    int n = gcAttrib_w::getAllFromEntity(face, def, &all);
    std::string out;
    for (int i = 0; i < n; ++i) {
        int* v = nullptr;
        int m = static_cast<gcPointerAttrib_w*>(all[i])->getIntValues(&v);
        // The comma depends on the whole string so far, so values 1, 2 and then 3 from two
        // attributes read "1,2,3".
        for (int k = 0; k < m; ++k) out += (out.empty() ? "" : ",") + std::to_string(v[k]);
        gc_MemoryFree(v);
    }
    if (all) gcAttrib_w::freeAttribList(all);
    return out.empty() ? "-" : out;
}

} // namespace demo
