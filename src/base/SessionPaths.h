#pragma once
// Where the side files are read and "tmp" is written.

#include <filesystem>

namespace o2t {

struct TSessionPaths {
    std::filesystem::path DataDir; // "CommandID.dat", "Convert.dat", "NotShowCaptions.dat"
    std::filesystem::path WorkDir; // where "tmp" is written

    std::filesystem::path SideFile(const char* name) const { return DataDir / name; }
    std::filesystem::path TmpFile() const { return WorkDir / "tmp"; }
};

// The side files lie in the executable's folder, and "tmp" is written there
// too. When that folder is not writable (an installed program), "tmp" goes
// to the user's cache folder instead, so that opening still works; the web
// build always writes it there.
TSessionPaths DefaultSessionPaths();

} // namespace o2t
