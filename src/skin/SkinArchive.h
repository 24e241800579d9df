#pragma once
// Skins passed around in archives (kSkinArchiveExtensions) made on Japanese Windows.
// The archive is extracted into a private folder that lives as long as the
// object; a skin is then opened from there exactly as from a folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/PrivateFolder.h"
#include "skin/ConversionReport.h"
#include "skin/SkinList.h"

namespace o2t {

// What one archive may hold; beyond it the extraction stops with ELimitError.
struct TArchiveLimits {
    std::uint64_t MaxTotalBytes = std::uint64_t{256} << 20; // every extracted file together
    std::size_t MaxEntries = 10000;                         // files, folders and skipped entries
};

class TSkinArchive {
  public:
    // Extracts the archive below tempParent (default: the system's temporary
    // folder) and finds its skins. Entry names without the UTF-8 flag are
    // code page 932. Throws EFOpenError when the file cannot be read,
    // EArchiveError, ELimitError; nothing is left behind then.
    explicit TSkinArchive(const std::filesystem::path& archivePath, const TArchiveLimits& limits = {},
                          const std::filesystem::path& tempParent = {});

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    // Every ".ini" of the archive outside "__MACOSX/", dot-files and
    // "desktop.ini": the shallowest first, then by name. Never empty.
    const std::vector<TFoundSkin>& Skins() const { return skins_; }
    // Entries left out because their names could not be decoded.
    const std::vector<TReportItem>& Notes() const { return notes_; }

    // The skin a user names: its path inside the archive, its file name, or
    // its file name without ".ini", in any letter case, "\" or "/" between
    // folders. Throws EArchiveError naming the skins there are when none or
    // several match.
    std::size_t FindSkin(std::string_view name) const;

    // What the window title shows for a skin: the archive's file name, and
    // with several skins the skin's path inside it ("pack.zip: b/Face.ini").
    std::string Title(std::size_t index) const;
    // Title of the skin extracted as this file.
    std::string TitleFor(const std::filesystem::path& file) const;
    // The save name proposed for a skin (no extension), beside the archive:
    // the archive's name for its only skin; with several, the skin's file
    // name, or its path inside the archive joined by "-" where two skins
    // share a file name.
    std::filesystem::path SaveName(std::size_t index) const;

    // True when the file lies in the extraction folder.
    bool Holds(const std::filesystem::path& file) const;
    // SaveName of the skin extracted as this file; a file that is no skin of
    // the archive gets its own base name beside the archive.
    std::filesystem::path SaveNameFor(const std::filesystem::path& file) const;

  private:
    void Extract(const TArchiveLimits& limits);
    void FindSkins(const std::vector<std::vector<std::string>>& files);
    std::string BaseName(std::size_t index) const;

    std::filesystem::path path_;
    TPrivateFolder folder_;
    std::vector<TFoundSkin> skins_;
    std::vector<TReportItem> notes_;
};

// The archive extracted (what the constructor throws, it throws). While
// KeepExtractedArchives(true) holds, the extraction of an unchanged file
// (same path, size and time) is kept and given again: a process that runs
// command after command on the same files, as the web page's worker does,
// extracts each archive once. Nothing is kept otherwise; false lets go of
// what was kept.
std::shared_ptr<const TSkinArchive> OpenSkinArchive(const std::filesystem::path& archivePath);
void KeepExtractedArchives(bool keep);

} // namespace o2t
