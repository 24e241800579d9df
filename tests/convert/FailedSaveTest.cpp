// A save that fails part of the way: the target file is the old one or none,
// every image already written is complete, and no temporary file is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/GraphicUnit.h"
#include "base/Errors.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::MakeBitmap;
using testsupport::ReadText;
using testsupport::TSkinFixture;
using testsupport::WriteBytes;

// Saved as BMP so that the sizes are known: 54 header bytes and rows of
// whole words. The main images take 3654 bytes each, the analyzer 18054.
constexpr int kWindowWidth = 40, kWindowHeight = 30;
constexpr int kAnalyzerWidth = 100, kAnalyzerHeight = 60;

struct TFailureCase {
    const char* Name;
    std::uint64_t FileSizeLimit;                      // 0: none
    std::function<void(const TSkinFixture&)> Prepare; // breaks the output place
    const char* FailingFile;                          // relative to the skin folder
    int ErrorCode;
    std::vector<const char*> Written; // images written before the failure
};

// Test names and failure reports show the case's name, not its bytes.
void PrintTo(const TFailureCase& c, std::ostream* out)
{
    *out << c.Name;
}

const char* const kMain[] = {"Foo-img/main.bmp", "Foo-img/main-pressed.bmp", "Foo-img/main-inavtive.bmp"};

const TFailureCase kCases[] = {
    {"disk full at the analyzer image",
     8000,
     [](const TSkinFixture&) {},
     "Foo-img/analyzer.bmp",
     EFBIG,
     {kMain[0], kMain[1], kMain[2]}},
    {"disk full at the first image", 1000, [](const TSkinFixture&) {}, "Foo-img/main.bmp", EFBIG, {}},
    {"target file is a folder",
     0,
     [](const TSkinFixture& fx) {
         fs::remove(fx.SkinDir() / "Foo.ssf");
         fs::create_directory(fx.SkinDir() / "Foo.ssf");
     },
     "Foo.ssf",
     EISDIR,
     {kMain[0], kMain[1], kMain[2], "Foo-img/analyzer.bmp"}},
    {"image folder is a file",
     0,
     [](const TSkinFixture& fx) { WriteBytes(fx.SkinDir() / "Foo-img", "not a folder"); },
     "Foo-img/main.bmp",
     ENOTDIR,
     {}},
};

class FailedSave : public testing::TestWithParam<TFailureCase> {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n203,a,analyzer\n");
        fx.SetConvertTable("analyzer,SpectrumField\n");
        fx.SetNotShowCaptions("remark\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp",
                              MakeBitmap(kWindowWidth, kWindowHeight, [](int x, int) { return RGBColor(x, 9, 200); }));
        testsupport::WriteBmp(fx.SkinDir() / "an.bmp", MakeBitmap(kAnalyzerWidth, kAnalyzerHeight,
                                                                  [](int, int y) { return RGBColor(0, y, 0); }));
        WriteBytes(fx.SkinDir() / "Foo.ssf", "old\r\n");
        fx.SaveAsPng = false; // BMP
        fx.Open(fx.WriteSkin("Foo.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"
                                                      "[Analyzer]\nCommandID=203\nImage=an.bmp\n"));
    }

    // Files below the skin folder whose name marks a temporary.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(fx.SkinDir()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    TSkinFixture fx;
};

TEST_P(FailedSave, KeepsTheOldTargetAndCompleteImagesOnly)
{
    const TFailureCase& c = GetParam();
    if (c.FileSizeLimit && !testsupport::kCanLimitFileSize) GTEST_SKIP() << testsupport::kNoFileSizeLimit;
    c.Prepare(fx);
    try {
        std::optional<testsupport::TFileSizeLimit> limit;
        if (c.FileSizeLimit) limit.emplace(c.FileSizeLimit);
        fx.Save(fx.SkinDir() / "Foo.ssf");
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        // The error names the file as the system spells it.
        EXPECT_EQ(std::string(e.what()),
                  EFCreateError((fx.SkinDir() / c.FailingFile).make_preferred(), c.ErrorCode).what());
    }

    if (fs::is_regular_file(fx.SkinDir() / "Foo.ssf")) {
        EXPECT_EQ(ReadText(fx.SkinDir() / "Foo.ssf"), "old\r\n");
    }
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    // What the save reports as written is exactly what is there, and whole.
    std::vector<fs::path> expected;
    for (const char* name : c.Written)
        expected.push_back(fx.SkinDir() / name);
    EXPECT_EQ(fx.Written, expected);
    for (const fs::path& file : expected) {
        TBitmap image;
        ASSERT_NO_THROW(LoadImageFile(file, image)) << file;
        const bool analyzer = file.filename() == "analyzer.bmp";
        EXPECT_EQ(image.Width(), analyzer ? kAnalyzerWidth : kWindowWidth) << file;
        EXPECT_EQ(image.Height(), analyzer ? kAnalyzerHeight : kWindowHeight) << file;
    }
    if (fs::is_directory(fx.SkinDir() / "Foo-img")) {
        for (const auto& entry : fs::directory_iterator(fx.SkinDir() / "Foo-img"))
            EXPECT_NE(std::find(expected.begin(), expected.end(), entry.path()), expected.end()) << entry.path();
    }
}

TEST_P(FailedSave, ASaveAfterTheCauseIsGoneWritesEverything)
{
    const TFailureCase& c = GetParam();
    if (c.FileSizeLimit && !testsupport::kCanLimitFileSize) GTEST_SKIP() << testsupport::kNoFileSizeLimit;
    c.Prepare(fx);
    {
        std::optional<testsupport::TFileSizeLimit> limit;
        if (c.FileSizeLimit) limit.emplace(c.FileSizeLimit);
        EXPECT_THROW(fx.Save(fx.SkinDir() / "Foo.ssf"), EFCreateError);
    }
    fs::remove_all(fx.SkinDir() / "Foo.ssf");
    if (fs::is_regular_file(fx.SkinDir() / "Foo-img")) fs::remove(fx.SkinDir() / "Foo-img");
    fx.Save(fx.SkinDir() / "Foo.ssf");
    EXPECT_EQ(fx.Written.size(), 5u);
    EXPECT_EQ(ReadText(fx.SkinDir() / "Foo.ssf").substr(0, 9), "SkinName ");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSave, testing::ValuesIn(kCases), [](const auto& p) {
    std::string name;
    for (const char* c = p.param.Name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

} // namespace
