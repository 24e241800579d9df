/*
 * Registers the skin argument and --skin, and after parsing opens the chosen skin in a session,
 * either directly by path or through an archive and an index.
 */
#include "cli/SkinSource.h"

#include <memory>

#include "skin/SkinArchive.h"

void TSkinSource::AddTo(CLI::App& command)
{
    command.add_option("SKIN", Skin, "The skin setting file (.ini), or an archive (.zip, .lzh) holding skins")
        ->required();
    command.add_option("--skin", SkinName,
                       "Which skin of the archive: its path inside it, its file name or its base name "
                       "(default: the shallowest)");
}

void TSkinSource::Open(TSkinSession& session) const
{
    // Without a name the session gets the path as it is, archive or not.
    if (SkinName.empty()) {
        session.OpenSkin(Skin);
        return;
    }
    if (!IsSkinArchive(Skin))
        throw EArchiveError("--skin は書庫 (.zip, .lzh) にだけ使えます: \"" + Skin.string() + "\"");
    auto archive = std::make_shared<const TSkinArchive>(Skin);
    // The index is looked up before the call below, which moves the archive pointer away.
    const std::size_t index = archive->FindSkin(SkinName);
    session.OpenArchiveSkin(std::move(archive), index);
}
