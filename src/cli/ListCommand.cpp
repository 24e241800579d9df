// o2t list: the skins an archive or a folder holds, by the names --skin takes.

#include "cli/Json.h"
#include "cli/PathOption.h"
#include "cli/SkinOption.h"
#include "cli/Subcommands.h"
#include "skin/SkinSource.h"

namespace o2t {

void AddListCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    // The path outlives this function: the parser fills it in during parsing and the action reads
    // it later, so both closures share ownership of it.
    auto path = std::make_shared<std::filesystem::path>();
    auto* command = app.add_subcommand(
        "list", "Print the skins of a skin file, an archive or a folder as JSON, shallowest first, by the names "
                "--skin takes");
    AddPathOption(*command, "SKIN", *path, SkinPathHelp())->required();
    command->callback([&context, &action, path] {
        // Parsing only stores the work; it runs when the caller invokes action.
        action = [&context, path] {
            // The source is opened before the first bracket is written, so an exception here
            // leaves no half-finished JSON behind.
            const TSkinSource source(*path);
            TJsonWriter json(context.Out);
            json.BeginObject().Key("skins").BeginArray();
            for (const std::string& name : source.Names())
                json.String(name);
            json.EndArray().EndObject();
            return 0;
        };
    });
}

} // namespace o2t
