/*
 * Converts between UTF-8 and UTF-16 with the Windows API, calling it twice each way: once with no
 * buffer for the size, once to fill a string of that size.
 */
#include "base/WideText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace o2t {

std::wstring Utf8ToWide(std::string_view utf8)
{
    // The API treats a length of 0 as an error, so an empty text is answered here.
    if (utf8.empty()) return {};
    // With an explicit length no closing NUL is counted, so the size is exactly that of the text.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide)
{
    if (wide.empty()) return {};
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

} // namespace o2t
