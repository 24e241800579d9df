// The project's code page 932 table (the Linux build's iconv and the web
// build follow it) against Windows's own conversion, MultiByteToWideChar
// with MB_ERR_INVALID_CHARS: every byte, every pair of bytes, and every
// character it gives, written back with WideCharToMultiByte.

#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>
#include <optional>
#include <string>

#include "base/Cp932.h"

using namespace o2t;

namespace {

// Puts the same input through the project's conversion and Windows's and counts where the answers
// differ. The helpers turn a failed Windows call into nullopt, so a refusal is compared like any
// other answer. The second test takes its characters from Windows's decoding, so it covers only
// those the code page can give. Both tests print the first 30 differences, then require a total of
// zero.
std::optional<std::u32string> WindowsDecode(const std::string& bytes)
{
    wchar_t wide[8];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide, 8);
    if (n <= 0) return std::nullopt;
    std::u32string text;
    for (int i = 0; i < n; ++i)
        text += static_cast<char16_t>(wide[i]);
    return text;
}

std::optional<std::string> WindowsEncode(char32_t c)
{
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[8];
    BOOL usedDefault = FALSE;
    // Without the flag a character the code page lacks could come back as a lookalike; with it the
    // default character is used and usedDefault is set, which counts as no answer.
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 8, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(n));
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes) {
        char b[4];
        // Without the cast a signed char 0x83 would widen to FFFFFF83 and be cut to "FFF" in the
        // buffer.
        std::snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(c));
        out += b;
    }
    return out;
}

TEST(Cp932Conversion, DecodesEveryByteAndPairAsWindows)
{
    std::size_t compared = 0, differences = 0;
    auto compare = [&](const std::string& bytes) {
        ++compared;
        const auto windows = WindowsDecode(bytes);
        if (TryDecodeCp932(bytes) == windows) return;
        if (++differences <= 30) ADD_FAILURE() << "bytes " << Hex(bytes);
    };
    for (unsigned b = 0; b < 0x100; ++b)
        compare(std::string(1, static_cast<char>(b)));
    // The high byte comes first: 0x8260 gives the bytes 82 60.
    for (unsigned v = 0; v < 0x10000; ++v)
        compare(std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)});
    std::cout << compared << " byte sequences, " << differences << " differences\n";
    EXPECT_EQ(differences, 0u);
}

TEST(Cp932Conversion, WritesEveryCharacterBackAsWindows)
{
    std::size_t compared = 0, differences = 0;
    for (unsigned v = 0; v < 0x10000; ++v) {
        const std::string pair{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        const std::string single(1, static_cast<char>(v >> 8));
        for (const std::string& bytes : {single, pair}) {
            // A single byte comes up for 256 values of v; only the one with a zero low byte, such
            // as 0x4100 for "A", counts it.
            if (bytes.size() == 1 && (v & 0xFF) != 0) continue;
            const auto text = WindowsDecode(bytes);
            // Two single-byte characters, such as 41 42, decode to two and are left out.
            if (!text || text->size() != 1) continue;
            ++compared;
            // Compared with Windows's bytes, not those decoded, since some characters have two
            // byte forms.
            if (EncodeCp932(*text) == WindowsEncode((*text)[0])) continue;
            if (++differences <= 30) ADD_FAILURE() << "the character of bytes " << Hex(bytes);
        }
    }
    std::cout << compared << " characters, " << differences << " differences\n";
    EXPECT_EQ(differences, 0u);
}

} // namespace
