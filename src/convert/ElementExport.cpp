/*
 * Picks the rows of the wanted state from an element's image and copies them by alpha, by color
 * key or plainly onto a filled ground; ExportElementImage saves that same result to a file.
 */
#include "convert/ElementExport.h"

#include "image/ABitmap.h"
#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"

namespace o2t {

TBitmap ElementImage(const std::filesystem::path& imageFile, const TBtn& element, int state, TImageFormat format,
                     TImageCache* cache)
{
    // States lie one below the other: with a StateHeight of 20, the pressed state of a push button
    // starts at row 20, and any other request reads from row 0.
    const int top = state == 1 && element.PushButton ? element.StateHeight : 0;
    TBitmap output;
    SetBitmapSize(output, element.ImageWidth, element.StateHeight);
    // Filled before the copy, because pixels matching the color key are left out and must show
    // this ground.
    FillRect(output, {0, 0, output.Width(), output.Height()}, clFuchsia);

    TBitmap color, alpha;
    LoadImageFileAlpha(imageFile, color, alpha, cache);
    if (HasAlphaChannel(imageFile, cache)) {
        CopyAlphaImage(color, alpha, 0, top, element.ImageWidth, element.StateHeight, 0, 0, output);
    } else {
        const TRect source{0, top, element.ImageWidth, top + element.StateHeight};
        if (element.UseColorKey)
            TransparentCopy(output, 0, 0, color, source, element.ColorKey);
        else
            CopyRect(output, 0, 0, color, source);
    }
    if (format == TImageFormat::Png) output.SetPixelFormat(TPixelFormat::pf24bit);
    return output;
}

void ExportElementImage(const std::filesystem::path& imageBase, const std::filesystem::path& imageFile,
                        const TBtn& element, int state, TImageFormat format, TImageCache* cache)
{
    SaveImageFile(imageBase, ElementImage(imageFile, element, state, format, cache), format);
}

} // namespace o2t
