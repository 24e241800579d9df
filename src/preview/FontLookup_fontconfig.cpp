#include "preview/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Errors.h"

namespace o2t {

namespace {

// ---------------------------------------------------------------------------
// Owners of fontconfig and FreeType objects.

struct TFcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct TFcFontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct TFcObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct TFcConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct TFtLibraryFree {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct TFtFaceFree {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

using TFcPatternPtr = std::unique_ptr<FcPattern, TFcPatternFree>;
using TFcFontSetPtr = std::unique_ptr<FcFontSet, TFcFontSetFree>;
using TFcObjectSetPtr = std::unique_ptr<FcObjectSet, TFcObjectSetFree>;
using TFcConfigPtr = std::unique_ptr<FcConfig, TFcConfigFree>;
using TFtLibraryPtr = std::unique_ptr<FT_LibraryRec_, TFtLibraryFree>;
using TFtFacePtr = std::unique_ptr<FT_FaceRec_, TFtFaceFree>;

const FcChar8* FcText(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// FcInit loads the configuration and scans the fonts; sessions on several
// threads each make a library, and the scan should happen once. fontconfig
// keeps that configuration for the whole process and never frees it by
// itself, so it is handed back when the program ends: after main returns,
// every session (and every batch worker that held one) is gone, and the
// leak checker, which runs after this, sees only our own allocations.
struct TFontconfigLifetime {
    TFontconfigLifetime()
    {
        if (!FcInit()) throw EO2TError("フォントの設定を読み込めません");
    }
    ~TFontconfigLifetime() { FcFini(); }
    TFontconfigLifetime(const TFontconfigLifetime&) = delete;
    TFontconfigLifetime& operator=(const TFontconfigLifetime&) = delete;
};

FcConfig* SharedFontconfig()
{
    // A function-local static: thread-safe to start, tried again after a
    // failed start, and destroyed at exit.
    static TFontconfigLifetime lifetime;
    FcConfig* config = FcConfigReference(nullptr);
    if (!config) throw EO2TError("フォントの設定を読み込めません");
    return config;
}

// Characters a Japanese face has whatever fontconfig concludes from its long
// kanji list: hiragana, katakana and a few of the commonest kanji.
constexpr FcChar32 kKanaAndKanji[] = {0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E00, 0x4EBA, 0x65E5, 0x672C, 0x8A9E};

bool HasLanguage(const FcLangSet* languages, const char* language)
{
    // A different territory ("zh-tw" for "zh-cn") is not the language asked for.
    return languages && FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

bool CoversKanaAndKanji(const FcCharSet* chars)
{
    return chars && std::all_of(std::begin(kKanaAndKanji), std::end(kKanaAndKanji),
                                [&](FcChar32 c) { return FcCharSetHasChar(chars, c); });
}

bool HasCharIn(const FcCharSet* chars, FcChar32 first, FcChar32 last)
{
    if (!chars) return false;
    for (FcChar32 c = first; c <= last; ++c)
        if (FcCharSetHasChar(chars, c)) return true;
    return false;
}

// Above this em size a glyph would outgrow any preview; FreeType's own limit
// is far beyond what a skin could mean.
constexpr int kMaxPixelSize = 4096;

// ---------------------------------------------------------------------------
// One opened font file.

struct TFontFile {
    TFtFacePtr Face;
    FT_CharMap Unicode = nullptr;
    FT_CharMap MsSymbol = nullptr;
    FT_CharMap FontSpecific = nullptr; // a PostScript font's own encoding
    bool HasWinAscent = false;
    FT_UShort WinAscent = 0;
    int PixelSize = 0; // the size set on Face, 0 for none yet

    bool HasSymbolEncoding() const { return MsSymbol || FontSpecific; }
};

std::unique_ptr<TFontFile> OpenFontFile(FT_Library library, const std::string& path, int index)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0) return nullptr;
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
    if (error) throw EO2TError("フォント \"" + std::string(face->family_name ? face->family_name : "") +
                               "\" をこの大きさで使えません");
    file.PixelSize = pixelSize;
}

// Top of the character cell to the baseline, in pixels: the Windows ascent
// where the font has one, so that captions stand where they would there.
int AscentOf(const TFontFile& file)
{
    FT_Face face = file.Face.get();
    if (file.HasWinAscent && FT_IS_SCALABLE(face))
        return static_cast<int>(
            std::lround(static_cast<double>(file.WinAscent) * file.PixelSize / face->units_per_EM));
    return static_cast<int>((face->size->metrics.ascender + 32) >> 6);
}

FT_UInt CharIndex(const TFontFile& file, FT_CharMap map, FT_ULong code)
{
    if (!map || FT_Set_Charmap(file.Face.get(), map) != 0) return 0;
    return FT_Get_Char_Index(file.Face.get(), code);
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

// ---------------------------------------------------------------------------
// Painting coverage.

// Coverage 0 to 255 of pixel (column, row) of a rendered glyph.
std::uint8_t CoverageAt(const FT_Bitmap& bitmap, unsigned column, unsigned row)
{
    const int pitch = bitmap.pitch;
    const unsigned char* line =
        pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch
                   : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -pitch;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (line[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    case FT_PIXEL_MODE_GRAY:
        if (bitmap.num_grays == 256 || bitmap.num_grays < 2) return line[column];
        return static_cast<std::uint8_t>((line[column] * 255 + (bitmap.num_grays - 1) / 2) / (bitmap.num_grays - 1));
    default: return 0;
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
            for (int k = 0; k < 3; ++k) pixel[k] = Blend(pixel[k], rgb[k], coverage);
        }
    }
}

// Renders the part of an outline glyph that falls inside the target and
// paints it; the glyph's origin is (originX, baseline). A skin may ask for
// huge captions, and rendering whole glyphs of thousands of pixels for the
// few that show made one small skin take a minute to compose.
void PaintOutlineClipped(TBitmap& target, std::int64_t originX, std::int64_t baseline, FT_GlyphSlot slot,
                         TColor colour)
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

// ---------------------------------------------------------------------------

int PixelSizeForPoints(int points)
{
    const double pixels = std::round(std::abs(static_cast<double>(points)) * 96.0 / 72.0);
    return static_cast<int>(std::min(pixels, static_cast<double>(INT_MAX)));
}

int CharsetFromCoverage(const TFaceCoverage& coverage)
{
    // The languages a face claims decide first, Japanese before the others;
    // kana alone cannot, since GB2312 and Big5 faces carry kana too.
    if (coverage.Japanese) return 128;
    if (coverage.Korean) return 129;
    if (coverage.SimplifiedChinese) return 134;
    if (coverage.TraditionalChinese) return 136;
    if (coverage.KanaAndKanji) return 128;
    if (coverage.Symbol) return 2;
    if (coverage.Latin) return 0;
    // A face without Latin answers the first script it has letters of, in
    // the order of the code page bits in its OS/2 table; with none it can
    // only be a face of symbols.
    if (coverage.Cyrillic) return 204;
    if (coverage.Greek) return 161;
    if (coverage.Hebrew) return 177;
    if (coverage.Arabic) return 178;
    if (coverage.Thai) return 222;
    return 2;
}

namespace {

struct TGlyphRef {
    TFontFile* File = nullptr;
    FT_UInt Index = 0;
};

// The font chosen for one name and language, and where each code point
// drawn with it was found.
struct TLineFont {
    TFontFile* Primary = nullptr;
    std::string Family;      // the primary font's family name
    TFcPatternPtr Request;   // the substituted request, sorted for fallbacks on first need
    TFcFontSetPtr Fallbacks; // fontconfig's order, trimmed to fonts that add coverage
    bool FallbacksSorted = false;
    std::unordered_map<char32_t, TGlyphRef> Glyphs;
};

} // namespace

struct TFontLibrary::TImpl {
    // Destroyed in reverse order: the fonts before the faces they point to,
    // the faces before the library that made them.
    TFcConfigPtr Config;
    TFtLibraryPtr Library;
    std::map<std::pair<std::string, int>, std::unique_ptr<TFontFile>> Files; // nullptr: cannot be opened
    std::unordered_map<std::string, std::unique_ptr<TLineFont>> Fonts;

    TFontFile* File(const std::string& path, int index)
    {
        auto [it, added] = Files.try_emplace({path, index});
        if (added) it->second = OpenFontFile(Library.get(), path, index);
        return it->second.get();
    }

    TFontFile* File(const FcPattern* font)
    {
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return nullptr;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        return File(reinterpret_cast<const char*>(path), index);
    }

    // The installed fonts with a family of exactly this name, letter case aside.
    TFcFontSetPtr InstalledFonts(const std::string& family)
    {
        TFcFontSetPtr result(FcFontSetCreate());
        if (family.empty()) return result;
        TFcPatternPtr pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family));
        TFcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING,
                                                 FC_FONTFORMAT, FC_FILE, FC_INDEX, FC_LANG, FC_CHARSET, FC_SYMBOL,
                                                 FC_SCALABLE, FC_OUTLINE, static_cast<char*>(nullptr)));
        TFcFontSetPtr listed(FcFontList(Config.get(), pattern.get(), objects.get()));
        if (!listed) return result;
        // fontconfig's listing ignores blanks in family names; we do not.
        for (int i = 0; i < listed->nfont; ++i) {
            FcChar8* name = nullptr;
            for (int k = 0; FcPatternGetString(listed->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
                if (FcStrCmpIgnoreCase(name, FcText(family)) == 0) {
                    FcFontSetAdd(result.get(), FcPatternDuplicate(listed->fonts[i]));
                    break;
                }
            }
        }
        return result;
    }

    TLineFont& Font(const std::string& family, const std::string& language)
    {
        const std::string key = family + '\n' + language;
        if (auto it = Fonts.find(key); it != Fonts.end()) return *it->second;

        auto font = std::make_unique<TLineFont>();
        font->Request.reset(FcPatternCreate());
        if (!family.empty()) FcPatternAddString(font->Request.get(), FC_FAMILY, FcText(family));
        if (!language.empty()) FcPatternAddString(font->Request.get(), FC_LANG, FcText(language));
        FcConfigSubstitute(Config.get(), font->Request.get(), FcMatchPattern);
        FcDefaultSubstitute(font->Request.get());

        // An installed family draws with its own regular font; any other name
        // gets what fontconfig puts in its place.
        TFcFontSetPtr installed = InstalledFonts(family);
        FcResult result = FcResultNoMatch;
        TFcPatternPtr match;
        if (installed->nfont > 0) {
            FcFontSet* sets[] = {installed.get()};
            match.reset(FcFontSetMatch(Config.get(), sets, 1, font->Request.get(), &result));
        } else {
            match.reset(FcFontMatch(Config.get(), font->Request.get(), &result));
        }
        if (!match) throw EO2TError("フォント \"" + family + "\" の代わりになるフォントがありません");
        font->Primary = File(match.get());
        if (FcChar8* name = nullptr; FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
            font->Family = reinterpret_cast<const char*>(name);
        if (!font->Primary) {
            FcChar8* path = nullptr;
            FcPatternGetString(match.get(), FC_FILE, 0, &path);
            throw EO2TError("フォント ファイル \"" +
                            std::string(path ? reinterpret_cast<const char*>(path) : "") + "\" を読み込めません");
        }
        return *Fonts.emplace(key, std::move(font)).first->second;
    }

    // Where a code point is drawn from: the chosen font, else the first font
    // in fontconfig's order that has it, else the chosen font's missing glyph.
    TGlyphRef Glyph(TLineFont& font, char32_t code)
    {
        if (auto it = font.Glyphs.find(code); it != font.Glyphs.end()) return it->second;
        TGlyphRef ref{font.Primary, GlyphIndex(*font.Primary, code)};
        if (ref.Index == 0) {
            if (!font.FallbacksSorted) {
                FcResult result = FcResultNoMatch;
                font.Fallbacks.reset(FcFontSort(Config.get(), font.Request.get(), FcTrue, nullptr, &result));
                font.FallbacksSorted = true;
            }
            for (int i = 0; font.Fallbacks && i < font.Fallbacks->nfont; ++i) {
                FcPattern* candidate = font.Fallbacks->fonts[i];
                FcCharSet* chars = nullptr;
                if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &chars) != FcResultMatch ||
                    !FcCharSetHasChar(chars, code))
                    continue;
                TFontFile* file = File(candidate);
                if (!file) continue;
                if (FT_UInt index = GlyphIndex(*file, code)) {
                    ref = {file, index};
                    break;
                }
            }
        }
        font.Glyphs.emplace(code, ref);
        return ref;
    }

    bool FileIsSymbol(const FcPattern* font)
    {
        FcBool symbol = FcFalse;
        FcPatternGetBool(font, FC_SYMBOL, 0, &symbol);
        if (symbol) return true;
        const TFontFile* file = File(font);
        return file && file->HasSymbolEncoding();
    }
};

TFontLibrary::TFontLibrary() : impl_(std::make_unique<TImpl>())
{
    impl_->Config.reset(SharedFontconfig());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw EO2TError("フォント ライブラリを初期化できません");
    impl_->Library.reset(library);
}

TFontLibrary::~TFontLibrary() = default;

std::optional<TFaceCoverage> TFontLibrary::InstalledFace(const std::string& family)
{
    TFcFontSetPtr fonts = impl_->InstalledFonts(family);
    if (fonts->nfont == 0) return std::nullopt;
    TFaceCoverage coverage;
    for (int i = 0; i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        FcLangSet* languages = nullptr;
        FcCharSet* chars = nullptr;
        FcPatternGetLangSet(font, FC_LANG, 0, &languages);
        FcPatternGetCharSet(font, FC_CHARSET, 0, &chars);
        coverage.Japanese |= HasLanguage(languages, "ja");
        coverage.Korean |= HasLanguage(languages, "ko");
        coverage.SimplifiedChinese |= HasLanguage(languages, "zh-cn");
        coverage.TraditionalChinese |= HasLanguage(languages, "zh-tw");
        coverage.KanaAndKanji |= CoversKanaAndKanji(chars);
        coverage.Latin |= HasCharIn(chars, 'A', 'Z') || HasCharIn(chars, 'a', 'z');
        coverage.Cyrillic |= HasCharIn(chars, 0x0410, 0x044F);
        coverage.Greek |= HasCharIn(chars, 0x0391, 0x03C9);
        coverage.Hebrew |= HasCharIn(chars, 0x05D0, 0x05EA);
        coverage.Arabic |= HasCharIn(chars, 0x0621, 0x064A);
        coverage.Thai |= HasCharIn(chars, 0x0E01, 0x0E2E);
        coverage.Symbol |= impl_->FileIsSymbol(font);
    }
    return coverage;
}

bool TFontLibrary::UsesSymbolEncoding(const std::string& family, const std::string& language)
{
    return impl_->Font(family, language).Primary->HasSymbolEncoding();
}

std::string TFontLibrary::DrawnFamily(const std::string& family, const std::string& language)
{
    return impl_->Font(family, language).Family;
}

int TFontLibrary::Ascent(const std::string& family, const std::string& language, int pixelSize)
{
    TFontFile& primary = *impl_->Font(family, language).Primary;
    SetPixelSize(primary, std::clamp(pixelSize, 1, kMaxPixelSize));
    return AscentOf(primary);
}

void TFontLibrary::DrawLine(TBitmap& target, int x, int y, const std::string& family, const std::string& language,
                            int pixelSize, TColor colour, std::u32string_view text)
{
    if (IsPaletteFormat(target.PixelFormat())) target.SetPixelFormat(TPixelFormat::pf24bit);
    if (target.Empty() || text.empty() || pixelSize <= 0) return;
    pixelSize = std::min(pixelSize, kMaxPixelSize);

    TLineFont& font = impl_->Font(family, language);
    SetPixelSize(*font.Primary, pixelSize);
    const std::int64_t baseline = static_cast<std::int64_t>(y) + AscentOf(*font.Primary);
    std::int64_t pen = x;
    // Advances never go left, and no glyph reaches back further than a few
    // ems, so nothing past this pen position can show.
    const std::int64_t lastVisiblePen = static_cast<std::int64_t>(target.Width()) + 4LL * pixelSize;

    for (char32_t code : text) {
        if (pen > lastVisiblePen) break;
        const TGlyphRef glyph = impl_->Glyph(font, code);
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
