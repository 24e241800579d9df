// The preview of the stress skin: opening it cold, recomposing it warm after
// a display toggle, and the bare drawing work of the same compositions.
//
// One iteration of the warm cases is two compositions (the bars shown, then
// hidden again, as ticking and clearing the box does); the counter
// "compositions" says so, and bench/run-all.sh divides by it. Times are wall
// times, as for the whole processes they are set against.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "StressSkin.h"
#include "image/ABitmap.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "preview/ElementDrawing.h"
#include "preview/CaptionFonts.h"
#include "session/SkinSession.h"
#include "base/TextHelpers.h"
#include "skin/ValueHelpers.h"

using namespace o2t;

namespace {

// The session, and with it whatever it has looked up for fonts, lives through all iterations; only
// the decoded images are dropped, so each pass pays for reading and decoding them again.
void OpenSkinCold(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    auto session = MakeBenchSession(work.Path());
    for (auto _ : state) {
        // Without this the second and later iterations would find the images of the first still in
        // the cache and no longer be cold.
        session->Composer().Images().Clear();
        session->OpenSkin(skin);
    }
    state.SetItemsProcessed(state.iterations());
}

// As a new program would: a new session, its fonts looked up again.
void OpenSkinNewSession(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    for (auto _ : state) {
        // Building the session and, at the end of the loop body, destroying it are both inside the
        // timed part.
        auto session = MakeBenchSession(work.Path());
        session->OpenSkin(skin);
    }
    state.SetItemsProcessed(state.iterations());
}

// The skin is opened once, outside the timed loop, so the image cache is already filled when the
// first composition is timed.
void RecomposeWarm(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    auto session = MakeBenchSession(work.Path());
    session->OpenSkin(skin);
    for (auto _ : state) {
        // Ending on false means the next iteration's true is a real change again, so no pass sets
        // the options it already has.
        for (const bool bars : {true, false}) {
            TDisplayOptions options = session->DisplayOptions();
            options.ShowBars = bars;
            session->SetDisplayOptions(options);
            session->Recompose();
        }
        benchmark::DoNotOptimize(session->Image1.Picture.ScanLine(0));
    }
    // Two compositions an iteration: 10 iterations are reported as 20 items.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["compositions"] = 2;
}

// ---- the bare drawing work ----
// The same pixels put down with the same blends, copies and caption draws,
// on the images as decoded (for an alpha image its colour and transparency
// combined, as the decode cache keeps them), into canvases allocated
// beforehand, with nothing looked up or checked on the way: what a
// composition cannot do without.

struct TBareDraw {
    // Not owned: it points into a decoded image that the composer's images_ keeps alive.
    const TBitmap* Image = nullptr; // a TABitmap when Alpha
    bool Alpha = false;
    // Points at the ColorKey of the element in the session's document, so the document must stay
    // unchanged while the plan is in use. Null means a plain copy; it is not consulted when Alpha
    // is set.
    const TColor* Key = nullptr;
    // Top is the first source row to draw: 0, or one state height down for a push button's pressed
    // picture.
    int X = 0, Y = 0, Width = 0, Height = 0, Top = 0;
};

struct TBareCaption {
    int X = 0, Y = 0, Points = 0, Charset = 0;
    TColor Colour = 0;
    AnsiString Face, Text;
};

// One unbroken run of painted pixels in row Y from column X0, four bytes a pixel, so 8 bytes in
// Pixels cover two columns.
struct TMaskSpan {
    int Y = 0, X0 = 0;
    std::vector<std::uint8_t> Pixels;
};

// Both arrays are indexed by state: 0 normal, 1 pressed, 2 inactive.
struct TBarePlan {
    std::array<std::vector<TBareDraw>, 3> Draws;
    std::array<std::vector<TBareCaption>, 3> Captions;
};

// The constructor does all looking up, decoding and deciding and stores the result as two plans;
// Compose then only walks a plan and puts pixels down. The session must already have the skin
// open, and must outlive this object.
class TBareComposer {
  public:
    TBareComposer(TSkinSession& session) : session_(session)
    {
        const TBtn* window = nullptr;
        // The loop does not stop at a match, so with several window elements the last one counts.
        for (int i = 0; i < session.Document.ElementCount(); ++i)
            if (session.Document.Btns[i].Name == kWindowElement) window = &session.Document.Btns[i];
        if (!window) return;
        window_ = DecodeImageFile(session.Document.NativePath(window->ImagePath), TDecodeAs::Png)->Color;
        if (window->UseColorKey) MaskSpans(session.Composer().WindowMask());
        for (int s = 0; s < 3; ++s) {
            // Four bytes a pixel is what the mask spans are laid out for; Compose copies them
            // straight into these rows.
            canvases_[s].SetPixelFormat(TPixelFormat::pf32bit);
            canvases_[s].SetSize(window_.Width(), window_.Height());
            pictures_[s].SetPixelFormat(TPixelFormat::pf24bit);
            pictures_[s].SetSize(window_.Width(), window_.Height());
        }
        // Both plans add their images here. Growing the vector would not disturb the draws, which
        // point at the decoded images themselves and not into the vector.
        images_.reserve(session.Document.ElementCount());
        for (bool hideBars : {true, false})
            plans_[hideBars] = Plan(hideBars);
    }

    void Compose(bool hideBars)
    {
        const TBarePlan& plan = plans_[hideBars];
        const TRect whole{0, 0, window_.Width(), window_.Height()};
        for (int s = 0; s < 3; ++s) {
            TBitmap& canvas = canvases_[s];
            // Covers the whole canvas, so nothing of the composition before shows through.
            CopyRect(canvas, 0, 0, window_, whole);
            for (const TBareDraw& d : plan.Draws[s]) {
                // Alpha is tested first, so an alpha image that also has a colour key is blended
                // and the key ignored. The cast holds because Image() hands out the combined
                // bitmap exactly when alpha is set.
                if (d.Alpha)
                    static_cast<const TABitmap*>(d.Image)->AlphaDraw(d.X, d.Y, d.Width, d.Height, 0, d.Top, canvas);
                else if (d.Key)
                    TransparentCopy(canvas, d.X, d.Y, *d.Image, {0, d.Top, d.Width, d.Top + d.Height}, *d.Key);
                else
                    CopyRect(canvas, d.X, d.Y, *d.Image, {0, d.Top, d.Width, d.Top + d.Height});
            }
            for (const TBareCaption& c : plan.Captions[s])
                session_.Composer().Fonts().DrawText(canvas, c.X, c.Y, c.Face, c.Points, c.Colour, c.Charset, c.Text);
            // Last of all, so the transparent area also covers elements and captions reaching into
            // it. A span with X0 = 10 starts at byte 40 of its row.
            for (const TMaskSpan& span : maskSpans_)
                std::memcpy(canvas.ScanLine(span.Y) + span.X0 * 4, span.Pixels.data(), span.Pixels.size());
            CopyRect(pictures_[s], 0, 0, canvas, whole);
        }
    }

    const TBitmap& Picture(int s) const { return pictures_[s]; }

  private:
    // The window's transparent area as spans of the pixels it paints, ready
    // in the canvas layout: the least painting can be is one copy a span.
    void MaskSpans(const TBitmap& mask)
    {
        for (int y = 0; y < window_.Height(); ++y) {
            TMaskSpan span{y, 0, {}};
            // Runs one column past the edge: that step has no colour, so it closes a span that
            // reaches the right border.
            for (int x = 0; x <= window_.Width(); ++x) {
                std::optional<TColor> c;
                if (x < window_.Width()) {
                    // Where the mask is smaller than the window, the missing part counts as white.
                    // White is painted fuchsia, black leaves the canvas as it is, and any other
                    // colour is painted as itself.
                    const TColor m = x < mask.Width() && y < mask.Height() ? mask.Pixel(x, y) : clWhite;
                    if (m != clBlack) c = m == clWhite ? clFuchsia : m;
                }
                // An unpainted pixel ends the span. With columns 1 and 2 of a four-pixel row
                // painted, column 0 moves the start to 1 and column 3 stores X0 = 1 with 8 bytes.
                if (!c) {
                    if (!span.Pixels.empty()) maskSpans_.push_back(std::move(span));
                    span = {y, x + 1, {}};
                    continue;
                }
                span.Pixels.insert(span.Pixels.end(), {BlueOf(*c), GreenOf(*c), RedOf(*c), 0});
            }
        }
    }

    const TBitmap* Image(const TBtn& e, bool alpha)
    {
        const auto decoded = session_.Composer().Images().Get(
            session_.Document.NativePath(e.ImagePath),
            ImageKindOf(session_.Document.NativePath(e.ImagePath)) == TImageKind::Bmp ? TDecodeAs::Bmp
                                                                                      : TDecodeAs::Png);
        // Shared ownership keeps the returned pointer valid even if the session's cache lets the
        // image go.
        images_.push_back(decoded);
        return alpha ? &decoded->Combined() : &decoded->Color;
    }

    TBarePlan Plan(bool hideBars)
    {
        TBarePlan plan;
        for (int i = 0; i < session_.Document.ElementCount(); ++i) {
            const TBtn& e = session_.Document.Btns[i];
            if (e.Name == kWindowElement || !e.ShowImage || !session_.Document.SkinFileExists(e.ImagePath)) continue;
            const bool alpha =
                HasAlphaChannel(session_.Document.NativePath(e.ImagePath), &session_.Composer().Images());
            const TBitmap* image = Image(e, alpha);
            const TStateFlags states = ElementStates(e, hideBars ? TBars::Hidden : TBars::Shown);
            const int height = e.PushButton ? e.StateHeight : e.Height;
            const bool shows[] = {states.ShowNormal, states.ShowPressed, states.ShowInactive};
            for (int s = 0; s < 3; ++s) {
                if (!shows[s]) continue;
                // A push button's pressed picture lies below its normal one: with a StateHeight of
                // 20 it is rows 20 to 39. Other elements use the same rows for every state.
                const int top = s == 1 && e.PushButton ? height : 0;
                plan.Draws[s].push_back(
                    {image, alpha, e.UseColorKey ? &e.ColorKey : nullptr, e.PosX, e.PosY, e.ImageWidth, height, top});
            }
        }
        // A pass of its own, since an element without a drawable image can still have a caption.
        for (int i = 0; i < session_.Document.ElementCount(); ++i) {
            const TBtn& e = session_.Document.Btns[i];
            if (e.Name == kWindowElement || e.Caption.empty()) continue;
            if (!e.ShowCaption && !(session_.DisplayOptions().AllCaptions && HasOption(e.Options, "CAPTION"))) continue;
            TBareCaption c;
            c.X = e.PosX;
            c.Y = e.PosY;
            c.Face = e.FontFace.empty() ? AnsiString("Arial") : e.FontFace;
            c.Points = e.FontSize == 0 ? 10 : e.FontSize;
            c.Colour = ColorFromText(e.FontColor);
            AnsiString name;
            c.Charset = session_.Composer().Fonts().GetFontCharset(c.Face, name);
            c.Text = e.Caption;
            // Bars count as shown here whatever hideBars says, so both plans hold the same
            // captions.
            const TStateFlags states = ElementStates(e, TBars::Shown);
            const bool shows[] = {states.ShowNormal, states.ShowPressed, states.ShowInactive};
            for (int s = 0; s < 3; ++s)
                if (shows[s]) plan.Captions[s].push_back(c);
        }
        return plan;
    }

    TSkinSession& session_;
    TBitmap window_;
    std::vector<TMaskSpan> maskSpans_;
    std::array<TBitmap, 3> canvases_, pictures_;
    std::vector<std::shared_ptr<const TDecodedImage>> images_;
    // Indexed by hideBars: 0 with the bars shown, 1 with them hidden.
    TBarePlan plans_[2];
};

void BareDrawing(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    auto session = MakeBenchSession(work.Path());
    session->OpenSkin(skin);
    TBareComposer bare(*session);
    // The same pictures as the composer's, or the comparison means nothing.
    bare.Compose(true);
    // All three states must match pixel for pixel with the bars hidden, as the freshly opened
    // session leaves them; otherwise the case is reported as an error and nothing is timed.
    if (!(bare.Picture(0) == session->Image1.Picture && bare.Picture(1) == session->Image2.Picture &&
          bare.Picture(2) == session->Image3.Picture)) {
        state.SkipWithError("the bare drawing does not give the composer's pictures");
        return;
    }
    for (auto _ : state) {
        bare.Compose(false);
        bare.Compose(true);
        benchmark::DoNotOptimize(bare.Picture(0).ScanLine(0));
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["compositions"] = 2;
}

// The initializer runs during static initialization, which puts the cases on the library's list
// before main starts; the value itself is only there to have something to initialize.
[[maybe_unused]] const bool kRegistered = [] {
    using TCase = void (*)(benchmark::State&);
    const std::pair<const char*, TCase> cases[] = {{"Preview/OpenSkinCold", OpenSkinCold},
                                                   {"Preview/OpenSkinNewSession", OpenSkinNewSession},
                                                   {"Preview/RecomposeWarm", RecomposeWarm},
                                                   {"Preview/BareDrawing", BareDrawing}};
    for (const auto& [name, fn] : cases)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

} // namespace
