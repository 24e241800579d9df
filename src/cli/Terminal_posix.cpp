/*
 * Asks the system about standard error's descriptor alone, so redirecting standard output does not
 * change the answer.
 */
#include "cli/Terminal.h"

#include <unistd.h>

namespace o2t {

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace o2t
