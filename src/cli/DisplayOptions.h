#pragma once
// The display options that compose and convert share, standing for the
// window's check boxes.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <memory>

#include "skin/SkinSession.h"

struct TDisplayOptions {
    bool ShowBars = false;        // "バー画像を表示する"
    bool ShowAnalyzer = false;    // "アナライザー画像を表示する"
    bool AllCaptions = false;     // "すべてのCaptionを表示する"
    bool NoAlphaPriority = false; // "Window画像のアルファチャンネル優先" cleared

    void AddTo(CLI::App& command);
    // Opens the skin with these options, as the window would with its boxes
    // set so: the boxes before the open, the analyzer box after it.
    void OpenWith(TSkinSession& session, const std::filesystem::path& skin) const;
    // The same with the open left to open (an archive's skin, for one).
    void OpenWith(TSkinSession& session, const std::function<void(TSkinSession&)>& open) const;
};
