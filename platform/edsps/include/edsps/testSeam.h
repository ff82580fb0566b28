// Test seams of the kernel: tests arm "the next call of routine R fails with fault T" to drive
// every status mapping of the calling code. Unarmed, a seam costs one relaxed atomic load.
// These entry points exist only in test builds (the library compiled with EDSPS_TEST_SEAMS,
// which ZEP_BUILD_TESTS turns on); a release library defines none of them.
#pragma once
#include "edsps/edspsExport.h"

extern "C" {

// The next call of the routine or PK_ function named `routine` (for example "BOPBYS",
// "PK_ATTRIB_create_empty") returns `fault` without doing anything (the seam is checked before
// anything else, the session check included). Arming a second routine keeps the first armed;
// each seam fires once.
EDSPS_API void edsps_seam_arm(const char* routine, int fault);
// Disarms every seam.
EDSPS_API void edsps_seam_clear(void);
// Number of seams armed and not yet fired.
EDSPS_API int edsps_seam_pending(void);
// The next call of `routine` (SWEENT, SWIENT, CRFASU: 13403; RETLEN: 17202) does nothing
// and reports the result token `state` with ifail 0, as when the kernel made nothing. Each
// fires once and counts as a pending seam; edsps_seam_clear disarms these too.
// Blends: edsps_seam_arm_state("BLEFIX", code) makes the next BLEFIX report the blend fault
// code (16053, 16064, ...) with ifail 0, no new faces, empty output lists, fault entities 0,
// the body unchanged and its blends still pending. edsps_seam_arm_state("BLEFIX.result", code)
// lets the next BLEFIX make its blends and then moves the first new blend face off its edges,
// so that the fix's check of what the blend made fails (16064, the body unchanged).
// edsps_seam_arm("BLECRB" / "BLECVR" /
// "BLEFIX", fault) makes the next call return that ifail (900, 920, ...) doing nothing.
// Checks: edsps_seam_arm_state("CHCKEN", token) makes the next CHCKEN of a body, face, edge or
// vertex report one fault, that token on the entity checked, with ifail 0 and nothing analysed.
// Face-surface exchange: edsps_seam_arm_state("TWSUFA", 13403) makes the next TWSUFA exchange
// nothing and report 13403 with ifail 0; any other state is reported as the result after the
// exchange has been made.
EDSPS_API void edsps_seam_arm_state(const char* routine, int state);
// Number of live entities in the session (for leak checks in tests).
EDSPS_API int edsps_live_entity_count(void);

} // extern "C"
