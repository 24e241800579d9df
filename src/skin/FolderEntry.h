#pragma once
// One step of finding a file a skin names: the entry of a folder that one
// component of the skin's path stands for. Each system has its own source
// file, as each names files its own way.

#include <filesystem>
#include <optional>
#include <string>

#include "base/AnsiText.h"
#include "skin/NativePath.h"

namespace o2t {

// The name (as PathToUtf8 gives an entry's name) of the entry of folder that
// component names: exactly, through the other encoding, or ignoring ASCII
// letter case; how tells which. None when no entry matches.
std::optional<std::string> FindSkinEntry(const std::filesystem::path& folder, const AnsiString& component,
                                         TNameMatch& how);

} // namespace o2t
