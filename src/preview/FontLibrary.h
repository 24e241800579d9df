#pragma once
// The layer under TCaptionFonts: which installed fonts carry a family name and
// what they cover, which font draws a name (fontconfig on Linux, the GDI
// font mapper on Windows), and one line of code points drawn with FreeType
// into our bitmaps. Names here are UTF-8; no font system or FreeType type
// shows, so the tests need no such header.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "image/TBitmap.h"

namespace o2t {

// The em size in pixels of a font size in points on a screen of 96 pixels
// per inch: 9 points give 12 pixels, 10 give 13. A negative size counts by
// its magnitude.
int PixelSizeForPoints(int points);

// What the fonts of one installed family cover, as far as the character set
// number depends on it. Each flag holds when any font of the family has it.
struct TFaceCoverage {
    bool Japanese = false;           // the font system lists "ja" (Shift-JIS) for it
    bool Korean = false;             // "ko"
    bool SimplifiedChinese = false;  // "zh-cn"
    bool TraditionalChinese = false; // "zh-tw"
    bool KanaAndKanji = false;       // kana and common kanji, whatever the languages say
    // Letters of the scripts that decide the set of a face without Latin.
    bool Latin = false;    // A to Z, either case
    bool Cyrillic = false; // А to я
    bool Greek = false;    // Α to ω
    bool Hebrew = false;   // א to ת
    bool Arabic = false;   // ء to ي
    bool Thai = false;     // ก to ฮ
    bool Symbol = false;   // the font system calls it a symbol font, or it has a symbol encoding
};

// The Windows character set number a coverage implies: 128, 129, 134, 136,
// 2, 0, 204, 161, 177, 178 or 222.
int CharsetFromCoverage(const TFaceCoverage& coverage);

// Owns a FreeType library, the faces it has opened (one per font file) and
// the fonts chosen per name, for one thread at a time.
class TFontLibrary {
  public:
    TFontLibrary();
    ~TFontLibrary();
    TFontLibrary(const TFontLibrary&) = delete;
    TFontLibrary& operator=(const TFontLibrary&) = delete;

    // The coverage of the fonts whose family is exactly `family`, letter case
    // aside; nothing when no such font is installed. Aliases and fontconfig's
    // blank-blind matching do not count, nor GDI's vertical "@" faces.
    std::optional<TFaceCoverage> InstalledFace(const std::string& family);

    // True when the font that draws `family` has an encoding of its own for
    // symbol bytes (a symbol character map, or a PostScript font-specific
    // encoding): DrawLine then reads U+F000 + byte through it.
    bool UsesSymbolEncoding(const std::string& family, const std::string& language);

    // Draws code points as one line with a transparent background. The font
    // is the installed family's regular font, else the font system's
    // substitute for the name and language; code points it lacks come from
    // the fonts fontconfig sorts after it, or on Windows from the faces the
    // language's systems usually carry. The em size is pixelSize, the baseline lies
    // the font's ascent below y, the pen starts at x. Only glyph coverage
    // changes pixels; clipped at the bitmap's edges. A palette bitmap becomes
    // 24 bits first; a 32-bit bitmap keeps its fourth bytes.
    void DrawLine(TBitmap& target, int x, int y, const std::string& family, const std::string& language, int pixelSize,
                  TColor colour, std::u32string_view text);

    // The family name of the font that draws `family` (UTF-8).
    std::string DrawnFamily(const std::string& family, const std::string& language);

    // The ascent in pixels (top of the character cell to the baseline) of
    // the font that draws `family` at this em size.
    int Ascent(const std::string& family, const std::string& language, int pixelSize);

  private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace o2t
