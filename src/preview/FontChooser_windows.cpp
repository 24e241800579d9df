#include "preview/FontChooser.h"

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
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/WideText.h"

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
        {"en", ANSI_CHARSET},           {"ja", SHIFTJIS_CHARSET},   {"ko", HANGEUL_CHARSET}, {"zh-cn", GB2312_CHARSET},
        {"zh-tw", CHINESEBIG5_CHARSET}, {"el", GREEK_CHARSET},      {"tr", TURKISH_CHARSET}, {"vi", VIETNAMESE_CHARSET},
        {"he", HEBREW_CHARSET},         {"ar", ARABIC_CHARSET},     {"lt", BALTIC_CHARSET},  {"ru", RUSSIAN_CHARSET},
        {"th", THAI_CHARSET},           {"pl", EASTEUROPE_CHARSET},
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
    if (language == "ja")
        faces = {L"MS Gothic", L"MS UI Gothic", L"Meiryo", L"Yu Gothic"};
    else if (language == "ko")
        faces = {L"Gulim", L"Malgun Gothic", L"Batang"};
    else if (language == "zh-cn")
        faces = {L"SimSun", L"Microsoft YaHei", L"SimHei"};
    else if (language == "zh-tw")
        faces = {L"PMingLiU", L"MingLiU", L"Microsoft JhengHei"};
    for (const wchar_t* face :
         {L"Arial", L"Segoe UI", L"Segoe UI Symbol", L"MS Gothic", L"Malgun Gothic", L"Microsoft YaHei"})
        if (std::find_if(faces.begin(), faces.end(), [&](const wchar_t* f) { return SameName(f, face); }) ==
            faces.end())
            faces.push_back(face);
    return faces;
}

// Family names (name 1) a face gives for Windows, in any language.
bool FaceHasFamily(FT_Face face, std::wstring_view family)
{
    if (face->family_name && SameName(Utf8ToWide(face->family_name), family)) return true;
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
    std::wstring Face; // the face GDI chose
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
    if (TEXTMETRICW metrics; GetTextMetricsW(dc.get(), &metrics))
        mapped.SymbolCharset = metrics.tmCharSet == SYMBOL_CHARSET;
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
    case SHIFTJIS_CHARSET:
        c.Japanese = true;
        break;
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
        c.Korean = true;
        break;
    case GB2312_CHARSET:
        c.SimplifiedChinese = true;
        break;
    case CHINESEBIG5_CHARSET:
        c.TraditionalChinese = true;
        break;
    case ANSI_CHARSET:
    case EASTEUROPE_CHARSET:
    case TURKISH_CHARSET:
    case BALTIC_CHARSET:
    case VIETNAMESE_CHARSET:
        c.Latin = true;
        break;
    case RUSSIAN_CHARSET:
        c.Cyrillic = true;
        break;
    case GREEK_CHARSET:
        c.Greek = true;
        break;
    case HEBREW_CHARSET:
        c.Hebrew = true;
        break;
    case ARABIC_CHARSET:
        c.Arabic = true;
        break;
    case THAI_CHARSET:
        c.Thai = true;
        break;
    case SYMBOL_CHARSET:
        c.Symbol = true;
        break;
    default:
        break;
    }
    return 1;
}

class TGdiSource;

// The faces the language's systems usually carry, loaded one by one as
// code points need them.
class TLikelyFaces : public TFallbackFonts {
  public:
    TLikelyFaces(TGdiSource& source, TFontFile* primary, std::string language)
        : source_(source), primary_(primary), language_(std::move(language))
    {
    }
    std::optional<TFontFile*> At(std::size_t index, char32_t) override
    {
        if (index < loaded_.size() || AddFallback()) return loaded_[index];
        return std::nullopt;
    }

  private:
    bool AddFallback();

    TGdiSource& source_;
    TFontFile* primary_;
    std::string language_;
    std::vector<TFontFile*> loaded_; // those loaded so far, in the order tried
    std::size_t tried_ = 0;          // of FallbackFaces(language_)
};

class TGdiSource : public TFontChooser {
  public:
    explicit TGdiSource(FT_Library library) : library_(library) {}

    // The font GDI draws a name with in this character set, opened by
    // FreeType; nothing when it has no outlines to give.
    std::pair<TFontFile*, TMappedFont> Map(const std::wstring& face, BYTE charset)
    {
        const auto uncached = [&](const std::wstring& chosen) { return !files_.contains(chosen); };
        std::optional<TMappedFont> mapped = MapFont(face, charset, OUT_DEFAULT_PRECIS, uncached);
        // A raster font has no bytes FreeType could use: ask for outlines only.
        if (!mapped) mapped = MapFont(face, charset, OUT_TT_ONLY_PRECIS, uncached);
        if (!mapped) return {nullptr, {}};
        auto [it, added] = files_.try_emplace(mapped->Face);
        if (added && mapped->Bytes)
            it->second = mapped->Collection ? OpenCollectionFace(*mapped) : OpenFontBytes(library_, mapped->Bytes, 0);
        mapped->Bytes.reset(); // the file keeps its own share
        return {it->second.get(), std::move(*mapped)};
    }

    std::optional<TFaceCoverage> InstalledFace(const std::string& family) override
    {
        if (family.empty()) return std::nullopt;
        TEnumeration found;
        found.Family = Utf8ToWide(family);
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
        if (TFontFile* file = Map(found.Family, DEFAULT_CHARSET).first) {
            coverage.KanaAndKanji = HasKanaAndKanji([&](char32_t c) { return GlyphIndex(*file, c) != 0; });
            coverage.Symbol |= file->HasSymbolEncoding();
        }
        return coverage;
    }

    TChosenFont Choose(const std::string& family, const std::string& language) override
    {
        auto [file, mapped] = Map(Utf8ToWide(family), CharsetForLanguage(language));
        if (!file) throw EO2TError("フォント \"" + family + "\" を読み込めません");
        TChosenFont font;
        font.Primary = file;
        font.Family = WideToUtf8(mapped.Face);
        font.SymbolCharset = mapped.SymbolCharset;
        font.Fallbacks = std::make_unique<TLikelyFaces>(*this, file, language);
        return font;
    }

  private:
    // Face `family` of a collection's bytes; the first face when none says so.
    std::unique_ptr<TFontFile> OpenCollectionFace(const TMappedFont& mapped)
    {
        FT_Face probe = nullptr;
        if (FT_New_Memory_Face(library_, mapped.Bytes->data(), static_cast<FT_Long>(mapped.Bytes->size()), -1,
                               &probe) != 0)
            return nullptr;
        const FT_Long count = probe->num_faces;
        FT_Done_Face(probe);
        for (FT_Long i = 0; i < count; ++i) {
            auto file = OpenFontBytes(library_, mapped.Bytes, static_cast<int>(i));
            if (file && FaceHasFamily(file->Face.get(), mapped.Face)) return file;
        }
        return OpenFontBytes(library_, mapped.Bytes, 0);
    }

    FT_Library library_;
    std::map<std::wstring, std::unique_ptr<TFontFile>> files_; // per face GDI chose; nullptr: cannot be opened
};

// Loads the next likely face that is a font not yet tried; false when none
// is left. Loading waits for the first character that needs it.
bool TLikelyFaces::AddFallback()
{
    const std::vector<const wchar_t*> faces = FallbackFaces(language_);
    while (tried_ < faces.size()) {
        TFontFile* file = source_.Map(faces[tried_++], CharsetForLanguage(language_)).first;
        if (!file || file == primary_ || std::find(loaded_.begin(), loaded_.end(), file) != loaded_.end()) continue;
        loaded_.push_back(file);
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<TFontChooser> NewFontChooser(FT_Library library)
{
    return std::make_unique<TGdiSource>(library);
}

} // namespace o2t
