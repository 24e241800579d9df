#include "image/PngCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "base/Errors.h"
#include "support/LibpngWriter.h"
#include "support/PngBuilder.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

using namespace testsupport::png;

// ---- Encoding ----

struct TRoundTrip {
    TPixelFormat Format;
    int PaletteSize; // 0 for truecolour
    // What bytes 8 and 9 of the written IHDR must hold. Type 3 is a palette image and 2 is
    // truecolour, which a 32-bit bitmap gets as well because its fourth byte is not written.
    int FileDepth;
    int FileColorType;
};

TBitmap PatternBitmap(const TRoundTrip& c)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.Format);
    // An odd width leaves rows that do not fill their last byte: 47 pixels take 5 bytes and 7 bits
    // at 1 bit, and 23 and a half bytes at 4 bits.
    bitmap.SetSize(47, 33);
    if (c.PaletteSize > 0) {
        std::vector<TColor> palette;
        // Green is 255 - i and so differs for each entry, which lets a wrong index show up as a
        // wrong colour.
        for (int i = 0; i < c.PaletteSize; ++i)
            palette.push_back(RGBColor(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 11)));
        bitmap.SetPalette(palette);
    }
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 47; ++x) {
            if (c.PaletteSize > 0)
                bitmap.SetPixelIndex(x, y, (x * 7 + y * 13) % c.PaletteSize);
            else
                bitmap.SetPixel(x, y,
                                RGBColor(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7),
                                         static_cast<std::uint8_t>(x ^ y)));
        }
    // Fills the byte beside the three colours with values that vary, after SetPixel has run, so
    // that the test notices if it turns up as alpha.
    if (c.Format == TPixelFormat::pf32bit)
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 47; ++x)
                bitmap.ScanLine(y)[x * 4 + 3] = static_cast<std::uint8_t>(x + y);
    return bitmap;
}

TEST(PngEncode, RoundTripsOddSizes)
{
    const TRoundTrip cases[] = {
        {TPixelFormat::pf1bit, 2, 1, 3},   {TPixelFormat::pf4bit, 16, 4, 3},  {TPixelFormat::pf4bit, 11, 4, 3},
        {TPixelFormat::pf8bit, 256, 8, 3}, {TPixelFormat::pf8bit, 200, 8, 3}, {TPixelFormat::pf24bit, 0, 8, 2},
        {TPixelFormat::pf32bit, 0, 8, 2},
    };
    for (const TRoundTrip& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << BitsPerPixel(c.Format) << ", palette " << c.PaletteSize);
        const TBitmap source = PatternBitmap(c);
        const Bytes png = EncodePng(source);

        const auto chunks = Chunks(png);
        const Bytes ihdr = FindChunk(chunks, "IHDR").value();
        EXPECT_EQ(GetU32(ihdr, 0), 47u);
        EXPECT_EQ(GetU32(ihdr, 4), 33u);
        EXPECT_EQ(ihdr[8], c.FileDepth);
        EXPECT_EQ(ihdr[9], c.FileColorType);
        EXPECT_EQ(ihdr[12], 0) << "interlaced";
        EXPECT_FALSE(FindChunk(chunks, "tRNS").has_value());
        // A missing PLTE counts as 0 bytes, which is right for truecolour. A palette of 11 colours
        // must give 33 bytes, so it is not padded to 16 entries.
        EXPECT_EQ(FindChunk(chunks, "PLTE").value_or(Bytes{}).size(), static_cast<std::size_t>(c.PaletteSize) * 3);

        const TPngImage back = DecodePng(png);
        EXPECT_FALSE(back.HasAlpha);
        EXPECT_EQ(back.TransparentColor, clNone);
        const bool palette = c.PaletteSize > 0;
        EXPECT_EQ(back.Color.PixelFormat(), palette ? c.Format : TPixelFormat::pf24bit);
        EXPECT_EQ(back.Color.Palette(), source.Palette());
        // Counting gives one failure per case instead of up to 1551, one for each pixel of 47x33.
        int mismatches = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 47; ++x) {
                mismatches += back.Color.Pixel(x, y) != source.Pixel(x, y);
                // Equal colours are not enough here: the indexes must match too, so entries may
                // not be reordered on the way.
                if (palette) mismatches += back.Color.PixelIndex(x, y) != source.PixelIndex(x, y);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

// Indexes beyond the palette show black; the file gets black entries for
// them instead of indexes other readers refuse.
TEST(PngEncode, IndexesBeyondThePaletteStayBlack)
{
    TBitmap source;
    source.SetPixelFormat(TPixelFormat::pf8bit);
    source.SetSize(5, 3);
    source.SetPalette({clWhite, RGBColor(1, 2, 3)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.SetPixelIndex(x, y, (x + y) % 2);
    // The other pixels use indexes 0 and 1, so this one alone forces the palette to grow from 2
    // entries to 8, enough for index 7.
    source.SetPixelIndex(4, 2, 7);
    const Bytes png = EncodePng(source);
    EXPECT_EQ(FindChunk(Chunks(png), "PLTE").value().size(), 8u * 3);
    const TPngImage back = DecodePng(png);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.Color.Pixel(x, y), source.Pixel(x, y)) << x << "," << y;
}

TEST(PngEncode, EmptyBitmapIsAWriteError)
{
    for (TPixelFormat format : {TPixelFormat::pfDevice, TPixelFormat::pf8bit, TPixelFormat::pf24bit}) {
        // No size is set, so there are no pixels to write whatever the format.
        TBitmap empty;
        empty.SetPixelFormat(format);
        try {
            (void)EncodePng(empty);
            ADD_FAILURE() << "encoded an empty bitmap";
        } catch (const EPngError& e) {
            EXPECT_STREQ(e.what(), "Write Image (PNG): Write Error");
        }
    }
}

// ---- Encoding, held against the libpng writer it replaced ----

// A written file taken apart: its chunk types in order, every chunk but
// IDAT whole, and the IDAT stream inflated (the filtered rows).
struct TWrittenFile {
    std::vector<std::string> Types;
    // Includes the header and the palette, so comparing this list compares both.
    std::vector<TChunk> Others;
    Bytes Rows;
    std::size_t RowBytes = 0; // one row with its filter byte
};

TWrittenFile Dissect(const Bytes& png)
{
    TWrittenFile file;
    Bytes stream;
    // A zlib stream may be spread over several IDAT chunks, so their data is joined before
    // inflating.
    for (const TChunk& c : Chunks(png)) {
        file.Types.push_back(c.Type);
        if (c.Type == "IDAT")
            stream.insert(stream.end(), c.Data.begin(), c.Data.end());
        else
            file.Others.push_back(c);
    }
    const Bytes ihdr = FindChunk(Chunks(png), "IHDR").value();
    // Only colour type 2 has three samples per pixel here; palette images have one, and no alpha
    // type is handled.
    const std::size_t samples = ihdr[9] == 2 ? 3 : 1;
    // Rounds the bits up to whole bytes and adds the filter byte: 47 pixels at 4 bits are 188
    // bits, so 24 + 1 = 25, and at 24 bits 141 + 1 = 142.
    file.RowBytes = (GetU32(ihdr, 0) * samples * ihdr[8] + 7) / 8 + 1;
    // One byte more than the rows need, so that a longer stream shows.
    file.Rows.resize(file.RowBytes * GetU32(ihdr, 4) + 1);
    // uncompress reads the buffer size from this variable and replaces it with the number of bytes
    // produced. On failure it becomes 0, so an unreadable stream leaves Rows empty.
    uLongf length = file.Rows.size();
    if (uncompress(file.Rows.data(), &length, stream.data(), stream.size()) != Z_OK) length = 0;
    file.Rows.resize(length);
    return file;
}

std::set<int> FilterTypes(const TWrittenFile& file)
{
    std::set<int> types;
    // A row starts with its filter byte, so stepping by RowBytes visits those bytes alone.
    for (std::size_t at = 0; at < file.Rows.size(); at += file.RowBytes)
        types.insert(file.Rows[at]);
    return types;
}

// Where two bitmaps first differ, for the failure message.
std::string FirstDifference(const TBitmap& actual, const TBitmap& expected)
{
    // Format and size are compared before the pixels, because the loop uses the expected size for
    // both bitmaps.
    if (actual.PixelFormat() != expected.PixelFormat()) return "layout differs";
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) return "size differs";
    if (actual.Palette() != expected.Palette()) return "palette differs";
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (actual.Pixel(x, y) != expected.Pixel(x, y) || actual.PixelIndex(x, y) != expected.PixelIndex(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    return "bytes past the pixels differ";
}

// What a bitmap decodes to once written: palette layouts as they are, the
// rest as 24 bits.
TBitmap AsWritten(const TBitmap& bitmap)
{
    // Converts a copy, so the caller's bitmap keeps its format for the checks that follow.
    TBitmap expected = bitmap;
    if (!IsPaletteFormat(bitmap.PixelFormat())) expected.SetPixelFormat(TPixelFormat::pf24bit);
    return expected;
}

// Encodes a bitmap, checks that it decodes to itself, then holds the file against the reference
// writer's. When filterTypes is given, the filters found are added to that set, so a caller can
// collect them over many bitmaps.
void ExpectWrittenLikeLibpng(const TBitmap& bitmap, std::set<int>* filterTypes = nullptr)
{
    const Bytes png = EncodePng(bitmap);
    const TBitmap back = DecodePng(png).Color;
    const TBitmap expected = AsWritten(bitmap);
    EXPECT_TRUE(back == expected) << FirstDifference(back, expected);

    const TWrittenFile ours = Dissect(png), reference = Dissect(testsupport::EncodePngWithLibpng(bitmap));
    const bool palette = IsPaletteFormat(bitmap.PixelFormat());
    // The list is exact: one IDAT, and no chunk beyond those the image needs.
    const std::vector<std::string> types = palette ? std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}
                                                   : std::vector<std::string>{"IHDR", "IDAT", "IEND"};
    EXPECT_EQ(ours.Types, types);
    EXPECT_EQ(ours.Others, reference.Others) << "header and palette";
    // Two streams that both failed to inflate would compare equal, so an empty result has to stop
    // the check here.
    ASSERT_FALSE(ours.Rows.empty());
    EXPECT_TRUE(ours.Rows == reference.Rows) << "filtered rows";
    if (palette) {
        EXPECT_EQ(FilterTypes(ours), std::set<int>{0}) << "palette rows go unfiltered";
    }
    if (filterTypes) filterTypes->merge(FilterTypes(ours));
}

struct TLayoutCase {
    TPixelFormat Format;
    int PaletteSize; // 0 for truecolour
};

// Random indexes within the palette; truecolour rows by turns noise, a ramp,
// the row above again and a noisy slope, so that each filter wins some rows.
// A fourth byte is random too: it must not reach the file.
TBitmap RandomBitmap(const TLayoutCase& c, int width, int height, std::mt19937& random)
{
    // Takes the low byte of a draw. The generator belongs to the caller and moves on, so
    // successive bitmaps differ.
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.Format);
    bitmap.SetSize(width, height);
    if (c.PaletteSize > 0) {
        std::vector<TColor> palette;
        for (int i = 0; i < c.PaletteSize; ++i)
            palette.push_back(RGBColor(byte(), byte(), byte()));
        bitmap.SetPalette(palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.SetPixelIndex(x, y, static_cast<int>(random() % c.PaletteSize));
        return bitmap;
    }
    const int bytes = BitsPerPixel(c.Format) / 8;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int i = 0; i < width * bytes; ++i) {
            const int x = i / bytes;
            // Row 0 is noise, so the row that copies its predecessor always has one. The ramp
            // rises by a constant step per channel, 3, 4 and 5 from one pixel to the next, which
            // suits prediction from the left, and the copied row suits prediction from above.
            switch (y % 4) {
            case 0:
                row[i] = byte();
                break;
            case 1:
                row[i] = static_cast<std::uint8_t>(x * (i % bytes + 3));
                break;
            case 2:
                row[i] = y > 0 ? bitmap.ScanLine(y - 1)[i] : byte();
                break;
            default:
                row[i] = static_cast<std::uint8_t>(x * 2 + y * 3 + (random() & 3));
                break;
            }
        }
    }
    return bitmap;
}

// Written in its own memory, with no room beyond its rows or with room for
// more, a picture gives the file it gives written from a copy, and is left
// empty.
void ExpectWrittenInPlaceAlike(const TBitmap& bitmap)
{
    const std::vector<std::uint8_t> expected = EncodePng(bitmap);
    TBitmap exact = bitmap;
    TBitmap roomy;
    roomy.ReserveFor(TPixelFormat::pf32bit, bitmap.Width(), bitmap.Height() + 1);
    roomy = bitmap;
    for (TBitmap* picture : {&exact, &roomy}) {
        const TByteBlock file = EncodePngInPlace(std::move(*picture));
        EXPECT_TRUE(std::vector<std::uint8_t>(file.begin(), file.end()) == expected)
            << (picture == &exact ? "no room" : "room");
        EXPECT_TRUE(picture->Empty());
    }
}

// Every layout the encoder takes, at one pixel, at an odd size, and at every
// width a row can end on within a byte (1 bit) and within a word (24 bits).
TEST(PngEncode, RandomBitmapsOfEveryLayoutAreWrittenLikeLibpngAndDecodeToThemselves)
{
    const TLayoutCase layouts[] = {
        {TPixelFormat::pf1bit, 2},  {TPixelFormat::pf4bit, 16}, {TPixelFormat::pf4bit, 5},  {TPixelFormat::pf8bit, 256},
        {TPixelFormat::pf8bit, 77}, {TPixelFormat::pf24bit, 0}, {TPixelFormat::pf32bit, 0},
    };
    std::vector<std::pair<int, int>> sizes = {{1, 1}, {47, 33}};
    for (int width = 2; width <= 9; ++width)
        sizes.emplace_back(width, 5);
    std::mt19937 random(20240616);
    std::set<int> filterTypes;
    for (const TLayoutCase& layout : layouts)
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(testing::Message() << "bits " << BitsPerPixel(layout.Format) << ", palette "
                                            << layout.PaletteSize << ", " << width << "x" << height);
            const TBitmap bitmap = RandomBitmap(layout, width, height, random);
            ExpectWrittenLikeLibpng(bitmap, &filterTypes);
            ExpectWrittenInPlaceAlike(bitmap);
        }
    EXPECT_EQ(filterTypes, (std::set<int>{0, 1, 2, 3, 4})) << "every filter type was chosen somewhere";
}

// Every image of the suite, read and written again: grey images become
// palette images of their greys, alpha and 16 bits are dropped as reading
// drops them, and what was read comes back exactly.
TEST(PngEncode, PngSuiteImagesReadAndWrittenAgain)
{
    const std::vector<std::string> names = SuiteNames(false);
    // Without names the loop below would pass without testing anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ExpectWrittenLikeLibpng(DecodePng(ReadBytes(SuiteDir() / "png" / (name + ".png"))).Color);
    }
}

// Bits past the last pixel of a packed row are written as 0 whatever the
// bitmap holds there.
TEST(PngEncode, BitsPastTheLastPixelDoNotReachTheFile)
{
    for (const TLayoutCase layout : {TLayoutCase{TPixelFormat::pf1bit, 2}, TLayoutCase{TPixelFormat::pf4bit, 16}}) {
        // Restarted for each layout, so neither case depends on the other.
        std::mt19937 random(7);
        const TBitmap clean = RandomBitmap(layout, 5, 3, random);
        TBitmap dirty = clean;
        const int bits = BitsPerPixel(layout.Format);
        for (int y = 0; y < 3; ++y)
            dirty.ScanLine(y)[5 * bits / 8] |= static_cast<std::uint8_t>(0xFF >> (5 * bits % 8));
        // Shows that the extra bits did change the bitmap, without which comparing the two files
        // would say nothing.
        ASSERT_FALSE(dirty == clean);
        EXPECT_TRUE(EncodePng(dirty) == EncodePng(clean)) << bits << " bits";
    }
}

} // namespace
