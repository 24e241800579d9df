#include "preview/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "preview/FontRaster.h"

namespace o2t {

namespace {

// ---------------------------------------------------------------------------
// Owners of fontconfig objects.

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
using TFcPatternPtr = std::unique_ptr<FcPattern, TFcPatternFree>;
using TFcFontSetPtr = std::unique_ptr<FcFontSet, TFcFontSetFree>;
using TFcObjectSetPtr = std::unique_ptr<FcObjectSet, TFcObjectSetFree>;
using TFcConfigPtr = std::unique_ptr<FcConfig, TFcConfigFree>;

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

} // namespace

namespace {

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
    impl_->Library = NewFreeTypeLibrary();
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
    if (!PrepareLineTarget(target, text, pixelSize)) return;
    TLineFont& font = impl_->Font(family, language);
    DrawGlyphLine(target, x, y, *font.Primary, std::min(pixelSize, kMaxPixelSize), colour, text,
                  [&](char32_t code) { return impl_->Glyph(font, code); });
}

} // namespace o2t
