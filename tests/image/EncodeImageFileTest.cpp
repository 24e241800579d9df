// The bytes of an image file as a save writes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "image/GraphicUnit.h"

using namespace o2t;

namespace {

// Written from the picture's own memory, every kind of file has the bytes it
// has written from a copy (an empty picture as its one transparent pixel),
// and the picture is left empty.
TEST(EncodeImageFileInPlace, WritesWhatACopyWritesAndLeavesThePictureEmpty)
{
    TBitmap picture;
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    picture.SetSize(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            picture.SetPixel(x, y, RGBColor(x * 30, y * 70, 200));
    for (const TImageFormat format : {TImageFormat::Png, TImageFormat::Bmp})
        for (const TBitmap& bitmap : {picture, TBitmap()}) {
            SCOPED_TRACE(testing::Message() << ImageExtension(format) << ", " << bitmap.Width() << " wide");
            const std::vector<std::uint8_t> expected = EncodeImageFile(bitmap, format);
            TBitmap own = bitmap;
            const TByteBlock bytes = EncodeImageFileInPlace(std::move(own), format);
            EXPECT_TRUE(std::vector<std::uint8_t>(bytes.begin(), bytes.end()) == expected);
            EXPECT_TRUE(own.Empty());
            EXPECT_EQ(own.Width(), 0);
        }
}

} // namespace
