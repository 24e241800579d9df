#include "cli/Commands.h"

#include <ostream>

#include "cli/Subcommands.h"
#include "cli/PathOption.h"

namespace o2t {

int RunO2t(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Converts skins of the Ombrix player into skins of the Tavrin player.\n"
                 "Exit status: 0 done, 1 the operation failed (the message is printed), 2 usage error.",
                 "o2t"};
    app.require_subcommand(1);
    app.fallthrough();
    // "/name" is a path on every system, never an option.
    app.allow_windows_style_options(false);
    TCliContext context{out, err, std::nullopt};
    std::filesystem::path dataDir;
    AddPathOption(app, "--data-dir", dataDir,
                   "Folder of CommandID.dat, Convert.dat, NotShowCaptions.dat and of the temporary file \"tmp\" "
                   "(default: the program's folder)");

    TCommandAction action;
    AddTableCommand(app, context, action);
    AddImageCommand(app, context, action);
    AddComposeCommand(app, context, action);
    AddConvertCommand(app, context, action);
    AddBatchCommand(app, context, action);
    AddCheckCommand(app, context, action);
    AddListCommand(app, context, action);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? 0 : 2;
    }
    if (!dataDir.empty()) context.DataDir = dataDir;
    if (!action) return 0;
    try {
        return action();
    } catch (const std::exception& e) {
        return ReportFailure(context, e);
    }
}

} // namespace o2t
