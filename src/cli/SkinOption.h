#pragma once
// The skin a command works on: a skin file, an archive or a folder, and
// which of its skins (--skin).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "skin/SkinSource.h"

namespace o2t {

// What SKIN takes, as the help texts say it.
std::string SkinPathHelp();

struct TSkinOption {
    std::filesystem::path Skin;
    std::string SkinName; // --skin: by path inside, file name or base name

    void AddTo(CLI::App& command);
    // The skin of the source the option names: --skin's, else the first
    // (the shallowest). Throws EArchiveError as TSkinSource::Find does.
    std::size_t Choose(const TSkinSource& source) const;
};

} // namespace o2t
