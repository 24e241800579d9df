#pragma once
// Runs o2t in-process with its output caught, and builds archives of the
// example skins.

#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "base/Encoding.h"
#include "support/ArchiveFixtures.h"
#include "support/TestSupport.h"

namespace clitest {

using namespace o2t;

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline TRun RunO2t(std::vector<std::string> args)
{
    args.insert(args.begin(), "o2t");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    TRun run;
    run.Status = o2t::RunO2t(static_cast<int>(argv.size()), argv.data(), out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// The arguments after "--data-dir DIR", which every test gives its own
// side files with.
inline std::vector<std::string> WithDataDir(const std::filesystem::path& dataDir, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--data-dir", dataDir.string()});
    return args;
}

// The example folder "Aozora" (two faces sharing "images/") as a ZIP made
// on Japanese Windows: everything below the folder "青空", names in code
// page 932 with "\" and without the UTF-8 flag.
inline std::string ExampleSkinsZip()
{
    const std::filesystem::path folder = testsupport::SourceDir() / "examples" / "skins" / "Aozora";
    std::vector<testsupport::TZipEntry> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string name = "青空/" + entry.path().lexically_relative(folder).generic_string();
        for (char& c : name)
            if (c == '/') c = '\\';
        entries.push_back({Utf8ToAnsi(name).value(), testsupport::ReadText(entry.path())});
    }
    return testsupport::MakeZip(entries);
}

} // namespace clitest
