#pragma once
// The one place where skin text (code page 932, Windows paths) and native
// paths (std::filesystem::path, UTF-8 on this system) meet.

#include <filesystem>
#include <optional>
#include <string_view>

#include "skin/AnsiText.h"

// A native path as skin text; nothing when code page 932 cannot hold it.
std::optional<AnsiString> TryNativeToText(const std::filesystem::path& path);

// A native path as skin text; bytes code page 932 cannot hold stay as they are.
AnsiString NativeToText(const std::filesystem::path& path);

// Skin text as a native name: its UTF-8 form when the bytes are valid code
// page 932, the bytes themselves otherwise.
std::filesystem::path TextToNative(std::string_view text);

// How ResolveSkinFile found a name: exactly, or only for its weakest component
// through the other encoding or by ignoring letter case; or not at all.
enum class TNameMatch { Exact, OtherEncoding, IgnoringCase, NotFound };

// Finds the file that a skin names relative to folder, as Windows would: "\"
// and "/" separate folders, "." and ".." step, and where the exact name does
// not exist each component is matched ignoring ASCII letter case, both as the
// raw bytes and in its UTF-8 form. When nothing matches, the natural native
// form of the name is returned, so that opening it fails with that path.
// With match given, says how the name was found.
std::filesystem::path ResolveSkinFile(const std::filesystem::path& folder, std::string_view relativeText,
                                      TNameMatch* match = nullptr);

// The folder the running executable lies in.
std::filesystem::path ExecutableDir();
