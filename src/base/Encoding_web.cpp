#include "base/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/Cp932.h"

namespace o2t {

// The WebAssembly build's C library knows Shift-JIS but not code page 932
// (it refuses the NEC and IBM rows, decodes some rows to other characters,
// and writes '*' for what it cannot map): code page 932 comes from our own
// table, which gives what the Linux build's iconv gives. The other code
// pages a caption may name go through the C library's iconv.

namespace {

// The next code point of valid UTF-8.
char32_t NextUtf8(std::string_view& s)
{
    const auto c = static_cast<unsigned char>(s[0]);
    const std::size_t n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = n == 0 ? c : c & (0x3F >> n);
    for (std::size_t k = 1; k <= n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    s.remove_prefix(n + 1);
    return cp;
}

// The C library's iconv for the other code pages, one byte replaced where
// it stops.
std::u32string DecodeWithIconv(std::string_view bytes, const char* codePage)
{
    const iconv_t cd = iconv_open("UTF-32LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + codePage + " to UTF-32LE");
    std::u32string result;
    while (!bytes.empty()) {
        char32_t buffer[256];
        char* src = const_cast<char*>(bytes.data());
        std::size_t srcLeft = bytes.size();
        char* dst = reinterpret_cast<char*>(buffer);
        std::size_t dstLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int error = errno;
        result.append(buffer, (sizeof buffer - dstLeft) / sizeof(char32_t));
        bytes.remove_prefix(bytes.size() - srcLeft);
        if (r != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        result += U'\uFFFD';
        if (error == EINVAL) break;
        bytes.remove_prefix(1);
    }
    iconv_close(cd);
    return result;
}

} // namespace

std::u32string DecodeCodePage(std::string_view bytes, const char* codePage)
{
    if (std::strcmp(codePage, "CP932") != 0) return DecodeWithIconv(bytes, codePage);
    return DecodeCp932(bytes);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    return Utf8FromCodePoints(DecodeCodePage(ansi, "CP932"));
}

std::optional<std::string> TryAnsiToUtf8(std::string_view ansi)
{
    const std::optional<std::u32string> decoded = TryDecodeCp932(ansi);
    if (!decoded) return std::nullopt;
    return Utf8FromCodePoints(*decoded);
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
    if (!IsValidUtf8(utf8)) return std::nullopt;
    std::u32string text;
    while (!utf8.empty())
        text += NextUtf8(utf8);
    return EncodeCp932(text);
}

} // namespace o2t
