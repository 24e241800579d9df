// What o2t says of itself: its version and its help, each with exit status 0
// and nothing on the error stream.

#include <gtest/gtest.h>

#include "base/Version.h"
#include "cli/CliRun.h"

using namespace o2t;

namespace {

using clitest::RunO2t;

TEST(ProgramInfo, VersionIsTheBuildsOneVersion)
{
    // After a command too: the flag belongs to o2t, which falls through.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"convert", "--version"}}) {
        const auto run = RunO2t(args);
        EXPECT_EQ(run.Status, 0) << args.front();
        EXPECT_EQ(run.Out, VersionLine("o2t") + "\n") << args.front();
        EXPECT_EQ(run.Err, "") << args.front();
    }
    EXPECT_EQ(VersionLine("o2t"), std::string("o2t (Ombrix To Tavrin Converter) ") + kProgramVersion);
}

TEST(ProgramInfo, HelpNamesTheVersionFlagAndEveryCommand)
{
    const auto run = RunO2t({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    for (const char* word : {"--version", "--data-dir", "inspect", "image", "compose", "convert", "batch", "check"})
        EXPECT_NE(run.Out.find(word), std::string::npos) << word;
}

TEST(ProgramInfo, UnknownOptionStaysAUsageError)
{
    const auto run = RunO2t({"--versions"});
    EXPECT_EQ(run.Status, 2);
}

} // namespace
