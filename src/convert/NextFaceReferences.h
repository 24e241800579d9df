#pragma once
// The "SetTargetSSF" references of a converted skin: where each next face's
// converted file lies, as the target file names it from its own folder.

#include <filesystem>
#include <vector>

#include "skin/AnsiText.h"

class TSkinSession;

// The references the window element writes for a skin saved into
// outputFolder, in the order of the next-face keys. A face that is missing
// gets none; so does one whose reference code page 932 cannot hold (a folder
// on its way has a name outside it), which is noted in the report's save
// notes. Empty for a skin without a window element, the only one that
// writes them.
std::vector<AnsiString> NextFaceReferences(TSkinSession& session, const std::filesystem::path& outputFolder);
