#pragma once
// What is written about o2t beside the program, from the parser that runs
// it: its manual page and its bash completion. Both follow a new option or
// subcommand without being edited.

#include <CLI/CLI.hpp>

#include <iosfwd>

#include "base/ManualPage.h"

namespace o2t {

// Whether the option takes a value: flags (--help, --bmp) take none.
inline bool TakesValue(const CLI::Option& option)
{
    return option.get_items_expected_max() > 0;
}

TManualPage O2tManualPage(const CLI::App& app);
void WriteBashCompletion(std::ostream& out, const CLI::App& app);

} // namespace o2t
