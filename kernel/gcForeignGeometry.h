// Foreign geometry known to the frustrum: two curves ("SDL/sine", "SDL/helix") and three
// surfaces ("SDL/corrugated", "SDL/incline", "SDL/franke") with their evaluators.
#pragma once
#include "kernel/gcExport.h"

// ifail is FG_UNKNOWN_KEY for an unmatched key and FG_BAD_DATA when the sine does not get exactly
// 2 reals with the second above 0. On failure *handle is null.
ZEPGCU_API void FGCRCU(const char* key, const int* keylen, const int* nints, const int* ints,
                       const int* nreals, const double* reals, int* flags, void** handle, int* ifail);
// The corrugated surface needs exactly 3 reals, the last two above 0; the other two surfaces take
// no notice of reals.
ZEPGCU_API void FGCRSU(const char* key, const int* keylen, const int* nints, const int* ints,
                       const int* nreals, const double* reals, int* flags, void** handle, int* ifail);
// t is a single parameter; out receives 3 * (nderiv + 1) doubles for nderiv from 0 to 2.
ZEPGCU_API void FGEVCU(const int* ints, const double* reals, void* const* handle, const double* t,
                       const int* nderiv, double* out, int* ifail);
// shape 2 asks for a full grid of derivatives; other values get the triangular layout.
ZEPGCU_API void FGEVSU(const int* ints, const double* reals, void* const* handle, const double* u,
                       const double* v, const int* nu, const int* nv, const int* shape, double* out,
                       int* ifail);
// range receives two doubles; a handle other than the sine's gives FG_NO_RANGE.
ZEPGCU_API void FGPRCU(const int* ints, const double* reals, void* const* handle, double* range,
                       int* flag, int* ifail);
// box receives four doubles in the order u low, u high, v low, v high, and flags two ints.
ZEPGCU_API void FGPRSU(const int* ints, const double* reals, void* const* handle, double* box,
                       int* flags, int* ifail);

// The evaluators a handle can hold (arguments of FGEVCU and FGEVSU).
ZEPGCU_API void gc_fgSineCurve(const int* ints, const double* reals, void* const* handle,
                               const double* t, const int* nderiv, double* out, int* ifail);
// reals is ignored and may be null.
ZEPGCU_API void gc_fgHelixCurve(const int* ints, const double* reals, void* const* handle,
                                const double* t, const int* nderiv, double* out, int* ifail);
ZEPGCU_API void gc_fgCorrugatedSurface(const int* ints, const double* reals, void* const* handle,
                                       const double* u, const double* v, const int* nu, const int* nv,
                                       const int* shape, double* out, int* ifail);
ZEPGCU_API void gc_fgInclineSurface(const int* ints, const double* reals, void* const* handle,
                                    const double* u, const double* v, const int* nu, const int* nv,
                                    const int* shape, double* out, int* ifail);
ZEPGCU_API void gc_fgFrankeSurface(const int* ints, const double* reals, void* const* handle,
                                   const double* u, const double* v, const int* nu, const int* nv,
                                   const int* shape, double* out, int* ifail);
