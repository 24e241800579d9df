// Every command that takes a skin takes an archive in its place; batch
// converts every skin of the archives it finds.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/CliRun.h"
#include "base/LineFile.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using clitest::RunO2t;
using testsupport::TSkinFixture;

// gtest builds this fixture anew for each test, so each one starts with its own archive and side
// files.
class ArchiveCommands : public testing::Test {
  protected:
    // Writing the archive also brings the "skins" folder into being, which the batch test relies
    // on when it copies a folder into it.
    void SetUp() override { testsupport::WriteBytes(Zip(), clitest::ExampleSkinsZip()); }

    fs::path Zip() const { return fx.Root() / "skins" / "aozora-pack.zip"; }
    // Puts the data folder in front of the command name, so the run uses the fixture's side files.
    std::vector<std::string> Args(std::vector<std::string> rest)
    {
        rest.insert(rest.begin(), {"--data-dir", fx.DataDir().string()});
        return rest;
    }
    // Compares whole lines, so a target name that merely begins like the expected one does not
    // match.
    static bool HasLine(const fs::path& file, const std::string& line)
    {
        TStringList lines;
        LoadLines(file, lines);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    TSkinFixture fx;
};

TEST_F(ArchiveCommands, ConvertWritesBesideTheArchiveAndChoosesWithSkin)
{
    // Aozora.ini and Yuuyake.ini lie side by side: Aozora comes first.
    const auto first = RunO2t(Args({"convert", Zip().string()}));
    ASSERT_EQ(first.Status, 0) << first.Err;
    const fs::path aozora = fx.Root() / "skins" / "Aozora.ssf";
    EXPECT_TRUE(fs::is_regular_file(aozora)) << first.Out;
    EXPECT_TRUE(fs::is_regular_file(fx.Root() / "skins" / "Aozora-img" / "main.png"));
    // The next face points at where converting it from the archive puts it.
    EXPECT_TRUE(HasLine(aozora, "SetTargetSSF Yuuyake.ssf"));

    // The entry is "青空/Yuuyake.ini": the name matches without its folder, without its extension
    // and in another case.
    const auto chosen = RunO2t(Args({"convert", Zip().string(), "--skin", "yuuyake"}));
    ASSERT_EQ(chosen.Status, 0) << chosen.Err;
    EXPECT_TRUE(HasLine(fx.Root() / "skins" / "Yuuyake.ssf", "SetTargetSSF Aozora.ssf"));

    // The error has to list the names that would have worked, in the same form and order as the
    // list command prints them.
    const auto unknown = RunO2t(Args({"convert", Zip().string(), "--skin", "Nothing"}));
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_NE(unknown.Err.find("青空/Aozora.ini, 青空/Yuuyake.ini"), std::string::npos) << unknown.Err;

    const auto notAnArchive = RunO2t(Args({"convert", (fx.Root() / "a.ini").string(), "--skin", "x"}));
    EXPECT_EQ(notAnArchive.Status, 1);
}

// The names list prints are the names --skin takes, shallowest first.
TEST_F(ArchiveCommands, ListPrintsTheSkinsOfAnArchiveOrASkinFile)
{
    // The whole output is compared, layout included. The archive stores its names in code page 932
    // with "\", yet they come out as UTF-8 with "/".
    const auto archive = RunO2t(Args({"list", Zip().string()}));
    ASSERT_EQ(archive.Status, 0) << archive.Err;
    EXPECT_EQ(archive.Out, "{\n  \"skins\": [\n    \"青空/Aozora.ini\",\n    \"青空/Yuuyake.ini\"\n  ]\n}\n");

    const auto file = RunO2t(Args({"list", (testsupport::SourceDir() / "examples/skins/Aozora/Aozora.ini").string()}));
    ASSERT_EQ(file.Status, 0) << file.Err;
    EXPECT_NE(file.Out.find("\"Aozora.ini\""), std::string::npos) << file.Out;

    const auto missing = RunO2t(Args({"list", (fx.Root() / "none.zip").string()}));
    EXPECT_EQ(missing.Status, 1);
    EXPECT_FALSE(missing.Err.empty());
}

// A folder is taken as the window takes it: its shallowest skin, or --skin's.
TEST_F(ArchiveCommands, CommandsOpenTheSkinsOfAFolder)
{
    const fs::path folder = fx.Root() / "unpacked";
    fs::create_directories(folder);
    // Leaves two skins in "deep" and one at the top. The pictures are copied to the top as well,
    // since Top.ini names them relative to its own folder.
    fs::copy(testsupport::SourceDir() / "examples" / "skins" / "Aozora", folder / "deep", fs::copy_options::recursive);
    fs::copy_file(folder / "deep" / "Yuuyake.ini", folder / "Top.ini");
    fs::copy(folder / "deep" / "images", folder / "images");
    const fs::path output = fx.Root() / "out.ssf";

    const auto shallowest = RunO2t(Args({"convert", folder.string(), "-o", output.string()}));
    ASSERT_EQ(shallowest.Status, 0) << shallowest.Err;
    TStringList lines;
    LoadLines(output, lines);
    // The name follows the output file, out.ssf, so only the next line tells which skin was taken.
    EXPECT_EQ(lines.at(0), "SkinName out");
    EXPECT_EQ(lines.at(1), "About Yuuyake"); // Top.ini is a copy of Yuuyake.ini

    // Inside a folder a skin is named by its path relative to that folder.
    const auto chosen = RunO2t(Args({"inspect", folder.string(), "--skin", "deep/Aozora.ini"}));
    ASSERT_EQ(chosen.Status, 0) << chosen.Err;
    EXPECT_NE(chosen.Out.find("\"FaceName\": \"Aozora\""), std::string::npos);

    const auto unknown = RunO2t(Args({"check", folder.string(), "--skin", "Nothing"}));
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_TRUE(
        unknown.Err.starts_with("o2t: フォルダー \"" + folder.string() + "\" にスキン \"Nothing\" はありません"))
        << unknown.Err;
}

TEST_F(ArchiveCommands, InspectComposeAndCheckOpenTheChosenSkin)
{
    // A backslash is accepted as the separator here, though list prints "/".
    const auto inspect = RunO2t(Args({"inspect", Zip().string(), "--skin", "青空\\Yuuyake.ini"}));
    ASSERT_EQ(inspect.Status, 0) << inspect.Err;
    EXPECT_NE(inspect.Out.find("\"FaceName\": \"Yuuyake\""), std::string::npos);

    const fs::path pictures = fx.Root() / "pictures";
    const auto compose = RunO2t(Args({"compose", Zip().string(), "-o", pictures.string()}));
    ASSERT_EQ(compose.Status, 0) << compose.Err;
    EXPECT_TRUE(fs::is_regular_file(pictures / "normal.png"));

    const auto check = RunO2t(Args({"check", "--json", Zip().string(), "--skin", "Yuuyake.ini"}));
    ASSERT_EQ(check.Status, 0) << check.Err;
    EXPECT_NE(check.Out.find("\"title\": \"" + std::string(kProgramTitle) + " [aozora-pack.zip: 青空/Yuuyake.ini]\""),
              std::string::npos)
        << check.Out;
    // The skin's own spelling, with one backslash. JSON doubles it, and the C++ literal doubles it
    // again.
    EXPECT_NE(check.Out.find("\"subject\": \"IMAGES\\\\Stop.png\""), std::string::npos) << check.Out;
}

TEST_F(ArchiveCommands, BatchConvertsEverySkinOfEveryArchive)
{
    // A folder skin beside the archive, and a damaged archive further down.
    fs::copy(testsupport::SourceDir() / "examples" / "skins" / "Aozora", fx.Root() / "skins" / "plain",
             fs::copy_options::recursive);
    // The first 100 bytes of a ZIP under an .lzh name: batch has to pick the file up as an archive
    // and then fail to read it.
    const std::string zip = clitest::ExampleSkinsZip();
    testsupport::WriteBytes(fx.Root() / "skins" / "broken" / "cut.lzh", zip.substr(0, 100));

    const fs::path out = fx.Root() / "out";
    const auto run = RunO2t(Args({"batch", (fx.Root() / "skins").string(), "-o", out.string(), "-j", "2"}));
    // One failure sets the exit status to 1 even though the other skins are converted.
    EXPECT_EQ(run.Status, 1);
    // Two skins from aozora-pack.zip and two from "plain" make 4. The damaged archive counts as
    // one failure, however many skins it once held.
    const std::string expected = "converted: 4, failed: 1\n";
    EXPECT_TRUE(run.Out.starts_with(expected)) << run.Out;
    EXPECT_NE(run.Out.find("failed: " + (fx.Root() / "skins" / "broken" / "cut.lzh").string() + ": "),
              std::string::npos)
        << run.Out;
    // Skins from the archive land where the archive lay, at the top of the output, with no folder
    // named after the archive or its "青空". Those of "plain" keep their subfolder.
    for (const char* name : {"Aozora.ssf", "Yuuyake.ssf", "plain/Aozora.ssf", "plain/Yuuyake.ssf"})
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    EXPECT_TRUE(HasLine(out / "Aozora.ssf", "SetTargetSSF Yuuyake.ssf"));
    EXPECT_TRUE(HasLine(out / "plain" / "Aozora.ssf", "SetTargetSSF Yuuyake.ssf"));
    EXPECT_FALSE(fs::exists(out / "broken"));
}

TEST_F(ArchiveCommands, ADamagedArchiveFailsClearlyAndWritesNothing)
{
    const std::string zip = clitest::ExampleSkinsZip();
    const fs::path cut = fx.Root() / "cut" / "cut.zip";
    // A ZIP keeps its directory at the end, so half of the file has lost it.
    testsupport::WriteBytes(cut, zip.substr(0, zip.size() / 2));
    const fs::path output = fx.Root() / "out" / "x.ssf";
    // Made beforehand because is_empty below throws on a folder that does not exist.
    fs::create_directories(output.parent_path());

    for (const char* command : {"convert", "check"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, cut.string()};
        // Only convert is given an output; check runs with the archive alone.
        if (std::string(command) == "convert") args.insert(args.end(), {"-o", output.string()});
        const auto run = RunO2t(Args(args));
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.starts_with("o2t: 書庫 \"" + cut.string() + "\" ")) << run.Err;
        EXPECT_NE(run.Err.find("壊れている"), std::string::npos) << run.Err;
        EXPECT_TRUE(fs::is_empty(output.parent_path()));
        // The one entry is cut.zip itself, so nothing was unpacked or left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(cut.parent_path()), fs::directory_iterator()), 1);
    }
}

// What other systems leave in a folder of skins is no skin for either
// command: "o2t list" shows the skins "o2t batch" converts, and no others.
struct TFolderRuleCase {
    // Also used as the gtest test name, so letters and digits only.
    const char* Label;
    // Paths are relative to the "skins" folder, so an entry such as "__MACOSX/pack.lzh" lies next
    // to "Aozora", not in it.
    std::vector<std::string> Junk;  // files written beside the example skins in "Aozora"
    // Must be in sorted order, because the test compares it with a sorted list of the converted
    // files.
    std::vector<std::string> Skins; // as "o2t list" names them
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failing case is shown as raw bytes.
void PrintTo(const TFolderRuleCase& row, std::ostream* os)
{
    *os << row.Label;
}

class FolderRule : public testing::TestWithParam<TFolderRuleCase> {};

TEST_P(FolderRule, ListAndBatchTakeTheSameSkins)
{
    TSkinFixture fx;
    const fs::path folder = fx.Root() / "skins";
    fs::create_directories(folder);
    fs::copy(testsupport::SourceDir() / "examples" / "skins" / "Aozora", folder / "Aozora",
             fs::copy_options::recursive);
    // Every junk file holds a [Window] section, so its contents do not give it away and its name
    // or folder has to rule it out.
    for (const std::string& junk : GetParam().Junk)
        testsupport::WriteBytes(folder / junk, "[Window]\r\n");

    const auto list = RunO2t(clitest::WithDataDir(fx.DataDir(), {"list", folder.string()}));
    ASSERT_EQ(list.Status, 0) << list.Err;
    std::vector<std::string> listed; // the quoted names after "skins"
    // The search starts at "[" to pass over the key "skins". With an opening quote at 10 and the
    // closing one at 16, the name has 16 - 10 - 1 = 5 characters and the next search starts at 17.
    // This works only while no name contains a quote.
    for (std::size_t at = list.Out.find('['); (at = list.Out.find('"', at)) != std::string::npos;
         at = list.Out.find('"', at + 1) + 1)
        listed.push_back(list.Out.substr(at + 1, list.Out.find('"', at + 1) - at - 1));
    EXPECT_EQ(listed, GetParam().Skins) << list.Out;

    const fs::path out = fx.Root() / "out";
    const auto batch = RunO2t(clitest::WithDataDir(fx.DataDir(), {"batch", folder.string(), "-o", out.string()}));
    // Status 0 also shows that the junk archives were skipped: they hold plain text, so trying to
    // open them would count as failures.
    EXPECT_EQ(batch.Status, 0) << batch.Out << batch.Err;
    EXPECT_TRUE(batch.Out.starts_with("converted: " + std::to_string(GetParam().Skins.size()) + ", failed: 0\n"))
        << batch.Out;
    std::vector<std::string> converted;
    // Turns each output path back into the skin's name, "Aozora/Aozora.ssf" into
    // "Aozora/Aozora.ini". The iterator's order is unspecified, hence the sort.
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.path().extension() == ".ssf")
            converted.push_back(entry.path().lexically_relative(out).replace_extension(".ini").generic_string());
    std::sort(converted.begin(), converted.end());
    EXPECT_EQ(converted, GetParam().Skins);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderRule,
    testing::Values(TFolderRuleCase{"JustSkins", {}, {"Aozora/Aozora.ini", "Aozora/Yuuyake.ini"}},
                    TFolderRuleCase{"WindowsMacAndGitLeftovers",
                                    {"Aozora/desktop.ini", "__MACOSX/Aozora/._Aozora.ini", ".git/x.ini"},
                                    {"Aozora/Aozora.ini", "Aozora/Yuuyake.ini"}},
                    TFolderRuleCase{"DotFilesAndOtherNames",
                                    {"Aozora/._Yuuyake.ini", "Aozora/.cache/Face.ini", "Desktop.INI",
                                     "Aozora/notes.ini.bak", "._pack.zip", "__MACOSX/pack.lzh"},
                                    {"Aozora/Aozora.ini", "Aozora/Yuuyake.ini"}}),
    [](const testing::TestParamInfo<TFolderRuleCase>& row) { return row.param.Label; });

} // namespace
