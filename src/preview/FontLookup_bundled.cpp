#include "preview/FontLookup.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>
#include <unordered_map>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/NativeText.h"
#include "preview/BundledFonts.h"
#include "preview/FontRaster.h"

namespace o2t {

// The WebAssembly build has neither fontconfig nor GDI: it draws with the
// fonts it carries (preview/BundledFonts.h), through the same FreeType code
// as the other builds, so a caption drawn with the same font file has the
// same pixels. A font file is opened on first need only: the page fetches
// it when it is read.

namespace {

// Characters a Japanese face has, as the fontconfig side counts them.
constexpr char32_t kKanaAndKanji[] = {0x3042, 0x3093, 0x30A2, 0x30F3, 0x4E00, 0x4EBA, 0x65E5, 0x672C, 0x8A9E};

bool HasCharIn(const TFontFile& file, char32_t first, char32_t last)
{
    for (char32_t c = first; c <= last; ++c)
        if (GlyphIndex(file, c) != 0) return true;
    return false;
}

struct TLineFont {
    TFontFile* Primary = nullptr;
    const TBundledFont* Bundled = nullptr;
    std::unordered_map<char32_t, TGlyphRef> Glyphs;
};

} // namespace

struct TFontLibrary::TImpl {
    // Destroyed in reverse order: the fonts before the faces they point to,
    // the faces before the library that made them.
    TFtLibraryPtr Library;
    std::map<const TBundledFont*, std::unique_ptr<TFontFile>> Files; // nullptr: cannot be opened
    std::unordered_map<std::string, TLineFont> Fonts;

    TFontFile* File(const TBundledFont& font)
    {
        auto [it, added] = Files.try_emplace(&font);
        if (added) {
            // Read, not opened by path: FreeType would map the file, and the
            // page's fonts are files fetched on first read, which a mapping
            // does not fetch.
            try {
                auto bytes =
                    std::make_shared<const std::vector<unsigned char>>(ReadFileBytes(BundledFontFolder() / font.File));
                it->second = OpenFontBytes(Library.get(), std::move(bytes), 0);
            } catch (const std::exception&) {
                it->second = nullptr;
            }
        }
        return it->second.get();
    }

    TFontFile& OpenedFile(const TBundledFont& font)
    {
        if (TFontFile* file = File(font)) return *file;
        throw EO2TError("フォント ファイル \"" + PathToUtf8(BundledFontFolder() / font.File) + "\" を読み込めません");
    }

    // The language picks nothing here: every bundled font is Japanese.
    TLineFont& Font(const std::string& family)
    {
        if (auto it = Fonts.find(family); it != Fonts.end()) return it->second;
        TLineFont font;
        font.Bundled = &BundledFontFor(family);
        font.Primary = &OpenedFile(*font.Bundled);
        return Fonts.emplace(family, std::move(font)).first->second;
    }

    // Where a code point is drawn from: the chosen font, else the first
    // other bundled font that has it, else the chosen font's missing glyph.
    TGlyphRef Glyph(TLineFont& font, char32_t code)
    {
        if (auto it = font.Glyphs.find(code); it != font.Glyphs.end()) return it->second;
        TGlyphRef ref{font.Primary, GlyphIndex(*font.Primary, code)};
        for (const TBundledFont& other : BundledFonts()) {
            if (ref.Index != 0) break;
            if (&other == font.Bundled) continue;
            if (TFontFile* file = File(other))
                if (FT_UInt index = GlyphIndex(*file, code)) ref = {file, index};
        }
        font.Glyphs.emplace(code, ref);
        return ref;
    }
};

TFontLibrary::TFontLibrary() : impl_(std::make_unique<TImpl>())
{
    impl_->Library = NewFreeTypeLibrary();
}

TFontLibrary::~TFontLibrary() = default;

std::optional<TFaceCoverage> TFontLibrary::InstalledFace(const std::string& family)
{
    const TBundledFont* bundled = BundledFamily(family);
    if (!bundled) return std::nullopt;
    const TFontFile* file = impl_->File(*bundled);
    if (!file) return std::nullopt;
    TFaceCoverage coverage;
    coverage.Japanese = bundled->Japanese;
    coverage.KanaAndKanji = std::all_of(std::begin(kKanaAndKanji), std::end(kKanaAndKanji),
                                        [&](char32_t c) { return GlyphIndex(*file, c) != 0; });
    coverage.Latin = HasCharIn(*file, 'A', 'Z') || HasCharIn(*file, 'a', 'z');
    coverage.Cyrillic = HasCharIn(*file, 0x0410, 0x044F);
    coverage.Greek = HasCharIn(*file, 0x0391, 0x03C9);
    coverage.Hebrew = HasCharIn(*file, 0x05D0, 0x05EA);
    coverage.Arabic = HasCharIn(*file, 0x0621, 0x064A);
    coverage.Thai = HasCharIn(*file, 0x0E01, 0x0E2E);
    coverage.Symbol = file->HasSymbolEncoding();
    return coverage;
}

bool TFontLibrary::UsesSymbolEncoding(const std::string& family, const std::string&)
{
    return impl_->Font(family).Primary->HasSymbolEncoding();
}

std::string TFontLibrary::DrawnFamily(const std::string& family, const std::string&)
{
    return impl_->Font(family).Bundled->Families[0];
}

int TFontLibrary::Ascent(const std::string& family, const std::string&, int pixelSize)
{
    TFontFile& primary = *impl_->Font(family).Primary;
    SetPixelSize(primary, std::clamp(pixelSize, 1, kMaxPixelSize));
    return AscentOf(primary);
}

void TFontLibrary::DrawLine(TBitmap& target, int x, int y, const std::string& family, const std::string&, int pixelSize,
                            TColor colour, std::u32string_view text)
{
    if (!PrepareLineTarget(target, text, pixelSize)) return;
    TLineFont& font = impl_->Font(family);
    DrawGlyphLine(target, x, y, *font.Primary, std::min(pixelSize, kMaxPixelSize), colour, text,
                  [&](char32_t code) { return impl_->Glyph(font, code); });
}

} // namespace o2t
