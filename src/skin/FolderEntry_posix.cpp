#include "skin/FolderEntry.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/Encoding.h"
#include "base/NativeText.h"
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

// The names a component may stand for, most likely first: a name here is
// bytes, so both its UTF-8 form and the raw code page 932 bytes may be on
// disk (a skin unpacked by a tool that kept the bytes).
std::vector<std::string> Candidates(const AnsiString& component)
{
    std::vector<std::string> names;
    if (auto utf8 = TryAnsiToUtf8(component); utf8 && *utf8 != component) names.push_back(*utf8);
    names.push_back(component);
    return names;
}

} // namespace

std::optional<std::string> FindSkinEntry(const fs::path& folder, const AnsiString& component, TNameMatch& how)
{
    const std::vector<std::string> names = Candidates(component);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!Exists(folder / Utf8ToPath(names[i]))) continue;
        how = i == 0 ? TNameMatch::Exact : TNameMatch::OtherEncoding;
        return names[i];
    }
    how = TNameMatch::IgnoringCase;
    std::vector<std::string> folded;
    for (const std::string& name : names)
        folded.push_back(FoldAscii(name));
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = PathToUtf8(it->path().filename());
        if (std::find(folded.begin(), folded.end(), FoldAscii(entry)) != folded.end()) {
            matches.push_back(entry);
            continue;
        }
        // An entry named in code page 932 bytes stands for the characters
        // they decode to, as on Windows, where names are characters: the
        // skin's text may spell one of them in another of its byte forms.
        if (IsValidUtf8(entry)) continue;
        const std::optional<std::string> characters = TryAnsiToUtf8(entry);
        if (!characters) continue;
        if (std::find(names.begin(), names.end(), *characters) != names.end()) {
            how = TNameMatch::OtherEncoding;
            return entry;
        }
        if (std::find(folded.begin(), folded.end(), FoldAscii(*characters)) != folded.end()) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // Several entries that differ only in case: take a stable choice.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace o2t
