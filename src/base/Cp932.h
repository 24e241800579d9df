#pragma once
// Code page 932 by table, for builds whose C library cannot convert it:
// both directions give exactly what Windows's own conversion gives
// (MultiByteToWideChar with MB_ERR_INVALID_CHARS), and refuse what it
// refuses. The table is the one of a Linux build's iconv ("CP932"), which
// differs from Windows only in kWindowsOnly.

#include <optional>
#include <string>
#include <string_view>

namespace o2t {

// The characters Windows converts and the C library's iconv refuses: their
// bytes and code point, both ways. Every build gives them as Windows does.
struct TCp932Extra {
    std::string_view Bytes;
    char32_t CodePoint;
};
inline constexpr TCp932Extra kWindowsOnly[] = {
    {"\x80", 0x0080}, // a single byte of its own, as in code page 1252's C1 range
};

// The entry of kWindowsOnly whose bytes start text, or null.
const TCp932Extra* WindowsOnlyBytes(std::string_view text);
// The entry of kWindowsOnly for a code point, or null.
const TCp932Extra* WindowsOnlyCodePoint(char32_t codePoint);

// Bytes to code points; a byte that starts no character becomes U+FFFD and
// decoding goes on after it, a lead byte at the end becomes U+FFFD.
std::u32string DecodeCp932(std::string_view bytes);

// Bytes to code points; nothing when any byte does not decode.
std::optional<std::u32string> TryDecodeCp932(std::string_view bytes);

// Code points to bytes; nothing when one has no code page 932 form.
std::optional<std::string> EncodeCp932(std::u32string_view text);

} // namespace o2t
