#pragma once
// The one place where skin text (code page 932) and native paths meet.

#include <filesystem>
#include <optional>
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

} // namespace o2t
