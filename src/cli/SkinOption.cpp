/*
 * Registers the skin argument and --skin on a command, then, once parsing has filled both fields,
 * turns them into an index into an opened source.
 */
#include "cli/SkinOption.h"

#include "cli/PathOption.h"

namespace o2t {

// The parser keeps references to both fields, so this object must stay in place until parsing is
// over.
void TSkinOption::AddTo(CLI::App& command)
{
    AddPathOption(command, "SKIN", Skin,
                  "The skin setting file (.ini), an archive (.zip, .lzh) holding skins, or a folder of skins")
        ->required();
    command.add_option("--skin", SkinName,
                       "Which skin of the archive or folder: its path inside it, its file name or its base name "
                       "(default: the shallowest)");
}

std::size_t TSkinOption::Choose(const TSkinSource& source) const
{
    return SkinName.empty() ? 0 : source.Find(SkinName);
}

} // namespace o2t
