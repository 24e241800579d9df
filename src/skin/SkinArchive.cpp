/*
 * Unpacks a zip or LHA archive into a temporary folder and finds the skins in it. The constructor
 * does all the work: Extract runs one TExtraction, which checks and writes the entries in archive
 * order, and then ranks the skins among the written files. Failures leave it as exceptions, so an
 * object that exists holds at least one skin, and the later methods only derive titles and save
 * names from that list. OpenSkinArchive can share extractions between callers through a list
 * guarded by a mutex.
 */
#include "skin/SkinArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/NativeText.h"
#include "base/TextHelpers.h"
#include "skin/ArchiveFiles.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

// Serves both as the block size for reading the archive and as the size of the buffer in
// WriteFile, which lies on the stack.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::string Quoted(const fs::path& path)
{
    return "\"" + PathToUtf8(path) + "\"";
}

// Frees the reader on every way out of Run, the exceptions included.
struct TArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using TArchiveReader = std::unique_ptr<archive, TArchiveFree>;

// An entry name split into folders after decoding, so that the second byte
// of a double-byte character is never taken for a "\".
struct TEntryName {
    std::vector<std::string> Parts;
    bool Escapes = false; // absolute, a drive, or a ".." step
};

// "skin/./a.bmp" gives the parts "skin" and "a.bmp": empty and "." steps vanish. Any ".." sets
// Escapes, even in "a/../b", which would end inside the folder. The name must be UTF-8, where no
// byte of a longer character equals "/" or "\", so walking by bytes is enough.
TEntryName SplitEntryName(std::string_view name)
{
    TEntryName result;
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) result.Escapes = true;
    std::string current;
    auto finish = [&] {
        if (current == "..")
            result.Escapes = true;
        else if (!current.empty() && current != ".")
            result.Parts.push_back(current);
        current.clear();
    };
    for (char c : name) {
        if (c == '/' || c == '\\')
            finish();
        else
            current += c;
    }
    // The last part has no separator after it, so the loop has not stored it yet.
    finish();
    // "C:" and the like name a drive of the system that made the archive.
    if (!result.Parts.empty()) {
        // "C:\a.bmp" has "C:" as its first part and "C:a.bmp" has itself: both match. The cast is
        // needed because isalpha is undefined for negative char values.
        const std::string& first = result.Parts.front();
        if (first.size() >= 2 && first[1] == ':' && std::isalpha(static_cast<unsigned char>(first[0])))
            result.Escapes = true;
    }
    return result;
}

// One extraction: the archive's reader, where the entries go and what they
// have cost so far.
class TExtraction {
  public:
    // Keeps references only, so the arguments must outlive the object. Extract builds it and calls
    // Run in one expression, which keeps even temporaries alive long enough.
    TExtraction(const fs::path& archivePath, const fs::path& folder, const TArchiveLimits& limits)
        : path_(archivePath), folder_(folder), limits_(limits)
    {
    }

    // The relative parts of every file written; the notes of skipped entries.
    void Run(std::vector<std::vector<std::string>>& files, std::vector<TReportItem>& notes)
    {
        TUtf8EntryNames utf8Names(path_);
        // Declared before the reader so that it is destroyed after it: freeing the reader also
        // closes the archive, which may still use its input.
        TArchiveInput input;
        TArchiveReader reader(archive_read_new());
        if (!reader) throw std::bad_alloc();
        // Borrowed from the local reader, so it is valid only while Run is at work.
        a_ = reader.get();
        // The formats come before the option, which is handed to the format readers already
        // registered, and both must come before the archive is opened.
        archive_read_support_format_zip(a_);
        archive_read_support_format_lha(a_);
        // Names without the UTF-8 flag were written by Japanese Windows.
        if (kReaderConvertsEntryNames && archive_read_set_options(a_, "hdrcharset=CP932") != ARCHIVE_OK)
            throw EArchiveError("書庫のファイル名をコード ページ 932 で読む設定ができません (" +
                                std::string(archive_error_string(a_) ? archive_error_string(a_) : "") + ")");
        if (!input.Open(a_, path_, kBlockBytes)) Damaged("");

        std::size_t entries = 0;
        for (;;) {
            archive_entry* entry = nullptr;
            const int status = archive_read_next_header(a_, &entry);
            if (status == ARCHIVE_EOF) break;
            // A warning still leaves a usable header, so only worse results end the extraction.
            if (status != ARCHIVE_OK && status != ARCHIVE_WARN) Damaged("");
            // Every header counts, folders and skipped entries too. With a limit of 100 the 100th
            // entry passes and the 101st throws.
            if (++entries > limits_.MaxEntries)
                throw ELimitError("書庫 " + Quoted(path_) + " のエントリーが上限の " +
                                  std::to_string(limits_.MaxEntries) + " 個を超えています");
            std::string name;
            if (!EntryNameUtf8(entry, name)) {
                // There is no name to show, so the note gives the entry's position, counted from
                // 1. The data need not be read: asking for the next header skips it.
                notes.push_back({TReportKind::ArchiveEntrySkipped, TReportStage::Open, "",
                                 std::to_string(entries) + " 番目のエントリー",
                                 "名前をコード ページ 932 として読めないため展開しませんでした。"
                                 "スキンがこのファイルを使うなら、名前を付け直した書庫を作ってください"});
                continue;
            }
            Entry(entry, name, files);
        }
    }

  private:
    // An empty entryName means that the archive as a whole cannot be read, not one entry of it.
    [[noreturn]] void Damaged(const std::string& entryName) const
    {
        const char* why = a_ ? archive_error_string(a_) : nullptr;
        std::string message = "書庫 " + Quoted(path_);
        if (!entryName.empty()) message += " のエントリー \"" + entryName + "\"";
        message += " は壊れているか、読めない形式です";
        if (why) message += " (" + std::string(why) + ")";
        throw EArchiveError(message);
    }

    // One such entry ends the whole extraction, unlike an unreadable name, which only costs its
    // own entry.
    [[noreturn]] void Refuse(const std::string& entryName, const char* reason) const
    {
        throw EArchiveError("書庫 " + Quoted(path_) + " のエントリー \"" + entryName + "\" は" + reason +
                            "ため、書庫を展開しません");
    }

    void Entry(archive_entry* entry, const std::string& name, std::vector<std::vector<std::string>>& files)
    {
        // The name, link and type checks all come before the first folder or file is made for this
        // entry.
        const TEntryName split = SplitEntryName(name);
        if (split.Escapes) Refuse(name, "展開先のフォルダーの外を指す");
        // A hard link is asked for separately, since its file type can be that of a regular file.
        if (archive_entry_hardlink(entry) != nullptr || archive_entry_filetype(entry) == AE_IFLNK)
            Refuse(name, "リンクである");
        const auto type = archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR) Refuse(name, "通常のファイルでもフォルダーでもない");
        // Resource forks of another system; never part of a skin.
        if (split.Parts.empty() || split.Parts.front() == "__MACOSX") return;

        fs::path target = folder_;
        for (const std::string& part : split.Parts)
            target /= Utf8ToPath(part);
        if (type == AE_IFDIR) {
            MakeFolders(target);
            return;
        }
        // An archive may hold a file without an entry for its folder, or with that entry later on.
        MakeFolders(target.parent_path());
        WriteFile(target, name);
        // Reached only once the file is completely written. A name that occurs twice is listed
        // twice.
        files.push_back(split.Parts);
    }

    void MakeFolders(const fs::path& folder) const
    {
        std::error_code ec;
        // A folder that is already there is no error, so entries may share folders and repeat
        // them.
        fs::create_directories(folder, ec);
        if (ec) throw EFCreateError(folder, ec.value());
    }

    void WriteFile(const fs::path& target, const std::string& name)
    {
        TNewFile output(target);
        std::array<char, kBlockBytes> block;
        for (;;) {
            const la_ssize_t got = archive_read_data(a_, block.data(), block.size());
            if (got == 0) break;
            if (got < 0) Damaged(name);
            // Adds up over all entries and counts the bytes really unpacked, not the sizes the
            // headers state. The test comes before Write, so the block that passes the limit is
            // not written.
            total_ += static_cast<std::uint64_t>(got);
            if (total_ > limits_.MaxTotalBytes)
                throw ELimitError("書庫 " + Quoted(path_) + " を展開すると上限の " +
                                  std::to_string(limits_.MaxTotalBytes >> 20) + " MiB を超えます");
            output.Write(block.data(), static_cast<std::size_t>(got));
        }
        output.Close();
    }

    const fs::path& path_;
    const fs::path& folder_;
    const TArchiveLimits& limits_;
    archive* a_ = nullptr;
    std::uint64_t total_ = 0;
};

} // namespace

// The absolute path keeps later save names beside the archive even if the current folder changes.
// When Extract throws, the members already built are still destroyed, the temporary folder among
// them.
TSkinArchive::TSkinArchive(const fs::path& archivePath, const TArchiveLimits& limits, const fs::path& tempParent)
    : path_(fs::absolute(archivePath)), folder_("o2t-archive-", tempParent)
{
    Extract(limits);
}

namespace {

// What tells a changed file apart; an empty stamp: no file there.
struct TFileStamp {
    std::uintmax_t Size = 0;
    fs::file_time_type Time{};
    bool Exists = false;
    bool operator==(const TFileStamp&) const = default;
};

// A failure at either step gives the empty stamp, never a half-filled one.
TFileStamp StampOf(const fs::path& path)
{
    std::error_code ec;
    TFileStamp stamp;
    stamp.Size = fs::file_size(path, ec);
    if (ec) return {};
    stamp.Time = fs::last_write_time(path, ec);
    if (ec) return {};
    stamp.Exists = true;
    return stamp;
}

struct TKeptArchive {
    fs::path Path;
    TFileStamp Stamp;
    std::shared_ptr<const TSkinArchive> Archive;
};

// On and Archives are to be touched only with Mutex held.
struct TKeptArchives {
    std::mutex Mutex;
    bool On = false;
    std::vector<TKeptArchive> Archives;
};

TKeptArchives& Kept()
{
    static TKeptArchives kept;
    return kept;
}

} // namespace

void KeepExtractedArchives(bool keep)
{
    std::lock_guard lock(Kept().Mutex);
    Kept().On = keep;
    // Gives up only the shares held here: a caller that still has its pointer keeps its
    // extraction.
    if (!keep) Kept().Archives.clear();
}

std::shared_ptr<const TSkinArchive> OpenSkinArchive(const fs::path& archivePath)
{
    TKeptArchives& kept = Kept();
    // Not a lock_guard, because with keeping off the lock is dropped before the slow extraction.
    // With keeping on it is held throughout, so a second caller for the same archive waits and
    // then finds it in the list.
    std::unique_lock lock(kept.Mutex);
    if (!kept.On) {
        lock.unlock();
        return std::make_shared<const TSkinArchive>(archivePath);
    }
    // What is gone or changed is let go, so that its extraction is freed.
    std::erase_if(kept.Archives, [](const TKeptArchive& k) { return StampOf(k.Path) != k.Stamp; });
    // Normalized by text, so "x/../a.zip" and "a.zip" share one entry. Links and letter case are
    // not resolved.
    const fs::path path = fs::absolute(archivePath).lexically_normal();
    for (const TKeptArchive& k : kept.Archives)
        if (k.Path == path) return k.Archive;
    // Taken before the extraction: if the file changes meanwhile, the kept stamp is the old one
    // and the next call extracts anew. Taken afterwards, it would tie the new stamp to old
    // contents.
    const TFileStamp stamp = StampOf(path);
    auto archive = std::make_shared<const TSkinArchive>(archivePath);
    // Without a stamp a later change could not be noticed, so the archive is handed out but not
    // kept.
    if (stamp.Exists) kept.Archives.push_back({path, stamp, archive});
    return archive;
}

void TSkinArchive::Extract(const TArchiveLimits& limits)
{
    std::vector<std::vector<std::string>> files;
    TExtraction(path_, folder_.Path(), limits).Run(files, notes_);
    FindSkins(files);
    if (skins_.empty())
        throw EArchiveError("書庫 " + Quoted(path_) + " にスキン設定ファイル (" + std::string(kSkinFileExtension) +
                            ") がありません");
}

void TSkinArchive::FindSkins(const std::vector<std::vector<std::string>>& files)
{
    std::vector<std::vector<std::string>> found;
    for (const auto& parts : files)
        if (IsSkinEntry(parts)) found.push_back(parts);
    // An entry written twice was extracted once; it is one skin.
    skins_ = RankedSkins(std::move(found), folder_.Path());
}

std::size_t TSkinArchive::FindSkin(std::string_view name) const
{
    return FindNamedSkin(skins_, name, "書庫 " + Quoted(path_));
}

std::string TSkinArchive::Title(std::size_t index) const
{
    // With a single skin the index is not looked at; otherwise one out of range throws.
    const std::string archiveName = PathToUtf8(path_.filename());
    return skins_.size() == 1 ? archiveName : archiveName + ": " + skins_.at(index).Name;
}

std::string TSkinArchive::TitleFor(const fs::path& file) const
{
    const fs::path normal = file.lexically_normal();
    for (std::size_t i = 0; i < skins_.size(); ++i)
        if (skins_[i].File == normal) return Title(i);
    // Some other file, shown by its path inside the archive, so that the temporary folder does not
    // appear.
    return PathToUtf8(path_.filename()) + ": " + GenericPathToUtf8(normal.lexically_relative(folder_.Path()));
}

std::string TSkinArchive::BaseName(std::size_t index) const
{
    if (skins_.size() == 1) return StemOf(PathToUtf8(path_.filename()));
    const std::string file = PathToUtf8(skins_.at(index).File.filename());
    const std::string stem = StemOf(file);
    // The skin counts itself, hence more than 1. Case is folded so that "Main" and "main" do not
    // end up as names that differ only by case.
    const bool shared = std::count_if(skins_.begin(), skins_.end(), [&](const TFoundSkin& skin) {
                            return FoldAscii(StemOf(PathToUtf8(skin.File.filename()))) == FoldAscii(stem);
                        }) > 1;
    if (!shared) return stem;
    // With the stem "main" in two folders, a Name whose stem is "a/main" gives "a-main", which
    // stays a single file name.
    std::string joined = StemOf(skins_[index].Name);
    std::replace(joined.begin(), joined.end(), '/', '-');
    return joined;
}

fs::path TSkinArchive::SaveName(std::size_t index) const
{
    return path_.parent_path() / Utf8ToPath(BaseName(index));
}

bool TSkinArchive::Holds(const fs::path& file) const
{
    // Compares text only and does not ask whether the file exists. "." is the folder itself, a
    // leading ".." lies outside it, and an empty result means there is no relative path, as
    // between two drives.
    const fs::path relative = file.lexically_normal().lexically_relative(folder_.Path());
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

fs::path TSkinArchive::SaveNameFor(const fs::path& file) const
{
    const fs::path normal = file.lexically_normal();
    for (std::size_t i = 0; i < skins_.size(); ++i)
        if (skins_[i].File == normal) return SaveName(i);
    return path_.parent_path() / Utf8ToPath(StemOf(PathToUtf8(file.filename())));
}

} // namespace o2t
