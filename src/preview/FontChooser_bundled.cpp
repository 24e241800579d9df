#include <map>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/NativeText.h"
#include "preview/BundledFonts.h"
#include "preview/FontChooser.h"

namespace o2t {

// The WebAssembly build has neither fontconfig nor GDI: it draws with the
// fonts it carries (preview/BundledFonts.h), through the same FreeType code
// as the other builds, so a caption drawn with the same font file has the
// same pixels. A font file is opened on first need only: the page fetches
// it when it is read.

namespace {

bool HasCharIn(const TFontFile& file, char32_t first, char32_t last)
{
    for (char32_t c = first; c <= last; ++c)
        if (GlyphIndex(file, c) != 0) return true;
    return false;
}

class TBundledSource : public TFontChooser {
  public:
    explicit TBundledSource(FT_Library library) : library_(library) {}

    std::optional<TFaceCoverage> InstalledFace(const std::string& family) override
    {
        const TBundledFont* bundled = BundledFamily(family);
        if (!bundled) return std::nullopt;
        const TFontFile* file = File(*bundled);
        if (!file) return std::nullopt;
        TFaceCoverage coverage;
        coverage.Japanese = bundled->Japanese;
        coverage.KanaAndKanji = HasKanaAndKanji([&](char32_t c) { return GlyphIndex(*file, c) != 0; });
        coverage.Latin = HasCharIn(*file, 'A', 'Z') || HasCharIn(*file, 'a', 'z');
        coverage.Cyrillic = HasCharIn(*file, 0x0410, 0x044F);
        coverage.Greek = HasCharIn(*file, 0x0391, 0x03C9);
        coverage.Hebrew = HasCharIn(*file, 0x05D0, 0x05EA);
        coverage.Arabic = HasCharIn(*file, 0x0621, 0x064A);
        coverage.Thai = HasCharIn(*file, 0x0E01, 0x0E2E);
        coverage.Symbol = file->HasSymbolEncoding();
        return coverage;
    }

    // The language picks nothing here: every bundled font is Japanese.
    TChosenFont Choose(const std::string& family, const std::string&) override
    {
        const TBundledFont& bundled = BundledFontFor(family);
        TChosenFont font;
        font.Primary = &OpenedFile(bundled);
        font.Family = bundled.Families[0];
        font.Fallbacks = std::make_unique<TOtherFonts>(*this, bundled);
        return font;
    }

  private:
    // After the chosen font, the other bundled fonts in their order.
    class TOtherFonts : public TFallbackFonts {
      public:
        TOtherFonts(TBundledSource& source, const TBundledFont& chosen) : source_(source), chosen_(chosen) {}
        std::optional<TFontFile*> At(std::size_t index, char32_t) override
        {
            std::size_t seen = 0;
            for (const TBundledFont& other : BundledFonts()) {
                if (&other == &chosen_) continue;
                if (seen++ == index) return source_.File(other);
            }
            return std::nullopt;
        }

      private:
        TBundledSource& source_;
        const TBundledFont& chosen_;
    };

    // nullptr when the file cannot be read.
    TFontFile* File(const TBundledFont& font)
    {
        auto [it, added] = files_.try_emplace(&font);
        if (added) {
            // Read, not opened by path: FreeType would map the file, and the
            // page's fonts are files fetched on first read, which a mapping
            // does not fetch.
            try {
                auto bytes =
                    std::make_shared<const std::vector<unsigned char>>(ReadFileBytes(BundledFontFolder() / font.File));
                it->second = OpenFontBytes(library_, std::move(bytes), 0);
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

    FT_Library library_;
    std::map<const TBundledFont*, std::unique_ptr<TFontFile>> files_; // nullptr: cannot be read
};

} // namespace

std::unique_ptr<TFontChooser> NewFontChooser(FT_Library library)
{
    return std::make_unique<TBundledSource>(library);
}

} // namespace o2t
