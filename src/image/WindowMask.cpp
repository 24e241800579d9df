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
    // The decoded picture is looked at where the cache keeps it; loading it
    // would copy the whole window only to drop the copy.
    const std::shared_ptr<const TDecodedImage> image = DecodedImageFile(file, &images_);
    if (!transparent) return;
    if (CheckBox7 && HasAlphaChannel(file, &images_)) {
        WindowMask = images_.Get(file, TDecodeAs::Png)->AlphaMask;
        return;
    }
    TBitmap mask = image ? image->Color : TBitmap();
    MaskByColor(mask, keyColor);
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    WindowMask = std::move(mask);
}
