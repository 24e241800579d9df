#pragma once
// The skins found in place, in an archive or in a folder: which files are
// skins, the order a choice offers them in, and the skin a user names.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace o2t {

// An archive that cannot be read or is damaged, an entry refused because it
// would land outside the extraction folder or is no plain file or folder, an
// archive without a skin, or a skin named among skins found in place that is
// not there once.
class EArchiveError : public EO2TError {
  public:
    using EO2TError::EO2TError;
};

// A skin found in an archive or a folder.
struct TFoundSkin {
    std::string Name;           // the skin file's path there, "/" between folders (UTF-8)
    std::filesystem::path File; // the skin file (for an archive, the extracted one)
};

// True for a file name (or an extension) ending in ".ini", in any letter
// case: the extension of a skin file.
bool HasSkinExtension(std::string_view fileName);

// True for a skin file, given its path inside an archive or a folder split at
// the folders: an ".ini" other than "desktop.ini", with no part beginning
// with "." (the dot-files and dot-folders of other systems).
bool IsSkinEntry(const std::vector<std::string>& parts);

// Skin files below root, given split at the folders, as a choice is offered:
// the shallowest first, then by path; a path given twice is one skin.
std::vector<TFoundSkin> RankedSkins(std::vector<std::vector<std::string>> skinFiles, const std::filesystem::path& root);

// The skin a user names among skins found in place (an archive or a
// folder, so named in the messages): its path there, its file name, or its
// file name without ".ini", in any letter case, "\" or "/" between folders.
// Throws EArchiveError naming the skins there are when none or several match.
std::size_t FindNamedSkin(const std::vector<TFoundSkin>& skins, std::string_view name, const std::string& place);

// The file name without its extension, as the reader does it for a skin path.
std::string StemOf(const std::string& fileName);

} // namespace o2t
