#pragma once
// What a path a user hands over holds: one skin file, an archive of skins,
// or a folder searched like an unpacked archive. Both front ends open skins
// through it, so a path means the same in the window and on the command line.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skin/SkinArchive.h"
#include "skin/SkinReader.h"

namespace o2t {

// What a path holds as a place to open skins from: a skin file (".ini"),
// an archive of skins, a folder, or nothing the program opens (a missing
// path, any other file). Decided by the name and the kind of entry on disk,
// without reading the file.
enum class TSkinSourceKind { None, File, Archive, Folder };
TSkinSourceKind SkinSourceKind(const std::filesystem::path& path);

class TSkinSource {
  public:
    // Extracts an archive (".zip", ".lzh", ".lha") or searches a folder;
    // anything else is taken for a skin file, read when it is opened.
    // Throws what extracting or searching throws.
    explicit TSkinSource(const std::filesystem::path& path);
    // The skins of an archive extracted already.
    explicit TSkinSource(std::shared_ptr<const TSkinArchive> archive);

    const std::filesystem::path& Path() const { return path_; }
    // The skins to choose from, the shallowest first (a skin file: one).
    std::size_t Count() const { return skins_.size(); }
    // Their names as a list shows them: the path inside the archive or the
    // folder, or the skin file's name.
    std::vector<std::string> Names() const;
    // The skin a user names (--skin). Throws EArchiveError for a skin file
    // or a name that matches none or several.
    std::size_t Find(std::string_view name) const;
    // The skin file a chosen skin is read from.
    const std::filesystem::path& SkinFile(std::size_t index) const { return skins_.at(index).File; }
    // What a list of recent skins keeps for a chosen skin: the archive, or
    // the skin file itself (for a folder, its ".ini").
    std::filesystem::path RecentPath(std::size_t index) const;

    // Reads the chosen skin into the document (see ReadSkin); an open reads
    // through OpenReadySkin (convert/OpenedSkin.h).
    void Read(TSkinDocument& document, std::size_t index, const TReadSettings& settings) const;

  private:
    std::filesystem::path path_;
    std::shared_ptr<const TSkinArchive> archive_; // for an archive only
    bool folder_ = false;
    std::vector<TFoundSkin> skins_;
};

} // namespace o2t
