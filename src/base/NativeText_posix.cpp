/*
 * Converts between native paths and code page 932 text where a path is plain bytes: those bytes
 * are read as UTF-8, and the UTF-8 functions hand them on unchanged.
 */
#include "base/NativeText.h"

#include "base/Encoding.h"

namespace o2t {

namespace fs = std::filesystem;

std::optional<AnsiString> TryNativeToText(const fs::path& path)
{
    return Utf8ToAnsi(path.string());
}

AnsiString NativeToText(const fs::path& path)
{
    if (auto text = TryNativeToText(path)) return *text;
    // The fallback may not be code page 932; a caller that must know uses TryNativeToText.
    return path.string();
}

fs::path TextToNative(std::string_view text)
{
    if (auto utf8 = TryAnsiToUtf8(text)) return fs::path(*utf8);
    return fs::path(std::string(text));
}

std::string PathToUtf8(const fs::path& path)
{
    return path.string();
}

std::string GenericPathToUtf8(const fs::path& path)
{
    return path.generic_string();
}

fs::path Utf8ToPath(std::string_view utf8)
{
    return fs::path(std::string(utf8));
}

} // namespace o2t
