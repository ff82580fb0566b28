/*
 * Measures a body's volume through calcMprop, touching the caller's output only once the measure
 * has succeeded.
 */
#include "brep/gcBody.h"

int gcBody_w::getVolume(double* volume, double accuracy) const {
    if (identity() != bodyType()) return 0;
    double amount = 0.0;
    int fault = 0;
    if (!calcMprop(&amount, accuracy, nullptr, nullptr, nullptr, nullptr, &fault)) return 0;
    if (volume != nullptr) *volume = amount;
    return 1;
}
