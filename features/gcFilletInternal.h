// Inside the fillets: the blend tolerance of a variable-radius fillet (exported for the tests).
#pragma once
#include "features/gcFillet.h"

// The blend tolerance of a variable-radius fillet over nRadii radii: their mean times 0.001,
// at least 1e-6, times 10 in tolerance mode 1, at most a tenth of the smallest radius above
// 1e-8.
ZEPGCU_API double gc_varFilletTolerance(int nRadii, const double* radii, int tolMode);
