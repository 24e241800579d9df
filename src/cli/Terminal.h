#pragma once
// Whether the command line's output goes to a person.

namespace o2t {

// True when standard error is a terminal (a console), where a progress line
// that redraws itself is read; false for a pipe or a file.
bool StandardErrorIsTerminal();

} // namespace o2t
