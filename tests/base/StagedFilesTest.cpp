// Files staged beside their targets change together, and the names of this
// tool's temporaries are told from every other name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/StagedFiles.h"
#include "support/TestSupport.h"

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#endif

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TTempDir;
using testsupport::WriteBytes;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    // Takes in subfolders and any temporary still there, but doesn't look inside folders. The
    // names are sorted because the iteration order is unspecified.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TemporaryNames, AreToldFromEveryOtherName)
{
    struct TCase {
        const char* Name;
        const char* Target;       // what it stands for; "" for none
        const char* LegacyTarget; // the same, with earlier versions' names counted
    };
    // A current name is the target's name, ".o2t-", twelve lower-case hex digits and ".tmp". An
    // earlier one ends in ".tmp" and digits: one and nine are accepted here, none and ten are not.
    // The earlier form counts only when WithLegacy is passed.
    const TCase cases[] = {
        {"main.png.o2t-0123456789ab.tmp", "main.png", "main.png"},
        {"a b.ssf.o2t-ffffffffffff.tmp", "a b.ssf", "a b.ssf"},
        {"main.png.tmp123456789", "", "main.png"},
        {"main.png.tmp7", "", "main.png"},
        {"main.png.tmp1234567890", "", ""}, // ten digits: never ours
        {"main.png.tmp", "", ""},
        {"main.png.o2t-0123456789AB.tmp", "", ""}, // upper-case hex: never ours
        {"main.png.o2t-0123456789a.tmp", "", ""},  // eleven digits
        {".o2t-0123456789ab.tmp", "", ""},         // stands for no name
        {".tmp5", "", ""},
        {"notes.txt", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TemporaryTargetOf(c.Name), fs::path(c.Target));
        EXPECT_EQ(TemporaryTargetOf(c.Name, TTemporaryNames::WithLegacy), fs::path(c.LegacyTarget));
    }
    // Every new name is one of ours, and stands for its file.
    TTempDir dir;
    // The temporary lies in the target's own folder, so putting it in place is a rename within one
    // folder.
    const fs::path temp = TemporaryNameFor(dir / "main.png");
    EXPECT_EQ(temp.parent_path(), dir.Path());
    EXPECT_EQ(TemporaryTargetOf(temp.filename()), fs::path("main.png"));
    // A second call for the same target must give another name, or two writers could end up
    // sharing one temporary.
    EXPECT_NE(TemporaryNameFor(dir / "main.png"), temp);
}

TEST(StagedFiles, ChangeNothingUntilCommittedAndLeaveNothingWhenDropped)
{
    TTempDir dir;
    WriteBytes(dir / "a", "old a");
    {
        // The inner block destroys the staged files without a Commit, which has to remove their
        // temporaries and leave the old "a" alone.
        TStagedFiles files;
        files.Stage(dir / "a", Bytes("new a"));
        files.Stage(dir / "b", Bytes("new b"));
        EXPECT_EQ(ReadText(dir / "a"), "old a");
        EXPECT_FALSE(fs::exists(dir / "b"));
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a"});
    EXPECT_EQ(ReadText(dir / "a"), "old a");
}

TEST(StagedFiles, CommitPutsEveryFileInPlaceAndAStagedTargetAgainReplacesItsBytes)
{
    TTempDir dir;
    WriteBytes(dir / "a", "old a");
    TStagedFiles files;
    files.Stage(dir / "a", Bytes("first a"));
    files.Stage(dir / "b", Bytes("b"));
    // Staging "a" again replaces the bytes staged first. The list of names below also shows that
    // the first temporary is gone.
    files.Stage(dir / "a", Bytes("second a"));
    files.Commit();
    EXPECT_EQ(ReadText(dir / "a"), "second a");
    EXPECT_EQ(ReadText(dir / "b"), "b");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a", "b"}));
}

TEST(StagedFiles, AFailedStageNamesTheTargetAndKeepsWhatWasStaged)
{
    TTempDir dir;
    fs::create_directory(dir / "folder");
    TStagedFiles files;
    files.Stage(dir / "a", Bytes("a"));
    try {
        files.Stage(dir / "folder", Bytes("x"));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), EFCreateError(dir / "folder", EISDIR).what());
    }
    files.Commit();
    EXPECT_EQ(ReadText(dir / "a"), "a");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a", "folder"}));
}

// A record that is not this tool's whole one, or that names files other than
// its targets' own temporaries, moves and removes nothing but itself.
TEST(RecoverCommit, TrustsOnlyAWholeRecordOfItsOwnTemporaries)
{
    const struct {
        const char* Name;
        std::string Record;
    } cases[] = {
        {"empty", ""},
        {"cut short", "o2t-commit 1\na\ta.o2t-0123456789ab.tmp\t"},
        {"another header", "o2t-commit 9\na\ta.o2t-0123456789ab.tmp\t\n"},
        {"aside is another file", "o2t-commit 1\na\ta.o2t-0123456789ab.tmp\tb\n"},
        {"outside its folder", "o2t-commit 1\n../a\t../a.o2t-0123456789ab.tmp\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir / "a", "a");
        WriteBytes(dir / "b", "b");
        WriteBytes(dir / "T.o2t-commit", c.Record);
        RecoverCommit(dir / "T.o2t-commit");
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(ReadText(dir / "a"), "a");
    }
}

// A pass cut after its last rename is finished: the old files moved aside
// are removed; one cut before is undone, a new target where none was too.
TEST(RecoverCommit, FinishesAPassWhoseFilesAreAllInPlaceAndUndoesAnyOther)
{
    const std::string record = "o2t-commit 1\na\ta.o2t-00000000000a.tmp\ta.o2t-00000000000b.tmp\n"
                               "n\tn.o2t-00000000000c.tmp\t\n";
    const struct {
        const char* Name;
        const char* NewN;   // where the new file of "n" lies
        const char* AAfter; // what "a" holds afterwards
        std::vector<std::string> After;
    } cases[] = {
        {"cut after the last rename", "n", "new a", {"a", "n"}},
        {"cut before it", "n.o2t-00000000000c.tmp", "old a", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir dir;
        WriteBytes(dir / "a", "new a");
        WriteBytes(dir / "a.o2t-00000000000b.tmp", "old a");
        WriteBytes(dir / c.NewN, "new n");
        WriteBytes(dir / "T.o2t-commit", record);
        RecoverCommit(dir / "T.o2t-commit");
        EXPECT_EQ(Names(dir.Path()), c.After);
        EXPECT_EQ(ReadText(dir / "a"), c.AAfter);
    }
}

#ifdef _WIN32
// Another program that opens the target without sharing it, for a while.
class THeldFile {
  public:
    THeldFile(const fs::path& path, std::chrono::milliseconds duration)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
          releaser_([this, duration] {
              std::this_thread::sleep_for(duration);
              CloseHandle(handle_);
          })
    {
    }
    ~THeldFile() { releaser_.join(); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
    std::thread releaser_;
};

TEST(ReplaceFileWith, WaitsForAProgramThatHoldsTheTargetForAMoment)
{
    TTempDir dir;
    WriteBytes(dir / "t", "old");
    THeldFile held(dir / "t", std::chrono::milliseconds(300));
    // Without this check a failed open would leave the target free, and the write would succeed
    // without having waited for anything.
    ASSERT_TRUE(held.Held());
    // Starts while the target is held, so it has to keep trying for longer than the 300 ms until
    // the handle is closed.
    WriteFileAtomic(dir / "t", Bytes("new"));
    EXPECT_EQ(ReadText(dir / "t"), "new");
}

TEST(ReplaceFileWith, SaysAnotherProgramUsesATargetHeldLonger)
{
    TTempDir dir;
    WriteBytes(dir / "t", "old");
    // Longer than the write is willing to wait: it must give up with EBUSY before the 2500 ms are
    // over.
    THeldFile held(dir / "t", std::chrono::milliseconds(2500));
    ASSERT_TRUE(held.Held());
    try {
        WriteFileAtomic(dir / "t", Bytes("new"));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), EFCreateError(dir / "t", EBUSY).what());
    }
    // Compares names only, because the target may still be held here and opening it to read could
    // fail. The single name shows that the temporary was removed after the failure.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"t"});
}
#endif

} // namespace
