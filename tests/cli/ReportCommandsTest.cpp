// o2t check prints the report and writes nothing; convert and batch print
// its summary and write it beside the output with --report.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/NativeText.h"
#include "cli/CliRun.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using clitest::RunO2t;
using testsupport::TSkinFixture;

// Every file below a folder with its size and time, to see that nothing changed.
std::vector<std::string> Snapshot(const fs::path& folder)
{
    // A folder adds only its path, a file also its size and write time, so even a rewrite with the
    // same size normally shows. Sorting makes two snapshots comparable, as the iterator's order is
    // unspecified.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file())
            line += " " + std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        files.push_back(line);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Lines(const std::string& text)
{
    // A final newline adds no empty line: "a\nb\n" gives "a" and "b". The tests rely on this when
    // they take the last line as the summary.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool HasLine(const std::string& text, const std::string& line)
{
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lies in the source tree. The check test reads it in place, while the convert and batch tests
// that use it work on a copy.
const fs::path kExample = testsupport::SourceDir() / "examples" / "skins" / "Aozora" / "Aozora.ini";
// The full line for one note. The skin writes Images\Play.PNG while the file is images/play.png,
// so it is found only when case is ignored.
const std::string kPlayNote = "name-case [Play] Images\\Play.PNG: 大文字と小文字を区別しないときだけ "
                              "\"images/play.png\" として見つかりました。Image の値をファイル名どおりに直すと、"
                              "どのシステムでも確実に読めます";

class ReportCommands : public testing::Test {
  protected:
    std::vector<std::string> Args(std::vector<std::string> rest)
    {
        rest.insert(rest.begin(), {"--data-dir", fx.DataDir().string()});
        return rest;
    }
    TSkinFixture fx;
};

TEST_F(ReportCommands, CheckPrintsTheExampleSkinsReportAndWritesNothing)
{
    // Both snapshots must be taken before the first run, since they are compared after the text
    // and the JSON run alike.
    const auto skinBefore = Snapshot(kExample.parent_path());
    const auto dataBefore = Snapshot(fx.DataDir());

    const auto text = RunO2t(Args({"check", kExample.string()}));
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_EQ(text.Err, "");
    // check puts the summary first; convert puts it last.
    EXPECT_TRUE(Lines(text.Out).front().starts_with("report: ")) << text.Out;
    EXPECT_TRUE(HasLine(text.Out, kPlayNote)) << text.Out;
    EXPECT_NE(text.Out.find("unmapped-element [Logo] logo: "), std::string::npos) << text.Out;

    const auto json = RunO2t(Args({"check", "--json", kExample.string()}));
    ASSERT_EQ(json.Status, 0) << json.Err;
    const std::string title = "\"title\": \"" + std::string(kProgramTitle) + " [Aozora.ini]\"";
    // The subject's backslash is doubled once by JSON and once more by the C++ literal.
    for (const char* part : {title.c_str(), "\"name-case\": 1,", "\"kind\": \"name-case\"", "\"section\": \"Play\"",
                             "\"subject\": \"Images\\\\Play.PNG\"", "\"summary\": \"report: "})
        EXPECT_NE(json.Out.find(part), std::string::npos) << part << "\n" << json.Out;

    // No "tmp" beside the side files, nothing beside the skin.
    EXPECT_EQ(Snapshot(kExample.parent_path()), skinBefore);
    EXPECT_EQ(Snapshot(fx.DataDir()), dataBefore);
}

TEST_F(ReportCommands, ConvertPrintsTheSummaryAndWritesTheReportOnRequest)
{
    fs::copy(kExample.parent_path(), fx.SkinDir(), fs::copy_options::recursive);
    const fs::path output = fx.Root() / "out" / "Blue.ssf";
    fs::create_directories(output.parent_path());

    const auto plain = RunO2t(Args({"convert", (fx.SkinDir() / "Aozora.ini").string(), "-o", output.string()}));
    ASSERT_EQ(plain.Status, 0) << plain.Err;
    const std::string summary = Lines(plain.Out).back();
    EXPECT_TRUE(summary.starts_with("report: ") && summary.find("1 name found ignoring case") != std::string::npos)
        << summary;
    // The report is named after the output, Blue.ssf giving Blue.report.txt, and without --report
    // it must not appear.
    EXPECT_FALSE(fs::exists(fx.Root() / "out" / "Blue.report.txt"));

    const auto withReport =
        RunO2t(Args({"convert", (fx.SkinDir() / "Aozora.ini").string(), "-o", output.string(), "--report"}));
    ASSERT_EQ(withReport.Status, 0) << withReport.Err;
    const fs::path report = fx.Root() / "out" / "Blue.report.txt";
    // The report's path gets a line of its own, and the summary still comes last.
    EXPECT_TRUE(HasLine(withReport.Out, report.string())) << withReport.Out;
    EXPECT_EQ(Lines(withReport.Out).back(), summary);
    const std::string written = testsupport::ReadText(report);
    // In the written file the summary is the first line, as in the output of check, and word for
    // word the one convert prints.
    EXPECT_EQ(Lines(written).front(), summary);
    EXPECT_TRUE(HasLine(written, kPlayNote)) << written;
}

TEST_F(ReportCommands, BatchSumsTheNotesAndWritesOneReportPerSkin)
{
    fs::copy(kExample.parent_path(), fx.SkinDir(), fs::copy_options::recursive);
    const fs::path out = fx.Root() / "out";
    const auto run = RunO2t(Args({"batch", fx.SkinDir().string(), "-o", out.string(), "-j", "2", "--report"}));
    ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    const auto lines = Lines(run.Out);
    // Guards the two index accesses below, which would read past the end if batch printed less.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "converted: 2, failed: 0");
    // Play in Aozora, Stop in Yuuyake.
    EXPECT_NE(lines[1].find("2 names found ignoring case"), std::string::npos) << lines[1];
    EXPECT_TRUE(HasLine(testsupport::ReadText(out / "Aozora.report.txt"), kPlayNote));
    EXPECT_NE(testsupport::ReadText(out / "Yuuyake.report.txt").find("IMAGES\\Stop.png"), std::string::npos);
}

TEST_F(ReportCommands, ASkinWithNothingDrawnSaysSoWhereverTheReportIsShown)
{
    // Name serves as the skin's folder, its file name and the start of the batch output folder, so
    // the two cases never share files.
    struct TCase {
        const char* Name;
        const char* Text;
        const char* Subject;
        bool Empty; // nothing in it at all: said on the summary line, listed apart by a batch
    } const cases[] = {
        {"NoWindow", "[Play]\r\nPosX=1\r\nPosY=1\r\n", "Window なし", false},
        {"Empty", "; nothing\r\n", "要素なし", true},
    };
    // NoWindow has an element but no window to draw it in, and still counts as converted. Empty
    // holds only a comment line, and batch counts it apart. Both get the same "nothing-drawn"
    // note, with a different subject.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = fx.Root() / c.Name;
        const fs::path skin = fx.WriteSkinFile(fs::path(c.Name) / (std::string(c.Name) + ".ini"), c.Text);
        const std::string note = std::string("nothing-drawn ") + c.Subject + ": ";

        const auto check = RunO2t(Args({"check", skin.string()}));
        ASSERT_EQ(check.Status, 0) << check.Err;
        EXPECT_EQ(Lines(check.Out).front(), "report: 1 note (1 skin with nothing drawn)") << check.Out;
        EXPECT_NE(check.Out.find(note), std::string::npos) << check.Out;

        const auto convert = RunO2t(Args({"convert", skin.string(), "-o", (folder / "out" / "Out.ssf").string()}));
        ASSERT_EQ(convert.Status, 0) << convert.Err;
        // Only convert adds the ending about an empty skin; the summary from check above is the
        // same for both cases.
        EXPECT_EQ(Lines(convert.Out).back(), std::string("report: 1 note (1 skin with nothing drawn)") +
                                                 (c.Empty ? "; nothing in the skin: no element" : ""))
            << convert.Out;

        const fs::path out = fx.Root() / (std::string(c.Name) + "-batch");
        // batch is given a single skin file here, not a folder. An empty skin is no failure, so
        // the status stays 0 in both cases.
        const auto batch = RunO2t(Args({"batch", skin.string(), "-o", out.string(), "--gallery"}));
        ASSERT_EQ(batch.Status, 0) << batch.Out << batch.Err;
        EXPECT_TRUE(HasLine(batch.Out, "report: 1 note (1 skin with nothing drawn)")) << batch.Out;
        // The middle count appears only when there is an empty skin; otherwise the line keeps its
        // short form.
        EXPECT_TRUE(HasLine(batch.Out,
                            c.Empty ? "converted: 0, with nothing in them: 1, failed: 0" : "converted: 1, failed: 0"))
            << batch.Out;
        // Comparing with the flag tests both sides: the line must be there for the empty skin and
        // must be missing for the other.
        EXPECT_EQ(HasLine(batch.Out, "nothing in it: " + PathToUtf8(skin)), c.Empty) << batch.Out;
        // The gallery page has to show the note's kind for the empty skin too, although nothing
        // was converted.
        EXPECT_NE(testsupport::ReadText(out / "index.html").find("<code>nothing-drawn</code>"), std::string::npos);
    }
}

} // namespace
