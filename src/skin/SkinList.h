#pragma once
// The skins found in place, in an archive or in a folder: which files are
// skins, the order a choice offers them in, and the skin a user names.

#include <array>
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

// The kinds of file a skin comes in: its setting file, and the archives
// skins are passed around in. Help texts, completion, messages and the
// window's file dialogs are all made from these.
inline constexpr std::string_view kSkinFileExtension = ".ini";
inline constexpr std::array<std::string_view, 3> kSkinArchiveExtensions{".zip", ".lzh", ".lha"};

// The archive extensions as a text lists them: each after prefix, separator
// between them (", " gives ".zip, .lzh, .lha"; "*" and " " a dialog's filter).
std::string SkinArchiveExtensions(std::string_view prefix, std::string_view separator);

// True for a file name (or an extension) ending in ".ini", in any letter
// case: the extension of a skin file.
bool HasSkinExtension(std::string_view fileName);

// True for a name ending in one of kSkinArchiveExtensions, in any letter case.
bool IsSkinArchive(const std::filesystem::path& path);

// True for a skin file, given its path inside an archive or a folder split at
// the folders: an ".ini" other than "desktop.ini", with no part beginning
// with "." (the dot-files and dot-folders of other systems).
bool IsSkinEntry(const std::vector<std::string>& parts);

// True for an archive of skins so given, with no part beginning with ".".
bool IsSkinArchiveEntry(const std::vector<std::string>& parts);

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
