// Composing the three state bitmaps: the window image, every shown element
// in its states, the captions, and the window's transparent area in fuchsia.

#include <algorithm>
#include <array>

#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "preview/ElementDrawing.h"
#include "skin/SkinSession.h"
#include "skin/TextHelpers.h"

void TSkinSession::ApplyWindowMask(int width, int height)
{
    // Per pixel this is what filling a scratch bitmap with fuchsia, copying
    // the mask onto it without its white pixels, and copying the scratch onto
    // each state without its black pixels gives: fuchsia where the mask is
    // white, the state unchanged where it is black, the mask's grey elsewhere;
    // where the mask does not reach, the scratch's fuchsia.
    const int w = width, h = height;
    const int maskW = WindowMask.Width(), maskH = WindowMask.Height();
    std::array<TColor, 256> paletteColour{};
    const bool palette = IsPaletteFormat(WindowMask.PixelFormat());
    if (palette)
        for (int i = 0; i < 256; ++i)
            paletteColour[i] = i < static_cast<int>(WindowMask.Palette().size()) ? WindowMask.Palette()[i] : clBlack;
    for (TBitmap* state : {&NormalBitmap, &PressedBitmap, &InactiveBitmap}) {
        if (IsPaletteFormat(state->PixelFormat()) || state->PixelFormat() == TPixelFormat::pfDevice)
            state->SetPixelFormat(TPixelFormat::pf24bit);
        const int bpp = BitsPerPixel(state->PixelFormat()) / 8;
        const int rows = std::min(h, state->Height()), cols = std::min(w, state->Width());
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* row = state->ScanLine(y);
            for (int x = 0; x < cols; ++x) {
                const TColor m = x >= maskW || y >= maskH ? clWhite
                                 : palette              ? paletteColour[WindowMask.PixelIndex(x, y) & 255]
                                                        : WindowMask.Pixel(x, y);
                if (m == clBlack) continue;
                const TColor c = m == clWhite ? clFuchsia : m;
                std::uint8_t* p = row + x * bpp;
                p[0] = BlueOf(c);
                p[1] = GreenOf(c);
                p[2] = RedOf(c);
                if (bpp == 4) p[3] = 0;
            }
        }
    }
}

void TSkinSession::ComposePreview(bool hideBars)
{
    const int count = ElementCount();

    for (int i = 0; i < count; ++i) {
        const TBtn& window = Btns[i];
        if (window.Name != "window") continue;
        const std::filesystem::path file = NativePath(window.ImagePath);
        LoadImageFile(file, scratch_, &images_);
        LoadImageFile(file, NormalBitmap, &images_);
        LoadImageFile(file, PressedBitmap, &images_);
        LoadImageFile(file, InactiveBitmap, &images_);
        if (window.UseColorKey) ApplyWindowMask(scratch_.Width(), scratch_.Height());
    }

    for (int i = 0; i < count; ++i) {
        const TBtn& element = Btns[i];
        if (element.Name != "window" && element.ShowImage && SkinFileExists(element.ImagePath))
            DrawElement(*this, element, hideBars);
    }

    for (int i = 0; i < count; ++i) {
        TBtn& element = Btns[i];
        if (element.Name == "window") continue;
        if (element.ShowCaption || (CheckBox10 && HasOption(element.Options, "CAPTION")))
            element.FontCharSet = DrawElementCaption(*this, element);
    }

    for (int i = 0; i < count; ++i)
        if (Btns[i].Name == "window" && Btns[i].UseColorKey) ApplyWindowMask(scratch_.Width(), scratch_.Height());

    CopyRect(Image1.Picture, 0, 0, NormalBitmap, {0, 0, NormalBitmap.Width(), NormalBitmap.Height()});
    CopyRect(Image2.Picture, 0, 0, PressedBitmap, {0, 0, PressedBitmap.Width(), PressedBitmap.Height()});
    CopyRect(Image3.Picture, 0, 0, InactiveBitmap, {0, 0, InactiveBitmap.Width(), InactiveBitmap.Height()});
}
