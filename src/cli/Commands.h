#pragma once
// The o2t command line: one function per subcommand over the core. Exit
// status 0 on success, 1 when the operation failed (the message goes to the
// error stream as the error report shows it), 2 for a usage error.

#include <iosfwd>

namespace o2t {

int RunO2t(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace o2t
