#include "skin/NativePath.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/Encoding.h"
#include "base/PathText.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// Anything at all by that name, a dangling link included.
bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The names a skin component may stand for, most likely first, each as
// PathToUtf8 gives an entry's name.
std::vector<std::string> Candidates(const AnsiString& component)
{
    std::vector<std::string> names;
#ifdef _WIN32
    // Windows names are characters, so a component has the one form.
    names.push_back(AnsiToUtf8(component));
    return names;
#endif
    if (auto utf8 = TryAnsiToUtf8(component); utf8 && *utf8 != component) names.push_back(*utf8);
    names.push_back(component);
    return names;
}

// The entry of folder matching one of the names, exactly or ignoring case;
// how tells which.
std::optional<std::string> FindEntry(const fs::path& folder, const std::vector<std::string>& names, TNameMatch& how)
{
#ifdef _WIN32
    // The file system ignores case here, so ask for the entry's own spelling:
    // only that counts as exact, as on the other systems.
    for (const std::string& name : names) {
        if (name.find_first_of("*?") != std::string::npos) continue;
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW((folder / Utf8ToPath(name)).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) continue;
        FindClose(find);
        const std::string entry = PathToUtf8(fs::path(data.cFileName));
        how = entry == name ? TNameMatch::Exact : TNameMatch::IgnoringCase;
        return entry;
    }
    how = TNameMatch::IgnoringCase;
    return std::nullopt;
#endif
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!Exists(folder / Utf8ToPath(names[i]))) continue;
        how = i == 0 ? TNameMatch::Exact : TNameMatch::OtherEncoding;
        return names[i];
    }
    how = TNameMatch::IgnoringCase;
    std::vector<std::string> folded;
    for (const std::string& name : names) folded.push_back(FoldAscii(name));
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = PathToUtf8(it->path().filename());
        const AnsiString foldedEntry = FoldAscii(entry);
        if (std::find(folded.begin(), folded.end(), foldedEntry) != folded.end()) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // Several entries that differ only in case: take a stable choice.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

fs::path ResolveSkinFile(const fs::path& folder, std::string_view relativeText, TNameMatch* match)
{
    fs::path result = folder;
    bool found = true;
    TNameMatch weakest = TNameMatch::Exact;
    for (const std::string_view view : SplitPathText(relativeText, TEmptyParts::Skip)) {
        const AnsiString part(view);
        if (part == ".") continue;
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        if (found) {
            TNameMatch how = TNameMatch::Exact;
            if (auto entry = FindEntry(result, Candidates(part), how)) {
                weakest = std::max(weakest, how);
                result /= Utf8ToPath(*entry);
                continue;
            }
            found = false;
        }
        result /= TextToNative(part);
    }
    if (match) *match = found ? weakest : TNameMatch::NotFound;
    return result;
}

} // namespace o2t
