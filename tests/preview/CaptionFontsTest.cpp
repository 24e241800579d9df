#include "preview/CaptionFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "preview/FontLibrary.h"
#include "base/Encoding.h"

using namespace o2t;

// The machine running these tests has the IPA gothic fonts ("IPAGothic",
// "IPAPGothic", with the Japanese family names "IPAゴシック" and
// "IPA Pゴシック") and the DejaVu fonts.

namespace {

constexpr TColor kGround = RGBColor(200, 180, 160);
constexpr TColor kInk = RGBColor(20, 40, 220);

TBitmap Filled(int width, int height, TPixelFormat format = TPixelFormat::pf24bit, TColor colour = kGround)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colour);
    return bitmap;
}

// Where a drawing changed a bitmap.
struct TPaint {
    int Count = 0;
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN; // inclusive
    bool HasInk = false;                                                  // some pixel took exactly the text colour
};

TPaint PaintOf(const TBitmap& bitmap, TColor ground = kGround, TColor ink = kInk)
{
    TPaint paint;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Pixel(x, y);
            if (c == ground) continue;
            ++paint.Count;
            paint.Left = std::min(paint.Left, x);
            paint.Right = std::max(paint.Right, x);
            paint.Top = std::min(paint.Top, y);
            paint.Bottom = std::max(paint.Bottom, y);
            paint.HasInk |= c == ink;
        }
    }
    return paint;
}

bool Between(int v, int a, int b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Every painted pixel is a blend of the ground and the text colour.
bool OnlyBlends(const TBitmap& bitmap, TColor ground = kGround, TColor ink = kInk)
{
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Pixel(x, y);
            if (!Between(RedOf(c), RedOf(ground), RedOf(ink)) || !Between(GreenOf(c), GreenOf(ground), GreenOf(ink)) ||
                !Between(BlueOf(c), BlueOf(ground), BlueOf(ink)))
                return false;
        }
    return true;
}

// DejaVu Sans: usWinAscent 1901 of 2048 units, so 12 pixels at a 13-pixel em.
constexpr int kDejaVuAscent13 = 12;

} // namespace

// ---------------------------------------------------------------------------
// Names and code pages of character sets

TEST(CharsetNameTest, NamesEveryNumberOfTheTableAndNumbersTheRest)
{
    const struct {
        int Charset;
        const char* Name;
    } rows[] = {
        {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
        {161, "KGREEK_CHARSET"},  {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
        {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
        {255, "OEM_CHARSET"},     {200, "CHARSET:200"},      {3, "CHARSET:3"},
        {160, "CHARSET:160"},     {-1, "CHARSET:-1"},        {256, "CHARSET:256"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CharsetName(row.Charset), row.Name) << row.Charset;
}

TEST(CharsetCodePageTest, EachSetDecodesWithItsCodePage)
{
    // One byte sequence per set whose meaning differs between code pages.
    const struct {
        int Charset;
        const char* CodePage;
        std::string Bytes;
        std::u32string Text;
    } rows[] = {
        {128, "CP932", "\x82\xA0\x90\xC2", U"あ青"},
        {1, "CP932", "\x82\xA0", U"あ"},
        {255, "CP932", "\x82\xA0", U"あ"},
        {200, "CP932", "\x82\xA0", U"あ"},
        {0, "CP1252", "\x80\xE9", U"€é"},
        {129, "CP949", "\xB0\xA1", U"가"},
        {130, "JOHAB", "\x88\x61", U"가"},
        {134, "CP936", "\xC7\xE0", U"青"},
        {136, "CP950", "\xAB\x43", U"青"},
        {161, "CP1253", "\xC1", U"Α"},
        {162, "CP1254", "\xDE", U"Ş"},
        {163, "CP1258", "\xC3", U"Ă"},
        {177, "CP1255", "\xE0", U"א"},
        {177, "CP1255", "\xE0\xFF\xE1", U"א\uFFFDב"},
        {178, "CP1256", "\xC7", U"ا"},
        {186, "CP1257", "\xC0", U"Ą"},
        {204, "CP1251", "\xC0", U"А"},
        {222, "CP874", "\xA1", U"ก"},
        {238, "CP1250", "\x8A", U"Š"},
        {77, "MACINTOSH", "\x8E", U"é"},
        {2, "ISO-8859-1", "\x61\xE9", U"aé"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Charset);
        EXPECT_STREQ(CharsetCodePage(row.Charset), row.CodePage);
        EXPECT_EQ(DecodeCodePage(row.Bytes, CharsetCodePage(row.Charset)), row.Text);
    }
}

// ---------------------------------------------------------------------------
// Sizes and the character set a coverage implies

TEST(PixelSizeTest, PointsBecomeRoundedPixelsAt96PerInch)
{
    const struct {
        int Points, Pixels;
    } rows[] = {{9, 12}, {10, 13}, {8, 11},   {11, 15},           {12, 16},
                {1, 1},  {0, 0},   {-10, 13}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    for (const auto& row : rows)
        EXPECT_EQ(PixelSizeForPoints(row.Points), row.Pixels) << row.Points;
}

TEST(CharsetFromCoverageTest, ClaimedLanguagesFirstThenKanaThenSymbolThenScripts)
{
    const struct {
        TFaceCoverage Coverage;
        int Charset;
    } rows[] = {
        // Ordinary faces: Latin letters, whatever else they cover.
        {{.Latin = true}, 0},
        {{.Latin = true, .Cyrillic = true, .Greek = true, .Hebrew = true, .Arabic = true, .Thai = true}, 0},
        // The languages a face claims, then kana and kanji.
        {{.Japanese = true}, 128},
        {{.Japanese = true,
          .Korean = true,
          .SimplifiedChinese = true,
          .TraditionalChinese = true,
          .KanaAndKanji = true},
         128},
        {{.Korean = true, .SimplifiedChinese = true, .TraditionalChinese = true, .KanaAndKanji = true}, 129},
        {{.SimplifiedChinese = true, .TraditionalChinese = true, .KanaAndKanji = true}, 134},
        {{.TraditionalChinese = true, .KanaAndKanji = true}, 136},
        {{.KanaAndKanji = true}, 128},
        {{.KanaAndKanji = true, .Symbol = true}, 128},
        {{.Japanese = true, .Cyrillic = true, .Greek = true}, 128},
        {{.KanaAndKanji = true, .Cyrillic = true}, 128},
        // Symbol faces: fontconfig or the encoding says so, whatever letters they have.
        {{.Symbol = true}, 2},
        {{.Latin = true, .Symbol = true}, 2},
        {{.Greek = true, .Symbol = true}, 2},
        // Without Latin, the first script with letters.
        {{.Cyrillic = true}, 204},
        {{.Greek = true}, 161},
        {{.Hebrew = true}, 177},
        {{.Arabic = true}, 178},
        {{.Thai = true}, 222},
        {{.Cyrillic = true, .Greek = true}, 204},
        {{.Greek = true, .Hebrew = true, .Arabic = true, .Thai = true}, 161},
        {{.Hebrew = true, .Arabic = true}, 177},
        {{.Arabic = true, .Thai = true}, 178},
        // No letters of any of these scripts: only symbols are left.
        {{}, 2},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CharsetFromCoverage(rows[i].Coverage), rows[i].Charset) << i;
}

// ---------------------------------------------------------------------------
// GetFontCharset

TEST(GetFontCharsetTest, InstalledFacesAnswerTheirSetOthersTheDefaultSet)
{
    const struct {
        AnsiString Face;
        int Charset;
        const char* Name;
    } rows[] = {
        {"IPAGothic", 128, "SHIFTJIS_CHARSET"},
        {"ipagothic", 128, "SHIFTJIS_CHARSET"},
        {"IPAPGOTHIC", 128, "SHIFTJIS_CHARSET"},
        // The Japanese family names, as skin bytes.
        {"IPA\x83\x53\x83\x56\x83\x62\x83\x4E", 128, "SHIFTJIS_CHARSET"},
        {"DejaVu Sans", 0, "ANSI_CHARSET"},
        {"dejavu sans mono", 0, "ANSI_CHARSET"},
        {"No Such Face", 1, ""},
        // fontconfig ignores blanks in family names; an exact name does not.
        {"IPA Gothic", 1, ""},
        {"DejaVuSans", 1, ""},
#ifdef _WIN32
        // "ＭＳ Ｐゴシック": the wine prefix of the Windows tests installs it,
        // standing on IPAPGothic.
        {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 128, "SHIFTJIS_CHARSET"},
#else
        // "ＭＳ Ｐゴシック", not installed here.
        {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 1, ""},
#endif
        // Aliases do not make a face installed.
        {"sans-serif", 1, ""},
        {"", 1, ""},
    };
    TCaptionFonts fonts;
    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from the cache
        for (const auto& row : rows) {
            SCOPED_TRACE(AnsiToUtf8(row.Face));
            AnsiString name = "untouched";
            EXPECT_EQ(fonts.GetFontCharset(row.Face, name), row.Charset);
            EXPECT_EQ(name, row.Name);
        }
    }
}

TEST(GetFontCharsetTest, SymbolFacesAnswerTheSymbolSet)
{
    TFontLibrary library;
    for (const char* face : {"Standard Symbols PS", "D050000L"}) {
        if (!library.InstalledFace(face)) continue;
        TCaptionFonts fonts;
        AnsiString name;
        EXPECT_EQ(fonts.GetFontCharset(face, name), 2) << face;
        EXPECT_EQ(name, "SYMBOL_CHARSET");
    }
}

// ---------------------------------------------------------------------------
// DrawText

TEST(DrawTextTest, PaintsOnlyGlyphCoverageInsideTheTextBox)
{
    TBitmap bitmap = Filled(80, 40);
    TCaptionFonts fonts;
    fonts.DrawText(bitmap, 5, 4, "DejaVu Sans", 10, kInk, 0, "Hxg");

    const TPaint paint = PaintOf(bitmap);
    ASSERT_GT(paint.Count, 0);
    EXPECT_TRUE(paint.HasInk) << "no pixel of full coverage";
    EXPECT_TRUE(OnlyBlends(bitmap)) << "a pixel that is no blend of ground and text colour";
    // Three glyphs of at most one em each, one character cell high.
    EXPECT_GE(paint.Left, 5);
    EXPECT_LT(paint.Right, 5 + 3 * 13);
    EXPECT_GE(paint.Top, 4);
    EXPECT_LT(paint.Bottom, 4 + 16);
    // Between the glyphs the ground shows.
    EXPECT_LT(paint.Count, (paint.Right - paint.Left + 1) * (paint.Bottom - paint.Top + 1));
}

TEST(DrawTextTest, TheBaselineLiesOneAscentBelowTheTop)
{
    TFontLibrary library;
    EXPECT_EQ(library.Ascent("DejaVu Sans", "en", 13), kDejaVuAscent13);
    // IPAGothic: usWinAscent 1802 of 2048 units.
    EXPECT_EQ(library.Ascent("IPAGothic", "ja", 13), 11);

    for (int y : {0, 3, 10}) {
        TBitmap bitmap = Filled(40, 40);
        TCaptionFonts fonts;
        fonts.DrawText(bitmap, 2, y, "DejaVu Sans", 10, kInk, 0, "H");
        const TPaint paint = PaintOf(bitmap);
        // "H" stands on the baseline: its last row is the one above it.
        EXPECT_EQ(paint.Bottom, y + kDejaVuAscent13 - 1) << y;
        // Its cap height is about 0.73 em.
        EXPECT_TRUE(Between(paint.Bottom - paint.Top + 1, 9, 10)) << paint.Bottom - paint.Top + 1;
        EXPECT_GE(paint.Top, y);
    }
}

TEST(DrawTextTest, LargerSizesDrawLargerText)
{
    // One session for all sizes, so that a size left set on a shared face
    // would show when the first size is drawn again.
    TCaptionFonts fonts;
    auto draw = [&fonts](int points) {
        TBitmap bitmap = Filled(60, 60);
        fonts.DrawText(bitmap, 0, 0, "DejaVu Sans", points, kInk, 128, "H\x90\xC2");
        return bitmap;
    };
    const TBitmap first = draw(8);
    int lastHeight = 0;
    for (int points : {8, 10, 14, 20}) {
        TBitmap bitmap = Filled(60, 60);
        fonts.DrawText(bitmap, 0, 0, "DejaVu Sans", points, kInk, 0, "H");
        const TPaint paint = PaintOf(bitmap);
        const int height = paint.Bottom - paint.Top + 1;
        EXPECT_GT(height, lastHeight) << points;
        EXPECT_NEAR(height, PixelSizeForPoints(points) * 0.73, 1.0) << points;
        lastHeight = height;
        draw(points);
    }
    EXPECT_EQ(draw(8), first);
}

TEST(DrawTextTest, CoverageBlendsRoundToTheNearestValue)
{
    // Swapping ground and text colour mirrors every blend: with rounding to
    // the nearest value the two results add up to the two colours exactly,
    // with truncation they fall one short wherever coverage is partial.
    const TColor low = RGBColor(100, 30, 0), high = RGBColor(200, 230, 255);
    TCaptionFonts fonts;
    TBitmap up = Filled(60, 24, TPixelFormat::pf24bit, low);
    fonts.DrawText(up, 1, 1, "DejaVu Sans", 10, high, 0, "Sow@");
    TBitmap down = Filled(60, 24, TPixelFormat::pf24bit, high);
    fonts.DrawText(down, 1, 1, "DejaVu Sans", 10, low, 0, "Sow@");

    int partial = 0;
    for (int y = 0; y < up.Height(); ++y) {
        for (int x = 0; x < up.Width(); ++x) {
            const TColor a = up.Pixel(x, y), b = down.Pixel(x, y);
            ASSERT_EQ(RedOf(a) + RedOf(b), 300) << x << "," << y;
            ASSERT_EQ(GreenOf(a) + GreenOf(b), 260) << x << "," << y;
            ASSERT_EQ(BlueOf(a) + BlueOf(b), 255) << x << "," << y;
            partial += a != low && a != high;
        }
    }
    EXPECT_GT(partial, 10) << "the text should be smoothed";
    // A text in the ground's own colour changes nothing.
    TBitmap same = Filled(60, 24);
    fonts.DrawText(same, 1, 1, "DejaVu Sans", 10, kGround, 0, "Sow@");
    EXPECT_EQ(PaintOf(same).Count, 0);
}

TEST(DrawTextTest, ClippingKeepsThePartInsideWherePlacedWhole)
{
    // A reference drawn whole in a large bitmap; each small bitmap must equal
    // the reference's rectangle it covers, whatever part of the text falls off.
    constexpr int kMargin = 40, kW = 30, kH = 12;
    const AnsiString text = "Wide text";
    TCaptionFonts fonts;
    TBitmap reference = Filled(kW + 2 * kMargin, kH + 2 * kMargin);
    fonts.DrawText(reference, kMargin, kMargin, "DejaVu Sans", 10, kInk, 0, text);

    const struct {
        int X, Y;
    } places[] = {{0, 0}, {-7, -5}, {kW - 6, 0}, {0, kH - 4}, {kW - 3, kH - 5}, {-20, 3}, {-30, -9}, {5, -10}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.X) + "," + std::to_string(place.Y));
        TBitmap clipped = Filled(kW, kH);
        fonts.DrawText(clipped, place.X, place.Y, "DejaVu Sans", 10, kInk, 0, text);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(clipped.Pixel(x, y), reference.Pixel(kMargin - place.X + x, kMargin - place.Y + y))
                    << x << "," << y;
        EXPECT_GT(PaintOf(clipped).Count, 0);
    }
}

TEST(DrawTextTest, TextWhollyOutsideChangesNothing)
{
    const struct {
        int X, Y;
    } places[] = {{200, 0},           {0, 200},     {-500, 0},    {0, -100},    {INT_MAX, INT_MAX},
                  {INT_MIN, INT_MIN}, {INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}};
    TCaptionFonts fonts;
    for (const auto& place : places) {
        TBitmap bitmap = Filled(30, 20);
        fonts.DrawText(bitmap, place.X, place.Y, "DejaVu Sans", 10, kInk, 0, "Text");
        EXPECT_EQ(PaintOf(bitmap).Count, 0) << place.X << "," << place.Y;
    }
}

TEST(DrawTextTest, HugeAndZeroSizesDrawWithoutFailing)
{
    TCaptionFonts fonts;
    TBitmap huge = Filled(30, 20);
    EXPECT_NO_THROW(fonts.DrawText(huge, 0, -3000, "DejaVu Sans", INT_MAX, kInk, 0, "."));
    TBitmap zero = Filled(30, 20);
    EXPECT_NO_THROW(fonts.DrawText(zero, 0, 0, "DejaVu Sans", 0, kInk, 0, "H"));
    EXPECT_EQ(PaintOf(zero).Count, 0);
}

TEST(DrawTextTest, ThirtyTwoBitTargetsKeepTheirFourthBytes)
{
    TBitmap bitmap = Filled(40, 20, TPixelFormat::pf32bit);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.ScanLine(y)[4 * x + 3] = static_cast<std::uint8_t>(x + y);
    TCaptionFonts fonts;
    fonts.DrawText(bitmap, 1, 1, "DejaVu Sans", 10, kInk, 0, "Hg");

    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_TRUE(PaintOf(bitmap).HasInk);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(bitmap.ScanLine(y)[4 * x + 3], x + y) << x << "," << y;

    // The colour bytes are those a 24-bit drawing gets.
    TBitmap plain = Filled(40, 20);
    fonts.DrawText(plain, 1, 1, "DejaVu Sans", 10, kInk, 0, "Hg");
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), plain.Pixel(x, y));
}

TEST(DrawTextTest, PaletteTargetsBecomeTwentyFourBits)
{
    TCaptionFonts fonts;
    TBitmap plain = Filled(40, 20, TPixelFormat::pf24bit, clWhite);
    fonts.DrawText(plain, 1, 1, "DejaVu Sans", 10, clBlack, 0, "Ab");
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit}) {
        TBitmap bitmap = Filled(40, 20, format, clWhite);
        fonts.DrawText(bitmap, 1, 1, "DejaVu Sans", 10, clBlack, 0, "Ab");
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(bitmap, plain) << BitsPerPixel(format);
    }
    // Even with nothing to draw.
    TBitmap bitmap = Filled(4, 4, TPixelFormat::pf8bit, clWhite);
    fonts.DrawText(bitmap, 0, 0, "DejaVu Sans", 10, clBlack, 0, "");
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
}

TEST(DrawTextTest, NothingToDrawChangesNothing)
{
    TCaptionFonts fonts;
    TBitmap bitmap = Filled(30, 20);
    const TBitmap before = bitmap;
    fonts.DrawText(bitmap, 2, 2, "DejaVu Sans", 10, kInk, 0, "");
    fonts.DrawText(bitmap, 2, 2, "DejaVu Sans", 10, kInk, 0, "   ");
    EXPECT_EQ(bitmap, before);

    TBitmap empty;
    fonts.DrawText(empty, 0, 0, "DejaVu Sans", 10, kInk, 0, "Text");
    EXPECT_TRUE(empty.Empty());
}

TEST(DrawTextTest, ShiftJisCaptionsDrawTheirCharacters)
{
    const AnsiString aozora = "\x90\xC2\x8B\xF3"; // 青空
    TCaptionFonts fonts;
    TFontLibrary library;

    TBitmap fromBytes = Filled(60, 24);
    fonts.DrawText(fromBytes, 3, 2, "IPAGothic", 10, kInk, 128, aozora);
    TBitmap fromText = Filled(60, 24);
    library.DrawLine(fromText, 3, 2, "IPAGothic", "ja", 13, kInk, U"青空");
    EXPECT_TRUE(PaintOf(fromText).HasInk);
    EXPECT_EQ(fromBytes, fromText);

    // The same bytes as code page 1252 are four other characters.
    TBitmap asAnsi = Filled(60, 24);
    fonts.DrawText(asAnsi, 3, 2, "IPAGothic", 10, kInk, 0, aozora);
    EXPECT_GT(PaintOf(asAnsi).Count, 0);
    EXPECT_NE(asAnsi, fromBytes);
}

TEST(DrawTextTest, FacesThatAreNotInstalledDrawWithASubstitute)
{
    const struct {
        AnsiString Face;
        int Charset;
        AnsiString Text;
    } rows[] = {
        {"No Such Face", 1, "Caption"},
        {"No Such Face", 0, "Caption"},
        {"No Such Face", 1, "\x90\xC2\x8B\xF3"},
        {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 1, "\x90\xC2\x8B\xF3"},
        {"", 1, "Caption"},
    };
    TCaptionFonts fonts;
    for (const auto& row : rows) {
        SCOPED_TRACE(AnsiToUtf8(row.Face) + " / " + AnsiToUtf8(row.Text));
        TBitmap bitmap = Filled(100, 24);
        fonts.DrawText(bitmap, 2, 2, row.Face, 10, kInk, row.Charset, row.Text);
        const TPaint paint = PaintOf(bitmap);
        EXPECT_TRUE(paint.HasInk);
        EXPECT_TRUE(OnlyBlends(bitmap));
    }
}

TEST(DrawTextTest, CharactersTheFaceLacksComeFromAFallbackFont)
{
    TFontLibrary library;
    // U+0378 is unassigned: every font draws its missing glyph for it.
    TBitmap missing = Filled(40, 24);
    library.DrawLine(missing, 2, 2, "DejaVu Sans", "ja", 13, kInk, U"\u0378");

    TBitmap blue = Filled(40, 24);
    library.DrawLine(blue, 2, 2, "DejaVu Sans", "ja", 13, kInk, U"青");
    EXPECT_TRUE(PaintOf(blue).HasInk);
    EXPECT_NE(blue, missing);

    // Through the skin's bytes: two full-width characters after one Latin one.
    TCaptionFonts fonts;
    TBitmap bitmap = Filled(60, 24);
    fonts.DrawText(bitmap, 0, 2, "DejaVu Sans", 10, kInk, 128, "A\x90\xC2\x8B\xF3");
    const TPaint paint = PaintOf(bitmap);
    EXPECT_GT(paint.Right - paint.Left + 1, 2 * 11);
    // The fallback glyphs stand on the DejaVu baseline.
    EXPECT_LE(paint.Bottom, 2 + 16);
}

TEST(DrawTextTest, SymbolBytesUseTheFontsOwnEncoding)
{
    TFontLibrary library;
    if (!library.InstalledFace("Standard Symbols PS")) GTEST_SKIP() << "no symbol font";
    ASSERT_TRUE(library.UsesSymbolEncoding("Standard Symbols PS", ""));
    EXPECT_FALSE(library.UsesSymbolEncoding("DejaVu Sans", ""));

    // "a" is a symbol of the font itself (alpha): neither a Latin "a" from a
    // fallback font nor the missing glyph.
    TCaptionFonts fonts;
    TBitmap symbol = Filled(30, 24);
    fonts.DrawText(symbol, 2, 2, "Standard Symbols PS", 10, kInk, 2, "a");
    EXPECT_GT(PaintOf(symbol).Count, 0);
    TBitmap latin = Filled(30, 24);
    fonts.DrawText(latin, 2, 2, "DejaVu Sans", 10, kInk, 2, "a");
    EXPECT_NE(symbol, latin);
    TBitmap missing = Filled(30, 24);
    library.DrawLine(missing, 2, 2, "Standard Symbols PS", "", 13, kInk, U"\u0378");
    EXPECT_NE(symbol, missing);
}

TEST(DrawTextTest, SessionsOnSeveralThreadsDrawAlike)
{
    auto draw = [] {
        TCaptionFonts fonts;
        AnsiString name;
        TBitmap bitmap = Filled(80, 24);
        fonts.DrawText(bitmap, 1, 1, "IPAPGothic", 9, kInk, fonts.GetFontCharset("IPAPGothic", name),
                       "Ab\x90\xC2\x8B\xF3");
        return bitmap;
    };
    std::vector<TBitmap> results(3);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result, &draw] { result = draw(); });
    for (auto& thread : threads)
        thread.join();
    const TBitmap expected = draw();
    EXPECT_TRUE(PaintOf(expected).HasInk);
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}
