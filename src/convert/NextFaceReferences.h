#pragma once
// The "SetTargetSSF" references of a converted skin: where each next face's
// converted file lies, as the target file names it from its own folder.

#include <filesystem>
#include <functional>
#include <vector>

#include "base/AnsiText.h"

namespace o2t {

struct TSkinDocument;

// Where the converted file of a next face (given its source skin file)
// will lie; empty: beside its source, as a save under the proposed name
// puts it. A batch into another folder maps it there, so that the
// references point at files it writes.
using TNextFaceOutput = std::function<std::filesystem::path(const std::filesystem::path&)>;

// The references the window element writes for a skin saved into
// outputFolder, in the order of the next-face keys. A face that is missing
// gets none; so does one whose reference code page 932 cannot hold (a folder
// on its way has a name outside it), which is noted in the report's save
// notes. Empty for a skin without a window element, the only one that
// writes them.
std::vector<AnsiString> NextFaceReferences(TSkinDocument& document, const std::filesystem::path& outputFolder,
                                           const TNextFaceOutput& nextFaceOutput = {});

} // namespace o2t
