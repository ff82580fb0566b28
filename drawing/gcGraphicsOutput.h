// The kernel's graphics-output callbacks (frustrum slots 6 to 11). Each runs with the
// calling thread marked as the kernel lock's owner, so wrapper calls made inside it pass
// the lock, and the mark is cleared on every exit.
#pragma once
#include "kernel/gcExport.h"

ZEPGCU_API void GOSGMT(const int* segtype, const int* ntags, const int* tags, const int* ngeom,
                       const double* geom, const int* nlntp, const int* lntp, int* ifail);
ZEPGCU_API void GOOPSG(const int* segtype, const int* ntags, const int* tags, const int* ngeom,
                       const double* geom, const int* nlntp, const int* lntp, int* ifail);
ZEPGCU_API void GOCLSG(const int* segtype, const int* ntags, const int* tags, const int* ngeom,
                       const double* geom, const int* nlntp, const int* lntp, int* ifail);
ZEPGCU_API void GOPIXL(const int* type, const int* count, const double* data, const int* index, int* ifail);
ZEPGCU_API void GOOPPX(const int* type, const int* count, const double* data, const int* index, int* ifail);
ZEPGCU_API void GOCLPX(const int* type, const int* count, const double* data, const int* index, int* ifail);
