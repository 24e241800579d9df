#include "preview/FontChooser.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "base/Errors.h"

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

const FcChar8* FcText(const std::string& s)
{
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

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

bool HasLanguage(const FcLangSet* languages, const char* language)
{
    // A different territory ("zh-tw" for "zh-cn") is not the language asked for.
    return languages && FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

bool HasCharIn(const FcCharSet* chars, FcChar32 first, FcChar32 last)
{
    if (!chars) return false;
    for (FcChar32 c = first; c <= last; ++c)
        if (FcCharSetHasChar(chars, c)) return true;
    return false;
}

class TFontconfigSource;

// fontconfig's order of the fonts for a request, sorted on first need and
// trimmed to fonts that add coverage.
class TSortedFallbacks : public TFallbackFonts {
  public:
    TSortedFallbacks(TFontconfigSource& source, TFcPatternPtr request) : source_(source), request_(std::move(request))
    {
    }
    std::optional<TFontFile*> At(std::size_t index, char32_t code) override;

  private:
    TFontconfigSource& source_;
    TFcPatternPtr request_; // the substituted request
    TFcFontSetPtr fonts_;
    bool sorted_ = false;
};

class TFontconfigSource : public TFontChooser {
  public:
    explicit TFontconfigSource(FT_Library library) : config_(SharedFontconfig()), library_(library) {}

    FcConfig* Config() const { return config_.get(); }

    // The face of a font's file, opened once; nullptr when it cannot be opened.
    TFontFile* File(const FcPattern* font)
    {
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return nullptr;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        auto [it, added] = files_.try_emplace({reinterpret_cast<const char*>(path), index});
        if (added) it->second = OpenFontFile(library_, it->first.first, index);
        return it->second.get();
    }

    std::optional<TFaceCoverage> InstalledFace(const std::string& family) override
    {
        TFcFontSetPtr fonts = InstalledFonts(family);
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
            coverage.KanaAndKanji |= chars && HasKanaAndKanji([&](char32_t c) { return FcCharSetHasChar(chars, c); });
            coverage.Latin |= HasCharIn(chars, 'A', 'Z') || HasCharIn(chars, 'a', 'z');
            coverage.Cyrillic |= HasCharIn(chars, 0x0410, 0x044F);
            coverage.Greek |= HasCharIn(chars, 0x0391, 0x03C9);
            coverage.Hebrew |= HasCharIn(chars, 0x05D0, 0x05EA);
            coverage.Arabic |= HasCharIn(chars, 0x0621, 0x064A);
            coverage.Thai |= HasCharIn(chars, 0x0E01, 0x0E2E);
            coverage.Symbol |= FileIsSymbol(font);
        }
        return coverage;
    }

    TChosenFont Choose(const std::string& family, const std::string& language) override
    {
        TFcPatternPtr request(FcPatternCreate());
        if (!family.empty()) FcPatternAddString(request.get(), FC_FAMILY, FcText(family));
        if (!language.empty()) FcPatternAddString(request.get(), FC_LANG, FcText(language));
        FcConfigSubstitute(Config(), request.get(), FcMatchPattern);
        FcDefaultSubstitute(request.get());

        // An installed family draws with its own regular font; any other name
        // gets what fontconfig puts in its place.
        TFcFontSetPtr installed = InstalledFonts(family);
        FcResult result = FcResultNoMatch;
        TFcPatternPtr match;
        if (installed->nfont > 0) {
            FcFontSet* sets[] = {installed.get()};
            match.reset(FcFontSetMatch(Config(), sets, 1, request.get(), &result));
        } else {
            match.reset(FcFontMatch(Config(), request.get(), &result));
        }
        if (!match) throw EO2TError("フォント \"" + family + "\" の代わりになるフォントがありません");
        TChosenFont font;
        font.Primary = File(match.get());
        if (FcChar8* name = nullptr; FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
            font.Family = reinterpret_cast<const char*>(name);
        if (!font.Primary) {
            FcChar8* path = nullptr;
            FcPatternGetString(match.get(), FC_FILE, 0, &path);
            throw EO2TError("フォント ファイル \"" + std::string(path ? reinterpret_cast<const char*>(path) : "") +
                            "\" を読み込めません");
        }
        font.Fallbacks = std::make_unique<TSortedFallbacks>(*this, std::move(request));
        return font;
    }

  private:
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
        TFcFontSetPtr listed(FcFontList(Config(), pattern.get(), objects.get()));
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

    bool FileIsSymbol(const FcPattern* font)
    {
        FcBool symbol = FcFalse;
        FcPatternGetBool(font, FC_SYMBOL, 0, &symbol);
        if (symbol) return true;
        const TFontFile* file = File(font);
        return file && file->HasSymbolEncoding();
    }

    TFcConfigPtr config_;
    FT_Library library_;
    std::map<std::pair<std::string, int>, std::unique_ptr<TFontFile>> files_; // nullptr: cannot be opened
};

std::optional<TFontFile*> TSortedFallbacks::At(std::size_t index, char32_t code)
{
    if (!sorted_) {
        FcResult result = FcResultNoMatch;
        fonts_.reset(FcFontSort(source_.Config(), request_.get(), FcTrue, nullptr, &result));
        sorted_ = true;
    }
    if (!fonts_ || index >= static_cast<std::size_t>(fonts_->nfont)) return std::nullopt;
    FcPattern* candidate = fonts_->fonts[index];
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, code))
        return nullptr;
    return source_.File(candidate);
}

} // namespace

std::unique_ptr<TFontChooser> NewFontChooser(FT_Library library)
{
    return std::make_unique<TFontconfigSource>(library);
}

} // namespace o2t
