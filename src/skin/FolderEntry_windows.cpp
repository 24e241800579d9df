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
    // The name as it stands: the caller has already dropped the dots and
    // blanks Windows drops from a whole path, and FindFirstFileW (or
    // fs::absolute) would drop them again from what is only one part of it.
    std::wstring literal = (folder / Utf8ToPath(name)).make_preferred().wstring();
    if (folder.is_absolute() && !literal.starts_with(L"\\\\")) literal.insert(0, L"\\\\?\\");
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(literal.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(find);
    // wine drops a trailing dot or blank even from such a name: an entry
    // that is not the name itself (in any case) is not the one asked for.
    const std::wstring wide = Utf8ToPath(name).wstring();
    if ((wide.ends_with(L'.') || wide.ends_with(L' ')) &&
        CompareStringOrdinal(data.cFileName, -1, wide.c_str(), -1, TRUE) != CSTR_EQUAL)
        return std::nullopt;
    const std::string entry = PathToUtf8(fs::path(data.cFileName));
    how = entry == name ? TNameMatch::Exact : TNameMatch::IgnoringCase;
    return entry;
}

} // namespace o2t
