/*
 * Exercises reading, atomic writing and folder creation on real files in a temporary folder, and
 * compares the text of a thrown error with that of one built from the expected errno value. Reads
 * and failing writes are driven by tables: a row's function prepares the folder and returns the
 * path, then the test loop makes the call and judges the outcome. Each row gets a folder of its
 * own, so no case sees what another left. After writes the folder is listed as well, so a leftover
 * temporary fails the test even when the target is right.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "base/Errors.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TTempDir;
using testsupport::WriteBytes;

// Names in the folder that are not one of the given ones: temporaries left
// behind by a failed write.
std::vector<std::string> Strays(const fs::path& folder, std::initializer_list<std::string> expected)
{
    std::vector<std::string> strays;
    // The walk is recursive and reports folders too, so a caller must also expect the parent
    // folder of a nested target.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) strays.push_back(name);
    }
    return strays;
}

struct TReadCase {
    const char* Name;
    std::function<fs::path(const TTempDir&)> Make;
    // The limit is inclusive: 100 bytes pass a limit of 100, while 101 bytes give EFBIG.
    std::uintmax_t MaxBytes;
    int ErrorCode; // 0: the read succeeds
};

const TReadCase kReadCases[] = {
    {"file at the limit",
     [](const TTempDir& d) {
         WriteBytes(d / "f", std::string(100, 'x'));
         return d / "f";
     },
     100, 0},
    {"one byte past the limit",
     [](const TTempDir& d) {
         WriteBytes(d / "f", std::string(101, 'x'));
         return d / "f";
     },
     100, EFBIG},
    {"empty file",
     [](const TTempDir& d) {
         // Zero bytes do not exceed a limit of zero, so this read succeeds with an empty result.
         WriteBytes(d / "f", "");
         return d / "f";
     },
     0, 0},
    {"folder", [](const TTempDir& d) { return d.Path(); }, kMaxFileBytes, EISDIR},
#ifdef _WIN32
    // Device names name a device in every folder, with any extension.
    {"device NUL", [](const TTempDir& d) { return d / "NUL"; }, kMaxFileBytes, ENODEV},
    {"device con.txt", [](const TTempDir& d) { return d / "con.txt"; }, kMaxFileBytes, ENODEV},
    {"device COM1", [](const TTempDir& d) { return d / "COM1"; }, kMaxFileBytes, ENODEV},
    {"device lpt9.ini", [](const TTempDir& d) { return d / "lpt9.ini"; }, kMaxFileBytes, ENODEV},
#else
    {"pipe",
     [](const TTempDir& d) {
         ::mkfifo((d / "p").c_str(), 0600);
         // Nobody writes to this pipe, so a plain blocking open for reading would hang the test
         // instead of failing it.
         return d / "p";
     },
     kMaxFileBytes, ENODEV},
#endif
    {"missing", [](const TTempDir& d) { return d / "missing"; }, kMaxFileBytes, ENOENT},
    {"past the tool's own limit",
     [](const TTempDir& d) {
         // Two bytes are enough here: the row shows that a limit above kMaxFileBytes is accepted
         // as an argument.
         WriteBytes(d / "f", "12");
         return d / "f";
     },
     kMaxFileBytes + 1, 0},
};

TEST(ReadFileBytes, RefusesWhatIsNoFileOrTooLargeWithTheSystemText)
{
    for (const TReadCase& c : kReadCases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        const fs::path path = c.Make(dir);
        if (c.ErrorCode == 0) {
            EXPECT_EQ(ReadFileBytes(path, c.MaxBytes).size(), fs::file_size(path));
            continue;
        }
        try {
            ReadFileBytes(path, c.MaxBytes);
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            // Building the expected error from the same path and code keeps the system's own
            // wording out of the test.
            EXPECT_EQ(std::string(e.what()), EFOpenError(path, c.ErrorCode).what());
        }
    }
}

struct TWriteCase {
    const char* Name;
    // Prepares the folder and returns the target.
    std::function<fs::path(const TTempDir&)> Make;
    // At 64, the 1000 bytes the test writes cannot fit, so the write fails with EFBIG, which plays
    // the part of a full disk.
    std::uint64_t FileSizeLimit; // 0: no limit
    int ErrorCode;
};

const TWriteCase kWriteCases[] = {
    {"full disk",
     [](const TTempDir& d) {
         WriteBytes(d / "t", "old");
         return d / "t";
     },
     64, EFBIG},
    {"target is a folder",
     [](const TTempDir& d) {
         fs::create_directory(d / "t");
         return d / "t";
     },
     0, EISDIR},
    {"folder missing", [](const TTempDir& d) { return d / "no" / "t"; }, 0, ENOENT},
    {"folder is a file",
     [](const TTempDir& d) {
         WriteBytes(d / "no", "x");
         return d / "no" / "t";
     },
     0, ENOTDIR},
};

TEST(WriteFileAtomic, AFailedWriteKeepsTheOldTargetAndLeavesNoTemporary)
{
    const std::vector<std::uint8_t> bytes(1000, 'n');
    for (const TWriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.Name);
        if (c.FileSizeLimit && !testsupport::kCanLimitFileSize) {
            std::printf("skipped \"%s\": %s\n", c.Name, testsupport::kNoFileSizeLimit);
            continue;
        }
        TTempDir dir;
        const fs::path target = c.Make(dir);
        // Noted before the write, because only a target that was a file has old content to compare
        // afterwards.
        const bool wasFile = fs::is_regular_file(target);
        try {
            // Lives inside the try block, so it is destroyed before the handler and the checks
            // below run, also when the write throws.
            std::optional<testsupport::TFileSizeLimit> limit;
            if (c.FileSizeLimit) limit.emplace(c.FileSizeLimit);
            WriteFileAtomic(target, bytes);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), EFCreateError(target, c.ErrorCode).what());
        }
        if (wasFile) {
            EXPECT_EQ(ReadText(target), "old");
        }
        // The target and its parent may exist, anything else is a stray. For "no/t" the parent is
        // "no"; for "t" it is empty and matches no entry.
        const std::string relative = fs::relative(target, dir.Path()).string();
        const std::string parent = fs::path(relative).parent_path().string();
        EXPECT_EQ(Strays(dir.Path(), {relative, parent}), std::vector<std::string>{});
    }
}

TEST(CreateFolders, MakesEveryMissingLevelAndNamesTheFolderItCannotMake)
{
    TTempDir dir;
    CreateFolders(dir / "a" / "b" / "c");
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    WriteBytes(dir / "a" / "b" / "keep", "k");
    // A folder that already exists is no error, and what it holds stays.
    CreateFolders(dir / "a" / "b");
    EXPECT_EQ(ReadText(dir / "a" / "b" / "keep"), "k");

    WriteBytes(dir / "file", "x");
    // The file blocks both as the last level and as a level on the way. Either way the error names
    // the folder asked for.
    for (const fs::path& folder : {dir / "file", dir / "file" / "sub"}) {
        SCOPED_TRACE(folder.string());
        try {
            CreateFolders(folder);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), EFolderCreateError(folder, ENOTDIR).what());
        }
    }
    EXPECT_EQ(ReadText(dir / "file"), "x");
}

TEST(WriteFileAtomic, ReplacesTheTargetWhole)
{
    TTempDir dir;
    // The old content is much longer than the new, so bytes left from it would show in the
    // comparison.
    WriteBytes(dir / "t", std::string(5000, 'o'));
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    WriteFileAtomic(dir / "t", bytes);
    EXPECT_EQ(ReadText(dir / "t"), "new");
    EXPECT_EQ(Strays(dir.Path(), {"t"}), std::vector<std::string>{});
}

} // namespace
