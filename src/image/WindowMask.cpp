// The window image's transparency: from its alpha channel when that comes
// first, otherwise from its key colour.

#include "image/BitmapOps.h"
#include "image/FileIO.h"
#include "image/GraphicUnit.h"
#include "skin/SkinSession.h"

void TSkinSession::MakeWindowMask(const AnsiString& imagePath, bool transparent, TColor keyColor)
{
    const std::filesystem::path file = NativePath(imagePath);
    if (!FileExists(file)) return;
    TBitmap temporary;
    LoadImageFile(file, temporary, &images_);
    if (!transparent) return;
    if (CheckBox7 && HasAlphaChannel(file, &images_)) {
        LoadPngFileAlpha(file, temporary, WindowMask, &images_);
        return;
    }
    TBitmap mask = temporary;
    MaskByColor(mask, keyColor);
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    WindowMask = std::move(mask);
}
