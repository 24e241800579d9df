#include "preview/FontLookup.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "preview/FontRaster.h"
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cwchar>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Errors.h"

namespace o2t {

namespace {

// ---------------------------------------------------------------------------
// Owners of GDI objects.

struct TDcFree {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct TFontFree {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using TDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, TDcFree>;
using TFontPtr = std::unique_ptr<std::remove_pointer_t<HFONT>, TFontFree>;

// A font selected into a DC for as long as this lives; the DC's own font
// goes back before either is deleted.
class TSelection {
public:
    TSelection(HDC dc, HFONT font) : dc_(dc), old_(SelectObject(dc, font)) {}
    ~TSelection()
    {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;
    bool Selected() const { return old_ && old_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string Utf8(std::wstring_view wide)
{
    if (wide.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr,
                            nullptr);
    return utf8;
}

// Font names compare as Windows compares them: ASCII letter case aside.
bool SameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The character set a language asks the font mapper for, as the fontconfig
// side asks for the language itself.
BYTE CharsetForLanguage(const std::string& language)
{
    static const std::pair<const char*, BYTE> table[] = {
        {"en", ANSI_CHARSET},          {"ja", SHIFTJIS_CHARSET},      {"ko", HANGEUL_CHARSET},
        {"zh-cn", GB2312_CHARSET},     {"zh-tw", CHINESEBIG5_CHARSET}, {"el", GREEK_CHARSET},
        {"tr", TURKISH_CHARSET},       {"vi", VIETNAMESE_CHARSET},    {"he", HEBREW_CHARSET},
        {"ar", ARABIC_CHARSET},        {"lt", BALTIC_CHARSET},        {"ru", RUSSIAN_CHARSET},
        {"th", THAI_CHARSET},          {"pl", EASTEUROPE_CHARSET},
    };
    for (const auto& [name, charset] : table)
        if (language == name) return charset;
    return DEFAULT_CHARSET;
}

// Faces likely to have what the chosen font lacks, most fitting first: the
// ones the language's own Windows installs carry, then broad ones. Names that
// are not installed get some other font from the mapper, which may still help.
std::vector<const wchar_t*> FallbackFaces(const std::string& language)
{
    std::vector<const wchar_t*> faces;
    if (language == "ja") faces = {L"MS Gothic", L"MS UI Gothic", L"Meiryo", L"Yu Gothic"};
    else if (language == "ko") faces = {L"Gulim", L"Malgun Gothic", L"Batang"};
    else if (language == "zh-cn") faces = {L"SimSun", L"Microsoft YaHei", L"SimHei"};
    else if (language == "zh-tw") faces = {L"PMingLiU", L"MingLiU", L"Microsoft JhengHei"};
    for (const wchar_t* face : {L"Arial", L"Segoe UI", L"Segoe UI Symbol", L"MS Gothic", L"Malgun Gothic",
                                L"Microsoft YaHei"})
        if (std::find_if(faces.begin(), faces.end(), [&](const wchar_t* f) { return SameName(f, face); }) ==
            faces.end())
            faces.push_back(face);
    return faces;
}

// Characters a Japanese face has whatever character sets it reports:
// hiragana, katakana and a few of the commonest kanji.
constexpr char32_t kKanaAndKanji[] = {0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E00, 0x4EBA, 0x65E5, 0x672C, 0x8A9E};

// Family names (name 1) a face gives for Windows, in any language.
bool FaceHasFamily(FT_Face face, std::wstring_view family)
{
    if (face->family_name && SameName(Wide(face->family_name), family)) return true;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT ||
            name.name_id != TT_NAME_ID_FONT_FAMILY)
            continue;
        std::wstring text; // UTF-16, big-endian in the table
        for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
            text += static_cast<wchar_t>((name.string[k] << 8) | name.string[k + 1]);
        if (SameName(text, family)) return true;
    }
    return false;
}

// The font the mapper gives for a name and character set, as FreeType sees it.
struct TMappedFont {
    std::wstring Face;    // the face GDI chose
    bool SymbolCharset = false;
    std::shared_ptr<const std::vector<unsigned char>> Bytes;
    bool Collection = false;
};

std::shared_ptr<const std::vector<unsigned char>> FontData(HDC dc, DWORD table)
{
    const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(size);
    if (GetFontData(dc, table, 0, bytes->data(), size) != size) return nullptr;
    return bytes;
}

// Nothing when GDI has no font data to give: a raster font, say. The bytes
// are read only for a face `wanted` asks for.
std::optional<TMappedFont> MapFont(const std::wstring& face, BYTE charset, BYTE precision,
                                   const std::function<bool(const std::wstring&)>& wanted)
{
    LOGFONTW request{};
    request.lfHeight = -16; // FreeType draws; the size only has to be sane
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = charset;
    request.lfOutPrecision = precision;
    request.lfQuality = ANTIALIASED_QUALITY;
    const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::copy_n(face.data(), length, request.lfFaceName);

    TDcPtr dc(CreateCompatibleDC(nullptr));
    if (!dc) throw EO2TError("フォントの設定を読み込めません");
    TFontPtr font(CreateFontIndirectW(&request));
    if (!font) return std::nullopt;
    TSelection selection(dc.get(), font.get());
    if (!selection.Selected()) return std::nullopt;

    TMappedFont mapped;
    wchar_t chosen[LF_FACESIZE] = {};
    const int chosenLength = GetTextFaceW(dc.get(), LF_FACESIZE, chosen);
    if (chosenLength > 0) mapped.Face.assign(chosen, wcsnlen(chosen, LF_FACESIZE));
    if (TEXTMETRICW metrics; GetTextMetricsW(dc.get(), &metrics)) mapped.SymbolCharset = metrics.tmCharSet == SYMBOL_CHARSET;
    const DWORD size = GetFontData(dc.get(), 0, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return std::nullopt;
    if (!wanted(mapped.Face)) return mapped;
    // A face of a collection gives the whole collection's bytes only under
    // the collection's tag; its own offsets count from the collection's start.
    constexpr DWORD kCollectionTag = 0x66637474; // 'ttcf', bytes reversed
    mapped.Bytes = FontData(dc.get(), kCollectionTag);
    mapped.Collection = mapped.Bytes != nullptr;
    if (!mapped.Bytes) mapped.Bytes = FontData(dc.get(), 0);
    return mapped;
}

} // namespace

namespace {

// The font chosen for one name and language, and where each code point
// drawn with it was found.
struct TLineFont {
    TFontFile* Primary = nullptr;
    std::string Family; // the face GDI chose (UTF-8)
    bool SymbolCharset = false;
    std::string Language;
    std::vector<TFontFile*> Fallbacks; // those loaded so far, in the order tried
    std::size_t FallbacksTried = 0;    // of FallbackFaces(Language)
    std::unordered_map<char32_t, TGlyphRef> Glyphs;
};

} // namespace

struct TFontLibrary::TImpl {
    // Destroyed in reverse order: the fonts before the faces they point to,
    // the faces before the library that made them.
    TFtLibraryPtr Library;
    std::map<std::wstring, std::unique_ptr<TFontFile>> Files; // per face GDI chose; nullptr: cannot be opened
    std::unordered_map<std::string, std::unique_ptr<TLineFont>> Fonts;

    // Face `family` of a collection's bytes; the first face when none says so.
    std::unique_ptr<TFontFile> OpenCollectionFace(const TMappedFont& mapped)
    {
        FT_Face probe = nullptr;
        if (FT_New_Memory_Face(Library.get(), mapped.Bytes->data(), static_cast<FT_Long>(mapped.Bytes->size()), -1,
                               &probe) != 0)
            return nullptr;
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long i = 0; i < count; ++i) {
            auto file = OpenFontBytes(Library.get(), mapped.Bytes, static_cast<int>(i));
            if (file && FaceHasFamily(file->Face.get(), mapped.Face)) return file;
        }
        return OpenFontBytes(Library.get(), mapped.Bytes, 0);
    }

    // The font GDI draws a name with in this character set, opened by
    // FreeType; nothing when it has no outlines to give.
    std::pair<TFontFile*, TMappedFont> Map(const std::wstring& face, BYTE charset)
    {
        const auto uncached = [&](const std::wstring& chosen) { return !Files.contains(chosen); };
        std::optional<TMappedFont> mapped = MapFont(face, charset, OUT_DEFAULT_PRECIS, uncached);
        // A raster font has no bytes FreeType could use: ask for outlines only.
        if (!mapped) mapped = MapFont(face, charset, OUT_TT_ONLY_PRECIS, uncached);
        if (!mapped) return {nullptr, {}};
        auto [it, added] = Files.try_emplace(mapped->Face);
        if (added && mapped->Bytes)
            it->second = mapped->Collection ? OpenCollectionFace(*mapped)
                                            : OpenFontBytes(Library.get(), mapped->Bytes, 0);
        mapped->Bytes.reset(); // the file keeps its own share
        return {it->second.get(), std::move(*mapped)};
    }

    TLineFont& Font(const std::string& family, const std::string& language)
    {
        const std::string key = family + '\n' + language;
        if (auto it = Fonts.find(key); it != Fonts.end()) return *it->second;

        auto font = std::make_unique<TLineFont>();
        font->Language = language;
        auto [file, mapped] = Map(Wide(family), CharsetForLanguage(language));
        if (!file) throw EO2TError("フォント \"" + family + "\" を読み込めません");
        font->Primary = file;
        font->Family = Utf8(mapped.Face);
        font->SymbolCharset = mapped.SymbolCharset;
        return *Fonts.emplace(key, std::move(font)).first->second;
    }

    // Loads the next likely face that is a font not yet tried; false when
    // none is left. Loading waits for the first character that needs it.
    bool AddFallback(TLineFont& font)
    {
        const std::vector<const wchar_t*> faces = FallbackFaces(font.Language);
        while (font.FallbacksTried < faces.size()) {
            TFontFile* file = Map(faces[font.FallbacksTried++], CharsetForLanguage(font.Language)).first;
            if (!file || file == font.Primary ||
                std::find(font.Fallbacks.begin(), font.Fallbacks.end(), file) != font.Fallbacks.end())
                continue;
            font.Fallbacks.push_back(file);
            return true;
        }
        return false;
    }

    // Where a code point is drawn from: the chosen font, else the first of
    // the language's likely faces that has it, else the chosen font's
    // missing glyph.
    TGlyphRef Glyph(TLineFont& font, char32_t code)
    {
        if (auto it = font.Glyphs.find(code); it != font.Glyphs.end()) return it->second;
        TGlyphRef ref{font.Primary, GlyphIndex(*font.Primary, code)};
        if (ref.Index == 0) {
            for (std::size_t i = 0; i < font.Fallbacks.size() || AddFallback(font); ++i) {
                if (FT_UInt index = GlyphIndex(*font.Fallbacks[i], code)) {
                    ref = {font.Fallbacks[i], index};
                    break;
                }
            }
        }
        font.Glyphs.emplace(code, ref);
        return ref;
    }
};

namespace {

struct TEnumeration {
    std::wstring Family;
    bool Found = false;
    TFaceCoverage Coverage;
};

int CALLBACK CollectCharsets(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM data)
{
    auto& found = *reinterpret_cast<TEnumeration*>(data);
    // The mapper also lists vertical faces ("@" and the name), which are not this family.
    if (!SameName(logFont->lfFaceName, found.Family)) return 1;
    found.Found = true;
    TFaceCoverage& c = found.Coverage;
    switch (logFont->lfCharSet) {
    case SHIFTJIS_CHARSET: c.Japanese = true; break;
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET: c.Korean = true; break;
    case GB2312_CHARSET: c.SimplifiedChinese = true; break;
    case CHINESEBIG5_CHARSET: c.TraditionalChinese = true; break;
    case ANSI_CHARSET:
    case EASTEUROPE_CHARSET:
    case TURKISH_CHARSET:
    case BALTIC_CHARSET:
    case VIETNAMESE_CHARSET: c.Latin = true; break;
    case RUSSIAN_CHARSET: c.Cyrillic = true; break;
    case GREEK_CHARSET: c.Greek = true; break;
    case HEBREW_CHARSET: c.Hebrew = true; break;
    case ARABIC_CHARSET: c.Arabic = true; break;
    case THAI_CHARSET: c.Thai = true; break;
    case SYMBOL_CHARSET: c.Symbol = true; break;
    default: break;
    }
    return 1;
}

} // namespace

TFontLibrary::TFontLibrary() : impl_(std::make_unique<TImpl>()) { impl_->Library = NewFreeTypeLibrary(); }

TFontLibrary::~TFontLibrary() = default;

std::optional<TFaceCoverage> TFontLibrary::InstalledFace(const std::string& family)
{
    if (family.empty()) return std::nullopt;
    TEnumeration found;
    found.Family = Wide(family);
    if (found.Family.size() >= LF_FACESIZE) return std::nullopt; // no face has so long a name

    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET; // one call per character set the face has
    std::copy(found.Family.begin(), found.Family.end(), request.lfFaceName);
    TDcPtr dc(CreateCompatibleDC(nullptr));
    if (!dc) throw EO2TError("フォントの設定を読み込めません");
    EnumFontFamiliesExW(dc.get(), &request, CollectCharsets, reinterpret_cast<LPARAM>(&found), 0);
    if (!found.Found) return std::nullopt;

    // What the font itself holds counts too, as on the fontconfig side.
    TFaceCoverage coverage = found.Coverage;
    if (TFontFile* file = impl_->Map(found.Family, DEFAULT_CHARSET).first) {
        coverage.KanaAndKanji = std::all_of(std::begin(kKanaAndKanji), std::end(kKanaAndKanji),
                                            [&](char32_t c) { return GlyphIndex(*file, c) != 0; });
        coverage.Symbol |= file->HasSymbolEncoding();
    }
    return coverage;
}

bool TFontLibrary::UsesSymbolEncoding(const std::string& family, const std::string& language)
{
    const TLineFont& font = impl_->Font(family, language);
    return font.Primary->HasSymbolEncoding() || font.SymbolCharset;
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
    if (!PrepareLineTarget(target, text, pixelSize)) return;
    TLineFont& font = impl_->Font(family, language);
    DrawGlyphLine(target, x, y, *font.Primary, std::min(pixelSize, kMaxPixelSize), colour, text,
                  [&](char32_t code) { return impl_->Glyph(font, code); });
}

} // namespace o2t
