// A save over an earlier skin of the same name: the files change together.
// A save that fails at any stage leaves the earlier skin byte for byte and no
// temporary file; temporaries a cut save left are removed by the next save;
// files of the user's in the image folder are never touched.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/StagedFiles.h"
#include "image/GraphicUnit.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
#endif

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
    std::uint64_t FileSizeLimit;                       // 0: none
    std::function<void(TSkinFixture&)> Prepare;        // breaks the output place or the table
    std::function<std::string(const fs::path&)> Error; // the message, given the skin folder
};

// Test names and failure reports show the case's name, not its bytes.
void PrintTo(const TFailureCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::function<std::string(const fs::path&)> CreateError(const char* file, int code)
{
    return [=](const fs::path& dir) { return std::string(EFCreateError((dir / file).make_preferred(), code).what()); };
}

// The image folder's own error, not the first image's that would follow it.
std::function<std::string(const fs::path&)> FolderError(const char* folder, int code)
{
    return [=](const fs::path& dir) {
        return std::string(EFolderCreateError((dir / folder).make_preferred(), code).what());
    };
}

const TFailureCase kCases[] = {
    {"disk full at the first image", 1000, [](TSkinFixture&) {}, CreateError("Foo-img/main.bmp", EFBIG)},
    {"disk full at a later image", 8000, [](TSkinFixture&) {}, CreateError("Foo-img/analyzer.bmp", EFBIG)},
    {"folder in the way of a later image", 0,
     [](TSkinFixture& fx) {
         fs::remove(fx.SkinDir() / "Foo-img/analyzer.bmp");
         fs::create_directory(fx.SkinDir() / "Foo-img/analyzer.bmp");
     },
     CreateError("Foo-img/analyzer.bmp", EISDIR)},
    {"folder in the way of the target file", 0,
     [](TSkinFixture& fx) {
         fs::remove(fx.SkinDir() / "Foo.ssf");
         fs::create_directory(fx.SkinDir() / "Foo.ssf");
     },
     CreateError("Foo.ssf", EISDIR)},
    {"image folder is a file", 0,
     [](TSkinFixture& fx) {
         fs::remove_all(fx.SkinDir() / "Foo-img");
         WriteBytes(fx.SkinDir() / "Foo-img", "not a folder");
     },
     FolderError("Foo-img", EEXIST)},
    {"table row short of its directive after the images", 0,
     [](TSkinFixture& fx) { fx.SetConvertTable("analyzer,SpectrumField\nwindow\n"); },
     [](const fs::path&) { return std::string(EListError(1).what()); }},
};

// Every file and folder below a folder, each file by its size and a hash of
// its bytes (short enough to read in a failure).
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        const std::string bytes = entry.is_directory() ? "" : ReadText(entry.path());
        tree[name] = entry.is_directory() ? "folder"
                                          : std::to_string(bytes.size()) + " bytes, hash " +
                                                std::to_string(std::hash<std::string>{}(bytes));
    }
    return tree;
}

class FailedSave : public testing::TestWithParam<TFailureCase> {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n203,a,analyzer\n");
        fx.SetConvertTable("analyzer,SpectrumField\n");
        fx.SetNotShowCaptions("remark\n");
        fx.SaveAsPng = false; // BMP
        WriteImages(9);
        Open();
        // The earlier skin of the same name, and a file of the user's beside it.
        fx.Save(fx.SkinDir() / "Foo.ssf");
        WriteBytes(fx.SkinDir() / "Foo-img/notes.txt", "mine");
        // The new skin draws other pictures.
        WriteImages(77);
        Open();
    }

    void WriteImages(int shade)
    {
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(kWindowWidth, kWindowHeight, [=](int x, int) {
                                  return RGBColor(x, shade, 200);
                              }));
        testsupport::WriteBmp(fx.SkinDir() / "an.bmp", MakeBitmap(kAnalyzerWidth, kAnalyzerHeight,
                                                                  [=](int, int y) { return RGBColor(shade, y, 0); }));
    }

    void Open()
    {
        fx.Open(fx.WriteSkin("Foo.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"
                                        "[Analyzer]\nCommandID=203\nImage=an.bmp\n"));
    }

    // The message of the failed save, or "no error".
    std::string SaveUnder(std::uint64_t fileSizeLimit)
    {
        try {
            std::optional<testsupport::TFileSizeLimit> limit;
            if (fileSizeLimit) limit.emplace(fileSizeLimit);
            fx.Save(fx.SkinDir() / "Foo.ssf");
        } catch (const EO2TError& e) {
            return e.what();
        }
        return "no error";
    }

    TSkinFixture fx;
};

TEST_P(FailedSave, LeavesTheEarlierSkinByteForByte)
{
    const TFailureCase& c = GetParam();
    if (c.FileSizeLimit && !testsupport::kCanLimitFileSize) GTEST_SKIP() << testsupport::kNoFileSizeLimit;
    c.Prepare(fx);
    const auto before = Tree(fx.SkinDir());

    EXPECT_EQ(SaveUnder(c.FileSizeLimit), c.Error(fx.SkinDir()));
    EXPECT_EQ(Tree(fx.SkinDir()), before); // no file changed, none added: no temporary either
    EXPECT_EQ(fx.Written, std::vector<fs::path>{});
}

TEST_P(FailedSave, ASaveAfterTheCauseIsGoneWritesEverything)
{
    const TFailureCase& c = GetParam();
    if (c.FileSizeLimit && !testsupport::kCanLimitFileSize) GTEST_SKIP() << testsupport::kNoFileSizeLimit;
    c.Prepare(fx);
    SaveUnder(c.FileSizeLimit);
    fs::remove_all(fx.SkinDir() / "Foo.ssf");
    if (!fs::is_directory(fx.SkinDir() / "Foo-img")) fs::remove(fx.SkinDir() / "Foo-img");
    fs::remove_all(fx.SkinDir() / "Foo-img/analyzer.bmp");
    fx.SetConvertTable("analyzer,SpectrumField\n");

    fx.Save(fx.SkinDir() / "Foo.ssf");
    EXPECT_EQ(fx.Written.size(), 5u);
    EXPECT_EQ(ReadText(fx.SkinDir() / "Foo.ssf").substr(0, 9), "SkinName ");
    TBitmap image;
    LoadImageFile(fx.SkinDir() / "Foo-img/main.bmp", image);
    EXPECT_EQ(image.Width(), kWindowWidth);
    EXPECT_EQ(image.Pixel(0, 1), RGBColor(0, 77, 200)); // the new skin's picture
}

INSTANTIATE_TEST_SUITE_P(Causes, FailedSave, testing::ValuesIn(kCases), [](const auto& p) {
    std::string name;
    for (const char* c = p.param.Name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// The pass of renames undoes itself: whichever rename fails, the files
// moved aside go back and the earlier skin stays byte for byte, with no
// record and no temporary left.
TEST_F(FailedSave, ARenameThatFailsAnywhereInThePassLeavesTheEarlierSkin)
{
    const auto before = Tree(fx.SkinDir());
    std::vector<std::pair<fs::path, fs::path>> renames;
    {
        const fs::path copy = fx.Root() / "copy";
        fs::copy(fx.SkinDir(), copy, fs::copy_options::recursive);
        const TRenameFaults count([&](const fs::path& from, const fs::path& to) {
            renames.emplace_back(from, to);
            return 0;
        });
        fx.Save(copy / "Foo.ssf");
    }
    // The record, then the five old files aside, then the five new ones.
    ASSERT_EQ(renames.size(), 1u + 5u + 5u);
    EXPECT_EQ(renames[0].second.filename(), "Foo.o2t-commit");
    for (std::size_t failing = 0; failing < renames.size(); ++failing) {
        SCOPED_TRACE(failing);
        std::size_t at = 0;
        const TRenameFaults fault([&](const fs::path&, const fs::path&) { return at++ == failing ? EIO : 0; });
        const std::string error = SaveUnder(0);
        EXPECT_NE(error, "no error");
        EXPECT_EQ(Tree(fx.SkinDir()), before);
    }
    fx.Save(fx.SkinDir() / "Foo.ssf");
    TBitmap image;
    LoadImageFile(fx.SkinDir() / "Foo-img/main.bmp", image);
    EXPECT_EQ(image.Pixel(0, 1), RGBColor(0, 77, 200));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A save killed at any point of its pass leaves either skin whole, or a
// mixed one with its record beside it; the next save to that place, or a
// run that only looks (RecoverCommit), finishes or undoes the cut pass.
TEST_F(FailedSave, ASaveCutAnywhereInItsPassIsMadeWholeByTheNextRun)
{
    const fs::path earlier = fx.Root() / "earlier", later = fx.Root() / "later";
    fs::copy(fx.SkinDir(), earlier, fs::copy_options::recursive);
    std::size_t renames = 0;
    {
        const TRenameFaults count([&](const fs::path&, const fs::path&) { return ++renames, 0; });
        fx.Save(fx.SkinDir() / "Foo.ssf");
    }
    fs::copy(fx.SkinDir(), later, fs::copy_options::recursive);
    const auto earlierTree = Tree(earlier), laterTree = Tree(later);
    // What a reader of the skin sees: the files but this tool's temporaries,
    // which the next save removes.
    const auto skin = [&] {
        auto tree = Tree(fx.SkinDir());
        std::erase_if(tree,
                      [](const auto& file) { return !TemporaryTargetOf(fs::path(file.first).filename()).empty(); });
        return tree;
    };
    const auto restore = [&] {
        fs::remove_all(fx.SkinDir());
        fs::copy(earlier, fx.SkinDir(), fs::copy_options::recursive);
    };
    for (std::size_t cut = 0; cut <= renames; ++cut) {
        for (const bool saveAgain : {false, true}) {
            SCOPED_TRACE(std::to_string(cut) + (saveAgain ? ", saved again" : ", looked at"));
            restore();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Killed before its cut-th rename (or after the last one).
                std::size_t at = 0;
                const TRenameFaults kill([&](const fs::path&, const fs::path&) {
                    if (at++ == cut) _exit(0);
                    return 0;
                });
                try {
                    fx.Save(fx.SkinDir() / "Foo.ssf");
                } catch (...) {
                    _exit(2);
                }
                _exit(cut == renames ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            const auto cutTree = skin();
            const bool record = fs::exists(fx.SkinDir() / "Foo.o2t-commit");
            EXPECT_TRUE(cutTree == earlierTree || cutTree == laterTree || record);
            if (saveAgain) {
                fx.Save(fx.SkinDir() / "Foo.ssf");
                EXPECT_EQ(Tree(fx.SkinDir()), laterTree);
            } else {
                RecoverCommit(fx.SkinDir() / "Foo.o2t-commit");
                const auto recovered = skin();
                EXPECT_TRUE(recovered == earlierTree || recovered == laterTree);
                // Undone while some new file was still to be put in place.
                if (cut > 0 && cut < renames) {
                    EXPECT_EQ(recovered, earlierTree);
                }
            }
        }
    }
}
#endif

TEST(FailedSaveIntoANewFolder, TakesAwayTheImageFolderItMade)
{
    TSkinFixture fx;
    fx.SetCommandMap("1,w,window\n");
    fx.SetConvertTable("window\n"); // short of its directive: fails after the images
    testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(4, 4, [](int, int) { return RGBColor(1, 2, 3); }));
    fx.Open(fx.WriteSkin("Foo.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"));
    EXPECT_THROW(fx.Save(fx.SkinDir() / "Foo.ssf"), EListError);
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "Foo-img"));
}

TEST(CutSave, TheNextSaveRemovesItsTemporariesAndNothingElse)
{
    TSkinFixture fx;
    fx.SetCommandMap("1,w,window\n");
    testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(4, 4, [](int, int) { return RGBColor(1, 2, 3); }));
    fx.Open(fx.WriteSkin("Foo.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"));
    const char* const ours[] = {
        "Foo-img/main.png.o2t-0123456789ab.tmp",
        "Foo-img/analyzer.png.o2t-ffffffffffff.tmp", // of an image this save does not write
        "Foo-img/main-pressed.png.tmp123456789",     // as earlier versions named them
        "Foo.ssf.o2t-00000000000a.tmp",
    };
    const char* const users[] = {
        "Foo-img/extra.png",                  // an old skin's extra image
        "Foo-img/notes.tmp",                  //
        "Foo-img/main.png.tmp",               // no digits
        "Foo-img/x.png.o2t-0123456789AB.tmp", // not our hex digits
        "Foo-img/old.png.tmp42",              // an earlier version's ending, of a file this save does not write
        "Bar.ssf.o2t-0123456789ab.tmp",       // another skin's, maybe being saved right now
    };
    for (const char* name : ours)
        fx.WriteSkinFile(name, "cut");
    for (const char* name : users)
        fx.WriteSkinFile(name, "kept");

    fx.Save(fx.SkinDir() / "Foo.ssf");
    for (const char* name : ours)
        EXPECT_FALSE(fs::exists(fx.SkinDir() / name)) << name;
    for (const char* name : users)
        EXPECT_EQ(ReadText(fx.SkinDir() / name), "kept") << name;
}

} // namespace
