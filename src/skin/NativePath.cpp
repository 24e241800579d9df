#include "skin/NativePath.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/Encoding.h"
#include "base/PathText.h"
#include "base/TextHelpers.h"
#include "skin/FolderEntry.h"

namespace o2t {

namespace fs = std::filesystem;

AnsiString WindowsComponent(std::string_view part, bool last)
{
    // A dot or a blank is never the second byte of a double-byte character.
    if (last) {
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.remove_suffix(1);
    } else if (part.ends_with('.') && part.find_first_not_of('.') != std::string_view::npos) {
        part.remove_suffix(1);
    }
    return AnsiString(part);
}

fs::path ResolveSkinFile(const fs::path& folder, std::string_view relativeText, TNameMatch* match)
{
    fs::path result = folder;
    bool found = true;
    TNameMatch weakest = TNameMatch::Exact;
    const std::vector<std::string_view> parts = SplitPathText(relativeText, TEmptyParts::Skip);
    const bool endsInSeparator = LastChar(relativeText) == "\\" || LastChar(relativeText) == "/";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "." || parts[i] == "..") {
            if (parts[i] == "..") result = result.parent_path();
            continue;
        }
        const AnsiString part = WindowsComponent(parts[i], i + 1 == parts.size() && !endsInSeparator);
        if (part.empty()) continue;
        if (found) {
            TNameMatch how = TNameMatch::Exact;
            if (auto entry = FindSkinEntry(result, part, how)) {
                weakest = std::max(weakest, how);
                result /= Utf8ToPath(*entry);
                continue;
            }
            found = false;
        }
        // As written: trimmed, a name could stand for a file Windows would
        // not find by the text as written.
        result /= TextToNative(AnsiString(parts[i]));
    }
    // A file named with a separator after it is a folder Windows does not
    // find; the separator stays, so that opening the path fails too.
    std::error_code ec;
    if (found && endsInSeparator && !parts.empty() && !fs::is_directory(result, ec)) {
        found = false;
        result /= "";
    }
    if (match) *match = found ? weakest : TNameMatch::NotFound;
    return result;
}

} // namespace o2t
