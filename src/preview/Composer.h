#pragma once
// Composing a skin's three states (Normal, Pressed, Inactive): the window
// image, every shown element in its states, the captions, and the window's
// transparent area in fuchsia. The composer owns what composing needs and
// keeps from one composition to the next: decoded images, fonts, the window
// mask and the names already found.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "image/ImageCache.h"
#include "image/TBitmap.h"
#include "preview/ElementDrawing.h"
#include "preview/WindowMask.h"
#include "skin/SkinDocument.h"

namespace o2t {

class TCaptionFonts;

// What a composition shows beyond the elements' own flags.
struct TDisplayOptions {
    bool ShowBars = false;     // the seek, volume and pan bar images
    bool ShowAnalyzer = false; // the analyzer's image (see ShowAnalyzers)
    bool AllCaptions = false;  // the caption of every element with the CAPTION option
    bool AlphaFirst = true;    // the window's transparency from its PNG alpha channel before its key colour
};

// What the composition is for: the preview shows what the options and the
// elements' flags ask for; the main images of a save never hold the bars or
// the analyzer, which the target skin draws on its own.
enum class TCompositionUse { Preview, Save };

// Shows or hides every analyzer element, as the analyzer option does.
void ShowAnalyzers(TSkinDocument& document, bool shown);

class TComposer {
  public:
    // Images decoded into the cache given (shared with the reader and, in a
    // batch, with other composers), or into one of its own.
    explicit TComposer(std::shared_ptr<TImageCache> images = std::make_shared<TImageCache>());
    ~TComposer();
    TComposer(const TComposer&) = delete;
    TComposer& operator=(const TComposer&) = delete;

    // Composes the document into the three state bitmaps. The document takes
    // the character set of each caption drawn and the notes on substituted
    // fonts. A failure leaves the states part-drawn.
    void Compose(TSkinDocument& document, const TDisplayOptions& options, TCompositionUse use, TStateBitmaps& states);

    // The size of the picture of the skin's (last) window element, looked at
    // as a composition looks at it; none for a skin without one.
    std::optional<std::pair<int, int>> WindowSize(const TSkinDocument& document);

    // How many threads draw the three states, each its own: 1 draws them on
    // the caller's (a batch, whose skins already take a thread each).
    void SetStateThreads(unsigned threads) { stateThreads_ = threads; }

    TImageCache& Images() { return *images_; }
    const std::shared_ptr<TImageCache>& SharedImages() const { return images_; }
    TCaptionFonts& Fonts();

    // The window mask of the last composition (8-bit grey: white
    // transparent, black opaque; the picture's edges beyond it transparent).
    const TBitmap& WindowMask() const { return windowMask_.Bitmap(); }
    // A mask made elsewhere, painted from the next composition on until the
    // window's file, key colour or alpha choice changes.
    void SetWindowMask(TBitmap mask) { windowMask_.Set(std::move(mask)); }

  private:
    // The file an element's image text names, as NativePath finds it, and
    // its stamp when it is a regular file: one look at the file. The file is
    // the kept exact name's (see exactNames_), or else the name resolved anew
    // assigned into own, so that its memory serves again.
    const std::filesystem::path& LookAtImageFile(const TSkinDocument& document, const AnsiString& text,
                                                 std::filesystem::path& own, std::optional<TFileStamp>& stamp);
    // The decoded picture of a file just looked at, by its kind, from the
    // cache with the stamp taken; none for a file of no image kind. Without
    // a stamp (no regular file) as DecodedImageFile with the cache, which
    // fails for a missing file.
    std::shared_ptr<const TDecodedImage> LookedAtImage(const std::filesystem::path& file,
                                                       const std::optional<TFileStamp>& stamp);
    // With threads to spare and no fonts yet, the caption fonts set up and
    // the faces of the captions to be drawn looked up on a thread of their
    // own, beside the drawing of the states; else nothing to wait for.
    std::future<void> MakeFontsAside(const TSkinDocument& document,
                                     const std::function<bool(const TBtn&)>& showsCaption);
    // The window picture the text names, looked at once.
    std::shared_ptr<const TDecodedImage> WindowImage(const TSkinDocument& document, const AnsiString& text);

    std::shared_ptr<TImageCache> images_;
    std::unique_ptr<TCaptionFonts> fonts_;
    // Image names found exactly as written: they resolve the same while the
    // file is there (see LookAtImageFile).
    struct TExactName {
        AnsiString SkinDir;
        std::filesystem::path Folder, File;
    };
    std::unordered_map<AnsiString, TExactName> exactNames_;
    // Each element's file as the composition looked at it, kept so that
    // the paths' memory serves the next composition.
    struct TLookedAt {
        const std::filesystem::path* File = nullptr; // Own, or a kept exact name's
        std::filesystem::path Own;
        std::optional<TFileStamp> Stamp;
    };
    std::vector<TLookedAt> lookedAt_;
    // The states whose elements left them in 32 bits at the last composition:
    // the next one widens their window picture ahead.
    std::array<bool, 3> widenedLast_{};
    TWindowMask windowMask_;
    unsigned stateThreads_ = 1;
};

} // namespace o2t
