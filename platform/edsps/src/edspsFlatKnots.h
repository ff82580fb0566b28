// The routine interface's flat knot vectors and Open CASCADE's knots with multiplicities.
//
// A clamped (non-periodic) direction of n control points and order k has n + k flat values,
// each knot repeated by its multiplicity (Open CASCADE's knot sequence).
//
// A periodic direction of n control points has n + 1 flat values over one period, as B-curves
// take them (edspsBcurve.cpp): the first knot once, then every later knot by its multiplicity,
// the last (first + period) included, whose multiplicity is also the first one's. Reading, the
// seam multiplicity is the larger of the leading and the trailing run, and Open CASCADE gets it
// at both ends (it needs them equal); the pole count is the sum of its multiplicities less the
// seam's.
#pragma once

#include "edspsCore.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace edsps {

struct KnotsAndMults {
    std::vector<double> knots;
    std::vector<int> mults;
    TColStd_Array1OfReal knotArray() const {
        TColStd_Array1OfReal a(1, int(knots.size()));
        for (size_t i = 0; i < knots.size(); ++i) a.SetValue(int(i) + 1, knots[i]);
        return a;
    }
    TColStd_Array1OfInteger multArray() const {
        TColStd_Array1OfInteger a(1, int(mults.size()));
        for (size_t i = 0; i < mults.size(); ++i) a.SetValue(int(i) + 1, mults[i]);
        return a;
    }
};

// Fault 9004 for values that are not finite or decrease, or a periodic vector of one knot.
inline KnotsAndMults flatToKnots(const double* flat, int count, bool periodic) {
    KnotsAndMults out;
    if (count < 2) fail(FAULT_BAD_VALUE);
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(flat[i])) fail(FAULT_BAD_VALUE);
        if (i > 0 && flat[i] < flat[i - 1]) fail(FAULT_BAD_VALUE);
        if (!out.knots.empty() && std::fabs(flat[i] - out.knots.back()) <= 1e-16 * std::max(1.0, std::fabs(flat[i])))
            ++out.mults.back();
        else
            out.knots.push_back(flat[i]), out.mults.push_back(1);
    }
    if (periodic) {
        if (out.knots.size() < 2) fail(FAULT_BAD_VALUE);
        const int m = std::max(out.mults.front(), out.mults.back());
        out.mults.front() = m;
        out.mults.back() = m;
    }
    return out;
}

// The flat vector of knots with multiplicities, in the form above (seam first once).
inline std::vector<double> knotsToFlat(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
                                       bool periodic) {
    std::vector<double> flat;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) {
        const int m = (periodic && i == knots.Lower()) ? 1 : mults(i);
        for (int j = 0; j < m; ++j) flat.push_back(knots(i));
    }
    return flat;
}

}  // namespace edsps
