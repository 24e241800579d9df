#pragma once
// The files of one save, which belong together: each is written beside its
// target first, and only once every one of them is complete and on the disk
// are they renamed into place, one quick pass of renames. A failure before
// that pass leaves every target as it was; only a cut within the pass itself
// can mix old and new files.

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

    // Flushes every staged file to the disk, then renames each over its
    // target in the order first staged. Throws EFCreateError; the files not
    // renamed by then are removed.
    void Commit();

    // Removes whatever was staged and not put in place; the set is empty
    // afterwards.
    void Discard();

  private:
    struct TEntry {
        std::filesystem::path Target;
        std::filesystem::path Temp;
    };
    std::vector<TEntry> entries_;
};

// Removes the temporaries of this tool's that cut saves left in the folder
// (its own names only, never another file). A folder that cannot be read is
// passed over.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace o2t
