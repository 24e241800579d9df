#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include <ostream>

int RunO2t(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"o2t: converts Ombrix skins into Tavrin skins", "o2t"};
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    return 0;
}
