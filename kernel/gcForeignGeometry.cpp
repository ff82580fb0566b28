/*
 * Computes points and derivatives of two curves and three surfaces that are selected by key text.
 * Creation matches the key, checks the real parameters where a shape has limits, and returns the
 * address of the matching evaluator as the handle. Evaluation compares the handle with the known
 * evaluators and only then casts it back and calls it. The range calls recognise a shape by the
 * same comparison and read its limits from the reals. No state is kept between calls, so the shape
 * parameters come from the reals passed each time.
 */
#include "kernel/gcForeignGeometry.h"
#include "edsps/tokens.h"
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

typedef void (*CurveEval_f)(const int*, const double*, void* const*, const double*, const int*, double*, int*);
typedef void (*SurfEval_f)(const int*, const double*, void* const*, const double*, const double*, const int*,
                           const int*, const int*, double*, int*);

const double kPi = 3.14159265358979323846;

// The handle is the evaluator's own address, so comparing handles identifies the shape. A handle
// must be cast back to the signature it came from before it is called.
void* handleOf(CurveEval_f f) { return reinterpret_cast<void*>(f); }
void* handleOf(SurfEval_f f) { return reinterpret_cast<void*>(f); }

// A key of length n matches a known key when its n characters equal the known key's first
// n, capitals compared, checked from the last character to the first.
bool keyMatches(const char* key, int n, const char* known) {
    // A missing length arrives here as -1 and matches nothing.
    if (n < 0 || (n > 0 && !key)) return false;
    // A key longer than the known one fails, which also keeps known[i] inside its text. A shorter
    // one can pass: "sdl/h" with n = 5 matches "SDL/helix".
    if (static_cast<size_t>(n) > std::strlen(known)) return false;
    for (int i = n - 1; i >= 0; --i)
        if (std::toupper(static_cast<unsigned char>(key[i])) != std::toupper(static_cast<unsigned char>(known[i])))
            return false;
    return true;
}

void put(double* out, int slot, double x, double y, double z) {
    out[3 * slot] = x;
    out[3 * slot + 1] = y;
    out[3 * slot + 2] = z;
}

struct SurfaceDerivs {
    double S[3], Su[3], Suu[3], Sv[3], Svv[3], Suv[3];
};

// Writes the derivatives the layout places for the orders and shape asked (at most second
// order) and sets the ifail.
void writeSurface(const SurfaceDerivs& d, int nu, int nv, int shape, double* out, int* ifail) {
    put(out, 0, d.S[0], d.S[1], d.S[2]);
    // Shape 2 is a full grid of nu + 1 slots per v order: with nu = nv = 1 the slots are S, Su,
    // Sv, Suv. Other shapes shorten each row by one: with nu = nv = 2 they are S, Su, Suu, Sv,
    // Suv, Svv, so Svv lands in slot 5 instead of 6.
    const bool rect = shape == 2;
    if (nu >= 1) put(out, 1, d.Su[0], d.Su[1], d.Su[2]);
    if (nu >= 2) put(out, 2, d.Suu[0], d.Suu[1], d.Suu[2]);
    if (nv >= 1) put(out, nu + 1, d.Sv[0], d.Sv[1], d.Sv[2]);
    if (nv >= 2) put(out, rect ? 2 * nu + 2 : 2 * nu + 1, d.Svv[0], d.Svv[1], d.Svv[2]);
    if ((rect && nu >= 1 && nv >= 1) || (!rect && nu >= 2)) put(out, nu + 2, d.Suv[0], d.Suv[1], d.Suv[2]);
    // The lower derivatives are already written when an order is refused. On the grid, nu = 2 with
    // nv = 1 fails because it includes a third-order mixed derivative that is not computed; on the
    // other layout only an order above 2 in one direction fails.
    if (rect) *ifail = nu + nv >= 3 ? edsps::FG_BAD_ORDER : 0;
    else *ifail = (nu > 2 || nv > 2) ? edsps::FG_BAD_ORDER : 0;
}

bool surfaceArgsOk(const double* u, const double* v, const int* nu, const int* nv, const int* shape,
                   double* out, int* ifail) {
    if (!u || !v || !nu || !nv || !shape || !out || *nu < 0 || *nv < 0) {
        *ifail = 1;
        return false;
    }
    return true;
}

} // namespace

// ---- creation -------------------------------------------------------------------------------

void FGCRCU(const char* key, const int* keylen, const int*, const int*, const int* nreals, const double* reals,
            int*, void** handle, int* ifail) {
    *ifail = 0;
    if (handle) *handle = nullptr;
    void* chosen = nullptr;
    const int n = keylen ? *keylen : -1;
    const int count = nreals ? *nreals : 0;
    // The tests run in order and the first match wins, so a key cut to "SDL/" gives the sine.
    if (keyMatches(key, n, "SDL/sine")) {
        // reals[0] is the amplitude and reals[1] the upper end of the range that FGPRCU reports,
        // hence the demand that it be positive.
        if (count == 2 && reals && reals[1] > 0.0) chosen = handleOf(&gc_fgSineCurve);
        else *ifail = edsps::FG_BAD_DATA;
    } else if (keyMatches(key, n, "SDL/helix")) {
        chosen = handleOf(&gc_fgHelixCurve);
    } else {
        *ifail = edsps::FG_UNKNOWN_KEY;
    }
    if (*ifail == 0 && (!chosen || !handle)) *ifail = edsps::FG_NO_HANDLE;
    if (*ifail == 0) *handle = chosen;
}

void FGCRSU(const char* key, const int* keylen, const int*, const int*, const int* nreals, const double* reals,
            int*, void** handle, int* ifail) {
    *ifail = 0;
    if (handle) *handle = nullptr;
    void* chosen = nullptr;
    const int n = keylen ? *keylen : -1;
    const int count = nreals ? *nreals : 0;
    if (keyMatches(key, n, "SDL/franke")) {
        chosen = handleOf(&gc_fgFrankeSurface);
    } else if (keyMatches(key, n, "SDL/incline")) {
        chosen = handleOf(&gc_fgInclineSurface);
    } else if (keyMatches(key, n, "SDL/corrugated")) {
        // The amplitude comes first, then the u and v lengths that FGPRSU returns as upper limits;
        // both must be positive or the box would be empty.
        if (count == 3 && reals && reals[1] > 0.0 && reals[2] > 0.0) chosen = handleOf(&gc_fgCorrugatedSurface);
        else *ifail = edsps::FG_BAD_DATA;
    } else {
        *ifail = edsps::FG_UNKNOWN_KEY;
    }
    if (*ifail == 0 && (!chosen || !handle)) *ifail = edsps::FG_NO_HANDLE;
    if (*ifail == 0) *handle = chosen;
}

// ---- evaluation -----------------------------------------------------------------------------

void FGEVCU(const int* ints, const double* reals, void* const* handle, const double* t, const int* nderiv,
            double* out, int* ifail) {
    // Only a handle that holds one of the curve evaluators is called.
    void* h = handle ? *handle : nullptr;
    if (h != handleOf(&gc_fgSineCurve) && h != handleOf(&gc_fgHelixCurve)) {
        *ifail = edsps::FG_NO_HANDLE;
        return;
    }
    *ifail = 0;
    reinterpret_cast<CurveEval_f>(h)(ints, reals, handle, t, nderiv, out, ifail);
}

void FGEVSU(const int* ints, const double* reals, void* const* handle, const double* u, const double* v,
            const int* nu, const int* nv, const int* shape, double* out, int* ifail) {
    // The cast below is valid only for these three addresses; a curve handle has another signature
    // and is refused.
    void* h = handle ? *handle : nullptr;
    if (h != handleOf(&gc_fgCorrugatedSurface) && h != handleOf(&gc_fgInclineSurface) &&
        h != handleOf(&gc_fgFrankeSurface)) {
        *ifail = edsps::FG_NO_HANDLE;
        return;
    }
    *ifail = 0;
    reinterpret_cast<SurfEval_f>(h)(ints, reals, handle, u, v, nu, nv, shape, out, ifail);
}

void FGPRCU(const int*, const double* reals, void* const* handle, double* range, int* flag, int* ifail) {
    // Only the sine has a range here; a helix handle gets FG_NO_RANGE although it can be
    // evaluated.
    if (!handle || *handle != handleOf(&gc_fgSineCurve) || !reals || !range || !flag) {
        *ifail = edsps::FG_NO_RANGE;
        return;
    }
    range[0] = 0.0;
    range[1] = reals[1];
    *flag = 1;
    *ifail = 0;
}

void FGPRSU(const int*, const double* reals, void* const* handle, double* box, int* flags, int* ifail) {
    if (!handle || *handle != handleOf(&gc_fgCorrugatedSurface) || !reals || !box || !flags) {
        *ifail = edsps::FG_NO_RANGE;
        return;
    }
    box[0] = 0.0;
    box[1] = reals[1];
    box[2] = 0.0;
    box[3] = reals[2];
    flags[0] = flags[1] = 1;
    *ifail = 0;
}

// ---- the evaluators -------------------------------------------------------------------------

void gc_fgSineCurve(const int*, const double* reals, void* const*, const double* t, const int* nderiv,
                    double* out, int* ifail) {
    if (!reals || !t || !nderiv || !out) {
        *ifail = 1;
        return;
    }
    // The wave has period 1 in t. At t = 0.25, w is pi/2, so the point is (0.25, A, 0), the slope
    // in y is 0 and the second derivative in y is -4 pi^2 A.
    const double A = reals[0], w = 2.0 * kPi * *t;
    put(out, 0, *t, A * std::sin(w), 0.0);
    if (*nderiv >= 1) put(out, 1, 1.0, 2.0 * kPi * A * std::cos(w), 0.0);
    if (*nderiv >= 2) put(out, 2, 0.0, -4.0 * kPi * kPi * A * std::sin(w), 0.0);
    *ifail = *nderiv > 2 ? edsps::FG_BAD_ORDER : 0;
}

void gc_fgHelixCurve(const int*, const double*, void* const*, const double* t, const int* nderiv, double* out,
                     int* ifail) {
    if (!t || !nderiv || !out) {
        *ifail = 1;
        return;
    }
    // Two turns of unit radius for each unit of t, rising 0.5 per turn; each differentiation
    // brings down a factor of 4 pi.
    const double w = 4.0 * kPi * *t;
    put(out, 0, std::cos(w), std::sin(w), *t);
    if (*nderiv >= 1) put(out, 1, -4.0 * kPi * std::sin(w), 4.0 * kPi * std::cos(w), 1.0);
    if (*nderiv >= 2) put(out, 2, -16.0 * kPi * kPi * std::cos(w), -16.0 * kPi * kPi * std::sin(w), 0.0);
    *ifail = *nderiv > 2 ? edsps::FG_BAD_ORDER : 0;
}

void gc_fgCorrugatedSurface(const int*, const double* reals, void* const*, const double* u, const double* v,
                            const int* nu, const int* nv, const int* shape, double* out, int* ifail) {
    if (!reals || !surfaceArgsOk(u, v, nu, nv, shape, out, ifail)) {
        *ifail = 1;
        return;
    }
    const double A = reals[0], w = 2.0 * kPi * *u;
    // The height depends on u alone, so Sv is the constant (0, 1, 0) and Svv and Suv are zero.
    SurfaceDerivs d{{*u, *v, A * std::sin(w)}, {1.0, 0.0, 2.0 * kPi * A * std::cos(w)},
                    {0.0, 0.0, -4.0 * kPi * kPi * A * std::sin(w)}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0},
                    {0.0, 0.0, 0.0}};
    writeSurface(d, *nu, *nv, *shape, out, ifail);
}

void gc_fgInclineSurface(const int*, const double*, void* const*, const double* u, const double* v, const int* nu,
                         const int* nv, const int* shape, double* out, int* ifail) {
    if (!surfaceArgsOk(u, v, nu, nv, shape, out, ifail)) return;
    // The plane z = u: its first derivatives are constant and its second ones zero.
    SurfaceDerivs d{{*u, *v, *u}, {1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    writeSurface(d, *nu, *nv, *shape, out, ifail);
}

void gc_fgFrankeSurface(const int*, const double*, void* const*, const double* u, const double* v, const int* nu,
                        const int* nv, const int* shape, double* out, int* ifail) {
    if (!surfaceArgsOk(u, v, nu, nv, shape, out, ifail)) return;
    // X and Y scale u and v by 9, so a first derivative carries a factor of 9 and a second
    // derivative 81.
    const double X = 9.0 * *u, Y = 9.0 * *v;
    const double E1 = std::exp(-((X - 2) * (X - 2) + (Y - 2) * (Y - 2)) / 4.0);
    const double E2 = std::exp(-(X + 1) * (X + 1) / 49.0 - (Y + 1) / 10.0);
    const double E3 = std::exp(-((X - 7) * (X - 7) + (Y - 3) * (Y - 3)) / 4.0);
    const double E4 = std::exp(-(X - 4) * (X - 4) - (Y - 7) * (Y - 7));
    const double F = 0.75 * E1 + 0.75 * E2 + 0.5 * E3 - 0.2 * E4;
    // The coefficients are products worked out beforehand: for E1, 0.75 * 9 / 2 gives 3.375, and
    // for E2, 0.75 * 9 * 2 / 49 gives 0.27551. Changing a weight or an exponent above means
    // recomputing the matching numbers in all five derivative formulas.
    const double Fu = -3.375 * (X - 2) * E1 - 0.27551 * (X + 1) * E2 - 2.25 * (X - 7) * E3 + 3.6 * (X - 4) * E4;
    const double Fv = -3.375 * (Y - 2) * E1 - 0.675 * E2 - 2.25 * (Y - 3) * E3 + 3.6 * (Y - 7) * E4;
    const double Fuu = (15.1875 * (X - 2) * (X - 2) - 30.375) * E1 + (0.101208 * (X + 1) * (X + 1) - 2.47959) * E2 +
                       (10.125 * (X - 7) * (X - 7) - 20.25) * E3 + (32.4 - 64.8 * (X - 4) * (X - 4)) * E4;
    const double Fvv = (15.1875 * (Y - 2) * (Y - 2) - 30.375) * E1 + 0.6075 * E2 +
                       (10.125 * (Y - 3) * (Y - 3) - 20.25) * E3 + (32.4 - 64.8 * (Y - 7) * (Y - 7)) * E4;
    const double Fuv = 15.1875 * (X - 2) * (Y - 2) * E1 + 0.24796 * (X + 1) * E2 + 10.125 * (X - 7) * (Y - 3) * E3 -
                       64.8 * (X - 4) * (Y - 7) * E4;
    SurfaceDerivs d{{*u, *v, F}, {1.0, 0.0, Fu}, {0.0, 0.0, Fuu}, {0.0, 1.0, Fv}, {0.0, 0.0, Fvv}, {0.0, 0.0, Fuv}};
    writeSurface(d, *nu, *nv, *shape, out, ifail);
}
