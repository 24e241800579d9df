/*
 * Defines the SKIN argument and the --skin option, and turns the parsed name into an index into an
 * opened source.
 */
#include "cli/SkinOption.h"

#include "cli/PathOption.h"

namespace o2t {

std::string SkinPathHelp()
{
    return "The skin setting file (" + std::string(kSkinFileExtension) + "), an archive (" +
           SkinArchiveExtensions("", ", ") + ") holding skins, or a folder of skins";
}

void TSkinOption::AddTo(CLI::App& command)
{
    AddPathOption(command, "SKIN", Skin, SkinPathHelp())->required();
    command.add_option("--skin", SkinName,
                       "Which skin of the archive or folder: its path inside it, its file name or its base name "
                       "(default: the shallowest)");
}

std::size_t TSkinOption::Choose(const TSkinSource& source) const
{
    // Without --skin no lookup takes place: index 0 is the shallowest skin, and a source holding a
    // single skin needs no name.
    return SkinName.empty() ? 0 : source.Find(SkinName);
}

} // namespace o2t
