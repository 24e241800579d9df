#include "preview/Composer.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <string_view>

#include "base/NativeText.h"
#include "base/PathText.h"
#include "base/SideBySide.h"
#include "base/TextHelpers.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "preview/CaptionFonts.h"

namespace o2t {

namespace {

// The native path a skin text below SkinDir names when every folder and the
// file exist as written: the components in their natural native form. None
// for a text this cannot be said of simply (".", "..", empty components).
std::optional<std::filesystem::path> NaturalSkinPath(const std::filesystem::path& folder, std::string_view text)
{
    std::filesystem::path path = folder;
    for (const std::string_view part : SplitPathText(text, TEmptyParts::Keep)) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        path /= TextToNative(part);
    }
    return path;
}

} // namespace

const std::filesystem::path& TComposer::LookAtImageFile(const TSkinDocument& document, const AnsiString& text,
                                                        std::filesystem::path& own, std::optional<TFileStamp>& stamp)
{
    // A name found exactly as written is found so again as long as the file
    // is there (every folder on its way then is too, and the exact name is
    // always tried first); so only the file is looked at again.
    // The folder is compared as its text: equal texts are equal paths.
    const AnsiString& SkinDir = document.SkinDir;
    const std::filesystem::path& skinFolder = document.SkinFolder;
    if (const auto it = exactNames_.find(text);
        it != exactNames_.end() && it->second.SkinDir == SkinDir && it->second.Folder.native() == skinFolder.native()) {
        stamp = RegularFileStamp(it->second.File);
        if (stamp) return it->second.File;
    }
    own = document.NativePath(text);
    stamp = RegularFileStamp(own);
    if (stamp && !SkinDir.empty() && text.starts_with(SkinDir)) {
        const auto natural = NaturalSkinPath(skinFolder, std::string_view(text).substr(SkinDir.size()));
        if (natural && *natural == own) exactNames_[text] = {SkinDir, skinFolder, own};
    }
    return own;
}

std::shared_ptr<const TDecodedImage> TComposer::LookedAtImage(const std::filesystem::path& file,
                                                              const std::optional<TFileStamp>& stamp)
{
    // What is no regular file is looked at again the cache's way, which
    // fails for a missing file as it always has.
    return stamp ? DecodedImageFile(file, *images_, *stamp) : DecodedImageFile(file, images_.get());
}

std::shared_ptr<const TDecodedImage> TComposer::WindowImage(const TSkinDocument& document, const AnsiString& text)
{
    std::filesystem::path own;
    std::optional<TFileStamp> stamp;
    const std::filesystem::path& file = LookAtImageFile(document, text, own, stamp);
    return LookedAtImage(file, stamp);
}

namespace {

// Puts the window picture into a state bitmap; ahead, a 24-bit picture goes
// in widened to 32 bits, into the state's own memory. Either way the state
// has room for the picture in 32 bits, so that an alpha image widens it in
// place.
void LoadWindowState(TBitmap& state, const TDecodedImage* window, bool ahead)
{
    if (!window) {
        state = TBitmap();
        return;
    }
    const TBitmap& picture = window->Color;
    state.ReserveFor(TPixelFormat::pf32bit, picture.Width(), picture.Height());
    if (!ahead) {
        state = picture;
    } else {
        state.Reshape(TPixelFormat::pf32bit, picture.Width(), picture.Height());
        CopyRect(state, 0, 0, picture, {0, 0, picture.Width(), picture.Height()});
    }
}

// How wide a state's format is: palettes, then 24 bits, then 32.
int FormatRank(TPixelFormat format)
{
    if (IsPaletteFormat(format)) return 0;
    return format == TPixelFormat::pf32bit ? 2 : 1;
}

} // namespace

void TComposer::Compose(TSkinDocument& document, const TDisplayOptions& options, TCompositionUse use,
                        TStateBitmaps& bitmaps)
{
    const int count = document.ElementCount();
    const std::vector<TBtn>& Btns = document.Btns;
    const std::array<TBitmap*, 3> states = bitmaps.All();
    const TBars bars = use == TCompositionUse::Preview && options.ShowBars ? TBars::Shown : TBars::Hidden;
    // A save's main images never hold the analyzer, whatever its flag says.
    const auto shown = [&](const TBtn& element) {
        return element.Name != kWindowElement && element.ShowImage &&
               (use == TCompositionUse::Preview || element.Name != kAnalyzerElement);
    };

    // A state that the alpha images widened to 32 bits last time is likely
    // to be widened again: its window picture goes in widened at once rather
    // than copied and widened later. Until an alpha image is drawn into it,
    // it stands for the 24-bit bitmap, and is narrowed back to that if no
    // alpha image comes or the drawing fails, so every result stays as it is.
    TWidenedAhead ahead{};
    auto settle = [&] {
        for (int k = 0; k < 3; ++k)
            if (ahead[k]) states[k]->SetPixelFormat(TPixelFormat::pf24bit);
        ahead = {};
    };
    const auto showsCaption = [&](const TBtn& element) {
        return element.Name != kWindowElement &&
               (element.ShowCaption || (options.AllCaptions && HasOption(element.Options, "CAPTION")));
    };
    const std::future<void> fontsMade = MakeFontsAside(document, showsCaption);
    int windowWidth = 0, windowHeight = 0;
    // What the last window's mask put down; nothing below changes the mask,
    // so the last pass paints it again without looking at the mask anew.
    const TWindowMask::TPaint* maskPaint = nullptr;
    try {
        // Each window element replaces the states with its picture: the
        // last one's is what they are drawn on.
        bool hasWindow = false;
        std::shared_ptr<const TDecodedImage> windowImage;
        for (int i = 0; i < count; ++i) {
            const TBtn& window = Btns[i];
            if (window.Name != kWindowElement) continue;
            std::filesystem::path own;
            std::optional<TFileStamp> stamp;
            const std::filesystem::path& file = LookAtImageFile(document, window.ImagePath, own, stamp);
            windowImage = LookedAtImage(file, stamp);
            hasWindow = true;
            windowWidth = windowImage ? windowImage->Color.Width() : 0;
            windowHeight = windowImage ? windowImage->Color.Height() : 0;
            maskPaint = nullptr;
            if (!window.UseColorKey) continue;
            if (stamp) windowMask_.Update({file, *stamp, window.ColorKey, options.AlphaFirst}, windowImage);
            maskPaint = &windowMask_.Paint(windowWidth, windowHeight);
        }

        // One look at each file tells that it exists and which version the
        // cache must hold. The looks come all together before the drawing,
        // which each system call would otherwise leave with cold caches; a
        // look that fails fails the composition where its element stands.
        lookedAt_.resize(count);
        std::exception_ptr lookFailure;
        int failedAt = count;
        for (int i = 0; i < count; ++i) {
            if (!shown(Btns[i])) continue;
            TLookedAt& file = lookedAt_[i];
            try {
                file.File = &LookAtImageFile(document, Btns[i].ImagePath, file.Own, file.Stamp);
            } catch (...) {
                lookFailure = std::current_exception();
                failedAt = i;
                break;
            }
        }
        // Each state is drawn apart, on a thread of its own where the
        // composer has them: the window's picture and mask, then every
        // element in order.
        RunSideBySide(3, stateThreads_, [&](std::size_t k) {
            if (hasWindow) {
                ahead[k] = windowImage && windowImage->Color.PixelFormat() == TPixelFormat::pf24bit && widenedLast_[k];
                LoadWindowState(*states[k], windowImage.get(), ahead[k]);
                if (maskPaint) TWindowMask::Apply(*states[k], *maskPaint, windowWidth, windowHeight);
            }
            const TStateFlags within{k == 0, k == 1, k == 2};
            for (int i = 0; i < failedAt; ++i) {
                const TLookedAt& file = lookedAt_[i];
                if (shown(Btns[i]) && file.Stamp)
                    DrawElement(*images_, bitmaps, Btns[i], *file.File, *file.Stamp, bars, ahead, within);
            }
        });
        if (lookFailure) std::rethrow_exception(lookFailure);
    } catch (...) {
        settle();
        throw;
    }
    settle();
    for (int k = 0; k < 3; ++k)
        widenedLast_[k] = states[k]->PixelFormat() == TPixelFormat::pf32bit;

    if (fontsMade.valid()) fontsMade.wait();
    for (int i = 0; i < count; ++i) {
        TBtn& element = document.Btns[i];
        if (showsCaption(element)) element.FontCharSet = DrawElementCaption(Fonts(), document, bitmaps, element);
    }

    for (int i = 0; i < count; ++i) {
        if (Btns[i].Name != kWindowElement || !Btns[i].UseColorKey) continue;
        if (!maskPaint) maskPaint = &windowMask_.Paint(windowWidth, windowHeight);
        TWindowMask::Apply(bitmaps, *maskPaint, windowWidth, windowHeight);
    }

    // The three states become three main images of one format: a state that
    // kept its window's palette (or 24 bits) while another had to be widened
    // is widened the same way, pixels unchanged.
    TPixelFormat widest = bitmaps.Normal.PixelFormat();
    for (const TBitmap* state : states)
        if (FormatRank(state->PixelFormat()) > FormatRank(widest)) widest = state->PixelFormat();
    for (TBitmap* state : states)
        if (!state->Empty() && FormatRank(state->PixelFormat()) < FormatRank(widest)) state->SetPixelFormat(widest);
}

TComposer::TComposer(std::shared_ptr<TImageCache> images) : images_(std::move(images)) {}

TComposer::~TComposer() = default;

std::future<void> TComposer::MakeFontsAside(const TSkinDocument& document,
                                            const std::function<bool(const TBtn&)>& showsCaption)
{
#ifdef O2T_NO_THREADS
    static_cast<void>(document);
    static_cast<void>(showsCaption);
    return {};
#else
    if (fonts_ || stateThreads_ < 2) return {};
    std::vector<AnsiString> faces;
    for (int i = 0; i < document.ElementCount(); ++i) {
        const TBtn& element = document.Btns[i];
        if (!showsCaption(element)) continue;
        const AnsiString face = CaptionFace(element);
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
    if (faces.empty()) return {};
    // Only what the captions would set up and look up anyway: whatever fails
    // here fails again when its caption is drawn, in its place.
    return std::async(std::launch::async, [this, faces = std::move(faces)] {
        try {
            TCaptionFonts& fonts = Fonts();
            for (const AnsiString& face : faces) {
                AnsiString charsetName;
                try {
                    fonts.GetFontCharset(face, charsetName);
                } catch (...) {
                }
            }
        } catch (...) {
        }
    });
#endif
}

TCaptionFonts& TComposer::Fonts()
{
    if (!fonts_) fonts_ = std::make_unique<TCaptionFonts>();
    return *fonts_;
}

std::optional<std::pair<int, int>> TComposer::WindowSize(const TSkinDocument& document)
{
    std::optional<std::pair<int, int>> size;
    for (int i = 0; i < document.ElementCount(); ++i) {
        const TBtn& window = document.Btns[i];
        if (window.Name != kWindowElement) continue;
        const auto decoded = WindowImage(document, window.ImagePath);
        size = decoded ? std::pair(decoded->Color.Width(), decoded->Color.Height()) : std::pair(0, 0);
    }
    return size;
}

void ShowAnalyzers(TSkinDocument& document, bool shown)
{
    for (int i = 0; i < document.ElementCount(); ++i)
        if (document.Btns[i].Name == kAnalyzerElement) document.Btns[i].ShowImage = shown;
}

} // namespace o2t
