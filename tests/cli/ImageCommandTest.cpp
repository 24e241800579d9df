// o2t image: one image file as the tool loads it, its facts printed as JSON,
// the colour image written as PREFIX.bmp and an alpha mask as
// PREFIX-mask.bmp (255 minus alpha).

#include <gtest/gtest.h>

#include <functional>

#include "cli/CliRun.h"
#include "image/GraphicUnit.h"
#include "support/ImageFixtures.h"
#include "support/PngBuilder.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using clitest::RunO2t;
namespace png = testsupport::png;

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 255, 0);

// The JSON o2t image prints.
std::string Facts(int width, int height, int bitsPerPixel, bool hasAlpha, TColor transparent)
{
    // The test compares the whole output with this text, so the order of the keys, the indentation
    // and the final newline all count. The colour is printed as a decimal number.
    return "{\n  \"width\": " + std::to_string(width) + ",\n  \"height\": " + std::to_string(height) +
           ",\n  \"bitsPerPixel\": " + std::to_string(bitsPerPixel) +
           ",\n  \"hasAlpha\": " + (hasAlpha ? "true" : "false") +
           ",\n  \"transparentColor\": " + std::to_string(transparent) + "\n}\n";
}

// One input picture and all that the command should make of it. Write creates the input at the
// path it is given.
struct TImageCase {
    const char* Label;
    const char* File;
    std::function<void(const fs::path&)> Write;
    std::string Json;
    std::vector<TColor> Row; // the colour image's first row
    std::vector<int> Mask;   // the mask's first row as grey levels; empty: no mask written
};

TEST(ImageCommand, PrintsTheFactsAndWritesTheColourImageAndTheMask)
{
    const TImageCase cases[] = {
        {"24-bit BMP",
         "plain.bmp",
         [](const fs::path& file) {
             testsupport::WriteBmp(file,
                                   testsupport::MakeBitmap(3, 2, [](int x, int) { return x == 1 ? kGreen : kRed; }));
         },
         Facts(3, 2, 24, false, clNone),
         {kRed, kGreen, kRed},
         {}},
        {"PNG with alpha",
         "glass.png",
         [](const fs::path& file) {
             // Alpha 0, 100 and 255 become the mask levels 255, 155 and 0. The colour row stays
             // pure red throughout, so the colours must not be blended with the alpha.
             testsupport::WriteRgbaPng(file, 3, 1, [](int x, int) {
                 return testsupport::TRgba{255, 0, 0, static_cast<std::uint8_t>(x == 0 ? 0 : x == 1 ? 100 : 255)};
             });
         },
         Facts(3, 1, 24, true, clNone),
         {kRed, kRed, kRed},
         {255, 155, 0}},
        // One palette entry fully transparent: a transparent colour, no mask.
        {"palette PNG with a transparent entry",
         "keyed.png",
         [](const fs::path& file) {
             // The header says 2 by 1 pixels, 8 bits, colour type 3 (palette). Entry 0 is opaque
             // red and entry 1 fully transparent green, and the two pixels use them in that order,
             // so green is reported as the transparent colour.
             const png::Bytes bytes = png::Png({png::Ihdr({2, 1, 8, 3}), png::Chunk("PLTE", {255, 0, 0, 0, 255, 0}),
                                                png::Chunk("tRNS", {255, 0}), png::Idat({{0, 1}}), png::Iend()});
             testsupport::WriteBytes(file, bytes);
         },
         Facts(2, 1, 8, false, kGreen),
         {kRed, kGreen},
         {}},
    };
    for (const TImageCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // A new folder for each case, so the mask written for one picture cannot be taken for the
        // next one's.
        testsupport::TTempDir dir;
        c.Write(dir / c.File);
        // The argument of -o is a prefix, to which the command adds ".bmp" and "-mask.bmp".
        const auto run = RunO2t({"image", (dir / c.File).string(), "-o", (dir / "out").string()});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, c.Json);

        TBitmap colour;
        LoadImageFile(dir / "out.bmp", colour);
        // Has to stop the test on a mismatch, since the loop below uses the picture's width to
        // index the expected row.
        ASSERT_EQ(colour.Width(), static_cast<int>(c.Row.size()));
        for (int x = 0; x < colour.Width(); ++x)
            EXPECT_EQ(colour.Pixel(x, 0), c.Row[static_cast<std::size_t>(x)]) << x;

        // Checks both directions: a mask must exist when one is expected and must be absent
        // otherwise.
        EXPECT_EQ(fs::exists(dir / "out-mask.bmp"), !c.Mask.empty());
        if (c.Mask.empty()) continue;
        TBitmap mask;
        LoadImageFile(dir / "out-mask.bmp", mask);
        EXPECT_EQ(mask.PixelFormat(), TPixelFormat::pf8bit);
        for (int x = 0; x < mask.Width(); ++x) {
            const int grey = c.Mask[static_cast<std::size_t>(x)];
            EXPECT_EQ(mask.Pixel(x, 0), RGBColor(grey, grey, grey)) << x;
        }
    }
}

TEST(ImageCommand, AFileThatIsNoImageFailsWithTheReadersMessage)
{
    testsupport::TTempDir dir;
    // The extension promises a PNG but the bytes are plain text, so the failure comes from reading
    // the contents.
    testsupport::WriteBytes(dir / "broken.png", "not a picture");
    const auto run = RunO2t({"image", (dir / "broken.png").string(), "-o", (dir / "out").string()});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err, "");
    EXPECT_FALSE(fs::exists(dir / "out.bmp"));
}

} // namespace
