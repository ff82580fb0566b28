#include "drawing/gcGraphicsOutput.h"
#include "kernel/gcKernelLock.h"

// Until drawing output collects what the kernel renders, each callback accepts its call
// under the owner guard and reports success.

void GOSGMT(const int*, const int*, const int*, const int*, const double*, const int*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}

void GOOPSG(const int*, const int*, const int*, const int*, const double*, const int*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}

void GOCLSG(const int*, const int*, const int*, const int*, const double*, const int*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}

void GOPIXL(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}

void GOOPPX(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}

void GOCLPX(const int*, const int*, const double*, const int*, int* ifail) {
    gcKernelOwnerGuard_c owner;
    *ifail = 0;
}
