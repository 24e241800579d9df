#include "cli/Terminal.h"

#include <windows.h>

namespace o2t {

bool StandardErrorIsTerminal()
{
    // Only a console has a console mode; _isatty would also say yes for NUL.
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace o2t
