/*
 * Encodes code points as UTF-8 and checks whether bytes are well-formed UTF-8. The encoder picks
 * one to four bytes by the size of the code point; the check reverses this, rebuilding each code
 * point from its bits and then testing its range. An empty text is valid.
 */
#include "base/Encoding.h"

namespace o2t {

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The lead byte takes the top bits and each following byte six more: U+3042 becomes 0xE3
        // 0x81 0x82.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8FromCodePoints(std::u32string_view codePoints)
{
    std::string out;
    for (char32_t cp : codePoints)
        AppendUtf8(out, cp);
    return out;
}

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        size_t n;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n is the number of bytes that must follow, and cp starts with the payload bits of the
        // lead byte. A stray following byte or a lead from 0xF8 up matches no case and fails.
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else
            return false;
        // The character needs n + 1 bytes. i is below the size here, so the subtraction cannot
        // wrap.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Smallest code point for each n, to refuse overlong forms: 0xC0 0x80 has n = 1 and
        // decodes to 0, below 0x80. Surrogates and values above 0x10FFFF fail in the same test.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

} // namespace o2t
