#pragma once
// Finding the files a skin names, as Windows would find them.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/AnsiText.h"
#include "base/NativeText.h"

namespace o2t {

// How ResolveSkinFile found a name: exactly, or only for its weakest component
// through the other encoding or by ignoring letter case; or not at all.
enum class TNameMatch { Exact, OtherEncoding, IgnoringCase, NotFound };

// One component of a skin path as Windows looks it up: the last one (no
// separator after it) without its trailing dots and blanks, any other without
// one trailing dot (a name of dots only stays as it is).
AnsiString WindowsComponent(std::string_view part, bool last);

// Finds the file that a skin names relative to folder, as Windows would: "\"
// and "/" separate folders, "." and ".." step, components lose the dots and
// blanks of WindowsComponent, a file named with a separator after it is not
// found, and where the exact name does
// not exist each component is matched ignoring ASCII letter case, both as the
// raw bytes and in its UTF-8 form. When nothing matches, the natural native
// form of the name is returned, so that opening it fails with that path.
// With match given, says how the name was found.
std::filesystem::path ResolveSkinFile(const std::filesystem::path& folder, std::string_view relativeText,
                                      TNameMatch* match = nullptr);

} // namespace o2t
