// Skin text is code page 932 as Windows maps it; each system converts with
// its own library, and both must give the same characters.

#include <gtest/gtest.h>

#include <string>

#include "base/Encoding.h"

using namespace o2t;

namespace {

TEST(CodePage932, MapsAsWindowsDoesBothWays)
{
    struct TCase {
        const char* Label;
        std::string Bytes;
        const char* Utf8;
    } const cases[] = {
        {"hiragana", "\x82\xA0", "\u3042"},
        {"wave dash is the full-width tilde", "\x81\x60", "\uFF5E"},
        {"full-width reverse solidus", "\x81\x5F", "\uFF3C"},
        {"minus is the full-width hyphen-minus", "\x81\x7C", "\uFF0D"},
        {"full-width cent, pound and not", "\x81\x91\x81\x92\x81\xCA", "\uFFE0\uFFE1\uFFE2"},
        {"NEC special: circled one", "\x87\x40", "\u2460"},
        {"IBM extension: small roman one", "\xFA\x40", "\u2170"},
        {"half-width katakana", "\xA6", "\uFF66"},
        {"backslash and tilde stay ASCII", "\\~", "\\~"},
        // "表" ends in the byte of a backslash.
        {"trail byte 0x5C", "\x95\x5C", "\u8868"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(AnsiToUtf8(c.Bytes), c.Utf8);
        EXPECT_EQ(TryAnsiToUtf8(c.Bytes), std::string(c.Utf8));
        EXPECT_EQ(Utf8ToAnsi(c.Utf8), c.Bytes);
    }
}

TEST(CodePage932, RefusesOrReplacesWhatItCannotMap)
{
    // A lead byte with no trail byte, and one followed by a blank.
    for (const std::string& bytes : {std::string("ab\x82"), std::string("\x81\x20")}) {
        EXPECT_EQ(TryAnsiToUtf8(bytes), std::nullopt);
        EXPECT_NE(AnsiToUtf8(bytes).find("\uFFFD"), std::string::npos);
        EXPECT_TRUE(IsValidUtf8(AnsiToUtf8(bytes)));
    }
    EXPECT_EQ(Utf8ToAnsi("snow\u2603"), std::nullopt); // no code page 932 form
    EXPECT_EQ(Utf8ToAnsi("\xC3\x28"), std::nullopt);   // not UTF-8
}

// Names and skin text are taken as UTF-8 only in the shortest form of a
// scalar value; anything else is read as code page 932.
TEST(Utf8, ValidOnlyInTheShortestFormOfAScalarValue)
{
    struct TCase {
        const char* Label;
        std::string Bytes;
        bool Valid;
    } const cases[] = {
        {"ASCII", "a/b.ini", true},
        {"first two-byte", "\xC2\x80", true},
        {"first three-byte", "\xE0\xA0\x80", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"first after the surrogates", "\xEE\x80\x80", true},
        {"last scalar value", "\xF4\x8F\xBF\xBF", true},
        {"overlong slash in two bytes", "\xC0\xAF", false},
        {"overlong in two bytes, largest", "\xC1\xBF", false},
        {"overlong slash in three bytes", "\xE0\x80\xAF", false},
        {"overlong in three bytes, largest", "\xE0\x9F\xBF", false},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", false},
        {"first surrogate", "\xED\xA0\x80", false},
        {"last surrogate", "\xED\xBF\xBF", false},
        {"beyond the last scalar value", "\xF4\x90\x80\x80", false},
        {"cut short", "\xE3\x81", false},
        {"lone trail byte", "\x80", false},
        {"code page 932", "\x94\x5C", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << c.Label;
}

TEST(CodePages, OtherWindowsCodePagesDecodeAsWindowsDoes)
{
    EXPECT_EQ(DecodeCodePage("\x80\xE9", "CP1252"), U"\u20AC\u00E9");
    EXPECT_EQ(DecodeCodePage("\xC0", "CP1251"), U"\u0410");
    EXPECT_EQ(DecodeCodePage("\xB0\xA1", "CP949"), U"\uAC00");
}

} // namespace
