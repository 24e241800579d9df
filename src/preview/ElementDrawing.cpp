#include "preview/ElementDrawing.h"

#include <string_view>

#include "image/ABitmap.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace {

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (name == n) return true;
    return false;
}

} // namespace

TStateFlags ElementStates(const TBtn& element, TBars bars)
{
    TStateFlags s;
    const AnsiString name = LowerCase(element.Name);
    if (bars == TBars::Hidden && IsOneOf(name, {kSeekBarElement, kVolumeBarElement, kPanBarElement}))
        s.ShowNormal = s.ShowPressed = s.ShowInactive = false;
    if (IsOneOf(name, {"topmoston", "allrepeaton", "equalizeron", "analyzeron"})) s.ShowPressed = false;
    if (IsOneOf(name, {"topmostoff", "allrepeatoff", "equalizeroff", "analyzeroff"}))
        s.ShowNormal = s.ShowInactive = false;
    if (HasOption(element.Options, "INACTIVEONLY")) s.ShowNormal = s.ShowPressed = false;
    if (HasOption(element.Options, "ACTIVEONLY")) s.ShowInactive = false;
    return s;
}

void DrawElement(TImageCache& images, TStateBitmaps& states, const TBtn& element, const std::filesystem::path& file,
                 TFileStamp stamp, TBars bars, TWidenedAhead& ahead, TStateFlags within)
{
    // The has-alpha flag and the picture come from one look into the cache.
    // A file of no image kind draws as an empty picture.
    std::shared_ptr<const TDecodedImage> image = DecodedImageFile(file, images, stamp);
    if (!image) image = std::make_shared<TDecodedImage>();
    TDrawSet set;
    set.PushButton = element.PushButton;
    set.AlphaImage = image->HasAlpha;
    set.UseColorKey = element.UseColorKey;
    set.ColorKey = element.ColorKey;
    set.X = element.PosX;
    set.Y = element.PosY;
    set.Width = element.ImageWidth;
    set.Height = element.PushButton ? element.StateHeight : element.Height;
    TStateFlags shown = ElementStates(element, bars);
    shown.ShowNormal = shown.ShowNormal && within.ShowNormal;
    shown.ShowPressed = shown.ShowPressed && within.ShowPressed;
    shown.ShowInactive = shown.ShowInactive && within.ShowInactive;
    DrawImageSet(states, shown, set, *image, ahead);
}

void DrawImageSet(TStateBitmaps& states, TStateFlags shown, const TDrawSet& set, const TDecodedImage& image,
                  TWidenedAhead& ahead)
{
    const int pressedTop = set.PushButton ? set.Height : 0;
    struct TTarget {
        bool Show;
        TBitmap& Bitmap;
        int Top;
    };
    const TTarget targets[] = {{shown.ShowNormal, states.Normal, 0},
                               {shown.ShowPressed, states.Pressed, pressedTop},
                               {shown.ShowInactive, states.Inactive, 0}};
    if (set.AlphaImage) {
        // The combined colour and transparency are kept with the decoded
        // file, so the blend reads them without building them each time.
        const TABitmap& source = image.Combined();
        for (int k = 0; k < 3; ++k) {
            const TTarget& t = targets[k];
            if (!t.Show) continue;
            ahead[k] = false; // now it is what it stood for
            t.Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
            source.AlphaDraw(set.X, set.Y, set.Width, set.Height, 0, t.Top, t.Bitmap);
        }
        return;
    }

    // The decoded picture is used in place; LoadImageFile would copy it.
    for (int k = 0; k < 3; ++k) {
        const TTarget& t = targets[k];
        if (!t.Show) continue;
        // A 32-bit picture would also leave its fourth bytes, which the
        // 24-bit state a widened one stands for cannot hold.
        if (ahead[k] && image.Color.PixelFormat() == TPixelFormat::pf32bit) {
            t.Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
            ahead[k] = false;
        }
        const TRect source{0, t.Top, set.Width, t.Top + set.Height};
        if (set.UseColorKey)
            TransparentCopy(t.Bitmap, set.X, set.Y, image.Color, source, set.ColorKey);
        else
            CopyRect(t.Bitmap, set.X, set.Y, image.Color, source);
    }
}

} // namespace o2t
