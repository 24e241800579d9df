#pragma once
// Skins in a folder handed over whole, such as one an archive was unpacked
// into by hand: found and ranked as the skins of an archive are.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "base/Errors.h"
#include "skin/SkinList.h"

namespace o2t {

// A folder that holds no skin.
class ESkinFolderError : public EO2TError {
  public:
    using EO2TError::EO2TError;
};

// Every ".ini" below the folder that IsSkinEntry takes, outside "__MACOSX"
// folders: the shallowest first, then by path. Name is the path below the
// folder with "/" between folders (as the system names it); File the skin
// file. Links to folders are not followed. Throws EFOpenError when the
// folder cannot be read, ELimitError after maxEntries files and folders (a
// home folder dropped by mistake), ESkinFolderError when it holds no skin.
std::vector<TFoundSkin> FindFolderSkins(const std::filesystem::path& folder, std::size_t maxEntries = 20000);

} // namespace o2t
