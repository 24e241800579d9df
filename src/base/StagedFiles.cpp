/*
 * Saves a group of files in two steps. Stage writes each file's bytes to a temporary beside its
 * target and records the pair; Commit flushes the temporaries and then renames them. Entries stay
 * in the list until their rename is done, so Discard, which the destructor also calls, knows what
 * is left to remove.
 */
#include "base/StagedFiles.h"

#include <algorithm>
#include <system_error>

#include "base/FileIO.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// Temporaries a cut save left for this very target, also under the names of
// earlier versions: the name says exactly which file they stood for.
void RemoveTemporariesOf(const fs::path& target)
{
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (TemporaryTargetOf(name, TTemporaryNames::WithLegacy) == target.filename()) RemoveFileQuietly(it->path());
    }
}

} // namespace

void TStagedFiles::Discard()
{
    for (const TEntry& entry : entries_)
        RemoveFileQuietly(entry.Temp);
    entries_.clear();
}

void TStagedFiles::Stage(const fs::path& target, std::span<const std::uint8_t> bytes)
{
    auto same = [&](const TEntry& entry) { return entry.Target == target; };
    const auto staged = std::find_if(entries_.begin(), entries_.end(), same);
    // Must run before the new temporary is written, which it would match too. For a target already
    // staged it is skipped, as it would delete the temporary that entry still holds.
    if (staged == entries_.end()) RemoveTemporariesOf(target);
    const fs::path temp = WriteTemporaryBeside(target, bytes);
    if (staged != entries_.end()) {
        // The old temporary goes only after the new one is written, so a failed write leaves the
        // earlier staging intact.
        RemoveFileQuietly(staged->Temp);
        staged->Temp = temp;
    } else {
        entries_.push_back({target, temp});
    }
}

void TStagedFiles::Commit()
{
    // All flushes come before the first rename: if one throws, no target has been touched and the
    // entries are still there for Discard.
    for (const TEntry& entry : entries_)
        FlushFileToDisk(entry.Temp, entry.Target);
    // Counts finished renames and is declared outside the try so that the handler can read it. If
    // the second of three fails it is 1: the first entry is dropped, the other two stay for
    // Discard.
    std::size_t renamed = 0;
    try {
        for (; renamed < entries_.size(); ++renamed)
            ReplaceFileWith(entries_[renamed].Target, entries_[renamed].Temp);
    } catch (...) {
        // What was renamed is in place; Discard removes the rest.
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(renamed));
        throw;
    }
    entries_.clear();
}

void RemoveLeftoverTemporaries(const fs::path& folder)
{
    std::error_code ec;
    // An error while opening or stepping through the folder sets ec and ends the loop quietly.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!TemporaryTargetOf(it->path().filename()).empty()) RemoveFileQuietly(it->path());
}

} // namespace o2t
