// The table-driven code page 932 of the WebAssembly build must convert as
// the Linux build's iconv does: every byte pair, every character, the
// refusals included. On Linux the functions of base/Encoding.h are iconv.

#include <gtest/gtest.h>

#include <string>

#include "base/Cp932.h"
#include "base/Encoding.h"

using namespace o2t;

namespace {

std::string Utf8Of(std::u32string_view text)
{
    std::string out;
    for (char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

#ifdef _WIN32
#define SKIP_WITHOUT_ICONV() GTEST_SKIP() << "the reference is the Linux build's iconv"
#else
#define SKIP_WITHOUT_ICONV() static_cast<void>(0)
#endif

TEST(Cp932Table, DecodesEveryBytePairAsIconvDoes)
{
    SKIP_WITHOUT_ICONV();
    int mismatches = 0;
    for (unsigned value = 0; value < 0x10000 && mismatches < 10; ++value) {
        const std::string bytes{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
        const std::optional<std::u32string> strict = TryDecodeCp932(bytes);
        const std::optional<std::string> expected = TryAnsiToUtf8(bytes);
        const bool same = strict.has_value() == expected.has_value() && (!strict || Utf8Of(*strict) == *expected) &&
                          DecodeCp932(bytes) == DecodeCodePage(bytes, "CP932");
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "bytes 0x" << value;
        }
    }
    // A lead byte alone and every single byte, too.
    for (unsigned b = 0; b < 0x100; ++b) {
        const std::string bytes(1, static_cast<char>(b));
        EXPECT_EQ(DecodeCp932(bytes), DecodeCodePage(bytes, "CP932")) << std::hex << "byte 0x" << b;
        EXPECT_EQ(TryDecodeCp932(bytes).has_value(), TryAnsiToUtf8(bytes).has_value()) << std::hex << "byte 0x" << b;
    }
}

TEST(Cp932Table, EncodesEveryCharacterAsIconvDoes)
{
    SKIP_WITHOUT_ICONV();
    int mismatches = 0;
    for (char32_t cp = 0; cp < 0x110000 && mismatches < 10; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::u32string text(1, cp);
        if (EncodeCp932(text) != Utf8ToAnsi(Utf8Of(text))) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp);
        }
    }
}

// The rows another C library gets wrong, and text that mixes both widths.
TEST(Cp932Table, ConvertsTheRowsOfWindowsItself)
{
    struct TCase {
        const char* Label;
        std::string Bytes;
        std::u32string Text;
        const char* Written = nullptr; // when not the same bytes
    } const cases[] = {
        {"NEC special row", "\x87\x40", U"\u2460"},
        {"IBM extension row", "\xFA\x40", U"\u2170"},
        // Written back as the IBM extension, as Windows writes it.
        {"NEC-selected IBM extension", "\xED\x40", U"\u7E8A", "\xFA\x5C"},
        {"wave dash", "\x81\x60", U"\uFF5E"},
        {"minus", "\x81\x7C", U"\uFF0D"},
        {"not sign", "\x81\xCA", U"\uFFE2"},
        {"mixed widths", "a\x82\xA0\xB1z", U"a\u3042\uFF71z"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(TryDecodeCp932(c.Bytes), c.Text);
        EXPECT_EQ(EncodeCp932(c.Text), c.Written ? std::string(c.Written) : c.Bytes);
    }
    // What has no form is refused, never written as a stand-in.
    EXPECT_EQ(EncodeCp932(U"a\u2603"), std::nullopt);
    EXPECT_EQ(TryDecodeCp932("\x81\x20"), std::nullopt);
    EXPECT_EQ(DecodeCp932("ab\x82"), U"ab\uFFFD");
    EXPECT_EQ(DecodeCp932("\x81\x20"
                          "a"),
              U"\uFFFD a");
}

// Where Windows converts what the C library refuses, every conversion of
// every build follows Windows: the table, iconv with its fix-ups, and on
// Windows the system itself.
TEST(Cp932Table, GivesWhatOnlyWindowsConverts)
{
    struct TCase {
        std::string Bytes;
        std::u32string Text;
    } const cases[] = {
        {"\x80", U"\u0080"},
        {"a\x80\x82\xA0\x80", U"a\u0080\u3042\u0080"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bytes.size());
        const std::string utf8 = Utf8Of(c.Text);
        EXPECT_EQ(TryDecodeCp932(c.Bytes), c.Text);
        EXPECT_EQ(DecodeCp932(c.Bytes), c.Text);
        EXPECT_EQ(EncodeCp932(c.Text), c.Bytes);
        EXPECT_EQ(DecodeCodePage(c.Bytes, "CP932"), c.Text);
        EXPECT_EQ(TryAnsiToUtf8(c.Bytes), utf8);
        EXPECT_EQ(AnsiToUtf8(c.Bytes), utf8);
        EXPECT_EQ(Utf8ToAnsi(utf8), c.Bytes);
    }
    // The bytes around it still decode or fail as before.
    EXPECT_EQ(DecodeCodePage("\x80\xA0\x80", "CP932"), U"\u0080\uFFFD\u0080");
    EXPECT_EQ(TryAnsiToUtf8("\x80\xA0"), std::nullopt);
    EXPECT_EQ(Utf8ToAnsi("\xC2\x80\xE2\x98\x83"), std::nullopt);
}

} // namespace
