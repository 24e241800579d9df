#include "skin/FolderEntry.h"

#include <windows.h>

#include "base/Encoding.h"
#include "base/NativeText.h"

namespace o2t {

namespace fs = std::filesystem;

// Names here are characters, so a component has the one form, and the file
// system itself ignores case: ask for the entry's own spelling, since only
// that counts as exact, as on the other systems.
std::optional<std::string> FindSkinEntry(const fs::path& folder, const AnsiString& component, TNameMatch& how)
{
    how = TNameMatch::IgnoringCase;
    const std::string name = AnsiToUtf8(component);
    // A wildcard would match other entries.
    if (name.find_first_of("*?") != std::string::npos) return std::nullopt;
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder / Utf8ToPath(name)).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(find);
    const std::string entry = PathToUtf8(fs::path(data.cFileName));
    how = entry == name ? TNameMatch::Exact : TNameMatch::IgnoringCase;
    return entry;
}

} // namespace o2t
