#pragma once
// Conversions between skin text (code page 932 and the other Windows code
// pages a caption may name) and UTF-8: through iconv, or on Windows through
// the code page functions the player itself maps names with.

#include <optional>
#include <string>
#include <string_view>

namespace o2t {

// Skin bytes to UTF-8 for messages and display. Bytes that code page 932
// cannot decode become U+FFFD; the result is always valid UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to code page 932; nothing when a character has no code page 932 form
// or the input is not valid UTF-8.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// Strict code page 932 to UTF-8; nothing when the bytes are not valid code page 932.
std::optional<std::string> TryAnsiToUtf8(std::string_view ansi);

// Any supported code page (iconv name such as "CP932", "CP1252") to UTF-32
// code points; undecodable bytes become U+FFFD.
std::u32string DecodeCodePage(std::string_view bytes, const char* codePage);

// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Appends one code point (below U+110000) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// Code points (each below U+110000) as UTF-8.
std::string Utf8FromCodePoints(std::u32string_view codePoints);

} // namespace o2t
