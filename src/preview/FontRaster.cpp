#include "preview/FontRaster.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "base/Errors.h"

namespace o2t {

namespace {

// Character maps and the Windows ascent of a face just opened.
std::unique_ptr<TFontFile> WrapFace(FT_Face face)
{
    auto file = std::make_unique<TFontFile>();
    file->Face.reset(face);
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->encoding == FT_ENCODING_UNICODE && !file->Unicode) file->Unicode = map;
        if (map->encoding == FT_ENCODING_MS_SYMBOL) file->MsSymbol = map;
        if (map->encoding == FT_ENCODING_ADOBE_CUSTOM) file->FontSpecific = map;
    }
    if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && face->units_per_EM) {
        file->HasWinAscent = true;
        file->WinAscent = os2->usWinAscent;
    }
    return file;
}

FT_UInt CharIndex(const TFontFile& file, FT_CharMap map, FT_ULong code)
{
    if (!map || FT_Set_Charmap(file.Face.get(), map) != 0) return 0;
    return FT_Get_Char_Index(file.Face.get(), code);
}

// ---------------------------------------------------------------------------
// Painting coverage.

// Coverage 0 to 255 of pixel (column, row) of a rendered glyph.
std::uint8_t CoverageAt(const FT_Bitmap& bitmap, unsigned column, unsigned row)
{
    const int pitch = bitmap.pitch;
    const unsigned char* line = pitch >= 0
                                    ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                                    : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        return (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    case FT_PIXEL_MODE_GRAY:
        if (bitmap.num_grays == 256 || bitmap.num_grays < 2) return line[column];
        return static_cast<std::uint8_t>((line[column] * 255 + (bitmap.num_grays - 1) / 2) / (bitmap.num_grays - 1));
    default:
        return 0;
    }
}

// dst + (colour - dst) * coverage / 255, rounded: the weighted mean of the
// two, which cannot fall exactly halfway since 255 is odd.
std::uint8_t Blend(std::uint8_t dst, std::uint8_t colour, unsigned coverage)
{
    return static_cast<std::uint8_t>((dst * (255 - coverage) + colour * coverage + 127) / 255);
}

// Paints a glyph whose top-left pixel lies at (left, top), clipped.
void PaintGlyph(TBitmap& target, std::int64_t left, std::int64_t top, const FT_Bitmap& glyph, TColor colour)
{
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(left + glyph.width, target.Width());
    const std::int64_t y1 = std::min<std::int64_t>(top + glyph.rows, target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    const int bytes = target.PixelFormat() == TPixelFormat::pf32bit ? 4 : 3;
    const std::uint8_t rgb[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint8_t* row = target.ScanLine(static_cast<int>(y));
        for (std::int64_t x = x0; x < x1; ++x) {
            const unsigned coverage =
                CoverageAt(glyph, static_cast<unsigned>(x - left), static_cast<unsigned>(y - top));
            if (coverage == 0) continue;
            std::uint8_t* pixel = row + x * bytes;
            for (int k = 0; k < 3; ++k)
                pixel[k] = Blend(pixel[k], rgb[k], coverage);
        }
    }
}

// Renders the part of an outline glyph that falls inside the target and
// paints it; the glyph's origin is (originX, baseline). A skin may ask for
// huge captions, and rendering whole glyphs of thousands of pixels for the
// few that show made one small skin take a minute to compose.
void PaintOutlineClipped(TBitmap& target, std::int64_t originX, std::int64_t baseline, FT_GlyphSlot slot, TColor colour)
{
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box); // 26.6, y up from the baseline
    const std::int64_t x0 = std::max<std::int64_t>(originX + (box.xMin >> 6), 0);
    const std::int64_t x1 = std::min<std::int64_t>(originX + ((box.xMax + 63) >> 6), target.Width());
    const std::int64_t y0 = std::max<std::int64_t>(baseline - ((box.yMax + 63) >> 6), 0);
    const std::int64_t y1 = std::min<std::int64_t>(baseline - (box.yMin >> 6), target.Height());
    if (x0 >= x1 || y0 >= y1) return;

    std::vector<unsigned char> coverage(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
    FT_Bitmap bitmap{};
    bitmap.width = static_cast<unsigned>(x1 - x0);
    bitmap.rows = static_cast<unsigned>(y1 - y0);
    bitmap.pitch = static_cast<int>(x1 - x0);
    bitmap.buffer = coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Whole-pixel moves keep the coverage exactly what a full rendering
    // gives: target pixel (x0, y0) becomes the bitmap's top-left, whose
    // bottom edge lies at y = 0.
    FT_Outline_Translate(&slot->outline, (originX - x0) * 64, (y1 - baseline) * 64);
    if (FT_Outline_Get_Bitmap(slot->library, &slot->outline, &bitmap) != 0) return;
    PaintGlyph(target, x0, y0, bitmap, colour);
}

} // namespace

TFtLibraryPtr NewFreeTypeLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw EO2TError("フォント ライブラリを初期化できません");
    return TFtLibraryPtr(library);
}

std::unique_ptr<TFontFile> OpenFontFile(FT_Library library, const std::string& path, int index)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) return nullptr;
    return WrapFace(face);
}

std::unique_ptr<TFontFile> OpenFontBytes(FT_Library library, std::shared_ptr<const std::vector<unsigned char>> bytes,
                                         int index)
{
    if (!bytes || bytes->empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), index, &face) != 0)
        return nullptr;
    auto file = WrapFace(face);
    file->Bytes = std::move(bytes);
    return file;
}

void SetPixelSize(TFontFile& file, int pixelSize)
{
    if (file.PixelSize == pixelSize) return;
    FT_Face face = file.Face.get();
    FT_Error error = 0;
    if (FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0) {
        error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    } else {
        // A bitmap-only font: the strike nearest to the size asked for.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (std::abs(face->available_sizes[i].height - pixelSize) <
                std::abs(face->available_sizes[best].height - pixelSize))
                best = i;
        error = FT_Select_Size(face, best);
    }
    if (error)
        throw EO2TError("フォント \"" + std::string(face->family_name ? face->family_name : "") +
                        "\" をこの大きさで使えません");
    file.PixelSize = pixelSize;
}

// Top of the character cell to the baseline, in pixels: the Windows ascent
// where the font has one, so that captions stand where they would there.
int AscentOf(const TFontFile& file)
{
    FT_Face face = file.Face.get();
    if (file.HasWinAscent && FT_IS_SCALABLE(face))
        return static_cast<int>(std::lround(static_cast<double>(file.WinAscent) * file.PixelSize / face->units_per_EM));
    return static_cast<int>((face->size->metrics.ascender + 32) >> 6);
}

// The glyph of a code point; U+F000 to U+F0FF read a symbol font's bytes
// through its own encoding, as a symbol character set asks. Some symbol
// fonts put their symbols at the bytes' own code points instead.
FT_UInt GlyphIndex(const TFontFile& file, char32_t code)
{
    if (code >= 0xF000 && code <= 0xF0FF) {
        if (FT_UInt index = CharIndex(file, file.MsSymbol, code)) return index;
        if (FT_UInt index = CharIndex(file, file.FontSpecific, code - 0xF000)) return index;
        if (FT_UInt index = CharIndex(file, file.Unicode, code - 0xF000)) return index;
    }
    if (FT_UInt index = CharIndex(file, file.Unicode, code)) return index;
    // A font with only a symbol map still answers Latin-1 code points there.
    if (code <= 0xFF) return CharIndex(file, file.MsSymbol, 0xF000 + code);
    return 0;
}

bool PrepareLineTarget(TBitmap& target, std::u32string_view text, int pixelSize)
{
    if (IsPaletteFormat(target.PixelFormat())) target.SetPixelFormat(TPixelFormat::pf24bit);
    return !target.Empty() && !text.empty() && pixelSize > 0;
}

void DrawGlyphLine(TBitmap& target, int x, int y, TFontFile& primary, int pixelSize, TColor colour,
                   std::u32string_view text, const std::function<TGlyphRef(char32_t)>& glyphOf)
{
    SetPixelSize(primary, pixelSize);
    const std::int64_t baseline = static_cast<std::int64_t>(y) + AscentOf(primary);
    std::int64_t pen = x;
    // Advances never go left, and no glyph reaches back further than a few
    // ems, so nothing past this pen position can show.
    const std::int64_t lastVisiblePen = static_cast<std::int64_t>(target.Width()) + 4LL * pixelSize;

    for (char32_t code : text) {
        if (pen > lastVisiblePen) break;
        const TGlyphRef glyph = glyphOf(code);
        SetPixelSize(*glyph.File, pixelSize);
        FT_Face face = glyph.File->Face.get();
        // Outlines rather than embedded bitmaps, so every caption is smoothed alike.
        const FT_Int32 flags = FT_IS_SCALABLE(face) ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
        if (FT_Load_Glyph(face, glyph.Index, flags) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            PaintOutlineClipped(target, pen, baseline, slot, colour);
        } else {
            if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
            PaintGlyph(target, pen + slot->bitmap_left, baseline - slot->bitmap_top, slot->bitmap, colour);
        }
        pen += (slot->advance.x + 32) >> 6;
    }
}

} // namespace o2t
