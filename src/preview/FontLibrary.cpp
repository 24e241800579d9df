#include "preview/FontLibrary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "preview/FontChooser.h"

namespace o2t {

namespace {

// Hiragana, katakana and a few of the commonest kanji.
constexpr char32_t kKanaAndKanji[] = {0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E00, 0x4EBA, 0x65E5, 0x672C, 0x8A9E};

// The font chosen for one name and language, and where each code point
// drawn with it was found.
struct TLineFont {
    TChosenFont Chosen;
    std::unordered_map<char32_t, TGlyphRef> Glyphs;
};

} // namespace

bool HasKanaAndKanji(const std::function<bool(char32_t)>& has)
{
    return std::all_of(std::begin(kKanaAndKanji), std::end(kKanaAndKanji), has);
}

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

struct TFontLibrary::TImpl {
    // Destroyed in reverse order: the fonts before the font system whose
    // files they point to, the font system before the library that opened them.
    TFtLibraryPtr Library;
    std::unique_ptr<TFontChooser> Source;
    std::unordered_map<std::string, std::unique_ptr<TLineFont>> Fonts;

    TLineFont& Font(const std::string& family, const std::string& language)
    {
        const std::string key = family + '\n' + language;
        if (auto it = Fonts.find(key); it != Fonts.end()) return *it->second;
        auto font = std::make_unique<TLineFont>();
        font->Chosen = Source->Choose(family, language);
        return *Fonts.emplace(key, std::move(font)).first->second;
    }

    // Where a code point is drawn from: the chosen font, else the first
    // fallback that has it, else the chosen font's missing glyph.
    TGlyphRef Glyph(TLineFont& font, char32_t code)
    {
        if (auto it = font.Glyphs.find(code); it != font.Glyphs.end()) return it->second;
        TGlyphRef ref{font.Chosen.Primary, GlyphIndex(*font.Chosen.Primary, code)};
        for (std::size_t i = 0; ref.Index == 0; ++i) {
            const std::optional<TFontFile*> file = font.Chosen.Fallbacks->At(i, code);
            if (!file) break;
            if (!*file) continue;
            if (FT_UInt index = GlyphIndex(**file, code)) ref = {*file, index};
        }
        font.Glyphs.emplace(code, ref);
        return ref;
    }
};

TFontLibrary::TFontLibrary() : impl_(std::make_unique<TImpl>())
{
    impl_->Library = NewFreeTypeLibrary();
    impl_->Source = NewFontChooser(impl_->Library.get());
}

TFontLibrary::~TFontLibrary() = default;

std::optional<TFaceCoverage> TFontLibrary::InstalledFace(const std::string& family)
{
    return impl_->Source->InstalledFace(family);
}

bool TFontLibrary::UsesSymbolEncoding(const std::string& family, const std::string& language)
{
    const TChosenFont& font = impl_->Font(family, language).Chosen;
    return font.Primary->HasSymbolEncoding() || font.SymbolCharset;
}

std::string TFontLibrary::DrawnFamily(const std::string& family, const std::string& language)
{
    return impl_->Font(family, language).Chosen.Family;
}

int TFontLibrary::Ascent(const std::string& family, const std::string& language, int pixelSize)
{
    TFontFile& primary = *impl_->Font(family, language).Chosen.Primary;
    SetPixelSize(primary, std::clamp(pixelSize, 1, kMaxPixelSize));
    return AscentOf(primary);
}

void TFontLibrary::DrawLine(TBitmap& target, int x, int y, const std::string& family, const std::string& language,
                            int pixelSize, TColor colour, std::u32string_view text)
{
    if (!PrepareLineTarget(target, text, pixelSize)) return;
    TLineFont& font = impl_->Font(family, language);
    DrawGlyphLine(target, x, y, *font.Chosen.Primary, std::min(pixelSize, kMaxPixelSize), colour, text,
                  [&](char32_t code) { return impl_->Glyph(font, code); });
}

} // namespace o2t
