#pragma once
// The desktop program's command line: the options it parses, its help, and
// the manual page written from the same texts. --help and --version are
// answered before any window exists, so they work without a display.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <vector>

#include "base/ManualPage.h"

namespace o2t {

struct TCommandLine {
    TCommandLine();
    // Every option but the help, as the parser has them.
    std::vector<const QCommandLineOption*> Options() const;

    QCommandLineParser Parser;
    QCommandLineOption Help;
    QCommandLineOption Version;
    // For scripts (scripts/screenshot.sh, scripts/windows-gui-check.sh),
    // left out of the help.
    QCommandLineOption Screenshot;
    QCommandLineOption Select;
    QCommandLineOption BatchSource;
    QCommandLineOption SaveAs;
};

// The exit status when the arguments ask only for the help or the version,
// which is then printed; nothing otherwise.
std::optional<int> AnswerWithoutWindow(int argc, char** argv);

TManualPage DesktopManualPage(const TCommandLine& commandLine);

} // namespace o2t
