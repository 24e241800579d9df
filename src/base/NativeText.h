#pragma once
// The one place where skin text (code page 932) and native paths meet.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/AnsiText.h"

namespace o2t {

// A native path as skin text; nothing when code page 932 cannot hold it.
std::optional<AnsiString> TryNativeToText(const std::filesystem::path& path);

// A native path as skin text; bytes code page 932 cannot hold stay as they are.
AnsiString NativeToText(const std::filesystem::path& path);

// Skin text as a native name: its UTF-8 form when the bytes are valid code
// page 932, the bytes themselves otherwise.
std::filesystem::path TextToNative(std::string_view text);

// A path for a UTF-8 message or output: on Windows its UTF-8 form with "\"
// between the parts, as Windows writes paths; elsewhere its bytes as they are.
std::string PathToUtf8(const std::filesystem::path& path);

// The same with "/" between the parts.
std::string GenericPathToUtf8(const std::filesystem::path& path);

// UTF-8 text (an option, an archive's entry name) as a path.
std::filesystem::path Utf8ToPath(std::string_view utf8);

} // namespace o2t
