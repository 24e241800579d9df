/*
 * Checks DecodePng from three sides. Files of the PNG suite are decoded and compared pixel by
 * pixel with stored reference values, the expected layout being worked out from chunks the tests
 * read themselves. Files built chunk by chunk in memory then pin down single rules: how tRNS
 * becomes a mask or a transparent colour, which message a header fault gets, and what counts as a
 * read error. Last, files with flipped bytes or a missing end must either decode or throw the
 * program's own errors. The tests share no state; each builds or loads its input anew.
 */
#include "image/PngDecoder.h"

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

namespace fs = std::filesystem;
using namespace testsupport::png;

// The general text for broken files: bad CRCs, missing chunks, bad compressed data, and header
// values that no message of their own covers. Tests compare whole strings, so the wording has to
// match the decoder's exactly.
constexpr const char* kReadError = "Read Image (PNG): Read Error";
constexpr const char* kNotPng = "PNG LoadStream: Not PNG Format";

// The references are flat arrays of non-negative numbers; anything else
// means a broken fixture.
std::vector<int> ReadJsonArray(const fs::path& path)
{
    const std::string text = testsupport::ReadText(path);
    std::vector<int> values;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    skipSpace();
    if (i >= text.size() || text[i++] != '[') throw std::runtime_error("no array in " + path.string());
    for (;;) {
        skipSpace();
        // Looked for before each number, so "[]" gives an empty vector. Text after the bracket is
        // not read.
        if (i < text.size() && text[i] == ']') break;
        // A minus sign, a decimal point or the end of the text stops here: "-1" throws at once,
        // and "1.5" reads 1 and throws at the point.
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            throw std::runtime_error("bad number in " + path.string());
        int value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            value = value * 10 + (text[i++] - '0');
        values.push_back(value);
        skipSpace();
        if (i < text.size() && text[i] == ',') ++i;
    }
    return values;
}

std::vector<TColor> Greys(int levels)
{
    std::vector<TColor> palette;
    for (int i = 0; i < levels; ++i) {
        // Spreads the levels evenly from black to white: 4 levels give 0, 85, 170 and 255, and 16
        // levels go in steps of 17. At least 2 levels are needed, because one level would divide
        // by zero.
        const auto v = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        palette.push_back(RGBColor(v, v, v));
    }
    return palette;
}

// Turns the outcome of a decode into text that can be compared. Only EPngError is caught; an
// exception of another type leaves the function and fails the calling test.
std::string ErrorText(const Bytes& bytes)
{
    try {
        (void)DecodePng(bytes);
    } catch (const EPngError& e) {
        return e.what();
    }
    // A value of its own for success, so a broken file that decodes after all shows up as a
    // mismatch in the table tests.
    return "(decoded)";
}

// ---- Conformance with the reference decodes ----

struct TReference {
    // Four numbers a pixel, red, green, blue and alpha, row after row from the top: pixel (x, y)
    // starts at (y * width + x) * 4.
    std::vector<int> Rgba; // 8 bits per channel
    // The largest difference allowed in a channel, for colour and mask alike; 0 asks for equal
    // values.
    int Tolerance = 0;
};

// 16-bit files: the 8-bit reduction rounds where we cut to the high byte,
// so it is allowed one step; without it the 16-bit values are cut exactly.
TReference LoadReference(const std::string& name, int depth)
{
    const fs::path json = SuiteDir() / "json";
    if (depth != 16) return {ReadJsonArray(json / (name + ".json")), 0};
    if (fs::exists(json / (name + "_to8.json"))) return {ReadJsonArray(json / (name + "_to8.json")), 1};
    TReference ref{ReadJsonArray(json / (name + ".json")), 0};
    // Keeps the high byte, as the decoder does: 0x80FF becomes 0x80, where rounding could have
    // given 0x81.
    for (int& v : ref.Rgba)
        v >>= 8;
    return ref;
}

// A suite file with its header and chunks as the test helpers read them. Expectations come from
// here and not from DecodePng, so a misread header cannot confirm itself.
struct TSuiteFile {
    Bytes Data;
    THeaderFields Header;
    std::vector<TChunk> ChunkList;
};

TSuiteFile LoadSuiteFile(const std::string& name)
{
    TSuiteFile file;
    file.Data = ReadBytes(SuiteDir() / "png" / (name + ".png"));
    file.ChunkList = Chunks(file.Data);
    // A file without IHDR makes value() throw, which ends the test before its expectations are
    // built on nothing. In the chunk's data the width takes bytes 0 to 3, the height 4 to 7, then
    // come depth and colour type.
    const Bytes ihdr = FindChunk(file.ChunkList, "IHDR").value();
    file.Header.Width = GetU32(ihdr, 0);
    file.Header.Height = GetU32(ihdr, 4);
    file.Header.Depth = ihdr[8];
    file.Header.ColorType = ihdr[9];
    return file;
}

// The layout table: format and palette of the colour image.
void ExpectLayout(const TSuiteFile& file, const TBitmap& color)
{
    const int depth = file.Header.Depth;
    // The starting values stand for truecolour with or without alpha, colour types 2 and 6: 24
    // bits and no palette, also when the file has 16 bits per channel.
    TPixelFormat format = TPixelFormat::pf24bit;
    std::vector<TColor> palette;
    switch (file.Header.ColorType) {
    case 0:
        // Depth 2 goes into the 4-bit layout together with depth 4, and depth 16 is cut down to 8
        // bits.
        format = depth == 1 ? TPixelFormat::pf1bit : depth <= 4 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
        // The palette follows the file's depth and not the layout: depth 2 gives 4 greys although
        // a 4-bit pixel could index 16. Depth 16 is held at 8 bits and so gives 256.
        palette = Greys(1 << std::min(depth, 8));
        break;
    case 4:
        format = TPixelFormat::pf8bit;
        palette = Greys(256);
        break;
    case 3: {
        format = depth == 1 ? TPixelFormat::pf1bit : depth <= 4 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
        const Bytes plte = FindChunk(file.ChunkList, "PLTE").value();
        // Takes just the entries the file holds, with no filling up to the size of the layout. The
        // bound on i + 2 keeps an incomplete last triple from being read.
        for (std::size_t i = 0; i + 2 < plte.size(); i += 3)
            palette.push_back(RGBColor(plte[i], plte[i + 1], plte[i + 2]));
        break;
    }
    default:
        break;
    }
    EXPECT_EQ(color.PixelFormat(), format);
    EXPECT_EQ(color.Palette(), palette);
    EXPECT_EQ(color.Width(), static_cast<int>(file.Header.Width));
    EXPECT_EQ(color.Height(), static_cast<int>(file.Header.Height));
}

// Tells whether the decoder should give a mask. Alpha colour types have one by their type alone;
// of the others only a palette image with tRNS can, since tRNS of grey and truecolour names a
// colour instead.
bool ExpectedHasAlpha(const TSuiteFile& file)
{
    const int type = file.Header.ColorType;
    if (type == 4 || type == 6) return true;
    const auto trns = FindChunk(file.ChunkList, "tRNS");
    if (type != 3 || !trns) return false;
    std::array<int, 256> table;
    // Palette entries beyond the end of tRNS are opaque, so the table starts out full of 255 and
    // the chunk overwrites its beginning.
    table.fill(255);
    std::copy(trns->begin(), trns->end(), table.begin());
    const auto zeros = std::count(table.begin(), table.end(), 0);
    const auto opaque = std::count(table.begin(), table.end(), 255);
    // One fully transparent entry among 255 opaque ones is given as a transparent colour, without
    // a mask. So {255, 0} gives no mask, while {0, 0}, {0, 200} and even {255, 255}, which has no
    // zero at all, give one.
    return !(zeros == 1 && opaque == 255);
}

bool Near(int actual, int expected, int tolerance)
{
    return std::abs(actual - expected) <= tolerance;
}

class PngConformanceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PngConformanceTest, DecodesLikeTheReference)
{
    const std::string name = GetParam();
    const TSuiteFile file = LoadSuiteFile(name);
    const TReference ref = LoadReference(name, file.Header.Depth);
    const TPngImage image = DecodePng(file.Data);
    const int w = image.Color.Width(), h = image.Color.Height();
    ExpectLayout(file, image.Color);
    // Has to stop the test on failure: the loops below index the reference by the decoded width
    // and height and would read past its end if it were shorter.
    ASSERT_EQ(ref.Rgba.size(), static_cast<std::size_t>(w) * h * 4);

    const bool hasAlpha = ExpectedHasAlpha(file);
    ASSERT_EQ(image.HasAlpha, hasAlpha);
    if (hasAlpha) {
        // These are assertions for the same reason: the pixel loop reads the mask at every
        // position of the colour image, so its layout and size must be right first.
        ASSERT_EQ(image.AlphaMask.PixelFormat(), TPixelFormat::pf8bit);
        ASSERT_EQ(image.AlphaMask.Palette(), Greys(256));
        ASSERT_EQ(image.AlphaMask.Width(), w);
        ASSERT_EQ(image.AlphaMask.Height(), h);
    } else {
        EXPECT_TRUE(image.AlphaMask.Empty());
    }
    // tRNS of grey and truecolour, and a palette's single transparent entry,
    // name a colour: exactly the pixels the reference makes fully transparent.
    const bool namesColor = !hasAlpha && FindChunk(file.ChunkList, "tRNS").has_value();
    if (namesColor)
        EXPECT_NE(image.TransparentColor, clNone);
    else
        EXPECT_EQ(image.TransparentColor, clNone);

    // Stops after about five mismatches, so that a wholly wrong picture does not flood the log.
    // One pixel may add up to two, as a mask and a transparent colour are not checked together.
    int mismatches = 0, transparentPixels = 0;
    for (int y = 0; y < h && mismatches < 5; ++y)
        for (int x = 0; x < w && mismatches < 5; ++x) {
            const int* px = &ref.Rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const TColor c = image.Color.Pixel(x, y);
            if (!Near(RedOf(c), px[0], ref.Tolerance) || !Near(GreenOf(c), px[1], ref.Tolerance) ||
                !Near(BlueOf(c), px[2], ref.Tolerance)) {
                ADD_FAILURE() << "colour at " << x << "," << y << ": " << std::hex << c << " vs " << std::dec << px[0]
                              << "," << px[1] << "," << px[2];
                ++mismatches;
            }
            // The mask holds the inverse of alpha: alpha 255 is 0 in the mask, 0 is 255, and 128
            // is 127. PixelIndex gives the stored byte, where Pixel would give a palette colour.
            if (hasAlpha && !Near(image.AlphaMask.PixelIndex(x, y), 255 - px[3], ref.Tolerance)) {
                ADD_FAILURE() << "mask at " << x << "," << y << ": " << image.AlphaMask.PixelIndex(x, y)
                              << " for alpha " << px[3];
                ++mismatches;
            }
            if (namesColor) {
                transparentPixels += px[3] == 0;
                // Checked in both directions: a pixel the reference makes transparent must have
                // the named colour, and an opaque pixel must not have it.
                if ((px[3] == 0) != (c == image.TransparentColor)) {
                    ADD_FAILURE() << "transparent colour at " << x << "," << y;
                    ++mismatches;
                }
            }
        }
    if (namesColor) {
        // Without this, a wrongly named colour could pass on a picture where neither side has a
        // transparent pixel.
        EXPECT_GT(transparentPixels, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngConformanceTest, ::testing::ValuesIn(SuiteNames(false)),
                         [](const auto& param) { return param.param; });
// Without the suite there are no cases; ArePresent says why.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngConformanceTest);

TEST(PngSuiteFiles, ArePresent)
{
    ASSERT_TRUE(fs::is_directory(SuiteDir() / "png"));
    // A lower bound, to notice a suite that is there only in part, since the conformance test
    // makes its cases from whatever names are found.
    EXPECT_GT(SuiteNames(false).size(), 100u);
}

// Each corrupt file, by what it really contains.
TEST(PngSuiteFiles, CorruptFilesAreRejectedWithTheirMessage)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"xc1n0g08", "Read Header(PNG): Error ColorType"}, // colour type 1
        {"xc9n2c08", "Read Header(PNG): Error ColorType"}, // colour type 9
        {"xcrn0g04", kNotPng},                             // signature with CR for LF
        {"xcsn0g01", kReadError},                          // IDAT CRC
        {"xd0n2c08", "Read Header(PNG): Error BitDepth"},  // truecolour depth 0
        {"xd3n2c08", "Read Header(PNG): Error BitDepth"},  // truecolour depth 3
        {"xd9n2c08", "Read Header(PNG): Error BitDepth"},  // truecolour depth 99
        {"xdtn0g01", kReadError},                          // no IDAT
        {"xhdn0g08", kReadError},                          // IHDR CRC
        {"xlfn0g04", kNotPng},                             // signature with LF for CR LF
        {"xs1n0g01", kNotPng},
        {"xs2n0g01", kNotPng},
        {"xs4n0g01", kNotPng},
        {"xs7n0g01", kNotPng},
    };
    std::vector<std::string> listed;
    for (const auto& [name, text] : expected) {
        listed.push_back(name);
        EXPECT_EQ(ErrorText(ReadBytes(SuiteDir() / "png" / (name + ".png"))), text) << name;
    }
    // Compares the names in order too, so a new row belongs at the place where SuiteNames lists
    // its file. The rows above are sorted by name.
    EXPECT_EQ(SuiteNames(true), listed) << "every corrupt file has its row";
}

// ---- Hand-made files ----

// A 4x1 palette image showing indexes 0..3 of red, green, blue, white.
Bytes PalettePng(const Bytes& trns)
{
    const Bytes plte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const THeaderFields h{.Width = 4, .Height = 1, .Depth = 8, .ColorType = 3};
    // An empty argument leaves the chunk out altogether, which is not the same file as one with a
    // tRNS chunk of length 0.
    if (trns.empty()) return Png({Ihdr(h), Chunk("PLTE", plte), Idat({{0, 1, 2, 3}}), Iend()});
    return Png({Ihdr(h), Chunk("PLTE", plte), Chunk("tRNS", trns), Idat({{0, 1, 2, 3}}), Iend()});
}

TEST(PngTransparency, PaletteTrnsTable)
{
    struct TCase {
        const char* Name;
        Bytes Trns;
        TColor Transparent;      // with no alpha
        std::array<int, 4> Mask; // with alpha, per index 0..3
    };
    // The image has four palette entries, and those a short tRNS does not reach count as opaque.
    // So {255, 0} names entry 1, green, and {255, 128, 255} gives the mask 0, 255 - 128 = 127, 0,
    // 0.
    const TCase cases[] = {
        {"single zero, short table", {255, 0}, RGBColor(0, 255, 0), {}},
        {"single zero, only entry", {0}, RGBColor(255, 0, 0), {}},
        {"single zero, last entry", {255, 255, 255, 0}, clWhite, {}},
        {"two zeros", {0, 0}, clNone, {255, 255, 0, 0}},
        {"partial entry", {255, 128, 255}, clNone, {0, 127, 0, 0}},
        {"zero and partial", {0, 200}, clNone, {255, 55, 0, 0}},
        {"no zero", {255, 255}, clNone, {0, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPngImage image = DecodePng(PalettePng(c.Trns));
        EXPECT_EQ(image.Color.PixelFormat(), TPixelFormat::pf8bit);
        EXPECT_EQ(image.Color.Pixel(1, 0), RGBColor(0, 255, 0));
        EXPECT_EQ(image.TransparentColor, c.Transparent);
        // In these cases a tRNS chunk gives exactly one of the two, a transparent colour or a
        // mask. The plain image after the loop has no tRNS and gets neither.
        EXPECT_EQ(image.HasAlpha, c.Transparent == clNone);
        if (!image.HasAlpha) continue;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.AlphaMask.PixelIndex(x, 0), c.Mask[x]) << x;
    }
    const TPngImage plain = DecodePng(PalettePng({}));
    EXPECT_FALSE(plain.HasAlpha);
    EXPECT_EQ(plain.TransparentColor, clNone);
}

// Grey and truecolour tRNS name the colour of the decoded pixels of that value.
TEST(PngTransparency, GreyAndTruecolourTrnsTable)
{
    struct TCase {
        const char* Name;
        std::uint8_t Depth, ColorType;
        Bytes Row; // one pixel holding the tRNS value
        Bytes Trns;
        TColor Transparent;
    };
    // Below 8 bits the single pixel sits in the top bits of its byte: 0x80 at depth 2 is value 2,
    // which decodes to 2 * 255 / 3 = 170, and 0x30 at depth 4 is 3, so 51. tRNS holds two bytes
    // per value: 0x012C is 300, which no 8-bit pixel can have, so no colour is named. At depth 16
    // the high bytes alone make the colour.
    const TCase cases[] = {
        {"grey 8", 8, 0, {128}, {0, 128}, RGBColor(128, 128, 128)},
        {"grey 1", 1, 0, {0x80}, {0, 1}, clWhite},
        {"grey 2", 2, 0, {0x80}, {0, 2}, RGBColor(170, 170, 170)},
        {"grey 4", 4, 0, {0x30}, {0, 3}, RGBColor(51, 51, 51)},
        {"grey 16 by its high byte", 16, 0, {0x80, 0xFF}, {0x80, 0xFF}, RGBColor(128, 128, 128)},
        {"grey value beyond the depth", 8, 0, {0}, {0x01, 0x2C}, clNone},
        {"truecolour 8", 8, 2, {10, 20, 30}, {0, 10, 0, 20, 0, 30}, RGBColor(10, 20, 30)},
        {"truecolour 16", 16, 2, {10, 1, 20, 2, 30, 3}, {10, 1, 20, 2, 30, 3}, RGBColor(10, 20, 30)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const THeaderFields h{.Width = 1, .Height = 1, .Depth = c.Depth, .ColorType = c.ColorType};
        const TPngImage image = DecodePng(Png({Ihdr(h), Chunk("tRNS", c.Trns), Idat({c.Row}), Iend()}));
        EXPECT_FALSE(image.HasAlpha);
        EXPECT_EQ(image.TransparentColor, c.Transparent);
        if (c.Transparent != clNone) {
            // Ties the named colour to the decoded pixel: both must go through the same scaling,
            // or drawing by that colour would miss the pixels it is meant for.
            EXPECT_EQ(image.Color.Pixel(0, 0), c.Transparent);
        }
    }
}

TEST(PngTransparency, AlphaChannelsAlwaysGiveAMask)
{
    const THeaderFields rgba{.Width = 3, .Height = 2, .Depth = 8, .ColorType = 6};
    const Bytes row = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    // All opaque, and with a tRNS the alpha types must ignore.
    for (const Bytes& png : {Png({Ihdr(rgba), Idat({row, row}), Iend()}),
                             Png({Ihdr(rgba), Chunk("tRNS", {0, 1, 0, 2, 0, 3}), Idat({row, row}), Iend()})}) {
        const TPngImage image = DecodePng(png);
        EXPECT_TRUE(image.HasAlpha);
        EXPECT_EQ(image.TransparentColor, clNone);
        EXPECT_EQ(image.Color.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(image.Color.Pixel(2, 1), RGBColor(7, 8, 9));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.AlphaMask.PixelIndex(x, y), 0);
    }

    const THeaderFields greyAlpha{.Width = 3, .Height = 1, .Depth = 8, .ColorType = 4};
    // Three pixels of grey and alpha: 10 with 0, 20 with 255 and 30 with 128. The greys stay as
    // palette indexes, and the mask becomes 255, 0 and 127.
    const TPngImage image = DecodePng(Png({Ihdr(greyAlpha), Idat({{10, 0, 20, 255, 30, 128}}), Iend()}));
    ASSERT_TRUE(image.HasAlpha);
    EXPECT_EQ(image.Color.PixelIndex(2, 0), 30);
    EXPECT_EQ(image.AlphaMask.PixelIndex(0, 0), 255);
    EXPECT_EQ(image.AlphaMask.PixelIndex(1, 0), 0);
    EXPECT_EQ(image.AlphaMask.PixelIndex(2, 0), 127);
}

// A valid 2x2 grey file with the given header, for faults in the header alone.
Bytes WithHeader(const THeaderFields& h)
{
    // The image data stays the same whatever the header says, so only headers refused for their
    // own values give a telling result.
    return Png({Ihdr(h), Idat({{1, 2}, {3, 4}}), Iend()});
}

TEST(PngHeader, FaultsGetTheirMessagesInOrder)
{
    const THeaderFields ok;
    // Changes a fresh copy of the good header for each case, so no fault carries over into the
    // next one.
    auto with = [&](auto change) {
        THeaderFields h = ok;
        change(h);
        return WithHeader(h);
    };
    const Bytes idat = Idat({{1, 2}, {3, 4}});
    struct TCase {
        const char* Name;
        Bytes File;
        const char* Text;
    };
    // Cases with two faults fix the order of the checks by which message wins. The texts are
    // compared letter for letter, including "Bitdepth" for the grey types and "BitDepth" for
    // truecolour and palette. Compression 1, filter 1 and colour type 8 get the general read
    // error, unlike compression 2, filter 2 and colour type 5.
    const TCase cases[] = {
        {"second IHDR", Png({Ihdr(ok), Ihdr(ok), idat, Iend()}), "Read Header(PNG): appear two IHDR"},
        {"second IHDR after IDAT", Png({Ihdr(ok), idat, Ihdr(ok), Iend()}), "Read Header(PNG): appear two IHDR"},
        {"colour type 5", with([](auto& h) { h.ColorType = 5; }), "Read Header(PNG): Error ColorType"},
        {"colour type 15", with([](auto& h) { h.ColorType = 15; }), "Read Header(PNG): Error ColorType"},
        {"colour type before compression", with([](auto& h) {
             h.ColorType = 7;
             h.Compression = 9;
         }),
         "Read Header(PNG): Error ColorType"},
        {"compression 2", with([](auto& h) { h.Compression = 2; }), "Read Header(PNG): not support Compression"},
        {"compression before filter", with([](auto& h) {
             h.Compression = 2;
             h.Filter = 2;
         }),
         "Read Header(PNG): not support Compression"},
        {"filter 2", with([](auto& h) { h.Filter = 2; }), "Read Header(PNG): not supprt Filter"},
        {"interlace 2", with([](auto& h) { h.Interlace = 2; }), "Read Header(PNG): not interlace type"},
        {"interlace before depth", with([](auto& h) {
             h.Interlace = 7;
             h.Depth = 3;
         }),
         "Read Header(PNG): not interlace type"},
        {"grey depth 3", with([](auto& h) { h.Depth = 3; }), "Read Header(PNG): Error Bitdepth"},
        {"grey depth 32", with([](auto& h) { h.Depth = 32; }), "Read Header(PNG): Error Bitdepth"},
        {"grey with alpha depth 3", with([](auto& h) {
             h.ColorType = 4;
             h.Depth = 3;
         }),
         "Read Header(PNG): Error Bitdepth"},
        {"grey with alpha depth 4", with([](auto& h) {
             // Depth 4 is a valid grey depth but not together with alpha, so it gets another
             // message than depth 3 above, which is no grey depth at all.
             h.ColorType = 4;
             h.Depth = 4;
         }),
         "Read Header(PNG): not Use AlphaChannel"},
        {"grey with alpha depth 1", with([](auto& h) {
             h.ColorType = 4;
             h.Depth = 1;
         }),
         "Read Header(PNG): not Use AlphaChannel"},
        {"truecolour depth 4", with([](auto& h) {
             h.ColorType = 2;
             h.Depth = 4;
         }),
         "Read Header(PNG): Error BitDepth"},
        {"truecolour alpha depth 1", with([](auto& h) {
             h.ColorType = 6;
             h.Depth = 1;
         }),
         "Read Header(PNG): Error BitDepth"},
        {"palette depth 16", with([](auto& h) {
             h.ColorType = 3;
             h.Depth = 16;
         }),
         "Read Header(PNG): Error BitDepth"},
        {"compression 1", with([](auto& h) { h.Compression = 1; }), kReadError},
        {"filter 1", with([](auto& h) { h.Filter = 1; }), kReadError},
        {"colour type 8", with([](auto& h) { h.ColorType = 8; }), kReadError},
        {"width 0", with([](auto& h) { h.Width = 0; }), kReadError},
        {"height 0", with([](auto& h) { h.Height = 0; }), kReadError},
        {"width beyond 2^31-1", with([](auto& h) { h.Width = 0x80000000u; }), kReadError},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorText(c.File), c.Text) << c.Name;
}

TEST(PngHeader, SizesBeyondTheLimitsAreLimitErrors)
{
    // The first two sizes go too far on one side only. 9000x9000 has shorter sides but 81 million
    // pixels, so the area counts as well; the 8000x8000 image in the next test still gets a read
    // error instead.
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{70000, 1}, {1, 70000}, {9000, 9000}}) {
        const Bytes png = WithHeader({.Width = w, .Height = h});
        EXPECT_THROW((void)DecodePng(png), ELimitError) << w << "x" << h;
    }
}

TEST(PngStructure, BrokenFilesAreReadErrors)
{
    const THeaderFields h;
    const Bytes ihdr = Ihdr(h), idat = Idat({{1, 2}, {3, 4}});
    auto damaged = [](Bytes png, std::size_t at, std::uint8_t value) {
        png.at(at) = value;
        return png;
    };
    const Bytes good = Png({ihdr, idat, Iend()});
    // The signature takes 8 bytes and IHDR follows, so this is the first byte of IDAT's length
    // field. A chunk is a four-byte length, highest byte first, then type, data and CRC.
    const std::size_t idatAt = 8 + ihdr.size();
    Bytes longLength = good;
    // Sets the top bit of the length, which makes it at least 2^31.
    longLength[idatAt] = 0x80;
    Bytes pastEnd = good;
    // Adds 0x1000, or 4096, to the length: a permitted value, but far more than the bytes left in
    // this small file.
    pastEnd[idatAt + 2] = 0x10;
    // The first two bytes are a valid zlib header. The 0xFF after them asks for block type 3,
    // which deflate reserves, so it is the decompression that has to fail.
    Bytes badDeflate = Png({ihdr, Chunk("IDAT", {0x78, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), Iend()});
    struct TCase {
        const char* Name;
        Bytes File;
    };
    // Each file has one fault. The CRC cases flip one bit in the last byte of a chunk, which
    // belongs to its CRC. In the unknown filter case the second row starts with 5, where PNG
    // defines 0 to 4. ABCD counts as critical because its first letter is a capital.
    const TCase cases[] = {
        {"no IHDR", Png({idat, Iend()})},
        {"chunk before IHDR", Png({Chunk("gAMA", {0, 0, 0xB1, 0x8F}), ihdr, idat, Iend()})},
        {"IHDR of 12 bytes", Png({Chunk("IHDR", Bytes(12, 1)), idat, Iend()})},
        {"no IDAT", Png({ihdr, Iend()})},
        {"no IEND", Png({ihdr, idat})},
        {"length above 2^31-1", longLength},
        {"length past the end", pastEnd},
        {"IDAT CRC", damaged(good, idatAt + idat.size() - 1, good[idatAt + idat.size() - 1] ^ 1)},
        {"IHDR CRC", damaged(good, 8 + ihdr.size() - 1, good[8 + ihdr.size() - 1] ^ 1)},
        {"bad deflate data", badDeflate},
        {"too few rows", Png({ihdr, Idat({{1, 2}}), Iend()})},
        {"unknown filter type", Png({ihdr, Chunk("IDAT", StoredZlib({0, 1, 2, 5, 3, 4})), Iend()})},
        {"palette without PLTE", Png({Ihdr({.ColorType = 3}), idat, Iend()})},
        {"unknown critical chunk", Png({ihdr, Chunk("ABCD", {}), idat, Iend()})},
        // Big enough to be worth refusing before allocating its pixels.
        {"IDAT too small for the image", Png({Ihdr({.Width = 8000, .Height = 8000, .ColorType = 2}), idat, Iend()})},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ErrorText(c.File), kReadError) << c.Name;

    // Nothing at all, one byte less than the signature, and a signature with a wrong letter: these
    // are refused as not being PNG, before any chunk is looked at.
    for (const Bytes& notPng : {Bytes{}, Bytes(good.begin(), good.begin() + 7), damaged(good, 1, 'p')})
        EXPECT_EQ(ErrorText(notPng), kNotPng);
    // The undamaged file must decode; otherwise the damaged copies could fail for a reason they
    // share with it.
    EXPECT_EQ(ErrorText(good), "(decoded)");
}

// ---- Robustness: damaged files end in our errors, never in a crash ----

bool DecodesOrFailsCleanly(const Bytes& bytes)
{
    try {
        (void)DecodePng(bytes);
    } catch (const EO2TError&) {
    } catch (const std::exception& e) {
        // An exception from the standard library, such as bad_alloc or out_of_range, means that
        // damaged data got past the decoder's own checks. The failure is recorded here with its
        // text, and the false result lets the caller add the position and stop.
        ADD_FAILURE() << "foreign exception: " << e.what();
        return false;
    }
    return true;
}

TEST(PngRobustness, FlippedAndCutFiles)
{
    // Each byte of a file costs seven decodes, two for each of the three masks and one for the
    // cut, so files added here should be small.
    for (const char* name : {"basn0g01", "basi3p02", "tbbn3p08", "basi6a16", "s09i3p02"}) {
        SCOPED_TRACE(name);
        const Bytes original = ReadBytes(SuiteDir() / "png" / (std::string(name) + ".png"));
        for (std::size_t at = 0; at < original.size(); ++at) {
            for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
                Bytes flipped = original;
                flipped[at] ^= mask;
                ASSERT_TRUE(DecodesOrFailsCleanly(flipped)) << "flip at " << at;
                // With the old CRCs most flips end at the CRC check. Recomputing them lets the
                // damaged values through to the code behind it, which reads header, palette and
                // compressed data.
                FixCrcs(flipped);
                ASSERT_TRUE(DecodesOrFailsCleanly(flipped)) << "flip with CRCs fixed at " << at;
            }
        }
        // Cuts at every length from an empty file to one byte short, so the end falls once at each
        // place inside signature, lengths, data and CRCs.
        for (std::size_t length = 0; length < original.size(); ++length)
            ASSERT_TRUE(DecodesOrFailsCleanly(Bytes(original.begin(), original.begin() + length)))
                << "cut at " << length;
    }
}

} // namespace
