#pragma once
// What every subcommand shares: the output streams, the global options, and
// opening the skin a command names as the window would.

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "base/SessionPaths.h"
#include "preview/Composer.h"
#include "skin/SkinReader.h"

namespace o2t {

struct TCliContext {
    std::ostream& Out;
    std::ostream& Err;
    std::optional<std::filesystem::path> DataDir; // --data-dir
};

struct TSkinOption;

// The paths: --data-dir for the side files and "tmp" when given, otherwise
// the installation's defaults.
TSessionPaths CliSessionPaths(const TCliContext& context);

// The read settings with the side files read as the program does at start:
// an unreadable "NotShowCaptions.dat" is reported and the command goes on
// with an empty list, as the desktop program does. "tmp" goes to workDir
// when given.
TReadSettings CliReadSettings(const TCliContext& context, const std::optional<std::filesystem::path>& workDir = {});

// Whether opening a skin composes its preview: the commands that show the
// pictures or what composing them notes do; a conversion composes its own
// images, as a batch does, and needs no preview before.
enum class TCliPreview { Composed, Skipped };

// One skin opened for a command, as the window opens it with its boxes set
// so, and composed unless the command says otherwise.
struct TCliSkin {
    TComposer Composer;
    TReadSettings Settings;
    TDisplayOptions Display;
    TSkinDocument Document;
    TStateBitmaps States;
};
std::unique_ptr<TCliSkin> OpenCliSkin(const TCliContext& context, const TSkinOption& skin,
                                      const TDisplayOptions& display,
                                      const std::optional<std::filesystem::path>& workDir = {},
                                      TCliPreview preview = TCliPreview::Composed);

// Prints the error as the standard error report shows it, with its detail
// (ErrorDetail) after it in parentheses; returns 1.
int ReportFailure(const TCliContext& context, const std::exception& error);

// A message with a detail after it in parentheses, when there is one.
std::string WithDetail(const std::string& message, const std::string& detail);

} // namespace o2t
