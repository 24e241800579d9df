#pragma once
// Each subcommand registers its options with the parser and, when chosen,
// leaves the work to run in action.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <memory>

#include "cli/CliContext.h"

namespace o2t {

using TCommandAction = std::function<int()>;

void AddInspectCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddImageCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddComposeCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddConvertCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddBatchCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddCheckCommand(CLI::App& app, TCliContext& context, TCommandAction& action);
void AddListCommand(CLI::App& app, TCliContext& context, TCommandAction& action);

// The whole command line, every subcommand registered: what RunO2t parses,
// and what the manual page and the shell completion are written from.
std::unique_ptr<CLI::App> MakeO2tApp(TCliContext& context, TCommandAction& action, std::filesystem::path& dataDir);

} // namespace o2t
