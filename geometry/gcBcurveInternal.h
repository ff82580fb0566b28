// B-curve data held in vectors, shared by the B-curve members: the kernel read-out (OUBSPC) and
// the kernel make (CRBSPC) of one curve.
#pragma once
#include <algorithm>
#include <vector>

class gcBcurve_w;

struct gcBcurveData_c {
    int dim = 0;
    int order = 0;
    int nCtrl = 0;
    int nProps = 0;  // the kernel's property count: above 0 means periodic
    std::vector<double> ctrl;   // nCtrl x dim reals
    std::vector<double> knots;  // nCtrl + 1 (periodic) or nCtrl + order

    bool periodic() const { return nProps > 0; }
    int knotCount() const { return nProps == 1 ? nCtrl + 1 : nCtrl + order; }
};

// Reads the curve with OUBSPC; false (data untouched) when the kernel refuses.
bool gc_readBcurve(int tag, gcBcurveData_c* data);
// CRBSPC from the data (periodic: property count 1, token 13701); null when the kernel makes
// no curve.
gcBcurve_w* gc_makeBcurve(const gcBcurveData_c& data);

// A new[] copy of the values for a caller to delete[]; one element at least, so an empty vector
// still gives an array.
inline double* gc_newArrayCopy(const std::vector<double>& v) {
    double* out = new double[v.empty() ? 1 : v.size()];
    std::copy(v.begin(), v.end(), out);
    return out;
}
