// The window image's transparency: from its alpha channel when that comes
// first, otherwise from its key colour.

#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"
#include "skin/SkinSession.h"

void TSkinSession::MakeWindowMask(const AnsiString& imagePath, bool transparent, TColor keyColor)
{
    // One look at the file: whether it is there, and the version whose
    // colour and alpha both come from one decoded picture.
    std::filesystem::path own;
    std::optional<TFileStamp> stamp;
    const std::filesystem::path& file = LookAtImageFile(imagePath, own, stamp);
    if (!stamp) return;
    // The decoded picture is looked at where the cache keeps it; loading it
    // would copy the whole window only to drop the copy.
    const std::shared_ptr<const TDecodedImage> image = LookedAtImage(file, stamp);
    if (!transparent) return;
    if (CheckBox7 && ImageKindOf(file) == TImageKind::Png && image->HasAlpha) {
        WindowMask = image->AlphaMask;
        return;
    }
    TBitmap mask = image ? image->Color : TBitmap();
    MaskByColor(mask, keyColor);
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    WindowMask = std::move(mask);
}
