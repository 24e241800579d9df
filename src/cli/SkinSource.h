#pragma once
// The skin a command works on: a skin file, or an archive and which of its
// skins (--skin).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "skin/SkinSession.h"

struct TSkinSource {
    std::filesystem::path Skin;
    std::string SkinName; // --skin: a skin of the archive, by path, file name or base name

    void AddTo(CLI::App& command);
    // Opens the skin; throws EArchiveError when --skin is given for a skin
    // file, or names no skin of the archive.
    void Open(TSkinSession& session) const;
};
