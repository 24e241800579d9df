#include "base/NativeText.h"

#include <windows.h>

#include "base/Encoding.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

std::string ToUtf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

// Wide text as code page 932; nothing when a character has no form there.
std::optional<std::string> WideToAnsi(const std::wstring& wide)
{
    if (wide.empty()) return std::string();
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                         0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

} // namespace

std::optional<AnsiString> TryNativeToText(const fs::path& path)
{
    return WideToAnsi(path.native());
}

AnsiString NativeToText(const fs::path& path)
{
    if (auto text = TryNativeToText(path)) return *text;
    // The characters code page 932 lacks become "?", as Windows shows them
    // to a program of that code page.
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size =
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}

fs::path TextToNative(std::string_view text)
{
    // Skin text is code page 932; a byte that is not becomes U+FFFD, which no
    // file of the skin can be named after.
    return Utf8ToPath(AnsiToUtf8(text));
}

std::string PathToUtf8(const fs::path& path)
{
    fs::path preferred = path;
    return ToUtf8(preferred.make_preferred().u8string());
}

std::string GenericPathToUtf8(const fs::path& path)
{
    return ToUtf8(path.generic_u8string());
}

fs::path Utf8ToPath(std::string_view utf8)
{
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

} // namespace o2t
