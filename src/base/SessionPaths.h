#pragma once
// Where the side files are read and "tmp" is written.

#include <filesystem>

#include "base/SideFiles.h"

namespace o2t {

struct TSessionPaths {
    std::filesystem::path DataDir; // the side files
    std::filesystem::path WorkDir; // where "tmp" is written

    // The side files: the command numbers of the element names, the table of
    // the target's rows, the captions the pictures leave out.
    std::filesystem::path CommandIdFile() const { return DataDir / kCommandIdFile; }
    std::filesystem::path ConvertTableFile() const { return DataDir / kConvertTableFile; }
    std::filesystem::path NotShowCaptionsFile() const { return DataDir / kNotShowCaptionsFile; }
    std::filesystem::path TmpFile() const { return WorkDir / "tmp"; }
};

// The side files lie in the executable's folder, and "tmp" is written there
// too. When that folder is not writable (an installed program), "tmp" goes
// to the user's cache folder instead, so that opening still works; the web
// build always writes it there.
TSessionPaths DefaultSessionPaths();

} // namespace o2t
