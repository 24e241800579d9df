/*
 * Sorts out what a path holds and offers its skins as one list, whatever the kind. The
 * constructors settle that list at once, by searching a folder, extracting an archive or taking
 * the path itself as the single entry. Whether an archive is held then decides how names are
 * looked up and which reader serves an index.
 */
#include "skin/SkinSource.h"

#include "skin/SkinFolder.h"
#include "skin/SkinList.h"
#include "base/NativeText.h"

namespace o2t {

namespace fs = std::filesystem;

TSkinSourceKind SkinSourceKind(const fs::path& path)
{
    std::error_code ec;
    // The folder test comes first, so a folder named like an archive still counts as a folder.
    if (fs::is_directory(path, ec)) return TSkinSourceKind::Folder;
    if (!fs::is_regular_file(path, ec)) return TSkinSourceKind::None;
    if (IsSkinArchive(path)) return TSkinSourceKind::Archive;
    if (HasSkinExtension(PathToUtf8(path.filename()))) return TSkinSourceKind::File;
    return TSkinSourceKind::None;
}

TSkinSource::TSkinSource(const fs::path& path) : path_(path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        folder_ = true;
        skins_ = FindFolderSkins(path);
    } else if (IsSkinArchive(path)) {
        archive_ = OpenSkinArchive(path);
        skins_ = archive_->Skins();
    } else {
        skins_ = {{PathToUtf8(path.filename()), path}};
    }
}

// The members are initialised in their declared order: the parameter is read before it is moved
// from, and the list comes from the member. The archive must not be null.
TSkinSource::TSkinSource(std::shared_ptr<const TSkinArchive> archive)
    : path_(archive->Path()), archive_(std::move(archive)), skins_(archive_->Skins())
{
}

std::vector<std::string> TSkinSource::Names() const
{
    std::vector<std::string> names;
    for (const TFoundSkin& skin : skins_)
        names.push_back(skin.Name);
    return names;
}

std::size_t TSkinSource::Find(std::string_view name) const
{
    if (archive_) return archive_->FindSkin(name);
    if (folder_) return FindNamedSkin(skins_, name, "フォルダー \"" + PathToUtf8(path_) + "\"");
    throw EArchiveError("--skin は書庫 (" + SkinArchiveExtensions("", ", ") + ") とフォルダーにだけ使えます: \"" +
                        PathToUtf8(path_) + "\"");
}

fs::path TSkinSource::RecentPath(std::size_t index) const
{
    // For an archive the index is not looked at; otherwise SkinFile throws when it is out of
    // range.
    return archive_ ? path_ : SkinFile(index);
}

void TSkinSource::Read(TSkinDocument& document, std::size_t index, const TReadSettings& settings) const
{
    if (archive_)
        ReadArchiveSkin(document, archive_, index, settings);
    else
        ReadSkin(document, SkinFile(index), settings);
}

} // namespace o2t
