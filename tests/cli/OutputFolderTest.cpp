// convert and batch write below folders that do not exist yet, and name the
// folder they cannot make (convert only once the skin is composed); batch
// --gallery adds the page of pictures.

#include <gtest/gtest.h>

#include "cli/CliRun.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using clitest::RunO2t;
using testsupport::TSkinFixture;

// Read in place by these tests; whatever they write goes below the fixture's root.
const fs::path kExample = testsupport::SourceDir() / "examples" / "skins" / "Aozora" / "Aozora.ini";

TEST(OutputFolders, ConvertMakesTheOutputsFolderOrNamesIt)
{
    TSkinFixture fx;
    // Holds the fixture by reference, so it must not be used after fx is gone.
    auto Args = [&fx](std::vector<std::string> args) { return clitest::WithDataDir(fx.DataDir(), args); };
    const fs::path output = fx.Root() / "new" / "deeper" / "Blue.ssf";
    const auto made = RunO2t(Args({"convert", kExample.string(), "-o", output.string()}));
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_TRUE(fs::is_regular_file(output));
    // The picture folder takes its name from the output file, not from the skin: Blue.ssf gives
    // Blue-img.
    EXPECT_TRUE(fs::is_regular_file(fx.Root() / "new" / "deeper" / "Blue-img" / "main.png"));

    // A plain file stands where the output's folder would have to be, so making that folder must
    // fail.
    testsupport::WriteBytes(fx.Root() / "file", "x");
    const auto blocked = RunO2t(Args({"convert", kExample.string(), "-o", (fx.Root() / "file" / "Blue.ssf").string()}));
    EXPECT_EQ(blocked.Status, 1);
    EXPECT_NE(blocked.Err.find("\"" + (fx.Root() / "file").string() + "\""), std::string::npos) << blocked.Err;
    EXPECT_NE(blocked.Err.find("を作成できません"), std::string::npos) << blocked.Err;
    // The error must be about the folder itself; naming main.png would mean that the run had gone
    // on to write pictures.
    EXPECT_EQ(blocked.Err.find("main.png"), std::string::npos) << blocked.Err;

    // A skin whose window picture is missing fails before anything is
    // written, and leaves no empty folder behind.
    const fs::path broken = fx.WriteSkin("Broken.ini", "[Window]\nCommandID=1\nImage=missing.bmp\n");
    const auto failed = RunO2t(Args({"convert", broken.string(), "-o", (fx.Root() / "none" / "B.ssf").string()}));
    EXPECT_EQ(failed.Status, 1);
    EXPECT_NE(failed.Err.find("missing.bmp"), std::string::npos) << failed.Err;
    // Composing comes before making the folder, so a skin that cannot be composed leaves not even
    // the folder "none".
    EXPECT_FALSE(fs::exists(fx.Root() / "none"));
}

TEST(OutputFolders, BatchWithGalleryWritesAndNamesThePage)
{
    TSkinFixture fx;
    auto Args = [&fx](std::vector<std::string> args) { return clitest::WithDataDir(fx.DataDir(), args); };
    const fs::path out = fx.Root() / "new" / "out";
    const auto run = RunO2t(Args({"batch", kExample.parent_path().string(), "-o", out.string(), "--gallery"}));
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    // The leading line break in the pattern makes sure that the entry starts a line of its own.
    EXPECT_NE(run.Out.find("\ngallery: " + (out / "index.html").string() + "\n"), std::string::npos) << run.Out;
    const std::string page = testsupport::ReadText(out / "index.html");
    // The page refers to pictures relative to itself, so the output folder can be moved as a
    // whole.
    EXPECT_NE(page.find("src=\"Yuuyake-img/main.png\""), std::string::npos);

    // The same batch without the flag must neither print the gallery line nor write the page.
    const auto without = RunO2t(Args({"batch", kExample.parent_path().string(), "-o", (fx.Root() / "plain").string()}));
    ASSERT_EQ(without.Status, 0) << without.Err;
    EXPECT_EQ(without.Out.find("gallery: "), std::string::npos) << without.Out;
    EXPECT_FALSE(fs::exists(fx.Root() / "plain" / "index.html"));
}

} // namespace
