// The kind of an image file, by the extension of its name alone.

#include <gtest/gtest.h>

#include "image/GraphicUnit.h"

using namespace o2t;

namespace {

TEST(ImageKindOf, TakesTheExtensionOfTheFileNameInAnyAsciiCase)
{
    struct TCase {
        const char* Path;
        TImageKind Kind;
    };
    const TCase cases[] = {
        {"a.png", TImageKind::Png},
        {"dir/A.PNG", TImageKind::Png},
        {"/skin/images/x.Bmp", TImageKind::Bmp},
        {".png", TImageKind::Png}, // a name that is only the extension
        {"x.tar.bmp", TImageKind::Bmp},
        {"\xE7\x94\xBB\xE5\x83\x8F.PnG", TImageKind::Png},
        {"dir.png/x", TImageKind::None}, // a folder's extension does not count
        {"dir/x.png/", TImageKind::None},
        {"x.pngx", TImageKind::None},
        {"x.pn", TImageKind::None},
        {"x.", TImageKind::None},
        {"png", TImageKind::None},
        {"", TImageKind::None},
        {"x.p\xC3\xAEg", TImageKind::None},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ImageKindOf(c.Path), c.Kind) << c.Path;
}

} // namespace
