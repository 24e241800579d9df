#pragma once
// One state of a bar image cut out onto a fuchsia ground, so that every kind
// of transparency ends up as fuchsia, and written into the image folder.

#include <filesystem>

#include "image/GraphicUnit.h"
#include "skin/TBtn.h"

namespace o2t {

class TImageCache;

// state 0 is the normal state, 1 the pressed one (the normal one when the
// image is no push button). The image as the format stores it.
TBitmap ElementImage(const std::filesystem::path& imageFile, const TBtn& element, int state, TImageFormat format,
                     TImageCache* cache = nullptr);

// Writes ElementImage as imageBase + ".png" or ".bmp".
void ExportElementImage(const std::filesystem::path& imageBase, const std::filesystem::path& imageFile,
                        const TBtn& element, int state, TImageFormat format, TImageCache* cache = nullptr);

} // namespace o2t
