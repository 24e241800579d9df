#pragma once
// Skins in a folder handed over whole, such as one an archive was unpacked
// into by hand: found and ranked as the skins of an archive are.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "skin/SkinList.h"

namespace o2t {

// A folder that holds no skin.
class ESkinFolderError : public EO2TError {
  public:
    using EO2TError::EO2TError;
};

// The files and folders a search of one folder goes through at most.
inline constexpr std::size_t kFolderEntryLimit = 20000;

// A plain file below a folder, as a search for skins sees it.
struct TFolderFile {
    std::filesystem::path File;
    std::vector<std::string> Parts; // its path below the folder, split at the folders (UTF-8)
};

// Every plain file below the folder outside "__MACOSX" folders and
// dot-folders (what other systems leave beside skins), in the order found.
// Links to folders are not followed. Throws EFOpenError when the folder
// cannot be read, ELimitError after maxEntries files and folders (a home
// folder dropped by mistake).
std::vector<TFolderFile> FindFolderFiles(const std::filesystem::path& folder,
                                         std::size_t maxEntries = kFolderEntryLimit);

// Every skin file below the folder (FindFolderFiles, then IsSkinEntry): the
// shallowest first, then by path. Name is the path below the folder with
// "/" between folders (as the system names it); File the skin file. Throws
// what FindFolderFiles throws, ESkinFolderError when the folder holds no skin.
std::vector<TFoundSkin> FindFolderSkins(const std::filesystem::path& folder,
                                        std::size_t maxEntries = kFolderEntryLimit);

} // namespace o2t
