#pragma once
// Options that name files. The command line's text is UTF-8 on every system
// here; CLI11 would turn it into a path through the system's code page on
// Windows, so the text goes through Utf8ToPath instead.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "base/NativeText.h"

namespace o2t {

template <class TTarget>
CLI::Option* AddPathOption(CLI::App& app, const std::string& name, TTarget& target, const std::string& description)
{
    if constexpr (std::is_same_v<TTarget, std::vector<std::filesystem::path>>) {
        return app.add_option_function<std::vector<std::string>>(
            name,
            [&target](const std::vector<std::string>& texts) {
                target.clear();
                for (const std::string& text : texts)
                    target.push_back(Utf8ToPath(text));
            },
            description);
    } else {
        static_assert(std::is_same_v<TTarget, std::filesystem::path>);
        return app.add_option_function<std::string>(
            name, [&target](const std::string& text) { target = Utf8ToPath(text); }, description);
    }
}

} // namespace o2t
