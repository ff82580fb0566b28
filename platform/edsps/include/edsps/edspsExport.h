// Export macro of the kernel stand-in library (edsps).
#pragma once

#if defined(EDSPS_BUILD)
#define EDSPS_API __attribute__((visibility("default")))
#else
#define EDSPS_API
#endif
