#pragma once
// What a font system answers for TFontLibrary: which font draws a name in a
// language, the fonts to try after it, and what an installed family covers.
// FontLibrary.cpp keeps everything else (the fonts chosen per name, the glyph
// of each code point, the drawing), so a font system is a small file. Only
// FontLibrary.cpp and the FontChooser files include this.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "preview/FontLibrary.h"
#include "preview/FontRaster.h"

namespace o2t {

// The fonts tried, in order, for code points the chosen font lacks.
class TFallbackFonts {
  public:
    virtual ~TFallbackFonts() = default;
    // Fallback number `index` for drawing `code`: nothing past the last one;
    // nullptr when this one cannot draw it (the font system says it lacks
    // the code point, or its file cannot be opened).
    virtual std::optional<TFontFile*> At(std::size_t index, char32_t code) = 0;
};

// The font a font system draws one name and language with.
struct TChosenFont {
    TFontFile* Primary = nullptr; // never nullptr
    std::string Family;           // the primary font's family (UTF-8)
    bool SymbolCharset = false;   // the font system itself takes the font for symbol bytes
    std::unique_ptr<TFallbackFonts> Fallbacks;
};

// One font system. It owns the font files it opens; the FreeType library it
// opens them with outlives it.
class TFontChooser {
  public:
    virtual ~TFontChooser() = default;
    // See TFontLibrary::InstalledFace.
    virtual std::optional<TFaceCoverage> InstalledFace(const std::string& family) = 0;
    // The installed family's regular font, else the font system's substitute
    // for the name and language; throws when there is none.
    virtual TChosenFont Choose(const std::string& family, const std::string& language) = 0;
};

// This build's font system.
std::unique_ptr<TFontChooser> NewFontChooser(FT_Library library);

// True when `has` holds for kana and a few of the commonest kanji: a
// Japanese face has those whatever its font system concludes from its long
// lists.
bool HasKanaAndKanji(const std::function<bool(char32_t)>& has);

} // namespace o2t
