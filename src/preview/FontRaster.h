#pragma once
// What both font systems share once a font is chosen: FreeType faces over a
// font file or its bytes, the glyph of a code point, and one line of glyphs
// painted into our bitmaps. Only the font library and its choosers include this; the rest
// of the program sees FontLibrary.h alone.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "image/TBitmap.h"

namespace o2t {

struct TFtLibraryFree {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct TFtFaceFree {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using TFtLibraryPtr = std::unique_ptr<FT_LibraryRec_, TFtLibraryFree>;
using TFtFacePtr = std::unique_ptr<FT_FaceRec_, TFtFaceFree>;

// A FreeType library of our own; throws when FreeType cannot start.
TFtLibraryPtr NewFreeTypeLibrary();

// Above this em size a glyph would outgrow any preview; FreeType's own limit
// is far beyond what a skin could mean.
constexpr int kMaxPixelSize = 4096;

// One opened font: a face of a file, or of bytes held here.
struct TFontFile {
    // Declared before Face so it outlives it: FreeType reads memory faces in place.
    std::shared_ptr<const std::vector<unsigned char>> Bytes;
    TFtFacePtr Face;
    FT_CharMap Unicode = nullptr;
    FT_CharMap MsSymbol = nullptr;
    FT_CharMap FontSpecific = nullptr; // a PostScript font's own encoding
    bool HasWinAscent = false;
    FT_UShort WinAscent = 0;
    int PixelSize = 0; // the size set on Face, 0 for none yet

    bool HasSymbolEncoding() const { return MsSymbol || FontSpecific; }
};

// Face `index` of a font file, or of font bytes; nothing when FreeType cannot open it.
std::unique_ptr<TFontFile> OpenFontFile(FT_Library library, const std::string& path, int index);
std::unique_ptr<TFontFile> OpenFontBytes(FT_Library library, std::shared_ptr<const std::vector<unsigned char>> bytes,
                                         int index);

// Sets the em size (the nearest strike for a bitmap-only font); throws when
// the font cannot take it.
void SetPixelSize(TFontFile& file, int pixelSize);

// Top of the character cell to the baseline at the size set, in pixels.
int AscentOf(const TFontFile& file);

// The glyph of a code point, 0 when the font has none; U+F000 to U+F0FF
// read symbol bytes through the font's own encoding.
FT_UInt GlyphIndex(const TFontFile& file, char32_t code);

struct TGlyphRef {
    TFontFile* File = nullptr;
    FT_UInt Index = 0;
};

// Turns a palette target into 24 bits, then tells whether a line of text
// at this size could paint anything at all.
bool PrepareLineTarget(TBitmap& target, std::u32string_view text, int pixelSize);

// Draws code points as one line: the primary font sets the baseline (its
// ascent below y), `glyph` tells which font draws each code point.
void DrawGlyphLine(TBitmap& target, int x, int y, TFontFile& primary, int pixelSize, TColor colour,
                   std::u32string_view text, const std::function<TGlyphRef(char32_t)>& glyph);

} // namespace o2t
