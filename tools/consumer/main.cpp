// Uses the installed math library the way a host does: make points, take a difference.
#include "mathgeom/mgPoint.h"
#include <cstdio>

int main() {
    mgPoint_c a(1.0, 2.0, 3.0);
    mgPoint_c b(4.0, 6.0, 3.0);
    mgVector_c d = b - a;
    std::printf("distance %.3f\n", d.len());
    return d.len() == 5.0 ? 0 : 1;
}
