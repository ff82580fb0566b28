// Piecewise-polynomial surfaces: CRPWPS (a B-surface from a grid of polynomial patches). Each
// patch becomes Bezier points direction by direction in the curves' bases; patch (i, h) runs over
// [i, i + 1] x [h, h + 1] of the B-surface, whose interior knots have multiplicity degree.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsPolynomial.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <vector>

namespace edsps {
namespace {

constexpr int kMaxOrder = 26;
constexpr double kJoinGap = 1e-6;  // patches whose shared boundaries lie farther apart make no surface

// One patch's ku x kv coefficient points (u fastest) as Bezier points: rows along u, then columns.
std::vector<double> patchToBezier(const double* c, int dim, int ku, int kv, int basis) {
    std::vector<double> rows(size_t(dim * ku * kv));
    for (int n = 0; n < kv; ++n) {
        const std::vector<double> b = toBezier(c + size_t(n * ku * dim), dim, ku, basis);
        std::copy(b.begin(), b.end(), rows.begin() + long(n * ku * dim));
    }
    std::vector<double> out(rows.size()), column(size_t(dim * kv));
    for (int m = 0; m < ku; ++m) {
        for (int n = 0; n < kv; ++n)
            for (int x = 0; x < dim; ++x) column[size_t(n * dim + x)] = rows[size_t((n * ku + m) * dim + x)];
        const std::vector<double> b = toBezier(column.data(), dim, kv, basis);
        for (int n = 0; n < kv; ++n)
            for (int x = 0; x < dim; ++x) out[size_t((n * ku + m) * dim + x)] = b[size_t(n * dim + x)];
    }
    return out;
}

TColStd_Array1OfReal unitKnots(int count) {
    TColStd_Array1OfReal k(1, count + 1);
    for (int j = 0; j <= count; ++j) k.SetValue(j + 1, double(j));
    return k;
}
TColStd_Array1OfInteger bezierMults(int count, int order) {
    TColStd_Array1OfInteger m(1, count + 1);
    for (int j = 0; j <= count; ++j) m.SetValue(j + 1, (j == 0 || j == count) ? order : order - 1);
    return m;
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRPWPS(const int* dimension, const int* uOrder, const int* vOrder, const int* uPatches, const int* vPatches,
            const double* coefficients, const int* basis, int* surface, int* ifail) {
    kiCall("CRPWPS", ifail, [&] {
        const int dim = needArg(dimension), ku = needArg(uOrder), kv = needArg(vOrder);
        const int su = needArg(uPatches), sv = needArg(vPatches), form = needArg(basis);
        int& out = needArg(surface);
        if (coefficients == nullptr) fail(FAULT_NULL_ARGUMENT);
        if ((dim != 3 && dim != 4) || ku < 2 || kv < 2 || ku > kMaxOrder || kv > kMaxOrder || su < 1 || sv < 1 ||
            long(su) * sv > 100000)
            fail(FAULT_BAD_VALUE);
        if (form == POLY_BASIS_HERMITE && (ku != 4 || kv != 4)) fail(FAULT_BAD_VALUE);
        const long perPatch = long(dim) * ku * kv;
        for (long i = 0; i < perPatch * su * sv; ++i)
            if (!std::isfinite(coefficients[i])) fail(FAULT_BAD_VALUE);
        const int pu = ku - 1, pv = kv - 1, nu = su * pu + 1, nv = sv * pv + 1;
        // The global net of Bezier points: patch (i, h) point (a, b) is net point (i pu + a, h pv + b);
        // a point a neighbour has set already must agree with it.
        std::vector<double> net(size_t(nu) * size_t(nv) * size_t(dim));
        std::vector<char> set(size_t(nu) * size_t(nv), 0);
        for (int h = 0; h < sv; ++h)
            for (int i = 0; i < su; ++i) {
                const std::vector<double> b =
                    patchToBezier(coefficients + size_t(h * su + i) * size_t(perPatch), dim, ku, kv, form);
                for (int bb = 0; bb < kv; ++bb)
                    for (int a = 0; a < ku; ++a) {
                        const size_t at = size_t(h * pv + bb) * size_t(nu) + size_t(i * pu + a);
                        const double* q = b.data() + size_t((bb * ku + a) * dim);
                        double* g = net.data() + at * size_t(dim);
                        if (set[at]) {
                            for (int x = 0; x < dim; ++x)
                                if (std::fabs(g[x] - q[x]) > kJoinGap) fail(FAULT_BAD_VALUE);
                        } else {
                            std::copy(q, q + dim, g);
                            set[at] = 1;
                        }
                    }
            }
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        TColStd_Array2OfReal weights(1, nu, 1, nv);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double* q = net.data() + (size_t(j) * size_t(nu) + size_t(i)) * size_t(dim);
                const double w = dim == 4 ? q[3] : 1.0;
                if (!(w > 0.0)) fail(FAULT_BAD_VALUE);
                const gp_Pnt pole(q[0] / w, q[1] / w, q[2] / w);
                needInBox(pole);
                poles.SetValue(i + 1, j + 1, pole);
                weights.SetValue(i + 1, j + 1, w);
            }
        Handle(Geom_BSplineSurface) s;
        try {
            const TColStd_Array1OfReal uk = unitKnots(su), vk = unitKnots(sv);
            const TColStd_Array1OfInteger um = bezierMults(su, ku), vm = bezierMults(sv, kv);
            s = dim == 4 ? new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, pu, pv)
                         : new Geom_BSplineSurface(poles, uk, vk, um, vm, pu, pv);
        } catch (const Standard_Failure&) {
            fail(FAULT_BAD_VALUE);
        }
        out = geometryTagFor(s, 0, true);
    });
}

}  // extern "C"
