#pragma once
// Caption fonts through fontconfig and FreeType, with the character sets of
// the Windows font system that skins name.

#include <cstdint>
#include <memory>
#include <string>

#include "image/TBitmap.h"
#include "base/AnsiText.h"

namespace o2t {

// The name of a character set number ("SHIFTJIS_CHARSET", ..., or
// "CHARSET:" and the number for one without a name).
AnsiString CharsetName(int charset);

// The iconv code page of the bytes of a caption drawn with this character set.
const char* CharsetCodePage(int charset);

// Owns the font library, the looked-up faces and their loaded files for one
// session; lookups are kept since the installed fonts do not change while the
// tool runs.
class TCaptionFonts {
  public:
    TCaptionFonts();
    ~TCaptionFonts();
    TCaptionFonts(const TCaptionFonts&) = delete;
    TCaptionFonts& operator=(const TCaptionFonts&) = delete;

    // The character set of an installed face (a font of exactly that family
    // name, any letter case) and its name; 1 and an empty name when the face
    // is not installed. faceName is skin text.
    int GetFontCharset(const AnsiString& faceName, AnsiString& charsetName);

    // Draws one line of text with a transparent background: only glyph
    // coverage is painted, anti-aliased, in colour. The top-left of the first
    // character cell lies at (x, y); the character height in pixels is
    // round(points * 96 / 72). A face that is not installed is replaced by
    // the font system's substitute; characters the face lacks come from a
    // fallback font. Clipped at the bitmap's edges; a palette bitmap becomes
    // 24 bits first.
    void DrawText(TBitmap& target, int x, int y, const AnsiString& faceName, int points, TColor colour, int charset,
                  const AnsiString& text);

    // The family (UTF-8) DrawText draws a face with: the face itself when it
    // is installed, else the font system's substitute.
    std::string DrawnFamily(const AnsiString& faceName, int charset);

  private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace o2t
