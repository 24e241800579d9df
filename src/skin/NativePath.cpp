/*
 * Walks a skin's relative path one component at a time, asking FindSkinEntry for the spelling on
 * disk, and builds the native path from the answers.
 */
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
            if (auto entry = FindSkinEntry(result, part, how)) {
                // The enumerators run from best to worst, so max keeps the weakest match: Exact,
                // then IgnoringCase, gives IgnoringCase.
                weakest = std::max(weakest, how);
                result /= Utf8ToPath(*entry);
                continue;
            }
            // After one miss no folder is searched again; the remaining names are appended as
            // written.
            found = false;
        }
        result /= TextToNative(part);
    }
    if (match) *match = found ? weakest : TNameMatch::NotFound;
    return result;
}

} // namespace o2t
