#pragma once
// What every subcommand shares: the output streams and the global options.

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "skin/SkinSession.h"

struct TCliContext {
    std::ostream& Out;
    std::ostream& Err;
    std::optional<std::filesystem::path> DataDir; // --data-dir
};

// The session paths: --data-dir for the side files and "tmp" when given,
// otherwise the installation's defaults.
TSessionPaths CliSessionPaths(const TCliContext& context);

// A session whose side files are read as the program does at start; an
// unreadable "NotShowCaptions.dat" is reported and the session goes on with
// an empty list, as the desktop program does.
std::unique_ptr<TSkinSession> MakeCliSession(const TCliContext& context);
// The same, writing "tmp" into workDir.
std::unique_ptr<TSkinSession> MakeCliSession(const TCliContext& context, const std::filesystem::path& workDir);

// Prints the error as the standard error report shows it; returns 1.
int ReportFailure(const TCliContext& context, const std::exception& error);
