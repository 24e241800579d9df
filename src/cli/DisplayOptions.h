#pragma once
// The display options that compose, convert, batch and check share,
// standing for the window's check boxes.

#include <CLI/CLI.hpp>

#include "preview/Composer.h"

namespace o2t {

struct TDisplayFlags {
    bool ShowBars = false;        // "バー画像を表示する"
    bool ShowAnalyzer = false;    // "アナライザー画像を表示する"
    bool AllCaptions = false;     // "すべてのCaptionを表示する"
    bool NoAlphaPriority = false; // "Window画像のアルファチャンネル優先" cleared

    void AddTo(CLI::App& command);
    TDisplayOptions Options() const;
};

} // namespace o2t
