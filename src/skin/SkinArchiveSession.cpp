// The session's side of archives: opening one of an archive's skins, and
// the save names that refer to the archive rather than to its extraction.

#include "skin/SkinArchive.h"
#include "skin/SkinSession.h"

namespace fs = std::filesystem;

void TSkinSession::OpenArchiveSkin(std::shared_ptr<const TSkinArchive> archive, std::size_t index)
{
    if (!archive || index >= archive->Skins().size()) throw EListError(static_cast<int>(index));
    const fs::path file = archive->Skins()[index].File;
    // The previous archive goes now: the open resets the table that named its files.
    Archive = std::move(archive);
    OpenSkin(file);
}

fs::path TSkinSession::ProposedSaveName(const fs::path& skinFile) const
{
    if (Archive && Archive->Holds(skinFile)) return Archive->SaveNameFor(skinFile);
    const std::string name = skinFile.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? skinFile : skinFile.parent_path() / name.substr(0, dot);
}
