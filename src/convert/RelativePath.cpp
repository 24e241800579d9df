/*
 * Computes how a file is named from a folder, once for Windows path texts and once for native
 * paths. Both callers split their paths into folder names and hand them to RelativeParts with
 * their own comparison, then join the parts with backslashes. The text version first compares the
 * drives, while the native one ends by converting the parts to skin text and can fail there.
 */
#include "convert/RelativePath.h"

#include <functional>
#include <vector>

#include "skin/NativePath.h"
#include "base/PathText.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace {

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

// The drive part: "C:" or "\\server\share"; empty for a path without one.
std::size_t DriveLength(std::string_view p)
{
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return 2;
    if (p.size() >= 2 && IsSlash(p[0]) && IsSlash(p[1])) {
        // In "\\server\share\x" the scan starts after the two leading slashes and stops at the
        // second separator it meets, so the length is 14 and covers "\\server\share". With fewer
        // separators the whole text counts as the drive.
        int separators = 0;
        std::size_t i = 2;
        // Stepping by whole characters matters because the second byte of a two-byte character in
        // code page 932 can equal a backslash.
        for (; i < p.size(); i += CharLength(p, i))
            if (CharLength(p, i) == 1 && IsSlash(p[i]) && ++separators == 2) break;
        return i;
    }
    return 0;
}

std::vector<std::string> FolderNames(std::string_view folder)
{
    // Skipping empty parts makes leading, trailing and doubled separators count for nothing.
    const std::vector<std::string_view> parts = SplitPathText(folder, TEmptyParts::Skip);
    return {parts.begin(), parts.end()};
}

// The rule once the drives agree: the parts of the relative path.
std::vector<std::string> RelativeParts(const std::vector<std::string>& from, const std::vector<std::string>& to,
                                       const std::string& fileName,
                                       const std::function<bool(const std::string&, const std::string&)>& same)
{
    // From a\b\c to a\d\x.ssf one folder is shared, so b and c each give ".." and the result is
    // "..", "..", "d", "x.ssf". The file name is never compared, so at least one part comes out.
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && same(from[common], to[common]))
        ++common;
    std::vector<std::string> parts;
    for (std::size_t i = common; i < from.size(); ++i)
        parts.emplace_back("..");
    for (std::size_t i = common; i < to.size(); ++i)
        parts.push_back(to[i]);
    parts.push_back(fileName);
    return parts;
}

AnsiString JoinWithBackslash(const std::vector<std::string>& parts)
{
    AnsiString result;
    for (std::size_t i = 0; i < parts.size(); ++i)
        result += (i ? "\\" : "") + parts[i];
    return result;
}

} // namespace

AnsiString RelativePathText(std::string_view base, std::string_view target)
{
    const std::size_t baseDrive = DriveLength(base), targetDrive = DriveLength(target);
    // No chain of ".." leads to another drive, so the target is then returned in full, with only
    // its slashes changed.
    if (LowerCase(base.substr(0, baseDrive)) != LowerCase(target.substr(0, targetDrive))) {
        AnsiString full(target);
        for (std::size_t i = 0; i < full.size(); i += CharLength(full, i))
            if (full[i] == '/') full[i] = '\\';
        return full;
    }
    const auto parts =
        RelativeParts(FolderNames(base.substr(baseDrive)), FolderNames(ExtractFilePath(target.substr(targetDrive))),
                      ExtractFileName(target),
                      [](const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); });
    return JoinWithBackslash(parts);
}

std::optional<AnsiString> RelativeNativePathText(const std::filesystem::path& baseFolder,
                                                 const std::filesystem::path& target, std::string* unwritable)
{
    // Normalising resolves "." and ".." by text alone, without touching the disk; the root is
    // dropped, and so is the empty part a trailing slash leaves.
    auto names = [](const std::filesystem::path& p) {
        std::vector<std::string> out;
        for (const auto& part : p.lexically_normal().relative_path())
            if (!part.empty()) out.push_back(PathToUtf8(part));
        return out;
    };
    const auto parts =
        RelativeParts(names(baseFolder), names(target.parent_path()), PathToUtf8(target.filename()),
                      [](const std::string& a, const std::string& b) { return FoldAscii(a) == FoldAscii(b); });
    std::vector<std::string> texts;
    for (const std::string& part : parts) {
        auto text = TryNativeToText(Utf8ToPath(part));
        if (!text) {
            // The caller gets the first name that failed, as UTF-8, to show in its message.
            if (unwritable) *unwritable = part;
            return std::nullopt;
        }
        texts.push_back(*text);
    }
    return JoinWithBackslash(texts);
}

} // namespace o2t
