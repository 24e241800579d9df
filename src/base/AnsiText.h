#pragma once
// Skin text is kept as code page 932 (Shift-JIS) bytes from file to file.
// These helpers walk such text character by character, so that the second
// byte of a double-byte character is never taken for an ASCII character.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace o2t {

using AnsiString = std::string;
using TStringList = std::vector<AnsiString>;

// True for the first byte of a double-byte character of code page 932.
constexpr bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character that starts at byte i (1 or 2). A lead
// byte at the very end of the text counts as a character of its own.
constexpr std::size_t CharLength(std::string_view s, std::size_t i)
{
    return (i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i]))) ? 2 : 1;
}

// Byte offset of the first character of s that equals the single-byte c, or npos.
std::size_t FindChar(std::string_view s, char c);
// Byte offset of the last such character, or npos.
std::size_t FindLastChar(std::string_view s, char c);
// Byte offset of the start of the last character (npos for an empty text).
std::size_t LastCharStart(std::string_view s);

} // namespace o2t
