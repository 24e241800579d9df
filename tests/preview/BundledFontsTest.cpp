// Which bundled font draws each face name a skin may give, in the build
// that carries its fonts instead of asking a font system.

#include <gtest/gtest.h>

#include <string>

#include "preview/BundledFonts.h"

using namespace o2t;

namespace {

TEST(BundledFonts, EachFaceNameGetsTheClosestBundledFile)
{
    struct TCase {
        const char* Face;
        const char* File;
    } const cases[] = {
        // The bundled fonts by their own names, in either language.
        {"IPAGothic", "ipag.ttf"},
        {"IPAゴシック", "ipag.ttf"},
        {"IPAPGothic", "ipagp.ttf"},
        {"IPA Pゴシック", "ipagp.ttf"},
        {"ipapgothic", "ipagp.ttf"},
        // The Japanese Windows faces: fixed pitch to the fixed font.
        {"ＭＳ ゴシック", "ipag.ttf"},
        {"MS Gothic", "ipag.ttf"},
        {"ms gothic", "ipag.ttf"},
        {"ＭＳ 明朝", "ipag.ttf"},
        {"ＭＳ Ｐゴシック", "ipagp.ttf"},
        {"MS PGothic", "ipagp.ttf"},
        {"MS UI Gothic", "ipagp.ttf"},
        {"ＭＳ Ｐ明朝", "ipagp.ttf"},
        {"Meiryo", "ipagp.ttf"},
        // Latin faces by pitch.
        {"Courier New", "ipag.ttf"},
        {"FIXEDSYS", "ipag.ttf"},
        {"Arial", "ipagp.ttf"},
        {"Tahoma", "ipagp.ttf"},
        {"MS Sans Serif", "ipagp.ttf"},
        // Anything else, and no name, gets the proportional default.
        {"Some Unknown Face", "ipagp.ttf"},
        {"", "ipagp.ttf"},
        // Full-width letters are other letters, not another case.
        {"ｍｓ ゴシック", "ipagp.ttf"},
    };
    for (const TCase& c : cases)
        EXPECT_STREQ(BundledFontFor(c.Face).File, c.File) << c.Face;
}

TEST(BundledFonts, OnlyTheirOwnFamiliesCountAsInstalled)
{
    ASSERT_NE(BundledFamily("IPAGothic"), nullptr);
    EXPECT_STREQ(BundledFamily("IPAGothic")->File, "ipag.ttf");
    // A mapped Windows face is drawn by a bundled font but is not one.
    EXPECT_EQ(BundledFamily("ＭＳ ゴシック"), nullptr);
    EXPECT_EQ(BundledFamily("IPA"), nullptr);
    EXPECT_EQ(BundledFamily("IPAGothic "), nullptr);
}

} // namespace
