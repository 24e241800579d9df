#pragma once
// The files of one save, which belong together: each is written beside its
// target first, and only once every one of them is complete and on the disk
// are they put in place, in one quick pass of renames that undoes itself:
// the files it replaces are moved aside first and put back when any step
// fails. A save cut off within the pass (killed, the power lost) leaves a
// record beside its files, from which the next save to the same place, or
// RecoverCommit, finishes or undoes it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace o2t {

class TStagedFiles {
  public:
    TStagedFiles() = default;
    // Removes whatever was staged and not put in place.
    ~TStagedFiles() { Discard(); }
    TStagedFiles(const TStagedFiles&) = delete;
    TStagedFiles& operator=(const TStagedFiles&) = delete;

    // Writes the bytes beside target. Staging a target again replaces what
    // was staged for it; it keeps its place in the order. Temporaries an
    // earlier, cut save left for target are removed. Throws EFCreateError.
    void Stage(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

    // Flushes every staged file to the disk; with a record path, writes the
    // record of the pass there (first removing what a save cut while
    // writing one left) (each target, its new file, and the name its
    // old file is moved aside to, under the temporaries' naming) and flushes
    // it. Then moves every old file aside, renames each new one over its
    // target in the order first staged, removes the old files and last the
    // record. When any step fails, the new files are taken away and the old
    // ones put back, so that every target is as it was, and the record is
    // removed (it stays when even that failed, for RecoverCommit). Throws
    // EFCreateError for the step that failed.
    void Commit(const std::filesystem::path& record = {});

    // Removes whatever was staged and not put in place; the set is empty
    // afterwards.
    void Discard();

    // One file of a pass: its target, the new file staged for it, and where
    // its old file goes (empty for a target that did not exist).
    struct TEntry {
        std::filesystem::path Target;
        std::filesystem::path Temp;
        std::filesystem::path Aside;
    };

  private:
    std::vector<TEntry> entries_;
};

// What a pass cut off left, from its record, if there is one: when every new
// file is in its place the pass is finished (the old files removed),
// otherwise undone (every target as before the pass, the new files
// removed); the record goes last. A record that is not one of this tool's
// whole ones is removed, and nothing else. Throws EFCreateError for a step
// that fails, the record kept for the next try.
void RecoverCommit(const std::filesystem::path& record);

// Removes the temporaries of this tool's that cut saves left in the folder
// (its own names only, never another file). A folder that cannot be read is
// passed over.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace o2t
