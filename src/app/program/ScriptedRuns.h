#pragma once
// The program run by a script rather than a person (scripts/screenshot.sh,
// scripts/windows-gui-check.sh): hidden options that save pictures of the
// windows, or save the skin opened, and quit. Such a run keeps settings of
// its own, so that the user's stay as they were, and nobody is there to
// close a dialog: errors go to the standard error and fail the run, and
// choices take their first answer.

#include <memory>
#include <optional>

#include <QString>
#include <QTemporaryDir>

#include "app/program/CommandLine.h"
#include "app/window/TForm1.h"

namespace o2t {

class TScriptedRuns {
  public:
    // Over the program's command line, whose hidden options say what to do.
    explicit TScriptedRuns(const TCommandLine& commandLine);

    // After the parser has processed the command line: whether a script
    // runs the program.
    bool Scripted() const;
    // The services of such a run, errors counted here.
    TForm1Services Services();
    // Saves or takes the pictures once the skin given (if any) is open, and
    // gives the program's exit status.
    int Run(TForm1& form);

  private:
    const TCommandLine& commandLine_;
    std::optional<QTemporaryDir> settings_;
    int errors_ = 0;
};

} // namespace o2t
