/*
 * Builds the parser with its subcommands, parses the command line and runs what was chosen.
 * Parsing only leaves a command in action; it is called afterwards, once the data folder is in the
 * context. A usage error thus ends the run before the command starts.
 */
#include "cli/Commands.h"

#include <ostream>

#include "base/SideFiles.h"
#include "base/Version.h"
#include "cli/PathOption.h"
#include "cli/Subcommands.h"

namespace o2t {

std::unique_ptr<CLI::App> MakeO2tApp(TCliContext& context, TCommandAction& action, std::filesystem::path& dataDir)
{
    auto app = std::make_unique<CLI::App>(
        "Converts skins of the Ombrix player into skins of the Tavrin player.\n"
        "Exit status: 0 done, 1 the operation failed (the message is printed), 2 usage error.",
        "o2t");
    app->require_subcommand(1);
    // Options a subcommand does not know go up to the parent, so --data-dir also works after the
    // subcommand's name.
    app->fallthrough();
    // "/name" is a path on every system, never an option.
    app->allow_windows_style_options(false);
    app->set_version_flag("--version", VersionLine("o2t"), "Print the program's name and version and exit");
    AddPathOption(*app, "--data-dir", dataDir,
                  "Folder of " + std::string(kSideFileList) +
                      " and of the temporary file \"tmp\" (default: the program's folder)");

    AddInspectCommand(*app, context, action);
    AddImageCommand(*app, context, action);
    AddComposeCommand(*app, context, action);
    AddConvertCommand(*app, context, action);
    AddBatchCommand(*app, context, action);
    AddCheckCommand(*app, context, action);
    AddListCommand(*app, context, action);
    return app;
}

int RunO2t(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    TCliContext context{out, err, std::nullopt};
    std::filesystem::path dataDir;
    TCommandAction action;
    const std::unique_ptr<CLI::App> app = MakeO2tApp(context, action, dataDir);
    try {
        app->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive as a ParseError too, with exit code 0; CLI11's other
        // codes all become 2.
        return app->exit(e, out, err) == 0 ? 0 : 2;
    }
    // The commands hold context by reference, so they see a value set here, after they were
    // registered.
    if (!dataDir.empty()) context.DataDir = dataDir;
    if (!action) return 0;
    try {
        return action();
    } catch (const std::exception& e) {
        return ReportFailure(context, e);
    }
}

} // namespace o2t
