#include "base/StagedFiles.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Errors.h"
#include "base/FileIO.h"
#include "base/NativeText.h"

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
    if (staged == entries_.end()) RemoveTemporariesOf(target);
    const fs::path temp = WriteTemporaryBeside(target, bytes);
    if (staged != entries_.end()) {
        RemoveFileQuietly(staged->Temp);
        staged->Temp = temp;
    } else {
        entries_.push_back({target, temp, {}});
    }
}

namespace {

using TEntry = TStagedFiles::TEntry;

constexpr std::string_view kRecordHeader = "o2t-commit 1";

std::string RelativeText(const fs::path& folder, const fs::path& file)
{
    return file.empty() ? std::string() : GenericPathToUtf8(file.lexically_relative(folder));
}

// One line a pass: target, new file, old file's place (empty: none), each
// relative to the record's folder, separated by tabs.
void WriteRecord(const fs::path& record, const std::vector<TEntry>& entries)
{
    const fs::path folder = record.parent_path();
    std::string text(kRecordHeader);
    text += '\n';
    for (const TEntry& e : entries)
        text += RelativeText(folder, e.Target) + '\t' + RelativeText(folder, e.Temp) + '\t' +
                RelativeText(folder, e.Aside) + '\n';
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const fs::path temp = WriteTemporaryBeside(record, bytes);
    try {
        FlushFileToDisk(temp, record);
        ReplaceFileWith(record, temp);
    } catch (...) {
        RemoveFileQuietly(temp);
        throw;
    }
}

// A path of the record, below its folder and nowhere else.
bool RecordPath(const fs::path& folder, std::string_view text, fs::path& path)
{
    const fs::path relative = Utf8ToPath(text).lexically_normal();
    if (relative.empty() || relative.is_absolute() || relative.has_root_name() || *relative.begin() == "..")
        return false;
    path = folder / relative;
    return true;
}

// The record's entries; false for a record that is not one of this tool's
// whole ones, or names files other than a target and its own temporaries.
bool ReadRecord(const fs::path& record, std::vector<TEntry>& entries)
{
    std::string text;
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(record, 1u << 20);
        text.assign(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return false;
    }
    const fs::path folder = record.parent_path();
    std::size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return false; // cut short: never a whole record
        const std::string_view line = std::string_view(text).substr(at, end - at);
        at = end + 1;
        if (header) {
            if (line != kRecordHeader) return false;
            header = false;
            continue;
        }
        const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string_view::npos || tab2 == std::string_view::npos) return false;
        TEntry e;
        if (!RecordPath(folder, line.substr(0, tab1), e.Target) ||
            !RecordPath(folder, line.substr(tab1 + 1, tab2 - tab1 - 1), e.Temp))
            return false;
        const std::string_view aside = line.substr(tab2 + 1);
        if (!aside.empty() && !RecordPath(folder, aside, e.Aside)) return false;
        // Only a target's own temporaries are ever moved or removed.
        const auto ownTemporary = [&e](const fs::path& p) {
            return p.parent_path() == e.Target.parent_path() && TemporaryTargetOf(p.filename()) == e.Target.filename();
        };
        if (!ownTemporary(e.Temp) || (!e.Aside.empty() && !ownTemporary(e.Aside))) return false;
        entries.push_back(std::move(e));
    }
    return !header;
}

void RemoveFile(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) throw EFCreateError(path, ec.default_error_condition().value());
}

bool AllInPlace(const std::vector<TEntry>& entries)
{
    return std::all_of(entries.begin(), entries.end(),
                       [](const TEntry& e) { return !FileExists(e.Temp) && FileExists(e.Target); });
}

// Every target as before the pass, from what lies on the disk: an old file
// moved aside goes back over the target, a new file where there was none is
// removed, and the new files not put in place go. Every entry is tried;
// throws the first failure.
void UndoPass(const std::vector<TEntry>& entries)
{
    std::exception_ptr failure;
    for (const TEntry& e : entries) {
        try {
            if (!e.Aside.empty() && FileExists(e.Aside))
                ReplaceFileWith(e.Target, e.Aside);
            else if (e.Aside.empty() && !FileExists(e.Temp) && FileExists(e.Target))
                RemoveFile(e.Target);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        RemoveFileQuietly(e.Temp);
    }
    if (failure) std::rethrow_exception(failure);
}

void FinishPass(const std::vector<TEntry>& entries, const fs::path& record)
{
    for (const TEntry& e : entries)
        if (!e.Aside.empty()) RemoveFileQuietly(e.Aside);
    if (!record.empty()) RemoveFileQuietly(record);
}

} // namespace

void TStagedFiles::Commit(const fs::path& record)
{
    for (const TEntry& entry : entries_)
        FlushFileToDisk(entry.Temp, entry.Target);
    for (TEntry& entry : entries_)
        entry.Aside = FileExists(entry.Target) ? TemporaryNameFor(entry.Target) : fs::path();
    if (!record.empty()) {
        // A record a save cut while writing it left; never a whole one.
        RemoveTemporariesOf(record);
        WriteRecord(record, entries_);
    }
    try {
        for (const TEntry& entry : entries_)
            if (!entry.Aside.empty()) MoveFileTo(entry.Target, entry.Aside);
        for (const TEntry& entry : entries_)
            ReplaceFileWith(entry.Target, entry.Temp);
    } catch (...) {
        const std::vector<TEntry> entries = std::move(entries_);
        entries_.clear();
        try {
            UndoPass(entries);
            if (!record.empty()) RemoveFileQuietly(record);
        } catch (...) {
            // The record stays: the next save to this place finishes the undo.
        }
        throw;
    }
    FinishPass(entries_, record);
    entries_.clear();
}

void RecoverCommit(const fs::path& record)
{
    if (!FileExists(record)) return;
    std::vector<TEntry> entries;
    if (!ReadRecord(record, entries)) {
        RemoveFileQuietly(record);
        return;
    }
    if (AllInPlace(entries)) {
        FinishPass(entries, record);
        return;
    }
    UndoPass(entries);
    RemoveFile(record);
}

void RemoveLeftoverTemporaries(const fs::path& folder)
{
    std::error_code ec;
    // An error while opening or stepping through the folder sets ec and ends the loop quietly.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!TemporaryTargetOf(it->path().filename()).empty()) RemoveFileQuietly(it->path());
}

} // namespace o2t
