/*
 * Turns skin texts into 32-bit integers and colours, and colours back into text. ParseInteger does
 * the reading and reports failure as an empty optional, which TextToInt turns into an exception
 * and TextToIntDef into the default. ColorFromText passes the result of TextToInt through
 * NormalizeColor.
 */
#include "skin/ValueHelpers.h"

#include <string>

#include "base/Errors.h"

namespace o2t {

std::optional<std::int32_t> ParseInteger(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt;

    if (hex) {
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const char c = s[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return std::nullopt;
            // Tested before the next digit goes in, since multiplying a larger value by 16 would
            // lose its top bits. Leading zeros do not count: 0x00000000FF still gives 255.
            if (value > 0x0FFFFFFFu) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }

    std::int64_t value = 0;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // 2147483648 may pass here so that -2147483648 can be read; the check after the sign
        // refuses it when positive.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t TextToInt(std::string_view text)
{
    if (auto value = ParseInteger(text)) return *value;
    throw EConvertError(std::string(text));
}

std::int32_t TextToIntDef(std::string_view text, std::int32_t defaultValue)
{
    return ParseInteger(text).value_or(defaultValue);
}

// Division truncates toward zero, so a negative value differs from plain byte masking: -1 gives r
// = -1, g = 0, b = 0, and the result is 255, not 0xFFFFFF.
TColor NormalizeColor(std::int32_t value)
{
    const std::int32_t low = value % 65536;
    const std::int32_t r = low % 256;
    const std::int32_t g = low / 256;
    const std::int32_t b = value / 65536;
    return (r & 255) + 256 * (g & 255) + 65536 * (b & 255);
}

TColor ColorFromText(std::string_view text)
{
    return NormalizeColor(TextToInt(text));
}

AnsiString ColorToRGBText(TColor color)
{
    return std::to_string(RedOf(color)) + " " + std::to_string(GreenOf(color)) + " " + std::to_string(BlueOf(color));
}

} // namespace o2t
