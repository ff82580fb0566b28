// Private temporary directories for files a library writes for its own use.
#pragma once
#include "mfc/CString.h"
#include "zeputu/utExport.h"

// Creates a new directory under the system's temporary directory ($TMPDIR, else /tmp),
// readable and writable by the current user only (mode 0700), and returns its path ending in
// a separator, so that names can be appended directly; the empty text on failure.
ZEPUTU_API CString su_CreateTempDirectory();
