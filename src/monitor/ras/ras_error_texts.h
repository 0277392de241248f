#pragma once

#include "monitor/ras/ras_api.h"

namespace nettal::ras {

// The text of a remote-access error code (above 600); null for a code we do not know.
const char* RasErrorText(DWORD code);

// The system's text of a code up to 600 (what FormatMessage gives on Windows): strerror's
// description. Copies it NUL-terminated into buffer and returns the characters written;
// 0 when the code has no description or the buffer is too small.
DWORD SystemErrorText(DWORD code, char* buffer, DWORD size);

} // namespace nettal::ras
