/*
 * Cuts skin paths into folder, name, extension and parts, walking whole characters. Two helpers
 * find byte offsets, ExtensionStart building on FileNameStart, and the Extract functions and
 * ChangeFileExt copy the text on one side of them. SplitPathText walks on its own and returns
 * views into the text passed in, which must outlive them.
 */
#include "base/PathText.h"

namespace o2t {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

// Byte offset just after the last separator (0 when there is none).
std::size_t FileNameStart(std::string_view path)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += CharLength(path, i))
        if (CharLength(path, i) == 1 && IsSeparator(path[i])) start = i + 1;
    return start;
}

// Byte offset of the extension's dot, or npos.
std::size_t ExtensionStart(std::string_view path)
{
    const std::size_t nameStart = FileNameStart(path);
    // Searching the name alone keeps a folder's dot from counting: "a.b\c" has no extension, while
    // the name ".x" is all extension.
    const std::size_t dot = FindLastChar(path.substr(nameStart), '.');
    return dot == std::string_view::npos ? dot : nameStart + dot;
}

} // namespace

AnsiString ExtractFilePath(std::string_view path)
{
    return AnsiString(path.substr(0, FileNameStart(path)));
}

AnsiString ExtractFileName(std::string_view path)
{
    return AnsiString(path.substr(FileNameStart(path)));
}

AnsiString ExtractFileExt(std::string_view path)
{
    const std::size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? AnsiString() : AnsiString(path.substr(dot));
}

AnsiString ChangeFileExt(std::string_view path, std::string_view ext)
{
    const std::size_t dot = ExtensionStart(path);
    return AnsiString(dot == std::string_view::npos ? path : path.substr(0, dot)) + AnsiString(ext);
}

std::vector<std::string_view> SplitPathText(std::string_view path, TEmptyParts empty)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size();) {
        // One extra round at i == path.size() closes the last part. With Keep, "a//b" gives "a",
        // "" and "b", and an empty path gives one empty part; with Skip it gives none.
        const bool end = i == path.size();
        const std::size_t len = end ? 1 : CharLength(path, i);
        if (end || (len == 1 && (path[i] == '\\' || path[i] == '/'))) {
            if (i > start || empty == TEmptyParts::Keep) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        i += len;
    }
    return parts;
}

} // namespace o2t
