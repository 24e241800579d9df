#pragma once
// The relative path from a folder to a file, as the target player resolves
// it: drive parts compared ignoring case (different drives give the full
// path), folder names compared ignoring case and dropped while they agree,
// then "..\" for each folder of the base left over, the target's remaining
// folders and its file name. The result uses "\".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/AnsiText.h"

namespace o2t {

// The rule on Windows path texts ("\" and "/" both separate; a drive is
// "C:" or "\\server\share").
AnsiString RelativePathText(std::string_view baseFolder, std::string_view target);

// The rule on native paths (which have no drives here), as code page 932
// text. Only the names that end up in the result need a code page 932 form;
// none when one has none, which is then put into unwritable (if given).
std::optional<AnsiString> RelativeNativePathText(const std::filesystem::path& baseFolder,
                                                 const std::filesystem::path& target,
                                                 std::string* unwritable = nullptr);

} // namespace o2t
