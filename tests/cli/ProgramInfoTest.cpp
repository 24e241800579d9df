// What o2t says of itself: its version and its help, each with exit status 0
// and nothing on the error stream.

#include <gtest/gtest.h>

#include <sstream>

#include "base/Version.h"
#include "cli/CliRun.h"
#include "cli/Subcommands.h"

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
    for (const char* word : {"--version", "--data-dir"})
        EXPECT_NE(run.Out.find(word), std::string::npos) << word;
    // Every command the parser runs, each on a line of its own with what it does.
    std::ostringstream out, err;
    TCliContext context{out, err, std::nullopt};
    TCommandAction action;
    std::filesystem::path dataDir;
    const std::unique_ptr<const CLI::App> app = MakeO2tApp(context, action, dataDir);
    const std::vector<const CLI::App*> commands = app->get_subcommands([](const CLI::App*) { return true; });
    ASSERT_FALSE(commands.empty());
    for (const CLI::App* command : commands) {
        const std::string line = "\n  " + command->get_name() + " ";
        const std::size_t at = run.Out.find(line);
        ASSERT_NE(at, std::string::npos) << command->get_name();
        const std::size_t end = run.Out.find('\n', at + 1);
        EXPECT_NE(run.Out.substr(at, end - at).find(command->get_description()), std::string::npos)
            << command->get_name();
    }
}

TEST(ProgramInfo, UnknownOptionStaysAUsageError)
{
    const auto run = RunO2t({"--versions"});
    EXPECT_EQ(run.Status, 2);
}

} // namespace
