#include "skin/NativePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "skin/Encoding.h"

namespace fs = std::filesystem;

namespace {

AnsiString FoldAscii(std::string_view s)
{
    AnsiString out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool Exists(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// The components of a skin path, split at "\" and "/" by character.
std::vector<AnsiString> SplitComponents(std::string_view text)
{
    std::vector<AnsiString> parts;
    AnsiString current;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = CharLength(text, i);
        if (len == 1 && (text[i] == '\\' || text[i] == '/')) {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current.append(text.substr(i, len));
        }
        i += len;
    }
    parts.push_back(std::move(current));
    return parts;
}

// The native names a skin component may stand for, most likely first.
std::vector<std::string> Candidates(const AnsiString& component)
{
    std::vector<std::string> names;
    if (auto utf8 = TryAnsiToUtf8(component); utf8 && *utf8 != component) names.push_back(*utf8);
    names.push_back(component);
    return names;
}

// The entry of folder matching one of the names, exactly or ignoring case;
// how tells which.
std::optional<std::string> FindEntry(const fs::path& folder, const std::vector<std::string>& names, TNameMatch& how)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!Exists(folder / names[i])) continue;
        how = i == 0 ? TNameMatch::Exact : TNameMatch::OtherEncoding;
        return names[i];
    }
    how = TNameMatch::IgnoringCase;
    std::vector<std::string> folded;
    for (const std::string& name : names) folded.push_back(FoldAscii(name));
    std::error_code ec;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const AnsiString foldedEntry = FoldAscii(entry);
        if (std::find(folded.begin(), folded.end(), foldedEntry) != folded.end()) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // Several entries that differ only in case: take a stable choice.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::optional<AnsiString> TryNativeToText(const fs::path& path) { return Utf8ToAnsi(path.string()); }

AnsiString NativeToText(const fs::path& path)
{
    if (auto text = TryNativeToText(path)) return *text;
    return path.string();
}

fs::path TextToNative(std::string_view text)
{
    if (auto utf8 = TryAnsiToUtf8(text)) return fs::path(*utf8);
    return fs::path(std::string(text));
}

fs::path ResolveSkinFile(const fs::path& folder, std::string_view relativeText, TNameMatch* match)
{
    fs::path result = folder;
    const std::vector<AnsiString> parts = SplitComponents(relativeText);
    bool found = true;
    TNameMatch weakest = TNameMatch::Exact;
    for (const AnsiString& part : parts) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            result = result.parent_path();
            continue;
        }
        if (found) {
            TNameMatch how = TNameMatch::Exact;
            if (auto entry = FindEntry(result, Candidates(part), how)) {
                weakest = std::max(weakest, how);
                result /= *entry;
                continue;
            }
            found = false;
        }
        result /= TextToNative(part);
    }
    if (match) *match = found ? weakest : TNameMatch::NotFound;
    return result;
}

fs::path ExecutableDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    return exe.parent_path();
}
