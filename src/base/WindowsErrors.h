#pragma once
// Windows reports failures as its own error codes; the tool's messages are
// keyed by errno values, so the Windows side maps them once, here. Only the
// _windows files include this.

namespace o2t {

// The errno value closest to a GetLastError code (EIO for the unknown ones).
int ErrnoFromWindowsError(unsigned long code);

} // namespace o2t
