// Run by the build, not installed: writes the desktop program's manual page
// from its command line.
//
//   OmbrixToTavrin-docs MANUAL_PAGE

#include <fstream>
#include <iostream>

#include "app/program/CommandLine.h"

int main(int argc, char** argv)
{
    using namespace o2t;
    if (argc != 2) {
        std::cerr << "usage: OmbrixToTavrin-docs MANUAL_PAGE\n";
        return 2;
    }
    std::ofstream manual(argv[1], std::ios::binary);
    WriteManualPage(manual, DesktopManualPage(TCommandLine()));
    manual.close();
    if (!manual) {
        std::cerr << "OmbrixToTavrin-docs: could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
