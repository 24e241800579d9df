/*
 * Runs the BMP decoder and encoder over a conformance suite, over files built in memory and over
 * damaged copies. TryDecode turns each decode into one of four outcomes, so tables can state what
 * a file must give: a picture, one of two refusals, or a failure through some other exception.
 * Suite pictures are compared with PNG references read by libpng; built files start from the valid
 * TBmpFile and change a field or a stream through With. Written files are checked both by reading
 * them back and by their exact bytes, since a round trip cannot show an error that reader and
 * writer share.
 */
#include "image/BmpDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "base/Errors.h"
#include "base/NativeText.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path SuiteDir()
{
    return testsupport::ConformanceSuite("bmpsuite");
}

// Loads, Invalid and Limit are the results the decoder may give. Other stands for any further
// std::exception and counts as a failure wherever it turns up.
enum class TOutcome { Loads, Invalid, Limit, Other };

const char* OutcomeName(TOutcome outcome)
{
    switch (outcome) {
    case TOutcome::Loads:
        return "loads";
    case TOutcome::Invalid:
        return "EInvalidGraphic";
    case TOutcome::Limit:
        return "ELimitError";
    case TOutcome::Other:
        return "another exception";
    }
    return "?";
}

// Decodes and tells how it went; `bitmap` receives the picture on success.
TOutcome TryDecode(const Bytes& bytes, TBitmap* bitmap = nullptr, std::string* otherMessage = nullptr)
{
    try {
        // The handler for std::exception stands last and so takes just what the two named types
        // leave; its message goes out through otherMessage. On a refusal bitmap keeps what it
        // held, because it is assigned only after DecodeBmp has returned.
        TBitmap decoded = DecodeBmp(bytes);
        if (bitmap) *bitmap = std::move(decoded);
        return TOutcome::Loads;
    } catch (const EInvalidGraphic&) {
        return TOutcome::Invalid;
    } catch (const ELimitError&) {
        return TOutcome::Limit;
    } catch (const std::exception& e) {
        if (otherMessage) *otherMessage = e.what();
        return TOutcome::Other;
    }
}

// ---------------------------------------------------------------------------
// Reference pictures, read with libpng as straight 8-bit RGBA.

struct TReference {
    int Width = 0;
    int Height = 0;
    // Four bytes a pixel in the order red, green, blue, alpha, rows from the top without padding.
    Bytes Rgba;

    // Pixel 1,2 of a picture 5 wide starts at byte (2 * 5 + 1) * 4 = 44. The coordinates are not
    // checked; MatchesReference compares the sizes before it asks for a pixel.
    const std::uint8_t* At(int x, int y) const { return &Rgba[(static_cast<std::size_t>(y) * Width + x) * 4]; }
    TColor Color(int x, int y) const { return RGBColor(At(x, y)[0], At(x, y)[1], At(x, y)[2]); }
    std::uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

TReference LoadReference(const std::string& name)
{
    const fs::path path = SuiteDir() / "reference" / name;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Read by the core, so that any path works on any system.
    const std::vector<std::uint8_t> file = ReadFileBytes(path);
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw std::runtime_error("cannot read " + PathToUtf8(path) + ": " + image.message);
    // The format has to be chosen between the two calls: PNG_IMAGE_SIZE and the final read both
    // depend on it, and width and height are known only after the first call. A row stride of 0
    // means rows packed without gaps, which is what At counts on; a null background is enough
    // since alpha is kept.
    image.format = PNG_FORMAT_RGBA;
    TReference reference;
    reference.Width = static_cast<int>(image.width);
    reference.Height = static_cast<int>(image.height);
    reference.Rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, reference.Rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + PathToUtf8(path) + ": " + image.message);
    }
    return reference;
}

std::string ColorText(TColor c)
{
    return "(" + std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c)) + ")";
}

// Every pixel's colour equals the reference's within `tolerance` per
// channel. Pixels the reference shows transparent are the ones the file
// leaves undefined or marks as see-through; they are skipped.
testing::AssertionResult MatchesReference(const TBitmap& bitmap, const TReference& reference, int tolerance = 0)
{
    // Sizes come first, so that At is not asked for a pixel outside the reference.
    if (bitmap.Width() != reference.Width || bitmap.Height() != reference.Height)
        return testing::AssertionFailure() << "size " << bitmap.Width() << "x" << bitmap.Height() << ", expected "
                                           << reference.Width << "x" << reference.Height;
    auto near = [tolerance](std::uint8_t a, std::uint8_t b) { return std::abs(a - b) <= tolerance; };
    int wrong = 0;
    std::string first;
    for (int y = 0; y < reference.Height; ++y)
        for (int x = 0; x < reference.Width; ++x) {
            // Any alpha below 255 is skipped, half-transparent pixels included, so pictures are
            // compared where the reference is fully opaque.
            if (reference.Alpha(x, y) != 255) continue;
            const TColor got = bitmap.Pixel(x, y), want = reference.Color(x, y);
            if (near(RedOf(got), RedOf(want)) && near(GreenOf(got), GreenOf(want)) && near(BlueOf(got), BlueOf(want)))
                continue;
            if (wrong++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + ColorText(got) + ", expected " +
                        ColorText(want);
        }
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

// ---------------------------------------------------------------------------
// Conformance suite.

struct TGoodFile {
    const char* Name;
    const char* Reference;
    // Palette depths stay as they are, 16-bit files and 32-bit files with masks widen to 24 bits,
    // and a plain 32-bit file stays at 32.
    TPixelFormat Format;
    // Largest difference allowed in a channel. For the 5-bit value 3, replication gives 3 << 3 | 3
    // >> 2 = 24 and rounding 3 * 255 / 31 gives 25, hence 1 for such files.
    int Tolerance = 0;
};

// Every file of g/ with the reference its description names and the layout
// it loads in. The references scale 5 and 6-bit channels by rounding, we
// by bit replication: the two part by at most one step.
const TGoodFile kGoodFiles[] = {
    {"pal1.bmp", "pal1.png", TPixelFormat::pf1bit},
    {"pal1wb.bmp", "pal1.png", TPixelFormat::pf1bit},
    {"pal1bg.bmp", "pal1bg.png", TPixelFormat::pf1bit},
    {"pal4.bmp", "pal4.png", TPixelFormat::pf4bit},
    {"pal4gs.bmp", "pal4gs.png", TPixelFormat::pf4bit},
    {"pal4rle.bmp", "pal4.png", TPixelFormat::pf4bit},
    {"pal8.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8-0.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8gs.bmp", "pal8gs.png", TPixelFormat::pf8bit},
    {"pal8rle.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8w126.bmp", "pal8w126.png", TPixelFormat::pf8bit},
    {"pal8w125.bmp", "pal8w125.png", TPixelFormat::pf8bit},
    {"pal8w124.bmp", "pal8w124.png", TPixelFormat::pf8bit},
    {"pal8topdown.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8nonsquare.bmp", "pal8nonsquare-e.png", TPixelFormat::pf8bit},
    {"pal8os2.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8v4.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"pal8v5.bmp", "pal8.png", TPixelFormat::pf8bit},
    {"rgb16.bmp", "rgb16.png", TPixelFormat::pf24bit, 1},
    {"rgb16bfdef.bmp", "rgb16.png", TPixelFormat::pf24bit, 1},
    {"rgb16-565.bmp", "rgb16-565.png", TPixelFormat::pf24bit, 1},
    {"rgb16-565pal.bmp", "rgb16-565.png", TPixelFormat::pf24bit, 1},
    {"rgb24.bmp", "rgb24.png", TPixelFormat::pf24bit},
    {"rgb24pal.bmp", "rgb24.png", TPixelFormat::pf24bit},
    {"rgb32.bmp", "rgb24.png", TPixelFormat::pf32bit},
    {"rgb32bfdef.bmp", "rgb24.png", TPixelFormat::pf24bit},
    {"rgb32bf.bmp", "rgb24.png", TPixelFormat::pf24bit},
};

TEST(BmpConformance, EveryGoodFileLoadsInItsLayoutWithTheReferencePixels)
{
    std::map<std::string, const TGoodFile*> byName;
    for (const auto& file : kGoodFiles)
        byName[file.Name] = &file;

    int checked = 0;
    // Walks the folder, not the table, so a suite file without an entry is reported. The count at
    // the end finds the opposite, an entry whose file is not there.
    for (const auto& entry : fs::directory_iterator(SuiteDir() / "g")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto it = byName.find(name);
        if (it == byName.end()) {
            ADD_FAILURE() << "no reference listed for g/" << name;
            continue;
        }
        const TBitmap bitmap = DecodeBmp(ReadFileBytes(entry.path()));
        EXPECT_EQ(bitmap.PixelFormat(), it->second->Format);
        EXPECT_TRUE(MatchesReference(bitmap, LoadReference(it->second->Reference), it->second->Tolerance));
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(std::size(kGoodFiles)));
}

struct TSuiteCase {
    const char* File; // below bmpsuite/
    TOutcome Outcome;
    // May be null: then the outcome alone is checked, and the picture of a file that loads is left
    // open.
    const char* Reference = nullptr; // compared when the file loads
    int Tolerance = 0;               // channels not of 8 bits are scaled differently
};

// Our decision for the questionable, bad and foreign files. Undefined RLE
// pixels are index 0, so those files match the "-0" references exactly.
const TSuiteCase kSuiteCases[] = {
    {"q/pal1p1.bmp", TOutcome::Loads, "pal1p1.png"},
    {"q/pal2.bmp", TOutcome::Loads, "pal2.png"},
    {"q/pal2color.bmp", TOutcome::Loads, "pal2color.png"},
    {"q/pal4rletrns.bmp", TOutcome::Loads, "pal4rletrns-0.png"},
    {"q/pal4rlecut.bmp", TOutcome::Loads, "pal4rlecut-0.png"},
    {"q/pal8rletrns.bmp", TOutcome::Loads, "pal8rletrns-0.png"},
    {"q/pal8rlecut.bmp", TOutcome::Loads, "pal8rlecut-0.png"},
    {"q/pal8offs.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8oversizepal.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2-sz.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2-hs.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2sp.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2v2.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2v2-16.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2v2-sz.bmp", TOutcome::Loads, "pal8.png"},
    {"q/pal8os2v2-40sz.bmp", TOutcome::Loads, "pal8.png"},
    {"q/rgb16faketrns.bmp", TOutcome::Loads, "rgb16.png", 1},
    {"q/rgb16-231.bmp", TOutcome::Loads, "rgb16-231.png"},
    {"q/rgb16-3103.bmp", TOutcome::Loads, "rgb16-3103.png", 1},
    {"q/rgba16-4444.bmp", TOutcome::Loads, "rgba16-4444.png"},
    {"q/rgba16-5551.bmp", TOutcome::Loads, "rgba16-5551.png", 1},
    {"q/rgba16-1924.bmp", TOutcome::Loads, "rgba16-1924.png"},
    {"q/rgb24largepal.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb24prof.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb24prof2.bmp", TOutcome::Loads}, // colours right only through its profile
    {"q/rgb24lprof.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb32h52.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb32-xbgr.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb32fakealpha.bmp", TOutcome::Loads, "rgb24.png"},
    {"q/rgb32-111110.bmp", TOutcome::Loads, "rgb24.png", 1},
    {"q/rgb32-7187.bmp", TOutcome::Loads},
    {"q/rgba32-1.bmp", TOutcome::Loads, "rgba32.png"},
    {"q/rgba32-2.bmp", TOutcome::Loads, "rgba32.png"},
    {"q/rgba32abf.bmp", TOutcome::Loads, "rgba32.png"},
    {"q/rgba32h56.bmp", TOutcome::Loads, "rgba32.png"},
    {"q/rgba32-1010102.bmp", TOutcome::Loads, "rgba32-1010102.png", 1},
    {"q/rgba32-81284.bmp", TOutcome::Loads},
    {"q/rgba32-61754.bmp", TOutcome::Loads},
    {"q/pal1huffmsb.bmp", TOutcome::Invalid},
    {"q/rgb24rle24.bmp", TOutcome::Invalid},
    {"q/rgb24jpeg.bmp", TOutcome::Invalid},
    {"q/rgb24png.bmp", TOutcome::Invalid},
    {"q/rgba64.bmp", TOutcome::Invalid},
    {"b/badbitcount.bmp", TOutcome::Invalid},
    {"b/badbitssize.bmp", TOutcome::Loads, "pal1.png"},
    {"b/baddens1.bmp", TOutcome::Loads},
    {"b/baddens2.bmp", TOutcome::Loads},
    {"b/badfilesize.bmp", TOutcome::Loads, "pal1.png"},
    {"b/badheadersize.bmp", TOutcome::Invalid},
    {"b/badpalettesize.bmp", TOutcome::Loads},
    {"b/badplanes.bmp", TOutcome::Invalid},
    {"b/badrle.bmp", TOutcome::Loads},
    {"b/badrlebis.bmp", TOutcome::Loads},
    {"b/badrleter.bmp", TOutcome::Loads},
    {"b/badrle4.bmp", TOutcome::Loads},
    {"b/badrle4bis.bmp", TOutcome::Loads},
    {"b/badrle4ter.bmp", TOutcome::Loads},
    {"b/badwidth.bmp", TOutcome::Invalid},
    {"b/pal8badindex.bmp", TOutcome::Loads},
    {"b/reallybig.bmp", TOutcome::Limit},
    {"b/rgb16-880.bmp", TOutcome::Loads, "rgb16-880.png"},
    {"b/rletopdown.bmp", TOutcome::Invalid},
    {"b/shortfile.bmp", TOutcome::Invalid},
    {"x/ba-bm.bmp", TOutcome::Invalid},
};

// Each file of q/, b/ and x/ loads or is refused with one of our two
// errors, and the outcome is the one decided for it.
TEST(BmpConformance, QuestionableBadAndForeignFilesLoadOrAreRefused)
{
    std::map<std::string, const TSuiteCase*> byFile;
    for (const auto& c : kSuiteCases)
        byFile[c.File] = &c;

    std::set<std::string> seen;
    for (const char* folder : {"q", "b", "x"})
        for (const auto& entry : fs::directory_iterator(SuiteDir() / folder)) {
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(file);
            TBitmap bitmap;
            std::string other;
            const TOutcome outcome = TryDecode(ReadFileBytes(entry.path()), &bitmap, &other);
            EXPECT_NE(outcome, TOutcome::Other) << other;

            auto it = byFile.find(file);
            if (it == byFile.end()) {
                ADD_FAILURE() << "no outcome decided for " << file;
                continue;
            }
            // Table names that were met in the folders. Each can enter once, so an equal count at
            // the end means that no entry lacks its file.
            seen.insert(file);
            const TSuiteCase& expected = *it->second;
            EXPECT_EQ(outcome, expected.Outcome)
                << OutcomeName(outcome) << ", expected " << OutcomeName(expected.Outcome);
            if (outcome == TOutcome::Loads && expected.Reference) {
                EXPECT_TRUE(MatchesReference(bitmap, LoadReference(expected.Reference), expected.Tolerance));
            }
        }
    EXPECT_EQ(seen.size(), std::size(kSuiteCases));
}

TEST(BmpConformance, TwoBitFileWidensToFourBitsKeepingItsPalette)
{
    // The 2-bit indexes move into a 4-bit layout, but the palette keeps its four colours and is
    // not filled up to 16.
    const TBitmap bitmap = DecodeBmp(ReadFileBytes(SuiteDir() / "q/pal2color.bmp"));
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_EQ(bitmap.Palette().size(), 4u);
}

// ---------------------------------------------------------------------------
// Files built field by field, so that a case can break one field.

void Put16(Bytes& out, std::uint32_t v)
{
    // BMP numbers are stored low byte first; the cast drops the upper bits, so 0x1234 is written
    // as 0x34, 0x12.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The defaults describe a valid 8-bit picture of 3 by 2 with two colours. Build works out the file
// size, the pixel offset and the image size; the other fields are written as they stand and not
// brought into line with each other, so a test can set one to a wrong value and leave the rest
// right.
struct TBmpFile {
    std::string Signature = "BM";
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 3;
    std::int32_t Height = 2;
    std::uint16_t Planes = 1;
    std::uint16_t BitCount = 8;
    // 0 is plain pixels, 1 RLE8, 2 RLE4, 3 bit fields and 6 bit fields with an alpha mask; 4 and 5
    // mark an embedded JPEG or PNG.
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 2;
    std::vector<std::uint32_t> Masks;                              // after the header
    Bytes Palette{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00}; // black, white
    // Two rows of three indexes, each filled up to four bytes, the bottom row first: 0 1 0 below
    // and 1 0 1 on top.
    Bytes Pixels{0, 1, 0, 0, 1, 0, 1, 0};
    std::optional<std::uint32_t> PixelOffset; // right after the palette unless set

    Bytes Build() const
    {
        // Headers of a sensible size are padded to it; absurd ones keep 40.
        const std::size_t headerBytes = HeaderSize > 40 && HeaderSize <= 256 ? HeaderSize : 40;
        // For the defaults this is 14 + 40 + 0 + 8 = 62, and with 8 pixel bytes the file has 70. A
        // test that sets PixelOffset changes the number in the header, while the pixels stay where
        // this puts them.
        const std::size_t offset = 14 + headerBytes + 4 * Masks.size() + Palette.size();
        Bytes out(Signature.begin(), Signature.end());
        Put32(out, static_cast<std::uint32_t>(offset + Pixels.size()));
        Put32(out, 0);
        Put32(out, PixelOffset.value_or(static_cast<std::uint32_t>(offset)));
        Put32(out, HeaderSize);
        Put32(out, static_cast<std::uint32_t>(Width));
        Put32(out, static_cast<std::uint32_t>(Height));
        Put16(out, Planes);
        Put16(out, BitCount);
        Put32(out, Compression);
        Put32(out, static_cast<std::uint32_t>(Pixels.size()));
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, ColorsUsed);
        Put32(out, 0);
        // 54 bytes are written by now, so this adds zeros for a longer header and does nothing for
        // one of 40. The masks have to come after it, directly behind the header.
        out.resize(14 + headerBytes, 0);
        for (std::uint32_t mask : Masks)
            Put32(out, mask);
        out.insert(out.end(), Palette.begin(), Palette.end());
        out.insert(out.end(), Pixels.begin(), Pixels.end());
        return out;
    }
};

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes With(const std::function<void(TBmpFile&)>& change)
{
    TBmpFile file;
    change(file);
    return file.Build();
}

// A 3x2 RLE8 file with the given stream.
Bytes Rle8(Bytes stream, std::int32_t height = 2)
{
    return With([&](TBmpFile& f) {
        f.Compression = 1;
        f.Height = height;
        f.Pixels = std::move(stream);
    });
}

struct TMalformedCase {
    const char* Name;
    Bytes File;
    TOutcome Expected;
};

TEST(BmpMalformed, EachBrokenFieldGivesTheDecidedOutcome)
{
    // 70 bytes, the last of them padding. Hence the neighbouring cuts part: one byte less loses
    // the padding and still loads, two bytes less lose the last pixel and are refused. A cut at 14
    // + 40 + 5 = 59 ends inside the second palette entry.
    const Bytes valid = TBmpFile().Build();
    // The sizes beyond a limit come with the same eight pixel bytes, so these files are cut short
    // too; the expected Limit shows that the size is judged before the missing pixels are noticed.
    // Height -2^31 stands apart because its positive counterpart does not fit into 32 signed bits.
    const TMalformedCase cases[] = {
        {"the valid baseline", valid, TOutcome::Loads},
        {"not BM", With([](TBmpFile& f) { f.Signature = "BA"; }), TOutcome::Invalid},
        {"one byte", Cut(valid, 1), TOutcome::Invalid},
        {"file header only", Cut(valid, 14), TOutcome::Invalid},
        {"info header cut short", Cut(valid, 30), TOutcome::Invalid},
        {"palette cut short", Cut(valid, 14 + 40 + 5), TOutcome::Invalid},
        {"header size 11", With([](TBmpFile& f) { f.HeaderSize = 11; }), TOutcome::Invalid},
        {"header size 66", With([](TBmpFile& f) { f.HeaderSize = 66; }), TOutcome::Invalid},
        {"header size 200", With([](TBmpFile& f) { f.HeaderSize = 200; }), TOutcome::Invalid},
        {"header size 4 GB", With([](TBmpFile& f) { f.HeaderSize = 0xFFFFFFFF; }), TOutcome::Invalid},
        {"bit count 0", With([](TBmpFile& f) { f.BitCount = 0; }), TOutcome::Invalid},
        {"bit count 7", With([](TBmpFile& f) { f.BitCount = 7; }), TOutcome::Invalid},
        {"bit count 64", With([](TBmpFile& f) { f.BitCount = 64; }), TOutcome::Invalid},
        {"planes 0", With([](TBmpFile& f) { f.Planes = 0; }), TOutcome::Invalid},
        {"planes 2", With([](TBmpFile& f) { f.Planes = 2; }), TOutcome::Invalid},
        {"palette count 2^32-1 is clamped", With([](TBmpFile& f) { f.ColorsUsed = 0xFFFFFFFF; }), TOutcome::Loads},
        {"width 0 is an empty picture", With([](TBmpFile& f) { f.Width = 0; }), TOutcome::Loads},
        {"height 0 is an empty picture", With([](TBmpFile& f) { f.Height = 0; }), TOutcome::Loads},
        {"negative width", With([](TBmpFile& f) { f.Width = -3; }), TOutcome::Invalid},
        {"width beyond the side limit", With([](TBmpFile& f) { f.Width = 70000; }), TOutcome::Limit},
        {"pixels beyond the limit", With([](TBmpFile& f) { f.Width = f.Height = 8193; }), TOutcome::Limit},
        {"height -2^31", With([](TBmpFile& f) { f.Height = INT32_MIN; }), TOutcome::Limit},
        {"JPEG inside", With([](TBmpFile& f) { f.Compression = 4; }), TOutcome::Invalid},
        {"PNG inside", With([](TBmpFile& f) { f.Compression = 5; }), TOutcome::Invalid},
        {"unknown compression", With([](TBmpFile& f) { f.Compression = 7; }), TOutcome::Invalid},
        {"RLE8 on 4 bits", With([](TBmpFile& f) {
             // RLE8 belongs to 8-bit pixels. Each of the two fields is valid by itself; the pair
             // is what must be refused.
             f.Compression = 1;
             f.BitCount = 4;
         }),
         TOutcome::Invalid},
        {"RLE4 on 8 bits", With([](TBmpFile& f) { f.Compression = 2; }), TOutcome::Invalid},
        {"bit fields on 8 bits", With([](TBmpFile& f) { f.Compression = 3; }), TOutcome::Invalid},
        {"bit fields on 24 bits", With([](TBmpFile& f) {
             f.BitCount = 24;
             // Bit fields go with 16 and 32 bits. The masks are given in full and the palette is
             // dropped, so the bit count is left as the reason for the refusal.
             f.Compression = 3;
             f.Masks = {0xFF0000, 0xFF00, 0xFF};
             f.Palette = {};
         }),
         TOutcome::Invalid},
        {"bit field with a hole", With([](TBmpFile& f) {
             f.BitCount = 16;
             f.Compression = 3;
             // 0x0360 sets bits 5, 6, 8 and 9 and leaves out bit 7, so the green bits do not lie
             // side by side; 0x03E0 would be whole.
             f.Masks = {0x7C00, 0x0360, 0x1F};
             f.Palette = {};
             // Three pixels of 2 bytes are padded to 8, and two rows need 16, so the file does not
             // fail for lack of pixels.
             f.Pixels.resize(16);
         }),
         TOutcome::Invalid},
        {"bit fields cut short",
         Cut(With([](TBmpFile& f) {
                 f.BitCount = 32;
                 f.Compression = 3;
                 f.Masks = {0xFF0000, 0xFF00, 0xFF};
             }),
             14 + 40 + 6),
         TOutcome::Invalid},
        {"pixels start inside the header", With([](TBmpFile& f) { f.PixelOffset = 20; }), TOutcome::Invalid},
        {"pixels start inside the alpha mask", With([](TBmpFile& f) {
             f.BitCount = 32;
             f.Compression = 6;
             f.Masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
             f.Palette = {};
             f.Pixels.resize(24);
             // 66 is where the fourth mask begins; with four masks the earliest place for pixels
             // is 14 + 40 + 16 = 70.
             f.PixelOffset = 14 + 40 + 12;
         }),
         TOutcome::Invalid},
        {"pixels start beyond the file", With([](TBmpFile& f) { f.PixelOffset = 4000; }), TOutcome::Invalid},
        {"pixels one byte short", Cut(valid, valid.size() - 2), TOutcome::Invalid},
        {"last row without its padding", Cut(valid, valid.size() - 1), TOutcome::Loads},
        {"RLE8 stream complete", Rle8({3, 1, 0, 0, 3, 2, 0, 1}), TOutcome::Loads},
        {"RLE8 with negative height", Rle8({3, 1, 0, 0, 3, 2, 0, 1}, -2), TOutcome::Invalid},
        {"RLE8 cut inside a run", Rle8({3, 1, 0, 0, 3}), TOutcome::Invalid},
        {"RLE8 cut inside a literal", Rle8({3, 1, 0, 0, 0, 3, 1, 2}), TOutcome::Invalid},
        {"RLE8 cut inside a delta", Rle8({0, 2, 1}), TOutcome::Invalid},
        {"RLE8 cut before its last row", Rle8({3, 1, 0, 0}), TOutcome::Invalid},
        {"RLE8 without end marker after a full last row", Rle8({3, 1, 0, 0, 3, 2}), TOutcome::Loads},
        {"RLE8 without any stream", Rle8({}), TOutcome::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string other;
        const TOutcome outcome = TryDecode(c.File, nullptr, &other);
        EXPECT_EQ(outcome, c.Expected) << OutcomeName(outcome) << " " << other;
    }
}

TEST(BmpMalformed, NoBytesGiveAnEmptyBitmap)
{
    // No input at all counts as an empty picture, while a single byte is refused as invalid in the
    // table above.
    const TBitmap bitmap = DecodeBmp({});
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap, TBitmap());
}

TEST(BmpMalformed, NotABitmapCarriesTheSystemMessage)
{
    const Bytes bytes{'G', 'I', 'F', '8', '9', 'a'};
    try {
        DecodeBmp(bytes);
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "ビットマップイメージが不正です");
    }
}

TEST(BmpPalette, CountIsClampedToTheDepthAndToTheRoomBeforeThePixels)
{
    // The palette ends where the pixels start: from byte 54 to byte 62 there is room for 8 / 4 = 2
    // colours, however many the header claims.
    const TBitmap huge = DecodeBmp(With([](TBmpFile& f) { f.ColorsUsed = 0xFFFFFFFF; }));
    EXPECT_EQ(huge.Palette(), (std::vector<TColor>{clBlack, clWhite}));

    // 1 bit can index two colours; a third entry in the file is not one of them.
    const TBitmap oneBit = DecodeBmp(With([](TBmpFile& f) {
        f.BitCount = 1;
        f.ColorsUsed = 3;
        f.Palette.insert(f.Palette.end(), {0x00, 0x00, 0xFF, 0x00});
        // One bit a pixel, the leftmost in the highest bit, rows padded to 4 bytes. 0x40 is 0100
        // 0000 in the bottom row and makes its pixel 1 white; 0x80 in the top row makes pixel 0
        // white. The right pixels also prove that the data is read after the third entry and not
        // after the second.
        f.Pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
    }));
    EXPECT_EQ(oneBit.Palette(), (std::vector<TColor>{clBlack, clWhite}));
    EXPECT_EQ(oneBit.Pixel(0, 0), clWhite);
    EXPECT_EQ(oneBit.Pixel(1, 1), clWhite);
}

// ---------------------------------------------------------------------------
// Bit fields and 16-bit pixels.

struct TBitFieldCase {
    const char* Name;
    std::uint16_t BitCount;
    std::uint32_t Compression;
    // Red, green, blue and, with compression 6, alpha. Empty for plain 16-bit pixels, which are
    // split 5, 5, 5.
    std::vector<std::uint32_t> Masks;
    // Written as four bytes, low byte first. A 16-bit pixel uses the lower two, and the upper two
    // serve as the padding of its row.
    std::uint32_t Pixel;
    TColor Expected;
};

TEST(BmpBitFields, ChannelsWidenByBitReplicationAndAlphaIsIgnored)
{
    const std::vector<std::uint32_t> rgb555{0x7C00, 0x03E0, 0x001F}, rgb565{0xF800, 0x07E0, 0x001F};
    const std::vector<std::uint32_t> argb{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // A narrow channel repeats its bits until eight are filled. With masks 0x20, 0x1C and 0x03 the
    // pixel 0x3A, binary 111010, splits into 1, 110 and 10: red 11111111 = 255, green 11011011 =
    // 219, blue 10101010 = 170. The five bits 10000 give 10000100 = 132. A channel wider than
    // eight bits loses its low ones instead: 0x201 >> 2 = 128.
    const TBitFieldCase cases[] = {
        {"555 white", 16, 0, {}, 0x7FFF, clWhite},
        {"555 fuchsia stays a key colour", 16, 0, {}, 0x7C1F, clFuchsia},
        {"555 unused top bit", 16, 0, {}, 0x8000, clBlack},
        {"555 half", 16, 0, {}, 0x4210, RGBColor(132, 132, 132)},
        {"555 through masks", 16, 3, rgb555, 0x03E0, RGBColor(0, 255, 0)},
        {"565 white", 16, 3, rgb565, 0xFFFF, clWhite},
        {"565 fuchsia", 16, 3, rgb565, 0xF81F, clFuchsia},
        {"565 green one step", 16, 3, rgb565, 0x0020, RGBColor(0, 4, 0)},
        {"zero-width blue is 0", 16, 3, {0xFF00, 0x00FF, 0}, 0x1234, RGBColor(0x12, 0x34, 0)},
        {"1, 3 and 2-bit channels", 16, 3, {0x20, 0x1C, 0x03}, 0x3A, RGBColor(255, 219, 170)},
        {"32-bit masks in another order",
         32,
         3,
         {0x000000FF, 0xFF000000, 0x00FF0000},
         0x11223344,
         RGBColor(0x44, 0x11, 0x22)},
        {"10-bit channels keep their high bits",
         32,
         3,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         0x3FF00201,
         RGBColor(255, 0, 128)},
        {"alpha mask ignored", 32, 6, argb, 0x00FF00FF, clFuchsia},
        {"alpha bits ignored", 32, 6, argb, 0x80FF00FF, clFuchsia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBitmap bitmap = DecodeBmp(With([&](TBmpFile& f) {
            f.Width = f.Height = 1;
            f.BitCount = c.BitCount;
            f.Compression = c.Compression;
            f.Masks = c.Masks;
            f.ColorsUsed = 0;
            f.Palette = {};
            f.Pixels.clear();
            Put32(f.Pixels, c.Pixel);
        }));
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(ColorText(bitmap.Pixel(0, 0)), ColorText(c.Expected));
    }
}

TEST(BmpBitFields, Plain32BitFileStaysThirtyTwoBitsWithItsFourthByte)
{
    const TBitmap bitmap = DecodeBmp(With([](TBmpFile& f) {
        f.Width = 2;
        f.Height = 1;
        f.BitCount = 32;
        f.ColorsUsed = 0;
        f.Palette = {};
        // Stored as blue, green, red and a fourth byte, which Pixel leaves out of the colour. It
        // has to be read from the row itself, at bytes 3 and 7. With masks, as in the cases above,
        // the same depth loads as 24 bits and drops that byte.
        f.Pixels = {0x10, 0x20, 0x30, 0x80, 0xFF, 0x00, 0xFF, 0x01};
    }));
    ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(0x30, 0x20, 0x10));
    EXPECT_EQ(bitmap.Pixel(1, 0), clFuchsia);
    EXPECT_EQ(bitmap.ScanLine(0)[3], 0x80);
    EXPECT_EQ(bitmap.ScanLine(0)[7], 0x01);
}

// ---------------------------------------------------------------------------
// RLE streams.

struct TRleCase {
    const char* Name;
    std::uint16_t BitCount;
    int Width, Height;
    // In RLE4 a byte holds two pixels, the high nibble first: a literal of 5 takes the three bytes
    // 0x34 0x56 0x70, whose last nibble is unused, and one pad byte.
    Bytes Stream;
    // The stream fills the bottom row first, so its first run stands at the end of this list.
    std::vector<int> Indexes; // rows from the top
};

TEST(BmpRle, StreamsPlaceIndexesAndLeaveSkippedPixelsAtZero)
{
    // In a stream a pair n, v writes n pixels of v. After a 0, the next byte means end of line
    // (0), end of picture (1), a move right and up (2), or a literal of that many pixels padded to
    // an even length. So 0 2 2 1 moves from the bottom left to column 2 of the row above, and 1 5
    // puts a 5 there. The skipped pixels remain 0.
    const TRleCase cases[] = {
        {"RLE8 runs, bottom row first", 8, 3, 2, {3, 7, 0, 0, 3, 1, 0, 1}, {1, 1, 1, 7, 7, 7}},
        {"RLE8 run past the edge is clipped, not wrapped", 8, 3, 2, {3, 7, 0, 0, 5, 1, 0, 1}, {1, 1, 1, 7, 7, 7}},
        {"RLE8 delta skips pixels", 8, 3, 2, {0, 2, 2, 1, 1, 5, 0, 1}, {0, 0, 5, 0, 0, 0}},
        {"RLE8 early end of line and of bitmap", 8, 3, 3, {1, 4, 0, 0, 1, 6, 0, 1}, {0, 0, 0, 6, 0, 0, 4, 0, 0}},
        {"RLE8 literal with its pad byte", 8, 4, 1, {0, 3, 9, 8, 7, 0, 1, 6, 0, 1}, {9, 8, 7, 6}},
        {"RLE8 delta above the top ends the picture", 8, 2, 2, {2, 3, 0, 2, 0, 5, 1, 1}, {0, 0, 3, 3}},
        {"RLE4 run alternates nibbles", 4, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {"RLE4 odd literal with its pad byte", 4, 6, 1, {0, 5, 0x34, 0x56, 0x70, 0, 1, 0x90, 0, 1}, {3, 4, 5, 6, 7, 9}},
        {"RLE4 literal past the edge is clipped", 4, 2, 2, {0, 4, 0xAB, 0xCD, 0, 0, 2, 0x11, 0, 1}, {1, 1, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes palette;
        for (int i = 0; i < 16; ++i)
            palette.insert(palette.end(), {static_cast<std::uint8_t>(i), 0, 0, 0});
        const TBitmap bitmap = DecodeBmp(With([&](TBmpFile& f) {
            f.BitCount = c.BitCount;
            f.Compression = c.BitCount == 8 ? 1 : 2;
            f.Width = c.Width;
            f.Height = c.Height;
            f.ColorsUsed = 16;
            f.Palette = palette;
            f.Pixels = c.Stream;
        }));
        ASSERT_EQ(bitmap.PixelFormat(), c.BitCount == 8 ? TPixelFormat::pf8bit : TPixelFormat::pf4bit);
        std::vector<int> indexes;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                indexes.push_back(bitmap.PixelIndex(x, y));
        EXPECT_EQ(indexes, c.Indexes);
    }
}

// ---------------------------------------------------------------------------
// Writing.

TBitmap Sample(TPixelFormat format, int width, int height, std::size_t paletteSize)
{
    // The seed depends on size and layout, and mt19937 gives the same sequence on each system, so
    // a failing case can be repeated.
    std::mt19937 random(static_cast<unsigned>(width * 1000 + height * 10 + static_cast<int>(format)));
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    if (IsPaletteFormat(format)) {
        std::vector<TColor> palette;
        for (std::size_t i = 0; i < paletteSize; ++i)
            palette.push_back(static_cast<TColor>(random() & 0xFFFFFF));
        bitmap.SetPalette(palette);
        // Indexes run up to what the depth can hold, not up to the palette: with 11 colours at 4
        // bits, 11 to 15 point beyond it. Writing must keep such indexes as they are.
        const int capacity = 1 << BitsPerPixel(format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.SetPixelIndex(x, y, static_cast<int>(random() % capacity));
        return bitmap;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bitmap.SetPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
            // SetPixel gets a colour of three channels; the fourth byte is put straight into the
            // row, after that call, so that the call cannot overwrite it.
            if (format == TPixelFormat::pf32bit) bitmap.ScanLine(y)[4 * x + 3] = static_cast<std::uint8_t>(random());
        }
    return bitmap;
}

testing::AssertionResult SamePicture(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat())
        return testing::AssertionFailure() << "size or layout differs";
    if (a.Palette() != b.Palette()) return testing::AssertionFailure() << "palette differs";
    const bool indexed = IsPaletteFormat(a.PixelFormat());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            // Indexes are compared as numbers because two of them can show the same colour, and
            // one beyond the palette has no entry of its own. At 32 bits Pixel does not tell the
            // fourth byte, so that is compared too.
            const bool same =
                indexed ? a.PixelIndex(x, y) == b.PixelIndex(x, y)
                        : a.Pixel(x, y) == b.Pixel(x, y) && (a.PixelFormat() != TPixelFormat::pf32bit ||
                                                             a.ScanLine(y)[4 * x + 3] == b.ScanLine(y)[4 * x + 3]);
            if (!same) return testing::AssertionFailure() << "pixel (" << x << "," << y << ") differs";
        }
    return testing::AssertionSuccess();
}

TEST(BmpRoundTrip, EveryLayoutReadsBackAsWritten)
{
    struct TLayout {
        TPixelFormat Format;
        std::size_t PaletteSize;
    };
    // Palettes smaller than the depth allows, without white, and with
    // indexes beyond them: all must come back as they were.
    const TLayout layouts[] = {{TPixelFormat::pf1bit, 2},   {TPixelFormat::pf1bit, 1},   {TPixelFormat::pf4bit, 11},
                               {TPixelFormat::pf8bit, 200}, {TPixelFormat::pf8bit, 256}, {TPixelFormat::pf24bit, 0},
                               {TPixelFormat::pf32bit, 0}};
    // Odd widths make the padding work: at 1 bit 47 pixels take 6 bytes and 33 take 5, both stored
    // as 8.
    const std::pair<int, int> sizes[] = {{47, 33}, {1, 1}, {33, 2}, {2, 31}, {5, 3}};
    for (const auto& layout : layouts)
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::to_string(BitsPerPixel(layout.Format)) + " bits, palette " +
                         std::to_string(layout.PaletteSize) + ", " + std::to_string(width) + "x" +
                         std::to_string(height));
            const TBitmap original = Sample(layout.Format, width, height, layout.PaletteSize);
            const Bytes file = EncodeBmp(original);
            // Exact to the byte: 8 bits, 200 colours and 5 by 3 give 54 + 800 + 3 * 8 = 878. The
            // palette is written with its own number of colours, not filled up to the depth.
            EXPECT_EQ(file.size(), 14 + 40 + 4 * layout.PaletteSize + StrideFor(layout.Format, width) * height);
            EXPECT_TRUE(SamePicture(DecodeBmp(file), original));
        }
}

TEST(BmpRoundTrip, EmptyBitmapIsAHeaderWithoutPixelsAndReadsBackEmptyInItsLayout)
{
    const Bytes file = EncodeBmp(TBitmap());
    ASSERT_EQ(file.size(), 54u);
    const TBitmap back = DecodeBmp(file);
    EXPECT_TRUE(back.Empty());
    EXPECT_EQ(back.Width(), 0);
    EXPECT_EQ(back.Height(), 0);

    TBitmap rowless;
    rowless.SetPixelFormat(TPixelFormat::pf8bit);
    // Ten wide without rows: no pixel can tell the layout, so it and the palette have to come back
    // from the header and the entries behind it.
    rowless.SetSize(10, 0);
    rowless.SetPalette({clFuchsia, clWhite});
    const TBitmap rowlessBack = DecodeBmp(EncodeBmp(rowless));
    EXPECT_TRUE(rowlessBack.Empty());
    EXPECT_EQ(rowlessBack.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(rowlessBack.Palette(), rowless.Palette());
}

std::uint32_t Read32(const Bytes& b, std::size_t at)
{
    // The top byte is made unsigned before the shift, since a value of 0x80 or more shifted by 24
    // does not fit into a signed int. The caller sees to it that at + 3 lies within the data.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// What other programs read: the header fields and the order of rows and
// palette bytes, which a round trip alone could not tell.
TEST(BmpWrite, WritesBottomUpRowsAfterAnInfoHeaderAndItsPalette)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    bitmap.SetSize(2, 2);
    bitmap.SetPalette({RGBColor(1, 2, 3), RGBColor(4, 5, 6), RGBColor(7, 8, 9)});
    bitmap.SetPixelIndex(0, 0, 1); // top row: 1 2
    bitmap.SetPixelIndex(1, 0, 2);
    bitmap.SetPixelIndex(0, 1, 0); // bottom row: 0 1
    bitmap.SetPixelIndex(1, 1, 1);

    const Bytes file = EncodeBmp(bitmap);
    ASSERT_EQ(file.size(), 14u + 40 + 12 + 8);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Read32(file, 2), file.size());
    EXPECT_EQ(Read32(file, 10), 14u + 40 + 12); // pixels follow the palette
    EXPECT_EQ(Read32(file, 14), 40u);
    EXPECT_EQ(Read32(file, 18), 2u);
    EXPECT_EQ(Read32(file, 22), 2u); // positive: bottom-up
    EXPECT_EQ(file[26] | file[27] << 8, 1);
    EXPECT_EQ(file[28] | file[29] << 8, 8);
    EXPECT_EQ(Read32(file, 30), 0u); // BI_RGB
    EXPECT_EQ(Read32(file, 34), 8u);
    EXPECT_EQ(Read32(file, 46), 3u); // colours used
    // Each entry is stored as blue, green, red, 0, so RGBColor(1, 2, 3) appears as 3 2 1 0.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 66), (Bytes{3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0}));
    // The bottom row 0 1 comes first, then the top row 1 2, each with two padding bytes.
    EXPECT_EQ(Bytes(file.begin() + 66, file.end()), (Bytes{0, 1, 0, 0, 1, 2, 0, 0}));
}

TEST(BmpWrite, PaletteBitmapWithoutColoursGetsAFullBlackPalette)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf4bit);
    bitmap.SetSize(3, 1);
    bitmap.SetPalette({});
    bitmap.SetPixelIndex(1, 0, 5);
    const TBitmap back = DecodeBmp(EncodeBmp(bitmap));
    // A colour count of 0 in a BMP header stands for the full palette of the depth, so an empty
    // palette cannot be told in the file. It comes back as 2^4 = 16 black entries, and index 5 is
    // kept.
    EXPECT_EQ(back.Palette(), std::vector<TColor>(16, clBlack));
    EXPECT_EQ(back.PixelIndex(1, 0), 5);
}

// ---------------------------------------------------------------------------
// Damaged files: nothing but a picture or one of our two errors.

void ExpectNoCrash(const Bytes& bytes, const std::string& what)
{
    // A picture and either refusal are accepted; what fails is an exception of another type. The
    // failure is not fatal, so the loops go on, and the text passed in names the damage that
    // caused it.
    std::string other;
    const TOutcome outcome = TryDecode(bytes, nullptr, &other);
    if (outcome == TOutcome::Other) ADD_FAILURE() << what << ": " << other;
}

TEST(BmpRobustness, FlippedBytesAndCutFilesNeverEscapeTheErrorTypes)
{
    struct TSample {
        const char* File;
        std::size_t Stride; // through the bytes after the headers
    };
    // RLE4, RLE8, both OS/2 headers, 16-bit and alpha bit fields. The bytes
    // of an RLE stream steer the decoder; plain pixels and palettes do not.
    const TSample samples[] = {{"g/pal4rle.bmp", 3},    {"g/pal8rle.bmp", 3},    {"g/pal8os2.bmp", 29},
                               {"g/rgb16-565.bmp", 29}, {"q/rgba32abf.bmp", 29}, {"q/pal8os2v2-16.bmp", 29}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.File);
        const Bytes original = ReadFileBytes(SuiteDir() / sample.File);
        // Every byte of the headers and masks takes a few telling values.
        const std::size_t headers = std::min<std::size_t>(14 + 124 + 16, original.size());
        // Four values a byte: all bits flipped, the top bit flipped, zero, and 0x7F, the largest
        // signed byte. In the high byte of a size, stored last, a set top bit makes the number
        // negative and 0x7F makes it huge.
        for (std::size_t i = 0; i < headers; ++i)
            for (std::uint8_t value : {std::uint8_t(original[i] ^ 0xFF), std::uint8_t(original[i] ^ 0x80),
                                       std::uint8_t(0x00), std::uint8_t(0x7F)}) {
                Bytes damaged = original;
                damaged[i] = value;
                ExpectNoCrash(damaged, "byte " + std::to_string(i) + " = " + std::to_string(value));
            }
        for (std::size_t i = headers; i < original.size(); i += sample.Stride) {
            Bytes damaged = original;
            damaged[i] ^= 0xFF;
            ExpectNoCrash(damaged, "byte " + std::to_string(i) + " flipped");
        }
        // Goes through each length from 0, which takes the path for empty input, up to one byte
        // short of the whole file.
        for (std::size_t size = 0; size < original.size(); ++size)
            ExpectNoCrash(Cut(original, size), "cut at " + std::to_string(size));
    }
}

} // namespace
