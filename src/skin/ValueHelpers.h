#pragma once
// Integer and colour values of skin texts.

#include <cstdint>
#include <optional>
#include <string_view>

#include "image/TBitmap.h"
#include "base/AnsiText.h"

namespace o2t {

// The number of a text: leading blanks, an optional sign, then decimal digits
// (signed 32-bit range) or hexadecimal digits after "$", "x", "X", "0x" or
// "0X" (at most eight significant digits; the top bit gives a negative
// number). Anything else, a trailing blank included, is no number.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Throws EConvertError naming the text when it is no number.
std::int32_t TextToInt(std::string_view text);
std::int32_t TextToIntDef(std::string_view text, std::int32_t defaultValue);

// The colour made of the three low bytes, by signed remainder and quotient.
TColor NormalizeColor(std::int32_t value);

// NormalizeColor(TextToInt(text)); throws EConvertError.
TColor ColorFromText(std::string_view text);

// Red, green and blue as decimal numbers with single blanks between them.
AnsiString ColorToRGBText(TColor color);

} // namespace o2t
