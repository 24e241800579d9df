// Run by the build, not installed: writes o2t's manual page and bash
// completion from its parser.
//
//   o2t-docs MANUAL_PAGE COMPLETION

#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/Documentation.h"
#include "cli/Subcommands.h"

int main(int argc, char** argv)
{
    using namespace o2t;
    if (argc != 3) {
        std::cerr << "usage: o2t-docs MANUAL_PAGE COMPLETION\n";
        return 2;
    }
    std::ostringstream unused;
    TCliContext context{unused, unused, std::nullopt};
    TCommandAction action;
    std::filesystem::path dataDir;
    const auto app = MakeO2tApp(context, action, dataDir);

    std::ofstream manual(argv[1], std::ios::binary);
    WriteManualPage(manual, O2tManualPage(*app));
    std::ofstream completion(argv[2], std::ios::binary);
    WriteBashCompletion(completion, *app);
    manual.close();
    completion.close();
    if (!manual || !completion) {
        std::cerr << "o2t-docs: could not write " << argv[1] << " and " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
