/*
 * Binds four command line flags to the fields of a TDisplayFlags and turns them into display
 * options; Options gives the user's choice only after parsing.
 */
#include "cli/DisplayOptions.h"

namespace o2t {

// The parser keeps references to these fields, so the object must stay where it is until parsing
// ends.
void TDisplayFlags::AddTo(CLI::App& command)
{
    command.add_flag("--show-bars", ShowBars, "Draw the seek, volume and pan bar images");
    command.add_flag("--show-analyzer", ShowAnalyzer, "Draw the analyzer image");
    command.add_flag("--all-captions", AllCaptions, "Draw the caption of every element whose options hold CAPTION");
    command.add_flag("--no-alpha-priority", NoAlphaPriority,
                     "Take the window's transparency from its key colour even when its PNG has an alpha channel");
}

TDisplayOptions TDisplayFlags::Options() const
{
    TDisplayOptions options;
    options.ShowBars = ShowBars;
    options.ShowAnalyzer = ShowAnalyzer;
    options.AllCaptions = AllCaptions;
    // The flag is a negative: without it AlphaFirst is true.
    options.AlphaFirst = !NoAlphaPriority;
    return options;
}

} // namespace o2t
